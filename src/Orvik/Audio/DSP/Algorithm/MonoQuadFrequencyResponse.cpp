// Gain and phase of a first-order section read on the unit circle.
#include "Orvik/Audio/DSP/Algorithm/MonoQuadFrequencyResponse.h"

#include "Orvik/Audio/DSP/Algorithm/SectionResponse.h"
#include "Orvik/Serialization/DataStream.h"

#include <cmath>

namespace Orvik::Audio::DSP::Algorithm {

// Evaluates a first-order section at z = e^jw and stores or restores its coefficients and inverse
// sampling rate. Both curves get their angle from AngleAt, then treat numerator and denominator as
// separate complex numbers. The keys written here must match those DeSerialize reads.
bool CMonoQuadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const {
    bool result = stream.WriteDouble("inputCoeff0", m_coefficients.inputCoeff0);
    // The call stands left of && so that it still runs after an earlier failure.
    result = stream.WriteDouble("inputCoeff1", m_coefficients.inputCoeff1) && result;
    result = stream.WriteDouble("outputCoeff1", m_coefficients.outputCoeff1) && result;
    return stream.WriteDouble("invSampleRate", m_invSampleRate) && result;
}

bool CMonoQuadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream) {
    bool result = stream.ReadDouble("inputCoeff0", m_coefficients.inputCoeff0);
    // A failed read does not undo the values already read into the members.
    result = stream.ReadDouble("inputCoeff1", m_coefficients.inputCoeff1) && result;
    result = stream.ReadDouble("outputCoeff1", m_coefficients.outputCoeff1) && result;
    return stream.ReadDouble("invSampleRate", m_invSampleRate) && result;
}

bool CMonoQuadFrequencyResponse::AngleAt(float frequency, double& w) const {
    // The limit itself passes; 30000 Hz at 48000 Hz gives 0.625 cycles per sample and is refused.
    if (!AngleOfFrequency(frequency, m_invSampleRate, w))
        return false;
    w = RoundedToFloat(w);
    return true;
}

float CMonoQuadGain::GetValue(float frequency) const {
    double w = 0.0;
    if (!AngleAt(frequency, w))
        return 0.0f;
    const SMonoQuadCoefficients& c = m_coefficients;
    const double reNumerator = c.inputCoeff0 + c.inputCoeff1 * std::cos(w);
    // The true imaginary part is negative; squaring makes the sign irrelevant.
    const double imNumerator = c.inputCoeff1 * std::sin(w);
    const double reDenominator = 1.0 - c.outputCoeff1 * std::cos(w);
    const double imDenominator = c.outputCoeff1 * std::sin(w);
    return static_cast<float>(std::sqrt(reNumerator * reNumerator + imNumerator * imNumerator) /
                              std::sqrt(reDenominator * reDenominator + imDenominator * imDenominator));
}

float CMonoQuadPhaseShift::GetValue(float frequency) const {
    double w = 0.0;
    if (!AngleAt(frequency, w))
        return 0.0f;
    const SMonoQuadCoefficients& c = m_coefficients;
    // Both imaginary parts are negated, so the difference is the lag. With b0 = 0, b1 = 1, a1 = 0
    // at a quarter of the rate, it is 0.25 - 0 turns.
    return static_cast<float>(AngleInTurns(c.inputCoeff0 + c.inputCoeff1 * std::cos(w), c.inputCoeff1 * std::sin(w)) -
                              AngleInTurns(1.0 - c.outputCoeff1 * std::cos(w), -c.outputCoeff1 * std::sin(w)));
}

} // namespace Orvik::Audio::DSP::Algorithm
