// The framework's level meter: passes its channels through unchanged and publishes, per channel,
// the peak level, a held peak that falls at a set rate, the highest level seen and a clip flag.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Audio/DSP/StreamFrameCursor.h"

namespace Orvik::Audio::DSP::Filters {

// Parameters: 0 attack, 1 hold, 2 release (ms) of the level follower; 3 peak hold (ms) and 4 peak
// fall rate (dB per second) of the hold follower, which follows the level; 5 the clip-reset and
// 6 the max-reset switch, each of which clears its values on every change across 0.5. Outputs per
// channel c: 4c the level, 4c + 1 the held peak, 4c + 2 the maximum (dB, within the floor and
// their ceilings), 4c + 3 the clip flag (1 once a sample's magnitude exceeded 1).
class CPeakMeter : public CBaseCoreDSPFilter {
public:
    // Stereo: channels "Left" and "Right".
    static constexpr int kDefaultChannels = 2;
    static constexpr float kLevelFloor = -60.0f;    // dB
    static constexpr float kLevelCeiling = 0.0f;    // dB
    static constexpr float kMaximumCeiling = 10.0f; // dB: the maxima show overs
    static constexpr int kOutputsPerChannel = 4;

    CPeakMeter();
    CPeakMeter(const CPeakMeter&) = default;
    CPeakMeter& operator=(const CPeakMeter&) = delete;
    ~CPeakMeter() override = default;

    IFilter* Clone() const override { return new CPeakMeter(*this); }
    // "Peak Meter", version "1.0", comment "Peak Level Meter".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Ignored while the sampling rate is 0.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Long enough for both levels to fall from their ceiling to the floor, at most ten seconds.
    int GetTailSize() const override;
    // Computes the level outputs from the followers (nothing else: the meter has no curves).
    void UpdateOutputs() override;
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputValues; }

protected:
    // Envelopes and hold counters to 0; maxima and clip flags stay.
    void Reset() override;
    // Frame by frame: the followers take the inputs, which pass to the outputs unchanged.
    void ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                      int samplesCount, const IParamsVariations* paramsVariations) override;

private:
    CStreamFrameCursor m_cursor;
    CProcessInfo m_processInfo;
    Algorithm::TMemPeakEnvelopeFollower<float> m_levelFollower; // memory: the maximum per channel
    Algorithm::TPeakEnvelopeFollower<float> m_holdFollower;
    bool m_clipReset = false;
    bool m_maxReset = false;
    float m_levelFloor = kLevelFloor;
    float m_levelCeiling = kLevelCeiling;
    float m_maximumCeiling = kMaximumCeiling;
    CParamsValues m_outputValues;
};

} // namespace Orvik::Audio::DSP::Filters
