// Tests of the biquad filters: the measured response of steady sines against the published gain
// curve and an independent evaluation of the designs, parameter ramps, underflow, copies, state
// clearing, the limits of the design step, output curves and descriptions.
#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"

#include "FilterTestSupport.h"
#include "Orvik/Audio/DSP/Filters/HighPassFilter.h"
#include "Orvik/Audio/DSP/Filters/HighShelfFilter.h"
#include "Orvik/Audio/DSP/Filters/LowPassFilter.h"
#include "Orvik/Audio/DSP/Filters/LowShelfFilter.h"
#include "Orvik/Audio/DSP/Filters/PeakFilter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

using namespace Orvik::Audio::DSP;
using namespace Orvik::Audio::DSP::Filters;
using OrvikTest::Values;

namespace {

// Runs sines, noise, impulses and silence through five biquad designs and compares the result with
// gains worked out here in double precision, or with a second filter prepared at the expected
// setting. A typical test creates a filter, gives it a rate and parameter values through Prepare,
// processes a mono signal, with variations if the parameters move, and then reads the samples, the
// coefficients or the ramp entries. Published curves are a separate step: they follow the
// coefficients only when UpdateOutputs is called. The table of designs serves both the gain test
// and the clone test, and filter state carries over between blocks until a reset or a skipped
// block clears it.
enum class EType { LowPass, HighPass, Peak, LowShelf, HighShelf };

// The null at the end is reached only by a value outside the enumerators. The tests use the result
// without a check, so a new enumerator needs its own case here.
std::unique_ptr<CBiquadFilter> Make(EType type) {
    switch (type) {
    case EType::LowPass:
        return std::make_unique<CLowPassFilter>();
    case EType::HighPass:
        return std::make_unique<CHighPassFilter>();
    case EType::Peak:
        return std::make_unique<CPeakFilter>();
    case EType::LowShelf:
        return std::make_unique<CLowShelfFilter>();
    case EType::HighShelf:
        return std::make_unique<CHighShelfFilter>();
    }
    return nullptr;
}

// The textbook form of a design, H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2), worked
// out here from the cookbook formulas (Q = 1/sqrt 2, shelf slope 1, peak alpha = sin w * bw / 2).
struct STextbook {
    double b0, b1, b2, a0, a1, a2;
};

// The coefficients are not divided by a0; the quotient in TextbookGain takes care of that. The two
// pass filters ignore bandwidth and gain, and the shelves ignore bandwidth.
STextbook Textbook(EType type, double f, double fs, double bandwidth, double gaindB) {
    // Angle per sample at the design frequency: 1000 Hz at 48000 Hz gives 2 pi / 48, about 0.131
    // radians. Half the rate is pi, where the sine reaches zero.
    const double w = 2.0 * std::numbers::pi * f / fs;
    const double s = std::sin(w), c = std::cos(w);
    const double q = 1.0 / std::numbers::sqrt2;
    switch (type) {
    case EType::LowPass: {
        // The general form is sin w / (2 Q). With Q = 1/sqrt 2 the divisor is sqrt 2, so
        // multiplying by q gives the same value.
        const double alpha = s * q;
        return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }
    case EType::HighPass: {
        const double alpha = s * q;
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }
    case EType::Peak: {
        // Dividing by 40 rather than 20 makes A the square root of the linear gain. At the centre
        // the response is (alpha * A) / (alpha / A) = A * A: for +9 dB A is about 1.679 and the
        // gain about 2.818.
        const double A = std::pow(10.0, gaindB / 40.0);
        const double alpha = s * bandwidth / 2.0;
        return {1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A};
    }
    case EType::LowShelf: {
        const double A = std::pow(10.0, gaindB / 40.0);
        const double beta = 2.0 * std::sqrt(A) * s * q;
        // At 0 Hz the sums of the two rows are 4 A * A * (1 - c) and 4 * (1 - c), a gain of A * A;
        // at half the rate the quotient is 1. So +6 dB lifts the lowest frequencies by about 1.995
        // and leaves the highest alone.
        return {A * ((A + 1) - (A - 1) * c + beta), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - beta),
                (A + 1) + (A - 1) * c + beta,       -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - beta};
    }
    case EType::HighShelf: {
        const double A = std::pow(10.0, gaindB / 40.0);
        const double beta = 2.0 * std::sqrt(A) * s * q;
        // The low shelf mirrored, with the sign of each cosine term and of the middle coefficients
        // turned round. Now 0 Hz has gain 1 and half the rate has A * A, about 0.398 for -8 dB.
        return {A * ((A + 1) + (A - 1) * c + beta), -2 * A * ((A - 1) + (A + 1) * c),
                A * ((A + 1) + (A - 1) * c - beta), (A + 1) - (A - 1) * c + beta,
                2 * ((A - 1) - (A + 1) * c),        (A + 1) - (A - 1) * c - beta};
    }
    }
    return {};
}

