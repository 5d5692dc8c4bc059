// Tests of the mixer channel: descriptions, the spread/pan/gain frame, the gain ramp, meters and
// their tail, "Reset Max", curves, copies and blocks it cannot process.
#include "PluginsFilters/StereoMixerChannel.h"

#include "Orvik/Audio/DSP/EmptyStreams.h"
#include "Orvik/Audio/DSP/Filters/FilterTestSupport.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace PluginsFilters {
namespace {

using OrvikTest::Channels;
using OrvikTest::ProcessBlock;
using OrvikTest::Values;

constexpr double kMixerChannelRate = 44100.0;

// A channel at 44.1 kHz with gain (dB), spread and pan (percent) and the reset switch.
void SetMixerChannel(CStereoMixerChannel& channel, float gain, float spread = 0.0f, float pan = 0.0f,
                     float reset = 0.0f) {
    OrvikTest::Prepare(channel, kMixerChannelRate, Values({gain, spread, pan, reset}));
}

// Output values are refreshed only on request, so each reading updates them first. The index
// counts three meters for the left side, then three for the right.
float MixerChannelOutput(CStereoMixerChannel& channel, int index) {
    channel.UpdateOutputs();
    return channel.GetOutputParamsValues().GetValue(index);
}

// Constant inputs make every sample of a block predictable, so the tests can work out gains and
// peaks by hand.
Channels MixerChannelConstant(float left, float right, int samples) {
    return {std::vector<float>(static_cast<std::size_t>(samples), left),
            std::vector<float>(static_cast<std::size_t>(samples), right)};
}

TEST(StereoMixerChannel, DescribesItsParametersOutputsAndCurves) {
    const CStereoMixerChannel channel;
    EXPECT_STREQ(channel.GetProductInfo().GetName(), "Mixer Channel");
    EXPECT_STREQ(channel.GetProductInfo().GetVersion(), "1");
    // Each row describes one parameter. The text column shows the format: the first three print a
    // sign and one decimal, while the switch rounds to a whole number.
    const struct {
        const char* name;
        int type;
        const char* unit;
        float min, max;
        const char* text; // of the value 12.34
    } kParams[] = {
        {"Gain", 2, "dB", -60, 60, "+12.3"},
        {"Spread", 2, "%", -100, 100, "+12.3"},
        {"Pan", 2, "%", -100, 100, "+12.3"},
        {"Reset Max", 3, "", 0, 1, "12"},
    };
    const auto& params = channel.GetInputParamsInfo();
    ASSERT_EQ(params.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kParams[i].name);
        const auto& info = *params.GetAt(i);
        EXPECT_STREQ(info.GetName(), kParams[i].name);
        EXPECT_EQ(info.GetType(), kParams[i].type);
        EXPECT_STREQ(info.GetUnit(), kParams[i].unit);
        EXPECT_EQ(info.GetMin(), kParams[i].min);
        EXPECT_EQ(info.GetMax(), kParams[i].max);
        EXPECT_EQ(info.GetDefault(), 0.0f);
        // The text is a new array owned by the caller, hence the delete[] in every round.
        char* text = nullptr;
        info.GetValueToText().ValueToText(12.34f, &text);
        EXPECT_STREQ(text, kParams[i].text);
        delete[] text;
    }
    const char* const kOutputs[] = {"Peak(L)", "Peak Hold(L)", "Max Peak(L)", "Peak(R)", "Peak Hold(R)", "Max Peak(R)"};
    const auto& outputs = channel.GetOutputParamsInfo();
    ASSERT_EQ(outputs.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(outputs.GetAt(i)->GetName(), kOutputs[i]);
        EXPECT_EQ(outputs.GetAt(i)->GetMin(), -60.0f);
        // Indices 2 and 5 are the maxima. Their range goes up to 10 dB so that they can show
        // overshoots, while peak and hold stop at 0 dB.
        EXPECT_EQ(outputs.GetAt(i)->GetMax(), i % 3 == 2 ? 10.0f : 0.0f);
    }
    const auto& curves = channel.GetOutputCurvesInfo();
    ASSERT_EQ(curves.GetCount(), 3);
    EXPECT_STREQ(curves.GetAt(2)->GetName(), "Frequency Response (Gain) 2");
    EXPECT_STREQ(curves.GetAt(0)->GetXInfo().GetName(), "Frequency");
    EXPECT_EQ(curves.GetAt(0)->GetYInfo().GetMax(), 1000.0f);
    EXPECT_EQ(channel.GetProcessInfo().GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(channel.GetProcessInfo().GetOutputsInfo().GetCount(), 2);
}

TEST(StereoMixerChannel, SpreadPanAndGainShapeTheFrame) {
    const float kLeft = 0.5f;
    const float kRight = 0.1f;
    const struct {
        float gain, spread, pan;
        float left, right;
    } kCases[] = {
        {0, 0, 0, kLeft, kRight},
        {0, 100, 0, (kLeft - kRight) / 2, (kRight - kLeft) / 2},  // side only
        {0, -100, 0, (kLeft + kRight) / 2, (kLeft + kRight) / 2}, // mid only: mono
        {0, 0, 100, 0.0f, kRight},                                // the louder side keeps its level
        {0, 0, -100, kLeft, 0.0f},
        {6.0206f, 0, 0, 2 * kLeft, 2 * kRight},
        {0, 50, 50, 0.5f * (kLeft - 0.5f * kRight) / 2.25f, 1.5f * (kRight - 0.5f * kLeft) / 2.25f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.gain << " dB, spread " << c.spread << ", pan " << c.pan);
        // A new channel for every case keeps the settings of one from reaching the next.
        CStereoMixerChannel channel;
        SetMixerChannel(channel, c.gain, c.spread, c.pan);
        const Channels out = ProcessBlock(channel, MixerChannelConstant(kLeft, kRight, 4), 2);
        EXPECT_NEAR(out[0][3], c.left, 1e-5f);
        EXPECT_NEAR(out[1][3], c.right, 1e-5f);
    }
}

// Without a sampling rate or parameters the channel has a gain of 1 and neither spread nor pan, so
// samples pass unchanged, which is why the comparison can be exact.
TEST(StereoMixerChannel, AFreshChannelPassesItsInputUntilParametersArrive) {
    CStereoMixerChannel channel;
    const Channels out = ProcessBlock(channel, MixerChannelConstant(0.25f, -0.5f, 8), 2);
    EXPECT_EQ(out[0][7], 0.25f);
    EXPECT_EQ(out[1][7], -0.5f);
    channel.UpdateOutputs();
    EXPECT_EQ(channel.GetOutputCurves().GetValue(0).GetValue(1000.0f), 1.0f);
}

// The ramp must be linear in decibels, not in amplitude, so each sample is converted back before
// it is compared.
TEST(StereoMixerChannel, GainRampIsAStraightLineInDecibels) {
    CStereoMixerChannel channel;
    SetMixerChannel(channel, 0.0f);
    constexpr int kSamples = 600;
    // 60 dB over 600 samples is 0.1 dB per sample: sample 0 stands at -60 dB and sample 37 at
    // -56.3 dB.
    const float step = 60.0f / kSamples;
    const auto variations = OrvikTest::Variations({{-60.0f, 0, 0, 0}, {step, 0, 0, 0}});
    const Channels out = ProcessBlock(channel, MixerChannelConstant(1.0f, 1.0f, kSamples), 2, variations.get());
    for (int n = 0; n < kSamples; n += 37) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(20.0 * std::log10(out[0][static_cast<std::size_t>(n)]), -60.0 + step * n, 0.01);
    }
    // After the block the channel keeps the value at the end of the ramp: -60 + 600 * 0.1 = 0 dB.
    EXPECT_NEAR(20.0 * std::log10(channel.GetGain()), 0.0, 0.01);
}

