// The process-wide object-factory registry: creates an object from the text of a class GUID and of
// an interface GUID through the factory registered under the key "classGUID-interfaceGUID".
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Runtime/ObjectFactory.h"

namespace Orvik::Runtime {

// Filled while the module loads (static registrations, one thread) and only read afterwards, so
// it takes no lock. Registrations are never removed; the factories are not owned.
class CObjectsFactory : public virtual IObjectFactory {
public:
    // The one registry of the process, built empty on first use and destroyed at process exit.
    static CObjectsFactory& GetInstance();

    // Registers the factory under the key of the two texts; false, and the first registration
    // kept, when the key is already taken (the rejected factory is not deleted). A null factory
    // is refused with false. A null text adds nothing to the key.
    bool RegisterFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);

    void* CreateObject(const char* classId) override { return CreateObject(classId, classId); }
    // The registered factory's object for the two texts, or null when none is registered.
    void* CreateObject(const char* classId, const char* interfaceId) override;

private:
    CObjectsFactory() = default;
    ~CObjectsFactory() override = default;

    Containers::CCharStringHashMap<IObjectFactory*> m_factories;
};

// CObjectsFactory::GetInstance().RegisterFactory.
bool RegisterFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);
// CObjectsFactory::GetInstance().CreateObject(classId, interfaceId).
void* CreateObject(const char* classId, const char* interfaceId);

} // namespace Orvik::Runtime
