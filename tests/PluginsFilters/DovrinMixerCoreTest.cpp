// Tests of the multiband mixer core: the splitter's parameter layout and clamps, flat recombination,
// crossover ramps, band switches and their fades, the empty-input path, copies, and the curves.
#include "PluginsFilters/DovrinMixerCore.h"

#include "Orvik/Audio/DSP/Filters/FilterTestSupport.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace PluginsFilters {
namespace {

using Orvik::Audio::DSP::CMultibandSplitter;
using Orvik::Audio::DSP::CParamsValues;
using OrvikTest::Channels;
using OrvikTest::ProcessBlock;

// Exercises the mixer core through its parameters and checks the audio, the band states and the
// curves. CCoreParams builds a full parameter vector from the core's defaults, Prepare sets the
// rate and the parameters, and UpdateParams changes them on a prepared core. Crossovers split the
// audio into bands and all-passes compensate their phase, so that the processed bands add up to a
// flat sum. Expected signals come from separately built crossover filters, from known fade lengths
// or from worked-out decibel values. UpdateOutputs has to run before a curve is read.
constexpr double kRate = 44100.0;
constexpr int kBands = CDovrinMixerCore::kMaxBands;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The core's parameters at their defaults, changed through named setters.
class CCoreParams {
public:
    // Keeps a reference to the core, which must outlive this object, because the setters ask it
    // for parameter indices. Starting from every default gives a vector of full length; a shorter
    // one would be ignored by UpdateParams.
    explicit CCoreParams(const CDovrinMixerCore& core) : m_core(core), m_values(core.GetInputParamsInfo().GetCount()) {
        for (int i = 0; i < m_values.GetCount(); ++i)
            m_values.SetValue(i, core.GetInputParamsInfo().GetAt(i)->GetDefault());
    }
    // The setters return the object itself so that calls can be chained. On a temporary, that
    // reference and the one from Values() are good only until the end of the full expression,
    // which suffices for passing them straight to Prepare or UpdateParams.
    CCoreParams& Bands(float n) { return Set(0, n); }
    CCoreParams& Band(int band, int param, float value) { return Set(m_core.BandParamIndex(band, param), value); }
    // The channel's own parameters follow the band's bypass, mute and solo, so its gain index is
    // offset by kFirstFilterParam. For band 0 this leads to index 4, the "Band 1 Gain" of the
    // layout test.
    CCoreParams& Gain(int band, float dB) {
        return Band(band, static_cast<int>(CMultibandSplitter::kFirstFilterParam) + CStereoMixerChannel::kGain, dB);
    }
    CCoreParams& Crossover(int band, float hertz) { return Set(m_core.CrossoverFrequencyIndex(band), hertz); }
    CCoreParams& Order(int band, float order) { return Set(m_core.CrossoverOrderIndex(band), order); }
    CCoreParams& Set(int index, float value) {
        m_values.SetValue(index, value);
        return *this;
    }
    const CParamsValues& Values() const { return m_values; }

private:
    const CDovrinMixerCore& m_core;
    CParamsValues m_values;
};

void Prepare(CDovrinMixerCore& core, const CCoreParams& params, double rate = kRate) {
    OrvikTest::Prepare(core, rate, params.Values());
}

// Ends the fades that the last parameters started, as a new stream does.
void Settle(CDovrinMixerCore& core) {
    bool reset = false;
    core.SetSamplingRate(kRate, reset);
}

Channels Stereo(const std::vector<float>& left, const std::vector<float>& right) { return {left, right}; }

// |H(e^jw)| of an impulse response at `hertz`.
double GainAt(const std::vector<float>& response, double hertz, double rate = kRate) {
    // Angle per sample: 1000 Hz at a rate of 44100 Hz is about 0.1425 rad. The sum below runs over
    // the whole response, which must have died away by its end for the result to hold.
    const double w = 2.0 * std::numbers::pi * hertz / rate;
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < response.size(); ++n)
        sum += static_cast<double>(response[n]) * std::polar(1.0, -w * static_cast<double>(n));
    return std::abs(sum);
}

double dB(double gain) { return 20.0 * std::log10(gain); }

float Curve(const CDovrinMixerCore& core, int index, float hertz) {
    return core.GetOutputCurves().GetValue(index).GetValue(hertz);
}