TEST(StereoMixerChannel, IgnoresParametersWithoutARateOrOfAnotherCount) {
    CStereoMixerChannel channel;
    // No sampling rate has been set yet, so the whole set is dropped and the gain stays at 1.
    channel.UpdateParams(Values({-20, 50, 50, 1}));
    EXPECT_EQ(channel.GetGain(), 1.0f);
    SetMixerChannel(channel, -20.0f, 10.0f, 20.0f);
    // Sets of three and of five values are both refused as a whole; not even their first value,
    // the gain of 6 dB, is taken over.
    channel.UpdateParams(Values({6, 0, 0}));
    channel.UpdateParams(Values({6, 0, 0, 0, 0}));
    // The getters return converted values: -20 dB reads as the factor 0.1, and 10 percent as 0.1.
    EXPECT_NEAR(channel.GetGain(), 0.1f, 1e-6f);
    EXPECT_NEAR(channel.GetSpread(), 0.1f, 1e-6f);
    EXPECT_NEAR(channel.GetPan(), 0.2f, 1e-6f);
    // The overall gain already contains the divisor for spread and pan: 0.1 / (1.1 * 1.2) is about
    // 0.0758.
    EXPECT_NEAR(channel.GetOverallGain(), 0.1f / (1.1f * 1.2f), 1e-6f);
}

