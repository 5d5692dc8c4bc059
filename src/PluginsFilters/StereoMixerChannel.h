// The channel strip of the multiband mixer: a stereo core that widens or narrows the image
// ("Spread"), balances it ("Pan") and sets its level ("Gain"), meters the result (peak, peak hold
// and maximum peak of each side) and publishes its gain as three flat response curves.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/StreamFrameCursor.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Math/ConstantFunction.h"

namespace PluginsFilters {

// The rights notice of the multiband mixer's products.
inline constexpr const char* kDovrinCopyright = "Copyright (C) 2011 Quendra Audio. All rights reserved.";

// Parameters: 0 "Gain" (dB), 1 "Spread" and 2 "Pan" (percent), 3 "Reset Max" (a switch whose every
// change clears the maximum peaks). Output values per side (L, then R): "Peak", "Peak Hold" and
// "Max Peak" in dB. Curves: the gain G, and the gains of the left and right side after the pan.
class CStereoMixerChannel : public Orvik::Audio::DSP::CBaseCoreDSPFilter {
public:
    enum EParam { kGain = 0, kSpread = 1, kPan = 2, kResetMax = 3, kParamsCount = 4 };
    enum EOutput { kPeakL = 0, kPeakHoldL = 1, kMaxPeakL = 2, kPeakR = 3, kPeakHoldR = 4, kMaxPeakR = 5 };
    static constexpr int kOutputsCount = 6;
    static constexpr int kCurvesCount = 3;

    // Unity gain, no spread, no pan until parameters arrive; meters at 0 (-60 dB).
    CStereoMixerChannel();
    // The source's rate, descriptions, settings (ramp and g), meters and reset state; the curves
    // start again at 0 while their dirty flags are the source's, so the next output update
    // publishes the source's values.
    CStereoMixerChannel(const CStereoMixerChannel& other);
    CStereoMixerChannel& operator=(const CStereoMixerChannel&) = delete;
    ~CStereoMixerChannel() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new CStereoMixerChannel(*this); }
    // "Mixer Channel", version "1".
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Ignored while the sampling rate is 0. Four values set gain, spread and pan; a vector of
    // another length leaves them. The reset switch is read from a fourth value only.
    void UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) override;
    // Two unnamed inputs and outputs.
    const Orvik::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    // The longer of the two followers' hold plus 70 dB of release.
    int GetTailSize() const override;
    // Curves from the settings in force (flagged when they change), then the meters in dB.
    void UpdateOutputs() override;
    const Orvik::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputValues; }
    const Orvik::Containers::IConstValueVector<const Orvik::Math::IFunction&>& GetOutputCurves() const override {
        return m_curves;
    }
    Orvik::Containers::IVector<Orvik::Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_dirtyFlags; }

    // Linear gain, spread and pan fractions in force, and g = G / ((1 + |s|)(1 + |p|)).
    float GetGain() const { return m_ramp[0].gain; }
    float GetSpread() const { return m_ramp[0].spread; }
    float GetPan() const { return m_ramp[0].pan; }
    float GetOverallGain() const { return m_overallGain; }
    // The maximum peak of side `channel` (linear).
    float GetMaxPeak(int channel) const { return m_peak.GetMemory(channel); }
    const Orvik::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower<float>& GetPeakFollower() const { return m_peak; }
    const Orvik::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float>& GetHoldFollower() const { return m_hold; }

    // Takes over `source`'s sampling rate (without parameter defaults) and its settings in force,
    // leaving the meters, the reset state and the curves as they are: how a fresh channel carries
    // on the sound of one it replaces.
    void TakeSettings(const CStereoMixerChannel& source);

protected:
    // Follower times at the new rate.
    void OnSamplingRateChanged(bool& resetParams) override;
    // Envelopes and hold counters to 0; the maximum peaks stay.
    void Reset() override;
    void ProcessAudio(const Orvik::Containers::IConstVector<Orvik::Audio::DSP::IAudioStream>& inputs,
                      Orvik::Containers::IVector<Orvik::Audio::DSP::IAudioStream>& outputs, int samplesCount,
                      const Orvik::Audio::DSP::IParamsVariations* paramsVariations) override;

private:
    // Ramp term: settings in force, their step per sample, or the step's own step. The gain steps
    // are factors (a straight line in dB), the spread and pan steps are added.
    struct SEntry {
        float gain = 1.0f;
        float spread = 0.0f;
        float pan = 0.0f;

        void Advance(const SEntry& step) {
            gain *= step.gain;
            spread += step.spread;
            pan += step.pan;
        }
    };
    using CDirtyFlags = Orvik::CoreUtilities::TDynamicCollection<Orvik::Core::CDirty, Orvik::Core::IDirty>;

    // Four values into `entry` (gain from dB, fractions from percent); other counts leave it.
    static void MapValues(const Orvik::Containers::IConstValueVector<float>& values, SEntry& entry);
    void UpdateOverallGain();
    void BindCurves();
    static void SetCurve(Orvik::Math::CConstantFunction& curve, Orvik::Core::CDirty& flag, float value);

    Orvik::Audio::DSP::CStreamFrameCursor m_cursor{2, 2, 0};
    Orvik::Audio::DSP::Filters::TParamsRamp<SEntry> m_ramp;
    Orvik::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower<float> m_peak{2};
    Orvik::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float> m_hold{2};
    bool m_resetState = false;
    float m_overallGain = 1.0f;
    Orvik::Math::CConstantFunction m_curveFunctions[kCurvesCount];
    Orvik::Containers::TPointersValueVector<Orvik::Math::IFunction> m_curves{kCurvesCount};
    CDirtyFlags m_dirtyFlags{kCurvesCount};
    Orvik::Audio::DSP::CParamsValues m_outputValues{kOutputsCount};
};

} // namespace PluginsFilters
