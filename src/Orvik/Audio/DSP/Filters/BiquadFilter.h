// The framework's second-order filter cores: CBiquadFilter filters input channel 0 into output
// channel 0 through one biquad section and publishes the section's frequency response (gain, gain
// in dB, phase) as output curves; TRampedBiquadFilter adds the per-sample parameter ramp from which
// each concrete design (low and high pass, peak, shelves) recomputes its coefficients.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"
#include "Orvik/Audio/DSP/Algorithm/Underflow.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Math/FunctionsAggregate.h"

#include <cmath>

namespace Orvik::Audio::DSP::Filters {

// The section runs y[n] = c0 x[n] + c1 x[n-1] + c2 x[n-2] + c3 y[n-1] + c4 y[n-2] in double
// precision, the feedback coefficients c3 and c4 stored with the sign under which they are added
// (the fields of SBiquadCoefficients in that order). A new filter outputs silence until its
// parameters are applied; the curves follow the coefficients only through UpdateOutputs.
class CBiquadFilter : public CBaseCoreDSPFilter {
public:
    using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    // Output curves: 0 the linear gain, 1 the gain in dB, 2 the phase lag in turns, over Hz.
    static constexpr int kGainCurve = 0;
    static constexpr int kGaindBCurve = 1;
    static constexpr int kPhaseCurve = 2;

    CBiquadFilter& operator=(const CBiquadFilter& other);
    ~CBiquadFilter() override = default;

    // One input "In", one output "Out".
    const IProcessInfo& GetProcessInfo() const override;
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override { return m_curves; }
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_dirtyFlags; }

    // The coefficients in force.
    const Algorithm::SBiquadCoefficients& GetCoefficients() const { return m_coefficients; }

    // The descriptions of the three response curves, built once and shared by every biquad type.
    static const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetCurvesInfo();

protected:
    // Zero coefficients, state and rate; the curves bound to this filter's own responses.
    CBiquadFilter();
    // The base's state, the coefficients, the delay state, the rate and the responses' copies;
    // the dB composition, the flags (clear) and the curves vector are the copy's own.
    CBiquadFilter(const CBiquadFilter& other);

    // A positive count clears the delay state.
    void SkipSamples(int samplesCount) override;
    // Publishes coefficients recomputed since the last call to the responses that differ.
    void UpdateOutputCurves() override;
    // The inverse rate of the filter and of both responses; resetParams as the caller set it.
    void OnSamplingRateChanged(bool& resetParams) override;
    // Clears the delay state.
    void Reset() override;

    // 1 / sampling rate, or 0 while the rate is 0.
    double GetInvSampleRate() const { return m_invSampleRate; }

    // Installs newly designed coefficients and notes the change for the curves.
    void SetCoefficients(const Algorithm::SBiquadCoefficients& coefficients) {
        m_coefficients = coefficients;
        m_coefficientsChanged = true;
    }

    // One sample through the section. An output that underflows single precision is exactly 0
    // and leaves 0 in the feedback; an output that is not a number is passed on but never enters
    // the feedback. Inline: the block loops of the designs call it for every sample.
    float ProcessSample(float x) {
        const Algorithm::SBiquadCoefficients& c = m_coefficients;
        const double input = x;
        const double y = c.inputCoeff2 * m_x2 + c.inputCoeff1 * m_x1 + c.outputCoeff1 * m_y1 + c.inputCoeff0 * input +
                         c.outputCoeff2 * m_y2;
        float output = static_cast<float>(y);
        double feedback = y;
        if (Algorithm::IsZeroOrSubnormal(output)) {
            output = 0.0f;
            feedback = 0.0;
        } else if (std::isnan(output)) {
            feedback = 0.0;
        }
        m_x2 = m_x1;
        m_y2 = m_y1;
        m_y1 = feedback;
        m_x1 = input;
        return output;
    }

private:
    void BindCurves();
    void ClearState();

    Algorithm::SBiquadCoefficients m_coefficients;
    double m_x1 = 0.0;
    double m_x2 = 0.0;
    double m_y1 = 0.0;
    double m_y2 = 0.0;
    double m_invSampleRate = 0.0;
    Algorithm::CBiquadGain m_gainResponse;
    // The gain response followed by the shared 20 log10, both borrowed.
    Math::CFunctionsComposition m_gaindBResponse;
    Algorithm::CBiquadPhaseShift m_phaseResponse;
    bool m_coefficientsChanged = false;
    CDirtyFlags m_dirtyFlags;
    Containers::TPointersValueVector<Math::IFunction> m_curves;
};

// Design names the working form of one ramp entry (a TParamsRamp entry) and the rules of a
// concrete design:
//   using CEntry = ...;
//   static CEntry FromValues(const Containers::IConstValueVector<float>& values, double invSampleRate);
//                                           // parameter values, or their per-sample increments
//   static Algorithm::SBiquadCoefficients Design(const CEntry& entry, double invSampleRate);
template <class Derived, class Design> class TRampedBiquadFilter : public CBiquadFilter {
public:
    using CEntry = typename Design::CEntry;

    IFilter* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

    // Ignored while the sampling rate is 0; otherwise the values become ramp entry 0 and the
    // coefficients are designed from it.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override {
        if (GetSamplingRate() == 0.0)
            return;
        m_ramp[0] = Design::FromValues(values, GetInvSampleRate());
        SetCoefficients(Design::Design(m_ramp[0], GetInvSampleRate()));
    }

    // The ramp, for owners and tests.
    const CEntry& GetRampEntry(int index) const { return m_ramp[index]; }

protected:
    TRampedBiquadFilter() = default;
    TRampedBiquadFilter(const TRampedBiquadFilter&) = default;
    TRampedBiquadFilter& operator=(const TRampedBiquadFilter&) = default;

    // Channel 0 to channel 0, sample by sample; with two or three variations the settings move
    // after every sample and the coefficients are designed anew. A sample is always filtered with
    // the coefficients in force before its own advance.
    void ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                      int samplesCount, const IParamsVariations* paramsVariations) override {
        ProcessRampedFirstChannel(
            *this, m_ramp, inputs, outputs, samplesCount, paramsVariations,
            [this](const Containers::IConstValueVector<float>& values) {
                return Design::FromValues(values, GetInvSampleRate());
            },
            [this](float x) { return ProcessSample(x); },
            [this](int) { SetCoefficients(Design::Design(m_ramp[0], GetInvSampleRate())); });
    }

private:
    TParamsRamp<CEntry> m_ramp;
};

// The angular frequency in radians per sample of a frequency (or frequency increment) in Hz,
// worked out in double precision and kept in single precision.
float AngularFrequency(float frequency, double invSampleRate);

// What the designs do before they use an angle: the frequency is held within [1 Hz, 0.499 fs]
// (NaN counts as 1 Hz), so that sin w stays positive and the poles inside the unit circle. Only
// the design is limited, never the ramp, so a ramp keeps its course through the limits.
double LimitedAngularFrequency(float w, double invSampleRate);

} // namespace Orvik::Audio::DSP::Filters
