// The framework's high shelf (slope 1) over one channel: a biquad filter core.
#pragma once

#include "Orvik/Audio/DSP/Filters/BiquadDesigns.h"
#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"

namespace Orvik::Audio::DSP::Filters {

// A high shelf (slope 1) over one channel; parameters 0 the corner frequency in Hz, 1 the gain in dB.
class CHighShelfFilter : public TRampedBiquadFilter<CHighShelfFilter, SHighShelfDesign> {
public:
    // The parameter descriptions installed, zero coefficients until a rate and values are set.
    CHighShelfFilter();
    CHighShelfFilter(const CHighShelfFilter&) = default;
    CHighShelfFilter& operator=(const CHighShelfFilter&) = default;

    // "High Shelf Filter", version "1.0".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

} // namespace Orvik::Audio::DSP::Filters