TEST(DovrinMixerCore, LaysOutCountSwitchesChannelAndCrossoverPerBand) {
    CDovrinMixerCore core;
    const auto& params = core.GetInputParamsInfo();
    // One band count, then nine parameters for each band: band 2 starts at 1 + 9 = 10, and its
    // crossover frequency is at 8 + 9 = 17.
    ASSERT_EQ(params.GetCount(), 1 + kBands * 9);
    const struct {
        int index;
        const char* name;
    } kNames[] = {
        {0, "Bands"},        {1, "Band 1 Bypass"},    {2, "Band 1 Mute"},
        {3, "Band 1 Solo"},  {4, "Band 1 Gain"},      {5, "Band 1 Spread"},
        {6, "Band 1 Pan"},   {7, "Band 1 Reset Max"}, {8, "Band 1 Crossover"},
        {9, "Band 1 Order"}, {10, "Band 2 Bypass"},   {45, "Band 5 Order"},
    };
    for (const auto& c : kNames)
        EXPECT_STREQ(params.GetAt(c.index)->GetName(), c.name) << c.index;
    EXPECT_EQ(params.GetAt(0)->GetMin(), 1.0f);
    EXPECT_EQ(params.GetAt(0)->GetMax(), static_cast<float>(kBands));
    EXPECT_EQ(params.GetAt(9)->GetMax(), static_cast<float>(CDovrinMixerCore::kMaxOrder));
    EXPECT_EQ(params.GetAt(4)->GetMin(), -60.0f); // the channel's own description
    EXPECT_EQ(core.CrossoverFrequencyIndex(1), 17);
    const auto& outputs = core.GetOutputParamsInfo();
    ASSERT_EQ(outputs.GetCount(), kBands * 6);
    EXPECT_STREQ(outputs.GetAt(0)->GetName(), "Band 1 Peak(L)");
    EXPECT_STREQ(outputs.GetAt(11)->GetName(), "Band 2 Max Peak(R)");
    // Three total curves come first, followed by one curve for each band.
    EXPECT_EQ(core.GetOutputCurves().GetCount(), 3 + kBands);
    EXPECT_EQ(core.GetOutputCurvesDirtyFlags().GetCount(), 3 + kBands);
    EXPECT_STREQ(core.GetProductInfo().GetName(), "Dovrin Mixer Core");
    EXPECT_STREQ(core.GetProductInfo().GetVersion(), "1.0");
}

TEST(DovrinMixerCore, BandCountIsClampedBeforeItIsTruncated) {
    // A fraction is cut off, so 2.7 gives 2. NaN and infinity have no int value and converting
    // them would be undefined, so the limits have to be applied to the float.
    const struct {
        float value;
        int bands;
    } kCases[] = {
        {1, 1}, {2.7f, 2}, {0, 1}, {-7, 1}, {99, kBands}, {kNaN, 1}, {std::numeric_limits<float>::infinity(), kBands}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        CDovrinMixerCore core;
        Prepare(core, CCoreParams(core).Bands(c.value));
        EXPECT_EQ(core.GetBandsCount(), c.bands);
        // n bands need n - 1 crossovers. Compensation starts only at three bands, with n - 2
        // all-passes; the max covers a single band, where n - 2 is -1.
        EXPECT_EQ(core.GetBank(0).GetCrossoversCount(), c.bands - 1);
        EXPECT_EQ(core.GetBank(1).GetAllPassesCount(), std::max(c.bands - 2, 0));
    }
}

