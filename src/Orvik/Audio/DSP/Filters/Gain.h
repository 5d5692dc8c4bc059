// The framework's plain gain stage: input channel 0 times a linear gain into output channel 0,
// with the biquads' per-sample ramp of the gain in dB and a flat response as its output curves.
#pragma once

#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Math/ConstantFunction.h"

namespace Orvik::Audio::DSP::Filters {

// Parameter 0: the gain in dB, applied as g = 10^(dB / 20). With variations, entry 1 is a factor
// per sample and entry 2 that factor's own factor, so a ramp in dB is a straight line. Output
// curves: 0 the linear gain, 1 the phase (0), both constant over the frequency.
class CGain : public CBaseCoreDSPFilter {
public:
    using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    static constexpr int kGainCurve = 0;
    static constexpr int kPhaseCurve = 1;

    // Gain 0 (silence), as the biquads, until parameters are applied.
    CGain();
    // The base's state and the gain ramp; fresh curves (value 0) and clear flags, so that the
    // first output update publishes the gain.
    CGain(const CGain& other);
    CGain& operator=(const CGain& other);
    ~CGain() override = default;

    IFilter* Clone() const override { return new CGain(*this); }
    // "Gain", version "1".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Ignored while the sampling rate is 0 and for a vector of other than exactly one value.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override;
    // One input "In", one output "Out".
    const IProcessInfo& GetProcessInfo() const override;
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override { return m_curves; }
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_dirtyFlags; }

    // The linear gain in force.
    float GetGain() const { return m_gain[0].g; }

protected:
    // The gain curve takes the gain in force when it changed (its flag set); the phase stays 0.
    void UpdateOutputCurves() override;
    // Channel 0 times the gain, which moves by its factors after every sample.
    void ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                      int samplesCount, const IParamsVariations* paramsVariations) override;

private:
    // A linear gain g, or a factor per sample, or the factor's own factor.
    struct SEntry {
        float g = 0.0f;

        void Advance(const SEntry& factor) { g *= factor.g; }
    };

    void BindCurves();

    TParamsRamp<SEntry> m_gain; // gain 0 (silence) until parameters are applied
    Math::CConstantFunction m_gainCurve;
    Math::CConstantFunction m_phaseCurve;
    Containers::TPointersValueVector<Math::IFunction> m_curves;
    CDirtyFlags m_dirtyFlags;
};

} // namespace Orvik::Audio::DSP::Filters
