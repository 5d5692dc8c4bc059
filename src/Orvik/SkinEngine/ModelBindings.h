// The bindings link phases made into a dictionary: each target that holds an object found under an
// id is disconnected, once, when that id leaves the dictionary, before the object can die. One
// registry per dictionary indexes them by id, so a removal costs what its own bindings cost however
// many models bound into the dictionary.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Core/Disconnect.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"

#include <cstddef>
#include <list>
#include <memory>

namespace Orvik::SkinEngine {

// One binding: a node of its id's ring in the registry, held by the bindings of the model that
// owns the target. A node that is in no ring (fired, or its registry gone) points to itself.
struct SSkinBinding {
    SSkinBinding() = default;
    explicit SSkinBinding(Core::IDisconnect* bound) : target(bound) {}
    SSkinBinding(const SSkinBinding&) = delete;
    SSkinBinding& operator=(const SSkinBinding&) = delete;

    bool IsLinked() const { return next != this; }
    void LinkBefore(SSkinBinding& position);
    void Unlink();

    Core::IDisconnect* target = nullptr; // not owned; null for a ring's head
    SSkinBinding* previous = this;
    SSkinBinding* next = this;
};

// Owned by its dictionary, which calls it when an id is about to leave (itself, not through its
// removed event: the listeners of an event do not hear the removals made while they run, and a
// disconnect may remove further ids). When it goes first (the parent of a sub-model that outlives
// it) every binding leaves its ring, so no model reaches into it later.
class CSkinBindingRegistry {
public:
    CSkinBindingRegistry() = default;
    ~CSkinBindingRegistry();
    CSkinBindingRegistry(const CSkinBindingRegistry&) = delete;
    CSkinBindingRegistry& operator=(const CSkinBindingRegistry&) = delete;

    // Links the binding into the ring of `id`.
    void Add(const char* id, SSkinBinding& binding);
    // Disconnects each target bound to `id`, once, and forgets those bindings.
    void OnIdLeaving(const char* id);
    // The bindings in rings now, and the bindings looked at so far by removals, which stays within
    // the number of bindings ever added: what a removal costs does not grow with other ids' bindings.
    std::size_t GetBindingCount() const;
    std::size_t GetVisitCount() const { return m_visits; }

private:
    Containers::CCharStringHashMap<std::unique_ptr<SSkinBinding>> m_rings; // id -> head of its ring
    std::size_t m_visits = 0;
};

// The bindings of one model's link phase, owned by the model that owns the targets (its owned
// objects are destroyed before its dictionaries): when it goes, its bindings leave their rings.
class CSkinModelBindings : public virtual Core::IDestroy {
public:
    // `ownObjects` is the dictionary of a sub-model reading into its parent's (null otherwise): a
    // binding to one of the sub-model's own objects is not recorded, since the sub-model
    // disconnects all its targets itself, right after its objects left the parent and before any
    // of them dies.
    explicit CSkinModelBindings(ISkinDynamicObjectsDictionary* ownObjects = nullptr) : m_ownObjects(ownObjects) {}
    ~CSkinModelBindings() override;
    CSkinModelBindings(const CSkinModelBindings&) = delete;
    CSkinModelBindings& operator=(const CSkinModelBindings&) = delete;

    // Records the binding of a command that ran successfully, in the registry of the dictionary it
    // looked in; one without a disconnectable target is not recorded.
    void Record(const ISkinBindingCommand& command);
    bool IsEmpty() const { return m_bindings.empty(); }

private:
    ISkinDynamicObjectsDictionary* m_ownObjects; // not owned; may be null
    std::list<SSkinBinding> m_bindings;
};

} // namespace Orvik::SkinEngine
