// Tests of the analyzer core's parameter arithmetic: transform size, overlap, smoothing times,
// thresholds, gain, peak fall, the tail at the defaults, the stereo mode and value clamping.
#include "PluginsFilters/SondrelMultiSettings.h"

#include "Orvik/Audio/DSP/ParamsValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using PluginsFilters::SSondrelMultiValues;

namespace {

// NaN compares false with every number, so it slips through a clamp written as plain comparisons
// unless that clamp treats it on purpose.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// As a power ratio this is 10^(-200/10) = 1e-20, the number expected below for an absolute
// threshold at its minimum.
constexpr float kFloor = -200.0f; // the core's analyzers' floor

// The default values of the twelve parameters.
SSondrelMultiValues Defaults() {
    // Starts zeroed, then takes each default from the same table the core describes itself with,
    // so these tests follow a changed default.
    SSondrelMultiValues values{};
    const auto& infos = PluginsFilters::GetSondrelMultiParamsInfo();
    for (int i = 0; i < PluginsFilters::kSondrelMultiParamsCount; ++i)
        values.values[i] = infos.GetAt(i)->GetDefault();
    return values;
}

} // namespace

// The sizes fit 2^(4 + whole part of the precision): 1 gives 2^5 = 32, 5.9 is cut to 5 and gives
// 2^9 = 512, and 9.99 still gives 2^13 = 8192. Only 10 itself reaches 16384.
TEST(SondrelMultiSettings, PrecisionGivesTheTransformSize) {
    struct SCase {
        float precision;
        int size;
    };
    const SCase cases[] = {{1.0f, 32},   {2.0f, 64},    {5.0f, 512},   {5.9f, 512},
                           {6.0f, 1024}, {9.99f, 8192}, {10.0f, 16384}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.precision);
        EXPECT_EQ(PluginsFilters::TransformSizeOf(c.precision), c.size);
    }
}

// The cases fit size / rate · (1 + 0.095 · speed), rounded to the nearest whole number and never
// below 1. Speed 0 means 1 spectrum a second, 100 means 10.5 and 200 means 20. For 16384 samples
// at 44100 Hz a frame lasts 0.3715 s, so speed 200 gives 0.3715 · 20 = 7.43, hence 7.
TEST(SondrelMultiSettings, SpeedGivesTheOverlap) {
    struct SCase {
        int size;
        double sampleRate;
        float speed;
        int overlap;
    };
    const SCase cases[] = {
        {512, 44100.0, 100.0f, 1},    // 10.5 spectra/s: 0.12 frames per N raised to 1
        {16384, 44100.0, 100.0f, 4},  // 3.9 frames per N
        {16384, 44100.0, 200.0f, 7},  // 20 spectra/s: 7.43
        {16384, 44100.0, 0.0f, 1},    // one spectrum a second: less than one frame per N
        {4096, 44100.0, 200.0f, 2},   // 1.86 rounds up
        {4096, 48000.0, 200.0f, 2},   // 1.71
        {16384, 22050.0, 200.0f, 15}, // 14.86
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.sampleRate << " " << c.speed);
        EXPECT_EQ(PluginsFilters::OverlapOf(c.size, c.sampleRate, c.speed), c.overlap);
    }
}

// A default of 0 dB Offset becomes a gain of exactly 1, and an Attack of 0 ms a rise time of
// exactly 0, so these use exact comparison. The threshold is the special case: converting -120 dB
// directly would give 1e-12 and hide whatever lies between -200 and -120 dB.
TEST(SondrelMultiSettings, DefaultsAt44100) {
    const auto settings = PluginsFilters::ComputeAnalyzerSettings(Defaults(), 44100.0, kFloor);
    EXPECT_EQ(settings.size, 512);
    EXPECT_EQ(settings.overlap, 1);
    EXPECT_EQ(settings.riseTime, 0.0f);
    EXPECT_FLOAT_EQ(settings.fallTime, 13230.0f); // 300 ms
    // "Abs Threshold" at its minimum shows everything above the floor.
    EXPECT_FLOAT_EQ(settings.absoluteThreshold, 1e-20f);
    EXPECT_EQ(settings.relativeThreshold, 0.0f);
    EXPECT_EQ(settings.slope, 0.0f);
    EXPECT_EQ(settings.gain, 1.0f);
    EXPECT_EQ(settings.peakFallRate, 0.0f);
}

