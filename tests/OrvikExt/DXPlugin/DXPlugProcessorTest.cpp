// The filter's audio engine against a recording core: formats, the audio leaving as it came in,
// the empty-input path and the tail, bypass, parameter ramps, output publication, resources and
// an audio path that allocates nothing.
#include "OrvikExt/DXPlugin/DXPlugProcessor.h"

#include "OrvikExt/DXPlugin/SampleConversion.h"

#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Core/AutoLock.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Platform/Desktop.h"

#include "Support/AllocationCounter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

using Orvik::Audio::DSP::CProcessData;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::kParamTypeFloat;

// The process-wide plug-in configuration keeps its user folder in a temporary folder.
class CAppDataEnvironment : public ::testing::Environment {
public:
    // The folder is created before the variable is set, because its path is what gets exported.
    // googletest calls this before the first test runs, so a plug-in configuration read by a test
    // finds the temporary folder.
    void SetUp() override {
        m_folder = std::make_unique<OrvikTest::CTemporaryFolder>();
        // The path gets a trailing slash, and the last argument lets it replace a value inherited
        // from the shell. setenv copies the string, so the temporary may die at the end of the
        // statement.
        setenv("ORVIK_APPDATA_DIR", (m_folder->Path() + "/").c_str(), 1);
    }

private:
    // Filled in SetUp rather than at static initialization, and held as a member so that the
    // folder outlives the tests that use it.
    std::unique_ptr<OrvikTest::CTemporaryFolder> m_folder;
};
// Initializing this variable registers the environment before main runs the tests. googletest
// takes ownership of the object, so nothing here deletes it; the pointer itself is not read, hence
// maybe_unused.
[[maybe_unused]] const auto* const appDataEnvironment = ::testing::AddGlobalTestEnvironment(new CAppDataEnvironment);

// Columns per recorded row. The copy loops stop here, so a core with more parameters would have
// the rest left out of the record.
constexpr int kMaxParams = 4;

// One call the core received, in fixed storage so that recording allocates nothing once the
// record list has its room.
struct SCall {
    // The kind comes first and has no default, so SCall{kind} sets it and leaves the other members
    // at their initializers.
    enum EKind { kSetRate, kUpdateParams, kProcess, kProcessEmpty, kUpdateOutputs } kind;
    int samples = 0;
    bool hasInputs = false;
    int outputs = 0;
    int variations = 0;
    // For a processing call, row e is a copy of variation vector e: row 0 the values at the start
    // of the block, row 1 the change per sample. For kUpdateParams, row 0 holds the new values.
    // Note fills as many rows as the call has variations, so a call may carry at most three.
    float entries[3][kMaxParams] = {};
    // Kept for comparing addresses; the host's buffer may be gone when a test looks at it, so it
    // must not be read through.
    const float* firstInput = nullptr; // the buffer behind input stream 0
    double rate = 0.0;
};

// A core with n float parameters "P<i>" (0 to 10, default 1), m output values "O<j>", 2 audio
// inputs and 0 or 2 audio outputs. It records every call; with outputs, Process writes
// gain × input and ProcessEmptyInput writes `tailValue` while `soundingBlocks` remain.
class CRecordingCore : public Orvik::Audio::DSP::CBaseCoreDSPFilter {
public:
    // In the media parameters these lists are shifted by one, because index 0 is the bypass
    // switch: input i is index i + 1 and output j is index params + 1 + j. With two inputs, O0 is
    // therefore index 3.
    CRecordingCore(int params, int outputValues, int audioOutputs)
        : outputValues(outputValues), m_processInfo(2, audioOutputs), m_productInfo("Recorder", "1", "", "") {
        m_inputParamsInfo.GetItems().SetSize(params, false);
        for (int i = 0; i < params; ++i) {
            const std::string name = "P" + std::to_string(i);
            m_inputParamsInfo.GetItems().data[i].CopyFrom(CParamInfo(kParamTypeFloat, 0.0f, 10.0f, 1.0f, name.c_str()));
        }
        m_outputParamsInfo.GetItems().SetSize(outputValues, false);
        for (int j = 0; j < outputValues; ++j) {
            const std::string name = "O" + std::to_string(j);
            m_outputParamsInfo.GetItems().data[j].CopyFrom(CParamInfo(kParamTypeFloat, 0.0f, 1.0f, 0.0f, name.c_str()));
        }
        // Room for the calls of a whole test. The allocation test counts every allocation between
        // two points, and a growing record list would be counted as if the processor had
        // allocated.
        calls.reserve(256);
    }
    // A copy takes the base part, the two info objects and the number of output values. The output
    // values themselves, the recorded calls, the gain and the tail settings are not carried over,
    // so a clone starts with an empty record.
    CRecordingCore(const CRecordingCore& other)
        : CBaseCoreDSPFilter(other), outputValues(other.outputValues.GetCount()), m_processInfo(other.m_processInfo),
          m_productInfo(other.m_productInfo) {}

    IFilter* Clone() const override { return new CRecordingCore(*this); }
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return m_productInfo; }
    const Orvik::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    const Orvik::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputValues; }

    // The reset flag is left as the caller set it, so this core does not ask for its parameters to
    // be reset.
    void SetSamplingRate(double rate, bool& /*resetParams*/) override {
        SCall& call = Record(SCall::kSetRate);
        call.rate = rate;
    }
    // Records a jump to new values, as opposed to a ramp, which arrives through the variations of
    // a processing call.
    void UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) override {
        SCall& call = Record(SCall::kUpdateParams);
        for (int i = 0; i < values.GetCount() && i < kMaxParams; ++i)
            call.entries[0][i] = values.GetValue(i);
    }
    void UpdateOutputs() override { Record(SCall::kUpdateOutputs); }
    void Process(const CProcessData& data) override {
        // Recorded before the early return, so a call without buffers still counts.
        Note(Record(SCall::kProcess), data);
        if (data.inputs == nullptr || data.outputs == nullptr)
            return;
        // A listening core has no outputs, so this is 0 at most and the core writes nothing; the
        // audio it leaves behind is then entirely the processor's doing.
        const int channels = std::min(data.inputs->GetCount(), data.outputs->GetCount());
        for (int c = 0; c < channels; ++c) {
            const auto& in = *data.inputs->GetAt(c);
            auto& out = *data.outputs->GetAt(c);
            // Streams may be interleaved: with stride 2, channel 0 uses positions 0, 2, 4. Every
            // sample is read before its own position is written, so an output stream may lie on
            // the matching input stream, as it does for float blocks in place.
            for (int k = 0; k < data.samplesCount; ++k)
                out.GetBuffer()[k * out.GetStride()] = gain * in.GetBuffer()[k * in.GetStride()];
        }
    }
    // The result says whether the core still sounds. On false the output buffers are untouched and
    // hold whatever was there before, so the caller has to supply the silence itself.
    bool ProcessEmptyInput(const CProcessData& data) override {
        Note(Record(SCall::kProcessEmpty), data);
        if (soundingBlocks == 0)
            return false; // wrote nothing at all
        // Counts calls, not samples: soundingBlocks = 2 makes two calls return true whatever their
        // length, and the third false.
        --soundingBlocks;
        if (data.outputs != nullptr) {
            for (int c = 0; c < data.outputs->GetCount(); ++c) {
                auto& out = *data.outputs->GetAt(c);
                for (int k = 0; k < data.samplesCount; ++k)
                    out.GetBuffer()[k * out.GetStride()] = tailValue;
            }
        }
        return true;
    }

    int Count(SCall::EKind kind) const {
        int count = 0;
        for (const SCall& call : calls)
            count += call.kind == kind ? 1 : 0;
        return count;
    }
    // Returns the newest call of this kind, or null if there was none. The pointer goes into the
    // record list and holds while the list stays within its reserved room and is not cleared, so
    // tests may keep it across a later Process.
    const SCall* Last(SCall::EKind kind) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->kind == kind)
                return &*it;
        }
        return nullptr;
    }

    std::vector<SCall> calls;
    Orvik::Audio::DSP::CParamsValues outputValues;
    float gain = 1.0f;
    float tailValue = 0.25f;
    int soundingBlocks = 0;

