// The incremental memory store: the snapshot of the undo history. Named values kept in memory,
// each compared with the same name in a base snapshot (the state recorded just before): a value
// equal to the base's shares the base's stored cell by reference instead of a copy, so a history
// of snapshots costs only what changed between them.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Serialization/BufferedReads.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/IncrementalDataBuffer.h"
#include "Orvik/Serialization/SharedIncrementalBuffer.h"

#include <cstddef>
#include <unordered_map>

namespace Orvik::Serialization {

// Names are compared case-sensitively; one entry per name, in no particular order. While values
// are written, the snapshot keeps whether everything written so far matched the base. The base
// must outlive every write into this snapshot; reads never look at it. Reads check the kind the
// value was written with: a double does not read as a float.
class CIncrementalMemDataObject : public TBufferedReads<CIncrementalMemDataObject, CIncrementalDataBuffer>,
                                  public virtual IReadWriteDataStream {
public:
    // An empty snapshot compared with `base` (none when null).
    explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* base = nullptr);
    ~CIncrementalMemDataObject() override; // releases every record
    CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
    CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;

    virtual bool HasValue(const char* name) const;
    // Releases every record; the snapshot then no longer counts as unchanged.
    virtual void RemoveAllValues();
    // True also when there was no entry.
    virtual bool RemoveValue(const char* name);

    // True while every value written matched the base and the snapshot holds as many values as
    // the base: one that left out a value of its base has changed, and must not be mistaken for it.
    bool IsUnchanged() const;
    // Starts a fresh comparison: unchanged again when there is a base. Returns that flag.
    bool ResetUnchanged();
    // Cuts the comparison link; the values stay readable and the snapshot counts as changed.
    void DetachBase();
    const CIncrementalMemDataObject* GetBase() const { return m_base; }

    // The record of the entry `name`, or null; its buffer, or null; and the number of entries.
    const CSharedDataRecord* FindRecord(const char* name) const;
    const CIncrementalDataBuffer* FindValue(const char* name) const;
    int GetValuesCount() const { return static_cast<int>(m_values.size()); }

    // Each write removes the old value first, so a failed write leaves no value of that name. A
    // value equal to the base's (same kind, same value) shares the base's record.
    // WriteObject compares the object's values with the base's nested snapshot of that name,
    // recursively, and shares the base's whole record when every one matched; its result is what
    // the object's Serialize returns.
    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, const void* data, int size) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, double value) override;
    bool WriteFloat(const char* name, float value) override;
    bool WriteInt(const char* name, int value) override;
    bool WriteBool(const char* name, bool value) override;

private:
    // The table keeps each entry's hash beside it (libstdc++ does so for a hasher that may throw),
    // so a lookup compares hashes before texts and never hashes a stored name again.
    class CCachedHash : public Containers::CCharStringHash {
    public:
        template <class Key> std::size_t operator()(const Key& key) const { return CCharStringHash::operator()(key); }
    };
    using CEntries =
        std::unordered_map<Core::CCharString, CSharedDataReference, CCachedHash, Containers::CCharStringKeyEquals>;

    // The entry `name`, its record released, or a new empty entry: the first step of every write.
    CEntries::iterator EmptyEntry(const char* name);
    CSharedDataRecord* FindBaseRecord(const char* name) const;
    // Removes the value `name`; shares the base's record when `isEqual` holds for its buffer,
    // otherwise applies `write` to a new buffer and keeps it when that succeeded.
    template <class IsEqual, class Write> bool WriteValue(const char* name, IsEqual isEqual, Write write);

    const CIncrementalMemDataObject* m_base;
    CEntries m_values;
    bool m_unchanged;
};

} // namespace Orvik::Serialization
