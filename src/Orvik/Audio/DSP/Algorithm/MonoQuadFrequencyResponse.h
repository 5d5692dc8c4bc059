// The frequency response of one first-order recursive section as curves over Hz: its linear gain
// (CMonoQuadGain) and its phase lag in turns (CMonoQuadPhaseShift). Filter cascades of odd order
// use the gain as their odd stage.
#pragma once

#include "Orvik/Math/Function.h"

namespace Orvik::Audio::DSP::Algorithm {

// The coefficients of y[n] = b0 x[n] + b1 x[n-1] + a1 y[n-1], so that
// H(z) = (b0 + b1 z^-1) / (1 - a1 z^-1).
struct SMonoQuadCoefficients {
    double inputCoeff0 = 0.0;  // b0
    double inputCoeff1 = 0.0;  // b1
    double outputCoeff1 = 0.0; // a1

    bool operator==(const SMonoQuadCoefficients&) const = default;
};

// The section and its sampling rate. Stored as the doubles "inputCoeff0", "inputCoeff1",
// "outputCoeff1" and "invSampleRate".
class CMonoQuadFrequencyResponse : public virtual Math::IFunction {
public:
    const SMonoQuadCoefficients& GetCoefficients() const { return m_coefficients; }
    void SetCoefficients(const SMonoQuadCoefficients& coefficients) { m_coefficients = coefficients; }
    // 1 / sampling rate in Hz; 0 means no rate, and every frequency is then read at DC.
    double GetInvSampleRate() const { return m_invSampleRate; }
    void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }

    // Every value is attempted; true only when all were written (read).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    CMonoQuadFrequencyResponse() = default;
    CMonoQuadFrequencyResponse(const CMonoQuadFrequencyResponse&) = default;
    CMonoQuadFrequencyResponse& operator=(const CMonoQuadFrequencyResponse&) = default;

    // The angle of `frequency` in radians per sample, rounded to single precision as the
    // first-order curves read it; false above half the sampling rate.
    bool AngleAt(float frequency, double& w) const;

    SMonoQuadCoefficients m_coefficients;
    double m_invSampleRate = 0.0;
};

// |H(e^jw)| at a frequency in Hz; 0 above half the sampling rate.
class CMonoQuadGain : public CMonoQuadFrequencyResponse {
public:
    static constexpr const char* ClassId = "{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}";

    CMonoQuadGain() = default;
    CMonoQuadGain(const CMonoQuadGain&) = default;
    CMonoQuadGain& operator=(const CMonoQuadGain&) = default;

    float GetValue(float frequency) const override;
    Math::IFunction* Clone() const override { return new CMonoQuadGain(*this); }
    const char* GetTypeId() const override { return ClassId; }
};

// The phase lag -arg H(e^jw) / 2pi in turns, up to a whole turn, in (-1, 1); 0 above half the rate.
class CMonoQuadPhaseShift : public CMonoQuadFrequencyResponse {
public:
    static constexpr const char* ClassId = "{48B0C70A-D795-4688-B588-A030C7283963}";

    CMonoQuadPhaseShift() = default;
    CMonoQuadPhaseShift(const CMonoQuadPhaseShift&) = default;
    CMonoQuadPhaseShift& operator=(const CMonoQuadPhaseShift&) = default;

    float GetValue(float frequency) const override;
    Math::IFunction* Clone() const override { return new CMonoQuadPhaseShift(*this); }
    const char* GetTypeId() const override { return ClassId; }
};

} // namespace Orvik::Audio::DSP::Algorithm