private:
    // The reference is good until the next call is recorded; callers fill in the details at once.
    SCall& Record(SCall::EKind kind) {
        calls.push_back(SCall{kind});
        return calls.back();
    }
    // Copies what the assertions need, because the process data belongs to the caller and cannot
    // be examined after the call returns. Null inputs, outputs or variations are recorded as false
    // or 0.
    static void Note(SCall& call, const CProcessData& data) {
        call.samples = data.samplesCount;
        call.hasInputs = data.inputs != nullptr;
        call.outputs = data.outputs != nullptr ? data.outputs->GetCount() : 0;
        if (data.inputs != nullptr && data.inputs->GetCount() > 0)
            call.firstInput = data.inputs->GetAt(0)->GetBuffer();
        // No variations means the parameters are unchanged since the last block; one vector means
        // constant values; two mean start values and increments per sample.
        const auto* variations = data.paramsVariations;
        call.variations = variations != nullptr ? variations->GetCount() : 0;
        for (int e = 0; e < call.variations; ++e) {
            const auto* entry = variations->Get(e);
            for (int i = 0; i < entry->GetCount() && i < kMaxParams; ++i)
                call.entries[e][i] = entry->GetValue(i);
        }
    }

    Orvik::Audio::DSP::CProcessInfo m_processInfo;
    Orvik::DataModel::Objects::CProductInfo m_productInfo;
};

// The filter's controlling IUnknown for the media parameters.
class CFakeOwner : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is fixed and Release deletes nothing: the object is a member of the fixture, which
    // decides its lifetime.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// The host's UI callback: records what the plug-in reports.
class CHostCallback : public IMediaParamsUICallback {
public:
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // As with the owner, the references are not counted; the fixture holds the object and detaches
    // it from the media parameters in TearDown.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP ParamsBeginCapture(DWORD* indices, DWORD count) override {
        begins.insert(begins.end(), indices, indices + count);
        return S_OK;
    }
    STDMETHODIMP ParamsEndCapture(DWORD* indices, DWORD count) override {
        ends.insert(ends.end(), indices, indices + count);
        return S_OK;
    }
    // Keeps the indices and ignores the values, which tests read back through GetParam. The lists
    // grow over the whole test, so a test that wants the effect of a single step clears them
    // first.
    STDMETHODIMP ParamsChanged(DWORD* indices, DWORD count, MP_DATA*) override {
        changed.insert(changed.end(), indices, indices + count);
        return S_OK;
    }
    std::vector<DWORD> begins, ends, changed;
};

// The processor without the filter: the COM parts answer nothing, MIDI output is recorded.
class CTestProcessor : public CDXPlugProcessor {
public:
    // The processor takes over the core. The MIDI list gets its room up front for the same reason
    // as the core's record: in the allocation test, 21 blocks that each publish two outputs would
    // make 42 entries, which fit in 64.
    explicit CTestProcessor(CRecordingCore* core) : CDXPlugProcessor(nullptr, core, 50.0, nullptr, nullptr) {
        midi.reserve(64);
    }

    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SetOutputPort(IMfxInputPort*) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputPort(IMfxInputPort** port) override {
        *port = nullptr;
        return E_NOTIMPL;
    }
    // Takes the place of a real MIDI port and keeps the arguments in the order they were sent.
    void SendMIDIOutput(int outputIndex, DWORD mediaIndex, float value) override {
        midi.push_back({outputIndex, mediaIndex, value});
    }

    // Side 0 is the input and side 1 the output. Both are set together, since whether a block is
    // processed in place depends on comparing the two.
    void SetFormats(const WAVEFORMATEX& input, const WAVEFORMATEX& output) {
        SetSideFormat(0, input);
        SetSideFormat(1, output);
    }
    // Stores a plain pointer without ownership, so it has to be set back to null before the media
    // parameters are destroyed.
    void SetMediaParams(CMediaParams* mediaParams) { m_mediaParams = mediaParams; }

    struct SMIDI {
        int output;
        DWORD index;
        float value;
    };
    std::vector<SMIDI> midi;
};

// Only 32 bits means float; 8 and 16 bits are integer PCM. The rate is fixed at 44100 Hz, and a
// test that needs another changes the field afterwards.
WAVEFORMATEX Format(int bits, int channels = 2) {
    return Platform::MakeWaveFormat(bits == 32 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM, static_cast<WORD>(channels),
                                    44100, static_cast<WORD>(bits));
}

// A media sample over a buffer of exactly `bytes`, so ASan sees every write past it.
class CSampleBuffer {
public:
    // The parentheses zero the buffer. That is silence for 16-bit and float audio, but not for
    // 8-bit audio, whose center is 128.
    explicit CSampleBuffer(std::size_t bytes)
        : data(new BYTE[bytes]()), m_sample("test", nullptr, nullptr, data.get(), static_cast<LONG>(bytes)),
          m_bytes(bytes) {}
    // The fields are the frame count, the byte offset into the buffer, the sample and the
    // needsClear flag. The descriptor points at this object's sample and must not outlive it.
    CBufferDescriptor Descriptor(int frames) { return CBufferDescriptor{frames, 0, &m_sample, 0}; }
    std::vector<BYTE> Bytes() const { return std::vector<BYTE>(data.get(), data.get() + m_bytes); }
    // Copies the full buffer size, so the vector must hold at least that many bytes.
    void Fill(const std::vector<BYTE>& bytes) { std::memcpy(data.get(), bytes.data(), m_bytes); }

