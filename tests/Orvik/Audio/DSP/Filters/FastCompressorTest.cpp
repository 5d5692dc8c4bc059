// Tests of the compressor: its gain curve above, inside and below the knee, timing in
// milliseconds, the refresh exponent, descriptions and copies.
#include "Orvik/Audio/DSP/Filters/FastCompressor.h"

#include "FilterTestSupport.h"
#include "Orvik/Audio/DSP/Algorithm/FastTodB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Orvik::Audio::DSP;
using Orvik::Audio::DSP::Filters::CFastCompressor;
using OrvikTest::Values;

// Feeds steady levels, sines and noise to a compressor and compares the output with the gain curve
// worked out by hand. The five parameters go in as attack and decay in milliseconds, threshold in
// dB, slope, and knee in dB. The follower turns the input into an envelope, the curve turns the
// envelope into a gain, and the gain scales the sample. Several tests set the attack to 0 so that
// the envelope reaches the level at once and only the curve is measured.
TEST(FastCompressor, AtFullScaleWithSlope0ItHoldsEveryEnvelopeAboveOneAtOne) {
    CFastCompressor compressor;
    OrvikTest::Prepare(compressor, 44100.0, Values({0.0f, 100.0f, 0.0f, 0.0f, 0.0f}));
    const std::vector<float> input = OrvikTest::Sine(200.0, 44100.0, 4410, 3.0f);
    const std::vector<float> output = OrvikTest::ProcessMono(compressor, input);
    for (std::size_t n = 0; n < input.size(); ++n)
        ASSERT_LE(std::fabs(output[n]), 1.0f + 1e-6f) << n;
    // The loudest samples set the envelope, and come out at exactly full scale.
    EXPECT_NEAR(*std::max_element(output.begin(), output.end()), 1.0f, 1e-6f);
}

TEST(FastCompressor, ScalesTheLevelAboveTheThresholdAlongItsSlope) {
    // Threshold -20 dB (0.1), slope 0.5, no knee: a steady level d gives ((d - 0.1) 0.5 + 0.1).
    const struct {
        // For 0.5 the result is 0.4 * 0.5 + 0.1 = 0.3. Levels up to the threshold pass unchanged,
        // and 4 gives 2.05, so a slope above 0 does not hold the output to full scale.
        float level, expected;
    } kCases[] = {{0.05f, 0.05f}, {0.1f, 0.1f}, {0.5f, 0.3f}, {1.0f, 0.55f}, {4.0f, 2.05f}};
    for (const auto& c : kCases) {
        CFastCompressor compressor;
        OrvikTest::Prepare(compressor, 44100.0, Values({0.0f, 1000.0f, -20.0f, 0.5f, 0.0f}));
        const std::vector<float> output = OrvikTest::ProcessMono(compressor, std::vector<float>(8, c.level));
        EXPECT_NEAR(output.back(), c.expected, 1e-6f) << c.level;
    }
}

TEST(FastCompressor, TheKneeJoinsBothSlopesContinuously) {
    // Threshold 0.5 (-6 dB), knee 6 dB: half-width b = 0.5 - 0.5 / 2 = 0.25.
    CFastCompressor compressor;
    // With attack and decay both 0 the envelope keeps no memory of earlier calls, so one
    // compressor can serve all the one-sample blocks below.
    OrvikTest::Prepare(compressor, 44100.0, Values({0.0f, 0.0f, -6.0206f, 0.25f, 6.0206f}));
    const auto outputLevel = [&](float d) { return OrvikTest::ProcessMono(compressor, std::vector<float>(1, d))[0]; };
    const float b = 0.25f;
    // The edges are 0.25 and 0.75. The two levels around an edge differ by 0.0002, so a jump in
    // the curve larger than about 0.001 would fail.
    for (float edge : {0.5f - b, 0.5f + b}) {
        EXPECT_NEAR(outputLevel(edge - 1e-4f), outputLevel(edge + 1e-4f), 1e-3f) << edge;
    }
    EXPECT_EQ(outputLevel(0.2f), 0.2f);
    // Above the knee the plain slope applies again: 0.4 * 0.25 + 0.5 = 0.6.
    EXPECT_NEAR(outputLevel(0.9f), (0.9f - 0.5f) * 0.25f + 0.5f, 1e-5f);
    // At the threshold itself a curve without a knee would give 0.5. The knee already reduces the
    // level there, but by less than its half-width, so the result lies between 0.25 and 0.5.
    const float inside = outputLevel(0.5f);
    EXPECT_LT(inside, 0.5f);
    EXPECT_GT(inside, (0.5f - 0.5f) * 0.25f + 0.5f - b);
}

TEST(FastCompressor, TimesAreInMilliseconds) {
    CFastCompressor compressor;
    bool reset = true;
    compressor.SetSamplingRate(44100.0, reset); // the defaults: attack 100 ms, decay 700 ms
    EXPECT_FLOAT_EQ(compressor.GetRampEntry(0).attackLength, 4410.0f);
    EXPECT_FLOAT_EQ(compressor.GetRampEntry(0).decayLength, 30870.0f);
    // This is the factor per sample that leaves a tenth after the attack length: multiplied 4410
    // times it gives exp(-ln 10) = 0.1.
    EXPECT_FLOAT_EQ(compressor.GetFollower().GetAttackCoefficient(), std::exp(-std::log(10.0f) / 4410.0f));
    EXPECT_EQ(compressor.GetFollower().GetReleaseLength(), 30870);
}

