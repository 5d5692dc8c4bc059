// Tests of the parametric equaliser's mono core: transparency at the defaults, band responses
// against the published curves at both rates, switch thresholds, parameter-count checks, design
// limits and copies of a running core.
#include "PluginsFilters/Brevane.h"

#include "PluginsFilters/EqualiserTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

using OrvikTest::Defaults;
using OrvikTest::Settle;

// Drives a CBrevane core through whole blocks and compares its output, curves and internal
// switches with expected results. The tests take the default values, change some of them, and hand
// them over through Settle, Prepare or UpdateParams, or as variations inside a block. The route
// matters: an oversampling change through UpdateParams takes effect at once, while one inside a
// block, once a rate is set, fades the output out, switches and fades back in. Curves and output
// parameters are read only after UpdateOutputs.
TEST(BrevaneTest, DefaultsAreTransparentOnceTheFadesAreOver) {
    CBrevane core;
    Settle(core, 44100.0, Defaults(core));
    const std::vector<float> input = OrvikTest::Noise(4096, 0.5f);
    const std::vector<float> output = OrvikTest::ProcessMono(core, input);
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(output[i], input[i], 1e-6f) << i;
    core.UpdateOutputs();
    for (float f : {20.0f, 100.0f, 1000.0f, 10000.0f, 20000.0f}) {
        // At the defaults curve 0 reads 1 and curve 1 reads 0; the sine test below compares curve
        // 1 with a total in decibels.
        EXPECT_NEAR(core.GetOutputCurves().GetValue(0).GetValue(f), 1.0f, 1e-6f) << f;
        EXPECT_NEAR(core.GetOutputCurves().GetValue(1).GetValue(f), 0.0f, 1e-5f) << f;
    }
}

// The gain in dB that the sections selected by `v` give at `f`, worked out from the cookbook
// formulas at the rate the sections run at.
double AnalyticGaindB(const CParamsValues& v, double f, double sectionRate) {
    auto on = [&](int param) { return v.GetValue(param) > 0.5f; };
    // Gains in decibels add where the stages multiply, so the order of the sections does not
    // matter here. The limiter and the non-linear stage are not modelled, so settings checked
    // against this must leave them at their defaults.
    double gain = v.GetValue(kBrevanePre) + v.GetValue(kBrevanePost);
    if (on(kBrevaneLowActive))
        gain += on(kBrevaneLowCut)
                    ? OrvikTest::HighPassSection(v.GetValue(kBrevaneLowFreq), sectionRate).GaindB(f, sectionRate)
                    : OrvikTest::LowShelfSection(v.GetValue(kBrevaneLowFreq), v.GetValue(kBrevaneLowGain), sectionRate)
                          .GaindB(f, sectionRate);
    // Each band owns four consecutive parameters starting at its switch: first + 1 is the
    // frequency and first + 3 the gain. Band index 2, for example, starts at kBrevaneBand1Active +
    // 8.
    for (int b = 0; b < CBrevane::kBandsCount; ++b) {
        const int first = kBrevaneBand1Active + 4 * b;
        if (on(first))
            gain +=
                OrvikTest::PeakSection(v.GetValue(first + 1), v.GetValue(first + 2), v.GetValue(first + 3), sectionRate)
                    .GaindB(f, sectionRate);
    }
    if (on(kBrevaneHighActive))
        gain +=
            on(kBrevaneHighCut)
                ? OrvikTest::LowPassSection(v.GetValue(kBrevaneHighFreq), sectionRate).GaindB(f, sectionRate)
                : OrvikTest::HighShelfSection(v.GetValue(kBrevaneHighFreq), v.GetValue(kBrevaneHighGain), sectionRate)
                      .GaindB(f, sectionRate);
    return gain;
}