    // Declared before m_sample, because members are initialized in declaration order and the
    // sample is built on this pointer.
    std::unique_ptr<BYTE[]> data;

private:
    CMediaSample m_sample;
    std::size_t m_bytes;
};

// Every 16-bit value in order (two bytes each, 65 536 values: 32 768 stereo frames) or every 8-bit one.
std::vector<BYTE> EveryValue(int bits) {
    std::vector<BYTE> bytes;
    if (bits == 16) {
        // The counter is an int: a 16-bit one could not pass 32767, and the loop would not end.
        for (int v = -32768; v <= 32767; ++v) {
            const auto sample = static_cast<std::int16_t>(v);
            BYTE pair[2];
            std::memcpy(pair, &sample, 2);
            bytes.insert(bytes.end(), pair, pair + 2);
        }
    } else {
        // 256 single bytes make 128 stereo frames.
        for (int v = 0; v < 256; ++v)
            bytes.push_back(static_cast<BYTE>(v));
    }
    return bytes;
}

class DXPlugProcessorTest : public ::testing::Test {
protected:
    // A processor over a recording core with `params` inputs, `outputValues` output values and
    // `audioOutputs` audio outputs, with media parameters unless told otherwise.
    void Make(int params, int outputValues, int audioOutputs, bool withMediaParams = true) {
        // The raw pointer stays usable for as long as the processor lives; after TearDown it
        // dangles until the next Make.
        core = new CRecordingCore(params, outputValues, audioOutputs);
        processor = std::make_unique<CTestProcessor>(core);
        if (withMediaParams) {
            // The media parameters need the processor and the processor needs them, so the
            // processor is built first and linked afterwards. A failing ASSERT leaves only this
            // helper, not the test that called it.
            ASSERT_EQ(CMediaParams::Create(&owner, processor.get(), core->GetInputParamsInfo(),
                                           core->GetOutputParamsInfo(), mediaParams),
                      S_OK);
            mediaParams->SetParamsUICallback(&host);
            processor->SetMediaParams(mediaParams.get());
        }
        // Two identical 16-bit stereo formats, so blocks are processed in place unless a test sets
        // others.
        processor->SetFormats(Format(16), Format(16));
    }

    // Unlinks the media parameters before the processor goes, and the host callback after it.
    // Tests that loop over cases call this themselves after each case, and googletest calls it
    // once more at the end; the null checks make the repeated call harmless.
    void TearDown() override {
        if (processor != nullptr)
            processor->SetMediaParams(nullptr);
        processor.reset();
        if (mediaParams != nullptr)
            mediaParams->SetParamsUICallback(nullptr);
    }

    // The owner and the host are declared before the media parameters. Members are destroyed in
    // reverse order, so both are still there when the media parameters go.
    CFakeOwner owner;
    CHostCallback host;
    CRecordingCore* core = nullptr; // owned by the processor's internals
    std::unique_ptr<CMediaParams> mediaParams;
    std::unique_ptr<CTestProcessor> processor;
};

