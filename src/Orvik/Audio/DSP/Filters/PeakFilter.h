// The framework's peaking band over one channel: a biquad filter core.
#pragma once

#include "Orvik/Audio/DSP/Filters/BiquadDesigns.h"
#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"

namespace Orvik::Audio::DSP::Filters {

// A peaking band over one channel; parameters 0 "Frequency" (Hz), 1 "Bandwidth" (octaves), 2 "Gain" (dB).
// The equalisers hold vectors of them, so they are assignable.
class CPeakFilter : public TRampedBiquadFilter<CPeakFilter, SPeakDesign> {
public:
    // The parameter descriptions installed, zero coefficients until a rate and values are set.
    CPeakFilter();
    CPeakFilter(const CPeakFilter&) = default;
    CPeakFilter& operator=(const CPeakFilter&) = default;

    // "Peak Filter", version "1.0".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

} // namespace Orvik::Audio::DSP::Filters
