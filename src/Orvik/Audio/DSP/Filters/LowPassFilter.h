// The framework's second-order low pass (Q 1/sqrt 2) over one channel: a biquad filter core.
#pragma once

#include "Orvik/Audio/DSP/Filters/BiquadDesigns.h"
#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"

namespace Orvik::Audio::DSP::Filters {

// A second-order low pass (Q 1/sqrt 2) over one channel; parameter 0 the cutoff frequency in Hz.
class CLowPassFilter : public TRampedBiquadFilter<CLowPassFilter, SLowPassDesign> {
public:
    // The parameter descriptions installed, zero coefficients until a rate and values are set.
    CLowPassFilter();
    CLowPassFilter(const CLowPassFilter&) = default;
    CLowPassFilter& operator=(const CLowPassFilter&) = default;

    // "Low Pass Filter", version "1.0".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

} // namespace Orvik::Audio::DSP::Filters
