// The table behind FastTodB.
#include "Orvik/Audio/DSP/Algorithm/FastTodB.h"

#include "Orvik/Math/FunctionsLibrary.h"
#include "Orvik/Math/LUTFunction.h"

namespace Orvik::Audio::DSP::Algorithm {

namespace {

constexpr int kTablePoints = 2048;
constexpr float kLowestGain = 0.001f; // -60 dB
constexpr float kHighestGain = 1.0f;  // 0 dB

const Math::CLinearLookupTable& GainTodBTable() {
    // Built once, even when threads race for it; the trailing guard repeats the 0 dB point.
    static const Math::CLinearLookupTable table(kTablePoints, Math::FunctionsLibrary::TodB, kLowestGain, kHighestGain);
    return table;
}

} // namespace

float FastTodB(float gain) { return GainTodBTable().GetValue(gain); }

void WarmUpFastTodB() { GainTodBTable(); }

} // namespace Orvik::Audio::DSP::Algorithm
