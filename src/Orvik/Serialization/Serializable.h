// What can be saved and loaded: objects that write their values by name into a data stream and
// read them back, and typed objects that also name their class for the object-factory registry.
#pragma once

namespace Orvik::Serialization {

class IReadDataStream;
class IWriteDataStream;

class ISerialize {
public:
    virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() = default;
};

class IDeSerialize {
public:
    virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() = default;
};

class ISerializable : public virtual ISerialize, public virtual IDeSerialize {};

// An object whose concrete class is chosen at run time: its class id (a GUID text in braces that
// the object-factory registry knows) is stored with it, so a reader can re-create it.
class ITypeSerializable : public ISerializable {
public:
    virtual const char* GetTypeId() const = 0;
};

} // namespace Orvik::Serialization
