// The value cell of the incremental store.
#include "Orvik/Serialization/IncrementalDataBuffer.h"

#include "Orvik/Serialization/IncrementalMemDataObject.h"

namespace Orvik::Serialization {

// Holds one stored value and hands plain reads, writes and equality tests straight to its tagged
// value; only object values take work here. A snapshot runs the equality tests on its base's
// buffer first, and fills a new buffer through the matching write only when they fail. Objects
// cannot be compared before they are written, so WriteObject always builds a nested snapshot and
// reports afterwards whether it matched.
CIncrementalDataBuffer::CIncrementalDataBuffer() = default;
CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

const CIncrementalMemDataObject* CIncrementalDataBuffer::GetObject() const { return m_value.GetObject(); }

// ---- Writes ------------------------------------------------------------------------------------

bool CIncrementalDataBuffer::WriteObject(const ISerialize& object, const CIncrementalDataBuffer* base,
                                         bool& unchanged) {
    m_value.Release();
    // A base that is null, or that holds something other than an object, gives the nested snapshot
    // no base. Such a snapshot counts as changed from the start, so `unchanged` comes back false
    // even for an object that writes nothing.
    CIncrementalMemDataObject& nested =
        m_value.SetObject(std::make_unique<CIncrementalMemDataObject>(base != nullptr ? base->GetObject() : nullptr));
    const bool written = object.Serialize(nested);
    // Must be read before DetachBase, which clears the result. If the base's object held 3 values
    // and this one wrote only 2 of them, both equal, the counts differ and `unchanged` is false.
    unchanged = nested.IsUnchanged();
    // The comparison link only serves while the object writes. Cut now, it cannot outlive the
    // base's nested snapshot, which the history may free while this one is still kept.
    nested.DetachBase();
    // On false the partly written nested snapshot is still held here; the calling snapshot
    // discards the whole buffer then.
    return written;
}

bool CIncrementalDataBuffer::WriteData(const void* data, int size) { return m_value.WriteData(data, size); }
bool CIncrementalDataBuffer::WriteString(const char* text) { return m_value.WriteString(text); }
bool CIncrementalDataBuffer::WriteDouble(double value) { return m_value.WriteDouble(value); }
bool CIncrementalDataBuffer::WriteFloat(float value) { return m_value.WriteFloat(value); }
bool CIncrementalDataBuffer::WriteInt(int value) { return m_value.WriteInt(value); }
bool CIncrementalDataBuffer::WriteBool(bool value) { return m_value.WriteBool(value); }

// ---- Reads -------------------------------------------------------------------------------------

bool CIncrementalDataBuffer::ReadObject(IDeSerialize& object) const { return m_value.ReadObject(object); }
bool CIncrementalDataBuffer::ReadData(void*& data, int& size) const { return m_value.ReadData(data, size); }
bool CIncrementalDataBuffer::ReadString(char*& text) const { return m_value.ReadString(text); }
bool CIncrementalDataBuffer::ReadDouble(double& value) const { return m_value.ReadDouble(value); }
bool CIncrementalDataBuffer::ReadFloat(float& value) const { return m_value.ReadFloat(value); }
bool CIncrementalDataBuffer::ReadInt(int& value) const { return m_value.ReadInt(value); }
bool CIncrementalDataBuffer::ReadBool(bool& value) const { return m_value.ReadBool(value); }

// ---- Comparisons -------------------------------------------------------------------------------

bool CIncrementalDataBuffer::IsEqualData(const void* data, int size) const { return m_value.IsEqualData(data, size); }
bool CIncrementalDataBuffer::IsEqualString(const char* text) const { return m_value.IsEqualString(text); }
bool CIncrementalDataBuffer::IsEqualDouble(const double& value) const { return m_value.IsEqualDouble(value); }
bool CIncrementalDataBuffer::IsEqualFloat(const float& value) const { return m_value.IsEqualFloat(value); }
bool CIncrementalDataBuffer::IsEqualInt(const int& value) const { return m_value.IsEqualInt(value); }
bool CIncrementalDataBuffer::IsEqualBool(const bool& value) const { return m_value.IsEqualBool(value); }

} // namespace Orvik::Serialization
