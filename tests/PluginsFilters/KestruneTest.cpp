// Tests of the three-band equaliser's mono core: descriptions, corner mapping with the block-end
// ramp correction, steady sines against analytic biquad products, curve flags, presets, the
// parameter-count checks and design limits.
#include "PluginsFilters/Kestrune.h"

#include "PluginsFilters/EqualiserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CParamsValues;

// The frequency in Hz that a stage's angular frequency stands for.
double Hz(float w, double rate) { return static_cast<double>(w) * rate / (2.0 * std::numbers::pi); }

// The arguments follow the parameter indices, the same order as the rows of the variation entries
// and the presets below.
CParamsValues KestruneValues(float gain, float frequency, float bandwidth, float low, float mid, float high) {
    return OrvikTest::Values({gain, frequency, bandwidth, low, mid, high});
}

TEST(KestruneTest, DescribesSixParametersAndSixCurves) {
    // Each row also holds a sample value and its expected text: gains carry a sign, even zero, the
    // frequency loses its decimals and the bandwidth keeps two.
    const struct {
        const char* name;
        const char* unit;
        const char* comment;
        float min, max, defaultValue;
        float sample;
        const char* text;
    } kParams[] = {
        {"Gain", "dB", "Pre-gain", -40, 40, 0, 3.0f, "+3"},
        {"Frequency", "Hz", "", 20, 22000, 650, 876.4f, "876"},
        {"Bandwidth", "Oct", "", 0.01f, 5, 1, 1.714f, "1.71"},
        {"Low", "dB", "", -40, 40, 0, -6.0f, "-6"},
        {"Mid", "dB", "", -40, 40, 0, 0.0f, "+0"},
        {"High", "dB", "", -40, 40, 0, 12.0f, "+12"},
    };
    CKestrune core;
    const auto& info = core.GetInputParamsInfo();
    // Stops the test on a mismatch, since the loop uses the same index for the table and the
    // descriptions.
    ASSERT_EQ(info.GetCount(), kKestruneParamsCount);
    for (int i = 0; i < kKestruneParamsCount; ++i) {
        SCOPED_TRACE(i);
        const auto& p = *info.GetAt(i);
        EXPECT_STREQ(p.GetName(), kParams[i].name);
        EXPECT_STREQ(p.GetUnit(), kParams[i].unit);
        EXPECT_STREQ(p.GetComment(), kParams[i].comment);
        EXPECT_EQ(p.GetType(), Orvik::DataModel::Objects::kParamTypeFloat);
        EXPECT_EQ(p.GetMin(), kParams[i].min);
        EXPECT_EQ(p.GetMax(), kParams[i].max);
        EXPECT_EQ(p.GetDefault(), kParams[i].defaultValue);
        char* text = nullptr;
        p.GetValueToText().ValueToText(kParams[i].sample, &text);
        // The caller owns the returned text; the array form of unique_ptr frees it with delete[]
        // at the end of each pass.
        const std::unique_ptr<char[]> owned(text);
        EXPECT_STREQ(text, kParams[i].text);
    }
    // The position in this list is the curve index by which the later tests read values and dirty
    // flags: 0 is the linear total, 1 the total in dB, 2 to 4 the bands and 5 the phase.
    const char* const kCurves[] = {"Frequency Response (Gain)",         "Frequency Response (Gain dB)",
                                   "Low Frequency Response (Gain dB)",  "Mid Frequency Response (Gain dB)",
                                   "High Frequency Response (Gain dB)", "Frequency Response (Phase)"};
    const auto& curves = core.GetOutputCurvesInfo();
    ASSERT_EQ(curves.GetCount(), 6);
    ASSERT_EQ(core.GetOutputCurves().GetCount(), 6);
    ASSERT_EQ(core.GetOutputCurvesDirtyFlags().GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(curves.GetAt(i)->GetName(), kCurves[i]);
        EXPECT_STREQ(curves.GetAt(i)->GetXInfo().GetName(), "Frequency");
        EXPECT_EQ(curves.GetAt(i)->GetXInfo().GetMax(), 22000.0f);
        EXPECT_EQ(curves.GetAt(i)->GetXInfo().GetDefault(), 20.0f);
    }
    // The linear axis from 0.01 to 100 covers -40 to +40 dB, the same span as the gain parameters.
    EXPECT_EQ(curves.GetAt(0)->GetYInfo().GetMin(), 0.01f);
    EXPECT_EQ(curves.GetAt(0)->GetYInfo().GetMax(), 100.0f);
    EXPECT_STREQ(curves.GetAt(4)->GetYInfo().GetUnit(), "dB");
    EXPECT_STREQ(curves.GetAt(5)->GetYInfo().GetName(), "Phase");
    EXPECT_STREQ(core.GetProductInfo().GetName(), "Kestrune");
    EXPECT_STREQ(core.GetProductInfo().GetVersion(), "3.0");
    EXPECT_EQ(core.GetProcessInfo().GetInputsInfo().GetCount(), 1);
    EXPECT_EQ(core.GetProcessInfo().GetOutputsInfo().GetCount(), 1);
    // Without a sync of its own, the core leaves the timing of updates to its host;
    // CFilterHost::ProcessBlock counts the samples itself in just this case.
    EXPECT_EQ(core.GetOutputDataSync(), nullptr);
}

