// Tests of the host's reading of spectrum curves: peaks found exactly between grid points, the
// strongest first, nothing at the floor, at the ends of the range or beside a stronger peak; the
// loudest levels of several curves; the CSV and the printed lines.
#include "SpectrumReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using SondrelHost::FindPeaks;
using SondrelHost::SPeak;

// A piecewise-linear curve through points at a spacing that is no divisor of the host's grid,
// like an analyzer's bins at 31.25 Hz · k.
SondrelHost::FCurve Bins(double spacing, std::vector<float> levels) {
    return [spacing, levels](float x) {
        const double position = x / spacing;
        const auto index = static_cast<std::size_t>(std::clamp(position, 0.0, static_cast<double>(levels.size() - 1)));
        if (index + 1 >= levels.size())
            return levels.back();
        const double fraction = std::clamp(position - static_cast<double>(index), 0.0, 1.0);
        return static_cast<float>(levels[index] + fraction * (levels[index + 1] - levels[index]));
    };
}

TEST(SpectrumReportTest, FindsPeaksAtTheirPointsStrongestFirst) {
    std::vector<float> levels(64, -200.0f);
    levels[13] = -30.0f; // 406.25 Hz
    levels[12] = -40.0f;
    levels[14] = -45.0f;
    levels[40] = -6.02f; // 1250 Hz
    levels[41] = -20.0f;
    levels[50] = -70.0f; // 1562.5 Hz
    const std::vector<SPeak> peaks = FindPeaks(Bins(31.25, levels), 10.0, 1900.0, 5, 3 * 31.25);
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_NEAR(peaks[0].frequency, 1250.0, 1e-3);
    EXPECT_NEAR(peaks[0].levelDb, -6.02, 1e-4);
    EXPECT_NEAR(peaks[1].frequency, 406.25, 1e-3);
    EXPECT_NEAR(peaks[1].levelDb, -30.0, 1e-4);
    EXPECT_NEAR(peaks[2].frequency, 1562.5, 1e-3);
}

TEST(SpectrumReportTest, KeepsOnlyTheAskedCountAndNothingAtTheFloor) {
    std::vector<float> levels(64, -200.0f);
    for (int i = 5; i < 60; i += 5)
        levels[static_cast<std::size_t>(i)] = -10.0f - static_cast<float>(i);
    EXPECT_EQ(FindPeaks(Bins(20.0, levels), 0.0, 1260.0, 2, 60.0).size(), 2u);
    EXPECT_EQ(FindPeaks(Bins(20.0, levels), 0.0, 1260.0, 20, 60.0).size(), 11u);
    EXPECT_EQ(FindPeaks(Bins(20.0, levels), 0.0, 1260.0, 0, 60.0).size(), 0u);
    EXPECT_TRUE(FindPeaks(Bins(20.0, std::vector<float>(64, -200.0f)), 0.0, 1260.0, 3, 60.0).empty());
    EXPECT_TRUE(FindPeaks(Bins(20.0, levels), 500.0, 500.0, 3, 60.0).empty());
}

TEST(SpectrumReportTest, NeitherTheEndsOfTheRangeNorTheFlankOfAStrongerPeakArePeaks) {
    // A falling curve, as noise or a low hum reads: its highest point is the first of the range.
    EXPECT_TRUE(FindPeaks([](float x) { return -x / 100.0f; }, 10.0, 20000.0, 3, 60.0).empty());
    EXPECT_TRUE(FindPeaks([](float x) { return x / 100.0f - 300.0f; }, 10.0, 20000.0, 3, 60.0).empty());
    // A ripple two bins beside a peak is part of it; one five bins away is a peak of its own.
    const struct {
        std::size_t ripple;
        std::size_t expected;
    } cases[] = {{22, 1u}, {25, 2u}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.ripple);
        std::vector<float> levels(64, -100.0f);
        levels[20] = -10.0f;
        levels[testCase.ripple - 1] = -60.0f;
        levels[testCase.ripple] = -40.0f;
        const std::vector<SPeak> peaks = FindPeaks(Bins(20.0, levels), 10.0, 1260.0, 5, 60.0);
        ASSERT_EQ(peaks.size(), testCase.expected);
        EXPECT_NEAR(peaks[0].frequency, 400.0, 1e-3);
    }
}