TEST(DovrinMixerCore, CrossoverOrderIsClampedToItsRangeBeforeItIsConverted) {
    // Orders run from 1 to 8 and, unlike the band count, are rounded: 3.4 gives 3 and 3.6 gives 4.
    // An order has order / 2 sections and is odd if one is left over, so 3 is one section and odd,
    // and 100, limited to 8, is four.
    const struct {
        float value;
        int sections;
        bool odd;
    } kCases[] = {{4, 2, false}, {3.4f, 1, true}, {3.6f, 2, false}, {100, 4, false},
                  {-5, 0, true}, {kNaN, 0, true}, {1e30f, 4, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        CDovrinMixerCore core;
        // Crossover 1 needs at least three bands, and all-pass 0 is the one that belongs to it.
        Prepare(core, CCoreParams(core).Bands(3).Order(1, c.value));
        const auto& lowPass = core.GetBank(0).GetCrossover(1).GetLowPass1();
        EXPECT_EQ(lowPass.GetSectionsCount(), c.sections);
        EXPECT_EQ(lowPass.IsOdd(), c.odd);
        EXPECT_EQ(core.GetBank(1).GetAllPass(0).GetSectionsCount(), c.sections); // its compensation
    }
}

TEST(DovrinMixerCore, BandsSumToAFlatMagnitudeForEveryCountAndOrder) {
    const double kFrequencies[] = {25, 100, 150, 400, 1000, 2500, 4000, 7000, 10000, 16000, 20000};
    for (int bands = 1; bands <= kBands; ++bands) {
        for (int order = 1; order <= CDovrinMixerCore::kMaxOrder; ++order) {
            SCOPED_TRACE(testing::Message() << bands << " bands, order " << order);
            CDovrinMixerCore core;
            CCoreParams params(core);
            params.Bands(static_cast<float>(bands));
            for (int k = 0; k < kBands; ++k)
                params.Order(k, static_cast<float>(order));
            Prepare(core, params);
            // 16384 samples are about 370 ms, long enough for the low crossovers to ring out, so
            // that GainAt sees practically the whole response even at 25 Hz.
            const auto impulse = OrvikTest::Impulse(16384);
            const Channels out = ProcessBlock(core, Stereo(impulse, impulse), 2);
            for (const double hertz : kFrequencies) {
                EXPECT_NEAR(dB(GainAt(out[0], hertz)), 0.0, 0.01) << hertz;
                EXPECT_NEAR(dB(GainAt(out[1], hertz)), 0.0, 0.01) << hertz;
            }
            // A single band has no crossover, so at the default gain the impulse has to come back
            // bit for bit.
            if (bands == 1) {
                EXPECT_EQ(out[0], impulse);
            }
        }
    }
}

TEST(DovrinMixerCore, TwoBandsGiveTheCrossoversAllPass) {
    CDovrinMixerCore core;
    Prepare(core, CCoreParams(core).Bands(2).Crossover(0, 1000).Order(0, 4));
    // The low and high outputs of one crossover add up to its all-pass, so the sum of two bands
    // can be compared sample by sample with a reference of the same order and angle.
    Orvik::Audio::DSP::Algorithm::CCrossoverFilters reference;
    reference.SetMaxOrder(4);
    reference.SetOrder(4);
    reference.SetCrossover(static_cast<float>(1000.0 * (2.0 * std::numbers::pi / kRate)));
    const auto noise = OrvikTest::Noise(2048, 0.5f);
    const Channels out = ProcessBlock(core, Stereo(noise, noise), 2);
    for (std::size_t n = 0; n < noise.size(); ++n)
        ASSERT_NEAR(out[1][n], reference.GetAllPass().Process(noise[n]), 1e-5f) << n;
}

TEST(DovrinMixerCore, ThreeBandsCompensateTheFirstBandWithTheSecondCrossoversAllPass) {
    CDovrinMixerCore core;
    // Band 0 alone: the others muted.
    CCoreParams params(core);
    params.Bands(3).Crossover(0, 300).Crossover(1, 3000).Order(0, 2).Order(1, 3);
    params.Band(1, CMultibandSplitter::kMute, 1).Band(2, CMultibandSplitter::kMute, 1);
    Prepare(core, params);
    // Ends the mute fades, so that bands 1 and 2 are silent from the first sample of the block.
    Settle(core);
    auto w = [](double hertz) { return static_cast<float>(hertz * (2.0 * std::numbers::pi / kRate)); };
    Orvik::Audio::DSP::Algorithm::CCrossoverFilters first;
    first.SetMaxOrder(8);
    first.SetOrder(2);
    first.SetCrossover(w(300));
    Orvik::Audio::DSP::Algorithm::CCrossoverFilters second;
    second.SetMaxOrder(8);
    second.SetOrder(3);
    second.SetCrossover(w(3000));
    const auto noise = OrvikTest::Noise(1024, 0.5f);
    const Channels out = ProcessBlock(core, Stereo(noise, noise), 2);
    // Band 0 is the low output of the 300 Hz crossover followed by the all-pass of the 3000 Hz
    // one. The other two bands get that phase shift from being split there; band 0 needs it added,
    // or the sum would not be flat. The reference filters keep state, so each sample must be fed
    // once and in order.
    for (std::size_t n = 0; n < noise.size(); ++n)
        ASSERT_NEAR(out[0][n], second.GetAllPass().Process(first.ProcessLow(noise[n])), 1e-5f) << n;
}

// A block whose crossover frequencies ramp: entry 0 at the parameters, entry 1 a step per sample.
std::unique_ptr<Orvik::Audio::DSP::CParamsVariations> Ramp(const CDovrinMixerCore& core, const CParamsValues& start,
                                                           const std::vector<std::pair<int, float>>& steps) {
    // The caller owns the result and has to keep it until the block is processed, since only its
    // raw pointer is passed on.
    auto variations = std::make_unique<Orvik::Audio::DSP::CParamsVariations>(start.GetCount());
    variations->SetValues(0, start);
    CParamsValues increments(start.GetCount());
    for (const auto& [band, step] : steps)
        increments.SetValue(core.CrossoverFrequencyIndex(band), step);
    variations->SetValues(1, increments);
    variations->SetCount(2);
    return variations;
}

TEST(DovrinMixerCore, RampingCrossoversKeepEveryChannelOnTheSameCoefficients) {
    for (int bands = 2; bands <= kBands; ++bands) {
        SCOPED_TRACE(bands);
        CDovrinMixerCore core;
        CCoreParams params(core);
        params.Bands(static_cast<float>(bands)).Order(0, 3).Order(1, 4).Order(2, 5);
        Prepare(core, params);
        // Steps are given for four crossovers whatever the band count; with two bands only
        // crossover 0 exists.
        const auto variations = Ramp(core, params.Values(), {{0, 0.5f}, {1, -0.7f}, {2, 1.3f}, {3, 2.0f}});
        const auto noise = OrvikTest::Noise(1025, 0.5f);
        const Channels out = ProcessBlock(core, Stereo(noise, noise), 2, variations.get());
        for (std::size_t n = 0; n < noise.size(); ++n)
            ASSERT_EQ(out[0][n], out[1][n]) << n;
        // The ramp moved crossover 0: 1024 steps of 0.5 Hz, designed after the last odd sample.
        Orvik::Audio::DSP::Algorithm::CCrossoverFilters expected;
        expected.SetMaxOrder(8);
        expected.SetOrder(3);
        // This test leaves crossover 0 at its default of 150 Hz, so after 1024 steps it stands at
        // 150 + 512 = 662 Hz.
        expected.SetCrossover(static_cast<float>((150.0 + 0.5 * 1024) * (2.0 * std::numbers::pi / kRate)));
        // Compares the core's second low-pass with the reference's first: both in a crossover
        // share one design, and the second must have followed the ramp as well.
        EXPECT_NEAR(core.GetBank(1).GetCrossover(0).GetLowPass2().GetSection(0).b0,
                    expected.GetLowPass1().GetSection(0).b0, 1e-6);
    }
}

TEST(DovrinMixerCore, SumStaysNearFlatWhileACrossoverRamps) {
    CDovrinMixerCore core;
    CCoreParams params(core);
    params.Bands(3).Crossover(0, 500).Crossover(1, 2000).Order(0, 2).Order(1, 2);
    Prepare(core, params);
    // Crossover 0 climbs from 500 Hz by 0.2 Hz a sample and passes the 1000 Hz sine at sample
    // 2500, inside the half that is measured. Crossover 1 climbs from 2000 to about 4048 Hz.
    const auto variations = Ramp(core, params.Values(), {{0, 0.2f}, {1, 0.5f}});
    const auto sine = OrvikTest::Sine(1000.0, kRate, 4096, 0.5f);
    const Channels out = ProcessBlock(core, Stereo(sine, sine), 2, variations.get());
    float largest = 0.0f;
    for (std::size_t n = 2048; n < sine.size(); ++n)
        largest = std::max(largest, std::fabs(out[0][n]));
    // The compensating all-pass follows one band late: close to, not exactly, the input level.
    EXPECT_NEAR(dB(largest / 0.5), 0.0, 1.0);
}

TEST(DovrinMixerCore, AnglesAtOrAboveHalfTheRateStayFinite) {
    // One odd and one even design. 20000 Hz at a rate of 32000 Hz is an angle of about 3.93 rad,
    // above pi, so the design has to limit it.
    for (const float order : {3.0f, 4.0f}) {
        SCOPED_TRACE(order);
        CDovrinMixerCore core;
        Prepare(core,
                CCoreParams(core).Bands(3).Crossover(0, 20000).Crossover(1, 20000).Order(0, order).Order(1, order),
                32000.0);
        const auto noise = OrvikTest::Noise(8000, 1.0f);
        const Channels out = ProcessBlock(core, Stereo(noise, noise), 2);
        // The bound of 100 also catches a filter that is growing but has not reached infinity yet.
        for (const float sample : out[0])
            ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) < 100.0f);
        core.UpdateOutputs();
        for (int c = 0; c < core.GetOutputCurves().GetCount(); ++c)
            EXPECT_TRUE(std::isfinite(Curve(core, c, 1000.0f))) << c;
    }
}

