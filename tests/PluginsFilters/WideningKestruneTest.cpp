// Tests of the mid/side three-band equaliser: its layout, the factory presets kept as given and
// "Mono Only" (its transparency and widening are tested with the other mid/side product in
// EqualiserProductsTest).
#include "PluginsFilters/WideningKestrune.h"

#include "PluginsFilters/EqualiserTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

// Checks the equaliser through the tables it publishes and then through its sound. One order of 13
// values runs through all three tests: index 0 is the center, 1 to 6 belong to the mid and 7 to 12
// to the side. The parameter infos, the preset rows and the values given to Prepare share it, so a
// moved parameter would shift the presets' meaning too. The last test takes its settings from a
// factory preset, so it relies on the order that the second test pins.
TEST(WideningKestruneTest, CenterFirstThenMidAndSideParameters) {
    CWideningKestrune eq;
    const auto& info = eq.GetInputParamsInfo();
    ASSERT_EQ(info.GetCount(), 13);
    EXPECT_STREQ(info.GetAt(0)->GetName(), "Center");
    EXPECT_STREQ(info.GetAt(0)->GetUnit(), "%");
    EXPECT_STREQ(info.GetAt(0)->GetComment(), "Defines the Center of Mid/Side conversion");
    EXPECT_EQ(info.GetAt(0)->GetMin(), -100.0f);
    EXPECT_EQ(info.GetAt(0)->GetMax(), 100.0f);
    EXPECT_STREQ(info.GetAt(1)->GetName(), "Gain (Mid)");
    EXPECT_STREQ(info.GetAt(6)->GetName(), "High (Mid)");
    EXPECT_STREQ(info.GetAt(7)->GetName(), "Gain (Side)");
    EXPECT_STREQ(info.GetAt(12)->GetName(), "High (Side)");
    ASSERT_EQ(eq.GetOutputCurvesInfo().GetCount(), 12);
    EXPECT_STREQ(eq.GetOutputCurvesInfo().GetAt(0)->GetName(), "Frequency Response (Gain) (Mid)");
    EXPECT_STREQ(eq.GetOutputCurvesInfo().GetAt(11)->GetName(), "Frequency Response (Phase) (Side)");
    EXPECT_STREQ(eq.GetProductInfo().GetName(), "Widening Kestrune");
    EXPECT_STREQ(eq.GetProductInfo().GetVersion(), "1");
    EXPECT_STREQ(eq.GetProductInfo().GetComment(), "Mid/Side 3 bands equalizer");
}

// The rows stand in the presets' own order, since each is looked up by its index. Inserting or
// moving a preset therefore fails here just as a changed value does.
TEST(WideningKestruneTest, FactoryPresetsAsGivenWithTheirStoredCenters) {
    const struct {
        const char* name;
        float values[13];
    } kPresets[] = {
        {"Bass Removal", {0, 0, 200, 0.01f, -40, 0, 0, 0, 500, 1, 0, 0, 0}},
        {"Bass Removal 2", {0, -40, 280, 1.56f, -40, 40, 36, 0, 500, 1, 0, 0, 0}},
        {"Center Bass", {0, 0, 200, 1, 8, 0, 0, -40, 200, 1, -40, 40, 40}},
        {"Cymbals Stereo Boost", {0, 0, 200, 0.46f, 0, 0, 0, 0, 500, 1, 0, 0, 13}},
        {"Drums Stereo Enhancement", {0, 0, 1226, 2.06f, 4, 0, 0, 0, 500, 1, 0, 0, 10}},
        {"Female Vocal Remover", {0, -40, 1226, 2.06f, 38, -40, 40, 0, 500, 1, 0, 0, 0}},
        {"Center Guitar Remover", {0, -40, 977, 0.96f, 40, -40, 40, 0, 500, 1, 0, 0, 0}},
        {"Mid Enlarge", {0, 0, 587, 0.11f, 0, -40, 0, 0, 500, 5, 0, 7, 0}},
        {"Mono Bass Guitar to Stereo", {0.24f, 0, 500, 1, 0, 0, 0, 0, 500, 1, -40, 23, 7}},
        {"Widen Mono Guitar", {0.2f, 0, 500, 1, 7, -23, 7, 0, 500, 1, 0, 0, 0}},
        {"Mono Only", {0, 0, 500, 1, 0, 0, 0, -40, 500, 1, 0, 0, 0}},
        {"Stereo Only", {0, -40, 500, 1, 0, 0, 0, 0, 500, 1, 0, 0, 0}},
        {"Snare Drum Boost", {0, 0, 492, 0.46f, 0, 11, 0, 0, 500, 1, 0, 0, 0}},
        {"Snare Drum High Boost", {0, 0, 1226, 0.46f, 0, 11, 0, 0, 500, 1, 0, 0, 0}},
    };
    CWideningKestrune eq;
    const auto& presets = eq.GetLegacyPresets();
    // Stops the test on a wrong count, as the loop below reads both the presets and the table up
    // to index 13.
    ASSERT_EQ(presets.GetCount(), 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(kPresets[i].name);
        EXPECT_STREQ(presets.Get(i)->GetName(), kPresets[i].name);
        EXPECT_EQ(presets.Get(i)->GetType(), 0);
        ASSERT_EQ(presets.Get(i)->GetValues().GetCount(), 13);
        // The comparison is exact, so a center of 0.24f has to be stored as that very float; k in
        // the message names the parameter that differs.
        for (int k = 0; k < 13; ++k)
            EXPECT_EQ(presets.Get(i)->GetValues().GetValue(k), kPresets[i].values[k]) << k;
    }
}

// The preset differs from neutral in index 7, the side's gain of -40. As decibels that is a factor
// of 10^(-40/20) = 0.01, so a hundredth of the side remains.
TEST(WideningKestruneTest, MonoOnlyLeavesTheMidOnBothChannels) {
    CWideningKestrune eq;
    const auto& monoOnly = *eq.GetLegacyPresets().Get(10);
    ASSERT_STREQ(monoOnly.GetName(), "Mono Only");
    CParamsValues values(13, nullptr);
    for (int i = 0; i < 13; ++i)
        values.SetValue(i, monoOnly.GetValues().GetValue(i));
    OrvikTest::Prepare(eq, 44100.0, values);
    // The channels must differ: with equal ones the side would be 0 and the test would pass
    // whatever the side's gain.
    const std::vector<float> left = OrvikTest::Noise(2048, 0.5f, 3u);
    const std::vector<float> right = OrvikTest::Noise(2048, 0.5f, 4u);
    const OrvikTest::Channels output = OrvikTest::ProcessBlock(eq, {left, right}, 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        // With left 0.4 and right 0.2, mid is 0.3 and side -0.1, so the outputs are 0.301 and
        // 0.299.
        const float mid = (left[i] + right[i]) / 2;
        const float side = (right[i] - left[i]) / 2;
        // Output i is compared with input i from the first sample on, so the filter may neither
        // delay the signal nor fade in.
        ASSERT_NEAR(output[0][i], mid - 0.01f * side, 1e-5f) << i;
        ASSERT_NEAR(output[1][i], mid + 0.01f * side, 1e-5f) << i;
    }
}

} // namespace
} // namespace PluginsFilters
