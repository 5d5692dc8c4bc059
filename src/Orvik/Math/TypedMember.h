// How composite function objects store their members: each member is a type-serialized object
// (null flag, class GUID, content) under its own name, re-created through the object factory.
#pragma once

#include "Orvik/Core/Ownership.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/RuntimeDeSerializer.h"
#include "Orvik/Serialization/TypeSerializer.h"

namespace Orvik::Math {

// Writes `member` (null allowed) as the type-serialized object `name`.
inline bool WriteTypedMember(Serialization::IWriteDataStream& stream, const char* name,
                             const Serialization::ITypeSerializable* member) {
    const Serialization::CTypeSerializer writer(member);
    return stream.WriteObject(name, writer);
}

// Reads the type-serialized object `name` as an I. Returns the new object, owned by the caller, or
// null when none was made (a failed read, or an object stored as null); `read` is the read's result.
template <class I> I* ReadTypedMember(const Serialization::IReadDataStream& stream, const char* name, bool& read) {
    Serialization::TRuntimeDeSerializer<I> reader;
    read = stream.ReadObject(name, reader);
    return reader.object; // null after a failed read: the reader kept nothing
}

// Reads `name` into a holder that is never left empty: the new object, owned, or else the shared
// default, borrowed. The previous object goes through SetObject, so it is deleted exactly when owned.
template <class I>
bool ReadHeldMember(const Serialization::IReadDataStream& stream, const char* name, Core::TOwnership<const I>& holder,
                    const I& sharedDefault) {
    bool read = false;
    if (I* object = ReadTypedMember<I>(stream, name, read))
        holder.SetObject(object, Core::TOwnership<const I>::kOwned);
    else
        holder.SetObject(&sharedDefault, Core::TOwnership<const I>::kNotOwned);
    return read;
}

} // namespace Orvik::Math
