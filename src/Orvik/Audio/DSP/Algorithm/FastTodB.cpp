// The tables behind FastTodB and FastTodBOverUnity.
#include "Orvik/Audio/DSP/Algorithm/FastTodB.h"

#include "Orvik/Math/FunctionsLibrary.h"
#include "Orvik/Math/LUTFunction.h"

namespace Orvik::Audio::DSP::Algorithm {

namespace {

constexpr int kTablePoints = 2048;
constexpr float kLowestGain = 0.001f;       // -60 dB
constexpr float kUnityGain = 1.0f;          // 0 dB
constexpr float kHighestGain = 3.16227766f; // +10 dB

// Each table is built once, even when threads race for it; its trailing guard repeats the upper
// end, and its clamp (NaN to the lower end) is the only one the conversions apply.
const Math::CLinearLookupTable& GainTodBTable() {
    static const Math::CLinearLookupTable table(kTablePoints, Math::FunctionsLibrary::TodB, kLowestGain, kUnityGain);
    return table;
}

const Math::CLinearLookupTable& OverUnityTodBTable() {
    static const Math::CLinearLookupTable table(kTablePoints, Math::FunctionsLibrary::TodB, kUnityGain, kHighestGain);
    return table;
}

} // namespace

float FastTodB(float gain) { return GainTodBTable().GetValue(gain); }

float FastTodBOverUnity(float gain) { return OverUnityTodBTable().GetValue(gain); }

void WarmUpFastTodB() {
    GainTodBTable();
    OverUnityTodBTable();
}

} // namespace Orvik::Audio::DSP::Algorithm
