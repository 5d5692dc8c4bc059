// Tests of the analyzer core: its filter descriptions, parameter handling (rate, clamping,
// triggers, stereo modes), the curves it publishes and their dirty flags, cloning, and the whole
// path through the bypass manager in the order a host calls it, measured by level.
#include "PluginsFilters/SondrelMulti.h"

#include "PluginsFilters/FilterHost.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using OrvikTest::CFilterHost;
using PluginsFilters::CSondrelMulti;

namespace {

constexpr float kMultiNaN = std::numeric_limits<float>::quiet_NaN();
// Taken from the core itself, so the expected levels below move with its floor.
constexpr float kMultiFloor = CSondrelMulti::kFloor;

// Turns a null text into an empty string, so an unset text compares as a string and is not passed
// to the std::string constructor.
std::string MultiText(const char* text) { return text != nullptr ? text : ""; }

// Interleaved stereo frames of a sine on each channel, continuing from sample `start`.
std::vector<float> Tone(int frames, double frequency, double sampleRate, float leftAmplitude, float rightAmplitude,
                        long start = 0) {
    std::vector<float> block(static_cast<std::size_t>(2 * frames));
    for (int j = 0; j < frames; ++j) {
        // The phase comes from the absolute sample number, so blocks join without a jump when the
        // caller advances start by the frames already made. A jump would spread the tone over
        // other bins and change the measured level.
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(start + j) / sampleRate;
        const auto sample = static_cast<float>(std::sin(phase));
        block[static_cast<std::size_t>(2 * j)] = leftAmplitude * sample;
        block[static_cast<std::size_t>(2 * j + 1)] = rightAmplitude * sample;
    }
    return block;
}

std::vector<float> Silence(int frames) { return std::vector<float>(static_cast<std::size_t>(2 * frames), 0.0f); }

// A core driven directly: parameter values set one by one, blocks of two separate channels.
class CDirectCore {
public:
    // The values begin as the defaults, but nothing is applied to the core yet. SetRate has to
    // come first, because the core ignores parameters until it has a sample rate.
    CDirectCore() : m_values(PluginsFilters::kSondrelMultiParamsCount, nullptr) {
        const auto& infos = m_core.GetInputParamsInfo();
        for (int i = 0; i < infos.GetCount(); ++i)
            m_values.SetValue(i, infos.GetAt(i)->GetDefault());
    }

    CSondrelMulti& Core() { return m_core; }

    // As streaming starts: the rate, then the current values.
    void SetRate(double sampleRate) {
        // With reset false the core does not configure its analyzers by itself: their size would
        // stay 0. The UpdateParams call after it is what sets them up.
        bool reset = false;
        m_core.SetSamplingRate(sampleRate, reset);
        m_core.UpdateParams(m_values);
    }

    // Sets one value and applies all of them.
    void Set(int index, float value) {
        // Each call hands over all twelve values, so the triggers see their old value again and
        // must not fire on it.
        m_values.SetValue(index, value);
        m_core.UpdateParams(m_values);
    }

    Orvik::Audio::DSP::CParamsValues& Values() { return m_values; }

    // Processes interleaved stereo frames as two strided streams, with the given variations.
    void Feed(std::vector<float>&& interleaved) { Feed(interleaved); }
    // The overload for temporaries ends up here, since a named rvalue reference is an lvalue.
    // Callers that reuse a block, or that pass variations, come here directly.
    void Feed(std::vector<float>& interleaved, const Orvik::Audio::DSP::IParamsVariations* variations = nullptr) {
        const int frames = static_cast<int>(interleaved.size() / 2);
        Orvik::Audio::DSP::CAudioStream streams[2];
        for (int channel = 0; channel < 2; ++channel)
            streams[channel].SetInterleavedChannel(interleaved.data(), channel, 2, frames);
        Orvik::Audio::DSP::CAudioStreams inputs(2, streams);
        // Input and output share the same streams and so the same memory, as with processing in
        // place: anything the core wrote would show up in the caller's block.
        Orvik::Audio::DSP::CAudioStreams outputs(2, streams);
        Orvik::Audio::DSP::CProcessData data;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.samplesCount = frames;
        data.paramsVariations = variations;
        m_core.Process(data);
    }

    // Reads the curve as last published. New audio shows up here only after UpdateOutputs.
    float Curve(int curve, float frequency) const {
        return m_core.GetOutputCurves().GetValue(curve).GetValue(frequency);
    }

    bool IsDirty(int curve) { return m_core.GetOutputCurvesDirtyFlags().GetAt(curve)->IsDirty(); }

