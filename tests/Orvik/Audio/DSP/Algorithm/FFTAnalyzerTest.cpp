// Tests of the FFT analyzer: levels against reference numbers, the frequency axis, smoothing,
// peak and average curves, thresholds, gain and slope, configuration checks and memory reuse.
#include "Orvik/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

using Orvik::Audio::DSP::Algorithm::CFFTAnalyzer;

namespace {

// Reaches the counters, to start them near their limits.
class CInspectableAnalyzer : public CFFTAnalyzer {
public:
    void SetAverageCount(int count) { m_averageCount = count; }
    void SetSamplesSinceUpdate(int count) { m_samplesSinceUpdate = count; }
};

// Powers are already squared amplitudes, hence the factor 10 and not 20. A power of 0 gives minus
// infinity.
double dB(float power) { return 10.0 * std::log10(static_cast<double>(power)); }

// Feeds `count` samples of a full-scale sine of `bin` cycles per `size` samples.
void FeedSine(CFFTAnalyzer& analyzer, int size, double bin, int count, double amplitude = 1.0) {
    // The phase starts at zero in each call, so consecutive calls join into one unbroken tone when
    // `count` covers whole periods, as 512 samples of 32 cycles do.
    for (int j = 0; j < count; ++j)
        analyzer.ProcessSample(static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * bin * j / size)));
}

void FeedSilence(CFFTAnalyzer& analyzer, int count) {
    for (int j = 0; j < count; ++j)
        analyzer.ProcessSample(0.0f);
}

// Feeds frames of `size` samples with a unit impulse in the middle of each.
void FeedImpulses(CFFTAnalyzer& analyzer, int size, int frames) {
    // The middle of the frame is where the window is large. An impulse at the frame's edge would
    // be faded out almost entirely.
    for (int j = 0; j < size * frames; ++j)
        analyzer.ProcessSample(j % size == size / 2 ? 1.0f : 0.0f);
}

TEST(FFTAnalyzer, BinCentredFullScaleSineReadsReferenceLevelsAtSize512) {
    CFFTAnalyzer analyzer;
    // Zero rise and fall times and an overlap of 1 make the powers those of the last complete
    // frame alone, so levels can be checked without any smoothing in them.
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    const int bin = 32;
    FeedSine(analyzer, 512, bin, 512);
    const float* powers = analyzer.GetPowers();
    // The window spreads a bin-centred tone over three bins, with the outer two at half the
    // amplitude of the middle one, about 6 dB lower, as a Hann window does.
    EXPECT_NEAR(dB(powers[bin]), -6.04, 0.01);
    EXPECT_NEAR(dB(powers[bin - 1]), -12.03, 0.01);
    EXPECT_NEAR(dB(powers[bin + 1]), -12.03, 0.01);
    for (int i = 0; i < analyzer.GetBinCount(); ++i) {
        if (std::abs(i - bin) > 1) {
            SCOPED_TRACE(i);
            EXPECT_LT(dB(powers[i]), -69.0);
        }
    }
    // The powers change as frames complete, but the tables the curves read are written by
    // UpdateCurves.
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_NEAR(analyzer.GetCurrentTable().GetSample(bin), -6.04, 0.01);
}

TEST(FFTAnalyzer, CurvePointsLieOnTheBinFrequencies) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(32000.0, 512, 0.0f, 0.0f, 1));
    // Bins are 32000 / 512 = 62.5 Hz apart and the axis ends at 22000 Hz, which is bin 352, so
    // counting bin 0 there are 353 points.
    ASSERT_EQ(analyzer.GetBinCount(), 353);
    FeedSine(analyzer, 512, 16.0, 512); // 1 kHz is bin 16 at this rate and size
    ASSERT_TRUE(analyzer.UpdateCurves());
    const auto& curve = analyzer.GetCurrentCurve();
    const float atTone = curve.GetValue(1000.0f);
    EXPECT_NEAR(atTone, -6.04, 0.01);
    // The curve must peak at 1000 Hz itself. An axis stretched by a single point would move the
    // peak off the tone, and one of the close offsets would then read higher.
    for (const float offset : {-20.0f, -5.0f, -1.0f, 1.0f, 5.0f, 20.0f}) {
        SCOPED_TRACE(offset);
        EXPECT_LT(curve.GetValue(1000.0f + offset), atTone);
    }
}

TEST(FFTAnalyzer, TopFrequencyIsTheLastBinFrequency) {
    // Each case has its last point at the bin nearest 22000 Hz: at 48000 Hz and size 32 the bins
    // are 1500 Hz apart, 22000 / 1500 is 14.67, and bin 15 gives 16 points. The top may therefore
    // lie slightly above 22000 Hz, here at 22500.
    const struct {
        double rate;
        int size;
        int points;
        double top;
    } cases[] = {
        {44100.0, 512, 256, 255.0 * 44100.0 / 512.0},
        {32000.0, 512, 353, 22000.0},
        {48000.0, 32, 16, 15.0 * 48000.0 / 32.0},
        {22050.0, 1024, 1023, 1022.0 * 22050.0 / 1024.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        CFFTAnalyzer analyzer;
        ASSERT_TRUE(analyzer.Configure(c.rate, c.size, 0.0f, 0.0f, 1));
        EXPECT_EQ(analyzer.GetBinCount(), c.points);
        // All three tables share one axis, so points with the same index can be compared across
        // the curves.
        for (const auto* table : {&analyzer.GetCurrentTable(), &analyzer.GetPeakTable(), &analyzer.GetAverageTable()}) {
            EXPECT_EQ(table->GetCount(), c.points);
            EXPECT_FLOAT_EQ(table->GetMin(), 0.0f);
            EXPECT_FLOAT_EQ(table->GetMax(), static_cast<float>(c.top));
        }
    }
}

TEST(FFTAnalyzer, BinsAboveHalfTheSizeStayAtTheFloor) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(22050.0, 1024, 0.0f, 0.0f, 1));
    ASSERT_EQ(analyzer.GetBinCount(), 1023);
    // An impulse has energy at every frequency, so each bin the transform really yields rises
    // above the floor, and a bin left at -120 has no data behind it.
    FeedImpulses(analyzer, 1024, 1);
    ASSERT_TRUE(analyzer.UpdateCurves());
    // Size 1024 yields bins up to 512, half the size. The axis runs on to bin 1022, so the points
    // from 513 on exist but have to read as silence.
    EXPECT_GT(analyzer.GetCurrentTable().GetSample(512), -120.0f);
    for (int i = 513; i < 1023; ++i)
        ASSERT_EQ(analyzer.GetCurrentTable().GetSample(i), -120.0f) << i;
}

