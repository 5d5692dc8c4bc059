// The stereo three-band equaliser: product description and the doubled factory presets.
#include "PluginsFilters/StereoKestrune.h"

#include "PluginsFilters/SondrelMultiInfo.h"

#include <vector>

namespace PluginsFilters {

CStereoKestrune::CStereoKestrune() : TFullStereoFromMonoFilter(CKestrune()) {}

// IFilter is a virtual base, so this most derived class has to initialise it itself; the call
// inside the base template is skipped.
CStereoKestrune::CStereoKestrune(const CStereoKestrune& other) : IFilter(other), TFullStereoFromMonoFilter(other) {}

const Orvik::DataModel::Objects::IConstProductInfo& CStereoKestrune::GetProductInfo() const {
    static const Orvik::DataModel::Objects::CProductInfo info("Stereo Kestrune", "1", kQuendraCopyright,
                                                              "Stereo 3 Bands Equalizer");
    return info;
}

// The list is built on the first call and shared by all instances afterwards. It is derived from
// the mono factory presets, so a change to those carries over without an edit here.
const Orvik::Audio::DSP::ILegacyPresets& CStereoKestrune::GetLegacyPresets() const {
    static const Orvik::Audio::DSP::CLegacyPresets presets = [] {
        const Orvik::Audio::DSP::ILegacyPresets& mono = CKestrune::GetFactoryPresets();
        std::vector<Orvik::Audio::DSP::CLegacyPreset> list;
        list.reserve(static_cast<std::size_t>(mono.GetCount()));
        for (int i = 0; i < mono.GetCount(); ++i) {
            const Orvik::Containers::IConstValueVector<float>& values = mono.Get(i)->GetValues();
            const int count = values.GetCount();
            // The left values fill the first half and the right values the second, matching the
            // parameter order of the two cores. With six mono values, value 2 lands at 2 and at 8.
            Orvik::Audio::DSP::CParamsValues both(2 * count);
            for (int k = 0; k < count; ++k) {
                both.SetValue(k, values.GetValue(k));
                both.SetValue(count + k, values.GetValue(k));
            }
            // The stereo preset keeps the name of its mono source.
            list.emplace_back(both, mono.Get(i)->GetName());
        }
        return Orvik::Audio::DSP::CLegacyPresets(static_cast<int>(list.size()), list.data());
    }();
    return presets;
}

} // namespace PluginsFilters
