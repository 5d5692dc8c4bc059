// The memory data object: named values kept in memory, each in a data buffer, to record what one
// object serialized and replay it into another without a file. It saves and loads itself into
// any other store ("ItemsCount", "ItemName" + i, "Item" + i).
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Serialization/BufferedReads.h"
#include "Orvik/Serialization/DataBuffer.h"
#include "Orvik/Serialization/DataStream.h"

#include <memory>

namespace Orvik::Serialization {

// Names are compared case-sensitively; one entry per name, in no particular order. Reads check
// the kind the value was written with: a double does not read as a float.
class CMemDataObject : public TBufferedReads<CMemDataObject, CDataBuffer>,
                       public virtual IReadWriteDataStream,
                       public virtual ISerializable {
public:
    CMemDataObject() = default;
    ~CMemDataObject() override = default;
    CMemDataObject(const CMemDataObject&) = delete;
    CMemDataObject& operator=(const CMemDataObject&) = delete;

    virtual bool HasValue(const char* name) const;
    // True also when there was no entry.
    virtual bool RemoveValue(const char* name);
    virtual void RemoveAllValues();

    // The buffer of the entry `name`, or null; and the number of entries.
    const CDataBuffer* FindValue(const char* name) const;
    int GetValuesCount() const { return static_cast<int>(m_values.size()); }

    // Each write removes the old value first, so a failed write leaves no value of that name.
    // WriteObject keeps whatever the object wrote and reports success.
    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, const void* data, int size) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, double value) override;
    bool WriteFloat(const char* name, float value) override;
    bool WriteInt(const char* name, int value) override;
    bool WriteBool(const char* name, bool value) override;

    // Every write is attempted; true when all were.
    bool Serialize(IWriteDataStream& stream) const override;
    // Replaces the content by the saved entries; true when the count and every entry were read.
    // Reading stops at the first index where both the item and its name are missing, so a count
    // larger than the entries present costs nothing; a name read twice keeps its first value.
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    // Removes the value `name`, applies `write` to a new buffer and keeps it when that succeeded.
    template <class Write> bool WriteValue(const char* name, Write write);

    Containers::CCharStringHashMap<std::unique_ptr<CDataBuffer>> m_values;
};

} // namespace Orvik::Serialization