// The band's bypass state and its mute position after one block of `samples`.
struct SBandState {
    // Tells whether the band's processing is switched in. A band silenced by another one's solo
    // reads false here and true in `muted`.
    bool active;
    bool muted;
    float mutePosition;
};

SBandState StateOf(const CDovrinMixerCore& core, int band) {
    return {core.GetBandBypass(band).IsActive(), core.GetBandMute(band).active, core.GetBandMute(band).position};
}

TEST(DovrinMixerCore, SoloFadesEveryOtherBandOutOver10Milliseconds) {
    CDovrinMixerCore core;
    Prepare(core, CCoreParams(core).Bands(4));
    core.UpdateParams(CCoreParams(core).Bands(4).Band(2, CMultibandSplitter::kSolo, 1).Values());
    const auto noise = OrvikTest::Noise(440, 0.5f);
    ProcessBlock(core, Stereo(noise, noise), 2);
    for (int band : {0, 1, 3}) {
        EXPECT_FALSE(StateOf(core, band).active) << band;
        EXPECT_TRUE(StateOf(core, band).muted) << band;
        EXPECT_TRUE(core.GetBandMute(band).fading) << band; // 440 of 441 samples
    }
    // Two more samples take the total to 442, past the 441 that 10 ms last at 44100 Hz.
    ProcessBlock(core, Stereo({0.5f, 0.5f}, {0.5f, 0.5f}), 2);
    for (int band : {0, 1, 3}) {
        EXPECT_FALSE(core.GetBandMute(band).fading) << band;
        EXPECT_EQ(core.GetBandMute(band).position, 1.0f) << band;
        EXPECT_FALSE(core.GetBandBypass(band).IsFading()) << band;
    }
    EXPECT_TRUE(StateOf(core, 2).active);
    EXPECT_FALSE(StateOf(core, 2).muted);
}