TEST(FFTAnalyzer, NewRateWithTheSamePointCountMovesTheAxisAndKeepsPointsAndPowers) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(48000.0, 512, 0.0f, 0.0f, 1));
    ASSERT_EQ(analyzer.GetBinCount(), 236);
    FeedSine(analyzer, 512, 20.0, 512);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const std::vector<float> powers(analyzer.GetPowers(), analyzer.GetPowers() + 236);
    const float point = analyzer.GetCurrentTable().GetSample(20);

    // 22000 Hz falls nearest to bin 235 at both rates, so the layout stays the same and just the
    // bin spacing changes, from 93.75 to about 93.73 Hz.
    ASSERT_TRUE(analyzer.Configure(47990.0, 512, 0.0f, 0.0f, 1));
    ASSERT_EQ(analyzer.GetBinCount(), 236);
    EXPECT_EQ(std::vector<float>(analyzer.GetPowers(), analyzer.GetPowers() + 236), powers);
    // No UpdateCurves has run since Configure, so the points themselves were kept and not
    // recomputed.
    EXPECT_EQ(analyzer.GetCurrentTable().GetSample(20), point);
    EXPECT_FLOAT_EQ(analyzer.GetCurrentTable().GetMax(), static_cast<float>(235.0 * 47990.0 / 512.0));
}

TEST(FFTAnalyzer, ConfigureRefusesRatesAndSizesItCannotAnalyse) {
    const double inf = std::numeric_limits<double>::infinity();
    // A rate must be finite and lie between 1000 and 1000000 Hz, and a size must be a power of two
    // from 2 to 1 << 20. The cases step just outside these limits and add zero, negative and
    // non-finite values.
    const struct {
        double rate;
        int size;
    } cases[] = {
        {std::nan(""), 512}, {inf, 512},      {-inf, 512},        {999.0, 512},       {1000001.0, 512},
        {0.0, 512},          {-44100.0, 512}, {44100.0, 0},       {44100.0, 1},       {44100.0, 3},
        {44100.0, 1000},     {44100.0, -512}, {44100.0, 1 << 21}, {44100.0, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.size);
        CFFTAnalyzer analyzer;
        // A working setup with a measured power comes first, so that a refused call can be shown
        // to leave all of it as it was.
        ASSERT_TRUE(analyzer.Configure(44100.0, 256, 100.0f, 200.0f, 2));
        FeedSine(analyzer, 256, 10.0, 256);
        const float power = analyzer.GetPowers()[10];
        EXPECT_FALSE(analyzer.Configure(c.rate, c.size, 0.0f, 0.0f, 1));
        EXPECT_EQ(analyzer.GetSize(), 256);
        EXPECT_EQ(analyzer.GetOverlap(), 2);
        EXPECT_EQ(analyzer.GetBinCount(), 129);
        EXPECT_EQ(analyzer.GetPowers()[10], power);
        EXPECT_FLOAT_EQ(analyzer.GetCurrentTable().GetMax(), static_cast<float>(128.0 * 44100.0 / 256.0));
        // The refused call asked for a fall time of 0, which would make this coefficient 0, so a
        // non-zero value shows that the times were not taken over either.
        EXPECT_NE(analyzer.GetFallCoefficient(), 0.0f);
    }
}

TEST(FFTAnalyzer, ConfigureAcceptsTheRangeLimits) {
    const struct {
        double rate;
        int size;
    } cases[] = {{1000.0, 2}, {1000000.0, 2}, {44100.0, 1 << 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        CFFTAnalyzer analyzer;
        EXPECT_TRUE(analyzer.Configure(c.rate, c.size, 0.0f, 0.0f, 1));
        EXPECT_EQ(analyzer.GetSize(), c.size);
    }
}

TEST(FFTAnalyzer, NegativeOrNaNTimesCountAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a plain test for a negative time would let it through
    // into the coefficients.
    for (const float time : {-1.0f, -1e30f, nan, -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(time);
        CFFTAnalyzer analyzer;
        ASSERT_TRUE(analyzer.Configure(44100.0, 512, time, time, 1));
        EXPECT_EQ(analyzer.GetRiseCoefficient(), 0.0f);
        EXPECT_EQ(analyzer.GetFallCoefficient(), 0.0f);
        // With no smoothing and a peak that does not fall, the tail is just two frames of 512
        // samples.
        EXPECT_EQ(analyzer.GetTailSize(), 1024);
    }
}

TEST(FFTAnalyzer, SmoothingCoefficientsStayWithinOne) {
    // The coefficient is 10 to the power of -2 * hop / time, with a hop of 128 samples here. A
    // tiny time drives it to 0 and an infinite one to 1; anything above 1 would make the powers
    // grow by themselves.
    for (const float time : {1e-30f, 1.0f, 1000.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(time);
        CFFTAnalyzer analyzer;
        ASSERT_TRUE(analyzer.Configure(44100.0, 512, time, time, 4));
        EXPECT_GE(analyzer.GetFallCoefficient(), 0.0f);
        EXPECT_LE(analyzer.GetFallCoefficient(), 1.0f);
        EXPECT_LE(analyzer.GetRiseCoefficient(), 1.0f);
    }
}

TEST(FFTAnalyzer, OverlapIsAtLeastOneAndBoundedByTheFramesMemory) {
    // The product of size and overlap is limited to 1 << 22 samples: 4 frames of 1 << 20, 1024
    // frames of 4096, or 1 << 21 frames of 2. Anything below 1 becomes 1.
    const struct {
        int size;
        int overlap;
        int expected;
    } cases[] = {
        {512, 0, 1},           {512, -5, 1},       {512, INT_MIN, 1},  {512, 7, 7},           {1 << 20, 1000, 4},
        {1 << 20, INT_MAX, 4}, {4096, 1024, 1024}, {4096, 1025, 1024}, {2, INT_MAX, 1 << 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.overlap);
        CFFTAnalyzer analyzer;
        ASSERT_TRUE(analyzer.Configure(48000.0, c.size, 0.0f, 0.0f, c.overlap));
        EXPECT_EQ(analyzer.GetOverlap(), c.expected);
    }
}

TEST(FFTAnalyzer, OverlappedFramesCompleteEveryHopAfterTheFirstFrame) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 1024, 0.0f, 0.0f, 4));
    // Configuring leaves an update pending. Taking it here keeps it out of the list, which then
    // holds completed frames alone.
    analyzer.UpdateCurves();
    std::vector<int> completions;
    for (int j = 1; j <= 2048; ++j) {
        analyzer.ProcessSample(0.5f);
        if (analyzer.UpdateCurves())
            completions.push_back(j);
    }
    // The first frame needs all 1024 samples, and after it a frame completes every 1024 / 4 = 256
    // samples.
    EXPECT_EQ(completions, (std::vector<int>{1024, 1280, 1536, 1792, 2048}));
}