TEST_F(DXPlugProcessorTest, AnswersFormatsByTheCoresChannelCount) {
    struct SCase {
        int audioOutputs;
        int inputs; // the recording core always has 2; 0 stands for a core without channels
        int formatChannels;
        HRESULT expected;
    };
    const SCase cases[] = {
        {0, 2, 2, S_OK},
        {0, 2, 1, VFW_E_TYPE_NOT_ACCEPTED},
        {2, 2, 2, S_OK},
        {2, 2, 1, VFW_E_TYPE_NOT_ACCEPTED},
    };
    for (const SCase& c : cases) {
        // Makes each case readable as a number: 21 is two audio outputs with a mono format, 2 is
        // no audio outputs with a stereo one.
        SCOPED_TRACE(c.audioOutputs * 10 + c.formatChannels);
        Make(1, 0, c.audioOutputs);
        const WAVEFORMATEX format = Format(16, c.formatChannels);
        // Input and output formats get the same answer even for a core with no audio outputs: its
        // two inputs then decide, and the channel count is 2 in every case.
        EXPECT_EQ(processor->IsValidInputFormat(format), c.expected);
        EXPECT_EQ(processor->IsValidOutputFormat(format), c.expected);
        EXPECT_EQ(processor->GetChannelCount(), 2);
        // Starts from 8-bit mono, so that the channel count has to change while the sample width
        // has to stay.
        WAVEFORMATEX suggested = Format(8, 1);
        EXPECT_EQ(processor->SuggestOutputFormat(suggested), S_OK);
        EXPECT_EQ(suggested.nChannels, 2);
        EXPECT_EQ(suggested.wBitsPerSample, 8); // nothing else changes
        TearDown();
    }
    Make(1, 0, 2);
    // A transform may change the sample width but not the channel count.
    EXPECT_EQ(processor->IsValidTransform(Format(16, 2), Format(32, 2)), S_OK);
    EXPECT_EQ(processor->IsValidTransform(Format(16, 1), Format(16, 2)), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(processor->Initialize(), S_OK);
}

TEST_F(DXPlugProcessorTest, ProcessesInPlaceOnlyForSevenIdenticalFields) {
    Make(1, 0, 0);
    processor->SetFormats(Format(16), Format(16));
    EXPECT_TRUE(processor->IsInPlace());
    WAVEFORMATEX other = Format(16);
    // A field that has no influence on the sample data is enough to rule out in-place processing.
    // Other tests use the same change to force the copying path without a real conversion.
    other.nAvgBytesPerSec += 1;
    processor->SetFormats(Format(16), other);
    EXPECT_FALSE(processor->IsInPlace());
}

TEST_F(DXPlugProcessorTest, ReportsFalseWithoutOutputOrOutputBuffer) {
    Make(1, 0, 0);
    // Four stereo frames of 16 bits take 4 × 2 × 2 = 16 bytes.
    CSampleBuffer in(16);
    CBufferDescriptor input = in.Descriptor(4);
    EXPECT_EQ(processor->Process(0, &input, nullptr), S_FALSE);
    // The descriptor announces four frames but has no sample behind it, so there is no buffer to
    // write to.
    CBufferDescriptor noSample{4, 0, nullptr, 0};
    EXPECT_EQ(processor->Process(0, &input, &noSample), S_FALSE);
    // Both calls must return before they reach the core, whichever of its two processing methods
    // they would have used.
    EXPECT_EQ(core->Count(SCall::kProcess) + core->Count(SCall::kProcessEmpty), 0);
}

// The analyzer only listens: whatever the path, every 16-bit and 8-bit value leaves as it came.
TEST_F(DXPlugProcessorTest, ListeningCoreLeavesEveryValueUnchangedInPlaceAndByCopy) {
    for (const int bits : {16, 8}) {
        for (const bool inPlace : {true, false}) {
            for (const float bypass : {0.0f, 1.0f}) {
                SCOPED_TRACE(std::to_string(bits) + (inPlace ? " in place" : " by copy") +
                             (bypass != 0.0f ? " bypassed" : ""));
                Make(1, 0, 0);
                processor->SetFormats(Format(bits), Format(bits));
                bool reset = false;
                // Sets the rate directly on the internals, without AllocateResources, so no
                // captures begin and the test deals with the audio alone.
                processor->GetInternals().SetSamplingRate(44100.0, reset);
                mediaParams->SetParam(0, bypass);
                // The 16-bit set contains −32768, which comes back as −32767 when a core's float
                // output is written back. Exact equality therefore fails as soon as a listening
                // core's audio takes a round trip through clipped float.
                const std::vector<BYTE> original = EveryValue(bits);
                // For 16 bits, 131072 bytes / 2 bytes / 2 channels = 32768 frames; for 8 bits, 256
                // / 1 / 2 = 128.
                const int frames = static_cast<int>(original.size()) / (bits / 8) / 2;
                CSampleBuffer in(original.size());
                in.Fill(original);
                CSampleBuffer out(original.size());
                CBufferDescriptor input = in.Descriptor(frames);
                CBufferDescriptor output = inPlace ? input : out.Descriptor(frames);
                // Two blocks: the bypass switch fades during the first.
                for (int block = 0; block < 2; ++block) {
                    // In place means that the same descriptor is passed on both sides. The input
                    // is checked after copying as well, because the processor must not alter the
                    // host's input buffer.
                    EXPECT_EQ(processor->Process(0, &input, inPlace ? &input : &output), S_OK);
                    EXPECT_EQ(in.Bytes(), original);
                    if (!inPlace) {
                        EXPECT_EQ(out.Bytes(), original);
                    }
                }
                TearDown();
            }
        }
    }
}

TEST_F(DXPlugProcessorTest, ListeningCorePassesAudioThroughByValueAcrossWidths) {
    struct SCase {
        int inputBits;
        int outputBits;
    };
    // The six ordered pairs of different widths; equal widths are covered by the exact test.
    const SCase cases[] = {{16, 32}, {32, 16}, {8, 16}, {16, 8}, {8, 32}, {32, 8}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.inputBits) + " -> " + std::to_string(c.outputBits));
        Make(1, 0, 0);
        processor->SetFormats(Format(c.inputBits), Format(c.outputBits));
        constexpr int frames = 3;
        // Includes both ends of the range and zero, and differs between left and right, so swapped
        // channels or shifted samples would show.
        const float values[2 * frames] = {0.5f, -0.5f, 0.0f, 1.0f, -1.0f, 0.25f};
        CSampleBuffer in(2 * frames * static_cast<std::size_t>(c.inputBits / 8));
        CSampleBuffer out(2 * frames * static_cast<std::size_t>(c.outputBits / 8));
        ConvertFromFloat(values, in.data.get(), c.inputBits, 2 * frames);
        // Float input needs no conversion: the values are stored as they are, over whatever the
        // buffer held.
        if (c.inputBits == 32)
            std::memcpy(in.data.get(), values, sizeof values);
        // What the input reads as, written in the output's width.
        float read[2 * frames];
        // The expectation starts from the stored input, not from the original values, because an
        // integer width has already rounded them. In 16 bits 0.5 is stored as 16383 and reads back
        // slightly below 0.5, and that is what the output has to carry.
        if (c.inputBits == 32)
            std::memcpy(read, values, sizeof values);
        else
            ConvertToFloat(in.data.get(), c.inputBits, 2 * frames, read);
        CSampleBuffer expected(2 * frames * static_cast<std::size_t>(c.outputBits / 8));
        if (c.outputBits == 32)
            std::memcpy(expected.data.get(), read, sizeof read);
        else
            ConvertFromFloat(read, expected.data.get(), c.outputBits, 2 * frames);
        CBufferDescriptor input = in.Descriptor(frames);
        CBufferDescriptor output = out.Descriptor(frames);
        EXPECT_EQ(processor->Process(0, &input, &output), S_OK);
        EXPECT_EQ(out.Bytes(), expected.Bytes());
        TearDown();
    }
}

TEST_F(DXPlugProcessorTest, CoreWithOutputsWritesItsFloatOutputBack) {
    Make(1, 0, 2);
    // Two stereo frames: the left channel gets 32767 and 0, the right −32768 and 0. The nonzero
    // first frame keeps the block from counting as silence.
    const std::int16_t samples[4] = {32767, -32768, 0, 0};
    CSampleBuffer block(sizeof samples);
    std::memcpy(block.data.get(), samples, sizeof samples);
    CBufferDescriptor descriptor = block.Descriptor(2);
    EXPECT_EQ(processor->Process(0, &descriptor, &descriptor), S_OK);
    std::int16_t result[4];
    std::memcpy(result, block.data.get(), sizeof result);
    // −32768 reads as just below −1, is clipped and comes back as −32767.
    EXPECT_EQ(result[0], 32767);
    EXPECT_EQ(result[1], -32767);
    EXPECT_EQ(result[2], 0);
    const SCall* call = core->Last(SCall::kProcess);
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->hasInputs);
    EXPECT_EQ(call->outputs, 2);
    // The sample count is per channel: two frames, although the block holds four values.
    EXPECT_EQ(call->samples, 2);
}

TEST_F(DXPlugProcessorTest, EightBitCenterReadsAsSilence) {
    struct SCase {
        BYTE other;
        bool silent;
    };
    const SCase cases[] = {{128, true}, {129, false}, {127, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.other));
        Make(1, 0, 2);
        processor->SetFormats(Format(8), Format(8));
        // The differing value is the very last one, so the check for silence has to look through
        // the whole block, and one step away from the center is already sound.
        const BYTE samples[4] = {128, 128, 128, c.other};
        CSampleBuffer block(sizeof samples);
        std::memcpy(block.data.get(), samples, sizeof samples);
        CBufferDescriptor descriptor = block.Descriptor(2);
        EXPECT_EQ(processor->Process(0, &descriptor, &descriptor), S_OK);
        // Both counts are compared, so that each block reaches the core exactly once and by one
        // path.
        EXPECT_EQ(core->Count(SCall::kProcessEmpty), c.silent ? 1 : 0);
        EXPECT_EQ(core->Count(SCall::kProcess), c.silent ? 0 : 1);
        TearDown();
    }
}