TEST(SondrelMultiSettings, ConvertsTimesLevelsAndRates) {
    SSondrelMultiValues values = Defaults();
    values.values[PluginsFilters::kParamAttack] = 10.0f;
    values.values[PluginsFilters::kParamRelease] = 5000.0f;
    values.values[PluginsFilters::kParamPeakReset] = 60.0f;
    // One dB above the minimum, so the ordinary conversion applies and not the special case for
    // -120.
    values.values[PluginsFilters::kParamAbsThreshold] = -119.0f;
    values.values[PluginsFilters::kParamRelThreshold] = 25.0f;
    values.values[PluginsFilters::kParamSlope] = -3.0f;
    values.values[PluginsFilters::kParamOffset] = 20.0f;
    const auto settings = PluginsFilters::ComputeAnalyzerSettings(values, 48000.0, kFloor);
    // Times become samples: 10 ms · 48 samples per ms = 480.
    EXPECT_FLOAT_EQ(settings.riseTime, 480.0f);
    EXPECT_FLOAT_EQ(settings.fallTime, 240000.0f);
    // Decibels per second become decibels per sample: 60 / 48000 = 0.00125.
    EXPECT_FLOAT_EQ(settings.peakFallRate, 60.0f / 48000.0f);
    EXPECT_EQ(settings.absoluteThreshold, std::pow(10.0f, -119.0f * 0.1f)); // -119 dB as a power ratio
    EXPECT_FLOAT_EQ(settings.relativeThreshold, 0.25f);
    EXPECT_EQ(settings.slope, -3.0f);
    // The gain acts on power, so 20 dB is 10^(20/10) = 100. An amplitude gain would have been 10.
    EXPECT_FLOAT_EQ(settings.gain, 100.0f);
}

TEST(SondrelMultiSettings, TheTailAtTheDefaultsIs133324SamplesAt44100) {
    Orvik::Audio::DSP::Algorithm::CFFTAnalyzer analyzer;
    // The tail covers the fall from full scale to the floor, so the analyzer needs the same floor
    // that was passed to ComputeAnalyzerSettings. With 200 dB to fall and 20 dB per release, ten
    // releases are counted.
    analyzer.SetFloor(kFloor);
    PluginsFilters::ApplyAnalyzerSettings(PluginsFilters::ComputeAnalyzerSettings(Defaults(), 44100.0, kFloor), 44100.0,
                                          analyzer);
    // 200 dB at 20 dB per 13230-sample release, plus two frames of 512.
    EXPECT_EQ(analyzer.GetTailSize(), 132300 + 1024);
}

// Neither threshold is changed from its default here, yet both switches must be on: a minimum is
// expressed through the threshold's value, not by switching it off.
TEST(SondrelMultiSettings, ApplyingConfiguresTheAnalyzerAndSwitchesBothThresholdsOn) {
    SSondrelMultiValues values = Defaults();
    values.values[PluginsFilters::kParamPrecision] = 10.0f;
    values.values[PluginsFilters::kParamSpeed] = 200.0f;
    values.values[PluginsFilters::kParamSlope] = 6.0f;
    Orvik::Audio::DSP::Algorithm::CFFTAnalyzer analyzer;
    PluginsFilters::ApplyAnalyzerSettings(PluginsFilters::ComputeAnalyzerSettings(values, 44100.0, kFloor), 44100.0,
                                          analyzer);
    EXPECT_EQ(analyzer.GetSize(), 16384);
    EXPECT_EQ(analyzer.GetOverlap(), 7);
    EXPECT_TRUE(analyzer.IsAbsoluteThresholdOn());
    EXPECT_TRUE(analyzer.IsRelativeThresholdOn());
    // The exponent turns dB per octave into a power of frequency: for 6 dB it is about 1.993, and
    // doubling the frequency multiplies the power by 2^1.993 = 10^0.6, which is 6 dB.
    EXPECT_FLOAT_EQ(analyzer.GetSlopeExponent(), std::log(10.0f) * 6.0f / (std::log(2.0f) * 10.0f));
}