TEST(FFTAnalyzer, ZeroTimesFollowEveryFrameExactly) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    FeedSine(analyzer, 512, 32.0, 512);
    const float loud = analyzer.GetPowers()[32];
    FeedSine(analyzer, 512, 32.0, 512, 0.1);
    // A tenth of the amplitude is a hundredth of the power, which is 20 dB less. With a fall time
    // of 0 the drop shows in full after one frame.
    EXPECT_NEAR(dB(analyzer.GetPowers()[32]), dB(loud) - 20.0, 1e-3);
    FeedSine(analyzer, 512, 32.0, 512);
    // The same samples through the same arithmetic must give the same bits, with nothing left over
    // from the quieter frame.
    EXPECT_EQ(analyzer.GetPowers()[32], loud);
}

TEST(FFTAnalyzer, PowerFallsByTheCoefficientEveryHop) {
    const struct {
        int overlap;
        float fallTime;
    } cases[] = {{1, 44100.0f}, {4, 10000.0f}, {2, 2048.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlap);
        CFFTAnalyzer analyzer;
        ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, c.fallTime, c.overlap));
        const double hop = 512.0 / c.overlap;
        // The power falls by 20 dB per fall time. With overlap 4 and a fall time of 10000 samples
        // the hop is 128, and the coefficient is 10 to the power of -0.0256, about 0.943.
        EXPECT_NEAR(analyzer.GetFallCoefficient(), std::pow(10.0, -2.0 * hop / c.fallTime), 1e-6);
        FeedSine(analyzer, 512, 32.0, 512 * 2);
        // Silence: every frame that completes from now on holds no signal, so the power keeps
        // only the fall coefficient's share of the last one.
        FeedSilence(analyzer, 512 - 1);
        // Stopping one sample short of a full frame of silence lets the last frame that holds any
        // tone complete, while the first silent frame still lacks a sample. Each hop from here on
        // therefore completes exactly one silent frame.
        double before = analyzer.GetPowers()[32];
        for (int hopIndex = 0; hopIndex < 3; ++hopIndex) {
            FeedSilence(analyzer, static_cast<int>(hop));
            const double after = analyzer.GetPowers()[32];
            EXPECT_NEAR(after / before, analyzer.GetFallCoefficient(), 1e-5);
            before = after;
        }
    }
}

TEST(FFTAnalyzer, RiseTimeSmoothsIncreasingPowers) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 5120.0f, 0.0f, 1));
    const double c = analyzer.GetRiseCoefficient();
    // A tenth of the rise time passes per frame, so c is 10 to the power of -0.2, about 0.631.
    EXPECT_NEAR(c, std::pow(10.0, -2.0 * 512.0 / 5120.0), 1e-6);
    FeedSine(analyzer, 512, 32.0, 512);
    // The powers start from 0, so after the first frame they have covered just the share 1 - c of
    // the way to P.
    const double p = analyzer.GetPowers()[32];
    FeedSine(analyzer, 512, 32.0, 512);
    // q1 = P(1 - c) after the first frame, then q2 = P + (q1 - P)·c.
    EXPECT_NEAR(analyzer.GetPowers()[32] / p, (1.0 - c * c) / (1.0 - c), 1e-5);
}

TEST(FFTAnalyzer, ImpulseGivesAFlatSpectrumThatGainAndSlopeShape) {
    CFFTAnalyzer analyzer;
    // Bins are 128 Hz apart and the axis goes up to bin 172, but size 256 gives data up to bin 128
    // and no further, so the checks stop there.
    ASSERT_TRUE(analyzer.Configure(32768.0, 256, 0.0f, 0.0f, 1)); // n 173, up to bin 128
    FeedImpulses(analyzer, 256, 1);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const auto& table = analyzer.GetCurrentTable();
    // A single impulse has the same magnitude in every bin, which makes bin 0 a fair reference for
    // all the others.
    const float flat = table.GetSample(0);
    for (int i = 1; i <= 128; ++i)
        ASSERT_NEAR(table.GetSample(i), flat, 1e-3) << i;

    // The gain multiplies powers, so 10 lifts the curve by 10 dB. Changing it makes an update due
    // without any new samples, and `table` refers to the live table, so it shows the result.
    analyzer.SetGain(10.0f);
    ASSERT_TRUE(analyzer.UpdateCurves());
    for (int i = 0; i <= 128; ++i)
        ASSERT_NEAR(table.GetSample(i), flat + 10.0f, 1e-3) << i;

    analyzer.SetGain(1.0f);
    // The slope is in dB per octave counted from bin 1: bin 2 rises by 6 dB and bin 64, six
    // octaves up, by 36 dB. Bin 0 lies infinitely many octaves below and so has to be left out of
    // the weighting.
    analyzer.SetSlope(6.0f);
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_NEAR(table.GetSample(0), flat, 1e-3); // bin 0 is never weighted
    EXPECT_NEAR(table.GetSample(1), flat, 1e-3);
    for (int i = 1; i <= 64; i *= 2) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(table.GetSample(2 * i) - table.GetSample(i), 6.0f, 1e-3);
    }
}

TEST(FFTAnalyzer, ThresholdsShowQuietBinsAtTheFloor) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    // Bin 32 at about -6 dB, bin 100 at about -46 dB.
    for (int j = 0; j < 512; ++j) {
        const double t = 2.0 * std::numbers::pi * j / 512;
        analyzer.ProcessSample(static_cast<float>(std::sin(32 * t) + 0.01 * std::sin(100 * t)));
    }
    ASSERT_TRUE(analyzer.UpdateCurves());
    const auto& table = analyzer.GetCurrentTable();
    EXPECT_NEAR(table.GetSample(100), -46.04, 0.05);

    // The threshold is a power like the bins, so a thousandth is -30 dB, which lies between the
    // two tones.
    analyzer.SetAbsoluteThreshold(std::pow(10.0f, -3.0f)); // -30 dB
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_NEAR(table.GetSample(100), -46.04, 0.05) << "the threshold applies only while its flag is on";
    analyzer.SetAbsoluteThresholdOn(true);
    ASSERT_TRUE(analyzer.UpdateCurves());
    // A bin below the threshold is set to the floor itself, while the louder bin keeps its level.
    EXPECT_EQ(table.GetSample(100), -120.0f);
    EXPECT_NEAR(table.GetSample(32), -6.04, 0.01);

    analyzer.SetAbsoluteThresholdOn(false);
    // Half-way from the floor (-120) to the loudest bin (-6.04): about -63 dB.
    analyzer.SetRelativeThreshold(0.5f);
    analyzer.SetRelativeThresholdOn(true);
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_NEAR(table.GetSample(100), -46.04, 0.05);
    // The level is the floor plus 0.7 of the distance to the loudest bin: -120 + 0.7 * 113.96 is
    // about -40.2 dB, so bin 100 at -46 dB now falls below it.
    analyzer.SetRelativeThreshold(0.7f); // about -40 dB
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_EQ(table.GetSample(100), -120.0f);
    // Gain lifts the shown values, not the relative threshold's reference.
    analyzer.SetGain(100.0f);
    ASSERT_TRUE(analyzer.UpdateCurves());
    // A gain of 100 adds 20 dB, which takes bin 100 from -46.04 to -26.04, above the threshold
    // that stayed near -40.
    EXPECT_NEAR(table.GetSample(100), -26.04, 0.05);
}