TEST(BrevaneTest, SteadySinesMatchAnAnalyticProductOfBiquadsAtBothRates) {
    // Short rows are padded to six entries by repeating one. A missing entry would be
    // zero-initialised and would write 0 to parameter 0.
    const struct {
        int param;
        float value;
    } kSettings[][6] = {
        {{14, 1}, {15, 1000}, {16, 1}, {17, 9}, {5, 0}, {5, 0}},
        {{18, 1}, {19, 300}, {20, 0.3f}, {21, -12}, {30, 1}, {33, 5}},
        {{6, 1}, {7, 200}, {8, 6}, {9, 0}, {26, 1}, {29, -7}},
        {{10, 1}, {11, 5000}, {12, -8}, {13, 0}, {22, 1}, {25, 4}},
        {{6, 1}, {7, 300}, {9, 1}, {5, 3}, {5, 3}, {5, 3}},
        {{10, 1}, {11, 4000}, {13, 1}, {34, -2}, {34, -2}, {34, -2}},
        {{10, 1}, {11, 15000}, {12, 9}, {14, 1}, {15, 18000}, {17, -6}},
    };
    constexpr double kRate = 44100.0;
    for (float oversample : {0.0f, 1.0f}) {
        // The sections run at 88200 Hz when oversampling, and a digital section's response near
        // the top of the band depends on its rate. The reference is therefore designed at the
        // section rate, while the sine is still played at 44100 Hz.
        const double sectionRate = oversample > 0.5f ? 2.0 * kRate : kRate;
        for (const auto& setting : kSettings) {
            CBrevane core;
            CParamsValues values = Defaults(core);
            values.SetValue(kBrevaneOversample, oversample);
            for (const auto& s : setting)
                values.SetValue(s.param, s.value);
            Settle(core, kRate, values);
            core.UpdateOutputs();
            for (double f : {100.0, 300.0, 1000.0, 3000.0, 8000.0, 15000.0, 20000.0}) {
                SCOPED_TRACE(testing::Message()
                             << "oversample " << oversample << " param " << setting[0].param << " f " << f);
                const double expected = AnalyticGaindB(values, f, sectionRate);
                EXPECT_NEAR(OrvikTest::SineGaindB(core, f, kRate), expected, 0.05);
                EXPECT_NEAR(core.GetOutputCurves().GetValue(1).GetValue(static_cast<float>(f)), expected, 0.05);
            }
        }
    }
}

