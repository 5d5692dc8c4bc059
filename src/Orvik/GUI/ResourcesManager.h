// The toolkit's process-wide resources: the cache of skin pictures and masks that every skin window
// of every plug-in instance in the process shares.
#pragma once

#include "Orvik/Graphics/GraphicResourcesManager.h"

namespace Orvik::GUI {

// Used on the user-interface thread; the host opens every editor on one thread. Objects handed
// out by the graphic resources manager stay valid after the manager is gone.
class CResourcesManager {
public:
    // Made on the first call, exactly once also when two threads ask first; destroyed at exit
    // after releasing every entry.
    static CResourcesManager* GetInstance();

    CResourcesManager(const CResourcesManager&) = delete;
    CResourcesManager& operator=(const CResourcesManager&) = delete;
    virtual ~CResourcesManager();

    Graphics::CGraphicResourcesManager& GetGraphicResourcesManager() { return m_graphicResources; }
    // all: every entry; otherwise only the entries nothing but the cache holds (a skin window
    // calls this when it has loaded a skin and when it goes).
    void ReleaseResources(bool all) { m_graphicResources.ReleaseResources(all); }

private:
    CResourcesManager() = default;

    Graphics::CGraphicResourcesManager m_graphicResources;
};

} // namespace Orvik::GUI
