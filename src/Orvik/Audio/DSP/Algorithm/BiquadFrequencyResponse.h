// The frequency response of one second-order recursive section as curves over Hz: its linear gain
// (CBiquadGain) and its phase lag in turns (CBiquadPhaseShift). Biquad filters publish them as
// their output curves; filter cascades multiply the gains of their sections.
#pragma once

#include "Orvik/Math/Function.h"

namespace Orvik::Audio::DSP::Algorithm {

// The coefficients of y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + a1 y[n-1] + a2 y[n-2]: the feedback
// coefficients carry the sign under which they are added, so the transfer function is
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 - a2 z^-2).
struct SBiquadCoefficients {
    double inputCoeff0 = 0.0;  // b0
    double inputCoeff1 = 0.0;  // b1
    double inputCoeff2 = 0.0;  // b2
    double outputCoeff1 = 0.0; // a1
    double outputCoeff2 = 0.0; // a2

    bool operator==(const SBiquadCoefficients&) const = default;
};

// The section and its sampling rate; the value is left to the gain and the phase. Stored as the
// doubles "inputCoeff0", "inputCoeff1", "inputCoeff2", "outputCoeff1", "outputCoeff2" and
// "invSampleRate".
class CBiquadFrequencyResponse : public virtual Math::IFunction {
public:
    const SBiquadCoefficients& GetCoefficients() const { return m_coefficients; }
    void SetCoefficients(const SBiquadCoefficients& coefficients) { m_coefficients = coefficients; }
    // 1 / sampling rate in Hz; 0 means no rate, and every frequency is then read at DC.
    double GetInvSampleRate() const { return m_invSampleRate; }
    void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }

    // Every value is attempted; true only when all were written (read).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    CBiquadFrequencyResponse() = default;
    CBiquadFrequencyResponse(const CBiquadFrequencyResponse&) = default;
    CBiquadFrequencyResponse& operator=(const CBiquadFrequencyResponse&) = default;

    // The numerator N and denominator D of the response at `frequency`, with the imaginary parts
    // as the section's formulas give them: imNumerator = b1 sin w + b2 sin 2w (the negated
    // imaginary part of N(e^jw)), imDenominator = a1 sin w + a2 sin 2w (that of D(e^jw)).
    struct SParts {
        double reNumerator;
        double imNumerator;
        double reDenominator;
        double imDenominator;
    };
    SParts PartsAt(double w) const;

    SBiquadCoefficients m_coefficients;
    double m_invSampleRate = 0.0;
};

// |H(e^jw)| at a frequency in Hz; 0 above half the sampling rate.
class CBiquadGain : public CBiquadFrequencyResponse {
public:
    static constexpr const char* ClassId = "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}";

    CBiquadGain() = default;
    CBiquadGain(const CBiquadGain&) = default;
    CBiquadGain& operator=(const CBiquadGain&) = default;

    float GetValue(float frequency) const override;
    Math::IFunction* Clone() const override { return new CBiquadGain(*this); }
    const char* GetTypeId() const override { return ClassId; }
};

// The phase lag -arg H(e^jw) / 2pi in turns, up to a whole turn: the difference of the angles of
// numerator and denominator, each in [0, 1), so the value lies in (-1, 1). 0 above half the rate.
class CBiquadPhaseShift : public CBiquadFrequencyResponse {
public:
    static constexpr const char* ClassId = "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}";

    CBiquadPhaseShift() = default;
    CBiquadPhaseShift(const CBiquadPhaseShift&) = default;
    CBiquadPhaseShift& operator=(const CBiquadPhaseShift&) = default;

    float GetValue(float frequency) const override;
    Math::IFunction* Clone() const override { return new CBiquadPhaseShift(*this); }
    const char* GetTypeId() const override { return ClassId; }
};

} // namespace Orvik::Audio::DSP::Algorithm
