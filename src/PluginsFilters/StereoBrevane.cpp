// The stereo parametric equaliser: product description and the "Flat" preset over the adapter.
#include "PluginsFilters/StereoBrevane.h"

#include "PluginsFilters/PresetTables.h"
#include "PluginsFilters/SondrelMultiInfo.h"

namespace PluginsFilters {

CStereoBrevane::CStereoBrevane() : TFullStereoFromMonoFilter(CBrevane()) { BuildPresets(); }

CStereoBrevane::CStereoBrevane(const CStereoBrevane& other) : IFilter(other), TFullStereoFromMonoFilter(other) {
    BuildPresets();
}

void CStereoBrevane::BuildPresets() {
    // Each product keeps its own preset: the defaults of its own parameters.
    m_presets = MakeFlatPresets(GetInputParamsInfo());
}

const Orvik::DataModel::Objects::IConstProductInfo& CStereoBrevane::GetProductInfo() const {
    static const Orvik::DataModel::Objects::CProductInfo info("Stereo Brevane", "3.0", kQuendraCopyright,
                                                              "Stereo Parametric Equalizer");
    return info;
}

} // namespace PluginsFilters
