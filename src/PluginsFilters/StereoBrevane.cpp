// The stereo parametric equaliser: product description and the "Flat" preset over the adapter.
#include "PluginsFilters/StereoBrevane.h"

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

CStereoBrevane::CStereoBrevane() : TFullStereoFromMonoFilter(CBrevane()) { BuildPresets(); }

CStereoBrevane::CStereoBrevane(const CStereoBrevane& other) : IFilter(other), TFullStereoFromMonoFilter(other) {
    BuildPresets();
}

void CStereoBrevane::BuildPresets() {
    m_presets = std::make_unique<Orvik::Audio::DSP::CLegacyPresets>(1, &FlatPresetOf(GetInputParamsInfo()));
}

const Orvik::DataModel::Objects::IConstProductInfo& CStereoBrevane::GetProductInfo() const {
    static const Orvik::DataModel::Objects::CProductInfo info("Stereo Brevane", "3.0", kQuendraCopyright,
                                                              "Stereo Parametric Equalizer");
    return info;
}

} // namespace PluginsFilters
