// The framework's second-order high pass (Q 1/sqrt 2) over one channel: a biquad filter core.
#pragma once

#include "Orvik/Audio/DSP/Filters/BiquadDesigns.h"
#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"

namespace Orvik::Audio::DSP::Filters {

// A second-order high pass (Q 1/sqrt 2) over one channel; parameter 0 the cutoff frequency in Hz.
class CHighPassFilter : public TRampedBiquadFilter<CHighPassFilter, SHighPassDesign> {
public:
    // The parameter descriptions installed, zero coefficients until a rate and values are set.
    CHighPassFilter();
    CHighPassFilter(const CHighPassFilter&) = default;
    CHighPassFilter& operator=(const CHighPassFilter&) = default;

    // "High Pass Filter", version "1.0".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

} // namespace Orvik::Audio::DSP::Filters