    // Tests call this just before the step they examine, so a flag found set afterwards was raised
    // by that step.
    void ClearDirtyFlags() {
        auto& flags = m_core.GetOutputCurvesDirtyFlags();
        for (int i = 0; i < flags.GetCount(); ++i)
            flags.GetAt(i)->ClearDirty();
    }

private:
    CSondrelMulti m_core;
    Orvik::Audio::DSP::CParamsValues m_values;
};

// At 32 kHz and N = 512 a 1 kHz tone is centred on bin 16: a full-scale sine reads -6.04 dB there.
constexpr double kExactRate = 32000.0;
constexpr float kExactTone = 1000.0f;
constexpr float kHalfScaleLevel = -12.06f;    // a -6 dBFS sine
constexpr float kQuarterScaleLevel = -18.08f; // a -12 dBFS sine
constexpr float kLevelTolerance = 0.02f;

// A core at 32 kHz with the defaults and no release smoothing, so its curves follow each frame.
class SondrelMultiAt32k : public testing::Test {
protected:
    void SetUp() override {
        // The rate goes first: the Release value set on the next line would otherwise be ignored.
        m_core.SetRate(kExactRate);
        m_core.Set(PluginsFilters::kParamRelease, 0.0f);
    }

    // Two frames of the tone with the given channel amplitudes, then an output update.
    void Analyse(float left, float right) {
        // 1024 samples hold 32 whole periods of the tone, so calls in a row join smoothly although
        // each starts at phase 0. Two frame lengths also ensure that the newest complete
        // 512-sample frame holds nothing of an earlier signal.
        m_core.Feed(Tone(1024, kExactTone, kExactRate, left, right));
        m_core.Core().UpdateOutputs();
    }

    CDirectCore m_core;
};

} // namespace

TEST(SondrelMulti, DescribesItselfThroughTheFilterContract) {
    CSondrelMulti core;
    const auto& params = core.GetInputParamsInfo();
    const auto& expectedParams = PluginsFilters::GetSondrelMultiParamsInfo();
    ASSERT_EQ(params.GetCount(), 12);
    for (int i = 0; i < params.GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(MultiText(params.GetAt(i)->GetName()), MultiText(expectedParams.GetAt(i)->GetName()));
        EXPECT_EQ(params.GetAt(i)->GetDefault(), expectedParams.GetAt(i)->GetDefault());
        // Compares pointers: the core must own its descriptions and not hand out those of the
        // shared table.
        EXPECT_NE(params.GetAt(i), expectedParams.GetAt(i)); // a copy of its own
    }
    const auto& curves = core.GetOutputCurvesInfo();
    ASSERT_EQ(curves.GetCount(), 12);
    EXPECT_EQ(MultiText(curves.GetAt(7)->GetName()), "Max Spectrum(Avg))");
    EXPECT_EQ(core.GetOutputCurves().GetCount(), 12);
    EXPECT_EQ(core.GetOutputCurvesDirtyFlags().GetCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(core.GetOutputCurvesDirtyFlags().GetAt(i)->IsDirty());

    EXPECT_EQ(core.GetProcessInfo().GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(MultiText(core.GetProcessInfo().GetInputsInfo().GetAt(0)->GetName()), "Left");
    EXPECT_EQ(MultiText(core.GetProcessInfo().GetInputsInfo().GetAt(1)->GetName()), "Right");
    EXPECT_EQ(core.GetProcessInfo().GetOutputsInfo().GetCount(), 0);
    EXPECT_EQ(MultiText(core.GetProductInfo().GetName()), "Sondrel Dodod");
    EXPECT_EQ(MultiText(core.GetProductInfo().GetVersion()), "1.0");

    // The rest of the contract is empty: this core publishes curves only, so a host must accept
    // zero counts for output parameters, strings, surfaces and presets, and a null sync object.
    EXPECT_EQ(core.GetOutputParamsInfo().GetCount(), 0);
    EXPECT_EQ(core.GetOutputParamsValues().GetCount(), 0);
    EXPECT_EQ(core.GetOutputStringsInfo().GetCount(), 0);
    EXPECT_EQ(core.GetOutputSurfacesInfo().GetCount(), 0);
    EXPECT_EQ(core.GetOutputSurfaces().GetCount(), 0);
    EXPECT_EQ(core.GetLegacyPresets().GetCount(), 0);
    EXPECT_EQ(core.GetLatency(), 0);
    EXPECT_EQ(core.GetOutputDataSync(), nullptr);
}

TEST(SondrelMulti, ParametersBeforeASampleRateChangeNothing) {
    CSondrelMulti core;
    // Precision, Speed, both triggers and Stereo Mode differ from their defaults, so anything the
    // core took too early would show in the mode or the sizes.
    float values[12] = {10.0f, 200.0f, 0.0f, 300.0f, 0.0f, -120.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f};
    core.UpdateParams(Orvik::Audio::DSP::CParamsValues(12, values));
    EXPECT_EQ(core.GetStereoMode(), PluginsFilters::kStereoModeStereo);
    EXPECT_EQ(core.GetAnalyzer(0).GetSize(), 0);
    EXPECT_EQ(core.GetAnalyzer(1).GetSize(), 0);
    // The triggers' states were not taken either: the first update after the rate is set sees
    // them as edges.
    bool reset = false;
    // Setting the rate without a reset does not bring back the values refused earlier. The sizes
    // stay 0 until the caller sends the parameters again.
    core.SetSamplingRate(44100.0, reset);
    EXPECT_EQ(core.GetAnalyzer(0).GetSize(), 0);
    core.UpdateParams(Orvik::Audio::DSP::CParamsValues(12, values));
    EXPECT_EQ(core.GetStereoMode(), PluginsFilters::kStereoModeMidSide);
    EXPECT_EQ(core.GetAnalyzer(0).GetSize(), 16384);
}

TEST(SondrelMulti, TheDefaultsAt44100GiveSize512AndATailOf133324Samples) {
    CSondrelMulti core;
    // With reset true the core applies its defaults at once. No UpdateParams follows, yet both
    // analyzers have a size and the tail is known.
    bool reset = true;
    core.SetSamplingRate(44100.0, reset);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(core.GetAnalyzer(i).GetSize(), 512);
        EXPECT_EQ(core.GetAnalyzer(i).GetOverlap(), 1);
        EXPECT_EQ(core.GetAnalyzer(i).GetFloor(), kMultiFloor);
        EXPECT_EQ(core.GetAnalyzer(i).GetStartOffset(), 0.0f);
    }
    // Ten releases of 13230 samples plus two frames of 512: 132300 + 1024.
    EXPECT_EQ(core.GetTailSize(), 133324);
}

// The out-of-range cases show the clamp at work inside the core: 1e30 acts as precision 10, -3e9
// and NaN as 1, a speed of 1e9 as 200 and a NaN speed as 0. One core goes through all cases, so
// sizes are also changed up and down in between.
TEST(SondrelMulti, PrecisionAndSpeedSetSizeAndOverlapWithinTheirRanges) {
    struct SCase {
        float precision;
        float speed;
        int size;
        int overlap;
    };
    const SCase cases[] = {
        {1.0f, 100.0f, 32, 1},     {10.0f, 100.0f, 16384, 4},  {5.9f, 100.0f, 512, 1},  {10.0f, 200.0f, 16384, 7},
        {10.0f, 0.0f, 16384, 1},   {0.0f, 100.0f, 32, 1},      {-3e9f, 100.0f, 32, 1},  {11.0f, 100.0f, 16384, 4},
        {1e30f, 100.0f, 16384, 4}, {kMultiNaN, 100.0f, 32, 1}, {10.0f, 1e9f, 16384, 7}, {10.0f, kMultiNaN, 16384, 1},
    };
    CDirectCore core;
    core.SetRate(44100.0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.precision << " " << c.speed);
        // Applying Speed computes an overlap for the previous size. Setting Precision then
        // recomputes it, since the overlap depends on both, and only that final state is checked.
        core.Set(PluginsFilters::kParamSpeed, c.speed);
        core.Set(PluginsFilters::kParamPrecision, c.precision);
        EXPECT_EQ(core.Core().GetAnalyzer(0).GetSize(), c.size);
        EXPECT_EQ(core.Core().GetAnalyzer(0).GetOverlap(), c.overlap);
        EXPECT_EQ(core.Core().GetAnalyzer(1).GetSize(), c.size);
    }
}

