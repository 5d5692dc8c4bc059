// Test helper: a small core filter on the core filter base that records what the framework asks
// of it, and an interleaved block of audio with its stream vector. Nothing here allocates while
// processing, so the same core serves the tests that count allocations.
#pragma once

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/OutputDataSync.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace OrvikTest {

// `channels` interleaved channels of `frames` samples, all set to `value`.
class CInterleavedBlock {
public:
    // The streams are views into one shared buffer, with the channel as offset and the channel
    // count as stride: in a stereo block, channel 1 at frame 3 is sample 3 * 2 + 1 = 7. At least
    // one stream is allocated, so the vector gets a real pointer even for zero channels.
    CInterleavedBlock(int channels, int frames, float value = 0.0f)
        : m_samples(static_cast<std::size_t>(channels * frames), value), m_channels(channels), m_frames(frames),
          m_streams(new Orvik::Audio::DSP::CAudioStream[static_cast<std::size_t>(channels > 0 ? channels : 1)]),
          m_vector(channels, m_streams.get()) {
        for (int i = 0; i < channels; ++i) {
            m_streams[i].buffer = m_samples.data();
            m_streams[i].offset = i;
            // The length counts the whole interleaved buffer, not the frames: 2 channels of 8
            // frames give 16.
            m_streams[i].length = channels * frames;
            m_streams[i].stride = channels;
        }
    }

    // Neither index is checked. A channel that is too high would reach into the next frame.
    float& At(int channel, int frame) { return m_samples[static_cast<std::size_t>(frame * m_channels + channel)]; }
    // Assigning the same number of samples keeps the storage in place, which the buffer pointers
    // in the streams rely on.
    void Fill(float value) { m_samples.assign(m_samples.size(), value); }
    int GetFrames() const { return m_frames; }
    Orvik::Audio::DSP::CAudioStreams& Streams() { return m_vector; }

private:
    std::vector<float> m_samples;
    int m_channels;
    int m_frames;
    // Must stay declared before m_vector, which is built from this pointer; members are
    // initialised in the order of declaration.
    std::unique_ptr<Orvik::Audio::DSP::CAudioStream[]> m_streams;
    Orvik::Audio::DSP::CAudioStreams m_vector;
};

// Two input parameters, "Gain" (float 0..4, default 1) and "Mode" (integer 0..3, default 2).
// ProcessAudio writes input * gain + offset into each declared output that has an input.
class CFakeCore : public Orvik::Audio::DSP::CBaseCoreDSPFilter {
public:
    enum EEvent {
        kSkipSamples,
        kUpdateOutputParamsValues,
        kUpdateOutputCurves,
        kOnSamplingRateChanged,
        kReset,
        kAfterProcess,
        kProcessAudio,
        kUpdateParams
    };
    // The log has a fixed size, so that recording needs no allocation. Events after the 64th are
    // dropped, and a long test should call ClearEvents between its steps.
    static constexpr int kMaxEvents = 64;

    explicit CFakeCore(int inputs = 2, int outputs = 2)
        : m_processInfo(inputs, outputs), m_productInfo("Fake", "1.0", "(c) nobody", "A core for tests") {
        using Orvik::DataModel::Objects::CParamInfo;
        const CParamInfo params[] = {
            CParamInfo(Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 4.0f, 1.0f, "Gain"),
            CParamInfo(Orvik::DataModel::Objects::kParamTypeInteger, 0.0f, 3.0f, 2.0f, "Mode"),
        };
        m_inputParamsInfo.GetItems().SetSize(2, false);
        for (int i = 0; i < 2; ++i)
            m_inputParamsInfo.GetItems().data[i].CopyFrom(params[i]);
    }
    // The recordings are copied too, so a clone starts with the events and counts of its source,
    // and its ownSync points to the same object.
    CFakeCore(const CFakeCore& other) = default;

    IFilter* Clone() const override { return new CFakeCore(*this); }
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return m_productInfo; }
    const Orvik::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    Orvik::Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return ownSync; }

    // Reads two values without checking the count, so the caller must pass at least two. Until
    // this is called or a test sets gain, gain is 0 and the output is the offset alone.
    void UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) override {
        Record(kUpdateParams);
        gain = values.GetValue(0);
        mode = values.GetValue(1);
    }

    // What the tests set.
    float offset = 0.0f;
    bool askForDefaults = false; // OnSamplingRateChanged requests the default values
    Orvik::Audio::DSP::IOutputDataSync* ownSync = nullptr;
    using CBaseCoreDSPFilter::SetInputParamsInfo;
    using CBaseCoreDSPFilter::SetLatency;
    using CBaseCoreDSPFilter::SetOutputCurvesInfo;
    using CBaseCoreDSPFilter::SetOutputParamsInfo;
    using CBaseCoreDSPFilter::SetTailSize;
    void SetSilenceCounter(std::int64_t count) { m_silenceCounter = count; }

    // What the core saw.
    float gain = 0.0f;
    float mode = 0.0f;
    std::array<EEvent, kMaxEvents> events{};
    int eventsCount = 0;
    int processAudioCalls = 0;
    int lastInputsCount = -1;
    bool lastInputsSilent = false;
    int lastSamplesCount = -1;
    // Kept as a bare pointer, for comparing with what was passed in. It does not keep the object
    // alive after the block.
    const Orvik::Audio::DSP::IParamsVariations* lastVariations = nullptr;
    int skippedSamples = 0;

    // Builds a vector and so allocates; call it outside a stretch whose allocations are counted.
    std::vector<EEvent> Events() const { return {events.begin(), events.begin() + eventsCount}; }
    // Resets just the count. The old entries stay in the array, but Events stops at the count and
    // new events overwrite them.
    void ClearEvents() { eventsCount = 0; }

