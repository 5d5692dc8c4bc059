// The value cell of the incremental store: one tagged value of any kind, like the data buffer,
// whose object values are themselves incremental snapshots, so that sharing reaches into nested
// objects.
#pragma once

#include "Orvik/Serialization/Serializable.h"
#include "Orvik/Serialization/TaggedValue.h"

namespace Orvik::Serialization {

class CIncrementalMemDataObject;

// The value is held as a TTaggedValue: reads never convert between kinds.
class CIncrementalDataBuffer {
public:
    CIncrementalDataBuffer();
    CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
    CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;

    // An object reads back only from a buffer that holds one; what its DeSerialize returns for
    // the nested snapshot.
    virtual bool ReadObject(IDeSerialize& object) const;
    virtual bool ReadData(void*& data, int& size) const;
    virtual bool ReadString(char*& text) const;
    virtual bool ReadDouble(double& value) const;
    virtual bool ReadFloat(float& value) const;
    virtual bool ReadInt(int& value) const;
    virtual bool ReadBool(bool& value) const;

    // Lets the object write into a new nested snapshot compared with the nested snapshot of
    // `base` (when that holds an object) and keeps it. `unchanged` receives whether everything
    // the object wrote matched; the result is what the object's Serialize returns.
    virtual bool WriteObject(const ISerialize& object, const CIncrementalDataBuffer* base, bool& unchanged);
    virtual bool WriteData(const void* data, int size);
    virtual bool WriteString(const char* text);
    virtual bool WriteDouble(double value);
    virtual bool WriteFloat(float value);
    virtual bool WriteInt(int value);
    virtual bool WriteBool(bool value);

    virtual bool IsEqualData(const void* data, int size) const;
    virtual bool IsEqualString(const char* text) const;
    virtual bool IsEqualDouble(const double& value) const;
    virtual bool IsEqualFloat(const float& value) const;
    virtual bool IsEqualInt(const int& value) const;
    virtual bool IsEqualBool(const bool& value) const;

    virtual ~CIncrementalDataBuffer();

    int GetKind() const { return m_value.GetKind(); }
    // The nested snapshot of an object value, else null.
    const CIncrementalMemDataObject* GetObject() const;

private:
    TTaggedValue<CIncrementalMemDataObject> m_value;
};

} // namespace Orvik::Serialization
