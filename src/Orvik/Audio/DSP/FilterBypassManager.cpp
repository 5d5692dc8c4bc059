// The bypass manager: the direct, bypassed and cross-faded paths of a block with and without input.
#include "Orvik/Audio/DSP/FilterBypassManager.h"

#include "Orvik/Audio/DSP/AudioStreamOperations.h"
#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/EmptyStreams.h"

#include <limits>

namespace Orvik::Audio::DSP {

// Routes a filter's blocks around or through a bypass, ramping between the dry and wet signals
// after Toggle. Outside the direct path the filter writes into work streams, which are then mixed
// with the dry signal or dropped. The sign of m_step follows m_active, positive towards the wet
// signal. SetFadeTime derives the step from the stored rate, so it has to run again after
// SetSamplingRate changes that rate.
float ComputeFadeStep(double fadeSamples) {
    // The negated comparison also catches NaN, which a test for <= 0 would let through.
    if (!(fadeSamples > 0.0))
        return 0.0f;
    const double step = 1.0 / fadeSamples;
    // Converting a double beyond the float range is undefined.
    constexpr double kLargestStep = std::numeric_limits<float>::max();
    return static_cast<float>(step < kLargestStep ? step : kLargestStep);
}

CFilterBypassManagerBase::CFilterBypassManagerBase(CDynamicAudioStreams* workStreams,
                                                   const CFilterBypassManagerBase& other)
    : m_workStreams(workStreams) {
    *this = other;
}

// Leaves m_workStreams alone: sharing the other manager's streams would make both write into the
// same buffers.
CFilterBypassManagerBase& CFilterBypassManagerBase::operator=(const CFilterBypassManagerBase& other) {
    m_samplingRate = other.m_samplingRate;
    m_fading = other.m_fading;
    m_position = other.m_position;
    m_step = other.m_step;
    m_active = other.m_active;
    return *this;
}

void CFilterBypassManagerBase::Toggle() {
    m_active = !m_active;
    // Turning the sign round lets a switch during a fade head back from the current position.
    m_step = -m_step;
    // With a zero step there is nothing to ramp, so the switch takes effect at the next block.
    m_fading = m_step != 0.0f;
}

void CFilterBypassManagerBase::SetFadeTime(float milliseconds) {
    m_step = 0.0f;
    if (m_samplingRate > 0.0 && milliseconds > 0.0f)
        m_step = ComputeFadeStep(static_cast<double>(milliseconds) * m_samplingRate * 0.001);
    if (!m_active)
        m_step = -m_step;
}

void CFilterBypassManagerBase::SetSamplingRate(double samplingRate) {
    m_samplingRate = samplingRate;
    m_fading = false;
    m_position = m_active ? 1.0f : 0.0f;
}

CDynamicAudioStreams& CFilterBypassManagerBase::PrepareWorkStreams(const IFilter& filter, int samplesCount) {
    CDynamicAudioStreams::Items& streams = m_workStreams->GetItems();
    streams.SetSize(filter.GetProcessInfo().GetOutputsInfo().GetCount(), false);
    for (int i = 0; i < streams.size; ++i)
        streams.data[i].GetSamples().SetSize(samplesCount, false);
    return *m_workStreams;
}

namespace {

// The block's streams, an absent vector standing for one without channels.
struct CBlockStreams {
    // Declared first because the references below may bind to it; a copy of this struct would
    // still refer to the original's member.
    CAudioStreams none{0, nullptr};
    const Containers::IConstVector<IAudioStream>& inputs;
    Containers::IVector<IAudioStream>& outputs;

    explicit CBlockStreams(const CProcessData& data)
        : inputs(data.inputs != nullptr ? *data.inputs : none),
          outputs(data.outputs != nullptr ? *data.outputs : none) {}
};

CProcessData WithOutputs(const CProcessData& data, Containers::IVector<IAudioStream>& outputs) {
    CProcessData copy = data;
    copy.outputs = &outputs;
    return copy;
}

} // namespace

// For blocks that are fading or bypassed: an active filter without a fade must be called directly,
// since anything not fading is treated as bypassed here.
void CFilterBypassManagerBase::ProcessAside(IFilter& filter, const CProcessData& data) {
    const CBlockStreams block(data);
    CDynamicAudioStreams& work = PrepareWorkStreams(filter, data.samplesCount);
    if (m_fading) {
        filter.Process(WithOutputs(data, work));
        m_fading = CrossFadeStreams(block.inputs, work, block.outputs, data.samplesCount, m_position, m_step);
        return;
    }
    // Bypassed: the filter runs on silence, its output is discarded and the dry input passes.
    CProcessData silent = WithOutputs(data, work);
    silent.inputs = nullptr;
    filter.ProcessEmptyInput(silent);
    CopyStreams(block.inputs, block.outputs, data.samplesCount);
}

bool CFilterBypassManagerBase::ProcessEmptyInput(IFilter& filter, const CProcessData& data) {
    if (m_active && !m_fading)
        return filter.ProcessEmptyInput(data);
    const CBlockStreams block(data);
    // One silent channel per filter output, matching the count of the work streams it is mixed
    // with.
    const CEmptyStreams silence(filter.GetProcessInfo().GetOutputsInfo().GetCount(), data.samplesCount);
    if (m_fading) {
        CDynamicAudioStreams& work = PrepareWorkStreams(filter, data.samplesCount);
        const bool sounding = filter.ProcessEmptyInput(WithOutputs(data, work));
        m_fading = CrossFadeStreams(silence, work, block.outputs, data.samplesCount, m_position, m_step);
        // The dry side is silent, so only the filter can have added sound to the mix.
        return sounding;
    }
    CopyStreams(silence, block.outputs, data.samplesCount);
    CDynamicAudioStreams& work = PrepareWorkStreams(filter, data.samplesCount);
    return filter.ProcessEmptyInput(WithOutputs(data, work));
}

} // namespace Orvik::Audio::DSP
