// Disconnecting the targets bound to an id when it leaves the dictionary.
#include "Orvik/SkinEngine/ModelBindings.h"

namespace Orvik::SkinEngine {

void SSkinBinding::LinkBefore(SSkinBinding& position) {
    Unlink();
    previous = position.previous;
    next = &position;
    previous->next = this;
    position.previous = this;
}

void SSkinBinding::Unlink() {
    previous->next = next;
    next->previous = previous;
    previous = this;
    next = this;
}

CSkinBindingRegistry::~CSkinBindingRegistry() {
    for (auto& [id, head] : m_rings)
        while (head->IsLinked())
            head->next->Unlink();
}

void CSkinBindingRegistry::Add(const char* id, SSkinBinding& binding) {
    std::unique_ptr<SSkinBinding>& head = m_rings[Core::CCharString(id)];
    if (head == nullptr)
        head = std::make_unique<SSkinBinding>();
    binding.LinkBefore(*head);
}

std::size_t CSkinBindingRegistry::GetBindingCount() const {
    std::size_t count = 0;
    for (const auto& [id, head] : m_rings)
        for (const SSkinBinding* binding = head->next; binding != head.get(); binding = binding->next)
            ++count;
    return count;
}

void CSkinBindingRegistry::OnIdLeaving(const char* id) {
    if (id == nullptr)
        return;
    const auto position = m_rings.find(id);
    if (position == m_rings.end())
        return;
    // The ring leaves the index first: a binding made later under the same id starts a new one.
    const std::unique_ptr<SSkinBinding> head = std::move(position->second);
    m_rings.erase(position);
    // One binding at a time, each out of the ring before its target hears of it: a disconnect may
    // remove further ids of this dictionary (the items of a FOREACH) or destroy models whose
    // bindings then leave this ring.
    while (head->IsLinked()) {
        SSkinBinding& binding = *head->next;
        ++m_visits;
        Core::IDisconnect* target = binding.target;
        binding.Unlink();
        target->Disconnect();
    }
}

CSkinModelBindings::~CSkinModelBindings() {
    for (SSkinBinding& binding : m_bindings)
        binding.Unlink();
}

void CSkinModelBindings::Record(const ISkinBindingCommand& command) {
    Core::IDisconnect* target = command.GetBindingTarget();
    const char* id = command.GetBindingId();
    ISkinDynamicObjectsDictionary* dictionary = command.GetBindingDictionary();
    if (target == nullptr || id == nullptr || dictionary == nullptr)
        return;
    if (m_ownObjects != nullptr && m_ownObjects != dictionary) {
        Runtime::IDynamicObject* own = m_ownObjects->GetObject(id);
        if (own != nullptr && own == dictionary->GetObject(id))
            return;
    }
    dictionary->GetBindingRegistry().Add(id, m_bindings.emplace_back(target));
}

} // namespace Orvik::SkinEngine
