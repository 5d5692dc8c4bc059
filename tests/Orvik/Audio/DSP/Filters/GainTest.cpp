// Tests of the gain stage: its factor, its per-sample ramp in dB, the one-value rule and its flat
// response curves.
#include "Orvik/Audio/DSP/Filters/Gain.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orvik::Audio::DSP;
using Orvik::Audio::DSP::Filters::CGain;
using OrvikTest::Values;

// Runs the gain filter on known signals and compares it with closed-form decibel arithmetic.
// Prepare gives the filter a sampling rate and its parameter vector, and ProcessMono then applies
// the resulting factor, or a ramp when variations are passed. Until a rate is set the factor stays
// 0, and a copy's curves stay at 0 until its first UpdateOutputs.
TEST(Gain, MultipliesByTheFactorOfItsDecibels) {
    CGain gain;
    OrvikTest::Prepare(gain, 44100.0, Values({-6.0f}));
    // -6 dB is 10^(-6 / 20) = 10^-0.3, a factor of about 0.501.
    EXPECT_FLOAT_EQ(gain.GetGain(), std::pow(10.0f, -0.3f));
    const std::vector<float> input = OrvikTest::Noise(64);
    const std::vector<float> output = OrvikTest::ProcessMono(gain, input);
    // Exact equality holds only if each sample, from the first on, is the plain float product,
    // with no fade from an earlier gain.
    for (std::size_t n = 0; n < input.size(); ++n)
        EXPECT_EQ(output[n], input[n] * gain.GetGain());
}

TEST(Gain, ARampInDecibelsMultipliesByAConstantFactorPerSample) {
    CGain gain;
    OrvikTest::Prepare(gain, 44100.0, Values({0.0f}));
    // The first list is the level at the start of the block and the second the step per sample, so
    // the level rises from -20 dB by 0.1 dB a sample.
    const auto variations = OrvikTest::Variations({{-20.0f}, {0.1f}});
    const std::vector<float> output = OrvikTest::ProcessMono(gain, std::vector<float>(200, 1.0f), variations.get());
    // Multiplying by 0.05 divides by 20: a step of 0.1 dB is a factor of 10^0.005, about 1.0116.
    const float factor = std::pow(10.0f, 0.1f * 0.05f);
    // Sample 0 has the start value of the ramp, -20 dB or 0.1, without a step and without the 0 dB
    // set by Prepare.
    EXPECT_FLOAT_EQ(output[0], 0.1f);
    for (std::size_t n = 1; n < output.size(); ++n)
        ASSERT_NEAR(output[n] / output[n - 1], factor, 1e-6f) << n;
    // The last of 200 samples has taken 199 steps: -20 + 19.9 = -0.1 dB.
    EXPECT_NEAR(20.0f * std::log10(output.back()), -20.0f + 0.1f * 199.0f, 1e-3f);

    // With a second-order factor the level in dB follows s + n d1 + d2 n (n + 1) / 2.
    const auto curved = OrvikTest::Variations({{-20.0f}, {0.0f}, {0.001f}});
    // With 101 samples the last index is n = 100, where the curve adds 0.001 * 100 * 101 / 2 =
    // 5.05 dB and reaches -14.95 dB.
    const std::vector<float> bent = OrvikTest::ProcessMono(gain, std::vector<float>(101, 1.0f), curved.get());
    EXPECT_NEAR(20.0f * std::log10(bent[100]), -20.0f + 0.001f * 100.0f * 101.0f / 2.0f, 1e-3f);
}

TEST(Gain, TakesOnlyVectorsOfExactlyOneValueAndNothingBeforeARate) {
    CGain gain;
    // Without a rate the vector is dropped, so the factor is still 0 and not the 2 or so of 6 dB.
    gain.UpdateParams(Values({6.0f}));
    EXPECT_EQ(gain.GetGain(), 0.0f);
    OrvikTest::Prepare(gain, 48000.0, Values({6.0f}));
    const float six = gain.GetGain();
    // A vector that is too long is refused whole; its first value is not taken, or the gain would
    // now be that of -6 dB.
    gain.UpdateParams(Values({-6.0f, 1.0f}));
    gain.UpdateParams(Values({}));
    EXPECT_EQ(gain.GetGain(), six);
}

TEST(Gain, PublishesTheGainAsAConstantCurveAndAZeroPhase) {
    CGain gain;
    OrvikTest::Prepare(gain, 48000.0, Values({20.0f}));
    gain.UpdateOutputs();
    const auto& curves = gain.GetOutputCurves();
    ASSERT_EQ(curves.GetCount(), 2);
    ASSERT_EQ(gain.GetOutputCurvesInfo().GetCount(), 2);
    // The curve holds the linear factor, 10 for 20 dB, and is flat, so the argument can be any
    // frequency.
    EXPECT_FLOAT_EQ(curves.GetValue(CGain::kGainCurve).GetValue(1234.0f), 10.0f);
    EXPECT_EQ(curves.GetValue(CGain::kPhaseCurve).GetValue(1234.0f), 0.0f);
    EXPECT_TRUE(gain.GetOutputCurvesDirtyFlags().GetAt(CGain::kGainCurve)->IsDirty());

    // A copy starts with fresh curves and publishes its gain at its first update.
    CGain copy(gain);
    EXPECT_EQ(copy.GetOutputCurves().GetValue(CGain::kGainCurve).GetValue(0.0f), 0.0f);
    EXPECT_FALSE(copy.GetOutputCurvesDirtyFlags().GetAt(CGain::kGainCurve)->IsDirty());
    copy.UpdateOutputs();
    EXPECT_FLOAT_EQ(copy.GetOutputCurves().GetValue(CGain::kGainCurve).GetValue(0.0f), 10.0f);
    EXPECT_TRUE(copy.GetOutputCurvesDirtyFlags().GetAt(CGain::kGainCurve)->IsDirty());
    const std::unique_ptr<IFilter> clone(gain.Clone());
    EXPECT_STREQ(clone->GetProductInfo().GetName(), "Gain");
    EXPECT_STREQ(clone->GetProductInfo().GetVersion(), "1");
}
