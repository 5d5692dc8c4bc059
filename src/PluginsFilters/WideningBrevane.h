// The mid/side parametric equaliser: the stereo equaliser run on a mid and a side channel around an
// adjustable centre, its left core on the mid channel and its right core on the side channel.
#pragma once

#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/MidSideFromStereoFilter.h"
#include "PluginsFilters/StereoBrevane.h"

#include <memory>

namespace PluginsFilters {

// Parameter 0 is "Center"; 1 .. 70 are the stereo equaliser's, "(L)" read "(Mid)" and "(R)" "(Side)".
class CWideningBrevane : public Orvik::Audio::DSP::TMidSideFromStereoFilter<CStereoBrevane> {
public:
    CWideningBrevane();
    CWideningBrevane(const CWideningBrevane& other);
    CWideningBrevane& operator=(const CWideningBrevane&) = delete;
    ~CWideningBrevane() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new CWideningBrevane(*this); }
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    const Orvik::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return *m_presets; }

private:
    void BuildPresets();

    std::unique_ptr<Orvik::Audio::DSP::CLegacyPresets> m_presets;
};

} // namespace PluginsFilters
