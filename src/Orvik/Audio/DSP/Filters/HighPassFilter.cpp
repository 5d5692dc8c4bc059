// The descriptions of the high pass filter.
#include "Orvik/Audio/DSP/Filters/HighPassFilter.h"

#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

namespace Orvik::Audio::DSP::Filters {

namespace {

// Supplies the high pass filter's parameter table and product description; the filtering comes
// from the TRampedBiquadFilter base with SHighPassDesign.
const SFloatParamDescription kHighPassFilterParams[] = {
    {"Frequency", "Hz", 20.0f, 20000.0f, 20.0f},
};

} // namespace

// The static collection is built at the first construction, and later instances install the same
// one.
CHighPassFilter::CHighPassFilter() {
    static const CParamsInfo params = MakeFloatParamsInfo(kHighPassFilterParams);
    SetInputParamsInfo(params);
}

const DataModel::Objects::IConstProductInfo& CHighPassFilter::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("High Pass Filter", "1.0", kFiltersCopyright, "");
    return info;
}

} // namespace Orvik::Audio::DSP::Filters
