// The bindings a model's link phase made into a dictionary: each target that holds an object found
// under an id is disconnected, once, when that id leaves the dictionary, before the object can die.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"

#include <string>
#include <vector>

namespace Orvik::SkinEngine {

// Owned by the model that owns the targets (its owned objects are destroyed before its
// dictionaries). It lets go of its dictionary when that is destroyed first (the parent of a
// sub-model that outlives it) and binds nothing from then on.
class CSkinModelBindings : public virtual Core::IDestroy {
public:
    explicit CSkinModelBindings(ISkinDynamicObjectsDictionary* dictionary);
    ~CSkinModelBindings() override;
    CSkinModelBindings(const CSkinModelBindings&) = delete;
    CSkinModelBindings& operator=(const CSkinModelBindings&) = delete;

    // Records the binding of a command that ran successfully; one without a disconnectable target
    // or into another dictionary is not recorded.
    void Record(const ISkinBindingCommand& command);
    bool IsEmpty() const { return m_records.empty(); }

private:
    struct SBindingRecord {
        std::string id;
        Core::IDisconnect* target; // not owned
    };
    void OnObjectRemoved(ISkinDynamicObjectsDictionary::Entry& entry);
    void OnDictionaryDestroyed();

    ISkinDynamicObjectsDictionary* m_dictionary; // not owned
    std::vector<SBindingRecord> m_records;
    Core::TArgCommand<CSkinModelBindings, ISkinDynamicObjectsDictionary::Entry&> m_removedListener{
        this, &CSkinModelBindings::OnObjectRemoved};
    Core::TCommand<CSkinModelBindings> m_destroyedListener{this, &CSkinModelBindings::OnDictionaryDestroyed};
};

} // namespace Orvik::SkinEngine