// Audio threads must not wait for the heap, so once the core is configured, taking blocks,
// applying values and publishing have to work in the memory already held. Every stereo mode gets
// its own core, because each routes the channels differently.
TEST(SondrelMulti, ProcessingParameterUpdatesAndPublishingAllocateNothing) {
    for (const float mode : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(mode);
        CDirectCore core;
        core.SetRate(44100.0);
        // The largest transform, set before counting begins, so the memory it needs is already
        // there.
        core.Set(PluginsFilters::kParamPrecision, 10.0f);
        core.Set(PluginsFilters::kParamStereoMode, mode);
        // Every block carries the values again, as blocks with automation do.
        Orvik::Audio::DSP::CParamsVariations variations(PluginsFilters::kSondrelMultiParamsCount);
        variations.SetValues(0, core.Values());
        variations.SetCount(1);
        std::vector<float> block = Tone(882, 1000.0, 44100.0, 0.5f, 0.25f);
        // One block and one publication run before the counter exists, which keeps anything set up
        // on first use out of the count.
        core.Feed(block, &variations);
        core.Core().UpdateOutputs();

        const OrvikTest::CAllocationCounter counter;
        // 50 blocks of 882 frames are 44100 samples. With an overlap of 4 a frame is due every
        // 16384 / 4 = 4096 samples, so about ten transforms fall inside the counted stretch and
        // not just buffering.
        for (int b = 0; b < 50; ++b) {
            core.Feed(block, &variations);
            core.Core().UpdateOutputs();
        }
        EXPECT_EQ(counter.Count(), 0);
    }
}