TEST_F(DXPlugProcessorTest, FloatBlocksAreProcessedInTheHostsBuffers) {
    Make(1, 0, 2);
    processor->SetFormats(Format(32), Format(32));
    // The last value lies beyond full scale, to show that the float path keeps it: with a gain of
    // 2 it must leave as 4.
    float samples[4] = {0.5f, -0.5f, 0.25f, 2.0f};
    CSampleBuffer block(sizeof samples);
    std::memcpy(block.data.get(), samples, sizeof samples);
    CBufferDescriptor descriptor = block.Descriptor(2);
    core->gain = 2.0f;
    EXPECT_EQ(processor->Process(0, &descriptor, &descriptor), S_OK);
    const SCall* call = core->Last(SCall::kProcess);
    ASSERT_NE(call, nullptr);
    // The same address proves that the core reads the host's buffer directly, with no conversion
    // buffer in between.
    EXPECT_EQ(call->firstInput, reinterpret_cast<float*>(block.data.get()));
    float result[4];
    std::memcpy(result, block.data.get(), sizeof result);
    EXPECT_FLOAT_EQ(result[0], 1.0f);
    EXPECT_FLOAT_EQ(result[3], 4.0f); // float output is not clipped
}

TEST_F(DXPlugProcessorTest, SilentInputTakesTheEmptyInputPathAndIsCopied) {
    for (const int audioOutputs : {0, 2}) {
        SCOPED_TRACE(audioOutputs);
        Make(1, 0, audioOutputs);
        WAVEFORMATEX outputFormat = Format(16);
        outputFormat.nAvgBytesPerSec += 1; // not in place
        processor->SetFormats(Format(16), outputFormat);
        CSampleBuffer in(16);
        CSampleBuffer out(16);
        // A pattern that is not silence, so an output left unwritten cannot pass for a copied one.
        std::memset(out.data.get(), 0x5A, 16);
        CBufferDescriptor input = in.Descriptor(4);
        CBufferDescriptor output = out.Descriptor(4);
        // The core returns false here, as soundingBlocks is 0, and the result is still S_OK: with
        // an input present, a silent core does not end the stream.
        EXPECT_EQ(processor->Process(0, &input, &output), S_OK);
        EXPECT_EQ(core->Count(SCall::kProcess), 0);
        const SCall* call = core->Last(SCall::kProcessEmpty);
        ASSERT_NE(call, nullptr);
        // For silence the core is given no inputs at all rather than buffers of zeros.
        EXPECT_FALSE(call->hasInputs);
        EXPECT_EQ(out.Bytes(), std::vector<BYTE>(16, 0));
        TearDown();
    }
}

TEST_F(DXPlugProcessorTest, TailIsSilenceAndEndsWithFalseOnceTheCoreIsSilent) {
    struct SCase {
        int audioOutputs;
        int bits;
        BYTE silentByte;
    };
    // The silent byte depends on the width: 0 for 16 bits, 128 for 8 bits. A core without outputs
    // cannot write its tail, so the processor has to produce the silence in every case.
    const SCase cases[] = {{0, 16, 0}, {0, 8, 128}, {2, 16, 0}, {2, 8, 128}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.audioOutputs) + " outputs, " + std::to_string(c.bits) + " bits");
        Make(1, 0, c.audioOutputs);
        processor->SetFormats(Format(c.bits), Format(c.bits));
        // The core claims to sound for two blocks but writes zeros, which separates its return
        // value from the content of the buffer.
        core->soundingBlocks = 2;
        core->tailValue = 0.0f;
        // Four stereo frames are eight samples: 16 bytes at 16 bits, 8 bytes at 8 bits.
        const std::size_t bytes = 8 * static_cast<std::size_t>(c.bits / 8);
        CSampleBuffer out(bytes);
        std::memset(out.data.get(), 0x5A, bytes); // stale data of an earlier block
        CBufferDescriptor output = out.Descriptor(4);
        EXPECT_EQ(processor->Process(0, nullptr, &output), S_OK);
        EXPECT_EQ(out.Bytes(), std::vector<BYTE>(bytes, c.silentByte));
        // The pattern is restored so that the second block has to be written anew and cannot pass
        // on the first one's silence.
        std::memset(out.data.get(), 0x5A, bytes);
        EXPECT_EQ(processor->Process(4, nullptr, &output), S_OK);
        EXPECT_EQ(out.Bytes(), std::vector<BYTE>(bytes, c.silentByte));
        // The third call still asks the core, which now answers false; without an input this
        // becomes S_FALSE. That is why the count below is 3 and not 2.
        EXPECT_EQ(processor->Process(8, nullptr, &output), S_FALSE);
        EXPECT_EQ(core->Count(SCall::kProcessEmpty), 3);
        TearDown();
    }
}

TEST_F(DXPlugProcessorTest, SoundingTailOfACoreWithOutputsIsWrittenBack) {
    Make(1, 0, 2);
    core->soundingBlocks = 1;
    core->tailValue = 0.5f;
    CSampleBuffer out(8);
    CBufferDescriptor output = out.Descriptor(2);
    EXPECT_EQ(processor->Process(0, nullptr, &output), S_OK);
    std::int16_t result[4];
    std::memcpy(result, out.data.get(), sizeof result);
    for (const std::int16_t value : result)
        EXPECT_EQ(value, 16383);
}

