// Tests of the spectrum analyzer filter: transform sizes and overlaps from precision and speed,
// configuration of its analyzers, the input-count rules, start offsets and output curves.
#include "Orvik/Audio/DSP/Filters/SpectrumAnalyzer.h"

#include "FilterTestSupport.h"
#include "Orvik/Core/Random15.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orvik::Audio::DSP;
using Orvik::Audio::DSP::Filters::CSpectrumAnalyzer;
using OrvikTest::Values;

namespace {

// Precision 6, speed 0, attack 10 ms, release 100 ms, fall 20 dB/s, thresholds -100 dB and 5 %.
CParamsValues Settings(float precision = 6.0f, float speed = 0.0f) {
    return Values({precision, speed, 10.0f, 100.0f, 20.0f, -100.0f, 5.0f});
}

} // namespace

// The cases fit a size of 2^(4 + whole part of the precision) at 44.1 kHz, scaled by rate / 44100.
// At precision 6, 66150 Hz gives 1536, halfway between 1024 and 2048, and goes down; 70000 Hz
// gives about 1625 and goes up. A precision of 6.9 counts as 6, and extreme precisions end at
// sizes 1 and 2^24.
TEST(SpectrumAnalyzer, ChoosesThePowerOfTwoNearestToThePrecisionsSizeAtTheRate) {
    const struct {
        float precision;
        double rate;
        int size;
    } kCases[] = {{6.0f, 44100.0, 1024}, {6.0f, 48000.0, 1024},   {6.0f, 96000.0, 2048},   {6.9f, 44100.0, 1024},
                  {0.0f, 44100.0, 16},   {10.0f, 44100.0, 16384}, {6.0f, 22050.0, 512},    {6.0f, 66150.0, 1024},
                  {6.0f, 70000.0, 2048}, {-20.0f, 44100.0, 1},    {1e9f, 44100.0, 1 << 24}};
    for (const auto& c : kCases)
        EXPECT_EQ(CSpectrumAnalyzer::TransformSize(c.precision, c.rate), c.size) << c.precision << " at " << c.rate;
}

// At speed 100 the sizes 8192 and 16384 get overlaps 2 and 4, so size over overlap is 4096 samples
// in both cases. The shorter 1024 needs no overlap at that speed, and speed 0 leaves even the
// longest size at 1.
TEST(SpectrumAnalyzer, OverlapsTransformsToReachTheSpeed) {
    const struct {
        int size;
        float speed;
        int overlap;
    } kCases[] = {{1024, 0.0f, 1}, {1024, 100.0f, 1}, {8192, 100.0f, 2}, {16384, 100.0f, 4}, {16384, 0.0f, 1}};
    for (const auto& c : kCases)
        EXPECT_EQ(CSpectrumAnalyzer::Overlap(c.size, 44100.0, c.speed), c.overlap) << c.size << ", " << c.speed;
}

TEST(SpectrumAnalyzer, ConfiguresEveryAnalyzerFromItsParameters) {
    CSpectrumAnalyzer analyzer;
    analyzer.UpdateParams(Settings(8.0f)); // no rate yet: dropped
    // A size of 0 marks an analyzer that has not been configured yet.
    EXPECT_EQ(analyzer.GetAnalyzer(0).GetSize(), 0);
    // Precision 7 at 44.1 kHz gives 2^11 = 2048 samples, which is short enough to keep the overlap
    // at 1 even at speed 100.
    OrvikTest::Prepare(analyzer, 44100.0, Settings(7.0f, 100.0f));
    for (int i = 0; i < CSpectrumAnalyzer::kChannels; ++i) {
        const auto& a = analyzer.GetAnalyzer(i);
        EXPECT_EQ(a.GetSize(), 2048);
        EXPECT_EQ(a.GetOverlap(), 1);
        EXPECT_EQ(a.GetFloor(), -200.0f);
        EXPECT_FALSE(a.GetShrinkOnResize());
        EXPECT_TRUE(a.IsAbsoluteThresholdOn());
        // The threshold is kept as a power, so -100 dB becomes 10^(-100 / 10) = 1e-10; as an
        // amplitude it would be 1e-5.
        EXPECT_FLOAT_EQ(a.GetAbsoluteThreshold(), 1e-10f);
        EXPECT_TRUE(a.IsRelativeThresholdOn());
        EXPECT_FLOAT_EQ(a.GetRelativeThreshold(), 0.05f);
        // The parameter counts dB per second and the analyzer dB per sample, hence the division by
        // the rate: about 0.00045 dB.
        EXPECT_FLOAT_EQ(a.GetPeakFallRate(), 20.0f / 44100.0f);
    }
}

