// The module's class templates and the creation of its objects.
#include "OrvikExt/DXPlugin/ClassTemplates.h"

#include "OrvikExt/DXPlugin/DXPlug.h"
#include "OrvikExt/DXPlugin/Registration.h"

#include "Orvik/Audio/DSP/Filter.h"
#include "PluginsFilters/ProductDefinition.h"

namespace OrvikExt::DXPlugin {

namespace {

struct STemplates {
    CFactoryTemplate entries[2];
};

STemplates InitClassTemplates() {
    return {{
        {GetFilterName(), &PluginsFilters::kPluginFilterClassId, &CreateFilterInstance, nullptr, &GetFilterSetupData()},
        {GetFilterName(), &PluginsFilters::kPluginPropertyPageClassId, &CreatePropertyPageInstance, nullptr, nullptr},
    }};
}

} // namespace

const CFactoryTemplate* GetClassTemplates(int& count) {
    static const STemplates templates = InitClassTemplates();
    count = 2;
    return templates.entries;
}

CUnknown* CreateFilterInstance(LPUNKNOWN outer, HRESULT* result) {
    Orvik::Audio::DSP::IFilter* core = PluginsFilters::CreatePluginFilter();
    if (core == nullptr) {
        if (result != nullptr)
            *result = E_OUTOFMEMORY;
        return nullptr;
    }
    // The editor comes with the property page; until then the analyzer runs without one.
    return CreateDXPlugFilter(outer, result, core, nullptr, PluginsFilters::GetPluginOutputRefreshRate(),
                              PluginsFilters::GetPluginProductInfo());
}

CUnknown* CreatePropertyPageInstance(LPUNKNOWN /*outer*/, HRESULT* result) {
    if (result != nullptr)
        *result = E_NOTIMPL;
    return nullptr;
}

} // namespace OrvikExt::DXPlugin