TEST(BrevaneTest, SwitchThresholds) {
    CBrevane core;
    CParamsValues values = Defaults(core);
    // The value 0.5 turns the limiter on, but the low section and band 1 need more than 0.5 and
    // stay off. For the non-linear amount 0.001 is already enough, as section 15 shows.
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

TEST(BrevaneTest, UpdateParamsWithAWrongCountChangesNothing) {
    CBrevane core;
    CParamsValues values = Defaults(core);
    OrvikTest::Prepare(core, 44100.0, values);
    // One entry short, so the whole vector must be refused. The low switch is set in it so that a
    // partial update would show on section 0.
    CParamsValues shortValues(kBrevaneParamsCount - 1);
    shortValues.SetValue(kBrevaneLowActive, 1.0f);
    core.UpdateParams(shortValues);
    EXPECT_FALSE(core.GetSection(0).bypass->IsActive());
}

TEST(BrevaneTest, OversampleThroughUpdateParamsSwitchesAtOnceWithFullGain) {
    CBrevane core;
    CParamsValues values = Defaults(core);
    OrvikTest::Prepare(core, 44100.0, values);
    values.SetValue(kBrevaneOversample, 1.0f);
    core.UpdateParams(values);
    EXPECT_TRUE(core.IsOversampling());
    // Step 0 with gain 1 means that no fade is pending: this route does not silence the output
    // before it switches.
    EXPECT_EQ(core.GetFadeStep(), 0.0f);
    EXPECT_EQ(core.GetFadeGain(), 1.0f);
}

TEST(BrevaneTest, DesignLimitsKeepOutputsFiniteAt32kHz) {
    CBrevane core;
    CParamsValues values = Defaults(core);
    values.SetValue(kBrevaneBand1Active, 1.0f);
    // 20 kHz lies above half of 32 kHz, so without oversampling the sections have to limit their
    // design frequency. At the doubled rate of 64 kHz it lies below half the rate.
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

TEST(BrevaneTest, CloneOfARunningCoreWorksAfterTheSourceIsGone) {
    auto source = std::make_unique<CBrevane>();
    CParamsValues values = Defaults(*source);
    values.SetValue(kBrevaneLowActive, 1.0f);
    values.SetValue(kBrevaneLowCut, 1.0f);
    values.SetValue(kBrevaneBand1Active, 1.0f);
    values.SetValue(kBrevaneBand1Active + 3, 6.0f);
    Settle(*source, 44100.0, values);
    // The caller takes ownership of the raw pointer from Clone. The source is destroyed before the
    // clone is used, so anything the copy still borrowed from it would dangle.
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

TEST(BrevaneTest, FlatPresetHoldsTheDefaults) {
    CBrevane core;
    const auto* preset = core.GetLegacyPresets().Get(0);
    // The checks below dereference the preset, so a null result has to end the test here.
    ASSERT_NE(preset, nullptr);
    EXPECT_STREQ(preset->GetName(), "Flat");
    ASSERT_EQ(preset->GetValues().GetCount(), kBrevaneParamsCount);
    EXPECT_EQ(preset->GetValues().GetValue(3), 30.0f);
    EXPECT_EQ(preset->GetValues().GetValue(23), 800.0f);
    EXPECT_EQ(preset->GetValues().GetValue(16), 1.0f);
}

// A block of `samples` of constant `level` with, when `values` is given, one entry of variations.
std::vector<float> RunBlock(CBrevane& core, int samples, const CParamsValues* values, float level = 0.5f) {
    // Without `values` the block carries a variations object with a count of 0, and the core keeps
    // the parameters it has.
    Orvik::Audio::DSP::CParamsVariations variations(kBrevaneParamsCount);
    if (values != nullptr)
        variations.SetValues(0, *values);
    variations.SetCount(values != nullptr ? 1 : 0);
    return OrvikTest::ProcessMono(core, std::vector<float>(static_cast<std::size_t>(samples), level), &variations);
}

TEST(BrevaneTest, OversamplingChangedInABlockFadesOutSwitchesAndFadesIn) {
    CBrevane core;
    CParamsValues values = Defaults(core);
    Settle(core, 44100.0, values);
    values.SetValue(kBrevaneOversample, 1.0f);
    constexpr int kBlock = 441; // 10 ms; the fades take 200 ms = 20 blocks each
    RunBlock(core, kBlock, &values);
    EXPECT_FALSE(core.IsOversampling());
    EXPECT_NEAR(core.GetFadeStep(), -1.0f / 8820.0f, 1e-9f);
    std::vector<float> out;
    // Nine more blocks make 10 * 441 = 4410 samples, half of the 8820; the input of 0.5 then
    // leaves at 0.5 * 0.5 = 0.25.
    for (int block = 1; block < 10; ++block)
        out = RunBlock(core, kBlock, nullptr);
    EXPECT_NEAR(core.GetFadeGain(), 0.5f, 1e-3f); // halfway out after 100 ms
    EXPECT_NEAR(out.back(), 0.25f, 2e-3f);
    EXPECT_FALSE(core.IsOversampling());
    // The fade-out ends with the twentieth block. The twenty-first already fades in, to 441 / 8820
    // = 0.05, hence the bound of 0.06 below.
    for (int block = 10; block < 21; ++block)
        RunBlock(core, kBlock, nullptr);
    EXPECT_TRUE(core.IsOversampling()); // switched once silent
    EXPECT_GT(core.GetFadeStep(), 0.0f);
    EXPECT_LT(core.GetFadeGain(), 0.06f);
    // 21 more blocks bring the fade-in to 22 * 441 = 9702 samples, past the 8820 it needs.
    for (int block = 21; block < 42; ++block)
        out = RunBlock(core, kBlock, nullptr);
    EXPECT_EQ(core.GetFadeStep(), 0.0f);
    EXPECT_EQ(core.GetFadeGain(), 1.0f);
    EXPECT_NEAR(out.back(), 0.5f, 1e-4f); // the half-band pair passes the level through
}

TEST(BrevaneTest, OversamplingChangedInABlockBeforeARateIsSetSwitchesAtOnce) {
    CBrevane core;
    CParamsValues values = Defaults(core);
    // No sampling rate has been given, so a fade time cannot be turned into a number of samples.
    core.UpdateParams(values);
    values.SetValue(kBrevaneOversample, 1.0f);
    const std::vector<float> out = RunBlock(core, 64, &values);
    EXPECT_TRUE(core.IsOversampling());
    EXPECT_EQ(core.GetFadeStep(), 0.0f);
    EXPECT_EQ(core.GetFadeGain(), 1.0f);
    for (const float sample : out)
        ASSERT_TRUE(std::isfinite(sample));
}

TEST(BrevaneTest, WithdrawnOversamplingRequestFadesBackInWithoutSwitching) {
    CBrevane core;
    CParamsValues values = Defaults(core);
    Settle(core, 44100.0, values);
    values.SetValue(kBrevaneOversample, 1.0f);
    RunBlock(core, 441, &values);
    // Five blocks are 2205 samples, a quarter of the fade: 1 - 2205 / 8820 = 0.75.
    for (int block = 1; block < 5; ++block)
        RunBlock(core, 441, nullptr);
    const float lowest = core.GetFadeGain();
    EXPECT_NEAR(lowest, 0.75f, 1e-3f);
    values.SetValue(kBrevaneOversample, 0.0f);
    // The request is taken back before silence is reached. The gain turns round from where it
    // stands, and the eleven blocks from here on are more than the five it needs to climb back to
    // 1.
    RunBlock(core, 441, &values);
    EXPECT_GT(core.GetFadeStep(), 0.0f);
    EXPECT_GT(core.GetFadeGain(), lowest);
    for (int block = 0; block < 10; ++block)
        RunBlock(core, 441, nullptr);
    EXPECT_FALSE(core.IsOversampling());
    EXPECT_EQ(core.GetFadeStep(), 0.0f);
    EXPECT_EQ(core.GetFadeGain(), 1.0f);
}

TEST(BrevaneTest, SectionSwitchesFadeOverSixtyMillisecondsAtEitherRate) {
    for (float oversample : {0.0f, 1.0f}) {
        SCOPED_TRACE(oversample);
        CBrevane core;
        CParamsValues values = Defaults(core);
        values.SetValue(kBrevaneOversample, oversample);
        Settle(core, 44100.0, values);
        values.SetValue(kBrevaneBand1Active, 1.0f);
        values.SetValue(kBrevaneBand1Active + 3, 12.0f);
        // 60 ms are 2646 samples at 44100 Hz, so 2600 leave the fade just short of its end and
        // 2700 are past it. With oversampling the section sees twice as many samples; a length
        // counted at the host rate would end in half the time.
        RunBlock(core, 2600, &values); // 59 ms
        // A reference into the core, not a copy, so the checks after the second block see the new
        // state.
        const auto& band = *core.GetSection(3).bypass;
        EXPECT_TRUE(band.IsActive());
        EXPECT_TRUE(band.IsFading());
        EXPECT_GT(band.GetPosition(), 0.9f);
        RunBlock(core, 100, nullptr); // 61 ms
        EXPECT_FALSE(band.IsFading());
        EXPECT_EQ(band.GetPosition(), 1.0f);
    }
}

float Clip(CBrevane& core) {
    // UpdateOutputs has to come first, or the value read would be that of an earlier update.
    core.UpdateOutputs();
    return core.GetOutputParamsValues().GetValue(2);
}

TEST(BrevaneTest, ClipResetClearsOnEveryEdgeInBlocksAndThroughUpdateParams) {
    CBrevane core;
    CParamsValues values = Defaults(core);
    Settle(core, 44100.0, values);
    // A level of 1.5 exceeds full scale and sets the indicator. The later blocks at 0.1 do not set
    // it again, so what they leave behind depends on the reset parameter alone.
    RunBlock(core, 256, nullptr, 1.5f);
    ASSERT_EQ(Clip(core), 1.0f);

    values.SetValue(kBrevaneClipReset, 1.0f); // rising edge in a block's variations
    RunBlock(core, 256, &values, 0.1f);
    EXPECT_EQ(Clip(core), 0.0f);
    // The parameter still stands at 1 while this block clips: only a change clears the indicator,
    // a held value does not.
    RunBlock(core, 256, nullptr, 1.5f);
    EXPECT_EQ(Clip(core), 1.0f);
    RunBlock(core, 256, &values, 0.1f); // still on: no edge, the indicator stays
    EXPECT_EQ(Clip(core), 1.0f);
    values.SetValue(kBrevaneClipReset, 0.0f); // falling edge
    RunBlock(core, 256, &values, 0.1f);
    EXPECT_EQ(Clip(core), 0.0f);

    // While the host is stopped, the change arrives through UpdateParams and clears at once.
    RunBlock(core, 256, nullptr, 1.5f);
    ASSERT_EQ(Clip(core), 1.0f);
    // The last value given was 0, so 1 is a change again. No block runs between the update and the
    // check.
    values.SetValue(kBrevaneClipReset, 1.0f);
    core.UpdateParams(values);
    EXPECT_EQ(Clip(core), 0.0f);
}

TEST(BrevaneTest, ShortVariationsAreProcessedAsNone) {
    CBrevane core;
    Settle(core, 44100.0, Defaults(core));
    CParamsValues shortValues(kBrevaneParamsCount - 1);
    // Were these applied, the output would rise by 12 dB, about four times the level, and section
    // 0 would become active.
    shortValues.SetValue(kBrevaneLowActive, 1.0f);
    shortValues.SetValue(kBrevanePre, 12.0f);
    Orvik::Audio::DSP::CParamsVariations variations(kBrevaneParamsCount - 1);
    variations.SetValues(0, shortValues);
    variations.SetCount(1);
    const std::vector<float> input = OrvikTest::Noise(1024, 0.5f);
    const std::vector<float> output = OrvikTest::ProcessMono(core, input, &variations);
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(output[i], input[i], 1e-6f) << i;
    EXPECT_FALSE(core.GetSection(0).bypass->IsActive());
}

} // namespace
} // namespace PluginsFilters
