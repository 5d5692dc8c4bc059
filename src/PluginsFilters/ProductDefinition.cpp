// The analyzer product's class ids, output refresh rate, description and core creator.
#include "PluginsFilters/ProductDefinition.h"

#include "PluginsFilters/SondrelMulti.h"
#include "PluginsFilters/SondrelMultiInfo.h"

#include <new>

namespace PluginsFilters {

namespace {

constexpr double kOutputRefreshRate = 50.0;
constexpr const char* kWebAddress = "https://www.quendra-audio.example/";

const Orvik::DataModel::Objects::CProductInfo& PluginProductInfo() {
    static const Orvik::DataModel::Objects::CProductInfo info("Quendra's Sondrel Dodod", "1.91", kQuendraCopyright,
                                                              kWebAddress);
    return info;
}

// Builds the description while the module loads; a caller that runs earlier (another load-time
// initialiser) builds it on its first call instead.
[[maybe_unused]] const Orvik::DataModel::Objects::CProductInfo& kBuiltAtLoad = PluginProductInfo();

} // namespace

GUID GetPluginFilterClassId() { return kPluginFilterClassId; }

GUID GetPluginPropertyPageClassId() { return kPluginPropertyPageClassId; }

double GetPluginOutputRefreshRate() { return kOutputRefreshRate; }

const Orvik::DataModel::Objects::IConstProductInfo& GetPluginProductInfo() { return PluginProductInfo(); }

Orvik::Audio::DSP::IFilter* CreatePluginFilter() {
    try {
        return new CSondrelMulti();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace PluginsFilters