// Each amplitude is read as 20 log10 of itself and limited to the meter's range: 2.0 is +6.02 dB,
// which only the maximum can show, and 10.0 would be 20 dB, which even the maximum limits to 10.
TEST(StereoMixerChannel, MetersReadPeakHoldAndMaximumInDecibels) {
    const struct {
        float amplitude;
        float peak, hold, max;
    } kCases[] = {
        {0.0f, -60, -60, -60}, // silence from the start
        {1.0f, 0, 0, 0},       {0.5f, -6.02f, -6.02f, -6.02f},
        {2.0f, 0, 0, 6.02f}, // above full scale: the peaks are clamped, the maximum is not
        {10.0f, 0, 0, 10},     {100.0f, 0, 0, 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.amplitude);
        CStereoMixerChannel channel;
        SetMixerChannel(channel, 0.0f);
        const auto sine = OrvikTest::Sine(1000.0, kMixerChannelRate, 4410, c.amplitude);
        ProcessBlock(channel, {sine, sine}, 2);
        // Both inputs carry the same sine, so the two groups of three outputs must read alike.
        for (int side = 0; side < 2; ++side) {
            EXPECT_NEAR(MixerChannelOutput(channel, side * 3 + 0), c.peak, 0.05f);
            EXPECT_NEAR(MixerChannelOutput(channel, side * 3 + 1), c.hold, 0.05f);
            EXPECT_NEAR(MixerChannelOutput(channel, side * 3 + 2), c.max, 0.05f);
        }
    }
}

// One loud block is followed by silence in steps. The peak falls at once, the hold waits 1.5 s
// before it falls, and the maximum stays.
TEST(StereoMixerChannel, PeakFallsAndHoldWaitsBeforeFalling) {
    CStereoMixerChannel channel;
    SetMixerChannel(channel, 0.0f);
    ProcessBlock(channel, MixerChannelConstant(1.0f, 1.0f, 64), 2);
    // Seconds become whole samples here; the meters advance only with processed samples, not with
    // real time.
    auto silence = [&](double seconds) {
        ProcessBlock(channel, MixerChannelConstant(0.0f, 0.0f, static_cast<int>(seconds * kMixerChannelRate)), 2);
    };
    silence(0.6);
    // 20 dB in 0.6 s is a release of about 33 dB per second.
    EXPECT_NEAR(MixerChannelOutput(channel, CStereoMixerChannel::kPeakL), -20.0f, 0.1f);
    EXPECT_NEAR(MixerChannelOutput(channel, CStereoMixerChannel::kPeakHoldL), 0.0f, 0.01f);
    silence(0.89); // 1.49 s of silence: still holding
    EXPECT_NEAR(MixerChannelOutput(channel, CStereoMixerChannel::kPeakHoldR), 0.0f, 0.01f);
    // The first 0.01 s completes the 1.5 s of hold; the following 0.8 s at 25 dB per second lower
    // the reading by 20 dB.
    silence(0.01 + 0.8); // the hold has ended, then 0.8 s of release
    EXPECT_NEAR(MixerChannelOutput(channel, CStereoMixerChannel::kPeakHoldR), -20.0f, 0.1f);
    EXPECT_NEAR(MixerChannelOutput(channel, CStereoMixerChannel::kMaxPeakR), 0.0f, 0.01f);
}

