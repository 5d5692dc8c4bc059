// The framework's low shelf (slope 1) over one channel: a biquad filter core.
#pragma once

#include "Orvik/Audio/DSP/Filters/BiquadDesigns.h"
#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"

namespace Orvik::Audio::DSP::Filters {

// A low shelf (slope 1) over one channel; parameters 0 the corner frequency in Hz, 1 the gain in dB.
class CLowShelfFilter : public TRampedBiquadFilter<CLowShelfFilter, SLowShelfDesign> {
public:
    // The parameter descriptions installed, zero coefficients until a rate and values are set.
    CLowShelfFilter();
    CLowShelfFilter(const CLowShelfFilter&) = default;
    CLowShelfFilter& operator=(const CLowShelfFilter&) = default;

    // "Low Shelf Filter", version "1.0".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

} // namespace Orvik::Audio::DSP::Filters