TEST(FFTAnalyzer, PeakHoldsFallsAtItsRateAndResets) {
    CInspectableAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    FeedSine(analyzer, 512, 32.0, 512);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const float loud = analyzer.GetPeakTable().GetSample(32);
    EXPECT_NEAR(loud, -6.04, 0.01);

    FeedSine(analyzer, 512, 32.0, 512, 0.01); // -46 dB now
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_EQ(analyzer.GetPeakTable().GetSample(32), loud) << "a fall rate of 0 holds the peak";

    // The rate counts the samples fed since the last update: 512 samples at 0.01 dB each lower the
    // peak by 5.12 dB, still far above the current level.
    analyzer.SetPeakFallRate(0.01f); // dB per sample
    FeedSine(analyzer, 512, 32.0, 512, 0.01);
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_NEAR(analyzer.GetPeakTable().GetSample(32), loud - 512 * 0.01f, 1e-4);

    // A negative rate would make the peak climb, and NaN would spoil every later peak, so both
    // turn into 0, which holds the peak.
    for (const float rate : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        analyzer.SetPeakFallRate(rate);
        EXPECT_EQ(analyzer.GetPeakFallRate(), 0.0f);
    }

    // The peak drops to the current curve at once, without waiting for an update, and the reset
    // also makes the next UpdateCurves report a change.
    analyzer.ResetPeak();
    EXPECT_NEAR(analyzer.GetPeakTable().GetSample(32), -46.04, 0.05);
    EXPECT_TRUE(analyzer.UpdateCurves());
}

TEST(FFTAnalyzer, AverageFollowsTheRunningMeanAndRestartsFromTheCurrentCurve) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    // The mean is taken over the curve values in dB: about -6, -26 and -46 average to -26.
    // Averaging the powers instead would give about -10.8 dB, ruled by the loudest frame.
    const double levels[] = {1.0, 0.1, 0.01};
    double sum = 0.0;
    for (const double level : levels) {
        FeedSine(analyzer, 512, 32.0, 512, level);
        ASSERT_TRUE(analyzer.UpdateCurves());
        sum += analyzer.GetCurrentTable().GetSample(32);
    }
    EXPECT_NEAR(analyzer.GetAverageTable().GetSample(32), sum / 3.0, 1e-3);
    EXPECT_EQ(analyzer.GetAverageCount(), 3);

    analyzer.ResetAverage();
    const float current = analyzer.GetCurrentTable().GetSample(32);
    EXPECT_EQ(analyzer.GetAverageTable().GetSample(32), current);
    // The current curve counts as the first member of the new mean, so the next update weighs the
    // old and the new curve equally.
    EXPECT_EQ(analyzer.GetAverageCount(), 1);
    FeedSine(analyzer, 512, 32.0, 512);
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_NEAR(analyzer.GetAverageTable().GetSample(32), (current + analyzer.GetCurrentTable().GetSample(32)) / 2,
                1e-3);
}

TEST(FFTAnalyzer, SecondUpdateWithoutNewDataReturnsFalseAndKeepsTheCurves) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    FeedSine(analyzer, 512, 32.0, 512);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const float average = analyzer.GetAverageTable().GetSample(32);
    // The earlier update used up the completed frame, and 100 samples are too few for another.
    // Counting the same frame again would give it double weight in the average.
    FeedSine(analyzer, 512, 32.0, 100); // no frame completes
    EXPECT_FALSE(analyzer.UpdateCurves());
    EXPECT_EQ(analyzer.GetAverageTable().GetSample(32), average);
    EXPECT_EQ(analyzer.GetAverageCount(), 1);
    // These are the values already in force, so the setters must not mark the curves as changed.
    analyzer.SetFloor(-120.0f); // the same value changes nothing
    analyzer.SetGain(1.0f);
    EXPECT_FALSE(analyzer.UpdateCurves());
}

TEST(FFTAnalyzer, OverlapChangeKeepsPowersAndPeakWhileSizeChangeResets) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    FeedSine(analyzer, 512, 32.0, 512);
    ASSERT_TRUE(analyzer.UpdateCurves());
    // The quieter tone brings the current level down while the peak stays up, so a peak that was
    // reset would differ from one that was kept.
    FeedSine(analyzer, 512, 32.0, 512, 0.01);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const float power = analyzer.GetPowers()[32];
    const float peak = analyzer.GetPeakTable().GetSample(32);

    // A different overlap leaves the size and thus every bin's frequency unchanged, so the powers,
    // the peak and the average still apply.
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 4));
    EXPECT_EQ(analyzer.GetPowers()[32], power);
    EXPECT_EQ(analyzer.GetPeakTable().GetSample(32), peak);
    EXPECT_EQ(analyzer.GetAverageCount(), 2);

    // With twice the size each bin stands for another frequency. The old powers would show up in
    // the wrong places, so all the history is dropped.
    ASSERT_TRUE(analyzer.Configure(44100.0, 1024, 0.0f, 0.0f, 4));
    for (int i = 0; i < analyzer.GetBinCount(); ++i)
        ASSERT_EQ(analyzer.GetPowers()[i], 0.0f) << i;
    EXPECT_EQ(analyzer.GetPeakTable().GetSample(64), analyzer.GetCurrentTable().GetSample(64));
    EXPECT_EQ(analyzer.GetAverageCount(), 0);
}

