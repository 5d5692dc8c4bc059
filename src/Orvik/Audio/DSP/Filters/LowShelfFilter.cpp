// The descriptions of the low shelf filter.
#include "Orvik/Audio/DSP/Filters/LowShelfFilter.h"

#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

namespace Orvik::Audio::DSP::Filters {

namespace {

// Gives the low shelf its parameter table and product description. A row's place in the table is
// its parameter index, frequency 0 and gain 1, so reordering rows would change which value each
// index carries.
const SFloatParamDescription kLowShelfFilterParams[] = {
    {"Frequency", "Hz", 20.0f, 20000.0f, 200.0f},
    {"Gain", "dB", -40.0f, 40.0f, 0.0f},
};

} // namespace

CLowShelfFilter::CLowShelfFilter() {
    static const CParamsInfo params = MakeFloatParamsInfo(kLowShelfFilterParams);
    SetInputParamsInfo(params);
}

const DataModel::Objects::IConstProductInfo& CLowShelfFilter::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("Low Shelf Filter", "1.0", kFiltersCopyright, "");
    return info;
}

} // namespace Orvik::Audio::DSP::Filters
