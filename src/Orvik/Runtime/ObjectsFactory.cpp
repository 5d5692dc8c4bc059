// The process-wide object-factory registry.
#include "Orvik/Runtime/ObjectsFactory.h"

namespace Orvik::Runtime {

namespace {

// The registry key: class GUID text, "-", interface GUID text; a null text contributes nothing.
Core::CCharString MakeKey(const char* classId, const char* interfaceId) {
    // The two texts are joined with a dash, so class "{A}" and interface "{B}" give the key
    // "{A}-{B}".
    Core::CCharString key(classId);
    key.Append("-", false);
    key.Append(interfaceId, false);
    return key;
}

} // namespace

CObjectsFactory& CObjectsFactory::GetInstance() {
    static CObjectsFactory instance;
    return instance;
}

bool CObjectsFactory::RegisterFactory(const char* classId, const char* interfaceId, IObjectFactory* factory) {
    if (factory == nullptr)
        return false;
    // try_emplace leaves an existing entry untouched and reports false in `second`, which is how a
    // repeated pair keeps its first factory.
    return m_factories.try_emplace(MakeKey(classId, interfaceId), factory).second;
}

void* CObjectsFactory::CreateObject(const char* classId, const char* interfaceId) {
    // find adds no entry for an unknown pair, so creating objects leaves the map as registration
    // filled it.
    const auto found = m_factories.find(MakeKey(classId, interfaceId));
    if (found == m_factories.end())
        return nullptr;
    // The factory gets the two texts rather than the joined key, because TObjectFactory compares
    // each with its own identifier before it creates anything.
    return found->second->CreateObject(classId, interfaceId);
}

bool RegisterFactory(const char* classId, const char* interfaceId, IObjectFactory* factory) {
    return CObjectsFactory::GetInstance().RegisterFactory(classId, interfaceId, factory);
}

void* CreateObject(const char* classId, const char* interfaceId) {
    return CObjectsFactory::GetInstance().CreateObject(classId, interfaceId);
}

} // namespace Orvik::Runtime