TEST(FFTAnalyzer, ResetStaggersFramesByTheStartOffset) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 2));
    analyzer.SetStartOffset(0.25f);
    // The offset takes effect at Reset: a quarter of 512 delays the first frame by 128 samples,
    // and the hop of 256 then repeats from there.
    analyzer.Reset();
    analyzer.UpdateCurves();
    std::vector<int> completions;
    for (int j = 1; j <= 1024 + 128; ++j) {
        analyzer.ProcessSample(0.5f);
        if (analyzer.UpdateCurves())
            completions.push_back(j);
    }
    EXPECT_EQ(completions, (std::vector<int>{512 + 128, 768 + 128, 1024 + 128}));

    // An unclamped offset could place the first frame before the start, or, at 1e30, overflow the
    // sample count computed from it.
    for (const float offset : {-1.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
        SCOPED_TRACE(offset);
        analyzer.SetStartOffset(offset);
        EXPECT_GE(analyzer.GetStartOffset(), 0.0f);
        EXPECT_LE(analyzer.GetStartOffset(), 1.0f);
        analyzer.Reset();
        // Eight frames' worth of samples run each clamped offset through the framing, not just
        // through the getter.
        FeedSine(analyzer, 512, 32.0, 4096);
    }
}

TEST(FFTAnalyzer, DecayingPowersNeverStoreSubnormals) {
    CFFTAnalyzer analyzer;
    // The hop is 64 samples, so each silent frame multiplies the powers by 10 to the power of
    // -0.64, about 0.23. From the tone's level that reaches the smallest normal float after some
    // 60 hops, and the 200 rounds go well past it.
    ASSERT_TRUE(analyzer.Configure(44100.0, 256, 0.0f, 200.0f, 4));
    FeedSine(analyzer, 256, 20.0, 1024);
    for (int round = 0; round < 200; ++round) {
        FeedSilence(analyzer, 64);
        for (int i = 0; i < analyzer.GetBinCount(); ++i) {
            const float p = analyzer.GetPowers()[i];
            // Without a flush to zero the powers would linger among the subnormals, which many
            // processors handle far more slowly.
            ASSERT_TRUE(p == 0.0f || std::isnormal(p)) << round << " " << i;
            ASSERT_FALSE(std::signbit(p));
        }
    }
    EXPECT_EQ(analyzer.GetPowers()[20], 0.0f);
}

TEST(FFTAnalyzer, CountersSaturateInsteadOfOverflowing) {
    CInspectableAnalyzer analyzer;
    // The first sample brings the counter to INT_MAX and the second must leave it there, since
    // overflow of a signed int is undefined. An analyzer without a configuration counts samples
    // too.
    analyzer.SetSamplesSinceUpdate(INT_MAX - 1);
    analyzer.ProcessSample(0.0f);
    analyzer.ProcessSample(0.0f);
    EXPECT_EQ(analyzer.GetSamplesSinceUpdate(), INT_MAX);

    ASSERT_TRUE(analyzer.Configure(44100.0, 256, 0.0f, 0.0f, 1));
    // These are set after Configure so that its own resets cannot undo them.
    analyzer.SetAverageCount(INT_MAX);
    analyzer.SetSamplesSinceUpdate(INT_MAX);
    analyzer.SetPeakFallRate(1.0f);
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_EQ(analyzer.GetAverageCount(), INT_MAX);
    EXPECT_EQ(analyzer.GetSamplesSinceUpdate(), 0);
    // A fall of 1 dB per sample over INT_MAX samples would go far below the scale, so the peak has
    // to stop at the floor.
    EXPECT_EQ(analyzer.GetPeakTable().GetSample(3), -120.0f);
}

TEST(FFTAnalyzer, TailCoversFallSmoothingPeakFallAndTwoFrames) {
    // Smoothing needs one fall time per 20 dB down to the floor: -200 dB takes ten times 13230
    // samples, plus two frames. The peak needs the depth divided by its rate: 120 / 0.5 = 240.
    const struct {
        float floor;
        float fallTime;
        float peakFall;
        int size;
        int tail;
    } cases[] = {
        {-200.0f, 13230.0f, 0.0f, 512, 132300 + 1024},
        {-120.0f, 0.0f, 0.5f, 1024, 240 + 2048},
        {-120.0f, 100.0f, 1e-6f, 512, 600 + 1024},
        {-120.0f, 1e30f, 0.0f, 512, INT_MAX},
    };
    // A peak rate of 1e-6 adds nothing to the tail, just as a held peak does, so that case has 6 *
    // 100 + 1024 samples. A fall time of 1e30 is beyond an int, and the tail stops at INT_MAX.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        CFFTAnalyzer analyzer;
        ASSERT_TRUE(analyzer.Configure(44100.0, c.size, 0.0f, c.fallTime, 1));
        analyzer.SetFloor(c.floor);
        analyzer.SetPeakFallRate(c.peakFall);
        EXPECT_EQ(analyzer.GetTailSize(), c.tail);
    }
}

TEST(FFTAnalyzer, ProcessingAllocatesNothing) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 1024, 100.0f, 1000.0f, 4));
    FeedSine(analyzer, 1024, 5.0, 16); // nothing allocated lazily either
    OrvikTest::CAllocationCounter counter;
    // At a hop of 256 these samples complete many frames, so the count covers storing,
    // transforming and smoothing as well as the curve update that follows.
    FeedSine(analyzer, 1024, 5.0, 8192);
    analyzer.UpdateCurves();
    EXPECT_EQ(counter.Count(), 0);
}

TEST(FFTAnalyzer, WithoutShrinkOnResizeGoingBackUpAllocatesNothing) {
    CFFTAnalyzer analyzer;
    EXPECT_TRUE(analyzer.GetShrinkOnResize());
    // The setting has to be in place before the size goes down, because that is the moment when
    // memory would be released.
    analyzer.SetShrinkOnResize(false);
    ASSERT_TRUE(analyzer.Configure(44100.0, 4096, 0.0f, 0.0f, 4));
    FeedSine(analyzer, 4096, 5.0, 4096);
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    FeedSine(analyzer, 512, 5.0, 512);
    OrvikTest::CAllocationCounter counter;
    ASSERT_TRUE(analyzer.Configure(44100.0, 4096, 0.0f, 0.0f, 4));
    // The first check covers Configure alone. The second one, after a full frame and an update,
    // shows that nothing was put off until processing.
    EXPECT_EQ(counter.Count(), 0);
    FeedSine(analyzer, 4096, 5.0, 4096);
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_EQ(counter.Count(), 0);
    // The reused buffers must also work correctly: a tone at bin 5 still reads its reference level
    // after the trip down to 512 and back.
    EXPECT_NEAR(analyzer.GetCurrentCurve().GetValue(5.0f * 44100.0f / 4096.0f), -6.04, 0.02);
}

