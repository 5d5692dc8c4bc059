// The analyzer product supplied to the host binding: its class ids, output refresh rate,
// description and the creators of its core (PluginsFilters::CSondrelMulti) and editor.
#include "PluginsFilters/ProductDefinition.h"

#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"
#include "PluginsFilters/SondrelMulti.h"

#include <new>

namespace PluginsFilters {

namespace {

constexpr double kOutputRefreshRate = 50.0;
// The maker's web address, without a trailing "/": the editor appends the paths of its pages.
constexpr const char* kWebAddress = "https://quendra-audio.example";
// The plug-in's own notice, shown after the word "Copyright" in the about box.
constexpr const char* kProductNotice = "(C) 2026 Quendra Audio. All rights reserved.";

class CSondrelProduct : public OrvikExt::DXPlugin::IPluginProduct {
public:
    const CLSID& GetFilterClassId() const override { return kPluginFilterClassId; }
    const CLSID& GetPropertyPageClassId() const override { return kPluginPropertyPageClassId; }
    double GetOutputRefreshRate() const override { return kOutputRefreshRate; }
    // "Quendra's Sondrel Dodod" version "1.91", one object for every instance.
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return m_info; }

    Orvik::Audio::DSP::IFilter* CreateCore() const override {
        try {
            return new CSondrelMulti();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    // A new skinned editor; null when it cannot be allocated, and the filter then runs without one.
    Orvik::Audio::Plugin::IPluginGUI* CreateEditor() const override {
        try {
            return new Orvik::Audio::Plugin::CAudioPluginSkinGUI();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

private:
    Orvik::DataModel::Objects::CProductInfo m_info{"Quendra's Sondrel Dodod", "1.91", kProductNotice, kWebAddress};
};

const CSondrelProduct& Product() {
    static const CSondrelProduct product;
    return product;
}

// Builds the description while the module loads; a caller that runs earlier (another load-time
// initialiser) builds it on its first call instead.
[[maybe_unused]] const CSondrelProduct& kBuiltAtLoad = Product();

} // namespace

} // namespace PluginsFilters

const OrvikExt::DXPlugin::IPluginProduct& OrvikExt::DXPlugin::GetPluginProduct() { return PluginsFilters::Product(); }