TEST(StereoMixerChannel, EveryChangeOfResetMaxClearsTheMaximum) {
    CStereoMixerChannel channel;
    SetMixerChannel(channel, 0.0f);
    // The quiet second block shows that the maximum keeps the earlier 0.5 and does not follow the
    // latest level of 0.1.
    auto peakThenQuiet = [&] {
        ProcessBlock(channel, MixerChannelConstant(0.5f, 0.5f, 16), 2);
        ProcessBlock(channel, MixerChannelConstant(0.1f, 0.1f, 16), 2);
    };
    // The other three values stay at 0, so only the switch can cause a difference.
    auto reset = [&](float value) { channel.UpdateParams(Values({0, 0, 0, value})); };
    peakThenQuiet();
    reset(1.0f); // on: cleared
    EXPECT_EQ(channel.GetMaxPeak(0), 0.0f);
    peakThenQuiet();
    // The value equals the previous one, so there is no edge and nothing is cleared.
    reset(1.0f); // held on: kept
    EXPECT_EQ(channel.GetMaxPeak(0), 0.5f);
    reset(0.0f); // off: cleared again
    EXPECT_EQ(channel.GetMaxPeak(1), 0.0f);
    channel.UpdateParams(Values({0, 0, 0})); // no fourth value: the switch is not read
    peakThenQuiet();
    // A second short set arrives after a maximum has been recorded; it must not count as a change
    // of the switch.
    channel.UpdateParams(Values({0, 0, 0}));
    EXPECT_EQ(channel.GetMaxPeak(1), 0.5f);
}

// The tail lasts as long as the slowest meter: 1.5 s of hold plus 70 dB at 25 dB per second, or
// 2.8 s. At 44100 Hz that makes 66150 + 123480 samples.
TEST(StereoMixerChannel, TailIsTheHoldAndSeventyDecibelsOfRelease) {
    CStereoMixerChannel channel;
    SetMixerChannel(channel, 0.0f);
    EXPECT_EQ(channel.GetTailSize(), 66150 + 123480);
    bool reset = false;
    channel.SetSamplingRate(48000.0, reset);
    // The tail is counted in samples, so a new rate changes it: 1.5 s and 2.8 s at 48000 Hz are
    // 72000 and 134400.
    EXPECT_EQ(channel.GetTailSize(), 72000 + 134400);
}

// Curve 0 shows the gain G alone. Curves 1 and 2 add the pan p as G (1 - p) / (1 + |p|) and G (1 +
// p) / (1 + |p|), so a pan of -50 percent gives 1.5 / 1.5 = 1 on the left and 0.5 / 1.5 = 1/3 on
// the right.
TEST(StereoMixerChannel, CurvesShowTheGainOfTheBandAndOfEachSide) {
    const struct {
        float gain, pan;
        float whole, left, right;
    } kCases[] = {
        {0, 0, 1, 1, 1},
        {6.0206f, 0, 2, 2, 2},
        {0, 100, 1, 0, 1},
        {0, -50, 1, 1, 1.0f / 3.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.gain << " dB, pan " << c.pan);
        CStereoMixerChannel channel;
        SetMixerChannel(channel, c.gain, 75.0f, c.pan); // the spread is not shown
        channel.UpdateOutputs();
        const auto& curves = channel.GetOutputCurves();
        // The curves are flat, so the frequency at which they are read does not matter.
        EXPECT_NEAR(curves.GetValue(0).GetValue(100.0f), c.whole, 1e-5f);
        EXPECT_NEAR(curves.GetValue(1).GetValue(100.0f), c.left, 1e-5f);
        EXPECT_NEAR(curves.GetValue(2).GetValue(5000.0f), c.right, 1e-5f);
    }
}

// A full pan to the right takes the left curve from 1 to 0 but leaves the gain and the right curve
// at their old values, so a single flag may be set.
TEST(StereoMixerChannel, FlagsOnlyTheCurvesThatChanged) {
    CStereoMixerChannel channel;
    SetMixerChannel(channel, 0.0f);
    auto& flags = channel.GetOutputCurvesDirtyFlags();
    // The flags are cleared after the setup, so that only the change of pan can set them.
    for (int i = 0; i < 3; ++i)
        flags.GetAt(i)->ClearDirty();
    channel.UpdateParams(Values({0, 0, 100, 0}));
    channel.UpdateOutputs();
    EXPECT_FALSE(flags.GetAt(0)->IsDirty());
    EXPECT_TRUE(flags.GetAt(1)->IsDirty());
    EXPECT_FALSE(flags.GetAt(2)->IsDirty()); // (1 + 1) G / 2 = G, as before
}

