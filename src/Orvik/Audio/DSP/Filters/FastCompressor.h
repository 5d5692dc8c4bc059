// The framework's compressor: a peak follower on channel 0 whose envelope above a threshold is
// scaled down along a straight line of a given slope, joined to the unchanged level below by a
// quadratic knee. The equalisers use it as their non-linear stages.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Audio/DSP/ParamsValues.h"

namespace Orvik::Audio::DSP::Filters {

// Parameters: 0 "Attack Time" and 1 "Decay Time" (ms), 2 "Threshold" (dB), 3 "Slope" (the output
// level's slope r above the threshold, a plain factor: 1 leaves the level, 0 holds it at the
// threshold), 4 "Knee" (the knee width in dB). With the threshold factor T and the knee factor F
// the knee's half-width is b = T - T/F. Output value 0 "Compression": the gain in force in dB.
class CFastCompressor : public CBaseCoreDSPFilter {
public:
    // The settings in their working form: attack and decay lengths in samples, threshold factor T,
    // slope r and knee factor F.
    struct SEntry {
        float attackLength = 0.0f;
        float decayLength = 0.0f;
        float threshold = 0.0f;
        float slope = 0.0f;
        float knee = 0.0f;

        void Advance(const SEntry& increment) {
            attackLength += increment.attackLength;
            decayLength += increment.decayLength;
            threshold *= increment.threshold;
            slope += increment.slope;
            knee *= increment.knee;
        }
    };

    CFastCompressor();
    CFastCompressor(const CFastCompressor&) = default;
    // Takes every setting and state of the other, output value included (the equalisers hold
    // vectors of compressors).
    CFastCompressor& operator=(const CFastCompressor& other);
    ~CFastCompressor() override = default;

    IFilter* Clone() const override { return new CFastCompressor(*this); }
    // "Fast Compressor", version "1".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Ignored while the sampling rate is 0; otherwise entry 0 of the ramp and the working values.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override;
    // One input "In", one output "Out".
    const IProcessInfo& GetProcessInfo() const override;
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputValues; }

    // While parameters ramp inside a block, the working values follow the ramp only every 16th
    // sample (refresh exponent 4) instead of after every sample.
    void SetCoarseRefresh() { m_refreshExponent = 4; }
    int GetRefreshExponent() const { return m_refreshExponent; }

    // The linear gain applied to the last sample.
    float GetGain() const { return m_gain; }
    const SEntry& GetRampEntry(int index) const { return m_ramp[index]; }
    const Algorithm::TPeakEnvelopeFollower<float>& GetFollower() const { return m_follower; }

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
    Algorithm::TPeakEnvelopeFollower<float> m_follower{1};
    float m_slope = 1.0f;
    float m_kneeHalfWidth = 0.0f;
    float m_threshold = 1.0f;
    float m_gain = 1.0f;
    CParamsValues m_outputValues{1};
    int m_refreshExponent = 0;
};

} // namespace Orvik::Audio::DSP::Filters
