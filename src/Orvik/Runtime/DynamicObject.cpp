// Dynamic objects.
#include "Orvik/Runtime/DynamicObject.h"

#include <memory>

namespace Orvik::Runtime {

// Maps interface ids to holders that the object owns and deletes on destruction. Queries return
// the pointer inside the holder, or null for an unknown id.
CDynamicObject::~CDynamicObject() {
    for (auto& [id, holder] : m_interfaces)
        delete holder;
}

bool CDynamicObject::AddInterface(Core::IVoid* holder, const char* interfaceId) {
    // Takes ownership at once, so a refused duplicate or a throwing emplace still deletes the
    // holder; it is let go only after the map has it.
    std::unique_ptr<Core::IVoid> owned(holder);
    if (holder == nullptr || m_interfaces.find(interfaceId) != m_interfaces.end())
        return false;
    m_interfaces.emplace(Core::CCharString(interfaceId), holder);
    owned.release();
    return true;
}

bool CDynamicObject::AddRefreshTimeInterface(Core::IRefreshTime* object) {
    // The holder belongs to the map but only borrows the object, so the caller must keep that
    // object alive while it can be queried.
    return AddInterface(
        new Core::TOwnership<Core::IRefreshTime>(object, Core::TOwnership<Core::IRefreshTime>::kNotOwned),
        Core::IRefreshTime::InterfaceId);
}

IRTTypeInfo& CDynamicObject::GetTypeInfo() { return TTypeInfo<CDynamicObject>::GetInstance(); }

void* CDynamicObject::GetInterface(const char* interfaceId) {
    const auto found = m_interfaces.find(interfaceId);
    return found != m_interfaces.end() ? found->second->GetPointer() : nullptr;
}

const void* CDynamicObject::GetInterface(const char* interfaceId) const {
    const auto found = m_interfaces.find(interfaceId);
    return found != m_interfaces.end() ? static_cast<const Core::IVoid*>(found->second)->GetPointer() : nullptr;
}

} // namespace Orvik::Runtime
