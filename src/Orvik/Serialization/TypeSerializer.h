// The writer of a type-serialized object: a null flag "isNull", then the class id "type" and the
// object's own values "content", so that a reader can re-create the object through the registry.
#pragma once

#include "Orvik/Serialization/DataStream.h"

namespace Orvik::Serialization {

// Built on the stack around the object to write (or held in a list of them); borrows the object.
class CTypeSerializer : public virtual ISerialize {
public:
    explicit CTypeSerializer(const ITypeSerializable* object) : object(object) {}

    // "isNull" alone for a null object or one without a class id; otherwise "isNull" = false,
    // "type" and "content". Stops at the first failed write.
    bool Serialize(IWriteDataStream& stream) const override;

    const ITypeSerializable* object;
};

} // namespace Orvik::Serialization
