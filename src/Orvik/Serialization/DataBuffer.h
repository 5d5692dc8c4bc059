// The data buffer: exactly one value of any kind, tagged with its kind; the value cell of the
// memory data object, usable alone as a stream of one value without a name.
#pragma once

#include "Orvik/Serialization/DataHolder.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/TaggedValue.h"

namespace Orvik::Serialization {

class CMemDataObject;

// The value is held as a TTaggedValue, whose reads never convert between kinds (a
// float does not read as a double). Saved as "type" (the kind tag) and "value": the held bytes as
// raw data, or for an object the nested memory data object's saved form.
class CDataBuffer : public virtual IDataHolder, public virtual ISerializable {
public:
    static constexpr const char* ClassId = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";

    // The kind tags, as stored (CTaggedBytes::EKind).
    using enum CTaggedBytes::EKind;

    CDataBuffer();
    ~CDataBuffer() override;
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;

    virtual bool IsEqualData(const void* data, int size) const;
    virtual bool IsEqualString(const char* text) const;
    virtual bool IsEqualDouble(const double& value) const;
    virtual bool IsEqualFloat(const float& value) const;
    virtual bool IsEqualInt(const int& value) const;
    virtual bool IsEqualBool(const bool& value) const;
    virtual const char* GetClassId() const { return ClassId; }

    int GetKind() const { return m_value.GetKind(); }

    // An object reads back only from a buffer that holds one (kind 0); what its DeSerialize
    // returns for the held memory data object.
    bool ReadObject(IDeSerialize& object) const override;
    bool ReadData(void*& data, int& size) const override;
    bool ReadString(char*& text) const override;
    bool ReadDouble(double& value) const override;
    bool ReadFloat(float& value) const override;
    bool ReadInt(int& value) const override;
    bool ReadBool(bool& value) const override;

    // Keeps what the object writes into a new memory data object; true whatever the object's
    // own Serialize reports.
    bool WriteObject(const ISerialize& object) override;
    bool WriteData(const void* data, int size) override;
    bool WriteString(const char* text) override;
    bool WriteDouble(double value) override;
    bool WriteFloat(float value) override;
    bool WriteInt(int value) override;
    bool WriteBool(bool value) override;

    bool Serialize(IWriteDataStream& stream) const override;
    // Replaces what the buffer held. A stored kind that is not one of the tags, or bytes that do
    // not fit the kind (a scalar of another size, a string without its terminating NUL, an empty
    // value with bytes), give false and leave the buffer empty.
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    TTaggedValue<CMemDataObject> m_value;
};

} // namespace Orvik::Serialization
