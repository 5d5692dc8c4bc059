// The plug-in module's four COM entry points over its class templates, and its load and unload.
#include "OrvikExt/DXPlugin/ClassTemplates.h"
#include "OrvikExt/DXPlugin/Registration.h"

// The entry points answer through CallAtComBoundary: no exception reaches the host.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    return CallAtComBoundary([&] {
        int count = 0;
        const CFactoryTemplate* templates = OrvikExt::DXPlugin::GetClassTemplates(count);
        return AMovieDllGetClassObject(templates, count, clsid, riid, object);
    });
}

STDAPI DllCanUnloadNow() {
    return CallAtComBoundary([] { return AMovieDllCanUnloadNow(); });
}

STDAPI DllRegisterServer() {
    return CallAtComBoundary([] {
        int count = 0;
        const CFactoryTemplate* templates = OrvikExt::DXPlugin::GetClassTemplates(count);
        return OrvikExt::DXPlugin::RegisterTemplates(templates, count);
    });
}

STDAPI DllUnregisterServer() {
    return CallAtComBoundary([] {
        int count = 0;
        const CFactoryTemplate* templates = OrvikExt::DXPlugin::GetClassTemplates(count);
        return OrvikExt::DXPlugin::UnregisterTemplates(templates, count);
    });
}

namespace {

// The module's load and unload as the base classes see them: each template's init routine.
struct SModuleEntry {
    SModuleEntry() {
        int count = 0;
        const CFactoryTemplate* templates = OrvikExt::DXPlugin::GetClassTemplates(count);
        AMovieDllEntryPoint(templates, count, TRUE);
    }
    ~SModuleEntry() {
        int count = 0;
        const CFactoryTemplate* templates = OrvikExt::DXPlugin::GetClassTemplates(count);
        AMovieDllEntryPoint(templates, count, FALSE);
    }
};
const SModuleEntry moduleEntry;

} // namespace
