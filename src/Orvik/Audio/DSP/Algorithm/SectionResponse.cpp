// Angles of section responses in turns.
#include "Orvik/Audio/DSP/Algorithm/SectionResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orvik::Audio::DSP::Algorithm {

bool AngleOfFrequency(float frequency, double invSampleRate, double& w) {
    const double t = static_cast<double>(frequency) * invSampleRate;
    if (t > 0.5)
        return false;
    w = 2.0 * std::numbers::pi * t;
    return true;
}

double AngleInTurns(double re, double im) {
    const double magnitude = std::sqrt(re * re + im * im);
    if (magnitude == 0.0)
        return 0.0;
    // re / magnitude cannot leave [-1, 1] in exact arithmetic; the clamp keeps a rounding of the
    // root from turning the arccosine into NaN.
    const double turns = std::acos(std::clamp(re / magnitude, -1.0, 1.0)) * (1.0 / (2.0 * std::numbers::pi));
    return im >= 0.0 ? turns : 1.0 - turns;
}

} // namespace Orvik::Audio::DSP::Algorithm