// Evaluates the quotient on the unit circle, where z1 stands for z^-1. Its magnitude is the factor
// by which a steady sine of frequency f is scaled; at 0 Hz z1 is 1 and the coefficients simply add
// up.
double TextbookGain(const STextbook& t, double f, double fs) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f / fs);
    return std::abs((t.b0 + t.b1 * z1 + t.b2 * z1 * z1) / (t.a0 + t.a1 * z1 + t.a2 * z1 * z1));
}

// One row of the design table. Fields that a type does not use are 0 and are not passed on to the
// filter.
struct SDesignCase {
    const char* name;
    EType type;
    float frequency;
    float bandwidth; // octaves, peak only
    float gaindB;    // peak and shelves
};

const SDesignCase kDesigns[] = {
    {"low pass 1 kHz", EType::LowPass, 1000.0f, 0.0f, 0.0f},
    {"high pass 300 Hz", EType::HighPass, 300.0f, 0.0f, 0.0f},
    {"peak 1 kHz +9 dB, 1 octave", EType::Peak, 1000.0f, 1.0f, 9.0f},
    {"peak 3 kHz -12 dB, 0.3 octave", EType::Peak, 3000.0f, 0.3f, -12.0f},
    {"low shelf 200 Hz +6 dB", EType::LowShelf, 200.0f, 0.0f, 6.0f},
    {"high shelf 5 kHz -8 dB", EType::HighShelf, 5000.0f, 0.0f, -8.0f},
};

// Order and number of the values follow the parameter list of each filter. A shelf has no
// bandwidth, so its gain is the second value, while for a peak it is the third; the default case
// serves both pass filters.
CParamsValues ValuesOf(const SDesignCase& d) {
    switch (d.type) {
    case EType::Peak:
        return Values({d.frequency, d.bandwidth, d.gaindB});
    case EType::LowShelf:
    case EType::HighShelf:
        return Values({d.frequency, d.gaindB});
    default:
        return Values({d.frequency});
    }
}

constexpr double kRate = 48000.0;

// A denormal float has exponent bits of zero and a nonzero fraction, as 1e-40 does, and is the one
// kind of value refused here. Negative zero compares equal to 0 and passes, and so do infinities
// and NaN, whose exponent bits are all set.
bool IsZeroOrNormal(float value) {
    const std::uint32_t exponent = std::bit_cast<std::uint32_t>(value) & 0x7f800000u;
    return value == 0.0f || exponent != 0;
}

} // namespace

TEST(BiquadFilters, SteadySinesComeOutWithTheGainOfTheCurveAndOfTheDesign) {
    for (const SDesignCase& d : kDesigns) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<CBiquadFilter> filter = Make(d.type);
        OrvikTest::Prepare(*filter, kRate, ValuesOf(d));
        filter->UpdateOutputs();
        const Orvik::Math::IFunction& gainCurve = filter->GetOutputCurves().GetValue(CBiquadFilter::kGainCurve);
        const STextbook textbook = Textbook(d.type, d.frequency, kRate, d.bandwidth, d.gaindB);
        for (double f : {50.0, 200.0, 1000.0, 2500.0, 3000.0, 8000.0, 15000.0}) {
            SCOPED_TRACE(f);
            bool reset = false;
            filter->SetSamplingRate(kRate, reset); // clears the state between sines
            // 24000 samples are half a second, a whole number of periods for each listed
            // frequency, from 25 at 50 Hz upwards.
            const std::vector<float> output = OrvikTest::ProcessMono(*filter, OrvikTest::Sine(f, kRate, 24000));
            const double measured = OrvikTest::SineAmplitude(output, f, kRate, 12000);
            const double expected = TextbookGain(textbook, f, kRate);
            // The tolerance is absolute up to a gain of 1 and relative above it, so a gain of
            // 2.818 may be off by about 5.6e-4 and a strongly damped sine by 2e-4. The curve below
            // is held to a tighter bound, as it does not depend on measuring a run of samples.
            EXPECT_NEAR(measured, expected, 2e-4 * std::max(1.0, expected));
            EXPECT_NEAR(gainCurve.GetValue(static_cast<float>(f)), expected, 1e-5 * std::max(1.0, expected));
        }
    }
}

