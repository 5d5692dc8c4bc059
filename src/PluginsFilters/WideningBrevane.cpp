// The mid/side parametric equaliser: product description and the "Flat" preset over the adapter.
#include "PluginsFilters/WideningBrevane.h"

#include "PluginsFilters/SondrelMultiInfo.h"

namespace PluginsFilters {

namespace {

// Each product keeps its own preset: the defaults of its own parameters.
const Orvik::Audio::DSP::CLegacyPreset&
FlatPresetOf(const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>& info) {
    static const Orvik::Audio::DSP::CLegacyPreset preset = MakeFlatPreset(info);
    return preset;
}

} // namespace

CWideningBrevane::CWideningBrevane() : TMidSideFromStereoFilter(CStereoBrevane(), "(Mid)", "(Side)", false) {
    BuildPresets();
}

CWideningBrevane::CWideningBrevane(const CWideningBrevane& other) : IFilter(other), TMidSideFromStereoFilter(other) {
    BuildPresets();
}

void CWideningBrevane::BuildPresets() {
    m_presets = std::make_unique<Orvik::Audio::DSP::CLegacyPresets>(1, &FlatPresetOf(GetInputParamsInfo()));
}

const Orvik::DataModel::Objects::IConstProductInfo& CWideningBrevane::GetProductInfo() const {
    static const Orvik::DataModel::Objects::CProductInfo info("Widening Brevane", "1", kQuendraCopyright,
                                                              "Mid/Side Parametric Equalizer");
    return info;
}

} // namespace PluginsFilters