TEST_F(DXPlugProcessorTest, BypassFromHalfFlipsTheManagerOnce) {
    struct SCase {
        float value;
        bool active;
    };
    // The values 0.49 and 0.5 pin the threshold: from 0.5 on, the filter is bypassed.
    const SCase cases[] = {{0.0f, true}, {0.49f, true}, {0.5f, false}, {1.0f, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        Make(1, 0, 2);
        bool reset = false;
        processor->GetInternals().SetSamplingRate(44100.0, reset);
        auto& manager = processor->GetInternals().GetBypassManager();
        // Taken before anything is switched. The sign of the step gives the direction of the fade,
        // so a flip shows as the exact negative and two flips as the original.
        const float step = manager.GetStep();
        mediaParams->SetParam(0, c.value);
        CSampleBuffer block(16);
        CBufferDescriptor descriptor = block.Descriptor(4);
        // The buffer is zeroed, so this also shows that the switch is read on silent blocks.
        processor->Process(0, &descriptor, &descriptor);
        EXPECT_EQ(manager.IsActive(), c.active);
        EXPECT_EQ(manager.IsFading(), !c.active);
        EXPECT_EQ(manager.GetStep(), c.active ? step : -step);
        processor->Process(4, &descriptor, &descriptor); // the same value flips nothing
        EXPECT_EQ(manager.IsActive(), c.active);
        EXPECT_EQ(manager.GetStep(), c.active ? step : -step);
        // Moves to the other side of the threshold. From 0.49 to 1 the step turns from step to
        // −step; from 0.5 to 0 it turns back from −step to step.
        mediaParams->SetParam(0, c.active ? 1.0f : 0.0f); // a later change still flips it
        processor->Process(8, &descriptor, &descriptor);
        EXPECT_EQ(manager.GetStep(), c.active ? -step : step);
        TearDown();
    }
}

TEST_F(DXPlugProcessorTest, HostChangeRampsOverTheNextBlockThenReportsAChangeOnce) {
    Make(2, 0, 2);
    ASSERT_EQ(processor->AllocateResources(), S_OK); // the core starts at the parameters' values
    constexpr int frames = 100;
    CSampleBuffer block(frames * 4);
    // Two bytes of 1 make the 16-bit value 257.
    std::memset(block.data.get(), 1, frames * 4); // not silent
    CBufferDescriptor descriptor = block.Descriptor(frames);
    processor->Process(0, &descriptor, &descriptor);
    EXPECT_EQ(core->Last(SCall::kProcess)->variations, 0);

    // Media parameter 2 is the core's parameter 1; it goes from the default 1 to 6.
    mediaParams->SetParam(2, 6.0f);
    processor->Process(3 * frames, &descriptor, &descriptor);
    const SCall* ramp = core->Last(SCall::kProcess);
    EXPECT_EQ(ramp->variations, 2);
    EXPECT_FLOAT_EQ(ramp->entries[0][1], 1.0f);          // from the old value
    // (6 − 1) / 100 frames = 0.05 per sample, so the ramp reaches 6 at the end of the block. The
    // unchanged parameter goes along with an increment of 0.
    EXPECT_FLOAT_EQ(ramp->entries[1][1], 5.0f / frames); // to the new one over the block
    EXPECT_FLOAT_EQ(ramp->entries[0][0], 1.0f);
    EXPECT_FLOAT_EQ(ramp->entries[1][0], 0.0f);
    // With two variations the third row is not written and keeps its initial zero.
    EXPECT_FLOAT_EQ(ramp->entries[2][1], 0.0f);
    // The current values hold the target as soon as the ramp block is done, so the next block
    // starts from 6.
    EXPECT_FLOAT_EQ(processor->GetCurrentValues().GetValue(1), 6.0f);

    processor->Process(4 * frames, &descriptor, &descriptor);
    const SCall* after = core->Last(SCall::kProcess);
    // The block after the ramp sends one vector with the constant new value, which settles the
    // core on exactly 6; the block after that has nothing left to report.
    EXPECT_EQ(after->variations, 1);
    EXPECT_FLOAT_EQ(after->entries[0][1], 6.0f);
    processor->Process(5 * frames, &descriptor, &descriptor);
    EXPECT_EQ(core->Last(SCall::kProcess)->variations, 0);
}

// Blocks at rest read no parameter state; whatever changes afterwards must still reach the core.
TEST_F(DXPlugProcessorTest, ChangesAfterBlocksAtRestReachTheCore) {
    constexpr int frames = 100;
    struct SCase {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*change)(CMediaParams& params, std::int64_t position);
        int variations;
        float start;     // entry 0 of the changed parameter
        float increment; // entry 1
    };
    const SCase cases[] = {
        {"set", [](CMediaParams& params, std::int64_t) { params.SetParam(2, 6.0f); }, 2, 1.0f, 5.0f / frames},
        {"envelope",
         [](CMediaParams& params, std::int64_t position) {
             MP_ENVELOPE_SEGMENT segment{};
             // The segment starts at the next block's position, here 300, so the value there is 0
             // and the slope is 10 / 1000 = 0.01 per sample.
             segment.rtStart = SamplesToReferenceTime(position, 44100);
             segment.rtEnd = SamplesToReferenceTime(position + 1000, 44100);
             segment.valStart = 0.0f;
             segment.valEnd = 10.0f;
             segment.iCurve = MP_CURVE_LINEAR;
             params.AddEnvelope(2, 1, &segment);
             // An envelope takes effect when the parameters are evaluated for a position, so this
             // has to come before the block is processed.
             params.UpdateParamsAt(position);
         },
         2, 0.0f, 0.01f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make(2, 0, 2);
        ASSERT_EQ(processor->AllocateResources(), S_OK);
        CSampleBuffer block(frames * 4);
        std::memset(block.data.get(), 1, frames * 4); // not silent
        CBufferDescriptor descriptor = block.Descriptor(frames);
        std::int64_t position = 0;
        // Three blocks at 0, 100 and 200 bring the processor to rest; the position is then 300.
        for (int b = 0; b < 3; ++b, position += frames) {
            processor->Process(position, &descriptor, &descriptor);
            EXPECT_EQ(core->Last(SCall::kProcess)->variations, 0);
        }
        c.change(*mediaParams, position);
        processor->Process(position, &descriptor, &descriptor);
        const SCall* call = core->Last(SCall::kProcess);
        EXPECT_EQ(call->variations, c.variations);
        // A tolerance rather than equality, because reference time counts in steps of 100 ns and
        // sample positions do not fall exactly on them.
        EXPECT_NEAR(call->entries[0][1], c.start, 1e-4f);
        EXPECT_NEAR(call->entries[1][1], c.increment, 1e-5f);
        EXPECT_FLOAT_EQ(call->entries[0][0], 1.0f); // the other parameter as it was
        TearDown();
    }
}

TEST_F(DXPlugProcessorTest, EnvelopeIncrementsReachTheCore) {
    Make(1, 0, 2);
    // Linear 0 → 10 over 1000 samples at 44100 Hz.
    MP_ENVELOPE_SEGMENT segment{};
    segment.rtStart = 0;
    segment.rtEnd = SamplesToReferenceTime(1000, 44100);
    segment.valStart = 0.0f;
    segment.valEnd = 10.0f;
    segment.iCurve = MP_CURVE_LINEAR;
    ASSERT_EQ(mediaParams->AddEnvelope(1, 1, &segment), S_OK);
    // Halfway through the segment: 500 / 1000 × 10 = 5, with 10 / 1000 = 0.01 per sample from
    // there.
    ASSERT_EQ(mediaParams->UpdateParamsAt(500), S_OK);
    CSampleBuffer block(40);
    std::memset(block.data.get(), 1, 40);
    CBufferDescriptor descriptor = block.Descriptor(10);
    processor->Process(500, &descriptor, &descriptor);
    const SCall* call = core->Last(SCall::kProcess);
    EXPECT_EQ(call->variations, 2);
    EXPECT_NEAR(call->entries[0][0], 5.0f, 1e-3f);
    EXPECT_NEAR(call->entries[1][0], 0.01f, 1e-5f);
}

TEST_F(DXPlugProcessorTest, NoVariationsWithoutMediaParameters) {
    // Without media parameters the processor's pointer stays null: audio is processed as usual, no
    // variations are sent, and collecting envelope points succeeds with an empty list.
    Make(1, 0, 2, false);
    CSampleBuffer block(16);
    std::memset(block.data.get(), 1, 16);
    CBufferDescriptor descriptor = block.Descriptor(4);
    EXPECT_EQ(processor->Process(0, &descriptor, &descriptor), S_OK);
    EXPECT_EQ(core->Last(SCall::kProcess)->variations, 0);
    EXPECT_EQ(processor->CollectEnvelopePoints(0, 100), S_OK);
    EXPECT_TRUE(processor->GetEnvelopePoints().empty());
}

TEST_F(DXPlugProcessorTest, RefreshJumpsTheCoreAndWritesItsOutputsOnlyWhileNoAudioFlows) {
    Make(2, 2, 0);
    core->outputValues.SetValue(0, 0.25f);
    core->outputValues.SetValue(1, 0.75f);
    // Media index 1 is the core's parameter 0.
    DWORD index = 1;
    MP_DATA value = 4.0f;
    ASSERT_EQ(mediaParams->ParamsChanged(&index, 1, &value), S_OK); // refreshes the processor
    const SCall* update = core->Last(SCall::kUpdateParams);
    ASSERT_NE(update, nullptr);
    EXPECT_FLOAT_EQ(update->entries[0][0], 4.0f);
    EXPECT_FLOAT_EQ(update->entries[0][1], 1.0f);
    EXPECT_EQ(core->Count(SCall::kUpdateOutputs), 1);
    MP_DATA output = 0.0f;
    // With two input parameters the outputs follow at indices 3 and 4.
    mediaParams->GetParam(3, &output);
    EXPECT_FLOAT_EQ(output, 0.25f);
    mediaParams->GetParam(4, &output);
    EXPECT_FLOAT_EQ(output, 0.75f);

    CSampleBuffer block(16);
    CBufferDescriptor descriptor = block.Descriptor(4);
    processor->Process(0, &descriptor, &descriptor); // audio flows now
    // The total number of calls is compared, so a refresh during streaming may not reach the core
    // by any of its methods.
    const std::size_t calls = core->calls.size();
    value = 2.0f;
    // The new value is stored although the core is not told. It arrives with the refresh after
    // ClearStreaming, which is where the 2 below comes from.
    mediaParams->ParamsChanged(&index, 1, &value);
    EXPECT_EQ(core->calls.size(), calls);
    processor->ClearStreaming(); // as Stop and Pause do
    processor->RefreshParamsAndOutputs();
    EXPECT_FLOAT_EQ(core->Last(SCall::kUpdateParams)->entries[0][0], 2.0f);
    processor->Process(4, &descriptor, &descriptor); // audio flows again
    value = 3.0f;
    mediaParams->ParamsChanged(&index, 1, &value);
    // Streaming has begun again, so the core still has 2 from the last refresh and not 3.
    EXPECT_FLOAT_EQ(core->Last(SCall::kUpdateParams)->entries[0][0], 2.0f);
}

TEST_F(DXPlugProcessorTest, PublishingAfterABlockWithoutFramesKeepsRefreshesFromTheCore) {
    Make(2, 2, 0);
    // A block without frames is never processed, yet its outputs are published on the streaming
    // thread: from then on the editor's thread must leave the core alone, as after audio.
    processor->PublishOutputs();
    // Taken after publishing, so calls made by the publication itself do not matter.
    const std::size_t calls = core->calls.size();
    DWORD index = 1;
    MP_DATA value = 2.0f;
    // The change is accepted even though the core is left alone; only its delivery is put off.
    ASSERT_EQ(mediaParams->ParamsChanged(&index, 1, &value), S_OK);
    EXPECT_EQ(core->calls.size(), calls);
    processor->ClearStreaming(); // as Stop and Pause do
    processor->RefreshParamsAndOutputs();
    ASSERT_NE(core->Last(SCall::kUpdateParams), nullptr);
    EXPECT_FLOAT_EQ(core->Last(SCall::kUpdateParams)->entries[0][0], 2.0f);
}

TEST_F(DXPlugProcessorTest, PublishesOutputsAsTheAutomationSettingsSay) {
    Make(1, 2, 0);
    auto& automation = processor->GetInternals().GetMIDIController().GetOutputAutomationSettings();
    // One output automated and one not, with different values, so that reporting, silent setting
    // and MIDI can be told apart.
    automation.GetAt(0)->SetEnabled(true);
    automation.GetAt(1)->SetEnabled(false);
    core->outputValues.SetValue(0, 0.5f);
    core->outputValues.SetValue(1, 0.125f);
    CSampleBuffer block(16);
    CBufferDescriptor descriptor = block.Descriptor(4);
    processor->Process(0, &descriptor, &descriptor);
    // Drops whatever was reported earlier, so the list below belongs to this one publication.
    host.changed.clear();
    processor->PublishOutputs();                    // due: the default sync has no rate yet
    EXPECT_EQ(host.changed, std::vector<DWORD>{2}); // only the automated output is reported
    MP_DATA value = 0.0f;
    mediaParams->GetParam(2, &value);
    EXPECT_FLOAT_EQ(value, 0.5f);
    mediaParams->GetParam(3, &value);
    EXPECT_FLOAT_EQ(value, 0.125f); // set silently
    // MIDI goes out for both outputs, whether or not they are automated.
    ASSERT_EQ(processor->midi.size(), 2u);
    EXPECT_EQ(processor->midi[0].output, 0);
    EXPECT_EQ(processor->midi[0].index, 2u);
    EXPECT_FLOAT_EQ(processor->midi[0].value, 0.5f);
    EXPECT_EQ(processor->midi[1].index, 3u);

    // With a rate the next publication waits for its period.
    bool reset = false;
    processor->GetInternals().SetSamplingRate(44100.0, reset);
    processor->PublishOutputs(); // the first check after a rate change is due
    const std::size_t published = processor->midi.size();
    // Four frames at 44100 Hz last about 0.09 ms, far too little for the next publication to be
    // due, so the count must not change.
    processor->Process(0, &descriptor, &descriptor);
    processor->PublishOutputs();
    EXPECT_EQ(processor->midi.size(), published);
}

TEST_F(DXPlugProcessorTest, ResourcesSetTheRateBeginAndEndCaptures) {
    Make(2, 2, 0);
    auto& automation = processor->GetInternals().GetMIDIController().GetOutputAutomationSettings();
    automation.GetAt(0)->SetEnabled(false);
    automation.GetAt(1)->SetEnabled(true);
    WAVEFORMATEX format = Format(16);
    format.nSamplesPerSec = 48000;
    processor->SetFormats(format, format);
    // Set before the resources are allocated, so the core has to jump to 3 then and must not ramp
    // to it in the first block.
    mediaParams->SetParam(1, 3.0f);
    EXPECT_EQ(processor->AllocateResources(), S_OK);
    const SCall* rate = core->Last(SCall::kSetRate);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->rate, 48000.0);
    EXPECT_EQ(host.begins, std::vector<DWORD>{4}); // output 1 only: index n + 1 + 1
    const SCall* update = core->Last(SCall::kUpdateParams);
    ASSERT_NE(update, nullptr);
    EXPECT_FLOAT_EQ(update->entries[0][0], 3.0f);
    EXPECT_EQ(core->Count(SCall::kUpdateOutputs), 1);

    // The first block after a pause carries no ramp of its own.
    CSampleBuffer block(16);
    std::memset(block.data.get(), 1, 16);
    CBufferDescriptor descriptor = block.Descriptor(4);
    processor->Process(0, &descriptor, &descriptor);
    EXPECT_EQ(core->Last(SCall::kProcess)->variations, 0);

    // Ends captures for every index, one bypass, two inputs and two outputs, although only output
    // 1 had one begun.
    EXPECT_EQ(processor->FreeResources(), S_OK);
    // The extra parentheses keep the commas of the list from being taken as separate macro
    // arguments.
    EXPECT_EQ(host.ends, (std::vector<DWORD>{0, 1, 2, 3, 4}));
}

