// Tests of the parametric equaliser's mono core: transparency at the defaults, band responses
// against the published curves at both rates, switch thresholds, parameter-count checks, design
// limits and copies of a running core.
#include "PluginsFilters/Brevane.h"

#include "Orvik/Audio/DSP/Filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

CParamsValues Defaults(const CBrevane& core)
{
    CParamsValues values(kBrevaneParamsCount);
    for (int i = 0; i < kBrevaneParamsCount; ++i)
        values.SetValue(i, core.GetInputParamsInfo().GetAt(i)->GetDefault());
    return values;
}

// Rate set, `values` applied, and the 60 ms section fades run out on silence.
void Settle(CBrevane& core, double rate, const CParamsValues& values)
{
    OrvikTest::Prepare(core, rate, values);
    OrvikTest::ProcessMono(core, std::vector<float>(static_cast<std::size_t>(rate * 0.1), 0.0f));
}

TEST(BrevaneTest, DefaultsAreTransparentOnceTheFadesAreOver)
{
    CBrevane core;
    Settle(core, 44100.0, Defaults(core));
    const std::vector<float> input = OrvikTest::Noise(4096, 0.5f);
    const std::vector<float> output = OrvikTest::ProcessMono(core, input);
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(output[i], input[i], 1e-6f) << i;
    core.UpdateOutputs();
    for (float f : {20.0f, 100.0f, 1000.0f, 10000.0f, 20000.0f}) {
        EXPECT_NEAR(core.GetOutputCurves().GetValue(0).GetValue(f), 1.0f, 1e-6f) << f;
        EXPECT_NEAR(core.GetOutputCurves().GetValue(1).GetValue(f), 0.0f, 1e-5f) << f;
    }
}

double SineGaindB(CBrevane& core, double frequency, double rate)
{
    const int n = static_cast<int>(rate / 2);
    const std::vector<float> output = OrvikTest::ProcessMono(core, OrvikTest::Sine(frequency, rate, n, 0.1f));
    return 20.0 * std::log10(OrvikTest::SineAmplitude(output, frequency, rate, n / 2) / 0.1);
}

TEST(BrevaneTest, SteadySinesFollowTheGainCurveAtBothRates)
{
    const struct {
        int param;
        float value;
    } kSettings[][4] = {
        {{14, 1}, {15, 1000}, {16, 1}, {17, 9}},
        {{18, 1}, {19, 300}, {20, 0.3f}, {21, -12}},
        {{6, 1}, {7, 200}, {8, 6}, {9, 0}},
        {{10, 1}, {11, 5000}, {12, -8}, {13, 0}},
        {{6, 1}, {7, 300}, {9, 1}, {5, 3}},
        {{10, 1}, {11, 4000}, {13, 1}, {34, -2}},
    };
    for (float oversample : {0.0f, 1.0f}) {
        for (const auto& setting : kSettings) {
            CBrevane core;
            CParamsValues values = Defaults(core);
            values.SetValue(kBrevaneOversample, oversample);
            for (const auto& s : setting)
                values.SetValue(s.param, s.value);
            Settle(core, 44100.0, values);
            core.UpdateOutputs();
            for (double f : {100.0, 300.0, 1000.0, 3000.0, 8000.0}) {
                SCOPED_TRACE(testing::Message() << "oversample " << oversample << " param " << setting[0].param
                                                << " f " << f);
                const double expected = core.GetOutputCurves().GetValue(1).GetValue(static_cast<float>(f));
                EXPECT_NEAR(SineGaindB(core, f, 44100.0), expected, 0.05);
            }
        }
    }
}

TEST(BrevaneTest, SwitchThresholds)
{
    CBrevane core;
    CParamsValues values = Defaults(core);
    values.SetValue(kBrevaneLimiter, 0.5f);
    values.SetValue(kBrevaneLowActive, 0.5f);
    values.SetValue(kBrevaneBand1Active, 0.5f);
    values.SetValue(kBrevaneNonLinear, 0.001f);
    values.SetValue(kBrevaneHighActive, 1.0f);
    OrvikTest::Prepare(core, 44100.0, values);
    EXPECT_TRUE(core.GetLimiterBypass().IsActive());
    EXPECT_FALSE(core.GetSection(0).bypass->IsActive());
    EXPECT_FALSE(core.GetSection(3).bypass->IsActive());
    EXPECT_TRUE(core.GetSection(13).bypass->IsActive());
    EXPECT_TRUE(core.GetSection(15).bypass->IsActive()); // non-linear behind the high shelf
    EXPECT_FALSE(core.GetSection(2).bypass->IsActive());
}

