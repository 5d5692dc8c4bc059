// Tests of the stereo parametric equaliser: parameter layout and routing, independent channels,
// the "Flat" preset and copies.
#include "PluginsFilters/StereoBrevane.h"

#include "PluginsFilters/EqualiserTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

using OrvikTest::Defaults;

// The 35 parameters of the left channel come first and those of the right follow in the same
// order, so a left index plus 35 is its right counterpart.
TEST(StereoBrevaneTest, HasSeventyParametersNamedPerChannel) {
    CStereoBrevane eq;
    const auto& info = eq.GetInputParamsInfo();
    ASSERT_EQ(info.GetCount(), 70);
    EXPECT_STREQ(info.GetAt(0)->GetName(), "Limiter (L)");
    EXPECT_STREQ(info.GetAt(35)->GetName(), "Limiter (R)");
    EXPECT_STREQ(info.GetAt(69)->GetName(), "Post (R)");
    EXPECT_STREQ(eq.GetProductInfo().GetName(), "Stereo Brevane");
}

TEST(StereoBrevaneTest, LeftParametersChangeTheLeftChannelAlone) {
    CStereoBrevane eq;
    CParamsValues values = Defaults(eq);
    // Indices 14 and 17 lie below 35 and so belong to the left channel; their right counterparts,
    // 49 and 52, keep their defaults.
    values.SetValue(14, 1.0f);
    values.SetValue(17, 6.0f);
    OrvikTest::Prepare(eq, 44100.0, values);
    const std::vector<float> input = OrvikTest::Sine(200.0, 44100.0, 8820, 0.25f);
    const OrvikTest::Channels output = OrvikTest::ProcessBlock(eq, {input, input}, 2);
    double left = 0.0, right = 0.0;
    // The first 0.1 s is skipped so that the filter's settling does not count; the remaining 4410
    // samples hold 20 whole periods of 200 Hz.
    for (std::size_t i = 4410; i < input.size(); ++i) {
        left = std::max(left, static_cast<double>(std::fabs(output[0][i])));
        right = std::max(right, static_cast<double>(std::fabs(output[1][i])));
    }
    // A gain of 6 dB is a factor of about 1.995, so the left peak should be close to 0.499 for an
    // input of 0.25.
    EXPECT_NEAR(20.0 * std::log10(left / 0.25), 6.0, 0.1);
    EXPECT_NEAR(20.0 * std::log10(right / 0.25), 0.0, 0.01);
}

TEST(StereoBrevaneTest, FlatPresetHoldsTheSeventyDefaults) {
    CStereoBrevane eq;
    const auto* preset = eq.GetLegacyPresets().Get(0);
    ASSERT_NE(preset, nullptr);
    EXPECT_STREQ(preset->GetName(), "Flat");
    const auto& v = preset->GetValues();
    ASSERT_EQ(v.GetCount(), 70);
    // Each pair of indices is 35 apart, so the same default is checked in both halves of the
    // preset.
    EXPECT_EQ(v.GetValue(3), 30.0f);
    EXPECT_EQ(v.GetValue(38), 30.0f);
    EXPECT_EQ(v.GetValue(23), 800.0f);
    EXPECT_EQ(v.GetValue(58), 800.0f);
    EXPECT_EQ(v.GetValue(16), 1.0f);
    EXPECT_EQ(v.GetValue(51), 1.0f);
}

TEST(StereoBrevaneTest, CloneWorksAfterTheSourceIsGone) {
    auto source = std::make_unique<CStereoBrevane>();
    CParamsValues values = Defaults(*source);
    values.SetValue(1, 1.0f); // left oversamples
    OrvikTest::Prepare(*source, 44100.0, values);
    std::unique_ptr<Orvik::Audio::DSP::IFilter> clone(source->Clone());
    source.reset();
    OrvikTest::Prepare(*clone, 44100.0, values);
    const std::vector<float> input = OrvikTest::Noise(4096, 0.5f);
    const OrvikTest::Channels output = OrvikTest::ProcessBlock(*clone, {input, input}, 2);
    // Only finiteness is checked here, not the level.
    for (float y : output[0])
        ASSERT_TRUE(std::isfinite(y));
    ASSERT_EQ(clone->GetLegacyPresets().Get(0)->GetValues().GetCount(), 70);
}

} // namespace
} // namespace PluginsFilters
