// Tests of the equaliser's non-linear mapping: the compressor values it hands, in the compressor's
// own units, and the envelope timing that follows from them.
#include "PluginsFilters/NonLinearMapping.h"

#include "Orvik/Audio/DSP/Filters/FastCompressor.h"
#include "Orvik/Audio/DSP/Filters/FilterTestSupport.h"

#include <gtest/gtest.h>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

TEST(NonLinearMappingTest, MapsNonLinearAndCompDistToCompressorValues) {
    const struct {
        float nonLinear, compDist;
        bool rampStart;
        float expected[kNonLinearMappingCount];
    } kCases[] = {
        // "Comp-Dist" 0: 0.25 s attack and 0.5 s decay, handed in ms.
        {0.0f, 0.0f, true, {250.0f, 500.0f, 5.0f, 0.5f, 0.0f}},
        {100.0f, 0.0f, true, {250.0f, 500.0f, -1.0f, 0.1f, 5.0f}},
        // c = 0.5^4 = 0.0625.
        {50.0f, 50.0f, true, {15.625f, 31.25f, 2.0f, 0.3f, 2.5f}},
        // "Comp-Dist" 100: the gain follows every sample.
        {30.0f, 100.0f, true, {0.0f, 0.0f, 3.2f, 0.38f, 1.5f}},
        // Later variations: per-sample terms only, "Comp-Dist" ignored.
        {10.0f, 0.0f, false, {0.0f, 0.0f, -0.6f, -0.04f, 0.5f}},
        {0.0f, 30.0f, false, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nonLinear << " " << c.compDist << " " << c.rampStart);
        CParamsValues out(kNonLinearMappingCount);
        ComputeNonLinearMapping(c.nonLinear, c.compDist, c.rampStart, out);
        for (int i = 0; i < kNonLinearMappingCount; ++i)
            EXPECT_NEAR(out.GetValue(i), c.expected[i], 1e-5f) << i;
    }
}

// Samples until the compressor's envelope closes 90 % of a step from silence to full scale.
int SamplesToClose90Percent(float compDist, double rate) {
    Orvik::Audio::DSP::Filters::CFastCompressor compressor;
    CParamsValues values(kNonLinearMappingCount);
    ComputeNonLinearMapping(0.0f, compDist, true, values);
    OrvikTest::Prepare(compressor, rate, values);
    for (int n = 1; n <= 4 * static_cast<int>(rate); ++n) {
        OrvikTest::ProcessMono(compressor, std::vector<float>(1, 1.0f));
        if (compressor.GetFollower().GetEnvelope(0) >= 0.9f)
            return n;
    }
    return -1;
}

TEST(NonLinearMappingTest, CompDistZeroGivesAQuarterSecondAttack) {
    // 0.25 s at 44.1 kHz: about 11 025 samples, not 11 (the times are milliseconds, not seconds).
    const int samples = SamplesToClose90Percent(0.0f, 44100.0);
    EXPECT_NEAR(samples, 11025, 3);
}

TEST(NonLinearMappingTest, CompDistHundredFollowsEverySample) {
    EXPECT_EQ(SamplesToClose90Percent(100.0f, 44100.0), 1);
}

} // namespace
} // namespace PluginsFilters
