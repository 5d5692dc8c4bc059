// The mid/side three-band equaliser: the stereo equaliser run on a mid and a side channel around an
// adjustable centre, its left core on the mid channel and its right core on the side channel.
#pragma once

#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/MidSideFromStereoFilter.h"
#include "PluginsFilters/StereoKestrune.h"

namespace PluginsFilters {

// Parameter 0 is "Center"; 1 .. 12 are the stereo equaliser's, "(L)" read "(Mid)" and "(R)" "(Side)".
class CWideningKestrune : public Orvik::Audio::DSP::TMidSideFromStereoFilter<CStereoKestrune> {
public:
    CWideningKestrune();
    CWideningKestrune(const CWideningKestrune& other);
    CWideningKestrune& operator=(const CWideningKestrune&) = delete;
    ~CWideningKestrune() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new CWideningKestrune(*this); }
    // "Widening Kestrune", version "1".
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // The fourteen mid/side factory presets, shared by every instance.
    const Orvik::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override;
};

} // namespace PluginsFilters