protected:
    void SkipSamples(int samplesCount) override {
        Record(kSkipSamples);
        skippedSamples += samplesCount;
    }
    void UpdateOutputParamsValues() override { Record(kUpdateOutputParamsValues); }
    void UpdateOutputCurves() override { Record(kUpdateOutputCurves); }
    void OnSamplingRateChanged(bool& resetParams) override {
        Record(kOnSamplingRateChanged);
        // The flag is set but not cleared here, so a request the caller already made still stands.
        if (askForDefaults)
            resetParams = true;
    }
    void Reset() override { Record(kReset); }
    void AfterProcess(const Orvik::Audio::DSP::CProcessData& /*data*/) override { Record(kAfterProcess); }
    void ProcessAudio(const Orvik::Containers::IConstVector<Orvik::Audio::DSP::IAudioStream>& inputs,
                      Orvik::Containers::IVector<Orvik::Audio::DSP::IAudioStream>& outputs, int samplesCount,
                      const Orvik::Audio::DSP::IParamsVariations* paramsVariations) override {
        Record(kProcessAudio);
        ++processAudioCalls;
        lastInputsCount = inputs.GetCount();
        lastSamplesCount = samplesCount;
        lastVariations = paramsVariations;
        // Starts as true and falls at the first non-zero sample, so a block with no inputs or no
        // samples counts as silent.
        lastInputsSilent = true;
        // Only the channels the core declares are written, as a core without outputs writes none.
        const int writable = std::min(outputs.GetCount(), m_processInfo.GetOutputsInfo().GetCount());
        // The loop runs over the inputs, so an input without a writable output is still checked
        // for silence: a core with 2 inputs and 0 outputs checks both and writes nothing. An
        // output beyond the inputs is left as it was.
        for (int channel = 0; channel < inputs.GetCount(); ++channel) {
            const Orvik::Audio::DSP::IAudioStream& input = *inputs.GetAt(channel);
            for (int k = 0; k < samplesCount; ++k) {
                if (input.GetBuffer()[k * input.GetStride()] != 0.0f)
                    lastInputsSilent = false;
            }
            if (channel >= writable)
                continue;
            Orvik::Audio::DSP::IAudioStream& output = *outputs.GetAt(channel);
            for (int k = 0; k < samplesCount; ++k)
                output.GetBuffer()[k * output.GetStride()] = input.GetBuffer()[k * input.GetStride()] * gain + offset;
        }
    }

private:
    // The bound is checked before the count goes up, so eventsCount stops at kMaxEvents and
    // remains a valid end for Events.
    void Record(EEvent event) {
        if (eventsCount < kMaxEvents)
            events[static_cast<std::size_t>(eventsCount++)] = event;
    }

    Orvik::Audio::DSP::CProcessInfo m_processInfo;
    Orvik::DataModel::Objects::CProductInfo m_productInfo;
};

} // namespace OrvikTest
