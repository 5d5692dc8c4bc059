// Disconnecting the targets bound to an id when it leaves the dictionary.
#include "Orvik/SkinEngine/ModelBindings.h"

#include <algorithm>

namespace Orvik::SkinEngine {

CSkinModelBindings::CSkinModelBindings(ISkinDynamicObjectsDictionary* dictionary) : m_dictionary(dictionary) {
    m_dictionary->GetObjectRemovedEvent().AddListener(&m_removedListener);
    m_dictionary->GetDestroyedEvent().AddListener(&m_destroyedListener);
}

CSkinModelBindings::~CSkinModelBindings() { OnDictionaryDestroyed(); }

void CSkinModelBindings::OnDictionaryDestroyed() {
    if (m_dictionary == nullptr)
        return;
    m_dictionary->GetObjectRemovedEvent().RemoveListener(&m_removedListener);
    m_dictionary->GetDestroyedEvent().RemoveListener(&m_destroyedListener);
    m_dictionary = nullptr;
    m_records.clear();
}

void CSkinModelBindings::Record(const ISkinBindingCommand& command) {
    Core::IDisconnect* target = command.GetBindingTarget();
    const char* id = command.GetBindingId();
    if (target == nullptr || id == nullptr || m_dictionary == nullptr || command.GetBindingDictionary() != m_dictionary)
        return;
    m_records.push_back({id, target});
}

void CSkinModelBindings::OnObjectRemoved(ISkinDynamicObjectsDictionary::Entry& entry) {
    if (entry.id == nullptr)
        return;
    // The records go first: a disconnect may remove further ids of this dictionary (the items of a
    // FOREACH), which comes back here.
    std::vector<Core::IDisconnect*> targets;
    const auto bound = [&](const SBindingRecord& record) { return record.id == entry.id; };
    for (const SBindingRecord& record : m_records)
        if (bound(record))
            targets.push_back(record.target);
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(), bound), m_records.end());
    for (Core::IDisconnect* target : targets)
        target->Disconnect();
}

} // namespace Orvik::SkinEngine
