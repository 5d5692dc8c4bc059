// Tests of the stereo three-band equaliser: parameter and curve layout, per-channel routing of
// values and of block variations, and the doubled factory presets.
#include "PluginsFilters/StereoKestrune.h"

#include "PluginsFilters/EqualiserTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

// Parameters and curves share one layout: indices 0 to 5 belong to the left channel and 6 to 11 to
// the right, in the same order.
TEST(StereoKestruneTest, TwelveParametersAndCurvesNamedPerChannel) {
    CStereoKestrune eq;
    const auto& info = eq.GetInputParamsInfo();
    ASSERT_EQ(info.GetCount(), 12);
    const char* const kNames[] = {"Gain (L)", "Frequency (L)", "Bandwidth (L)", "Low (L)", "Mid (L)", "High (L)",
                                  "Gain (R)", "Frequency (R)", "Bandwidth (R)", "Low (R)", "Mid (R)", "High (R)"};
    for (int i = 0; i < 12; ++i)
        EXPECT_STREQ(info.GetAt(i)->GetName(), kNames[i]) << i;
    // Indices 7 and 8 are the right channel's frequency and bandwidth, which shows that ranges and
    // defaults are carried over along with the names.
    EXPECT_EQ(info.GetAt(7)->GetMax(), 22000.0f);
    EXPECT_EQ(info.GetAt(8)->GetDefault(), 1.0f);
    const auto& curves = eq.GetOutputCurvesInfo();
    ASSERT_EQ(curves.GetCount(), 12);
    EXPECT_STREQ(curves.GetAt(0)->GetName(), "Frequency Response (Gain) (L)");
    EXPECT_STREQ(curves.GetAt(5)->GetName(), "Frequency Response (Phase) (L)");
    EXPECT_STREQ(curves.GetAt(10)->GetName(), "High Frequency Response (Gain dB) (R)");
    EXPECT_EQ(eq.GetOutputCurves().GetCount(), 12);
    EXPECT_EQ(eq.GetOutputCurvesDirtyFlags().GetCount(), 12);
    EXPECT_STREQ(eq.GetProductInfo().GetName(), "Stereo Kestrune");
    EXPECT_STREQ(eq.GetProductInfo().GetVersion(), "1");
    EXPECT_STREQ(eq.GetProductInfo().GetComment(), "Stereo 3 Bands Equalizer");
    EXPECT_EQ(eq.GetProcessInfo().GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(eq.GetProcessInfo().GetOutputsInfo().GetCount(), 2);
    EXPECT_EQ(eq.GetOutputDataSync(), nullptr);
}

// Each stereo preset is the mono preset's six values written twice, so it can be checked against
// the mono table.
TEST(StereoKestruneTest, PresetsHoldTheMonoValuesForBothChannels) {
    CStereoKestrune eq;
    const auto& presets = eq.GetLegacyPresets();
    ASSERT_EQ(presets.GetCount(), 11);
    const auto& mono = CKestrune::GetFactoryPresets();
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(presets.Get(i)->GetName(), mono.Get(i)->GetName());
        EXPECT_EQ(presets.Get(i)->GetType(), 0);
        const auto& values = presets.Get(i)->GetValues();
        ASSERT_EQ(values.GetCount(), 12);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(values.GetValue(k), mono.Get(i)->GetValues().GetValue(k));
            EXPECT_EQ(values.GetValue(6 + k), mono.Get(i)->GetValues().GetValue(k));
        }
    }
    // The loop above passes for whatever the mono table holds; these numbers pin down the first
    // preset itself.
    const float kGuitarSpeaker[] = {0, 876, 5, -6, 6, -40, 0, 876, 5, -6, 6, -40};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(presets.Get(0)->GetValues().GetValue(k), kGuitarSpeaker[k]);
}

// The steady gain in dB of each channel for a 1 kHz sine on both.
std::pair<double, double> GainsAt1kHz(Orvik::Audio::DSP::IFilter& eq) {
    constexpr double kRate = 44100.0;
    // 8820 samples are 0.2 s. The amplitude is measured from sample 4410 on, so that the filter
    // has settled after any change of parameters.
    const std::vector<float> input = OrvikTest::Sine(1000.0, kRate, 8820, 0.1f);
    const OrvikTest::Channels output = OrvikTest::ProcessBlock(eq, {input, input}, 2);
    return {20.0 * std::log10(OrvikTest::SineAmplitude(output[0], 1000.0, kRate, 4410) / 0.1),
            20.0 * std::log10(OrvikTest::SineAmplitude(output[1], 1000.0, kRate, 4410) / 0.1)};
}