TEST(BiquadFilters, APeakOf0dBPassesTheSignalAndHasAFlatResponse) {
    CPeakFilter peak;
    OrvikTest::Prepare(peak, 44100.0, Values({2000.0f, 1.5f, 0.0f}));
    const Orvik::Audio::DSP::Algorithm::SBiquadCoefficients& c = peak.GetCoefficients();
    EXPECT_DOUBLE_EQ(c.inputCoeff0, 1.0);
    // At 0 dB A is 1 and numerator and denominator are equal, so they cancel. The signs differ
    // because the output coefficients are stored negated, ready to be added to the sum.
    EXPECT_DOUBLE_EQ(c.inputCoeff1, -c.outputCoeff1);
    EXPECT_DOUBLE_EQ(c.inputCoeff2, -c.outputCoeff2);
    const std::vector<float> input = OrvikTest::Noise(4096);
    const std::vector<float> output = OrvikTest::ProcessMono(peak, input);
    for (std::size_t n = 0; n < input.size(); ++n)
        ASSERT_NEAR(output[n], input[n], 1e-6f) << n;
    peak.UpdateOutputs();
    // The last frequency lies just below half the rate, 22050 Hz, so the flatness is checked over
    // almost the whole band.
    for (float f : {20.0f, 1000.0f, 2000.0f, 10000.0f, 22000.0f}) {
        EXPECT_NEAR(peak.GetOutputCurves().GetValue(CBiquadFilter::kGainCurve).GetValue(f), 1.0f, 1e-6f) << f;
        EXPECT_NEAR(peak.GetOutputCurves().GetValue(CBiquadFilter::kGaindBCurve).GetValue(f), 0.0f, 1e-5f) << f;
    }
}

TEST(BiquadFilters, TwoVariationsMoveTheFrequencyLinearlyAndThreeAlongASecondOrderCurve) {
    constexpr int kSamples = 512;
    const struct {
        const char* name;
        float s, d1, d2;
        int count;
    } kRamps[] = {{"linear", 1000.0f, 2.0f, 0.0f, 2},
                  {"second order", 1000.0f, 1.0f, 0.01f, 3},
                  {"falling", 8000.0f, -3.0f, 0.002f, 3}};
    for (const auto& ramp : kRamps) {
        SCOPED_TRACE(ramp.name);
        CLowPassFilter filter;
        OrvikTest::Prepare(filter, kRate, Values({ramp.s}));
        const auto variations = ramp.count == 2 ? OrvikTest::Variations({{ramp.s}, {ramp.d1}})
                                                : OrvikTest::Variations({{ramp.s}, {ramp.d1}, {ramp.d2}});
        OrvikTest::ProcessMono(filter, OrvikTest::Noise(kSamples), variations.get());
        const double n = kSamples;
        // The second increment is added to the first before that moves the frequency, so after n
        // samples it has counted 1 + 2 + ... + n times. For the second row this is 1000 + 512 +
        // 0.01 * 131328 = 2825.28 Hz. The other order would give n * (n - 1) / 2 and end 5.12 Hz
        // lower, far outside the tolerance.
        const double expected = ramp.s + n * ramp.d1 + ramp.d2 * n * (n + 1.0) / 2.0;
        // The ramp runs on the angle per sample, so it is turned back into Hz before the
        // comparison.
        const double w = filter.GetRampEntry(0).w;
        EXPECT_NEAR(w * kRate / (2.0 * std::numbers::pi), expected, 1e-4 * expected);
        // The coefficients in force are those of the design at the ramp's end.
        CLowPassFilter reference;
        // The reference gets the end frequency as a fixed parameter, with no ramp. The value is
        // rounded to float on the way, so the coefficients are compared with a tolerance.
        OrvikTest::Prepare(reference, kRate, Values({static_cast<float>(expected)}));
        EXPECT_NEAR(filter.GetCoefficients().outputCoeff1, reference.GetCoefficients().outputCoeff1, 1e-4);
        EXPECT_NEAR(filter.GetCoefficients().inputCoeff0, reference.GetCoefficients().inputCoeff0, 1e-4);
    }
}