// The pairs fit adding 0.5 and cutting toward zero. So -0.7 becomes -0.2 and gives mode 0, while
// -1.6 becomes -1.1 and gives -1. NaN and infinity give INT_MIN, which is no mode. The result can
// lie outside 0 to 2, and callers have to cope with that.
TEST(SondrelMultiSettings, StereoModeRoundsHalfUpWithoutClamping) {
    struct SCase {
        float value;
        int mode;
    };
    const SCase cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1},  {1.0f, 1},   {1.49f, 1},      {2.0f, 2},
                           {2.5f, 3}, {3.0f, 3},  {-0.7f, 0}, {-1.6f, -1}, {kNaN, INT_MIN}, {kInf, INT_MIN}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PluginsFilters::StereoModeOf(c.value), c.mode);
    }
}

// NaN lands on the minimum and the infinities on the nearer end of the range. Stereo Mode stays at
// 5 because clamping it would turn an unknown mode into Mid-Side; kept as it is, it selects no
// mode and the core feeds neither analyzer.
TEST(SondrelMultiSettings, ReadingClampsEveryValueButTheStereoModeToItsRange) {
    const float raw[PluginsFilters::kSondrelMultiParamsCount] = {
        0.0f,    // Precision below 1
        kNaN,    // Speed NaN: the minimum
        -5.0f,   // Attack
        9e9f,    // Release
        kInf,    // Peak Reset
        -500.0f, // Abs Threshold
        100.0f,  // Rel Threshold at its maximum stays
        -kInf,   // Slope
        41.0f,   // Offset
        7.0f,    // Reset Peak
        -1.0f,   // Reset Average
        5.0f,    // Stereo Mode: kept as it is
    };
    const float expected[PluginsFilters::kSondrelMultiParamsCount] = {1.0f,   0.0f,   0.0f,  5000.0f, 60.0f, -120.0f,
                                                                      100.0f, -10.0f, 40.0f, 1.0f,    0.0f,  5.0f};
    const Orvik::Audio::DSP::CParamsValues values(PluginsFilters::kSondrelMultiParamsCount, raw);
    SSondrelMultiValues read{};
    ASSERT_TRUE(PluginsFilters::ReadSondrelMultiValues(values, PluginsFilters::GetSondrelMultiParamsInfo(), read));
    for (int i = 0; i < PluginsFilters::kSondrelMultiParamsCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i], expected[i]);
    }
}

// TransformSizeOf is only fit for a clamped precision. Without the clamp, 31 would ask for 2^35
// samples, more than an int can hold. Clamped to 1 through 10, the size stays between 2^5 and
// 2^14.
TEST(SondrelMultiSettings, ClampedPrecisionStaysWithinTheTransformSizes) {
    for (const float precision : {-1e9f, -5.0f, 0.0f, 11.0f, 31.0f, 1e9f, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(precision);
        float raw[PluginsFilters::kSondrelMultiParamsCount] = {};
        raw[PluginsFilters::kParamPrecision] = precision;
        const Orvik::Audio::DSP::CParamsValues values(PluginsFilters::kSondrelMultiParamsCount, raw);
        SSondrelMultiValues read{};
        ASSERT_TRUE(PluginsFilters::ReadSondrelMultiValues(values, PluginsFilters::GetSondrelMultiParamsInfo(), read));
        const int size = PluginsFilters::TransformSizeOf(read[PluginsFilters::kParamPrecision]);
        EXPECT_GE(size, 32);
        EXPECT_LE(size, 16384);
    }
}

TEST(SondrelMultiSettings, ReadingRefusesTooFewValues) {
    const Orvik::Audio::DSP::CParamsValues values(PluginsFilters::kSondrelMultiParamsCount - 1, nullptr);
    // Filled with the defaults rather than zeros, so the last check can tell that a refused read
    // left the Precision of 5 alone.
    SSondrelMultiValues read = Defaults();
    EXPECT_FALSE(PluginsFilters::ReadSondrelMultiValues(values, PluginsFilters::GetSondrelMultiParamsInfo(), read));
    EXPECT_EQ(read[PluginsFilters::kParamPrecision], 5.0f);
}
