// The module's class templates and the creation of its objects.
#include "OrvikExt/DXPlugin/ClassTemplates.h"

#include "OrvikExt/DXPlugin/DXPlug.h"
#include "OrvikExt/DXPlugin/DXPlugPropPage.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"
#include "OrvikExt/DXPlugin/Registration.h"

#include "Orvik/Audio/DSP/Filter.h"

#include <new>

namespace OrvikExt::DXPlugin {

namespace {

// An array cannot be returned by value; wrapped in a struct it can.
struct STemplates {
    CFactoryTemplate entries[2];
};

// The entries hold the addresses of the class ids, not copies, so the product must return
// references that stay valid. The property page has no setup data.
STemplates InitClassTemplates() {
    return {{
        {GetFilterName(), &GetPluginProduct().GetFilterClassId(), &CreateFilterInstance, nullptr,
         &GetFilterSetupData()},
        {GetFilterName(), &GetPluginProduct().GetPropertyPageClassId(), &CreatePropertyPageInstance, nullptr, nullptr},
    }};
}

} // namespace

const CFactoryTemplate* GetClassTemplates(int& count) {
    // Built on the first call and kept until the process ends, so the returned pointer stays
    // valid.
    static const STemplates templates = InitClassTemplates();
    // Must match the size of the entries array.
    count = 2;
    return templates.entries;
}

CUnknown* CreateFilterInstance(LPUNKNOWN outer, HRESULT* result) {
    const IPluginProduct& product = GetPluginProduct();
    Orvik::Audio::DSP::IFilter* core = product.CreateCore();
    // Checked before the editor is created, so a failure here leaves nothing to free.
    if (core == nullptr) {
        if (result != nullptr)
            *result = E_OUTOFMEMORY;
        return nullptr;
    }
    // The editor after the core; a product without one runs without an editor.
    return CreateDXPlugFilter(outer, result, core, product.CreateEditor(), product.GetOutputRefreshRate(),
                              product.GetProductInfo());
}

CUnknown* CreatePropertyPageInstance(LPUNKNOWN outer, HRESULT* result) {
    // A failed allocation gives null instead of an exception, and is reported through the result
    // if the caller passed one.
    auto* page = new (std::nothrow) CDXPlugPropPage(outer, result);
    if (page == nullptr && result != nullptr)
        *result = E_OUTOFMEMORY;
    return page;
}

} // namespace OrvikExt::DXPlugin
