// The mid/side parametric equaliser: product description and the "Flat" preset over the adapter.
#include "PluginsFilters/WideningBrevane.h"

#include "PluginsFilters/PresetTables.h"
#include "PluginsFilters/SondrelMultiInfo.h"

namespace PluginsFilters {

CWideningBrevane::CWideningBrevane() : TMidSideFromStereoFilter(CStereoBrevane(), "(Mid)", "(Side)", false) {
    BuildPresets();
}

CWideningBrevane::CWideningBrevane(const CWideningBrevane& other) : IFilter(other), TMidSideFromStereoFilter(other) {
    BuildPresets();
}

void CWideningBrevane::BuildPresets() {
    // Each product keeps its own preset: the defaults of its own parameters.
    m_presets = MakeFlatPresets(GetInputParamsInfo());
}

const Orvik::DataModel::Objects::IConstProductInfo& CWideningBrevane::GetProductInfo() const {
    static const Orvik::DataModel::Objects::CProductInfo info("Widening Brevane", "1", kQuendraCopyright,
                                                              "Mid/Side Parametric Equalizer");
    return info;
}

} // namespace PluginsFilters
