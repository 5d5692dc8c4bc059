// The stereo three-band equaliser: two independent mono cores, left and right, each with its own
// six parameters.
#pragma once

#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/StereoFromMonoFilter.h"
#include "PluginsFilters/Kestrune.h"

namespace PluginsFilters {

// Parameters 0 .. 5 drive the left core (names with " (L)"), 6 .. 11 the right core (" (R)").
class CStereoKestrune : public Orvik::Audio::DSP::TFullStereoFromMonoFilter<CKestrune> {
public:
    CStereoKestrune();
    CStereoKestrune(const CStereoKestrune& other);
    CStereoKestrune& operator=(const CStereoKestrune&) = delete;
    ~CStereoKestrune() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new CStereoKestrune(*this); }
    // "Stereo Kestrune", version "1".
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // The mono presets, each with its six values for the left channel and again for the right.
    const Orvik::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override;
};

} // namespace PluginsFilters