TEST(DovrinMixerCore, SoloOfABandBeyondTheCountStillMutesTheOthers) {
    CDovrinMixerCore core;
    Prepare(core, CCoreParams(core).Bands(2).Band(4, CMultibandSplitter::kSolo, 1));
    Settle(core);
    for (int band = 0; band < 2; ++band)
        EXPECT_TRUE(StateOf(core, band).muted) << band;
    const auto noise = OrvikTest::Noise(256, 0.5f);
    const Channels out = ProcessBlock(core, Stereo(noise, noise), 2);
    for (const float sample : out[0])
        ASSERT_EQ(sample, 0.0f);
}

TEST(DovrinMixerCore, MutedBandFadesOutAndBypassedBandPassesUnprocessed) {
    CDovrinMixerCore core;
    CCoreParams params(core);
    // Both bands are lowered by 20 dB, and the 100 Hz tone sits far below the 1000 Hz crossover,
    // so its level shows what band 0 does: -20 dB when processed, 0 dB when bypassed.
    params.Bands(2).Crossover(0, 1000).Order(0, 4).Gain(0, -20).Gain(1, -20);
    Prepare(core, params);
    const auto sine = OrvikTest::Sine(100.0, kRate, 8820, 0.5f); // band 0
    auto level = [&](const Channels& out) { return dB(OrvikTest::SineAmplitude(out[0], 100.0, kRate, 4410) / 0.5); };
    EXPECT_NEAR(level(ProcessBlock(core, Stereo(sine, sine), 2)), -20.0, 0.1);
    core.UpdateParams(params.Band(0, CMultibandSplitter::kBypass, 1).Values());
    EXPECT_NEAR(level(ProcessBlock(core, Stereo(sine, sine), 2)), 0.0, 0.1);
    // Bypass is still set in `params`, so this also shows that mute wins over bypass.
    core.UpdateParams(params.Band(0, CMultibandSplitter::kMute, 1).Values());
    const Channels muted = ProcessBlock(core, Stereo(sine, sine), 2);
    float start = 0.0f;
    // 100 samples are almost a quarter period of 100 Hz, enough to come near a crest, while the
    // 441-sample fade is less than a quarter done.
    for (std::size_t n = 0; n < 100; ++n)
        start = std::max(start, std::fabs(muted[0][n]));
    EXPECT_GT(start, 0.2f); // the fade starts at full level ...
    // Band 1 still plays, so the rest need not be exactly zero: the high side lets a trace of 100
    // Hz through.
    for (std::size_t n = 441; n < muted[0].size(); ++n)
        ASSERT_LT(std::fabs(muted[0][n]), 0.01f) << n; // ... and is over after 10 ms
}

