// The memory data object: named data buffers in a hash map.
#include "Orvik/Serialization/MemDataObject.h"

#include "Orvik/Serialization/ReadProbe.h"
#include "Orvik/Serialization/ValueText.h"

namespace Orvik::Serialization {

// Keeps each named value in a buffer of its own inside a hash map, and can save that map to
// another stream or rebuild it from one. The typed writes all go through WriteValue, which drops
// the old entry and inserts a new buffer only once it has been filled. Serialize numbers the
// entries from 0 in map order, and DeSerialize finds them again by the same numbers.
bool CMemDataObject::HasValue(const char* name) const {
    return name != nullptr && m_values.find(name) != m_values.end();
}

bool CMemDataObject::RemoveValue(const char* name) {
    if (name == nullptr)
        return true;
    const auto found = m_values.find(name);
    if (found != m_values.end())
        m_values.erase(found);
    return true;
}

void CMemDataObject::RemoveAllValues() { m_values.clear(); }

const CDataBuffer* CMemDataObject::FindValue(const char* name) const {
    if (name == nullptr)
        return nullptr;
    const auto found = m_values.find(name);
    return found != m_values.end() ? found->second.get() : nullptr;
}

template <class Write> bool CMemDataObject::WriteValue(const char* name, Write write) {
    if (name == nullptr)
        return false;
    RemoveValue(name);
    auto buffer = std::make_unique<CDataBuffer>();
    if (!write(*buffer))
        return false;
    // emplace does not overwrite a key that is present, so the new value gets in only because the
    // old entry was removed above.
    m_values.emplace(name, std::move(buffer));
    return true;
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object) {
    return WriteValue(name, [&](CDataBuffer& buffer) { return buffer.WriteObject(object); });
}
bool CMemDataObject::WriteData(const char* name, const void* data, int size) {
    return WriteValue(name, [&](CDataBuffer& buffer) { return buffer.WriteData(data, size); });
}
bool CMemDataObject::WriteString(const char* name, const char* text) {
    return WriteValue(name, [&](CDataBuffer& buffer) { return buffer.WriteString(text); });
}
bool CMemDataObject::WriteDouble(const char* name, double value) {
    return WriteValue(name, [&](CDataBuffer& buffer) { return buffer.WriteDouble(value); });
}
bool CMemDataObject::WriteFloat(const char* name, float value) {
    return WriteValue(name, [&](CDataBuffer& buffer) { return buffer.WriteFloat(value); });
}
bool CMemDataObject::WriteInt(const char* name, int value) {
    return WriteValue(name, [&](CDataBuffer& buffer) { return buffer.WriteInt(value); });
}
bool CMemDataObject::WriteBool(const char* name, bool value) {
    return WriteValue(name, [&](CDataBuffer& buffer) { return buffer.WriteBool(value); });
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const {
    bool result = stream.WriteInt("ItemsCount", static_cast<int>(m_values.size()));
    int index = 0;
    for (const auto& [name, buffer] : m_values) {
        // The write stands left of && so that it still runs after an earlier one failed. Entries
        // "a" and "b" give "ItemsCount" 2, then "ItemName0", "Item0", "ItemName1" and "Item1".
        result = stream.WriteString(MakeIndexedName("ItemName", index).GetText(), name.GetText()) && result;
        result = stream.WriteObject(MakeIndexedName("Item", index).GetText(), *buffer) && result;
        ++index;
    }
    return result;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream) {
    RemoveAllValues();
    int count = 0;
    bool result = stream.ReadInt("ItemsCount", count);
    // With a count of 1000 and two stored items, index 2 finds neither item nor name, so the loop
    // ends there with false. A negative count runs no pass.
    for (int index = 0; index < count; ++index) {
        auto buffer = std::make_unique<CDataBuffer>();
        CReadProbe probe(*buffer);
        const bool itemRead = stream.ReadObject(MakeIndexedName("Item", index).GetText(), probe);
        char* nameText = nullptr;
        const bool nameRead = stream.ReadString(MakeIndexedName("ItemName", index).GetText(), nameText);
        const std::unique_ptr<char[]> name(nameText);
        // itemRead is also false for an item that is present but damaged, so the probe decides
        // whether it was there at all. Such an item is skipped and the reading goes on.
        if (!probe.WasReached() && !nameRead) {
            result = false;
            break;
        }
        // A name already taken keeps its first value; the later buffer is discarded.
        if (itemRead && nameRead && name != nullptr)
            m_values.emplace(name.get(), std::move(buffer));
        result = result && itemRead && nameRead;
    }
    return result;
}

} // namespace Orvik::Serialization
