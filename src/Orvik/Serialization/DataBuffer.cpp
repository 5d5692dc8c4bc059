// The data buffer: one tagged value of any kind.
#include "Orvik/Serialization/DataBuffer.h"

#include "Orvik/Runtime/StaticFactory.h"
#include "Orvik/Serialization/MemDataObject.h"

namespace Orvik::Serialization {

namespace {

// This is a range test, so a new tag below kEmpty or above kData would be refused on load until
// these ends are moved.
bool IsKnownKind(int kind) { return kind >= CDataBuffer::kEmpty && kind <= CDataBuffer::kData; }

// True when `size` stored bytes can be held under `kind`: a scalar has its own size (or none
// after a failed read kept its tag), a string ends with its NUL, an empty value has no bytes.
bool FitsKind(int kind, const unsigned char* bytes, int size) {
    // Zero bytes fit every kind. This test must come first, because the string case reads
    // bytes[size - 1] and the pointer may be null when the size is 0.
    if (size == 0)
        return true;
    switch (kind) {
    case CDataBuffer::kEmpty:
        return false;
    case CDataBuffer::kString:
        // The text "ab" is stored as three bytes and passes on bytes[2]; the two bytes 'a', 'b'
        // alone are refused.
        return bytes[size - 1] == '\0';
    case CDataBuffer::kData:
        return true;
    default:
        // The scalar kinds arrive here. kObject does not, since DeSerialize handles it on a
        // separate path.
        return static_cast<std::size_t>(size) == CTaggedBytes::ScalarSize(kind);
    }
}

} // namespace

// Constructor and destructor are defined in this source because the header only forward-declares
// CMemDataObject, which must be a complete type where m_value deletes one.
CDataBuffer::CDataBuffer() = default;
CDataBuffer::~CDataBuffer() = default;

// ---- Writes ------------------------------------------------------------------------------------

bool CDataBuffer::WriteObject(const ISerialize& object) {
    // The former value goes before the object runs, and the new store is attached only once
    // Serialize has returned, so the buffer does not expose a half-written store.
    m_value.Release();
    auto store = std::make_unique<CMemDataObject>();
    object.Serialize(*store);
    m_value.SetObject(std::move(store));
    return true;
}

bool CDataBuffer::WriteData(const void* data, int size) { return m_value.WriteData(data, size); }
bool CDataBuffer::WriteString(const char* text) { return m_value.WriteString(text); }
bool CDataBuffer::WriteDouble(double value) { return m_value.WriteDouble(value); }
bool CDataBuffer::WriteFloat(float value) { return m_value.WriteFloat(value); }
bool CDataBuffer::WriteInt(int value) { return m_value.WriteInt(value); }
bool CDataBuffer::WriteBool(bool value) { return m_value.WriteBool(value); }

// ---- Reads -------------------------------------------------------------------------------------

bool CDataBuffer::ReadObject(IDeSerialize& object) const { return m_value.ReadObject(object); }
// TBufferedReads passes these outputs on as a stream's own, so data and text handed out here
// follow the stream rule: the caller releases them with array delete.
bool CDataBuffer::ReadData(void*& data, int& size) const { return m_value.ReadData(data, size); }
bool CDataBuffer::ReadString(char*& text) const { return m_value.ReadString(text); }
bool CDataBuffer::ReadDouble(double& value) const { return m_value.ReadDouble(value); }
bool CDataBuffer::ReadFloat(float& value) const { return m_value.ReadFloat(value); }
bool CDataBuffer::ReadInt(int& value) const { return m_value.ReadInt(value); }
bool CDataBuffer::ReadBool(bool& value) const { return m_value.ReadBool(value); }

// ---- Comparisons -------------------------------------------------------------------------------

bool CDataBuffer::IsEqualData(const void* data, int size) const { return m_value.IsEqualData(data, size); }
bool CDataBuffer::IsEqualString(const char* text) const { return m_value.IsEqualString(text); }
bool CDataBuffer::IsEqualDouble(const double& value) const { return m_value.IsEqualDouble(value); }
bool CDataBuffer::IsEqualFloat(const float& value) const { return m_value.IsEqualFloat(value); }
bool CDataBuffer::IsEqualInt(const int& value) const { return m_value.IsEqualInt(value); }
bool CDataBuffer::IsEqualBool(const bool& value) const { return m_value.IsEqualBool(value); }

// ---- Saved form --------------------------------------------------------------------------------

bool CDataBuffer::Serialize(IWriteDataStream& stream) const {
    // The outcome is kept and combined at the end, so a failed "type" write does not stop "value"
    // from being written.
    const bool typeWritten = stream.WriteInt("type", m_value.GetKind());
    // An empty buffer writes "value" too, because DeSerialize reports false when that name is
    // missing.
    if (m_value.GetKind() != kObject)
        return stream.WriteData("value", m_value.GetBytes(), static_cast<int>(m_value.GetSize())) && typeWritten;
    // The nested result is not passed on, as in WriteObject. With kind kObject but no store, only
    // the tag is written, and loading that form gives false.
    if (const CMemDataObject* store = m_value.GetObject())
        stream.WriteObject("value", *store);
    return typeWritten;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream) {
    m_value.Release();
    // ReadInt leaves its output alone on failure, so without a stored "type" the value is still
    // tried under the kind left after Release, but the final result is then false.
    int type = m_value.GetKind();
    const bool typeRead = stream.ReadInt("type", type);
    if (!IsKnownKind(type)) {
        m_value.SetKind(kEmpty);
        return false;
    }
    // The tag is set before the value is read. If "value" is missing, the buffer keeps this kind
    // with no bytes, a state that FitsKind accepts when it is saved and loaded again.
    m_value.SetKind(type);
    if (type != kObject) {
        void* data = nullptr;
        int size = 0;
        if (!stream.ReadData("value", data, size))
            return false;
        // ReadData hands over an array-new buffer; owning it at once frees it on the refusal
        // below.
        std::unique_ptr<unsigned char[]> bytes(static_cast<unsigned char*>(data));
        if (bytes == nullptr)
            size = 0;
        // The sign is tested first, since FitsKind would index before the buffer with a negative
        // size. The null case above has already become size 0.
        if (size < 0 || !FitsKind(type, bytes.get(), size)) {
            m_value.SetKind(kEmpty);
            return false;
        }
        m_value.Adopt(type, std::move(bytes), size);
        return typeRead;
    }
    // The object is read into a separate store that is attached only on success. After a failure
    // that store is dropped and the buffer stays tagged kObject without one.
    auto store = std::make_unique<CMemDataObject>();
    const bool objectRead = stream.ReadObject("value", *store);
    if (objectRead)
        m_value.SetObject(std::move(store));
    return typeRead && objectRead;
}

} // namespace Orvik::Serialization

// Created by the registry only when asked for its class id as both class and interface.
template class Orvik::Runtime::TStaticFactory<Orvik::Serialization::CDataBuffer, Orvik::Serialization::CDataBuffer>;
