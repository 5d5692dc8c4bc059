// The writer of a type-serialized object.
#include "Orvik/Serialization/TypeSerializer.h"

namespace Orvik::Serialization {

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const {
    if (!stream.WriteBool("isNull", object == nullptr))
        return false;
    if (object == nullptr)
        return true;
    const char* typeId = object->GetTypeId();
    // By now "isNull" is stored as false, so an object without a class id leaves that flag with no
    // "type" beside it, and the write still counts as successful.
    if (typeId == nullptr)
        return true;
    if (!stream.WriteString("type", typeId))
        return false;
    const ISerialize& content = *object;
    return stream.WriteObject("content", content);
}

} // namespace Orvik::Serialization
