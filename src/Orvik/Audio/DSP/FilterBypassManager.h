// The bypass manager that every filter run by the plug-in sits behind: per block it lets the
// filter's output or the dry input through and cross-fades between the two when the state flips.
#pragma once

#include "Orvik/Audio/DSP/DynamicAudioStream.h"
#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/ProcessData.h"
#include "Orvik/Serialization/Holder.h"

namespace Orvik::Audio::DSP {

// Position is the weight of the filter's output: 1 with the filter fully in the path, 0 for the
// dry signal only. A fade moves it by `step` per sample and ends in the block in which it reaches
// exactly 0 or 1. The filter is never reset by a toggle: while bypassed it keeps running on
// silence and its output is discarded. Used on the thread that processes the filter; its owner
// calls SetBypass and SetSamplingRate between blocks.
class CFilterBypassManagerBase {
public:
    virtual ~CFilterBypassManagerBase() = default;

    // Starts a fade from the current position when the state changes: reversed mid-fade, it turns
    // back from where it is. Before a fade time is known (step 0) the switch is immediate.
    void SetBypass(bool bypass) {
        if (m_active == !bypass)
            return; // already in that state, as for almost every block
        Toggle();
    }
    // A fade of `milliseconds` at the current sample rate; no fade (step 0) unless both are above 0.
    void SetFadeTime(float milliseconds);
    // Ends any fade and puts the position at the current state. The step is not recomputed: the
    // owner calls SetFadeTime afterwards.
    void SetSamplingRate(double samplingRate);

    // One block with input (data.inputs set): through the filter, bypassed, or cross-faded.
    void Process(IFilter& filter, const CProcessData& data) {
        if (m_active && !m_fading)
            filter.Process(data); // the filter writes the outputs directly
        else
            ProcessAside(filter, data);
    }
    // One block without input; returns what the filter's own ProcessEmptyInput returned (true
    // while it still produces sound). The dry signal is silence.
    bool ProcessEmptyInput(IFilter& filter, const CProcessData& data);

    bool IsActive() const { return m_active; }
    bool IsFading() const { return m_fading; }
    float GetPosition() const { return m_position; }
    float GetStep() const { return m_step; }
    double GetSamplingRate() const { return m_samplingRate; }

protected:
    // Active (not bypassed), no sample rate, no fade, position 0, step 0. `workStreams` belong to
    // the derived class.
    explicit CFilterBypassManagerBase(CDynamicAudioStreams* workStreams) : m_workStreams(workStreams) {}
    // The state of `other` over this manager's own work streams.
    CFilterBypassManagerBase(CDynamicAudioStreams* workStreams, const CFilterBypassManagerBase& other);
    // Takes the state, keeps the work streams.
    CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase& other);

private:
    // Flips the state, starting or reversing a fade.
    void Toggle();
    // Process while bypassed or fading: the filter writes into the work streams.
    void ProcessAside(IFilter& filter, const CProcessData& data);
    // One work stream per output of the filter, each `samplesCount` long; what they held before
    // does not matter, the filter overwrites them. Sizes already held allocate nothing.
    CDynamicAudioStreams& PrepareWorkStreams(const IFilter& filter, int samplesCount);

    CDynamicAudioStreams* m_workStreams; // where the filter writes while its output is not passed on directly
    double m_samplingRate = 0.0;
    bool m_fading = false;
    float m_position = 0.0f;
    float m_step = 0.0f; // positive while fading towards the filter, negative towards the dry signal
    bool m_active = true;
};

// The manager with its own work streams.
class CFilterBypassManager : private Serialization::THolder<CDynamicAudioStreams>, public CFilterBypassManagerBase {
public:
    CFilterBypassManager() : CFilterBypassManagerBase(&m_held) {}
    // New empty work streams with the source's sample rate, fade and state.
    CFilterBypassManager(const CFilterBypassManager& other) : THolder(), CFilterBypassManagerBase(&m_held, other) {}
    CFilterBypassManager& operator=(const CFilterBypassManager& other) {
        CFilterBypassManagerBase::operator=(other);
        return *this;
    }
    ~CFilterBypassManager() override = default;
};

// The step of a linear fade over `fadeSamples` samples: 0 (no fade) unless the length is above 0.
// A fade so short that its step lies beyond the float range takes the largest float, which still
// ends the fade after one sample.
float ComputeFadeStep(double fadeSamples);

} // namespace Orvik::Audio::DSP