TEST(SpectrumReportTest, TheLoudestLevelsKeepEachFrequencysHighestAndFindTheirPeaks) {
    // A tone that fades: its early curve is the loud one, the last one nearly silent.
    std::vector<float> early(64, -120.0f);
    early[25] = -6.0f;
    early[24] = early[26] = -20.0f;
    std::vector<float> late(64, -130.0f);
    late[25] = -62.0f;
    late[40] = -50.0f; // a later, quieter tone
    SondrelHost::SSampledCurve loudest = SondrelHost::MakeCurveGrid(10.0, 1260.0, -1000.0f);
    SondrelHost::RaiseToCurve(Bins(20.0, early), loudest);
    SondrelHost::RaiseToCurve(Bins(20.0, late), loudest);
    const std::vector<SPeak> peaks = FindPeaks(loudest, 5, 60.0);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0].frequency, 500.0, 1e-3);
    EXPECT_NEAR(peaks[0].levelDb, -6.0, 1e-4);
    EXPECT_NEAR(peaks[1].frequency, 800.0, 1e-3);
    EXPECT_NEAR(peaks[1].levelDb, -50.0, 1e-4);
}

TEST(SpectrumReportTest, TheLoudestLevelsGridHoldsEveryBinCentreWithinItsSizeLimit) {
    // 62.5 Hz bins over 10 Hz .. 16 kHz: eighths of a bin, from the first multiple above 10 Hz.
    EXPECT_DOUBLE_EQ(SondrelHost::BinGridStepHz(62.5, 15990.0), 62.5 / 8);
    const SondrelHost::SSampledCurve grid = SondrelHost::MakeAlignedCurveGrid(10.0, 16000.0, 62.5 / 8, 0.0f);
    EXPECT_DOUBLE_EQ(grid.lowHz, 15.625);
    EXPECT_DOUBLE_EQ(grid.FrequencyAt(grid.levels.size() - 1), 16000.0);
    EXPECT_DOUBLE_EQ(grid.FrequencyAt(126), 1000.0);
    // Fine bins get fewer points each, never fewer than two.
    EXPECT_DOUBLE_EQ(SondrelHost::BinGridStepHz(44100.0 / 16384, 21990.0), 44100.0 / 16384 / 2);
    EXPECT_DOUBLE_EQ(SondrelHost::BinGridStepHz(0.01, 21990.0), 0.005);
    EXPECT_TRUE(SondrelHost::MakeAlignedCurveGrid(11.0, 14.0, 5.0, 0.0f).levels.empty());
}

TEST(SpectrumReportTest, TheNeighbourhoodIsOneBinOfTheAnalysisTimesTheBinsAsked) {
    // "Precision" 5 gives a 512-point transform: 62.5 Hz bins at 32 kHz.
    EXPECT_DOUBLE_EQ(SondrelHost::AnalysisBinHz(32000.0, 5.0), 62.5);
    EXPECT_DOUBLE_EQ(SondrelHost::AnalysisBinHz(48000.0, 10.7), 48000.0 / 16384.0);
}

TEST(SpectrumReportTest, CsvHasOneColumnPerCurveAndOneRowPerHertz) {
    const std::vector<SondrelHost::SNamedCurve> curves = {
        {"Instant Spectrum(1)", [](float x) { return x / 10.0f; }, 0.0, 0.0},
        {"Odd, name", [](float) { return -200.0f; }, 0.0, 0.0}};
    EXPECT_EQ(SondrelHost::FormatCurvesCsv(curves, 9.5, 12.0), "frequency_hz,Instant Spectrum(1),\"Odd, name\"\n"
                                                               "10,1.00,-200.00\n"
                                                               "11,1.10,-200.00\n"
                                                               "12,1.20,-200.00\n");
}

TEST(SpectrumReportTest, PeakLinesShowFrequencyAndLevel) {
    EXPECT_EQ(SondrelHost::FormatPeaks("Instant Spectrum(2)", {{1000.0, -6.0206}, {62.5, -120.5}}),
              "Peaks of Instant Spectrum(2):\n"
              "     1000.00 Hz     -6.02 dB\n"
              "       62.50 Hz   -120.50 dB\n");
    EXPECT_EQ(SondrelHost::FormatPeaks("X", {}), "Peaks of X:\n  none above the floor\n");
}

} // namespace