TEST_F(DXPlugProcessorTest, ClearsABufferOnlyWhenTheSampleDoesNotKeepItsOwnFlag) {
    // A sample that answers the host's flag interface.
    class CFlaggedSample : public CMediaSample, public IHostSampleFlag {
    public:
        CFlaggedSample(BYTE* buffer, LONG length) : CMediaSample("flagged", nullptr, nullptr, buffer, length) {}
        // Hands out the flag interface and leaves every other request to the media sample.
        STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
            if (riid == IID_IHostSampleFlag) {
                *object = static_cast<IHostSampleFlag*>(this);
                return S_OK; // the caller's release is not counted here
            }
            return CMediaSample::QueryInterface(riid, object);
        }
        // Both bases bring these methods, so one definition has to serve both. The object lives on
        // the stack, and its Release must not delete it.
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
        STDMETHODIMP_(BOOL) GetFlag() override { return TRUE; }
        STDMETHODIMP SetFlag(BOOL) override { return S_OK; }
    };
    BYTE bytes[8];
    std::memset(bytes, 0x5A, sizeof bytes);
    CFlaggedSample flagged(bytes, sizeof bytes);
    CBufferDescriptor keeps{1, 4, &flagged, 1};
    // The write pointer is the buffer plus the byte offset. The clear request is dropped even
    // though the buffer is left as it was, so it is considered once per descriptor.
    EXPECT_EQ(CDXPlugProcessor::GetWritePointer(keeps), bytes + 4);
    EXPECT_EQ(keeps.needsClear, 0);
    EXPECT_EQ(bytes[0], 0x5A);

    CSampleBuffer plain(8);
    std::memset(plain.data.get(), 0x5A, 8);
    CBufferDescriptor clears = plain.Descriptor(1);
    clears.offset = 4;
    clears.needsClear = 1;
    EXPECT_EQ(CDXPlugProcessor::GetWritePointer(clears), plain.data.get() + 4);
    EXPECT_EQ(clears.needsClear, 0);
    // All eight bytes are cleared, including the four before the offset, not just the part about
    // to be written.
    EXPECT_EQ(plain.Bytes(), std::vector<BYTE>(8, 0));
}