TEST(DovrinMixerCore, EmptyInputRingsOutThenAnswersSilence) {
    CDovrinMixerCore core;
    Prepare(core, CCoreParams(core).Bands(3));
    // Prefilled with 9 so that an output left unwritten cannot pass for silence.
    Channels out = {std::vector<float>(512, 9.0f), std::vector<float>(512, 9.0f)};
    OrvikTest::CPlanarStreams outputs(out);
    auto empty = [&] { return core.ProcessEmptyInput(OrvikTest::Block(nullptr, outputs, 512)); };
    EXPECT_FALSE(empty()); // nothing was processed since the rate was set
    EXPECT_EQ(out[0][100], 0.0f);
    ProcessBlock(core, Stereo(OrvikTest::Sine(60.0, kRate, 512, 1.0f), OrvikTest::Sine(60.0, kRate, 512, 1.0f)), 2);
    EXPECT_TRUE(empty()); // the crossovers ring and the meters still fall
    int blocks = 1;
    // Counts the calls that answered true, which means a tail is left to play. The cap of 1000
    // keeps an endless tail from hanging the test.
    while (empty() && blocks < 1000)
        ++blocks;
    EXPECT_LT(blocks, 1000);
    // The tail is played in steps of 512 samples, so the count may fall short of it by less than
    // one block, but not by more.
    EXPECT_GT(blocks * 512, core.GetBand(0).GetTailSize() - 512);
    EXPECT_FALSE(empty());
    for (const float sample : out[1])
        ASSERT_EQ(sample, 0.0f);
}

TEST(DovrinMixerCore, BlocksWithTooFewStreamsLeaveSilence) {
    CDovrinMixerCore core;
    Prepare(core, CCoreParams(core));
    const auto noise = OrvikTest::Noise(64, 0.5f);
    // One input for two outputs, then two inputs for one output: both must give zeros rather than
    // a half-processed block.
    EXPECT_EQ(ProcessBlock(core, {noise}, 2, nullptr, 3.0f)[1][10], 0.0f);
    EXPECT_EQ(ProcessBlock(core, Stereo(noise, noise), 1, nullptr, 3.0f)[0][10], 0.0f);
}

TEST(DovrinMixerCore, ShortParameterVectorsChangeNothing) {
    CDovrinMixerCore core;
    Prepare(core, CCoreParams(core).Bands(4));
    // Taken as the first four parameters, these would set two bands and bypass, mute and solo the
    // first one; the checks below cover the count and the bypass.
    core.UpdateParams(OrvikTest::Values({2, 1, 1, 1}));
    EXPECT_EQ(core.GetBandsCount(), 4);
    EXPECT_TRUE(core.GetBandBypass(0).IsActive());
}

