// The descriptions of the high shelf filter.
#include "Orvik/Audio/DSP/Filters/HighShelfFilter.h"

#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

namespace Orvik::Audio::DSP::Filters {

namespace {

// Describes the high shelf filter to its host: the constructor installs frequency as parameter 0
// and gain as parameter 1, and the product description is created on first request.
const SFloatParamDescription kHighShelfFilterParams[] = {
    {"Frequency", "Hz", 20.0f, 20000.0f, 5000.0f},
    {"Gain", "dB", -40.0f, 40.0f, 0.0f},
};

} // namespace

CHighShelfFilter::CHighShelfFilter() {
    // Row order sets the parameter indices, so swapping rows would change what each value means.
    static const CParamsInfo params = MakeFloatParamsInfo(kHighShelfFilterParams);
    SetInputParamsInfo(params);
}

const DataModel::Objects::IConstProductInfo& CHighShelfFilter::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("High Shelf Filter", "1.0", kFiltersCopyright, "");
    return info;
}

} // namespace Orvik::Audio::DSP::Filters