TEST(SondrelMulti, AbsThresholdAtItsMinimumShowsEverythingAboveTheFloor) {
    CDirectCore core;
    core.SetRate(44100.0);
    EXPECT_FLOAT_EQ(core.Core().GetAnalyzer(0).GetAbsoluteThreshold(), 1e-20f);
    core.Set(PluginsFilters::kParamAbsThreshold, -119.0f);
    EXPECT_EQ(core.Core().GetAnalyzer(0).GetAbsoluteThreshold(), std::pow(10.0f, -119.0f * 0.1f));
    core.Set(PluginsFilters::kParamAbsThreshold, -500.0f); // clamped to -120: off again
    EXPECT_FLOAT_EQ(core.Core().GetAnalyzer(0).GetAbsoluteThreshold(), 1e-20f);
    // The threshold is still switched on. It shows everything because its value has dropped to the
    // floor's power, 1e-20, where -119 dB gives about 1.26e-12.
    EXPECT_TRUE(core.Core().GetAnalyzer(0).IsAbsoluteThresholdOn());
}

// With no release smoothing the silent channel sits exactly on the floor, which allows exact
// comparison there, while the tone's level needs a tolerance.
TEST_F(SondrelMultiAt32k, StereoModeFeedsLeftAndRightToTheTwoAnalyzers) {
    Analyse(0.5f, 0.0f);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstant1, kExactTone), kHalfScaleLevel, kLevelTolerance);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveMax1, kExactTone), kHalfScaleLevel, kLevelTolerance);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveAverage1, kExactTone), kHalfScaleLevel, kLevelTolerance);
    EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveInstant2, kExactTone), kMultiFloor);
    EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveMax2, kExactTone), kMultiFloor);
    // The mean and the maximum of the two channels.
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstantAvg, kExactTone), (kHalfScaleLevel + kMultiFloor) / 2, 0.02f);
    // The averaged curve is a mean of decibel values, not of powers: (-12.06 - 200) / 2 = -106.03.
    // The maximum ignores the silent channel and stays at -12.06.
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstantMax, kExactTone), kHalfScaleLevel, kLevelTolerance);

    m_core.Set(PluginsFilters::kParamResetPeak, 1.0f); // drop the left tone's peak
    Analyse(0.0f, 0.25f);
    // The left analyzer got silence this time and has no release, so its curve is at the floor
    // after a single update.
    EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveInstant1, kExactTone), kMultiFloor);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstant2, kExactTone), kQuarterScaleLevel, kLevelTolerance);
}

// A tone on both channels keeps its level, as (0.5 + 0.5) / 2 = 0.5. On the left only, the mean is
// 0.25 and the level drops by 6.02 dB to -18.08.
TEST_F(SondrelMultiAt32k, MonoModeAnalysesTheMeanOfTheChannels) {
    m_core.Set(PluginsFilters::kParamStereoMode, 1.0f);
    Analyse(0.5f, 0.5f);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstant1, kExactTone), kHalfScaleLevel, kLevelTolerance);
    Analyse(0.5f, 0.0f);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstant1, kExactTone), kQuarterScaleLevel, kLevelTolerance);
    EXPECT_EQ(m_core.Core().GetAnalyzer(1).GetSamplesSinceUpdate(), 0); // analyzer 2 takes nothing
}

// Mid is half the sum and side half the difference. Equal channels cancel in the side, which then
// reads the floor; 0.5 on the left alone gives 0.25 in both, hence -18.08 twice.
TEST_F(SondrelMultiAt32k, MidSideModeAnalysesMidAndSide) {
    m_core.Set(PluginsFilters::kParamStereoMode, 2.0f);
    Analyse(0.5f, 0.5f);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstant1, kExactTone), kHalfScaleLevel, kLevelTolerance);
    EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveInstant2, kExactTone), kMultiFloor);
    // A signal on the left only is as loud in the side as in the mid.
    Analyse(0.5f, 0.0f);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstant1, kExactTone), kQuarterScaleLevel, kLevelTolerance);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstant2, kExactTone), kQuarterScaleLevel, kLevelTolerance);
}

TEST_F(SondrelMultiAt32k, AStereoModeOutsideTheModesFeedsNeitherAnalyzer) {
    // These become the modes 3, -1, 1000000000 and INT_MIN. A small negative such as -0.7 would
    // not serve here, since it rounds to 0, which is stereo.
    for (const float mode : {3.0f, -1.6f, 1e9f, kMultiNaN}) {
        SCOPED_TRACE(mode);
        m_core.Set(PluginsFilters::kParamStereoMode, mode);
        // Publishing sets the analyzers' sample counts back to zero, so a count still at zero
        // after the feed proves that the block was not taken.
        m_core.Core().UpdateOutputs();
        m_core.Feed(Tone(1024, kExactTone, kExactRate, 0.5f, 0.5f));
        EXPECT_EQ(m_core.Core().GetAnalyzer(0).GetSamplesSinceUpdate(), 0);
        EXPECT_EQ(m_core.Core().GetAnalyzer(1).GetSamplesSinceUpdate(), 0);
    }
}

