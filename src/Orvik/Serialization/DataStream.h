// Data streams: stores of named values of fixed kinds (object, raw data, string, double, float,
// int, bool). An object value is a nested store, so object trees nest to any depth.
#pragma once

#include "Orvik/Serialization/Serializable.h"

namespace Orvik::Serialization {

// Every read returns true when the value was found. On false the output is left as it was, so
// callers preset their defaults. ReadString and ReadData hand out array-new buffers that the
// caller releases with array delete.
class IReadDataStream {
public:
    // What the object's DeSerialize returns for a reader on the nested value `name`; false, and
    // the object untouched, when there is no such value.
    virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    virtual bool ReadData(const char* name, void*& data, int& size) const = 0;
    virtual bool ReadString(const char* name, char*& text) const = 0;
    virtual bool ReadDouble(const char* name, double& value) const = 0;
    virtual bool ReadFloat(const char* name, float& value) const = 0;
    virtual bool ReadInt(const char* name, int& value) const = 0;
    virtual bool ReadBool(const char* name, bool& value) const = 0;
    virtual ~IReadDataStream() = default;
};

// Every write replaces any value of the same name and returns true on success.
class IWriteDataStream {
public:
    // Creates the nested value `name` and returns what the object's Serialize returns for a
    // writer on it.
    virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual bool WriteData(const char* name, const void* data, int size) = 0;
    virtual bool WriteString(const char* name, const char* text) = 0;
    virtual bool WriteDouble(const char* name, double value) = 0;
    virtual bool WriteFloat(const char* name, float value) = 0;
    virtual bool WriteInt(const char* name, int value) = 0;
    virtual bool WriteBool(const char* name, bool value) = 0;
    virtual ~IWriteDataStream() = default;
};

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream {};

} // namespace Orvik::Serialization