TEST_F(DXPlugProcessorTest, AudioPathAllocatesNothingOnceWarm) {
    for (const int audioOutputs : {0, 2}) {
        SCOPED_TRACE(audioOutputs);
        Make(2, 2, audioOutputs);
        MP_ENVELOPE_SEGMENT segment{};
        // Start time and start value stay 0 from the initializer. The segment lasts 10000 samples
        // and the test covers 21 × 256 = 5376, so the envelope is active in every block.
        segment.rtEnd = SamplesToReferenceTime(10000, 44100);
        segment.valEnd = 10.0f;
        segment.iCurve = MP_CURVE_LINEAR;
        mediaParams->AddEnvelope(1, 1, &segment);
        bool reset = false;
        processor->GetInternals().SetSamplingRate(44100.0, reset);
        CSampleBuffer in(256 * 4);
        CSampleBuffer out(256 * 4);
        std::memset(in.data.get(), 3, 256 * 4);
        WAVEFORMATEX outputFormat = Format(16);
        outputFormat.nAvgBytesPerSec += 1; // by copy, with both conversion buffers
        processor->SetFormats(Format(16), outputFormat);
        // Follows the order of streaming: collect the envelope points, evaluate the parameters at
        // the block's position, process, then publish. The second Process has no input and takes
        // the tail path, so both paths are covered by the count.
        auto runBlock = [&](std::int64_t position) {
            CBufferDescriptor input = in.Descriptor(256);
            CBufferDescriptor output = out.Descriptor(256);
            processor->CollectEnvelopePoints(position, position + 256);
            mediaParams->UpdateParamsAt(position);
            processor->Process(position, &input, &output);
            processor->Process(position, nullptr, &output);
            processor->PublishOutputs();
        };
        mediaParams->SetParamsUICallback(nullptr); // the recording host would allocate
        mediaParams->SetParam(0, 1.0f);            // the first fade sizes the bypass work streams
        runBlock(0);
        // Switching back makes the second block fade in the other direction, so both fades have
        // happened before counting starts.
        mediaParams->SetParam(0, 0.0f);
        runBlock(256);
        // Clearing keeps the reserved capacity, so the blocks that follow are recorded without
        // allocating.
        core->calls.clear();
        // Counts from its construction, so it has to come after the warm-up and after everything
        // the test itself allocates.
        const OrvikTest::CAllocationCounter counter;
        for (int block = 2; block < 20; ++block)
            runBlock(block * 256);
        // Repeats the fade inside the counted part: the work streams sized during the warm-up have
        // to be reused.
        mediaParams->SetParam(0, 1.0f); // a bypass fade
        runBlock(20 * 256);
        EXPECT_EQ(counter.Count(), 0);
        TearDown();
    }
}

} // namespace
} // namespace OrvikExt::DXPlugin
