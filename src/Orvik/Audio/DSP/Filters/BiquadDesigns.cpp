// The coefficient formulas of the biquad designs.
#include "Orvik/Audio/DSP/Filters/BiquadDesigns.h"

#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"

#include <cmath>
#include <numbers>

namespace Orvik::Audio::DSP::Filters {

namespace {

// Q of the cut filters and of the shelves' slope: 1/sqrt 2.
constexpr double kQ = std::numbers::sqrt2 * 0.5;
// The narrowest peak the design accepts, as k = bandwidth / 2 (0.01 octave).
constexpr float kLowestHalfBandwidth = 0.005f;

// Decibels to a power of ten, in single precision: 10^(dB * scale).
float PowerOfTen(float dB, float scale) { return std::pow(10.0f, dB * scale); }

struct SAngle {
    double s;
    double c;
};

// The limit is applied here, so a ramp that has carried entry.w out of range still yields a usable
// angle. Double precision matters at low frequencies: for 1 Hz at 48 kHz, 1 - cos w is about
// 8.6e-9, which single precision would round to 0.
SAngle AngleOf(float w, double invSampleRate) {
    const double angle = LimitedAngularFrequency(w, invSampleRate);
    return {std::sin(angle), std::cos(angle)};
}

} // namespace

// Also converts per-sample increments, which works because the mapping is linear and has no
// offset.
SCutDesignBase::CEntry SCutDesignBase::FromValues(const Containers::IConstValueVector<float>& values,
                                                  double invSampleRate) {
    return {AngularFrequency(ParamValueOr0(values, 0), invSampleRate)};
}

Algorithm::SBiquadCoefficients SLowPassDesign::Design(const CEntry& entry, double invSampleRate) {
    const auto [s, c] = AngleOf(entry.w, invSampleRate);
    // This is sin w / (2Q) written as a product, since 1 / (2Q) equals Q when Q is 1/sqrt 2.
    const double alpha = s * kQ;
    const double a0 = 1.0 + alpha;
    const double b = (1.0 - c) * 0.5 / a0;
    return {b, (1.0 - c) / a0, b, 2.0 * c / a0, -(1.0 - alpha) / a0};
}

Algorithm::SBiquadCoefficients SHighPassDesign::Design(const CEntry& entry, double invSampleRate) {
    const auto [s, c] = AngleOf(entry.w, invSampleRate);
    const double alpha = s * kQ;
    const double a0 = 1.0 + alpha;
    // The input coefficients are b, -2b, b: they sum to 0, so a constant input is cancelled, while
    // the gain at half the sampling rate is 1.
    const double b = (1.0 + c) * 0.5 / a0;
    return {b, -(1.0 + c) / a0, b, 2.0 * c / a0, -(1.0 - alpha) / a0};
}

// Frequency and bandwidth increments add, but a gain increment becomes a factor: 0 dB gives A = 1,
// which leaves the ramp's A unchanged when multiplied in.
SPeakDesign::CEntry SPeakDesign::FromValues(const Containers::IConstValueVector<float>& values, double invSampleRate) {
    return {AngularFrequency(ParamValueOr0(values, 0), invSampleRate), ParamValueOr0(values, 1) * 0.5f,
            PowerOfTen(ParamValueOr0(values, 2), 0.5f * 0.05f)};
}

Algorithm::SBiquadCoefficients SPeakDesign::Design(const CEntry& entry, double invSampleRate) {
    const auto [s, c] = AngleOf(entry.w, invSampleRate);
    // With k at 0, alpha would vanish and the last feedback coefficient would be -1, putting the
    // poles on the unit circle.
    const double k = entry.k >= kLowestHalfBandwidth ? entry.k : kLowestHalfBandwidth; // NaN too
    const double A = entry.A;
    const double alpha = s * k;
    // The gain at the centre frequency is A squared: +20 dB gives A = 10^0.5, about 3.16, and so a
    // factor of 10.
    const double a0 = 1.0 + alpha / A;
    return {(1.0 + alpha * A) / a0, -2.0 * c / a0, (1.0 - alpha * A) / a0, 2.0 * c / a0, -(1.0 - alpha / A) / a0};
}

SShelfDesignBase::CEntry SShelfDesignBase::FromValues(const Containers::IConstValueVector<float>& values,
                                                      double invSampleRate) {
    return {AngularFrequency(ParamValueOr0(values, 0), invSampleRate),
            PowerOfTen(ParamValueOr0(values, 1), 0.25f * 0.05f)};
}

Algorithm::SBiquadCoefficients SLowShelfDesign::Design(const CEntry& entry, double invSampleRate) {
    const auto [s, c] = AngleOf(entry.w, invSampleRate);
    const double A = entry.r * entry.r; // the product in single precision
    // The cookbook's 2 sqrt(A) alpha; storing r, the square root of A, spares a square root for
    // each design along a ramp.
    const double beta = s * kQ * entry.r * 2.0;
    const double a0 = (A + 1.0) + (A - 1.0) * c + beta;
    return {A * ((A + 1.0) - (A - 1.0) * c + beta) / a0, 2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0,
            A * ((A + 1.0) - (A - 1.0) * c - beta) / a0, 2.0 * ((A - 1.0) + (A + 1.0) * c) / a0,
            -((A + 1.0) + (A - 1.0) * c - beta) / a0};
}

// The low shelf mirrored in frequency: the sign of c flips throughout, and so do the signs of both
// one-sample-delay coefficients. The gain is therefore A squared at half the sampling rate and 1
// at zero frequency.
Algorithm::SBiquadCoefficients SHighShelfDesign::Design(const CEntry& entry, double invSampleRate) {
    const auto [s, c] = AngleOf(entry.w, invSampleRate);
    const double A = entry.r * entry.r;
    const double beta = s * kQ * entry.r * 2.0;
    const double a0 = (A + 1.0) - (A - 1.0) * c + beta;
    return {A * ((A + 1.0) + (A - 1.0) * c + beta) / a0, -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0,
            A * ((A + 1.0) + (A - 1.0) * c - beta) / a0, -2.0 * ((A - 1.0) - (A + 1.0) * c) / a0,
            -((A + 1.0) - (A - 1.0) * c - beta) / a0};
}

} // namespace Orvik::Audio::DSP::Filters