TEST(BiquadFilters, AGainIncrementInDecibelsMultipliesTheLinearGainByAConstantFactor) {
    CPeakFilter peak;
    OrvikTest::Prepare(peak, kRate, Values({1000.0f, 1.0f, -6.0f}));
    // Over 300 samples the gain climbs by 300 * 0.02 = 6 dB, from -6 dB to 0 dB, so A grows from
    // about 0.708 to 1.
    const auto variations = OrvikTest::Variations({{1000.0f, 1.0f, -6.0f}, {0.0f, 0.0f, 0.02f}});
    constexpr int kSamples = 300;
    OrvikTest::ProcessMono(peak, OrvikTest::Noise(kSamples), variations.get());
    // A = 10^(gain / 40): after n samples, 10^((-6 + 0.02 n) / 40).
    EXPECT_NEAR(peak.GetRampEntry(0).A, std::pow(10.0, (-6.0 + 0.02 * kSamples) / 40.0), 1e-4);
    // Entry 1 holds the factor per sample, about 1.00115. A fixed step in decibels is a fixed
    // ratio in linear gain, so the ramp multiplies A by it instead of adding.
    EXPECT_NEAR(peak.GetRampEntry(1).A, std::pow(10.0, 0.02 / 40.0), 1e-7);
}

TEST(BiquadFilters, EachSampleIsFilteredWithTheCoefficientsInForceBeforeItsAdvance) {
    // The first sample of a ramped block sees the coefficients of variation 0, so its output is
    // c0 * x of the design at the start frequency.
    CLowPassFilter ramped;
    // Prepared at a frequency far from the ramp's start, so that the test fails if the block
    // begins with the old parameters instead of variation 0.
    OrvikTest::Prepare(ramped, kRate, Values({100.0f}));
    const auto variations = OrvikTest::Variations({{2000.0f}, {50.0f}});
    const std::vector<float> output = OrvikTest::ProcessMono(ramped, OrvikTest::Impulse(4), variations.get());
    CLowPassFilter fixed;
    OrvikTest::Prepare(fixed, kRate, Values({2000.0f}));
    // With an empty state the first output is the input coefficient times the impulse. Had the
    // ramp advanced first, the coefficient would be that of 2050 Hz. The match is exact because
    // the double coefficient is rounded to float just once.
    EXPECT_EQ(output[0], static_cast<float>(fixed.GetCoefficients().inputCoeff0));
}

TEST(BiquadFilters, ADecayingOutputReachesExactlyZeroWithoutDenormals) {
    CLowPassFilter filter;
    OrvikTest::Prepare(filter, kRate, Values({500.0f}));
    // About four seconds at 48 kHz, time enough for the feedback to decay through the range where
    // denormals would turn up.
    const std::vector<float> output = OrvikTest::ProcessMono(filter, OrvikTest::Impulse(200000));
    for (std::size_t n = 0; n < output.size(); ++n)
        ASSERT_TRUE(IsZeroOrNormal(output[n])) << n << ": " << output[n];
    EXPECT_EQ(output.back(), 0.0f);
    // Negative zero equals 0.0 in the check above, so the sign needs a check of its own.
    EXPECT_FALSE(std::signbit(output.back()));
}

TEST(BiquadFilters, AnOutputThatIsNotANumberNeverEntersTheFeedback) {
    CLowPassFilter filter;
    OrvikTest::Prepare(filter, kRate, Values({1000.0f}));
    std::vector<float> input(64, 0.0f);
    input[0] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> output = OrvikTest::ProcessMono(filter, input);
    // The bad sample does show at the output, but it must not be kept as a past output: feedback
    // would carry it into each later sample without end. With past outputs of zero, the result is
    // exactly zero as soon as the input history has moved on.
    EXPECT_TRUE(std::isnan(output[0]));
    // The NaN input stays two samples in the feed-forward part, then the filter recovers.
    EXPECT_EQ(output[3], 0.0f);
    EXPECT_EQ(output.back(), 0.0f);
}

