// The framework's brickwall limiter: an immediate-attack peak follower on channel 0 whose envelope
// is bent along a parabolic knee and held at full scale, so that no output exceeds 1 in magnitude.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Audio/DSP/ParamsValues.h"

namespace Orvik::Audio::DSP::Filters {

// Parameters: 0 the release time in seconds, 1 the knee depth in dB below full scale (the knee
// factor k = 10^(-depth / 20)). Below k the signal passes; between k and 2 - k the envelope follows
// a parabola that meets 1 at 2 - k; above it is held at 1. No look-ahead, no latency. Output value
// 0: the gain in force in dB (0 or below).
class CBrickwallLimiter : public CBaseCoreDSPFilter {
public:
    // The settings in their working form: the release length in samples and the knee factor.
    struct SEntry {
        float releaseLength = 0.0f;
        float knee = 0.0f;

        void Advance(const SEntry& increment) {
            releaseLength += increment.releaseLength;
            knee *= increment.knee;
        }
    };

    CBrickwallLimiter();
    CBrickwallLimiter(const CBrickwallLimiter&) = default;
    CBrickwallLimiter& operator=(const CBrickwallLimiter&) = delete;
    ~CBrickwallLimiter() override = default;

    IFilter* Clone() const override { return new CBrickwallLimiter(*this); }
    // "Brickwall Limiter", version "1".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Ignored while the sampling rate is 0.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override;
    // One input "In", one output "Out".
    const IProcessInfo& GetProcessInfo() const override;
    // Four release lengths.
    int GetTailSize() const override;
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputValues; }

    // The linear gain applied to the last sample.
    float GetGain() const { return m_gain; }
    const SEntry& GetRampEntry(int index) const { return m_ramp[index]; }

protected:
    void UpdateOutputParamsValues() override;
    // Envelope and hold counter to 0, gain 1.
    void Reset() override;
    void ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                      int samplesCount, const IParamsVariations* paramsVariations) override;

private:
    SEntry EntryOf(const Containers::IConstValueVector<float>& values) const;
    void ApplyEntry0();
    float ProcessSample(float x);

    TParamsRamp<SEntry> m_ramp;
    float m_knee = 0.0f;
    Algorithm::TPeakEnvelopeFollower<float> m_follower{1};
    float m_gain = 1.0f;
    CParamsValues m_outputValues{1};
};

} // namespace Orvik::Audio::DSP::Filters