// Starts with equal channels, changes one right parameter and compares gain, dirty flags and
// curves with the state before.
TEST(StereoKestruneTest, ChangingMidRightAfterMidCutChangesOnlyTheRightChannel) {
    CStereoKestrune eq;
    const auto& midCut = *eq.GetLegacyPresets().Get(4);
    ASSERT_STREQ(midCut.GetName(), "Mid Cut");
    // The preset is only readable, so its values are copied into a set that can be changed below.
    CParamsValues values(12, nullptr);
    for (int i = 0; i < 12; ++i)
        values.SetValue(i, midCut.GetValues().GetValue(i));
    OrvikTest::Prepare(eq, 44100.0, values);
    eq.UpdateOutputs();
    const auto [left, right] = GainsAt1kHz(eq);
    // Both halves of the preset are equal, so the channels must start with the same gain, and a
    // clear cut at that.
    EXPECT_NEAR(left, right, 1e-6);
    EXPECT_LT(left, -3.0);
    auto& flags = eq.GetOutputCurvesDirtyFlags();
    // Cleared after the first output update, so a flag found set later can only come from the
    // change to the right channel.
    for (int i = 0; i < 12; ++i)
        flags.GetAt(i)->ClearDirty();
    const float leftCurve = eq.GetOutputCurves().GetValue(1).GetValue(748.0f);

    // Mid is index 4 within a channel, so the right one is 6 + 4 = 10.
    values.SetValue(10, 0.0f); // Mid (R)
    // The values are updated without a new Prepare, as happens while the equaliser is running.
    eq.UpdateParams(values);
    eq.UpdateOutputs();
    const auto [left2, right2] = GainsAt1kHz(eq);
    EXPECT_NEAR(left2, left, 1e-6);
    // With its only cut removed, the right channel is back at 0 dB.
    EXPECT_NEAR(right2, 0.0, 0.05);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(flags.GetAt(i)->IsDirty()) << i;
    // Curves 7 and 9 are the right channel's counterparts of 1 and 3.
    EXPECT_TRUE(flags.GetAt(7)->IsDirty());
    EXPECT_TRUE(flags.GetAt(9)->IsDirty());
    // An exact match is required, because a left curve that was left alone cannot differ even by
    // rounding.
    EXPECT_EQ(eq.GetOutputCurves().GetValue(1).GetValue(748.0f), leftCurve);
    EXPECT_NEAR(eq.GetOutputCurves().GetValue(7).GetValue(748.0f), 0.0f, 1e-4f);
}

// Only the right channel's Mid ramps during the block. The left output must equal that of a mono
// equaliser held at the same fixed values.
TEST(StereoKestruneTest, VariationsOfTheRightParametersLeaveTheLeftCoreAsItWas) {
    CStereoKestrune eq;
    CParamsValues values = OrvikTest::Defaults(eq);
    values.SetValue(4, 9.0f); // Mid (L)
    OrvikTest::Prepare(eq, 44100.0, values);
    eq.UpdateOutputs();
    // The start values repeat the left settings given to Prepare, with Mid at 9 dB, so the left
    // channel sees no change when the block begins.
    std::initializer_list<float> start = {0, 650, 1, 0, 9, 0, 0, 650, 1, 0, -12, 0};
    // The second list is the step per sample: Mid (R) climbs from -12 dB by 0.001 dB each sample
    // and ends near -9.95 dB after 2048 samples.
    const auto variations = OrvikTest::Variations({start, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.001f, 0}});
    const std::vector<float> input = OrvikTest::Noise(2048, 0.25f);
    const OrvikTest::Channels ramped = OrvikTest::ProcessBlock(eq, {input, input}, 2, variations.get());

    CKestrune reference;
    OrvikTest::Prepare(reference, 44100.0, OrvikTest::Values({0, 650, 1, 0, 9, 0}));
    const std::vector<float> expectedLeft = OrvikTest::ProcessMono(reference, input);
    // Exact equality shows that the variations of the other channel do not even alter the rounding
    // on the left.
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(ramped[0][i], expectedLeft[i]) << i;
    eq.UpdateOutputs();
    EXPECT_NEAR(eq.GetOutputCurves().GetValue(1).GetValue(650.0f), 9.0f, 0.01f);
    // The right curve follows the end of the ramp, about -9.95 dB at the centre frequency, and not
    // the value given to Prepare.
    EXPECT_LT(eq.GetOutputCurves().GetValue(7).GetValue(650.0f), -8.0f);
}

} // namespace
} // namespace PluginsFilters