TEST_F(SondrelMultiAt32k, FewerThanTwoInputStreamsFeedNothing) {
    // Non-zero samples in a valid stream: the block is left out because of the number of streams,
    // not because it is empty.
    std::vector<float> samples(512, 0.5f);
    Orvik::Audio::DSP::CAudioStream stream;
    stream.buffer = samples.data();
    stream.length = 512;
    Orvik::Audio::DSP::CAudioStreams one(1, &stream);
    Orvik::Audio::DSP::CAudioStreams none(0, nullptr);
    // Clears the sample counts first, as the checks below read zero as nothing taken.
    m_core.Core().UpdateOutputs();
    for (auto* inputs : {&one, &none}) {
        Orvik::Audio::DSP::CProcessData data;
        data.inputs = inputs;
        data.outputs = &one;
        data.samplesCount = 512;
        m_core.Core().Process(data);
        EXPECT_EQ(m_core.Core().GetAnalyzer(0).GetSamplesSinceUpdate(), 0);
        EXPECT_EQ(m_core.Core().GetAnalyzer(1).GetSamplesSinceUpdate(), 0);
    }
}

// A reset follows a change of the trigger in either direction, 0 to 1 as well as 1 to 0, and
// repeating a value does nothing. Going from 0.7 to 0.5 also counts as a change. The reset sets
// the peak to the current curve, not to the floor.
TEST_F(SondrelMultiAt32k, EachEdgeOfResetPeakResetsThePeakCurves) {
    const auto loudThenQuiet = [this] {
        Analyse(0.5f, 0.5f);
        Analyse(0.25f, 0.25f);
    };
    loudThenQuiet();
    // Peak Reset is at its default of 0 dB/s, so the peak never falls by itself and still shows
    // the louder tone.
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveMax1, kExactTone), kHalfScaleLevel, kLevelTolerance);

    struct SStep {
        float resetPeak;
        bool resets;
    };
    const SStep steps[] = {{1.0f, true}, {1.0f, false}, {0.0f, true}, {0.0f, false}, {0.7f, true}, {0.5f, true}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.resetPeak);
        // Lifts the peak to -12.06 and leaves the current curve at -18.08 before each step, so
        // every step starts alike whether or not the one before it reset the peak.
        loudThenQuiet();
        m_core.Set(PluginsFilters::kParamResetPeak, step.resetPeak);
        // The reset reaches the published curve with this update. No audio comes in between, so
        // -18.08 can only come from the curve already there.
        m_core.Core().UpdateOutputs();
        const float expected = step.resets ? kQuarterScaleLevel : kHalfScaleLevel;
        EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveMax1, kExactTone), expected, kLevelTolerance);
        EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveMax2, kExactTone), expected, kLevelTolerance);
    }
}

// Each Analyse publishes once and so counts as one update in the average, although it feeds two
// frames. Nothing was published before the first tone, so the floor does not enter the mean.
TEST_F(SondrelMultiAt32k, EachEdgeOfResetAverageRestartsTheAverageCurves) {
    Analyse(0.5f, 0.5f);
    Analyse(0.5f, 0.5f);
    Analyse(0.25f, 0.25f);
    // The mean of three updates in dB.
    const float mixed = (2 * kHalfScaleLevel + kQuarterScaleLevel) / 3;
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveAverage1, kExactTone), mixed, kLevelTolerance);

    for (const float resetAverage : {1.0f, 0.0f}) {
        SCOPED_TRACE(resetAverage);
        // Makes the loud tone the current curve, because a restart begins the average from that
        // curve and counts it as the first value.
        Analyse(0.5f, 0.5f);
        m_core.Set(PluginsFilters::kParamResetAverage, resetAverage);
        Analyse(0.25f, 0.25f);
        // Restarted from the loud curve, then one quiet update.
        const float restarted = (kHalfScaleLevel + kQuarterScaleLevel) / 2;
        EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveAverage1, kExactTone), restarted, kLevelTolerance);
        EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveAverage2, kExactTone), restarted, kLevelTolerance);
    }
    // Leaving the trigger where it is restarts nothing.
    m_core.Set(PluginsFilters::kParamResetAverage, 0.0f);
    Analyse(0.25f, 0.25f);
    // The average goes on from the restart in the second pass: one loud and two quiet updates,
    // (-12.06 - 36.16) / 3 = -16.07.
    const float continued = (kHalfScaleLevel + 2 * kQuarterScaleLevel) / 3;
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveAverage1, kExactTone), continued, kLevelTolerance);
}

