// Dynamic objects: objects that answer a set of interfaces looked up by interface GUID text, each
// held through an IVoid holder. The skin engine wraps the objects it exposes in them.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/Runtime/RTTypeInfo.h"

namespace Orvik::Runtime {

class IDynamicObject {
public:
    virtual IRTTypeInfo& GetTypeInfo() = 0;
    // The interface for the id, or null when the object does not answer it.
    virtual void* GetInterface(const char* interfaceId) = 0;
    virtual const void* GetInterface(const char* interfaceId) const = 0;
    virtual ~IDynamicObject() = default;
};

// Gains interfaces after construction and loses none before its destruction. One thread.
class CDynamicObject : public virtual IDynamicObject {
public:
    static constexpr const char* TypeName = "CDynamicObject";
    static constexpr const char* ClassId = "{333790A5-1B99-4191-9302-B44A3503D4E4}";

    CDynamicObject() = default;
    ~CDynamicObject() override; // deletes every holder; each deletes its interface only when it owns it
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;

    // Takes the holder and answers the id with its pointer. When the id is already answered, the
    // new holder is deleted at once (with its object, when it owns it), the old interface stays
    // and the result is false. A null holder is refused with false; a null id is the empty text.
    bool AddInterface(Core::IVoid* holder, const char* interfaceId);
    // Answers IRefreshTime with the object, which stays borrowed.
    bool AddRefreshTimeInterface(Core::IRefreshTime* object);

    IRTTypeInfo& GetTypeInfo() override;
    void* GetInterface(const char* interfaceId) override;
    const void* GetInterface(const char* interfaceId) const override;

private:
    Containers::CCharStringHashMap<Core::IVoid*> m_interfaces; // holders owned
};

} // namespace Orvik::Runtime
