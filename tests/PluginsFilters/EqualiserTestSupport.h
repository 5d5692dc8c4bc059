// Test helpers for the equaliser products: parameter defaults of any filter, the settled state
// after the switch fades, the steady gain of a sine, and biquad responses worked out here from the
// audio EQ cookbook formulas (peak alpha = sin w * bandwidth / 2, shelves of slope 1, cuts with
// Q = 1/sqrt 2), independent of the framework's designs.
#pragma once

#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/Filters/FilterTestSupport.h"
#include "Orvik/Audio/DSP/ParamsValues.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace OrvikTest {

// The default value of every input parameter of `filter`.
inline Orvik::Audio::DSP::CParamsValues Defaults(const Orvik::Audio::DSP::IFilter& filter) {
    const auto& info = filter.GetInputParamsInfo();
    Orvik::Audio::DSP::CParamsValues values(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    return values;
}

// Rate set with the defaults, `values` applied, and 100 ms of silence on every channel, so that
// the 60 ms switch fades of the first update are over.
inline void Settle(Orvik::Audio::DSP::IFilter& filter, double rate, const Orvik::Audio::DSP::CParamsValues& values) {
    Prepare(filter, rate, values);
    const int channels = filter.GetProcessInfo().GetInputsInfo().GetCount();
    const Channels silence(static_cast<std::size_t>(channels),
                           std::vector<float>(static_cast<std::size_t>(rate * 0.1), 0.0f));
    ProcessBlock(filter, silence, filter.GetProcessInfo().GetOutputsInfo().GetCount());
}

// The steady gain in dB of a mono filter for a sine of `frequency`: half a second through the
// filter, the amplitude fitted over its second half.
inline double SineGaindB(Orvik::Audio::DSP::IFilter& filter, double frequency, double rate) {
    const int n = static_cast<int>(rate / 2);
    constexpr float kAmplitude = 0.1f;
    const std::vector<float> output = ProcessMono(filter, Sine(frequency, rate, n, kAmplitude));
    return 20.0 * std::log10(SineAmplitude(output, frequency, rate, n / 2) / kAmplitude);
}

// One biquad section b0 + b1 z^-1 + b2 z^-2 over a0 + a1 z^-1 + a2 z^-2.
struct SSection {
    double b0, b1, b2, a0, a1, a2;

    // The gain in dB at `frequency` for a section running at `rate`.
    double GaindB(double frequency, double rate) const {
        const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * frequency / rate);
        const std::complex<double> z2 = z1 * z1;
        return 20.0 * std::log10(std::abs((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2)));
    }
};

inline double Omega(double frequency, double rate) { return 2.0 * std::numbers::pi * frequency / rate; }

inline SSection PeakSection(double frequency, double bandwidth, double gaindB, double rate) {
    const double A = std::pow(10.0, gaindB / 40.0);
    const double w = Omega(frequency, rate);
    const double alpha = std::sin(w) * bandwidth / 2.0;
    return {1.0 + alpha * A, -2.0 * std::cos(w), 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * std::cos(w), 1.0 - alpha / A};
}

inline SSection LowShelfSection(double frequency, double gaindB, double rate) {
    const double A = std::pow(10.0, gaindB / 40.0);
    const double w = Omega(frequency, rate);
    const double c = std::cos(w);
    const double t = 2.0 * std::sqrt(A) * std::sin(w) / 2.0 * std::sqrt(2.0); // 2 sqrt(A) alpha, slope 1
    return {A * ((A + 1) - (A - 1) * c + t), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - t),
            (A + 1) + (A - 1) * c + t,       -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - t};
}

inline SSection HighShelfSection(double frequency, double gaindB, double rate) {
    const double A = std::pow(10.0, gaindB / 40.0);
    const double w = Omega(frequency, rate);
    const double c = std::cos(w);
    const double t = 2.0 * std::sqrt(A) * std::sin(w) / 2.0 * std::sqrt(2.0);
    return {A * ((A + 1) + (A - 1) * c + t), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - t),
            (A + 1) - (A - 1) * c + t,       2 * ((A - 1) - (A + 1) * c),      (A + 1) - (A - 1) * c - t};
}

inline SSection LowPassSection(double frequency, double rate) {
    const double w = Omega(frequency, rate);
    const double c = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0); // sin w / (2 Q), Q = 1/sqrt 2
    return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

inline SSection HighPassSection(double frequency, double rate) {
    const double w = Omega(frequency, rate);
    const double c = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0);
    return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

} // namespace OrvikTest