TEST_F(SondrelMultiAt32k, DirtyFlagsFollowTheAnalyzersThatChanged) {
    m_core.Set(PluginsFilters::kParamStereoMode, 1.0f);
    // Setting the mode has already raised flags on the combined curves. Publishing once and
    // clearing gives the checks below a clean start.
    m_core.Core().UpdateOutputs();
    m_core.ClearDirtyFlags();

    // Nothing new: nothing flagged.
    m_core.Core().UpdateOutputs();
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(m_core.IsDirty(i)) << i;

    // In mono mode only analyzer 1 takes frames.
    m_core.Feed(Tone(512, kExactTone, kExactRate, 0.5f, 0.5f));
    m_core.Core().UpdateOutputs();
    for (int i = 0; i < 12; ++i) {
        // Curves 3 to 5 belong to analyzer 2. The other nine are flagged, the combined ones
        // included, because in mono they are bound to analyzer 1 alone.
        const bool analyzer2 = i >= PluginsFilters::kCurveInstant2 && i <= PluginsFilters::kCurveAverage2;
        EXPECT_EQ(m_core.IsDirty(i), !analyzer2) << i;
    }

    // Changing the mode rebinds the combined curves, which are flagged at once.
    m_core.ClearDirtyFlags();
    // No UpdateOutputs follows: the flags come from the parameter update itself, as the combined
    // curves now depend on a different set of analyzers even without new audio.
    m_core.Set(PluginsFilters::kParamStereoMode, 2.0f);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m_core.IsDirty(i), i >= PluginsFilters::kCurveInstantAvg) << i;
    m_core.ClearDirtyFlags();
    // Stereo and mid-side both combine the two analyzers, so this switch leaves the binding alone
    // and raises no flag.
    m_core.Set(PluginsFilters::kParamStereoMode, 0.0f); // stereo binds like mid-side
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(m_core.IsDirty(i)) << i;
}

TEST_F(SondrelMultiAt32k, InMonoModeTheCombinedCurvesAreTheMonoAnalysis) {
    Analyse(0.5f, 0.5f); // both analyzers hold the tone
    m_core.Set(PluginsFilters::kParamStereoMode, 1.0f);
    Analyse(0.25f, 0.25f);
    // Two frequencies away from the tone as well, so the curves are compared along their length
    // and not just at the peak.
    const float frequencies[] = {100.0f, kExactTone, 5000.0f};
    for (const float frequency : frequencies) {
        SCOPED_TRACE(frequency);
        const float instant = m_core.Curve(PluginsFilters::kCurveInstant1, frequency);
        const float peak = m_core.Curve(PluginsFilters::kCurveMax1, frequency);
        const float average = m_core.Curve(PluginsFilters::kCurveAverage1, frequency);
        // Exact equality is meant: the combined curve has to follow analyzer 1 alone. A mean with
        // the resting analyzer 2 at -200 dB would lie far lower.
        EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveInstantAvg, frequency), instant);
        EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveInstantMax, frequency), instant);
        EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveMaxAvg, frequency), peak);
        EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveMaxMax, frequency), peak);
        EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveAverageAvg, frequency), average);
        EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveAverageMax, frequency), average);
        // Analyzer 2 rests: its current and average curves at the floor, its peak where it was.
        EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveInstant2, frequency), kMultiFloor);
        EXPECT_EQ(m_core.Curve(PluginsFilters::kCurveAverage2, frequency), kMultiFloor);
    }
    // The peak of analyzer 2 survives the switch, since switching modes does not reset it and it
    // does not fall at 0 dB/s.
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveMax2, kExactTone), kHalfScaleLevel, kLevelTolerance);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstantAvg, kExactTone), kQuarterScaleLevel, kLevelTolerance);

    // Back in stereo mode the combinations take analyzer 2 again.
    m_core.Set(PluginsFilters::kParamStereoMode, 0.0f);
    // Analyzer 2 now gets the silent right channel and counts again: (-18.08 - 200) / 2 = -109.04.
    // Were the mono binding still in force, this would read -18.08.
    Analyse(0.25f, 0.0f);
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstantAvg, kExactTone), (kQuarterScaleLevel + kMultiFloor) / 2,
                0.02f);
}

