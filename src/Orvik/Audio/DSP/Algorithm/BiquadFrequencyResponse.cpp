// Gain and phase of a second-order section read on the unit circle.
#include "Orvik/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"

#include "Orvik/Audio/DSP/Algorithm/SectionResponse.h"
#include "Orvik/Serialization/DataStream.h"

#include <cmath>

namespace Orvik::Audio::DSP::Algorithm {

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const {
    bool result = stream.WriteDouble("inputCoeff0", m_coefficients.inputCoeff0);
    // The call stands left of the && so that an earlier failure cannot short-circuit it away.
    result = stream.WriteDouble("inputCoeff1", m_coefficients.inputCoeff1) && result;
    result = stream.WriteDouble("inputCoeff2", m_coefficients.inputCoeff2) && result;
    result = stream.WriteDouble("outputCoeff1", m_coefficients.outputCoeff1) && result;
    result = stream.WriteDouble("outputCoeff2", m_coefficients.outputCoeff2) && result;
    return stream.WriteDouble("invSampleRate", m_invSampleRate) && result;
}

bool CBiquadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream) {
    // Values go straight into the members, so a failed load is not rolled back.
    bool result = stream.ReadDouble("inputCoeff0", m_coefficients.inputCoeff0);
    result = stream.ReadDouble("inputCoeff1", m_coefficients.inputCoeff1) && result;
    result = stream.ReadDouble("inputCoeff2", m_coefficients.inputCoeff2) && result;
    result = stream.ReadDouble("outputCoeff1", m_coefficients.outputCoeff1) && result;
    result = stream.ReadDouble("outputCoeff2", m_coefficients.outputCoeff2) && result;
    return stream.ReadDouble("invSampleRate", m_invSampleRate) && result;
}

// Evaluates both polynomials at z = e^(jw), where z^-1 contributes cos w and -sin w, and z^-2 the
// same at 2w. With b = 0.25, 0.5, 0.25, the numerator's real part is 1 at w = 0 and 0.25 - 0.5 +
// 0.25 = 0 at w = pi.
CBiquadFrequencyResponse::SParts CBiquadFrequencyResponse::PartsAt(double w) const {
    const SBiquadCoefficients& c = m_coefficients;
    const double cos1 = std::cos(w);
    const double sin1 = std::sin(w);
    const double cos2 = std::cos(2.0 * w);
    const double sin2 = std::sin(2.0 * w);
    return {c.inputCoeff0 + c.inputCoeff1 * cos1 + c.inputCoeff2 * cos2, c.inputCoeff1 * sin1 + c.inputCoeff2 * sin2,
            1.0 - c.outputCoeff1 * cos1 - c.outputCoeff2 * cos2, c.outputCoeff1 * sin1 + c.outputCoeff2 * sin2};
}

float CBiquadGain::GetValue(float frequency) const {
    double w = 0.0;
    if (!AngleOfFrequency(frequency, m_invSampleRate, w))
        return 0.0f;
    const SParts p = PartsAt(w);
    // Squaring drops the signs of the imaginary parts, so the negated numerator part serves here
    // as it is.
    return static_cast<float>(std::sqrt(p.reNumerator * p.reNumerator + p.imNumerator * p.imNumerator) /
                              std::sqrt(p.reDenominator * p.reDenominator + p.imDenominator * p.imDenominator));
}

float CBiquadPhaseShift::GetValue(float frequency) const {
    double w = 0.0;
    if (!AngleOfFrequency(frequency, m_invSampleRate, w))
        return 0.0f;
    // The phase takes its angle rounded to single precision, whereas the gain keeps the double.
    const SParts p = PartsAt(RoundedToFloat(w));
    // Both angles must be lags: imNumerator is already negated, imDenominator is not, hence the
    // minus. For a pure one-sample delay (b1 = 1, the rest 0) at w = pi/2, the numerator parts are
    // 0 and 1, a quarter turn, and the denominator adds none, giving 0.25.
    return static_cast<float>(AngleInTurns(p.reNumerator, p.imNumerator) -
                              AngleInTurns(p.reDenominator, -p.imDenominator));
}

} // namespace Orvik::Audio::DSP::Algorithm
