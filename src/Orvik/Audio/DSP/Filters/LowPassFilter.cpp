// The descriptions of the low pass filter.
#include "Orvik/Audio/DSP/Filters/LowPassFilter.h"

#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

namespace Orvik::Audio::DSP::Filters {

namespace {

// Gives the low pass its one-row parameter table and its product description. Both descriptions
// are function-local statics: the first filter made builds the parameter descriptions, and later
// ones install that same object through SetInputParamsInfo.
const SFloatParamDescription kLowPassFilterParams[] = {
    {"Frequency", "Hz", 20.0f, 20000.0f, 20000.0f},
};

} // namespace

CLowPassFilter::CLowPassFilter() {
    static const CParamsInfo params = MakeFloatParamsInfo(kLowPassFilterParams);
    SetInputParamsInfo(params);
}

const DataModel::Objects::IConstProductInfo& CLowPassFilter::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("Low Pass Filter", "1.0", kFiltersCopyright, "");
    return info;
}

} // namespace Orvik::Audio::DSP::Filters