TEST(DovrinMixerCore, CloneSoundsAsItsSourceFromItsFirstBlock) {
    auto source = std::make_unique<CDovrinMixerCore>();
    CCoreParams params(*source);
    params.Bands(4).Gain(1, -6).Band(2, CMultibandSplitter::kMute, 1).Order(2, 5);
    Prepare(*source, params);
    const auto noise = OrvikTest::Noise(1000, 0.5f);
    // Fills the filters with state before the copy. The clone can match its source exactly only if
    // it takes that state over, not just the parameters.
    ProcessBlock(*source, Stereo(noise, noise), 2);
    std::unique_ptr<Orvik::Audio::DSP::IFilter> clone(source->Clone());
    const Channels fromSource = ProcessBlock(*source, Stereo(noise, noise), 2);
    source->UpdateOutputs();
    // Read now, because the source is gone before the clone's curves are compared.
    const float sourceTotal = Curve(*source, 0, 700.0f);
    const float sourceBand = Curve(*source, 3 + 1, 700.0f);
    source.reset(); // the clone must not lean on its source
    const Channels fromClone = ProcessBlock(*clone, Stereo(noise, noise), 2);
    EXPECT_EQ(fromClone, fromSource);
    clone->UpdateOutputs();
    EXPECT_FLOAT_EQ(clone->GetOutputCurves().GetValue(0).GetValue(700.0f), sourceTotal);
    EXPECT_FLOAT_EQ(clone->GetOutputCurves().GetValue(3 + 1).GetValue(700.0f), sourceBand);
    EXPECT_EQ(clone->GetInputParamsInfo().GetCount(), 1 + kBands * 9);
}

TEST(DovrinMixerCore, TwoBandCurvesCrossAtMinus6dBAndSumToZero) {
    CDovrinMixerCore core;
    Prepare(core, CCoreParams(core).Bands(2).Crossover(0, 1000).Order(0, 4));
    core.UpdateOutputs();
    // At the crossover each band has half the amplitude, 20 * log10(0.5) = -6.02 dB, and the two
    // are in phase, so the halves add up to 1, which is 0 dB.
    EXPECT_NEAR(Curve(core, core.PerBandCurveIndex(0, 0), 1000.0f), -6.02f, 0.01f);
    EXPECT_NEAR(Curve(core, core.PerBandCurveIndex(1, 0), 1000.0f), -6.02f, 0.01f);
    for (float hertz = 20.0f; hertz < 22000.0f; hertz *= 1.2f) {
        EXPECT_NEAR(Curve(core, 0, hertz), 0.0f, 0.001f) << hertz;
        EXPECT_NEAR(Curve(core, 1, hertz), 0.0f, 0.001f) << hertz;
        EXPECT_NEAR(Curve(core, 2, hertz), 0.0f, 0.001f) << hertz;
    }
    // -200 is the value for a band that gives no sound; a muted band reads the same.
    EXPECT_EQ(Curve(core, core.PerBandCurveIndex(2, 0), 1000.0f), -200.0f); // beyond the count
}

TEST(DovrinMixerCore, CurvesOfMoreBandsUseTheAdjacentCrossoversOnly) {
    CDovrinMixerCore core;
    Prepare(core, CCoreParams(core).Bands(3).Crossover(0, 200).Crossover(1, 5000));
    core.UpdateOutputs();
    // Far apart, the crossovers barely overlap and the total is flat.
    for (float hertz = 20.0f; hertz < 20000.0f; hertz *= 1.3f)
        EXPECT_NEAR(Curve(core, 0, hertz), 0.0f, 0.05f) << hertz;
    // Close together, the middle band's response ignores the first crossover's phase: the sum
    // of the band magnitudes may lie above 0 dB, never below the flat audio sum by much.
    Prepare(core, CCoreParams(core).Bands(3).Crossover(0, 1000).Crossover(1, 1200).Order(0, 1).Order(1, 1));
    // The second Prepare changed the crossovers, so the curves have to be updated again before
    // they are read.
    core.UpdateOutputs();
    EXPECT_GE(Curve(core, 0, 1100.0f), -0.01f);
    EXPECT_LT(Curve(core, 0, 1100.0f), 6.0f);
}