TEST(KestruneTest, DefaultsAreTransparentWithFlatCurves) {
    CKestrune core;
    OrvikTest::Prepare(core, 44100.0, OrvikTest::Defaults(core));
    const std::vector<float> input = OrvikTest::Noise(4096, 0.5f);
    const std::vector<float> output = OrvikTest::ProcessMono(core, input);
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(output[i], input[i], 1e-6f) << i;
    // Brings the curves up to date with the parameters before they are read.
    core.UpdateOutputs();
    for (float f : {20.0f, 100.0f, 650.0f, 5000.0f, 20000.0f}) {
        SCOPED_TRACE(f);
        // Flat means 1 on the linear curve but 0 on the four dB curves, hence the separate check.
        EXPECT_NEAR(core.GetOutputCurves().GetValue(0).GetValue(f), 1.0f, 1e-6f);
        for (int curve = 1; curve <= 4; ++curve)
            EXPECT_NEAR(core.GetOutputCurves().GetValue(curve).GetValue(f), 0.0f, 1e-5f) << curve;
    }
}

TEST(KestruneTest, CornersSitHalfTheBandwidthAroundTheMidFrequency) {
    // The corners lie at F * 2^(-B/2) and F * 2^(B/2): 650 Hz with one octave gives 650 / 1.4142 =
    // 459.62 and 650 * 1.4142 = 919.24. For 22000 Hz with five octaves the upper one would be near
    // 124451 Hz, above half the rate of 22050, so 22030 is expected instead.
    const struct {
        float frequency, bandwidth;
        double rate;
        double low, high;
    } kCases[] = {
        {650, 1, 44100, 459.62, 919.24},
        {22000, 5, 44100, 22000 * std::exp2(-2.5), 22030}, // high corner 20 Hz below half the rate
        {20, 5, 44100, 3.5355, 113.14},                    // no floor at the start
        {1000, 0.01f, 32000, 996.54, 1003.47},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz, " << c.bandwidth << " oct");
        CKestrune core;
        OrvikTest::Prepare(core, c.rate, KestruneValues(0, c.frequency, c.bandwidth, 3, 3, 3));
        // No block has run yet, so entry 0 still holds the start values mapped from the
        // parameters.
        EXPECT_NEAR(Hz(core.GetLowBand().GetRampEntry(0).w, c.rate), c.low, 0.01);
        EXPECT_NEAR(Hz(core.GetHighBand().GetRampEntry(0).w, c.rate), c.high, 0.01);
        EXPECT_NEAR(Hz(core.GetMidBand().GetRampEntry(0).w, c.rate), c.frequency, 0.01);
        EXPECT_NEAR(core.GetMidBand().GetRampEntry(0).k, c.bandwidth / 2, 1e-6);
    }
}

// One block of `samples` with the given variations of the six parameters.
void RunBlock(CKestrune& core, int samples, const Orvik::Audio::DSP::IParamsVariations& variations) {
    // The output is dropped, because the callers look at the ramp state that the block leaves in
    // the bands.
    OrvikTest::ProcessMono(core, OrvikTest::Noise(samples, 0.1f), &variations);
}