TEST(BrevaneTest, UpdateParamsWithAWrongCountChangesNothing)
{
    CBrevane core;
    CParamsValues values = Defaults(core);
    OrvikTest::Prepare(core, 44100.0, values);
    CParamsValues shortValues(kBrevaneParamsCount - 1);
    shortValues.SetValue(kBrevaneLowActive, 1.0f);
    core.UpdateParams(shortValues);
    EXPECT_FALSE(core.GetSection(0).bypass->IsActive());
}

TEST(BrevaneTest, OversampleThroughUpdateParamsSwitchesAtOnceWithFullGain)
{
    CBrevane core;
    CParamsValues values = Defaults(core);
    OrvikTest::Prepare(core, 44100.0, values);
    values.SetValue(kBrevaneOversample, 1.0f);
    core.UpdateParams(values);
    EXPECT_TRUE(core.IsOversampling());
    EXPECT_EQ(core.GetFadeStep(), 0.0f);
    EXPECT_EQ(core.GetFadeGain(), 1.0f);
}

TEST(BrevaneTest, DesignLimitsKeepOutputsFiniteAt32kHz)
{
    CBrevane core;
    CParamsValues values = Defaults(core);
    values.SetValue(kBrevaneBand1Active, 1.0f);
    values.SetValue(kBrevaneBand1Active + 1, 20000.0f);
    values.SetValue(kBrevaneBand1Active + 3, 12.0f);
    values.SetValue(kBrevaneHighActive, 1.0f);
    values.SetValue(kBrevaneHighFreq, 20000.0f);
    values.SetValue(kBrevaneHighCut, 1.0f);
    for (float oversample : {0.0f, 1.0f}) {
        values.SetValue(kBrevaneOversample, oversample);
        OrvikTest::Prepare(core, 32000.0, values);
        const std::vector<float> output = OrvikTest::ProcessMono(core, OrvikTest::Noise(8000, 0.5f));
        for (float y : output)
            ASSERT_TRUE(std::isfinite(y));
    }
}

TEST(BrevaneTest, CloneOfARunningCoreWorksAfterTheSourceIsGone)
{
    auto source = std::make_unique<CBrevane>();
    CParamsValues values = Defaults(*source);
    values.SetValue(kBrevaneLowActive, 1.0f);
    values.SetValue(kBrevaneLowCut, 1.0f);
    values.SetValue(kBrevaneBand1Active, 1.0f);
    values.SetValue(kBrevaneBand1Active + 3, 6.0f);
    Settle(*source, 44100.0, values);
    std::unique_ptr<Orvik::Audio::DSP::IFilter> clone(source->Clone());
    source.reset();
    bool reset = false;
    clone->SetSamplingRate(44100.0, reset);
    clone->UpdateParams(values);
    const std::vector<float> output = OrvikTest::ProcessMono(*clone, OrvikTest::Noise(8000, 0.5f));
    for (float y : output)
        ASSERT_TRUE(std::isfinite(y));
    clone->UpdateOutputs();
    // The low curve follows the cut filter, which removes 50 Hz strongly.
    EXPECT_LT(clone->GetOutputCurves().GetValue(2).GetValue(20.0f), -20.0f);
    EXPECT_TRUE(std::isfinite(clone->GetOutputCurves().GetValue(1).GetValue(1000.0f)));
}

TEST(BrevaneTest, FlatPresetHoldsTheDefaults)
{
    CBrevane core;
    const auto* preset = core.GetLegacyPresets().Get(0);
    ASSERT_NE(preset, nullptr);
    EXPECT_STREQ(preset->GetName(), "Flat");
    ASSERT_EQ(preset->GetValues().GetCount(), kBrevaneParamsCount);
    EXPECT_EQ(preset->GetValues().GetValue(3), 30.0f);
    EXPECT_EQ(preset->GetValues().GetValue(23), 800.0f);
    EXPECT_EQ(preset->GetValues().GetValue(16), 1.0f);
}

} // namespace
} // namespace PluginsFilters