TEST(FFTAnalyzer, WithShrinkOnResizeSmallerSizesReleaseMemory) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 4096, 0.0f, 0.0f, 4));
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 0.0f, 0.0f, 1));
    OrvikTest::CAllocationCounter counter;
    // Shrinking is on by default, so the step down to 512 gave the memory back and growing again
    // has to allocate.
    ASSERT_TRUE(analyzer.Configure(44100.0, 4096, 0.0f, 0.0f, 4));
    EXPECT_GT(counter.Count(), 0);
}

TEST(FFTAnalyzer, CopyWorksOnItsOwnFrames) {
    CFFTAnalyzer original;
    ASSERT_TRUE(original.Configure(44100.0, 512, 0.0f, 0.0f, 2));
    // The tone has a period of 512 / 32 = 16 samples, so 304 samples are 19 periods. The copy is
    // made in mid-frame, while both analyzers hold the same unfinished input.
    FeedSine(original, 512, 32.0, 304); // whole periods, so the copy continues the tone
    CFFTAnalyzer copy(original);
    FeedSine(copy, 512, 32.0, 512);
    FeedSilence(original, 512);
    ASSERT_TRUE(copy.UpdateCurves());
    ASSERT_TRUE(original.UpdateCurves());
    // The last frame of both covers samples 256 to 767. In the original just the first 48 of them
    // hold the tone, where the window is still small, while the copy's frame is full of it.
    EXPECT_GT(copy.GetCurrentTable().GetSample(32), original.GetCurrentTable().GetSample(32) + 3.0f);

    CFFTAnalyzer fresh;
    ASSERT_TRUE(fresh.Configure(44100.0, 512, 0.0f, 0.0f, 2));
    // 816 is 304 + 512, the copy's whole input, so an analyzer that was never copied must reach
    // the same level.
    FeedSine(fresh, 512, 32.0, 816);
    ASSERT_TRUE(fresh.UpdateCurves());
    EXPECT_EQ(copy.GetCurrentTable().GetSample(32), fresh.GetCurrentTable().GetSample(32));
}

// With one frame the samples are windowed as they are stored; with two they go through the ring.
// Without smoothing the powers are those of the last frame alone, and every N samples after the
// start the last frame of both is the same: their powers must agree to the bit, through strided
// and sample-at-a-time input, a copy in mid-frame (whose buffer may lie differently aligned) and a
// change of the overlap and back.
TEST(FFTAnalyzer, SingleFrameGivesThePowersOfTheRing) {
    constexpr int kSize = 64;
    std::vector<float> stereo(2 * 40 * kSize);
    for (std::size_t j = 0; j < stereo.size(); ++j)
        stereo[j] = static_cast<float>(std::sin(0.37 * static_cast<double>(j)) + 0.25 * std::cos(1.9 * j));
    CFFTAnalyzer single, ring;
    ASSERT_TRUE(single.Configure(8000.0, kSize, 0.0f, 0.0f, 1));
    // With overlap 2 frames complete every 32 samples, and every second one ends at a multiple of
    // 64, where the single frame ends too. Comparisons make sense at those points and nowhere
    // else.
    ASSERT_TRUE(ring.Configure(8000.0, kSize, 0.0f, 0.0f, 2));
    ASSERT_EQ(single.GetBinCount(), ring.GetBinCount());
    int fed = 0;
    // Feeds `count` frames of the left channel to both, in blocks of 13 samples.
    const auto feed = [&](CFFTAnalyzer& first, CFFTAnalyzer& second, int count) {
        // `end` is fixed before the loop because `fed` moves on inside it. Blocks of 13 do not
        // divide 64, so frames complete in the middle of blocks.
        for (int end = fed + count; fed < end;) {
            const int block = std::min(13, end - fed);
            const float* at = stereo.data() + 2 * fed;
            first.ProcessStrided(block, at, 2);
            // `fed` grows by an odd block, so its parity alternates and the second analyzer takes
            // its input through both entry points in turn.
            if (fed % 2 == 0)
                second.ProcessStrided(block, at, 2);
            else
                second.ProcessSamples(block, [at](int n) { return at[2 * n]; });
            fed += block;
        }
    };
    const auto expectSamePowers = [](const CFFTAnalyzer& first, const CFFTAnalyzer& second, const char* when) {
        for (int i = 0; i < first.GetBinCount(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(first.GetPowers()[i]),
                      std::bit_cast<std::uint32_t>(second.GetPowers()[i]))
                << when << ", bin " << i;
    };
    feed(single, ring, 3 * kSize);
    expectSamePowers(single, ring, "after three frames");
    ASSERT_GT(single.GetPowers()[5], 0.0f);

    // This stops 39 samples into a frame. The next feed adds 153, and 39 + 153 = 192 is three
    // whole frames, so the comparison falls on a frame end again.
    feed(single, ring, kSize / 2 + 7);
    CFFTAnalyzer copy(single);
    feed(copy, ring, kSize / 2 - 7 + 2 * kSize);
    expectSamePowers(copy, ring, "a copy made in mid-frame");

    // Overlap 2 and then 1 again: each new frame waits for N new samples, so the ring that the
    // single frame left alone, and then the frame buffer, are whole again by the next transform.
    ASSERT_TRUE(copy.Configure(8000.0, kSize, 0.0f, 0.0f, 2));
    feed(copy, ring, 2 * kSize);
    expectSamePowers(copy, ring, "after the overlap went to 2");
    // Going back to one frame is the harder direction, because the frame buffer last served the
    // ring and has to be filled with windowed samples again.
    ASSERT_TRUE(copy.Configure(8000.0, kSize, 0.0f, 0.0f, 1));
    feed(copy, ring, 3 * kSize);
    expectSamePowers(copy, ring, "after the overlap went back to 1");
}

// Two analyzers that share a workspace (one transform, window and frame buffer for both) take
// their blocks in turn, as the plug-in's two channels do, and must give what two analyzers of their
// own give, to the bit: with one frame and with the ring, when one of them changes its size (it
// then works on its own while the other keeps the workspace) and back, and in a copy, which works
// on its own and outlives the workspace.
TEST(FFTAnalyzer, AnalyzersSharingAWorkspaceGiveWhatTheirOwnWouldGive) {
    constexpr int kSize = 256;
    // A block of 97 ends in mid-frame nearly every time, so each analyzer uses the workspace while
    // the other one has an unfinished frame.
    constexpr int kBlock = 97;
    std::vector<float> stereo(2 * 24 * kSize);
    for (std::size_t j = 0; j < stereo.size(); ++j)
        stereo[j] = static_cast<float>(std::sin(0.21 * static_cast<double>(j)) + 0.5 * std::cos(2.3 * j));
    for (const int overlap : {1, 3}) {
        // The `own` pair is the reference, with nothing in common between its analyzers. The
        // workspace sits behind a pointer so that it can be destroyed before the test ends.
        std::vector<CFFTAnalyzer> own(2);
        auto workspace = std::make_unique<Orvik::Audio::DSP::Algorithm::CFFTAnalyzerWorkspace>();
        std::vector<CFFTAnalyzer> shared(2);
        for (CFFTAnalyzer& analyzer : shared)
            analyzer.ShareWorkspace(workspace.get());
        const auto configure = [&](int channel, int size) {
            ASSERT_TRUE(own[channel].Configure(44100.0, size, 30.0f, 300.0f, overlap));
            ASSERT_TRUE(shared[channel].Configure(44100.0, size, 30.0f, 300.0f, overlap));
        };
        configure(0, kSize);
        configure(1, kSize);
        int fed = 0;
        // Feeds `frames` stereo frames, a block to each analyzer in turn (analyzer c takes channel
        // c), and updates the curves.
        const auto feed = [&](std::vector<CFFTAnalyzer>& analyzers, int from, int frames) {
            for (int at = from; at < from + frames; at += kBlock) {
                const int block = std::min(kBlock, from + frames - at);
                for (std::size_t channel = 0; channel < analyzers.size(); ++channel) {
                    // Samples of the two channels alternate, so adding the channel number picks
                    // the first sample and a stride of 2 stays on that channel.
                    analyzers[channel].ProcessStrided(block, stereo.data() + 2 * at + static_cast<int>(channel), 2);
                    analyzers[channel].UpdateCurves();
                }
            }
        };
        const auto expectSame = [&](const CFFTAnalyzer& expected, const CFFTAnalyzer& actual, const char* when) {
            ASSERT_EQ(expected.GetBinCount(), actual.GetBinCount()) << when;
            for (int i = 0; i < expected.GetBinCount(); ++i) {
                ASSERT_EQ(std::bit_cast<std::uint32_t>(expected.GetPowers()[i]),
                          std::bit_cast<std::uint32_t>(actual.GetPowers()[i]))
                    << when << ", overlap " << overlap << ", bin " << i;
                // The peaks depend on every update so far, so they also reveal a difference that
                // the latest powers no longer show.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(expected.GetPeakTable().GetSample(i)),
                          std::bit_cast<std::uint32_t>(actual.GetPeakTable().GetSample(i)))
                    << when << ", overlap " << overlap << ", point " << i;
            }
        };
        const auto step = [&](int frames, const char* when) {
            feed(own, fed, frames);
            feed(shared, fed, frames);
            // `fed` moves on after both pairs have run, so that they read the same stretch of
            // input.
            fed += frames;
            expectSame(own[0], shared[0], when);
            expectSame(own[1], shared[1], when);
        };
        step(4 * kSize, "sharing");
        ASSERT_GT(shared[1].GetPowers()[10], 0.0f);

        // Channel 1 now needs a transform of 512 while channel 0 stays at 256, so one workspace
        // cannot serve both.
        configure(1, 2 * kSize);
        step(6 * kSize, "of two sizes");
        configure(0, 2 * kSize);
        step(4 * kSize, "sharing the larger size");
        configure(0, kSize);
        configure(1, kSize);
        step(4 * kSize, "sharing the first size again");

        CFFTAnalyzer copy(shared[0]);
        // The analyzers borrow the workspace through a plain pointer, so they go first and the
        // workspace after them. The copy has to hold everything it needs by then.
        shared.clear();
        workspace.reset();
        feed(own, fed, 4 * kSize);
        // The feed runs over as many channels as the vector has analyzers, so a vector of one
        // continues channel 0, the one that was copied.
        std::vector<CFFTAnalyzer> copies{copy};
        feed(copies, fed, 4 * kSize);
        expectSame(own[0], copies[0], "a copy, after the workspace is gone");
    }
}

