// Tests of the half-band filter pair that doubles and halves the equalisers' sample rate.
#include "PluginsFilters/HalfBandFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace PluginsFilters {
namespace {

// One object carries one signal: the up filter turns each input sample into two at the doubled
// rate, and the down filter turns that pair back into one. Both filters keep their history between
// calls, so tests with unrelated signals each build a new object.
struct Oversampler {
    Oversampler() {
        up.SetDefaultCoefficients();
        down.SetDefaultCoefficients();
    }
    float RoundTrip(float x) {
        float p = 0.0f, q = 0.0f;
        up.UpSample(x, p, q);
        return down.DownSample(p, q);
    }
    CHalfBandFilter up;
    CHalfBandFilter down;
};

// Amplitude of the sine at `frequency` in `y` (over a whole number of periods).
double SineAmplitude(const std::vector<float>& y, double frequency, double rate) {
    // Correlates with a sine and a cosine, so the delay of the filters does not matter: A sin(w +
    // d) gives s = A n/2 cos d and c = A n/2 sin d, and the root of the squares times 2/n is A. A
    // broken period would leave a remainder in both sums.
    double s = 0.0, c = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double w = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        s += y[i] * std::sin(w);
        c += y[i] * std::cos(w);
    }
    const double n = static_cast<double>(y.size());
    return 2.0 * std::sqrt(s * s + c * c) / n;
}

TEST(HalfBandFilterTest, SilenceGivesExactZerosAfterAReset) {
    Oversampler o;
    // Uneven input fills the filters' history, so that the resets have something to clear.
    for (int i = 0; i < 100; ++i)
        o.RoundTrip(i % 3 == 0 ? 0.7f : -0.3f);
    o.up.Reset();
    o.down.Reset();
    for (int i = 0; i < 1000; ++i) {
        // Starting at 1 proves that both outputs are really written with zero.
        float p = 1.0f, q = 1.0f;
        o.up.UpSample(0.0f, p, q);
        ASSERT_EQ(p, 0.0f);
        ASSERT_EQ(q, 0.0f);
        ASSERT_EQ(o.down.DownSample(0.0f, 0.0f), 0.0f);
    }
}

TEST(HalfBandFilterTest, DecayingSignalEndsInExactZerosWithoutDenormals) {
    Oversampler o;
    o.RoundTrip(1.0f);
    float last = 1.0f;
    // Stops at the first output that is exactly zero. Rounding can keep a decaying feedback value
    // stuck at a tiny denormal, which would use up all 200000 steps and fail.
    for (int i = 0; i < 200000 && last != 0.0f; ++i)
        last = o.RoundTrip(0.0f);
    EXPECT_EQ(last, 0.0f);
}

TEST(HalfBandFilterTest, ConstantOneSettlesToOneOnBothSamplesAndBack) {
    Oversampler o;
    float p = 0.0f, q = 0.0f, y = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        o.up.UpSample(1.0f, p, q);
        y = o.down.DownSample(p, q);
    }
    EXPECT_NEAR(p, 1.0f, 1e-6);
    EXPECT_NEAR(q, 1.0f, 1e-6);
    EXPECT_NEAR(y, 1.0f, 1e-6);
}

TEST(HalfBandFilterTest, RoundTripKeepsSineAmplitudeUpTo20kHz) {
    constexpr double kRate = 44100.0;
    for (double frequency : {1000.0, 5000.0, 12000.0, 20000.0}) {
        SCOPED_TRACE(frequency);
        Oversampler o;
        // The first 4410 samples, 0.1 s, let the start-up transient die away and are not measured.
        for (int i = 0; i < 4410; ++i)
            o.RoundTrip(static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / kRate)));
        // One second at 44100 Hz holds a whole number of periods of every tested frequency, as
        // SineAmplitude needs.
        std::vector<float> y(44100);
        for (std::size_t i = 0; i < y.size(); ++i) {
            // The phase goes on from the run-in; a jump here would start a new transient inside
            // the measured part.
            const double n = static_cast<double>(i + 4410);
            y[i] = o.RoundTrip(static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * n / kRate)));
        }
        EXPECT_NEAR(SineAmplitude(y, frequency, kRate), 1.0, 1e-5);
    }
}

TEST(HalfBandFilterTest, RoundTripDelaysByAFewSamples) {
    Oversampler o;
    int peak = -1;
    float best = 0.0f;
    for (int i = 0; i < 64; ++i) {
        const float y = std::fabs(o.RoundTrip(i == 0 ? 1.0f : 0.0f));
        if (y > best) {
            best = y;
            peak = i;
        }
    }
    // An impulse that never comes out leaves the peak at -1 and fails here too.
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 16);
}

TEST(HalfBandFilterTest, MoreThanSixCoefficientsUseTheFirstSix) {
    CAllPassCascade cascade;
    const double values[8] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    cascade.SetCoefficients(values, 8);
    EXPECT_EQ(cascade.GetCount(), 6u);

    CAllPassCascade six;
    six.SetCoefficients(values, 6);
    // An impulse passes through all sections, so exact equality shows that the last two values had
    // no effect.
    for (int i = 0; i < 50; ++i) {
        const float x = i == 0 ? 1.0f : 0.0f;
        ASSERT_EQ(cascade.Step(x), six.Step(x));
    }
}

TEST(HalfBandFilterTest, AllPassSectionFollowsItsDifferenceEquation) {
    CAllPassCascade cascade;
    const double a = 0.4125907203610563;
    cascade.SetCoefficients(&a, 1);
    // y[n] = a (x[n] - y[n-2]) + x[n-2]: the impulse gives a, 0, 1 - a², 0, -a(1 - a²), ...
    const double expected[] = {a, 0.0, 1.0 - a * a, 0.0, -a * (1.0 - a * a)};
    // Step 2 gives a (0 - a) + 1 = 0.8298 and step 4 gives a (0 - 0.8298) = -0.3424. Odd steps
    // stay at 0, as the equation reaches back by two samples.
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(cascade.Step(i == 0 ? 1.0f : 0.0f), expected[i], 1e-7) << i;
}

} // namespace
} // namespace PluginsFilters