TEST(BiquadFilters, AClonedRunningFilterContinuesIdentically) {
    for (const SDesignCase& d : kDesigns) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<CBiquadFilter> filter = Make(d.type);
        OrvikTest::Prepare(*filter, kRate, ValuesOf(d));
        // Leaves the filter with a state that is not empty, so a clone that copied just the
        // coefficients would differ from the first sample on.
        OrvikTest::ProcessMono(*filter, OrvikTest::Noise(1000, 1.0f, 1));
        const std::unique_ptr<IFilter> clone(filter->Clone());
        // The clone is known here only as an IFilter; the product name shows that it kept the
        // concrete filter type.
        EXPECT_STREQ(clone->GetProductInfo().GetName(), filter->GetProductInfo().GetName());
        const std::vector<float> next = OrvikTest::Noise(1000, 1.0f, 2);
        // Both filters start from the same state and do the same arithmetic, so the outputs must
        // match bit for bit and no tolerance is given.
        EXPECT_EQ(OrvikTest::ProcessMono(*clone, next), OrvikTest::ProcessMono(*filter, next));
    }
}

TEST(BiquadFilters, ResetAndSkippedSamplesClearTheState) {
    CPeakFilter fresh;
    OrvikTest::Prepare(fresh, kRate, Values({800.0f, 1.0f, 12.0f}));
    const std::vector<float> impulseResponse = OrvikTest::ProcessMono(fresh, OrvikTest::Impulse(64));

    // Taken after the impulse has run, so the copy already carries some state, and the noise adds
    // more. Getting the first impulse response back is possible only from an empty state.
    CPeakFilter reset(fresh);
    OrvikTest::ProcessMono(reset, OrvikTest::Noise(500));
    bool noDefaults = false;
    // The rate is the one already in force, yet setting it still has to clear the state.
    reset.SetSamplingRate(kRate, noDefaults);
    EXPECT_EQ(OrvikTest::ProcessMono(reset, OrvikTest::Impulse(64)), impulseResponse);

    // A filter without tail skips the first block without input, which clears its state.
    CPeakFilter skipped(fresh);
    OrvikTest::ProcessMono(skipped, OrvikTest::Noise(500));
    std::vector<float> silence(32, 1.0f);
    CAudioStream stream;
    stream.buffer = silence.data();
    stream.length = static_cast<int>(silence.size());
    CAudioStreams outputs(1, &stream);
    // The inputs are left unset, which is what a block without input looks like; only the outputs
    // and the length are given.
    CProcessData data;
    data.outputs = &outputs;
    data.samplesCount = stream.length;
    // False says that nothing sounds any more. The state left by the noise is dropped rather than
    // played out as a tail.
    EXPECT_FALSE(skipped.ProcessEmptyInput(data));
    EXPECT_EQ(OrvikTest::ProcessMono(skipped, OrvikTest::Impulse(64)), impulseResponse);
}

TEST(BiquadFilters, ParametersBeforeAnyRateLeaveTheCoefficientsZero) {
    CHighShelfFilter filter;
    // The update comes without any rate set before, which is why Prepare is not used. An angle per
    // sample cannot be derived yet, and zero coefficients give silence for any finite input.
    filter.UpdateParams(Values({1000.0f, 6.0f}));
    EXPECT_EQ(filter.GetCoefficients(), Orvik::Audio::DSP::Algorithm::SBiquadCoefficients{});
    EXPECT_EQ(OrvikTest::ProcessMono(filter, OrvikTest::Noise(16)), std::vector<float>(16, 0.0f));
}

