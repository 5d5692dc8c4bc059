// The incremental memory store: snapshots that share unchanged values with their base.
#include "Orvik/Serialization/IncrementalMemDataObject.h"

#include "Orvik/Serialization/IncrementalDataBuffer.h"

#include <memory>

namespace Orvik::Serialization {

// Builds a snapshot while an object serializes into it, settling for each value whether to share
// the base's record or to create one. A write empties the entry of that name, looks the name up in
// the base, and then fills the entry or erases it. The flag m_unchanged starts true only with a
// base; writes can clear it but never set it again. It says nothing about values left out, so
// IsUnchanged also compares the counts, and has to be asked before DetachBase.
CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* base)
    : m_base(base), m_unchanged(base != nullptr) {
    // A snapshot mostly writes what its base holds: size the table once instead of growing it.
    if (base != nullptr)
        m_values.reserve(base->m_values.size());
}

CIncrementalMemDataObject::~CIncrementalMemDataObject() = default;

bool CIncrementalMemDataObject::HasValue(const char* name) const { return FindRecord(name) != nullptr; }

void CIncrementalMemDataObject::RemoveAllValues() {
    m_values.clear();
    // Writing all the base's values again does not bring the flag back; only ResetUnchanged does.
    m_unchanged = false;
}

bool CIncrementalMemDataObject::RemoveValue(const char* name) {
    if (name == nullptr)
        return true;
    const auto found = m_values.find(name);
    // The flag stays as it is, because the count already shows the loss: with 3 values in the
    // base, 2 are left here and IsUnchanged is false until an equal value is written again.
    if (found != m_values.end())
        m_values.erase(found);
    return true;
}

bool CIncrementalMemDataObject::IsUnchanged() const {
    // While the flag holds, each stored name was matched in the base, so equal counts mean equal
    // sets of names. With a base of {a, b}, writing only an equal `a` keeps the flag true, but 1
    // differs from 2.
    return m_unchanged && m_base != nullptr && m_values.size() == m_base->m_values.size();
}

bool CIncrementalMemDataObject::ResetUnchanged() {
    m_unchanged = m_base != nullptr;
    // This is the flag alone, without the count: an empty snapshot over a base of 3 values returns
    // true here while IsUnchanged is still false.
    return m_unchanged;
}

void CIncrementalMemDataObject::DetachBase() {
    m_base = nullptr;
    m_unchanged = false;
}

const CSharedDataRecord* CIncrementalMemDataObject::FindRecord(const char* name) const {
    if (name == nullptr)
        return nullptr;
    const auto found = m_values.find(name);
    return found != m_values.end() ? found->second.get() : nullptr;
}

const CIncrementalDataBuffer* CIncrementalMemDataObject::FindValue(const char* name) const {
    const CSharedDataRecord* record = FindRecord(name);
    return record != nullptr ? record->GetData().get() : nullptr;
}

CSharedDataRecord* CIncrementalMemDataObject::FindBaseRecord(const char* name) const {
    if (m_base == nullptr)
        return nullptr;
    const auto found = m_base->m_values.find(name);
    return found != m_base->m_values.end() ? found->second.get() : nullptr;
}

// ---- Writes ------------------------------------------------------------------------------------

CIncrementalMemDataObject::CEntries::iterator CIncrementalMemDataObject::EmptyEntry(const char* name) {
    // try_emplace leaves an existing entry in place, so the reset is what releases its old record.
    // The iterator stays valid for the caller, which inserts nothing else before using it.
    const auto entry = m_values.try_emplace(name).first;
    entry->second.reset();
    return entry;
}

template <class IsEqual, class Write>
bool CIncrementalMemDataObject::WriteValue(const char* name, IsEqual isEqual, Write write) {
    if (name == nullptr)
        return false;
    const auto entry = EmptyEntry(name);
    if (CSharedDataRecord* baseRecord = FindBaseRecord(name);
        baseRecord != nullptr && isEqual(*baseRecord->GetData())) {
        entry->second = baseRecord->Share();
        return true;
    }
    // Reached when the base lacks the name or holds another kind or value. Cleared before the
    // write is tried, so a failed write also counts as a change.
    m_unchanged = false;
    auto buffer = std::make_unique<CIncrementalDataBuffer>();
    if (!write(*buffer)) {
        // The entry has held no record since EmptyEntry; left in place it would still be counted
        // in m_values.
        m_values.erase(entry);
        return false;
    }
    entry->second = CSharedDataRecord::Create(std::move(buffer));
    return true;
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object) {
    if (name == nullptr)
        return false;
    // The object writes only into its own nested snapshot, so this entry stays where it is.
    const auto entry = EmptyEntry(name);
    CSharedDataRecord* baseRecord = FindBaseRecord(name);
    auto buffer = std::make_unique<CIncrementalDataBuffer>();
    bool nestedUnchanged = false;
    const bool written =
        buffer->WriteObject(object, baseRecord != nullptr ? baseRecord->GetData().get() : nullptr, nestedUnchanged);
    // One differing value deep inside clears the flag of each enclosing snapshot in turn. When
    // Serialize fails although its values matched, the flag may stay true, but the erased entry
    // leaves the count short of the base's.
    m_unchanged = m_unchanged && nestedUnchanged;
    if (!written) {
        m_values.erase(entry);
        return false;
    }
    // Every nested value matched: the base's whole object is shared and the new copy dropped.
    if (nestedUnchanged && baseRecord != nullptr)
        entry->second = baseRecord->Share();
    else
        entry->second = CSharedDataRecord::Create(std::move(buffer));
    return true;
}

bool CIncrementalMemDataObject::WriteData(const char* name, const void* data, int size) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.IsEqualData(data, size); },
        [&](CIncrementalDataBuffer& buffer) { return buffer.WriteData(data, size); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* text) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.IsEqualString(text); },
        [&](CIncrementalDataBuffer& buffer) { return buffer.WriteString(text); });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, double value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.IsEqualDouble(value); },
        [&](CIncrementalDataBuffer& buffer) { return buffer.WriteDouble(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, float value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.IsEqualFloat(value); },
        [&](CIncrementalDataBuffer& buffer) { return buffer.WriteFloat(value); });
}

// An int 1 written where the base holds the double 1.0 is not equal, since the kinds differ; it
// gets a buffer of its own.
bool CIncrementalMemDataObject::WriteInt(const char* name, int value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.IsEqualInt(value); },
        [&](CIncrementalDataBuffer& buffer) { return buffer.WriteInt(value); });
}

bool CIncrementalMemDataObject::WriteBool(const char* name, bool value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& held) { return held.IsEqualBool(value); },
        [&](CIncrementalDataBuffer& buffer) { return buffer.WriteBool(value); });
}

} // namespace Orvik::Serialization
