// The filter's audio engine: formats, block processing, parameter ramps and output publication.
#include "OrvikExt/DXPlugin/DXPlugProcessor.h"

#include "OrvikExt/DXPlugin/MediaFormat.h"
#include "OrvikExt/DXPlugin/SampleConversion.h"

#include "Orvik/Core/AutoLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace OrvikExt::DXPlugin {

namespace {

using Orvik::Audio::DSP::CAudioStream;
using Orvik::Audio::DSP::CParamsValues;
using Orvik::Audio::DSP::CParamsVariations;
using Orvik::Audio::DSP::IFilter;

// A float input value at or below this magnitude counts as silence.
constexpr float kSilenceThreshold = 1e-10f;
// Room for the segment edges of one block without growing on the audio path.
constexpr std::size_t kReservedEnvelopePoints = 256;
// The streams the processor keeps per direction: the pins accept mono and stereo only.
constexpr int kMaxChannels = 2;

// Stops at the first value above the threshold. A count of 0 gives true, so a block of zero frames
// with input is treated as silent.
bool IsSilent(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (std::fabs(values[i]) > kSilenceThreshold)
            return false;
    }
    return true;
}

// Points `channels` streams at the interleaved `values` of one block.
void PointStreams(CAudioStream* streams, float* values, int channels, int frames, LONGLONG sampleTime) {
    for (int c = 0; c < channels; ++c) {
        streams[c].SetInterleavedChannel(values, c, channels, frames);
        streams[c].time = sampleTime;
    }
}

} // namespace

// The containers are all sized by the core's input parameter count, which stays fixed from here
// on. Members are built in their declaration order, so m_currentValues must stay declared before
// m_variations and m_entries, which ask it for that count.
CDXPlugProcessor::CDXPlugProcessor(HRESULT* /*result*/, IFilter* core, double refreshRate,
                                   Orvik::Audio::Plugin::IPluginGUI* gui,
                                   const Orvik::DataModel::Objects::IConstProductInfo* productInfo)
    : m_internals(core, refreshRate, gui, productInfo), m_core(core),
      m_currentValues(core->GetInputParamsInfo().GetCount()),
      m_variations(m_currentValues.GetCount()), m_entries{CParamsValues(m_currentValues.GetCount()),
                                                          CParamsValues(m_currentValues.GetCount()),
                                                          CParamsValues(m_currentValues.GetCount())} {
    m_variations.SetCount(0);
    m_envelopePoints.reserve(kReservedEnvelopePoints);
    // Until this is set IsInPlace answers false, whatever the formats are.
    m_ready = true;
}

CDXPlugProcessor::~CDXPlugProcessor() { FreeConversionBuffers(); }

HRESULT CDXPlugProcessor::Initialize() { return S_OK; }

int CDXPlugProcessor::GetChannelCount() const {
    const auto& info = m_core->GetProcessInfo();
    const int outputs = info.GetOutputsInfo().GetCount();
    return outputs != 0 ? outputs : info.GetInputsInfo().GetCount();
}

bool CDXPlugProcessor::HasAudioOutputs() const { return m_core->GetProcessInfo().GetOutputsInfo().GetCount() > 0; }

void CDXPlugProcessor::SetSideFormat(int side, const WAVEFORMATEX& format) {
    (side == 0 ? m_inputFormat : m_outputFormat) = format;
    // Compared again after either side changes, so the answer describes the final pair only once
    // both sides have been set.
    m_sameFormats = SameWaveFormat(m_inputFormat, m_outputFormat);
}

HRESULT CDXPlugProcessor::IsValidInputFormat(const WAVEFORMATEX& format) const { return IsValidOutputFormat(format); }