TEST(FastCompressor, TheCoarseRefreshTakesTheRampEverySixteenthSample) {
    // The second entry adds 1 ms to the decay per sample, so the coefficient reveals how many
    // advances the last refresh had seen.
    const auto variations = OrvikTest::Variations({{0.0f, 100.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f, 0.0f}});
    const auto decayCoefficientAfter = [&](bool coarse, int samples) {
        CFastCompressor compressor;
        if (coarse)
            compressor.SetCoarseRefresh();
        OrvikTest::Prepare(compressor, 1000.0, Values({0.0f, 100.0f, 0.0f, 0.0f, 0.0f}));
        OrvikTest::ProcessMono(compressor, std::vector<float>(static_cast<std::size_t>(samples), 0.0f),
                               variations.get());
        return compressor.GetFollower().GetReleaseCoefficient();
    };
    // At 1 kHz a decay of 100 + n ms is 100 + n samples.
    const auto coefficient = [](float decay) { return std::exp(-std::log(10.0f) / decay); };
    // Without the coarse refresh the coefficient follows each advance, so 20 samples end at a
    // decay of 100 + 20 = 120.
    EXPECT_FLOAT_EQ(decayCoefficientAfter(false, 20), coefficient(120.0f));
    // Refreshed after the advances of samples 0 and 16: the decay of 17 advances.
    EXPECT_FLOAT_EQ(decayCoefficientAfter(true, 20), coefficient(117.0f));
}

TEST(FastCompressor, DescribesSlopeAndKneeAsItProcessesThem) {
    const CFastCompressor compressor;
    const struct {
        const char* name;
        const char* unit;
        float min, max, defaultValue;
    } kParams[] = {{"Attack Time", "ms", 0.0f, 5000.0f, 100.0f},
                   {"Decay Time", "ms", 0.0f, 5000.0f, 700.0f},
                   {"Threshold", "dB", -60.0f, 0.0f, 0.0f},
                   {"Slope", "", 0.0f, 1.0f, 0.0f},
                   {"Knee", "dB", 0.0f, 30.0f, 0.0f}};
    // ASSERT ends the test on a wrong count, so the loop does not index past the descriptions.
    ASSERT_EQ(compressor.GetInputParamsInfo().GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const auto& param = *compressor.GetInputParamsInfo().GetAt(i);
        SCOPED_TRACE(kParams[i].name);
        EXPECT_STREQ(param.GetName(), kParams[i].name);
        EXPECT_STREQ(param.GetUnit(), kParams[i].unit);
        EXPECT_EQ(param.GetType(), 2);
        EXPECT_EQ(param.GetMin(), kParams[i].min);
        EXPECT_EQ(param.GetMax(), kParams[i].max);
        EXPECT_EQ(param.GetDefault(), kParams[i].defaultValue);
    }
    ASSERT_EQ(compressor.GetOutputParamsInfo().GetCount(), 1);
    const auto& output = *compressor.GetOutputParamsInfo().GetAt(0);
    EXPECT_STREQ(output.GetName(), "Compression");
    EXPECT_STREQ(output.GetUnit(), "dB");
    EXPECT_EQ(output.GetMin(), -60.0f);
    EXPECT_EQ(output.GetMax(), 0.0f);
    EXPECT_STREQ(compressor.GetProductInfo().GetName(), "Fast Compressor");
    EXPECT_STREQ(compressor.GetProductInfo().GetVersion(), "1");
}

TEST(FastCompressor, ReportsItsGainAndCopiesItsState) {
    CFastCompressor compressor;
    OrvikTest::Prepare(compressor, 44100.0, Values({1.0f, 50.0f, -12.0f, 0.3f, 6.0f}));
    OrvikTest::ProcessMono(compressor, OrvikTest::Noise(2000, 1.0f, 1));
    compressor.UpdateOutputs();
    EXPECT_FLOAT_EQ(compressor.GetOutputParamsValues().GetValue(0), Algorithm::FastTodB(compressor.GetGain()));
    // A value below 0 dB shows that the noise was really compressed, so the copies below start
    // from a state that differs from a fresh one.
    EXPECT_LT(compressor.GetOutputParamsValues().GetValue(0), 0.0f);
    const std::unique_ptr<IFilter> clone(compressor.Clone());
    // This object never had a rate or parameters set, so the assignment must bring those over
    // along with the envelope.
    CFastCompressor assigned;
    assigned = compressor;
    const std::vector<float> next = OrvikTest::Noise(2000, 1.0f, 2);
    // Computed once and kept, because running the block moves the envelope of the source and a
    // second run would start from another state.
    const std::vector<float> expected = OrvikTest::ProcessMono(compressor, next);
    EXPECT_EQ(OrvikTest::ProcessMono(*clone, next), expected);
    EXPECT_EQ(OrvikTest::ProcessMono(assigned, next), expected);
}
