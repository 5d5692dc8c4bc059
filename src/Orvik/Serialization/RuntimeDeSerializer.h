// The reader of a type-serialized object: re-creates the object of interface T whose class id was
// stored, through the object-factory registry, and lets it read its own values.
#pragma once

#include "Orvik/Runtime/ObjectsFactory.h"
#include "Orvik/Serialization/DataStream.h"

#include <memory>

namespace Orvik::Serialization {

// T is a type-serializable interface with a static `InterfaceId` text. After a successful read
// `object` holds the new object (null for a stored null object) and the caller owns it; after a
// failed one it is null and nothing was kept.
template <class T> class TRuntimeDeSerializer : public virtual IDeSerialize {
public:
    TRuntimeDeSerializer() = default;

    bool DeSerialize(const IReadDataStream& stream) override {
        object = nullptr;
        // An "isNull" text that is no number counts as a stored object, which then needs its type.
        bool isNull = false;
        if (!stream.ReadBool("isNull", isNull))
            return false;
        if (isNull)
            return true;
        char* typeText = nullptr;
        if (!stream.ReadString("type", typeText))
            return false;
        const std::unique_ptr<char[]> typeId(typeText);
        std::unique_ptr<T> created(
            static_cast<T*>(Runtime::CObjectsFactory::GetInstance().CreateObject(typeId.get(), T::InterfaceId)));
        if (created == nullptr)
            return false;
        IDeSerialize& content = *created;
        if (!stream.ReadObject("content", content))
            return false;
        object = created.release();
        return true;
    }

    T* object = nullptr;
};

} // namespace Orvik::Serialization