HRESULT CDXPlugProcessor::IsValidOutputFormat(const WAVEFORMATEX& format) const {
    const int channels = GetChannelCount();
    // Only the channel count is compared here; sample width and rate are not looked at.
    return channels == 0 || channels == format.nChannels ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDXPlugProcessor::IsValidTransform(const WAVEFORMATEX& input, const WAVEFORMATEX& output) const {
    // The sample widths may differ, because Process converts each side by its own width.
    return input.nChannels == output.nChannels ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDXPlugProcessor::SuggestOutputFormat(WAVEFORMATEX& format) const {
    const int channels = GetChannelCount();
    if (channels != 0)
        format.nChannels = static_cast<WORD>(channels);
    return S_OK;
}

void CDXPlugProcessor::PrepareForWriting(CBufferDescriptor& descriptor, BYTE* buffer) {
    IHostSampleFlag* flag = nullptr;
    if (SUCCEEDED(descriptor.sample->QueryInterface(IID_IHostSampleFlag, reinterpret_cast<void**>(&flag))) &&
        flag != nullptr) {
        // Only the presence of the interface matters, so the reference is given back at once.
        flag->Release();
    } else {
        // The size is that of the whole sample, not of the descriptor's part: GetWritePointer adds
        // the offset only afterwards.
        const LONG size = descriptor.sample->GetSize();
        if (size > 0)
            std::memset(buffer, 0, static_cast<std::size_t>(size));
    }
    // Without this, the next segment written through the same descriptor would zero what the
    // earlier ones had left in the sample.
    descriptor.needsClear = 0;
}

float* CDXPlugProcessor::Grow(std::unique_ptr<float[]>& buffer, int& capacity, int count) {
    buffer.reset(new (std::nothrow) float[static_cast<std::size_t>(count)]);
    // A failed allocation leaves capacity 0, so the next Reserve for one or more floats tries
    // again instead of returning null as a valid buffer.
    capacity = buffer != nullptr ? count : 0;
    return buffer.get();
}

// Taking the lock makes the first block wait for a RefreshParamsAndOutputs in progress, which
// holds the same lock while it updates the core. Once the flag is set, later refreshes return
// without touching the core.
void CDXPlugProcessor::BeginStreaming() {
    const Orvik::Core::CAutoLock lock(&m_streaming);
    m_streaming.value = true;
    m_streamingSet = true;
    // The core's outputs and its sync stay as they are while it streams.
    m_coreWritesAudio = HasAudioOutputs();
    m_outputValuesCount = m_core->GetOutputParamsInfo().GetCount();
    m_outputSync = &m_internals.GetOutputDataSync();
}

// From here RefreshParamsAndOutputs may update the core again, and the next block goes through
// BeginStreaming, which reads the cached core facts anew.
void CDXPlugProcessor::ClearStreaming() {
    const Orvik::Core::CAutoLock lock(&m_streaming);
    m_streaming.value = false;
    m_streamingSet = false;
}

// The capacities must fall to 0 together with the buffers, or Reserve would take a freed buffer
// for one that is large enough.
void CDXPlugProcessor::FreeConversionBuffers() {
    m_inputBuffer.reset();
    m_inputCapacity = 0;
    m_outputBuffer.reset();
    m_outputCapacity = 0;
}

void CDXPlugProcessor::ConvertFromFloat(const float* values, BYTE* samples, int bits, int count) {
    // The namespace qualifier selects the free function; without it the call would find this
    // member and recurse.
    DXPlugin::ConvertFromFloat(values, samples, bits, count);
}

HRESULT CDXPlugProcessor::Process(LONGLONG sampleTime, CBufferDescriptor* input, CBufferDescriptor* output) {
    if (output == nullptr)
        return S_FALSE;
    EnsureStreaming();
    const int frames = std::max(output->frames, 0);
    BYTE* inputBytes = input != nullptr ? GetWritePointer(*input) : nullptr;
    // In place both sides are one descriptor, whose pointer is already known.
    BYTE* outputBytes = output == input ? inputBytes : GetWritePointer(*output);
    if (outputBytes == nullptr)
        return S_FALSE;
    // Comes after the two early returns above because a fill stores the new values as current: a
    // block given up before this point leaves the change to be ramped in the next one.
    FillParamsVariations(frames);

    IFilter& core = *m_core;
    const bool hasInput = inputBytes != nullptr;
    // The cap keeps PointStreams within the two-element stream arrays.
    const int inputChannels = std::min<int>(m_inputFormat.nChannels, kMaxChannels);
    const int outputChannels = std::min<int>(m_outputFormat.nChannels, kMaxChannels);
    const int inputBits = m_inputFormat.wBitsPerSample;
    const int outputBits = m_outputFormat.wBitsPerSample;
    // Counts are floats over all channels: 512 stereo frames give 1024. A missing input gives 0,
    // which also keeps the null input pointer from being read.
    const int inputCount = hasInput ? frames * inputChannels : 0;
    const int outputCount = frames * outputChannels;

    // Float views of both sides: 32-bit buffers are used as they are, narrower ones through the
    // conversion buffers.
    float* inputValues = nullptr;
    float* outputValues = nullptr;
    if (inputBits != 32)
        ConvertToFloat(inputBytes, inputBits, inputCount, outputCount, inputValues, outputValues);
    else
        inputValues = reinterpret_cast<float*>(inputBytes);
    // Must follow the input's case. For narrow input ConvertToFloat has already chosen a work
    // buffer, and a 32-bit output replaces it with the host's own memory. With 16 bits on both
    // sides that work buffer stays.
    if (outputBits == 32)
        outputValues = reinterpret_cast<float*>(outputBytes);
    else if (inputBits == 32)
        outputValues = Reserve(m_outputBuffer, m_outputCapacity, outputCount);
    if ((inputCount > 0 && inputValues == nullptr) || (outputCount > 0 && outputValues == nullptr))
        return E_OUTOFMEMORY;

    // Tested before the core runs, because in place the output overwrites these same floats.
    const bool silent = hasInput && IsSilent(inputValues, inputCount);
    if (hasInput)
        PointStreams(m_inputStreams, inputValues, inputChannels, frames, sampleTime);
    m_inputs.SetCount(inputChannels);
    // A core without audio outputs writes nothing, so the bypass manager gets nothing to write
    // either: its dry copy would otherwise land in the host's buffer.
    const bool coreWritesAudio = m_coreWritesAudio;
    if (coreWritesAudio)
        PointStreams(m_outputStreams, outputValues, outputChannels, frames, sampleTime);
    m_outputs.SetCount(coreWritesAudio ? outputChannels : 0);

    auto& bypassManager = m_internals.GetBypassManager();
    if (m_mediaParams != nullptr) {
        // Read under the envelope's lock only when it changed since the last block.
        const std::uint64_t changes = m_mediaParams->GetBypassChangeCount();
        if (changes != m_bypassChanges) {
            // The count was read before the value, so a change counted after that read makes the
            // next block's count differ and is picked up then.
            m_bypass = m_mediaParams->GetEnvelope(0).GetCurrentValue();
            m_bypassChanges = changes;
        }
    }
    bypassManager.SetBypass(m_bypass >= 0.5f);

    Orvik::Audio::DSP::CProcessData data;
    data.outputs = &m_outputs;
    data.samplesCount = frames;
    data.paramsVariations = &m_variations;
    HRESULT result = S_OK;
    bool outputWritten = true; // the float output holds the block's output
    // A core with audio inputs that gets none, or only silence, goes through ProcessEmptyInput. A
    // core without audio inputs takes the other branch, even when the host passes no input.
    if ((!hasInput || silent) && core.GetProcessInfo().GetInputsInfo().GetCount() > 0) {
        // False means the float output holds nothing to write back. With silent input the result
        // stays S_OK and the input is passed through below; without input the block is filled with
        // silence.
        if (!bypassManager.ProcessEmptyInput(core, data)) {
            outputWritten = false;
            if (!hasInput)
                result = S_FALSE; // the tail is over
        }
    } else {
        // Without input this is reached only by a core that has no audio inputs. Its output is
        // still written to the host, although the result is S_FALSE.
        data.inputs = hasInput ? &m_inputs : nullptr;
        bypassManager.Process(core, data);
        if (!hasInput)
            result = S_FALSE;
    }

    if (coreWritesAudio && outputWritten) {
        // For 32-bit output the floats already lie in the host's buffer, and the conversion does
        // nothing for that width.
        ConvertFromFloat(outputValues, outputBytes, outputBits, outputCount);
    } else if (hasInput) {
        if (inputBytes != outputBytes) // in place the output holds the input already
            PassThrough(inputBytes, inputBits, inputValues, outputBytes, outputBits, std::min(inputCount, outputCount));
    } else {
        // The width matters because 8-bit PCM is unsigned and rests at 128, not at 0.
        FillSilence(outputBytes, outputBits, outputCount);
    }

    m_internals.AddElapsedSamples(frames);
    return result;
}

void CDXPlugProcessor::FillMovedParamsVariations(int frames, std::uint64_t changes) {
    // Once the parameters rest (no change, no ramp, no envelope), every block would find them as
    // the last one did, with nothing to vary and no variation counted: the copies under the
    // envelopes' locks are skipped until one of them changes. Without media parameters nothing
    // varies, which is a rest as well.
    m_variations.SetCount(0);
    if (m_mediaParams == nullptr) {
        m_paramsAtRest = true;
        m_restingChanges = changes;
        return;
    }
    // Zero frames give step 0, which turns the glide below into a jump.
    const double step = frames > 0 ? 1.0 / frames : 0.0;
    bool changed = false;
    bool firstOrder = false;
    bool secondOrder = false;
    // A ramp takes one more fill to settle. Going from 0.2 to 1.0 over 4 frames, the first fill
    // gives start 0.2 and increment 0.2, so two entries. The next finds value equal to last, and
    // this flag alone makes it give one entry holding 1.0. The third gives none and rests.
    if (m_rampPending) {
        m_rampPending = false;
        changed = true;
    }
    // One media parameter is the bypass, hence the minus 1: with 3 core inputs and 6 media
    // parameters, min(3, 5) gives 3.
    const int count = std::min<int>(GetCoreInputCount(), static_cast<int>(m_mediaParams->GetCount()) - 1);
    for (int i = 0; i < count; ++i) {
        const CParamEnvelope::CState state = m_mediaParams->GetEnvelope(static_cast<DWORD>(i + 1)).GetState();
        // A set or captured value takes precedence over the envelope, and the envelope's
        // increments are then ignored.
        const bool held = state.set || state.captured;
        const float value = held ? state.setValue : state.envelopeValue;
        float start = value;
        double d1 = 0.0;
        double d2 = 0.0;
        if (state.incrementsValid && !held) {
            d1 = state.increment;
            d2 = state.secondIncrement;
        }
        const float last = m_currentValues.GetValue(i);
        if (value != last) {
            changed = true;
            if (held && step != 0.0) {
                // A host-UI change glides over this block instead of jumping.
                start = last;
                d1 = (static_cast<double>(value) - last) * step;
                d2 = 0.0;
                m_rampPending = true;
            }
        }
        firstOrder = firstOrder || d1 != 0.0;
        secondOrder = secondOrder || d2 != 0.0;
        // The target is stored at once, while entry 0 gets the ramp's start, so the next fill
        // compares against where this ramp ends.
        m_currentValues.SetValue(i, value);
        m_entries[0].SetValue(i, start);
        m_entries[1].SetValue(i, static_cast<float>(d1));
        m_entries[2].SetValue(i, static_cast<float>(d2));
    }
    for (int e = 0; e < CParamsVariations::kVariationsCount; ++e)
        m_variations.SetValues(e, m_entries[e]);
    // The count is shared by all parameters: a single one with a second-order term makes all three
    // entries count, with zeros for those that do not move.
    m_variations.SetCount(secondOrder ? 3 : firstOrder ? 2 : changed ? 1 : 0);
    m_paramsAtRest = m_variations.GetCount() == 0 && !m_rampPending;
    // This count was read before the states, so a change made in the meantime differs from it and
    // ends the rest at the next fill.
    m_restingChanges = changes;
}

// Fills entry 0 only and leaves m_currentValues alone, so the next fill still compares with the
// values of the last one.
void CDXPlugProcessor::CopyMediaParamsToVariations() {
    if (m_mediaParams == nullptr)
        return;
    const int count = std::min<int>(GetCoreInputCount(), static_cast<int>(m_mediaParams->GetCount()) - 1);
    for (int i = 0; i < count; ++i) {
        float value = 0.0f;
        m_mediaParams->GetParam(static_cast<DWORD>(i + 1), &value);
        m_entries[0].SetValue(i, value);
    }
    m_variations.SetValues(0, m_entries[0]);
    m_paramsAtRest = false; // the entries no longer hold what the last fill left
}

void CDXPlugProcessor::RefreshParamsAndOutputs() {
    const Orvik::Core::CAutoLock lock(&m_streaming);
    if (m_streaming.value)
        return;
    // Zero frames make host changes jump, so entry 0 holds the values themselves and is all that
    // UpdateParams needs.
    FillParamsVariations(0);
    IFilter& core = *m_core;
    if (m_variations.GetCount() != 0)
        core.UpdateParams(*m_variations.Get(0));
    core.UpdateOutputs();
    if (m_mediaParams != nullptr) {
        const auto& values = core.GetOutputParamsValues();
        // With 3 core inputs this is 4: the bypass is 0, the inputs are 1 to 3 and output value 0
        // follows.
        const DWORD first = static_cast<DWORD>(GetCoreInputCount()) + 1;
        for (int j = 0; j < values.GetCount(); ++j)
            m_mediaParams->SetParam(first + static_cast<DWORD>(j), values.GetValue(j));
    }
    m_internals.SyncOutputData();
}

void CDXPlugProcessor::PublishOutputs() {
    // Needed even without a preceding block, as m_outputSync is null until BeginStreaming has run.
    EnsureStreaming();
    Orvik::Audio::DSP::IOutputDataSync& sync = *m_outputSync;
    if (!sync.IsSyncNeeded())
        return;
    // Reset before the update, so that a request raised during it is not wiped.
    sync.ResetSync();
    IFilter& core = *m_core;
    core.UpdateOutputs();
    if (m_outputValuesCount != 0)
        PublishOutputValues();
    m_internals.SyncOutputData();
}

void CDXPlugProcessor::PublishOutputValues() {
    const auto& values = m_core->GetOutputParamsValues();
    const auto& automation = m_internals.GetMIDIController().GetOutputAutomationSettings();
    const DWORD first = static_cast<DWORD>(GetCoreInputCount()) + 1;
    for (int j = 0; j < values.GetCount(); ++j) {
        DWORD index = first + static_cast<DWORD>(j);
        float value = values.GetValue(j);
        if (m_mediaParams != nullptr) {
            // Output values beyond the end of the automation list count as not enabled and are
            // only stored.
            if (j < automation.GetCount() && automation.GetAt(j)->IsEnabled())
                m_mediaParams->ParamsChanged(&index, 1, &value); // recorded by the host
            else
                m_mediaParams->SetParam(index, value);
        }
        // Sent with or without media parameters.
        SendMIDIOutput(j, index, value);
    }
}

HRESULT CDXPlugProcessor::CollectEnvelopePoints(std::int64_t from, std::int64_t to) {
    // Clearing keeps the capacity reserved at construction.
    m_envelopePoints.clear();
    return m_mediaParams != nullptr ? m_mediaParams->GetEnvelopePoints(from, to, m_envelopePoints) : S_OK;
}

HRESULT CDXPlugProcessor::AllocateResources() {
    bool resetParams = false;
    m_internals.SetSamplingRate(static_cast<double>(m_inputFormat.nSamplesPerSec), resetParams);
    CopyMediaParamsToVariations();
    // Pushes every value unconditionally after the rate is set; the refresh below skips
    // UpdateParams when its fill finds no change.
    m_core->UpdateParams(*m_variations.Get(0));
    if (m_mediaParams != nullptr) {
        // The host records the automation of every output value that publishes it.
        const auto& automation = m_internals.GetMIDIController().GetOutputAutomationSettings();
        const DWORD first = static_cast<DWORD>(GetCoreInputCount()) + 1;
        for (int j = 0; j < automation.GetCount(); ++j) {
            if (!automation.GetAt(j)->IsEnabled())
                continue;
            DWORD index = first + static_cast<DWORD>(j);
            m_mediaParams->ParamsBeginCapture(&index, 1);
        }
    }
    // Has an effect only while the streaming flag is clear, so ClearStreaming must have run since
    // the last block.
    RefreshParamsAndOutputs();
    m_rampPending = false;
    return S_OK;
}

HRESULT CDXPlugProcessor::FreeResources() {
    if (m_mediaParams != nullptr) {
        // Ends the capture of every parameter, not just those begun in AllocateResources, so one
        // whose automation was switched off meanwhile is closed too.
        for (DWORD index = 0; index < m_mediaParams->GetCount(); ++index) {
            DWORD one = index;
            m_mediaParams->ParamsEndCapture(&one, 1);
        }
    }
    FreeConversionBuffers();
    return S_OK;
}

} // namespace OrvikExt::DXPlugin