// Gain 0.5 with full pan to the right silences the left side and gives 0.5 on the right, so an
// input of 0.8 leaves as 0.4.
TEST(StereoMixerChannel, CloneProcessesAndDrawsAsItsSource) {
    CStereoMixerChannel source;
    SetMixerChannel(source, -6.0206f, 0.0f, 100.0f);
    ProcessBlock(source, MixerChannelConstant(0.8f, 0.8f, 32), 2);
    source.UpdateOutputs();
    std::unique_ptr<Orvik::Audio::DSP::IFilter> clone(source.Clone());
    // The curves start again and are published by the next output update.
    EXPECT_EQ(clone->GetOutputCurves().GetValue(2).GetValue(100.0f), 0.0f);
    // The clone is not prepared again, so its gain, pan and sampling rate must come from the copy.
    const Channels out = ProcessBlock(*clone, MixerChannelConstant(0.8f, 0.8f, 4), 2);
    EXPECT_NEAR(out[0][3], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1][3], 0.4f, 1e-6f);
    clone->UpdateOutputs();
    EXPECT_NEAR(clone->GetOutputCurves().GetValue(2).GetValue(100.0f), 0.5f, 1e-6f);
    // 0.4 is -7.96 dB.
    EXPECT_NEAR(clone->GetOutputParamsValues().GetValue(CStereoMixerChannel::kMaxPeakR), -7.96f, 0.01f);
    // The tail depends on the sampling rate, so equal tails show that the rate was copied too.
    EXPECT_EQ(clone->GetTailSize(), source.GetTailSize());
}

// The channel needs two inputs and two outputs; with fewer it clears the outputs it has and does
// not process the block.
TEST(StereoMixerChannel, BlocksWithTooFewStreamsLeaveSilence) {
    CStereoMixerChannel channel;
    SetMixerChannel(channel, 0.0f);
    const Channels oneIn = ProcessBlock(channel, {std::vector<float>(8, 1.0f)}, 2, nullptr, 7.0f);
    EXPECT_EQ(oneIn[0][5], 0.0f);
    EXPECT_EQ(oneIn[1][5], 0.0f);
    // Here both inputs are present and loud but there is just one output, so the zeros cannot come
    // from a silent input.
    const Channels oneOut = ProcessBlock(channel, MixerChannelConstant(1.0f, 1.0f, 8), 1, nullptr, 7.0f);
    EXPECT_EQ(oneOut[0][5], 0.0f);
}

// Processing must not allocate, because an allocation can block the audio thread for an unbounded
// time.
TEST(StereoMixerChannel, ProcessingAllocatesNothing) {
    CStereoMixerChannel channel;
    SetMixerChannel(channel, 0.0f);
    Channels in = MixerChannelConstant(0.3f, 0.2f, 256);
    Channels out = MixerChannelConstant(0.0f, 0.0f, 256);
    // Gain, spread and pan all ramp, so the per-sample path is covered as well as the one with
    // fixed values.
    const auto variations = OrvikTest::Variations({{0, 10, 0, 0}, {0.01f, 0.1f, 0.05f, 0}});
    OrvikTest::CPlanarStreams inputs(in);
    OrvikTest::CPlanarStreams outputs(out);
    const Orvik::Audio::DSP::CProcessData data = OrvikTest::Block(&inputs, outputs, 256, variations.get());
    // Created after all buffers, streams and variations, so that their allocations are not
    // counted.
    const OrvikTest::CAllocationCounter counter;
    channel.Process(data);
    // The output update is part of the measurement, so refreshing the meters and curves may not
    // allocate either.
    channel.UpdateOutputs();
    EXPECT_EQ(counter.Count(), 0);
}

} // namespace
} // namespace PluginsFilters
