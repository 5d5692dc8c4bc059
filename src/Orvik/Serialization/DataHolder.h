// A holder of one value of any kind without a name: the stream operations of a data stream for a
// single value. The data buffer implements it.
#pragma once

#include "Orvik/Serialization/Serializable.h"

namespace Orvik::Serialization {

// Reads succeed only for a value of the requested kind; on false the output is left as it was.
class IConstDataHolder {
public:
    virtual bool ReadObject(IDeSerialize& object) const = 0;
    virtual bool ReadData(void*& data, int& size) const = 0;
    virtual bool ReadString(char*& text) const = 0;
    virtual bool ReadDouble(double& value) const = 0;
    virtual bool ReadFloat(float& value) const = 0;
    virtual bool ReadInt(int& value) const = 0;
    virtual bool ReadBool(bool& value) const = 0;
    virtual ~IConstDataHolder() = default;
};

// Each write replaces the value held.
class IDataHolder : public virtual IConstDataHolder {
public:
    virtual bool WriteObject(const ISerialize& object) = 0;
    virtual bool WriteData(const void* data, int size) = 0;
    virtual bool WriteString(const char* text) = 0;
    virtual bool WriteDouble(double value) = 0;
    virtual bool WriteFloat(float value) = 0;
    virtual bool WriteInt(int value) = 0;
    virtual bool WriteBool(bool value) = 0;
};

} // namespace Orvik::Serialization
