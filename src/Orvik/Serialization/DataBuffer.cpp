// The data buffer: one tagged value of any kind.
#include "Orvik/Serialization/DataBuffer.h"

#include "Orvik/Runtime/StaticFactory.h"
#include "Orvik/Serialization/MemDataObject.h"

#include <cstring>

namespace Orvik::Serialization {

namespace {

// What `size` holds for an object value: it must be non-zero for the object to read back.
constexpr std::int64_t kObjectSizeMarker = 1;

// The byte count of a scalar kind, 0 for the other kinds.
std::size_t ScalarSize(int kind) {
    switch (kind) {
    case CDataBuffer::kBool:
        return 1;
    case CDataBuffer::kInt:
        return sizeof(int);
    case CDataBuffer::kFloat:
        return sizeof(float);
    case CDataBuffer::kDouble:
        return sizeof(double);
    default:
        return 0;
    }
}

bool IsKnownKind(int kind) { return kind >= CDataBuffer::kEmpty && kind <= CDataBuffer::kData; }

// True when `size` stored bytes can be held under `kind`: a scalar has its own size (or none
// after a failed read kept its tag), a string ends with its NUL, an empty value has no bytes.
bool FitsKind(int kind, const unsigned char* bytes, int size) {
    if (size == 0)
        return true;
    switch (kind) {
    case CDataBuffer::kEmpty:
        return false;
    case CDataBuffer::kString:
        return bytes[size - 1] == '\0';
    case CDataBuffer::kData:
        return true;
    default:
        return static_cast<std::size_t>(size) == ScalarSize(kind);
    }
}

unsigned char* CopyBytes(const unsigned char* bytes, std::size_t size) {
    auto* copy = new unsigned char[size];
    std::memcpy(copy, bytes, size);
    return copy;
}

} // namespace

CDataBuffer::CDataBuffer() = default;
CDataBuffer::~CDataBuffer() = default;

void CDataBuffer::Release() {
    m_bytes.reset();
    m_object.reset();
    m_size = 0;
}

void CDataBuffer::StoreBytes(EKind kind, const void* bytes, std::size_t size) {
    Release();
    m_type = kind;
    if (size > 0) {
        m_bytes.reset(CopyBytes(static_cast<const unsigned char*>(bytes), size));
        m_size = static_cast<std::int64_t>(size);
    }
}

const unsigned char* CDataBuffer::ScalarBytes(EKind kind, std::size_t size) const {
    if (m_type != kind || m_size != static_cast<std::int64_t>(size) || m_bytes == nullptr)
        return nullptr;
    return m_bytes.get();
}

template <class T> bool CDataBuffer::ReadScalar(EKind kind, T& value) const {
    const unsigned char* bytes = ScalarBytes(kind, sizeof(T));
    if (bytes == nullptr)
        return false;
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

template <class T> bool CDataBuffer::IsEqualScalar(EKind kind, const T& value) const {
    T held{};
    return ReadScalar(kind, held) && held == value;
}

// ---- Writes ------------------------------------------------------------------------------------

bool CDataBuffer::WriteObject(const ISerialize& object) {
    Release();
    m_object = std::make_unique<CMemDataObject>();
    object.Serialize(*m_object);
    m_type = kObject;
    m_size = kObjectSizeMarker;
    return true;
}

bool CDataBuffer::WriteData(const void* data, int size) {
    if (size < 0 || (data == nullptr && size > 0))
        return false;
    StoreBytes(kData, data, static_cast<std::size_t>(size));
    return true;
}

bool CDataBuffer::WriteString(const char* text) {
    StoreBytes(kString, text, text != nullptr ? std::strlen(text) + 1 : 0);
    return true;
}

bool CDataBuffer::WriteDouble(double value) {
    StoreBytes(kDouble, &value, sizeof(value));
    return true;
}

bool CDataBuffer::WriteFloat(float value) {
    StoreBytes(kFloat, &value, sizeof(value));
    return true;
}

bool CDataBuffer::WriteInt(int value) {
    StoreBytes(kInt, &value, sizeof(value));
    return true;
}

bool CDataBuffer::WriteBool(bool value) {
    const unsigned char byte = value ? 1 : 0;
    StoreBytes(kBool, &byte, 1);
    return true;
}

// ---- Reads -------------------------------------------------------------------------------------

bool CDataBuffer::ReadObject(IDeSerialize& object) const {
    if (m_type != kObject || m_object == nullptr || m_size == 0)
        return false;
    return object.DeSerialize(*m_object);
}

bool CDataBuffer::ReadData(void*& data, int& size) const {
    if (m_type != kData)
        return false;
    data = m_bytes != nullptr ? CopyBytes(m_bytes.get(), static_cast<std::size_t>(m_size)) : nullptr;
    size = m_bytes != nullptr ? static_cast<int>(m_size) : 0;
    return true;
}

bool CDataBuffer::ReadString(char*& text) const {
    if (m_type != kString)
        return false;
    text = m_bytes != nullptr
               ? reinterpret_cast<char*>(CopyBytes(m_bytes.get(), static_cast<std::size_t>(m_size)))
               : nullptr;
    return true;
}

bool CDataBuffer::ReadDouble(double& value) const { return ReadScalar(kDouble, value); }
bool CDataBuffer::ReadFloat(float& value) const { return ReadScalar(kFloat, value); }
bool CDataBuffer::ReadInt(int& value) const { return ReadScalar(kInt, value); }

bool CDataBuffer::ReadBool(bool& value) const {
    const unsigned char* bytes = ScalarBytes(kBool, 1);
    if (bytes == nullptr)
        return false;
    value = bytes[0] != 0;
    return true;
}

// ---- Comparisons -------------------------------------------------------------------------------

bool CDataBuffer::IsEqualData(const void* data, int size) const {
    if (m_type != kData)
        return false;
    if (data == nullptr && m_bytes == nullptr)
        return true;
    return data != nullptr && m_bytes != nullptr && static_cast<std::int64_t>(size) == m_size &&
           std::memcmp(data, m_bytes.get(), static_cast<std::size_t>(m_size)) == 0;
}

bool CDataBuffer::IsEqualString(const char* text) const {
    if (m_type != kString)
        return false;
    if (text == nullptr && m_bytes == nullptr)
        return true;
    return text != nullptr && m_bytes != nullptr && std::strcmp(text, reinterpret_cast<const char*>(m_bytes.get())) == 0;
}

bool CDataBuffer::IsEqualDouble(const double& value) const { return IsEqualScalar(kDouble, value); }
bool CDataBuffer::IsEqualFloat(const float& value) const { return IsEqualScalar(kFloat, value); }
bool CDataBuffer::IsEqualInt(const int& value) const { return IsEqualScalar(kInt, value); }

bool CDataBuffer::IsEqualBool(const bool& value) const {
    bool held = false;
    return ReadBool(held) && held == value;
}

// ---- Saved form --------------------------------------------------------------------------------

bool CDataBuffer::Serialize(IWriteDataStream& stream) const {
    const bool typeWritten = stream.WriteInt("type", m_type);
    if (m_type != kObject)
        return stream.WriteData("value", m_bytes.get(), static_cast<int>(m_size)) && typeWritten;
    if (m_object != nullptr)
        stream.WriteObject("value", *m_object);
    return typeWritten;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream) {
    Release();
    int type = m_type;
    const bool typeRead = stream.ReadInt("type", type);
    m_type = type;
    if (!IsKnownKind(m_type)) {
        m_type = kEmpty;
        return false;
    }
    if (m_type != kObject) {
        void* data = nullptr;
        int size = 0;
        if (!stream.ReadData("value", data, size))
            return false;
        std::unique_ptr<unsigned char[]> bytes(static_cast<unsigned char*>(data));
        if (bytes == nullptr)
            size = 0;
        if (size < 0 || !FitsKind(m_type, bytes.get(), size)) {
            m_type = kEmpty;
            return false;
        }
        m_bytes = std::move(bytes);
        m_size = size;
        return typeRead;
    }
    auto object = std::make_unique<CMemDataObject>();
    const bool objectRead = stream.ReadObject("value", *object);
    if (objectRead) {
        m_object = std::move(object);
        m_size = kObjectSizeMarker;
    }
    return typeRead && objectRead;
}

} // namespace Orvik::Serialization

// Created by the registry only when asked for its class id as both class and interface.
template class Orvik::Runtime::TStaticFactory<Orvik::Serialization::CDataBuffer, Orvik::Serialization::CDataBuffer>;
