// The shared parts of the objects over time.
#include "Orvik/DataModel/Objects/CaptureObjectOverTime.h"

#include <cmath>

namespace Orvik::DataModel::Objects {

namespace {
constexpr double kMaxHistorySamples = 16384.0;
} // namespace

unsigned HistorySampleCount(float durationSeconds, float refreshMilliseconds) {
    // The duration in whole milliseconds as the float product gives it (10 s is exactly 10000).
    const double milliseconds = std::floor(static_cast<double>(durationSeconds * 1000.0f));
    const double samples = std::floor(milliseconds / static_cast<double>(refreshMilliseconds));
    // Written so that a NaN gives 0.
    if (!(samples > 0.0))
        return 0;
    return static_cast<unsigned>(std::min(samples, kMaxHistorySamples));
}

CParamInfo MakeTimeAxis(float durationSeconds) {
    return CParamInfo(kParamTypeFloat, 0.0f - durationSeconds, 0.0f, 0.0f, "time", "s", "");
}

} // namespace Orvik::DataModel::Objects
