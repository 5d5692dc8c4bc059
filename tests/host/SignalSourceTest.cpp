// Tests of the host's built-in signal.
#include "SignalSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using SondrelHost::CSignalGenerator;

constexpr double kSignalRate = 32000.0;
constexpr double kNoNoise = -999.0;

TEST(SignalSourceTest, ToneIsTheSineOfItsFrequencyAndLevelOnBothChannels) {
    CSignalGenerator generator(kSignalRate, {{1000.0, -6.0}}, kNoNoise);
    std::vector<float> frames(2 * 320);
    generator.Generate(frames.data(), 320);
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    for (int i = 0; i < 320; ++i) {
        const double expected = amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 * i / kSignalRate);
        EXPECT_NEAR(frames[2 * i], expected, 1e-6) << i;
        EXPECT_EQ(frames[2 * i + 1], frames[2 * i]) << i;
    }
}

TEST(SignalSourceTest, BlocksContinueWhereThePreviousEnded) {
    CSignalGenerator whole(kSignalRate, {{1234.5, -3.0}, {50.0, -20.0}}, kNoNoise);
    CSignalGenerator split(kSignalRate, {{1234.5, -3.0}, {50.0, -20.0}}, kNoNoise);
    std::vector<float> once(2 * 1000);
    std::vector<float> twice(2 * 1000);
    whole.Generate(once.data(), 1000);
    split.Generate(twice.data(), 333);
    split.Generate(twice.data() + 2 * 333, 667);
    EXPECT_EQ(once, twice);
    EXPECT_EQ(split.GetPosition(), 1000);
}

TEST(SignalSourceTest, NoiseStaysWithinItsLevelAndDiffersBetweenChannels) {
    CSignalGenerator generator(kSignalRate, {}, -20.0);
    std::vector<float> frames(2 * 4000);
    generator.Generate(frames.data(), 4000);
    const float peak =
        *std::max_element(frames.begin(), frames.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_LE(std::fabs(peak), 0.1f + 1e-6f);
    EXPECT_GT(std::fabs(peak), 0.09f);
    int differing = 0;
    for (int i = 0; i < 4000; ++i)
        differing += frames[2 * i] != frames[2 * i + 1] ? 1 : 0;
    EXPECT_GT(differing, 3900);
}

TEST(SignalSourceTest, LevelsBelowTheFloorAreSilence) {
    EXPECT_EQ(SondrelHost::DecibelsToAmplitude(-999.0), 0.0);
    EXPECT_DOUBLE_EQ(SondrelHost::DecibelsToAmplitude(-20.0), 0.1);
    EXPECT_DOUBLE_EQ(SondrelHost::DecibelsToAmplitude(0.0), 1.0);
}

} // namespace
