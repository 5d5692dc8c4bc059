// Tests of the table-driven gain-to-decibel conversions: their clamped ranges and their accuracy.
#include "Orvik/Audio/DSP/Algorithm/FastTodB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using Orvik::Audio::DSP::Algorithm::FastTodB;
using Orvik::Audio::DSP::Algorithm::FastTodBOverUnity;

// Each clamp is checked at its end, past it and far past it: 1 and 2 both give 0 dB, 0.001 and
// 0.0005 both give -60 dB. Zero, negative gains and NaN must also come out as -60 dB, so a caller
// gets no infinity or NaN from them.
TEST(FastTodB, HoldsGainsWithinMinus60To0dB) {
    const struct {
        float gain, expected;
    } kCases[] = {
        {1.0f, 0.0f},      {2.0f, 0.0f},   {1e30f, 0.0f},   {0.001f, -60.0f},
        {0.0005f, -60.0f}, {0.0f, -60.0f}, {-1.0f, -60.0f}, {std::numeric_limits<float>::quiet_NaN(), -60.0f},
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(FastTodB(c.gain), c.expected, 1e-4f) << c.gain;
}

TEST(FastTodB, FollowsTheLogarithmBetweenItsPoints) {
    // A chord of 20 log10 over the table's spacing d lies below the curve by at most
    // (20 / ln 10) (d / x)^2 / 8, x the chord's lower end: large at the low end, where the curve
    // bends hardest.
    constexpr float kSpacing = 0.999f / 2047.0f;
    for (float gain = 0.001f; gain <= 1.0f; gain *= 1.013f) {
        const float expected = 20.0f * std::log10(gain);
        // The chord that covers a gain starts at most one spacing below it, and never below the
        // table's first point, 0.001. At gain 0.001 the step is 0.488 and the tolerance about 0.26
        // dB; at 0.5 only the 1e-4 allowed for rounding is left.
        const float relativeStep = kSpacing / std::max(gain - kSpacing, 0.001f);
        const float tolerance = 8.6859f * relativeStep * relativeStep / 8.0f + 1e-4f;
        EXPECT_NEAR(FastTodB(gain), expected, tolerance) << gain;
    }
    EXPECT_NEAR(FastTodB(0.5f), -6.0206f, 1e-3f);
}

TEST(FastTodB, StaysWithinAFifthOfADecibelAndFarCloserAboveMinus40dB) {
    float worst = 0.0f;
    float worstAboveMinus40 = 0.0f;
    for (float gain = 0.001f; gain <= 1.0f; gain *= 1.0007f) {
        const float error = std::fabs(FastTodB(gain) - 20.0f * std::log10(gain));
        worst = std::max(worst, error);
        // 0.01 is -40 dB. From there up the chord error is at most about 0.0026 dB, against about
        // 0.17 dB in the first interval.
        if (gain >= 0.01f)
            worstAboveMinus40 = std::max(worstAboveMinus40, error);
    }
    EXPECT_LT(worst, 0.18f);
    EXPECT_LT(worstAboveMinus40, 0.003f);
}

TEST(FastTodBOverUnity, FollowsTheLogarithmFrom0To10dB) {
    // 10 dB is a gain of 3.16228, so the loop stops just short of the upper clamp.
    for (float gain = 1.0f; gain <= 3.1622f; gain *= 1.0003f)
        EXPECT_NEAR(FastTodBOverUnity(gain), 20.0f * std::log10(gain), 0.001f) << gain;
}

TEST(FastTodBOverUnity, HoldsGainsWithin0To10dB) {
    const struct {
        float gain, expected;
    } kCases[] = {
        {1.0f, 0.0f},
        {0.5f, 0.0f},
        {0.0f, 0.0f},
        {-3.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {2.0f, 6.0206f},
        {10.0f, 10.0f},
        {1e30f, 10.0f},
        {std::numeric_limits<float>::infinity(), 10.0f},
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(FastTodBOverUnity(c.gain), c.expected, 1e-3f) << c.gain;
}