TEST(SpectrumAnalyzer, FeedsOneInputPerAnalyzerAndSkipsBlocksWithTooFewInputs) {
    CSpectrumAnalyzer prototype;
    OrvikTest::Prepare(prototype, 44100.0, Settings(4.0f));
    const std::vector<float> left = OrvikTest::Sine(1000.0, 44100.0, 4096);
    const std::vector<float> right = OrvikTest::Noise(4096);

    // Making a copy draws a start offset from the process-wide generator. Seeding anew before each
    // copy gives both the same offset; otherwise their transforms would cover different stretches
    // of the input and the bins could not be equal.
    Orvik::Core::SeedRandom15(7);
    CSpectrumAnalyzer two(prototype);
    Orvik::Core::SeedRandom15(7);
    CSpectrumAnalyzer three(prototype);
    OrvikTest::ProcessBlock(two, {left, right}, 0);
    // The third input has no analyzer of its own. If any of it reached the first two, the exact
    // comparison below would fail.
    OrvikTest::ProcessBlock(three, {left, right, OrvikTest::Noise(4096, 5.0f, 9)}, 0);
    for (int i = 0; i < 2; ++i) {
        const auto& a = two.GetAnalyzer(i);
        const auto& b = three.GetAnalyzer(i);
        ASSERT_EQ(a.GetBinCount(), b.GetBinCount());
        for (int k = 0; k < a.GetBinCount(); ++k)
            ASSERT_EQ(a.GetPowers()[k], b.GetPowers()[k]) << i << ", bin " << k;
    }
    // This also shows that the loop above did not just compare spectra that were still empty. The
    // bin is 1000 * 256 / 44100 = 5.8, rounded to 6.
    EXPECT_GT(two.GetAnalyzer(0).GetPowers()[6], 0.0f); // 1 kHz lies in bin 6 of 256 at 44.1 kHz

    CSpectrumAnalyzer one(prototype);
    // With one input missing the whole block is skipped: analyzer 0 stays at zero too, although
    // its own input is there.
    OrvikTest::ProcessBlock(one, {left}, 0);
    for (int k = 0; k < one.GetAnalyzer(0).GetBinCount(); ++k)
        ASSERT_EQ(one.GetAnalyzer(0).GetPowers()[k], 0.0f) << k;
}

TEST(SpectrumAnalyzer, EachCopyDrawsTheNextStartOffsetOfTheProcessGenerator) {
    // The test first draws the two numbers itself and then seeds again, so that the two filters
    // draw the same ones in the same order.
    Orvik::Core::SeedRandom15(4242);
    // The 15-bit number is scaled to 0..1. The offsets are compared exactly, so this must round
    // just as the filter's own scaling does.
    const float first = static_cast<float>(Orvik::Core::NextRandom15()) * (1.0f / 32767.0f);
    const float second = static_cast<float>(Orvik::Core::NextRandom15()) * (1.0f / 32767.0f);
    Orvik::Core::SeedRandom15(4242);
    const CSpectrumAnalyzer a;
    // The copy takes a new draw instead of the offset of its source.
    const CSpectrumAnalyzer b(a);
    // Made within the same instant, the two still differ: the generator is never reseeded.
    EXPECT_EQ(a.GetAnalyzer(0).GetStartOffset(), first);
    // The analyzers of one filter share an offset, so a filter uses up a single draw; with one
    // draw per analyzer this would be the second number.
    EXPECT_EQ(a.GetAnalyzer(1).GetStartOffset(), first);
    EXPECT_EQ(b.GetAnalyzer(0).GetStartOffset(), second);
    EXPECT_EQ(b.GetAnalyzer(1).GetStartOffset(), second);
    EXPECT_NE(first, second);
}

TEST(SpectrumAnalyzer, PublishesEachAnalyzersInstantAndPeakSpectrum) {
    CSpectrumAnalyzer prototype;
    OrvikTest::Prepare(prototype, 44100.0, Settings(4.0f));
    CSpectrumAnalyzer analyzer(prototype);
    const auto& curves = analyzer.GetOutputCurves();
    ASSERT_EQ(curves.GetCount(), 4);
    ASSERT_EQ(analyzer.GetOutputCurvesInfo().GetCount(), 4);
    for (int i = 0; i < 2; ++i) {
        // Addresses are compared, not contents: the list refers to the curve objects of the
        // analyzers themselves. Analyzer i has its current spectrum at 2i and its peaks at 2i + 1.
        EXPECT_EQ(&curves.GetValue(2 * i), &analyzer.GetAnalyzer(i).GetCurrentCurve());
        EXPECT_EQ(&curves.GetValue(2 * i + 1), &analyzer.GetAnalyzer(i).GetPeakCurve());
    }
    // The flags are cleared first, so that a set flag below can only come from the processing and
    // update that follow.
    auto& flags = analyzer.GetOutputCurvesDirtyFlags();
    for (int i = 0; i < 4; ++i)
        flags.GetAt(i)->ClearDirty();
    OrvikTest::ProcessBlock(analyzer, {OrvikTest::Sine(1000.0, 44100.0, 1024), std::vector<float>(1024, 0.0f)}, 0);
    analyzer.UpdateOutputs();
    EXPECT_TRUE(flags.GetAt(0)->IsDirty());
    EXPECT_TRUE(flags.GetAt(1)->IsDirty());
    // The 1 kHz tone must stand more than 40 dB above the far end of the spectrum, which also
    // shows that the curve is read by frequency in Hz.
    EXPECT_GT(curves.GetValue(0).GetValue(1000.0f), curves.GetValue(0).GetValue(15000.0f) + 40.0f);
    EXPECT_EQ(analyzer.GetTailSize(), analyzer.GetAnalyzer(0).GetTailSize());
    EXPECT_STREQ(analyzer.GetProductInfo().GetName(), "Spectrum Analyzer");
    EXPECT_STREQ(analyzer.GetProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(analyzer.GetProductInfo().GetComment(), "Spectrum Analyzer");
    EXPECT_EQ(analyzer.GetProcessInfo().GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(analyzer.GetProcessInfo().GetOutputsInfo().GetCount(), 0);
    const std::unique_ptr<IFilter> clone(analyzer.Clone());
    EXPECT_EQ(clone->GetOutputCurves().GetCount(), 4);
    // A clone must list its own curves; with those of its source it would show the wrong spectra
    // and depend on the source's lifetime.
    EXPECT_NE(&clone->GetOutputCurves().GetValue(0), &curves.GetValue(0));
}
