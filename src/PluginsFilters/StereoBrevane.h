// The stereo parametric equaliser: two independent mono equaliser cores, left and right, each with
// its own full set of parameters.
#pragma once

#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/StereoFromMonoFilter.h"
#include "PluginsFilters/Brevane.h"

#include <memory>

namespace PluginsFilters {

// Parameters 0 .. 34 drive the left core (names with " (L)"), 35 .. 69 the right core (" (R)").
class CStereoBrevane : public Orvik::Audio::DSP::TFullStereoFromMonoFilter<CBrevane> {
public:
    CStereoBrevane();
    CStereoBrevane(const CStereoBrevane& other);
    CStereoBrevane& operator=(const CStereoBrevane&) = delete;
    ~CStereoBrevane() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new CStereoBrevane(*this); }
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    const Orvik::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return *m_presets; }

private:
    void BuildPresets();

    std::unique_ptr<Orvik::Audio::DSP::CLegacyPresets> m_presets;
};

} // namespace PluginsFilters