// A workspace lent after the analyzer is configured serves it from then on, not only after the
// analyzer's next change of size.
TEST(FFTAnalyzer, AWorkspaceSharedAfterConfiguringTakesTheAnalyzersSize) {
    CFFTAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Configure(44100.0, 512, 30.0f, 300.0f, 2));
    Orvik::Audio::DSP::Algorithm::CFFTAnalyzerWorkspace workspace;
    analyzer.ShareWorkspace(&workspace);
    EXPECT_EQ(workspace.GetSize(), 512);
}

TEST(FFTAnalyzer, SharingAWorkspaceAllocatesNothingWhileProcessing) {
    Orvik::Audio::DSP::Algorithm::CFFTAnalyzerWorkspace workspace;
    CFFTAnalyzer first, second;
    for (CFFTAnalyzer* analyzer : {&first, &second}) {
        // The workspace is lent before Configure here, the other order from the test above, and
        // both analyzers finish their setup before the counter starts.
        analyzer->ShareWorkspace(&workspace);
        ASSERT_TRUE(analyzer->Configure(44100.0, 1024, 100.0f, 1000.0f, 4));
        FeedSine(*analyzer, 1024, 5.0, 16); // nothing allocated lazily either
    }
    OrvikTest::CAllocationCounter counter;
    for (CFFTAnalyzer* analyzer : {&first, &second}) {
        FeedSine(*analyzer, 1024, 5.0, 8192);
        analyzer->UpdateCurves();
    }
    EXPECT_EQ(counter.Count(), 0);
}

TEST(FFTAnalyzer, UnconfiguredAnalyzerOnlyCountsSamples) {
    CFFTAnalyzer analyzer;
    FeedSine(analyzer, 512, 3.0, 1000);
    EXPECT_EQ(analyzer.GetSamplesSinceUpdate(), 1000);
    // A new analyzer has one update pending even without any bins. Once that is taken there is
    // nothing left to report.
    EXPECT_TRUE(analyzer.UpdateCurves());
    EXPECT_FALSE(analyzer.UpdateCurves());
    EXPECT_EQ(analyzer.GetBinCount(), 0);
    // A curve without points answers 0 instead of reading from an empty table.
    EXPECT_EQ(analyzer.GetCurrentCurve().GetValue(1000.0f), 0.0f);
}

} // namespace