TEST(BiquadFilters, DesignFrequenciesOutsideTheBandAreHeldWithinOneHertzAndJustBelowHalfTheRate) {
    // Unlimited, a 16 kHz peak at 22050 Hz has sin w < 0 and diverges.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limits at this rate are 1 Hz and 0.499 * 22050 = 11002.95 Hz. At exactly 11025 Hz the
    // sine is zero and the poles would lie on the unit circle. NaN belongs to neither side in a
    // comparison and is expected at the lower limit.
    const struct {
        EType type;
        float frequency;
        float heldAt;
    } kCases[] = {
        {EType::Peak, 16000.0f, 0.499f * 22050.0f},
        {EType::Peak, 11025.0f, 0.499f * 22050.0f},
        {EType::LowPass, 30000.0f, 0.499f * 22050.0f},
        {EType::HighPass, 0.0f, 1.0f},
        {EType::LowShelf, -50.0f, 1.0f},
        {EType::HighShelf, nan, 1.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.frequency);
        const std::unique_ptr<CBiquadFilter> filter = Make(c.type);
        const std::unique_ptr<CBiquadFilter> held = Make(c.type);
        const auto values = [&](float f) {
            return c.type == EType::Peak                                       ? Values({f, 1.0f, 12.0f})
                   : (c.type == EType::LowShelf || c.type == EType::HighShelf) ? Values({f, 12.0f})
                                                                               : Values({f});
        };
        OrvikTest::Prepare(*filter, 22050.0, values(c.frequency));
        OrvikTest::Prepare(*held, 22050.0, values(c.heldAt));
        const auto& k = filter->GetCoefficients();
        EXPECT_NEAR(k.outputCoeff1, held->GetCoefficients().outputCoeff1, 1e-6);
        EXPECT_NEAR(k.outputCoeff2, held->GetCoefficients().outputCoeff2, 1e-6);
        // Poles strictly inside the unit circle.
        EXPECT_LT(std::fabs(k.outputCoeff2), 1.0);
        // Together with the line above this is the stability condition of a second-order section,
        // |a1| < 1 + a2. The stored output coefficients have the opposite sign, which turns the
        // right side into 1 - outputCoeff2.
        EXPECT_LT(std::fabs(k.outputCoeff1), 1.0 - k.outputCoeff2);
        const std::vector<float> output = OrvikTest::ProcessMono(*filter, OrvikTest::Noise(44100));
        // Two seconds of noise at this rate. A gain of 12 dB is a factor of about 4, so 100 leaves
        // ample room for a stable filter, while a diverging one would run past it.
        for (float y : output)
            ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 100.0f) << y;
        // The curves show the coefficients in use.
        filter->UpdateOutputs();
        held->UpdateOutputs();
        for (float f : {100.0f, 5000.0f, 10000.0f})
            EXPECT_EQ(filter->GetOutputCurves().GetValue(0).GetValue(f),
                      held->GetOutputCurves().GetValue(0).GetValue(f));
    }
}

// A width of zero makes alpha zero and puts the poles on the unit circle, and a negative one moves
// them outside. Each of the three widths is therefore replaced by 0.01 octave, and the
// coefficients match exactly because both filters then compute with the same number.
TEST(BiquadFilters, APeakNarrowerThanAHundredthOfAnOctaveIsDesignedAtThatWidth) {
    for (float bandwidth : {0.0f, -1.0f, 0.001f}) {
        CPeakFilter narrow;
        CPeakFilter limit;
        OrvikTest::Prepare(narrow, kRate, Values({1000.0f, bandwidth, 6.0f}));
        OrvikTest::Prepare(limit, kRate, Values({1000.0f, 0.01f, 6.0f}));
        EXPECT_EQ(narrow.GetCoefficients(), limit.GetCoefficients()) << bandwidth;
    }
}

TEST(BiquadFilters, TheRampKeepsItsCourseThroughTheLimits) {
    // A ramp from 20 kHz upwards passes half the rate at 44.1 kHz: the ramp entry keeps moving
    // while the coefficients stay at the limit, and coming back it follows the ramp again.
    CLowPassFilter filter;
    OrvikTest::Prepare(filter, 44100.0, Values({20000.0f}));
    const auto up = OrvikTest::Variations({{20000.0f}, {10.0f}});
    OrvikTest::ProcessMono(filter, OrvikTest::Noise(400), up.get());
    // 20000 + 400 * 10 = 24000 Hz, above half the rate of 22050 Hz. The limit is applied to the
    // frequency handed to the design and not to the ramp entry; otherwise a ramp that turns back
    // would leave the limit too early.
    EXPECT_NEAR(filter.GetRampEntry(0).w * 44100.0 / (2.0 * std::numbers::pi), 24000.0, 1.0);
    CLowPassFilter atLimit;
    // The highest design frequency at this rate, 0.499 * 44100 = 22005.9 Hz. The ramp passes it
    // after 201 samples, and the coefficients stay there for the rest of the block.
    OrvikTest::Prepare(atLimit, 44100.0, Values({0.499f * 44100.0f}));
    EXPECT_NEAR(filter.GetCoefficients().outputCoeff1, atLimit.GetCoefficients().outputCoeff1, 1e-6);
}