TEST(DovrinMixerCore, MutedBypassedAndSingleBandsShowOnTheirCurves) {
    CDovrinMixerCore core;
    CCoreParams params(core);
    params.Bands(2).Crossover(0, 1000).Order(0, 4);
    // Works on a copy, so that the mute does not carry over into the next case, which starts from
    // `params` again.
    Prepare(core, CCoreParams(params).Band(1, CMultibandSplitter::kMute, 1));
    core.UpdateOutputs();
    for (float hertz : {100.0f, 1000.0f, 8000.0f}) {
        EXPECT_EQ(Curve(core, core.PerBandCurveIndex(1, 0), hertz), -200.0f) << hertz;
        EXPECT_FLOAT_EQ(Curve(core, 0, hertz), Curve(core, core.PerBandCurveIndex(0, 0), hertz)) << hertz;
    }

    Prepare(core, CCoreParams(params).Gain(0, 6).Band(0, CMultibandSplitter::kBypass, 1));
    core.UpdateOutputs();
    EXPECT_NEAR(Curve(core, core.PerBandCurveIndex(0, 0), 100.0f), 0.0f, 0.01f); // unity, not +6 dB
    // Bypass leaves out the band's gain but not the crossover that feeds it, so the band is still
    // 6 dB down here.
    EXPECT_NEAR(Curve(core, core.PerBandCurveIndex(0, 0), 1000.0f), -6.02f, 0.01f);

    Prepare(core, CCoreParams(core).Bands(1).Gain(0, -3));
    core.UpdateOutputs();
    for (float hertz : {30.0f, 1000.0f, 15000.0f})
        EXPECT_NEAR(Curve(core, core.PerBandCurveIndex(0, 0), hertz), -3.0f, 1e-3f) << hertz;
}

TEST(DovrinMixerCore, AGainChangeFlagsTheBandsCurveAndEveryTotalItFeeds) {
    CDovrinMixerCore core;
    CCoreParams params(core);
    Prepare(core, params);
    core.UpdateOutputs();
    auto& flags = core.GetOutputCurvesDirtyFlags();
    // The first update marks every curve as changed. The flags are cleared by their reader, here
    // the test, or the later updates could not be told from this one.
    for (int c = 0; c < flags.GetCount(); ++c) {
        EXPECT_TRUE(flags.GetAt(c)->IsDirty()) << c;
        flags.GetAt(c)->ClearDirty();
    }
    core.UpdateOutputs();
    for (int c = 0; c < flags.GetCount(); ++c)
        EXPECT_FALSE(flags.GetAt(c)->IsDirty()) << c; // nothing changed
    // Only the channel's parameters: the crossovers are untouched, yet every total moves,
    // although the per-band curve fed by the same band curve takes its flag first.
    core.GetBand(1).UpdateParams(OrvikTest::Values({-6, 0, 0, 0}));
    core.UpdateOutputs();
    for (int total = 0; total < core.GetTotalsCount(); ++total)
        EXPECT_TRUE(flags.GetAt(total)->IsDirty()) << total;
    EXPECT_TRUE(flags.GetAt(core.PerBandCurveIndex(1, 0))->IsDirty());
    // Band 0 had no change of its own, so its curve must not be reported for redrawing.
    EXPECT_FALSE(flags.GetAt(core.PerBandCurveIndex(0, 0))->IsDirty());
}

TEST(DovrinMixerCore, ProcessingAllocatesNothingOnceSized) {
    CDovrinMixerCore core;
    CCoreParams params(core);
    params.Bands(static_cast<float>(kBands));
    Prepare(core, params);
    // The measured block ramps two crossovers, so redesigning filters while audio runs is part of
    // what is counted.
    const auto variations = Ramp(core, params.Values(), {{0, 0.5f}, {2, 1.0f}});
    Channels in = Stereo(OrvikTest::Noise(256, 0.5f), OrvikTest::Noise(256, 0.5f, 7u));
    Channels out = in;
    OrvikTest::CPlanarStreams inputs(in);
    OrvikTest::CPlanarStreams outputs(out);
    const Orvik::Audio::DSP::CProcessData data = OrvikTest::Block(&inputs, outputs, 256, variations.get());
    core.Process(data); // sizes the work streams and band variations
    core.UpdateOutputs();
    // Created only after the first pass has sized everything. Processing, a parameter update and a
    // curve update then all have to manage with the memory they have.
    const OrvikTest::CAllocationCounter counter;
    core.Process(data);
    core.UpdateParams(params.Values());
    core.UpdateOutputs();
    EXPECT_EQ(counter.Count(), 0);
}

} // namespace
} // namespace PluginsFilters