TEST(FFTAnalyzer, BlocksOfAnySizeGiveTheSamePowersAndCurvesAsSampleBySample) {
    // Noise over a tone; blocks shorter than, equal to and longer than a hop and a frame, and
    // blocks that end exactly where frames complete.
    std::vector<float> input(5000);
    // A fixed start value makes the noise the same on every run. The unsigned arithmetic wraps by
    // definition, and the 24 bits kept by the shift fit a float exactly, giving noise from -0.5 up
    // to but not including 0.5.
    std::uint32_t state = 12345u;
    for (std::size_t j = 0; j < input.size(); ++j) {
        state = state * 1664525u + 1013904223u;
        const float noise = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        input[j] = 0.5f * static_cast<float>(std::sin(0.3 * static_cast<double>(j))) + 0.1f * noise;
    }
    struct SCase {
        int size;
        int overlap;
        int block;
    };
    // Most of these overlaps do not divide the size: 64 / 3 is 21.33 samples, so the hops cannot
    // all be equal, and a block of 21 drifts slowly against them.
    const SCase cases[] = {{64, 3, 1},   {64, 3, 7},    {64, 3, 21},   {64, 3, 64},
                           {64, 3, 200}, {128, 1, 128}, {128, 7, 882}, {16, 5, 3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.size << " k " << c.overlap << " block " << c.block);
        CFFTAnalyzer bySample, byBlock;
        for (CFFTAnalyzer* analyzer : {&bySample, &byBlock}) {
            ASSERT_TRUE(analyzer->Configure(8000.0, c.size, 50.0f, 300.0f, c.overlap));
            analyzer->SetSlope(3.0f);
            analyzer->SetStartOffset(0.3f);
            // The start offset takes effect at Reset, and both analyzers need the same one for
            // their frames to line up.
            analyzer->Reset();
        }
        for (std::size_t start = 0; start < input.size(); start += static_cast<std::size_t>(c.block)) {
            // The last block is cut to what is left: with blocks of 7, 5000 samples make 714
            // blocks and a rest of 2.
            const int count =
                static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(c.block), input.size() - start));
            for (int n = 0; n < count; ++n)
                bySample.ProcessSample(input[start + static_cast<std::size_t>(n)]);
            byBlock.ProcessSamples(count, [&](int n) { return input[start + static_cast<std::size_t>(n)]; });
            // Equal return values after each block show that frames complete within the same block
            // both ways. Updating this often also makes the peaks comparable, since they depend on
            // when updates happen.
            ASSERT_EQ(bySample.UpdateCurves(), byBlock.UpdateCurves());
        }
        ASSERT_EQ(bySample.GetBinCount(), byBlock.GetBinCount());
        for (int i = 0; i < bySample.GetBinCount(); ++i) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(bySample.GetPowers()[i]),
                      std::bit_cast<std::uint32_t>(byBlock.GetPowers()[i]));
            EXPECT_EQ(bySample.GetCurrentTable().GetSample(i), byBlock.GetCurrentTable().GetSample(i));
            EXPECT_EQ(bySample.GetPeakTable().GetSample(i), byBlock.GetPeakTable().GetSample(i));
        }
    }
}

// A publisher may trade the curves' tables for earlier ones of their layout after each update: the
// analyzer reads its earlier points from its own state, so its next curves are those of an
// analyzer that kept its tables, to the bit, through peak and average resets too.
TEST(FFTAnalyzer, CurvesHandedBackHoldingEarlierTablesUpdateAsIfKept) {
    CFFTAnalyzer kept;
    CFFTAnalyzer traded;
    for (CFFTAnalyzer* analyzer : {&kept, &traded}) {
        ASSERT_TRUE(analyzer->Configure(44100.0, 256, 300.0f, 900.0f, 2));
        analyzer->SetPeakFallRate(0.002f);
    }
    using CCurve = CFFTAnalyzer::CCurve;
    // The getters return constant references to a base type. The dynamic cast finds the concrete
    // curve, and throws if it is another type, and the const cast permits the exchange a publisher
    // would make.
    auto curvesOf = [](CFFTAnalyzer& analyzer) {
        return std::vector<CCurve*>{&const_cast<CCurve&>(dynamic_cast<const CCurve&>(analyzer.GetCurrentCurve())),
                                    &const_cast<CCurve&>(dynamic_cast<const CCurve&>(analyzer.GetPeakCurve())),
                                    &const_cast<CCurve&>(dynamic_cast<const CCurve&>(analyzer.GetAverageCurve()))};
    };
    // The holders are copied before the first update, so they have the right layout but older
    // contents than the analyzer's own tables.
    std::vector<CCurve> holders;
    for (CCurve* curve : curvesOf(traded))
        holders.push_back(*curve);
    for (int round = 0; round < 8; ++round) {
        // The amplitude jumps to 1 in rounds 0, 3 and 6 and is low in between, so rising, falling
        // and held peaks all occur.
        const double amplitude = round % 3 == 0 ? 1.0 : 0.05 * round;
        for (CFFTAnalyzer* analyzer : {&kept, &traded}) {
            // 300 samples are more than the 256 of a frame and two hops of 128, so each round
            // completes at least one frame and the update below has something to show.
            FeedSine(*analyzer, 256, 10.0 + round, 300, amplitude);
            // The resets come between the new samples and the update, at a point where the traded
            // analyzer holds tables from an earlier round. Taking the current points from those
            // tables would give a wrong peak or average.
            if (round == 4)
                analyzer->ResetPeak();
            if (round == 6)
                analyzer->ResetAverage();
            ASSERT_TRUE(analyzer->UpdateCurves());
        }
        const std::vector<CCurve*> keptCurves = curvesOf(kept);
        const std::vector<CCurve*> tradedCurves = curvesOf(traded);
        for (std::size_t c = 0; c < keptCurves.size(); ++c) {
            const auto& expected = keptCurves[c]->GetTable();
            const auto& actual = tradedCurves[c]->GetTable();
            ASSERT_EQ(actual.GetCount(), expected.GetCount());
            for (int i = 0; i < expected.GetCount(); ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(actual.GetSample(i)),
                          std::bit_cast<std::uint32_t>(expected.GetSample(i)))
                    << "round " << round << " curve " << c << " point " << i;
            // 22000 Hz lies between the last two points, at about 21878 and 22050 Hz, so this
            // reads the end of the table by interpolation and not just its stored points.
            EXPECT_EQ(actual.GetValue(22000.0f), expected.GetValue(22000.0f)) << "the trailing guards";
            // The exchange follows the comparison, so the next update writes into a table that
            // still holds points from an earlier round.
            ASSERT_TRUE(holders[c].ExchangeWith(*tradedCurves[c]));
        }
    }
}
