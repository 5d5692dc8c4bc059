// The descriptions of the peak filter.
#include "Orvik/Audio/DSP/Filters/PeakFilter.h"

#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

namespace Orvik::Audio::DSP::Filters {

namespace {

const SFloatParamDescription kPeakFilterParams[] = {
    {"Frequency", "Hz", 20.0f, 16000.0f, 500.0f},
    {"Bandwidth", "Octave", 0.01f, 5.0f, 1.0f},
    {"Gain", "dB", -40.0f, 40.0f, 0.0f},
};

} // namespace

CPeakFilter::CPeakFilter() {
    static const CParamsInfo params = MakeFloatParamsInfo(kPeakFilterParams);
    SetInputParamsInfo(params);
}

const DataModel::Objects::IConstProductInfo& CPeakFilter::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("Peak Filter", "1.0", kFiltersCopyright, "");
    return info;
}

} // namespace Orvik::Audio::DSP::Filters