TEST(KestruneTest, ShelfCornersRampInAStraightLineToTheExactCornerAtTheBlockEnd) {
    // The rows of an entry list are the start value, the change per sample and the change of that
    // change, so a parameter after n samples is v0 + v1 n + v2 n^2 / 2. In the first case the
    // frequency follows this curve, but the low corner goes straight from 707.11 to 883.88 Hz,
    // about 1.77 Hz per sample. The limits at the block's end differ from those at its start: a
    // high corner of 22030 moves to 22000, and a low corner of 3.5355 moves up to 10.
    const struct {
        const char* what;
        double rate;
        std::initializer_list<std::initializer_list<float>> entries;
        int samples;
        double lowStart, highStart; // the corners at the block's start
        double lowEnd, highEnd;     // the corners after the block
    } kCases[] = {
        // F 1000 + 2 n + 0.01 n^2 / 2 reaches 1250 after 100 samples; B stays 1.
        {"curved frequency envelope",
         44100,
         {{0, 1000, 1, 0, 0, 0}, {0, 2, 0, 0, 0, 0}, {0, 0.01f, 0, 0, 0, 0}},
         100,
         1000 / std::numbers::sqrt2,
         1000 * std::numbers::sqrt2,
         1250 / std::numbers::sqrt2,
         1250 * std::numbers::sqrt2},
        {"high corner ends 50 Hz below half the rate",
         44100,
         {{0, 22000, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
         64,
         22000 * std::exp2(-2.5),
         22030,
         22000 * std::exp2(-2.5),
         22000},
        {"low corner ends at 10 Hz or more",
         44100,
         {{0, 20, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
         64,
         3.5355,
         113.137,
         10,
         113.137},
        {"one entry: constant values, no correction",
         44100,
         {{0, 20, 5, 0, 0, 0}},
         64,
         3.5355,
         113.137,
         3.5355,
         113.137},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new core for each case keeps the ramp state of one case out of the next.
        CKestrune core;
        OrvikTest::Prepare(core, c.rate, OrvikTest::Defaults(core));
        const auto variations = OrvikTest::Variations(c.entries);
        // A block of zero samples hands over the mapped start values and computes no ramp.
        RunBlock(core, 0, *variations);
        // These are the corners before any ramping, checked first because the next block moves
        // entry 0 on to its end value.
        EXPECT_NEAR(Hz(core.GetLowBand().GetRampEntry(0).w, c.rate), c.lowStart, 0.01);
        EXPECT_NEAR(Hz(core.GetHighBand().GetRampEntry(0).w, c.rate), c.highStart, 0.01);
        RunBlock(core, c.samples, *variations);
        // After the block, entry 0 holds the corner that was reached, and this has to be the exact
        // mapped end value and not an approximation from the start slope.
        EXPECT_NEAR(Hz(core.GetLowBand().GetRampEntry(0).w, c.rate), c.lowEnd, 0.05);
        EXPECT_NEAR(Hz(core.GetHighBand().GetRampEntry(0).w, c.rate), c.highEnd, 0.05);
        // Just the curved case has a third entry. Its second-order term must be gone from both
        // shelves, or their corners would bend away from the straight line.
        if (variations->GetCount() > 2) {
            EXPECT_EQ(core.GetLowBand().GetRampEntry(2).w, 0.0f);
            EXPECT_EQ(core.GetHighBand().GetRampEntry(2).w, 0.0f);
        }
    }
}

// Checks the processed audio and the published curves against the same independent reference, so
// an error shared by both would still show.
TEST(KestruneTest, SteadySinesMatchAnAnalyticProductOfBiquads) {
    const struct {
        float gain, frequency, bandwidth, low, mid, high;
    } kSettings[] = {
        {0, 650, 1, 6, -9, 4},     {3, 1000, 0.5f, -12, 12, 0}, {-6, 300, 2, 0, 6, -10},
        {0, 4000, 1.5f, 10, 0, 0}, {2, 876, 5, -6, 6, -20},     {0, 12000, 1, 0, -12, 9},
    };
    constexpr double kRate = 44100.0;
    for (const auto& s : kSettings) {
        CKestrune core;
        OrvikTest::Prepare(core, kRate, KestruneValues(s.gain, s.frequency, s.bandwidth, s.low, s.mid, s.high));
        // The curves are computed from the settled parameters before the sine measurements run
        // blocks through the core.
        core.UpdateOutputs();
        // The reference derives its own corners: 650 Hz and one octave put the shelves at 459.62
        // and 919.24 Hz.
        const double fL = s.frequency * std::exp2(-s.bandwidth / 2.0);
        const double above = s.frequency * std::exp2(s.bandwidth / 2.0);
        // Repeats the core's start limit: a corner above 22050 Hz is placed at 22030 Hz.
        const double fH = above > kRate / 2.0 ? kRate / 2.0 - 20.0 : above;
        for (double f : {50.0, 200.0, 650.0, 1000.0, 3000.0, 8000.0, 15000.0, 20000.0}) {
            SCOPED_TRACE(testing::Message() << "F " << s.frequency << " B " << s.bandwidth << " at " << f << " Hz");
            // Stages in series multiply their gains, so in dB the pre-gain and the three sections
            // add up.
            const double expected = s.gain +
                                    OrvikTest::PeakSection(s.frequency, s.bandwidth, s.mid, kRate).GaindB(f, kRate) +
                                    OrvikTest::LowShelfSection(fL, s.low, kRate).GaindB(f, kRate) +
                                    OrvikTest::HighShelfSection(fH, s.high, kRate).GaindB(f, kRate);
            EXPECT_NEAR(OrvikTest::SineGaindB(core, f, kRate), expected, 0.05);
            EXPECT_NEAR(core.GetOutputCurves().GetValue(1).GetValue(static_cast<float>(f)), expected, 0.05);
            // The linear curve is compared with a relative tolerance of 1 %, about 0.09 dB, since
            // a fixed one would be far too loose at strong cuts.
            EXPECT_NEAR(core.GetOutputCurves().GetValue(0).GetValue(static_cast<float>(f)),
                        std::pow(10.0, expected / 20.0), 0.01 * std::pow(10.0, expected / 20.0));
        }
    }
}

TEST(KestruneTest, CurveFlagsFollowTheStagesThatChanged) {
    // A band's gain touches its own curve, both totals and the phase. The pre-gain scales every
    // frequency alike, so it leaves the phase and the band curves alone, while the frequency moves
    // all three bands and with them every curve.
    const struct {
        int param;
        float value;
        bool flags[CKestrune::kCurvesCount];
    } kCases[] = {
        {kKestruneGain, 6, {true, true, false, false, false, false}},
        {kKestruneLow, 6, {true, true, true, false, false, true}},
        {kKestruneMid, 6, {true, true, false, true, false, true}},
        {kKestruneHigh, 6, {true, true, false, false, true, true}},
        {kKestruneFrequency, 900, {true, true, true, true, true, true}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.param);
        CKestrune core;
        CParamsValues values = OrvikTest::Defaults(core);
        OrvikTest::Prepare(core, 44100.0, values);
        auto& flags = core.GetOutputCurvesDirtyFlags();
        // Starting from cleared flags ties those seen below to the one parameter that changes.
        for (int i = 0; i < flags.GetCount(); ++i)
            flags.GetAt(i)->ClearDirty();
        values.SetValue(c.param, c.value);
        core.UpdateParams(values);
        // UpdateParams takes in the new value, and UpdateOutputs then recomputes the curves
        // concerned and raises their flags.
        core.UpdateOutputs();
        for (int i = 0; i < flags.GetCount(); ++i) {
            EXPECT_EQ(flags.GetAt(i)->IsDirty(), c.flags[i]) << "curve " << i;
            // Cleared again so that the second update can show that it raises nothing by itself.
            flags.GetAt(i)->ClearDirty();
        }
        // Nothing changed since: the second update does nothing.
        core.UpdateOutputs();
        for (int i = 0; i < flags.GetCount(); ++i)
            EXPECT_FALSE(flags.GetAt(i)->IsDirty()) << "curve " << i;
    }
}

TEST(KestruneTest, BlocksWithVariationsRaiseTheParamsChangedFlag) {
    CKestrune core;
    OrvikTest::Prepare(core, 44100.0, OrvikTest::Defaults(core));
    // Settles the preparation first, so that a raised flag later can come from a block alone.
    core.UpdateOutputs();
    EXPECT_FALSE(core.AreParamsChanged());
    OrvikTest::ProcessMono(core, OrvikTest::Noise(64));
    EXPECT_FALSE(core.AreParamsChanged());
    // A single entry means constant values for the block. Compared with the defaults it changes
    // the mid gain, from 0 to 3 dB, which is why curve 3 is checked at the end.
    const auto variations = OrvikTest::Variations({{0, 650, 1, 0, 3, 0}});
    OrvikTest::ProcessMono(core, OrvikTest::Noise(64), variations.get());
    // The block raises the flag but computes no curves for the test to see; the next UpdateOutputs
    // does that and marks the mid curve dirty.
    EXPECT_TRUE(core.AreParamsChanged());
    core.UpdateOutputs();
    EXPECT_TRUE(core.GetOutputCurvesDirtyFlags().GetAt(3)->IsDirty());
}

TEST(KestruneTest, FactoryPresetsAsGiven) {
    // Values are in parameter order: gain, frequency, bandwidth, low, mid, high.
    const struct {
        const char* name;
        float values[kKestruneParamsCount];
    } kPresets[] = {
        {"Guitar Speaker", {0, 876, 5, -6, 6, -40}},
        {"High Pass", {-40, 200, 1.71f, -40, -40, 40}},
        {"Low Pass", {-40, 6000, 3.75f, 40, -40, -40}},
        {"Metal", {0, 2400, 5, 5, -3, 4}},
        {"Mid Cut", {0, 748, 0.41f, 0, -40, 0}},
        {"Mid Cut 2", {0, 748, 0.21f, 0, -40, 0}},
        {"Mid Guitar", {0, 286, 2.36f, -40, 18, 6}},
        {"Old Speaker", {-4, 925, 4.35f, -40, 15, -28}},
        {"Resonator Filter", {-14, 472, 1.31f, 9, 23, -17}},
        {"Snare Mid", {0, 500, 1, -9, 12, 0}},
        {"Ultra Bass", {0, 280, 5, 15, 0, 0}},
    };
    CKestrune core;
    const auto& presets = core.GetLegacyPresets();
    ASSERT_EQ(presets.GetCount(), 11);
    EXPECT_EQ(presets.GetStoredCount(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(kPresets[i].name);
        const auto* preset = presets.Get(i);
        EXPECT_STREQ(preset->GetName(), kPresets[i].name);
        EXPECT_STREQ(preset->GetComment(), "");
        EXPECT_EQ(preset->GetType(), 0);
        // Guards the loop below, which reads one value for each parameter.
        ASSERT_EQ(preset->GetValues().GetCount(), kKestruneParamsCount);
        for (int k = 0; k < kKestruneParamsCount; ++k)
            EXPECT_EQ(preset->GetValues().GetValue(k), kPresets[i].values[k]) << k;
    }
    // A second core, alive just for this line, returns the same address, so the preset list is
    // shared and does not belong to an instance.
    EXPECT_EQ(&presets, &CKestrune().GetLegacyPresets());
}

TEST(KestruneTest, UpdateParamsWithOtherThanSixValuesChangesNothing) {
    // Seven values would be enough to fill all six parameters, yet they are refused as well: the
    // count has to match exactly.
    for (int count : {0, 5, 7}) {
        SCOPED_TRACE(count);
        CKestrune core;
        OrvikTest::Prepare(core, 44100.0, OrvikTest::Defaults(core));
        // Lowers the changed flag left by the preparation, so the check after the refused update
        // means something.
        core.UpdateOutputs();
        // A value of 12 everywhere would show at once if some of it were taken over: a pre-gain of
        // 12 dB alone makes the output about four times as large.
        CParamsValues wrong(count);
        for (int i = 0; i < count; ++i)
            wrong.SetValue(i, 12.0f);
        core.UpdateParams(wrong);
        EXPECT_FALSE(core.AreParamsChanged());
        const std::vector<float> input = OrvikTest::Noise(512, 0.5f);
        const std::vector<float> output = OrvikTest::ProcessMono(core, input);
        for (std::size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(output[i], input[i], 1e-6f) << i;
    }
}

TEST(KestruneTest, ShortVariationsAreProcessedAsNone) {
    CKestrune core;
    OrvikTest::Prepare(core, 44100.0, OrvikTest::Defaults(core));
    core.UpdateOutputs();
    // Each entry has five values instead of six. If they were used, the pre-gain would start at 12
    // dB and rise by 0.1 dB per sample, so unchanged noise shows that the whole set was ignored.
    const auto shortVariations = OrvikTest::Variations({{12, 650, 1, 12, 12}, {0.1f, 0, 0, 0, 0}});
    const std::vector<float> input = OrvikTest::Noise(512, 0.5f);
    const std::vector<float> output = OrvikTest::ProcessMono(core, input, shortVariations.get());
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(output[i], input[i], 1e-6f) << i;
    // The ignored variations must not announce a change either, or the next update would recompute
    // curves for nothing.
    EXPECT_FALSE(core.AreParamsChanged());
}

TEST(KestruneTest, FrequencyAboveHalfTheRateKeepsOutputsFiniteAt32kHz) {
    CKestrune core;
    // At 32 kHz half the rate is 16000 Hz, so the mid frequency of 22000 lies above it and so does
    // the upper corner, 22000 * 2^0.005 = 22076 Hz.
    const CParamsValues values = KestruneValues(0, 22000, 0.01f, 12, 12, 12);
    OrvikTest::Prepare(core, 32000.0, values);
    // The high shelf keeps its own limit, 20 Hz below half the rate.
    EXPECT_NEAR(Hz(core.GetHighBand().GetRampEntry(0).w, 32000.0), 15980.0, 0.01);
    std::vector<float> output = OrvikTest::ProcessMono(core, OrvikTest::Noise(8000, 0.5f));
    // Over 4000 samples the frequency falls by 1 Hz per sample to 18000, still above half the
    // rate, while the bandwidth grows from 0.01 to 4.01 octaves. The design limits are therefore
    // under strain for the whole ramp.
    const auto ramp = OrvikTest::Variations({{0, 22000, 0.01f, 12, 12, 12}, {0, -1, 0.001f, 0, 0, 0}});
    const std::vector<float> ramped = OrvikTest::ProcessMono(core, OrvikTest::Noise(4000, 0.5f), ramp.get());
    // Joins the steady and the ramped output so that one loop checks both.
    output.insert(output.end(), ramped.begin(), ramped.end());
    for (float y : output)
        ASSERT_TRUE(std::isfinite(y));
    core.UpdateOutputs();
    for (float f : {20.0f, 1000.0f, 15000.0f})
        EXPECT_TRUE(std::isfinite(core.GetOutputCurves().GetValue(1).GetValue(f))) << f;
}

TEST(KestruneTest, SilenceAfterTheTailIsSkippedToZeros) {
    CKestrune core;
    OrvikTest::Prepare(core, 44100.0, KestruneValues(0, 650, 1, 6, 6, 6));
    // Loud noise leaves history in the filters, which the silent block has to get rid of.
    OrvikTest::ProcessMono(core, OrvikTest::Noise(256, 0.5f));
    // Filled with ones, so that zeros afterwards prove that the core wrote the whole buffer.
    std::vector<float> out(256, 1.0f);
    Orvik::Audio::DSP::CAudioStream stream;
    stream.buffer = out.data();
    stream.length = 256;
    Orvik::Audio::DSP::CAudioStreams outputs(1, &stream);
    // The inputs stay unset, as on the silent path of CFilterHost::ProcessBlock, so the core has
    // to work from the outputs and the sample count.
    Orvik::Audio::DSP::CProcessData data;
    data.outputs = &outputs;
    data.samplesCount = 256;
    // False goes together with an output of zeros, already for the first silent block of 256
    // samples.
    EXPECT_FALSE(core.ProcessEmptyInput(data));
    for (float y : out)
        ASSERT_EQ(y, 0.0f);
    // The skipped stages start again from silence: an impulse gives the filters' own response.
    CKestrune fresh;
    // The same settings as the used core, so any difference between the two responses can come
    // just from history left behind by the noise.
    OrvikTest::Prepare(fresh, 44100.0, KestruneValues(0, 650, 1, 6, 6, 6));
    const std::vector<float> a = OrvikTest::ProcessMono(core, OrvikTest::Impulse(64));
    const std::vector<float> b = OrvikTest::ProcessMono(fresh, OrvikTest::Impulse(64));
    // Compares within a few units in the last place, which leaves room for rounding but not for a
    // leftover tail.
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_FLOAT_EQ(a[i], b[i]) << i;
}

} // namespace
} // namespace PluginsFilters
