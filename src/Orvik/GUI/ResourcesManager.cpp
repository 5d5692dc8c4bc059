// The process-wide resources manager.
#include "Orvik/GUI/ResourcesManager.h"

namespace Orvik::GUI {

CResourcesManager* CResourcesManager::GetInstance() {
    // A function-local static: built once, other first callers wait until it is complete.
    static CResourcesManager manager;
    return &manager;
}

CResourcesManager::~CResourcesManager() { ReleaseResources(true); }

} // namespace Orvik::GUI