TEST(BiquadFilters, CurvesBecomeDirtyOnlyWhenTheCoefficientsChange) {
    CLowShelfFilter filter;
    OrvikTest::Prepare(filter, kRate, Values({300.0f, 4.0f}));
    auto& flags = filter.GetOutputCurvesDirtyFlags();
    // The flags stay set until someone clears them, so each phase of the test starts by wiping the
    // marks of the one before if it needs to see fresh ones.
    const auto clearAll = [&] {
        for (int i = 0; i < flags.GetCount(); ++i)
            flags.GetAt(i)->ClearDirty();
    };
    ASSERT_EQ(flags.GetCount(), 3);
    filter.UpdateOutputs();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(flags.GetAt(i)->IsDirty()) << i;
    clearAll();
    // The same values give the same coefficients, so UpdateOutputs has nothing to publish and a
    // reader of the curves need not redraw.
    filter.UpdateParams(Values({300.0f, 4.0f}));
    filter.UpdateOutputs();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(flags.GetAt(i)->IsDirty()) << i;
    filter.UpdateParams(Values({300.0f, -4.0f}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(flags.GetAt(i)->IsDirty()) << "curves follow only through UpdateOutputs";
    filter.UpdateOutputs();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(flags.GetAt(i)->IsDirty()) << i;
    // Worked out for the new gain of -4 dB, so the checks below also show that the curves hold the
    // latest coefficients and not just a raised flag. The second one is the same value in
    // decibels, 20 * log10 of the gain.
    const double expected = TextbookGain(Textbook(EType::LowShelf, 300.0, kRate, 0.0, -4.0), 100.0, kRate);
    EXPECT_NEAR(filter.GetOutputCurves().GetValue(CBiquadFilter::kGainCurve).GetValue(100.0f), expected, 1e-6);
    EXPECT_NEAR(filter.GetOutputCurves().GetValue(CBiquadFilter::kGaindBCurve).GetValue(100.0f),
                20.0 * std::log10(expected), 1e-4);
}

TEST(BiquadFilters, ACopyPublishesItsOwnResponses) {
    CPeakFilter source;
    OrvikTest::Prepare(source, kRate, Values({1000.0f, 1.0f, 10.0f}));
    // Publishes the +10 dB curves before the copies are made, so both copies have something to
    // take over without calling UpdateOutputs themselves.
    source.UpdateOutputs();
    CPeakFilter copy(source);
    CPeakFilter assigned;
    // Assignment onto a filter that already exists is a separate path from the copy constructor,
    // so both are put through the same checks.
    assigned = source;
    source.UpdateParams(Values({1000.0f, 1.0f, -10.0f}));
    source.UpdateOutputs();
    for (CPeakFilter* other : {&copy, &assigned}) {
        const auto& curves = other->GetOutputCurves();
        EXPECT_NEAR(curves.GetValue(CBiquadFilter::kGaindBCurve).GetValue(1000.0f), 10.0f, 1e-4f);
        // Each filter must own its curve objects. If a copy still pointed at those of the source,
        // it would show -10 dB after the source's update.
        EXPECT_NE(&curves.GetValue(0), &source.GetOutputCurves().GetValue(0));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(other->GetOutputCurvesDirtyFlags().GetAt(i)->IsDirty());
    }
    EXPECT_NEAR(source.GetOutputCurves().GetValue(CBiquadFilter::kGaindBCurve).GetValue(1000.0f), -10.0f, 1e-4f);
}

TEST(BiquadFilters, DescribeTheirProductsParametersChannelsAndCurves) {
    const struct {
        EType type;
        const char* title;
        int params;
    } kProducts[] = {{EType::LowPass, "Low Pass Filter", 1},
                     {EType::HighPass, "High Pass Filter", 1},
                     {EType::Peak, "Peak Filter", 3},
                     {EType::LowShelf, "Low Shelf Filter", 2},
                     {EType::HighShelf, "High Shelf Filter", 2}};
    for (const auto& p : kProducts) {
        SCOPED_TRACE(p.title);
        const std::unique_ptr<CBiquadFilter> filter = Make(p.type);
        EXPECT_STREQ(filter->GetProductInfo().GetName(), p.title);
        EXPECT_STREQ(filter->GetProductInfo().GetVersion(), "1.0");
        EXPECT_STREQ(filter->GetProductInfo().GetComment(), "");
        EXPECT_EQ(filter->GetInputParamsInfo().GetCount(), p.params);
        EXPECT_EQ(filter->GetProcessInfo().GetInputsInfo().GetCount(), 1);
        EXPECT_EQ(filter->GetProcessInfo().GetOutputsInfo().GetCount(), 1);
        EXPECT_STREQ(filter->GetProcessInfo().GetInputsInfo().GetAt(0)->GetName(), "In");
        EXPECT_STREQ(filter->GetProcessInfo().GetOutputsInfo().GetAt(0)->GetName(), "Out");
        ASSERT_EQ(filter->GetOutputCurvesInfo().GetCount(), 3);
        EXPECT_EQ(filter->GetOutputCurves().GetCount(), 3);
    }
    const struct {
        const char* name;
        const char* xUnit;
        const char* yName;
        const char* yUnit;
        float yMin, yMax, yDefault;
    } kCurves[] = {{"Frequency Response (Gain)", "Hz", "Gain", "dB", 0.01f, 100.0f, 1.0f},
                   {"Frequency Response (Gain dB)", "Hz", "Gain", "dB", -40.0f, 40.0f, 0.0f},
                   {"Frequency Response (Phase)", "Hz", "Phase", "", 0.0f, 1.0f, 0.0f}};
    // Read without a filter object, as the descriptions belong to the class. The rows of the table
    // above must stand in the order of the curve indices.
    const auto& curves = CBiquadFilter::GetCurvesInfo();
    for (int i = 0; i < 3; ++i) {
        const auto& curve = *curves.GetAt(i);
        SCOPED_TRACE(kCurves[i].name);
        EXPECT_STREQ(curve.GetName(), kCurves[i].name);
        EXPECT_STREQ(curve.GetXInfo().GetName(), "Frequency");
        EXPECT_STREQ(curve.GetXInfo().GetUnit(), kCurves[i].xUnit);
        EXPECT_EQ(curve.GetXInfo().GetMin(), 20.0f);
        EXPECT_EQ(curve.GetXInfo().GetMax(), 22000.0f);
        EXPECT_EQ(curve.GetXInfo().GetDefault(), 20.0f);
        EXPECT_STREQ(curve.GetYInfo().GetName(), kCurves[i].yName);
        EXPECT_STREQ(curve.GetYInfo().GetUnit(), kCurves[i].yUnit);
        EXPECT_EQ(curve.GetYInfo().GetMin(), kCurves[i].yMin);
        EXPECT_EQ(curve.GetYInfo().GetMax(), kCurves[i].yMax);
        EXPECT_EQ(curve.GetYInfo().GetDefault(), kCurves[i].yDefault);
    }
    const struct {
        const char* name;
        const char* unit;
        float min, max, defaultValue;
    } kPeakParams[] = {{"Frequency", "Hz", 20.0f, 16000.0f, 500.0f},
                       {"Bandwidth", "Octave", 0.01f, 5.0f, 1.0f},
                       {"Gain", "dB", -40.0f, 40.0f, 0.0f}};
    // No rate and no values are set: the parameter descriptions must be readable from a newly
    // constructed, constant filter.
    const CPeakFilter peak;
    for (int i = 0; i < 3; ++i) {
        const auto& param = *peak.GetInputParamsInfo().GetAt(i);
        EXPECT_STREQ(param.GetName(), kPeakParams[i].name);
        EXPECT_STREQ(param.GetUnit(), kPeakParams[i].unit);
        EXPECT_EQ(param.GetType(), 2);
        EXPECT_STREQ(param.GetComment(), "");
        EXPECT_EQ(param.GetMin(), kPeakParams[i].min);
        EXPECT_EQ(param.GetMax(), kPeakParams[i].max);
        EXPECT_EQ(param.GetDefault(), kPeakParams[i].defaultValue);
    }
}
