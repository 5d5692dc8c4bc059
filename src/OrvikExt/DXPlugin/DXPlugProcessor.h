// The filter's audio engine: the plug-in internals around the product core, the pins' format
// answers, PCM to float and back, the media parameters turned into per-block values and ramps,
// one segment of samples through the bypass manager and the core, and the publication of the
// core's output values to automation and MIDI.
#pragma once

#include "OrvikExt/DXPlugin/DXi.h"
#include "OrvikExt/DXPlugin/MediaParams.h"
#include "OrvikExt/DXPlugin/SampleConversion.h"

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/System/LockableBool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace OrvikExt::DXPlugin {

// Core input parameter i is media parameter i + 1 ("Bypass" is 0); core output value j is media
// parameter n + 1 + j for n core inputs.
//
// The audio leaves exactly as it came in when the core has no audio outputs (the analyzer only
// listens): its float output is never written back; the host's output is the input itself in
// place, the input passed through by value otherwise, and silence in the tail.
//
// Process, AllocateResources, FreeResources and PublishOutputs run under the filter lock (this
// object's CCritSec) held by their callers; RefreshParamsAndOutputs runs on the host's user-
// interface thread and changes the core only while no audio flows. After the first blocks of a
// stream have grown the conversion buffers, the audio path allocates nothing.
class CDXPlugProcessor : public CDXi, public IMediaParamsClient {
public:
    // Takes ownership of `core` (not null) and `gui` (may be null); copies `productInfo` when
    // given. Construction cannot fail: `result` is left as it is.
    CDXPlugProcessor(HRESULT* result, Orvik::Audio::DSP::IFilter* core, double refreshRate,
                     Orvik::Audio::Plugin::IPluginGUI* gui,
                     const Orvik::DataModel::Objects::IConstProductInfo* productInfo);
    ~CDXPlugProcessor() override;
    CDXPlugProcessor(const CDXPlugProcessor&) = delete;
    CDXPlugProcessor& operator=(const CDXPlugProcessor&) = delete;

    // CDXi
    HRESULT Initialize() override;
    // S_OK when the filter has no channels or the format has the filter's channel count.
    HRESULT IsValidInputFormat(const WAVEFORMATEX& format) const override;
    HRESULT IsValidOutputFormat(const WAVEFORMATEX& format) const override;
    // S_OK when both channel counts are equal.
    HRESULT IsValidTransform(const WAVEFORMATEX& input, const WAVEFORMATEX& output) const override;
    // Sets the channel count to the filter's when that is not 0; nothing else changes.
    HRESULT SuggestOutputFormat(WAVEFORMATEX& format) const override;
    const WAVEFORMATEX& GetInputFormat() const override { return m_inputFormat; }
    const WAVEFORMATEX& GetOutputFormat() const override { return m_outputFormat; }
    // One segment: S_OK with output, S_FALSE for a missing output or output buffer and once the
    // tail (no input) has become silent. Never an error of its own.
    HRESULT Process(LONGLONG sampleTime, CBufferDescriptor* input, CBufferDescriptor* output) override;
    // At Pause from Stopped: the sample rate, the parameters, automation captures, outputs.
    HRESULT AllocateResources() override;
    // At Stop: every capture ended, conversion buffers freed.
    HRESULT FreeResources() override;

    // IMediaParamsClient: a host-side change while no audio flows reaches the core at once
    // (changes jump) and the outputs are brought up to date; while audio flows, nothing here.
    void RefreshParamsAndOutputs() override;

    // The media parameters' state at the block start becomes the core's values and ramps: a value
    // set or captured since the last block ramps linearly over `frames` samples (jumps for 0).
    // Parameters at rest cost no lock: nothing is read until one of them changes.
    void FillParamsVariations(int frames) {
        const std::uint64_t changes = m_mediaParams != nullptr ? m_mediaParams->GetInputChangeCount() : 0;
        if (!m_paramsAtRest || changes != m_restingChanges)
            FillMovedParamsVariations(frames, changes);
    }
    // Entry 0 of the variations takes every core input's current media-parameter value.
    void CopyMediaParamsToVariations();
    // After a block: when the outputs are due, the core's output values go to the media
    // parameters (reported to the host where automation is enabled) and to MIDI, then the
    // editor's copies are synchronised.
    void PublishOutputs();

    // The filter's channel count: the core's audio outputs, or its inputs when it has none.
    int GetChannelCount() const;
    // A block is processed in place when the processor is ready and both formats are identical;
    // the answer is kept when a format is set, as every block asks for it.
    bool IsInPlace() const { return m_ready && m_sameFormats; }
    bool HasAudioOutputs() const;

    // The sorted sample positions in [from, to) where an envelope segment starts or ends, in a
    // vector reserved at construction (an empty list without media parameters).
    HRESULT CollectEnvelopePoints(std::int64_t from, std::int64_t to);
    const std::vector<std::int64_t>& GetEnvelopePoints() const { return m_envelopePoints; }

    Orvik::Audio::Plugin::CAudioPluginInternals& GetInternals() { return m_internals; }
    // At Stop and Pause, under the filter's lock: no audio flows until the next block.
    void ClearStreaming();
    CMediaParams* GetMediaParams() const { return m_mediaParams; }
    const Orvik::Audio::DSP::IParamsVariations& GetParamsVariations() const { return m_variations; }
    const Orvik::Audio::DSP::CParamsValues& GetCurrentValues() const { return m_currentValues; }

    // Where the descriptor's part of the sample starts, or null. A buffer that needs clearing is
    // zeroed whole first unless the sample keeps that state itself (the host's sample flag).
    static BYTE* GetWritePointer(CBufferDescriptor& descriptor) {
        BYTE* buffer = nullptr;
        if (descriptor.sample == nullptr || FAILED(descriptor.sample->GetPointer(&buffer)) || buffer == nullptr)
            return nullptr;
        if (descriptor.needsClear != 0)
            PrepareForWriting(descriptor, buffer);
        return buffer + descriptor.offset;
    }

protected:
    // Grows the conversion buffers and converts 8- or 16-bit input (null: none). Gives the input's
    // float values and the float output work buffer, which in place is the input's.
    void ConvertToFloat(const BYTE* input, int bits, int inputCount, int outputCount, float*& inputValues,
                        float*& outputValues) {
        if (input == nullptr)
            inputCount = 0;
        if (IsInPlace()) {
            // Input and output are one sample: the output shares the input's float values.
            inputValues = Reserve(m_inputBuffer, m_inputCapacity, std::max(inputCount, outputCount));
            outputValues = inputValues;
        } else {
            inputValues = Reserve(m_inputBuffer, m_inputCapacity, inputCount);
            outputValues = Reserve(m_outputBuffer, m_outputCapacity, outputCount);
        }
        if (inputCount > 0 && inputValues != nullptr)
            DXPlugin::ConvertToFloat(input, bits, inputCount, inputValues);
    }
    // Each value clipped to [-1, 1] and written in `bits` (8 or 16; other widths do nothing).
    static void ConvertFromFloat(const float* values, BYTE* samples, int bits, int count);

    // Sets the input (side 0) or output format; the formats are written only here, so that the
    // in-place answer follows them.
    void SetSideFormat(int side, const WAVEFORMATEX& format);

    WAVEFORMATEX m_inputFormat{};
    WAVEFORMATEX m_outputFormat{};
    bool m_sameFormats = true;             // both formats identical, updated by SetSideFormat
    CMediaParams* m_mediaParams = nullptr; // the filter's; may be null
    bool m_ready = false;
    Orvik::System::CLockableBool m_streaming;
    // m_streaming as the audio path last set it, read and written under the filter's lock only:
    // the first block after a clear takes the flag's lock, the others need not.
    bool m_streamingSet = false;
    // What the core's description gives while it streams, read when m_streamingSet is set: whether
    // it writes audio (HasAudioOutputs), its output values' count, and the output sync to ask.
    bool m_coreWritesAudio = false;
    int m_outputValuesCount = 0;
    Orvik::Audio::DSP::IOutputDataSync* m_outputSync = nullptr;
    Orvik::Audio::Plugin::CAudioPluginInternals m_internals;

private:
    // Sets the streaming flag under its lock and reads what stays as it is while the core streams.
    void BeginStreaming();
    void EnsureStreaming() {
        if (!m_streamingSet)
            BeginStreaming();
    }
    // A conversion buffer of at least `count` floats, grown when it is smaller (the old content is
    // not kept); null when it cannot grow.
    static float* Reserve(std::unique_ptr<float[]>& buffer, int& capacity, int count) {
        return count <= capacity ? buffer.get() : Grow(buffer, capacity, count);
    }
    static float* Grow(std::unique_ptr<float[]>& buffer, int& capacity, int count);
    // Zeroes the sample's whole `buffer` unless the sample keeps its not-yet-written state itself,
    // and marks the descriptor cleared.
    static void PrepareForWriting(CBufferDescriptor& descriptor, BYTE* buffer);
    // The core's output values to the media parameters (recorded where automation is enabled) and
    // to MIDI.
    void PublishOutputValues();
    // FillParamsVariations past its rest check, with the input parameters' change count read
    // before their states.
    void FillMovedParamsVariations(int frames, std::uint64_t changes);
    void FreeConversionBuffers();
    int GetCoreInputCount() const { return m_currentValues.GetCount(); }

    Orvik::Audio::DSP::IFilter* m_core; // owned by the internals
    bool m_rampPending = false;
    // The last fill found nothing to vary with the input parameters' change counts summing to
    // m_restingChanges.
    bool m_paramsAtRest = false;
    std::uint64_t m_restingChanges = 0;
    // The bypass parameter as last read, at the change count of its envelope then (0: never read;
    // an envelope counts its own construction).
    float m_bypass = 0.0f;
    std::uint64_t m_bypassChanges = 0;
    Orvik::Audio::DSP::CParamsValues m_currentValues;
    Orvik::Audio::DSP::CParamsVariations m_variations;
    // The three entries as they are filled, then copied into the variations.
    Orvik::Audio::DSP::CParamsValues m_entries[Orvik::Audio::DSP::CParamsVariations::kVariationsCount];
    Orvik::Audio::DSP::CAudioStream m_inputStreams[2];
    Orvik::Audio::DSP::CAudioStream m_outputStreams[2];
    // The vectors of the streams above handed to the core, their counts set per block.
    Orvik::Audio::DSP::CAudioStreams m_inputs{0, m_inputStreams};
    Orvik::Audio::DSP::CAudioStreams m_outputs{0, m_outputStreams};
    std::unique_ptr<float[]> m_inputBuffer;
    int m_inputCapacity = 0;
    std::unique_ptr<float[]> m_outputBuffer;
    int m_outputCapacity = 0;
    std::vector<std::int64_t> m_envelopePoints;
};

} // namespace OrvikExt::DXPlugin