TEST_F(SondrelMultiAt32k, ACloneHasNewAnalyzersConfiguredByItsNextUpdate) {
    m_core.Set(PluginsFilters::kParamStereoMode, 1.0f);
    Analyse(0.5f, 0.5f);
    // Clone hands its caller the ownership of a new filter, so it goes straight into a unique_ptr.
    std::unique_ptr<Orvik::Audio::DSP::IFilter> clone(m_core.Core().Clone());
    // A reference cast throws if the clone is of another type, which fails the test before
    // anything is read from it.
    auto& copy = dynamic_cast<CSondrelMulti&>(*clone);
    EXPECT_EQ(copy.GetStereoMode(), PluginsFilters::kStereoModeMono);
    EXPECT_EQ(copy.GetSamplingRate(), kExactRate);
    // Neither analyzer is copied: no size and no tail until the parameters come again.
    EXPECT_EQ(copy.GetAnalyzer(0).GetSize(), 0);
    EXPECT_EQ(copy.GetAnalyzer(1).GetSize(), 0);
    EXPECT_EQ(copy.GetTailSize(), 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(&copy.GetOutputCurves().GetValue(i), &m_core.Core().GetOutputCurves().GetValue(i)) << i;

    // UpdateParams is enough to make the clone work. It took over the sample rate, so
    // SetSamplingRate need not be called again.
    copy.UpdateParams(m_core.Values());
    EXPECT_EQ(copy.GetAnalyzer(0).GetSize(), 512);
    EXPECT_EQ(copy.GetTailSize(), m_core.Core().GetTailSize());

    // The copy analyses on its own: what it takes does not reach the source.
    std::vector<float> quiet = Tone(1024, kExactTone, kExactRate, 0.25f, 0.25f);
    Orvik::Audio::DSP::CAudioStream streams[2];
    for (int channel = 0; channel < 2; ++channel)
        streams[channel].SetInterleavedChannel(quiet.data(), channel, 2, 1024);
    Orvik::Audio::DSP::CAudioStreams inputs(2, streams);
    Orvik::Audio::DSP::CProcessData data;
    data.inputs = &inputs;
    // Passing the inputs as outputs is fine, because the core writes no audio.
    data.outputs = &inputs;
    data.samplesCount = 1024;
    copy.Process(data);
    copy.UpdateOutputs();
    EXPECT_NEAR(copy.GetOutputCurves().GetValue(PluginsFilters::kCurveInstantMax).GetValue(kExactTone),
                kQuarterScaleLevel, kLevelTolerance);
    // The quiet tone went to the copy only. Shared analyzers or curves would make the source read
    // -18.08 here.
    EXPECT_NEAR(m_core.Curve(PluginsFilters::kCurveInstantMax, kExactTone), kHalfScaleLevel, kLevelTolerance);
}

// The whole path at 44.1 kHz: the host's creation, streaming start, blocks through the bypass
// manager with the default 50-per-second publication.
class SondrelMultiThroughTheHost : public testing::Test {
protected:
    static constexpr double kRate = 44100.0;
    // 441 samples are 10 ms, so at 50 publications a second the curves are renewed about every
    // second block.
    static constexpr int kBlock = 441;
    // Point 12 of the curves: 12 · 44100 / 512 Hz, the bin a 1 kHz tone peaks on.
    static constexpr float kBin12 = 12.0f * 44100.0f / 512.0f;

    // The core comes from the product's own factory, as in a host, and is started at once, so each
    // test begins with a running stream.
    SondrelMultiThroughTheHost() : m_host(OrvikExt::DXPlugin::GetPluginProduct().CreateCore()) { m_host.Start(kRate); }

    void PlayTone(int blocks, float left, float right) {
        for (int b = 0; b < blocks; ++b) {
            m_host.ProcessBlock(Tone(kBlock, 1000.0, kRate, left, right, m_position));
            // Advances in frames, not in interleaved values, so the next block continues the sine
            // where this one stopped.
            m_position += kBlock;
        }
    }

    CFilterHost m_host;
    long m_position = 0;
};

TEST_F(SondrelMultiThroughTheHost, ALeftToneShowsInChannelOneOnly) {
    // 100 blocks are one second, long enough for the curves to settle.
    PlayTone(100, 0.5f, 0.0f);
    for (const int curve : {PluginsFilters::kCurveInstant1, PluginsFilters::kCurveMax1}) {
        SCOPED_TRACE(curve);
        EXPECT_TRUE(m_host.TakePublished(curve));
        const float atPeak = m_host.CurveValue(curve, kBin12);
        // Lower than the -12.06 dB of the 32 kHz tests because 1 kHz is at 1000 / 86.13 = 11.61
        // bins here: the nearest point, bin 12, is 0.39 bin away from the tone.
        EXPECT_NEAR(atPeak, -12.9f, 0.3f);
        EXPECT_GT(atPeak, m_host.CurveValue(curve, 11.0f * 44100.0f / 512.0f));
        EXPECT_GT(atPeak, m_host.CurveValue(curve, 13.0f * 44100.0f / 512.0f));
    }
    // The average started from the floor with the first publication, so it lies below the tone;
    // restarting it once the tone runs brings it to the tone's level.
    EXPECT_LT(m_host.CurveValue(PluginsFilters::kCurveAverage1, kBin12), -14.0f);
    // The trigger starts at 0, so moving it to 1 is the change that restarts the average.
    m_host.SetParam(PluginsFilters::kParamResetAverage, 1.0f);
    PlayTone(50, 0.5f, 0.0f);
    EXPECT_TRUE(m_host.TakePublished(PluginsFilters::kCurveAverage1));
    EXPECT_NEAR(m_host.CurveValue(PluginsFilters::kCurveAverage1, kBin12), -12.9f, 0.3f);

    for (const int curve :
         {PluginsFilters::kCurveInstant2, PluginsFilters::kCurveMax2, PluginsFilters::kCurveAverage2}) {
        SCOPED_TRACE(curve);
        EXPECT_NEAR(m_host.CurveValue(curve, kBin12), kMultiFloor, 1e-3f);
    }
    // The audio passes the core untouched: it declares no outputs and writes none.
    for (const float sample : m_host.GetOutput())
        EXPECT_EQ(sample, 0.0f);
}

TEST_F(SondrelMultiThroughTheHost, AfterTheInputStopsTheCurvesFallToTheFloorWithinTheTail) {
    PlayTone(20, 0.5f, 0.5f);
    // Makes sure the curve has risen first; otherwise reaching the floor later would prove
    // nothing.
    ASSERT_GT(m_host.CurveValue(PluginsFilters::kCurveInstant1, kBin12), -20.0f);
    const int tail = m_host.GetFilter().GetTailSize();
    ASSERT_EQ(tail, 133324);
    int processed = 0;
    // 133324 / 441 is 302.3, so 303 blocks run. The last begins inside the tail and must still
    // return true, although it ends beyond it.
    while (processed < tail) {
        EXPECT_TRUE(m_host.ProcessBlock(Silence(kBlock)));
        processed += kBlock;
    }
    EXPECT_FALSE(m_host.ProcessBlock(Silence(kBlock))); // the tail is over
    // Publishes by hand, so the final state is read without depending on where the 50-per-second
    // timing last fell.
    m_host.Publish();
    EXPECT_EQ(m_host.CurveValue(PluginsFilters::kCurveInstant1, kBin12), kMultiFloor);
    EXPECT_EQ(m_host.CurveValue(PluginsFilters::kCurveInstant2, kBin12), kMultiFloor);
}

TEST_F(SondrelMultiThroughTheHost, WhileBypassedTheCoreAnalysesSilence) {
    PlayTone(20, 0.5f, 0.5f);
    m_host.SetBypass(true);
    // 400 · 441 = 176400 samples, more than the tail of 133324, so a core that receives only
    // silence has had time to reach the floor exactly. The tone goes on at the host's input
    // meanwhile.
    PlayTone(400, 0.5f, 0.5f); // about 4 s: the release brings the curves to the floor
    EXPECT_EQ(m_host.CurveValue(PluginsFilters::kCurveInstant1, kBin12), kMultiFloor);
    m_host.SetBypass(false);
    // 200 ms of tone after the bypass ends brings the level back, so the core must start analysing
    // again without being restarted.
    PlayTone(20, 0.5f, 0.5f);
    EXPECT_NEAR(m_host.CurveValue(PluginsFilters::kCurveInstant1, kBin12), -12.9f, 0.3f);
}

TEST_F(SondrelMultiThroughTheHost, WhiteNoiseGivesAFlatAverageAndTheSlopeTiltsIt) {
    // No smoothing and a new frame for every publication, so each update adds one frame.
    m_host.SetParam(PluginsFilters::kParamRelease, 0.0f);
    // A fixed seed makes the generator give the same sequence in every run, so the tolerances
    // below do not pass or fail by chance.
    std::mt19937 generator(7u);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    const auto playNoise = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            // Both channels get their own noise. In the default stereo mode the curve read below
            // depends on the left one only.
            std::vector<float> block(2 * kBlock);
            for (float& sample : block)
                sample = noise(generator);
            m_host.ProcessBlock(block);
        }
    };
    // Bins are 44100 / 512 = 86.13 Hz apart, and reading exactly on a bin avoids values taken
    // between two points.
    const auto averageAt = [&](int bin) {
        return m_host.CurveValue(PluginsFilters::kCurveAverage1, static_cast<float>(bin) * 44100.0f / 512.0f);
    };
    const int bins = dynamic_cast<CSondrelMulti&>(m_host.GetFilter()).GetAnalyzer(0).GetBinCount();
    ASSERT_EQ(bins, 256);

    // Fills the analyzers with noise before the average restarts. It begins from the current
    // curve, and beginning at the floor would pull the mean down for a long time.
    playNoise(10);
    m_host.SetParam(PluginsFilters::kParamResetAverage, 1.0f);
    // 12 seconds, about 600 publications. A single noise spectrum varies by many dB from bin to
    // bin, and only a long average comes within 1 dB of flat.
    playNoise(1200);
    double mean = 0.0;
    // Bin 0, the constant part of the signal, is left out, so 255 bins are summed and the divisor
    // is bins - 1.
    for (int bin = 1; bin < bins; ++bin)
        mean += averageAt(bin);
    mean /= bins - 1;
    for (int bin = 1; bin < bins; ++bin)
        EXPECT_NEAR(averageAt(bin), mean, 1.0) << bin;

    // 3 dB per octave: four octaves from bin 8 to bin 128 rise by 12 dB.
    m_host.SetParam(PluginsFilters::kParamSlope, 3.0f);
    // Moving the trigger back from 1 to 0 is a change too and restarts the average. Without it,
    // the 600 untilted updates would flatten the slope being measured.
    m_host.SetParam(PluginsFilters::kParamResetAverage, 0.0f);
    playNoise(1200);
    // Checks differences between bins, so the overall level of the noise does not matter. A
    // doubling of the bin number is an octave: 8 to 128 is four of them, 32 to 64 on the next line
    // is one.
    EXPECT_NEAR(averageAt(128) - averageAt(8), 12.0, 1.5);
    EXPECT_NEAR(averageAt(64) - averageAt(32), 3.0, 1.5);
}
