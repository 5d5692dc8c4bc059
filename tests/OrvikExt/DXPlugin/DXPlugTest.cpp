// The filter object: its COM identity, pins, format negotiation, the audio path through the
// in-process graph (in place, by copy, cut at envelope points, the tail), state changes and the
// editor's custom data.
#include "OrvikExt/DXPlugin/DXPlug.h"

#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "OrvikExt/DXPlugin/ClassTemplates.h"
#include "OrvikExt/DXPlugin/DXPlugTestSupport.h"
#include "OrvikExt/DXPlugin/Registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

using OrvikTest::CFilterGraph;
using OrvikTest::THeld;
using Platform::ESinkEvent;

// The filter's class id as the registry spells it. It has to match the key that registration
// writes under the soft synths, because a test deletes that key by this text.
constexpr const char* kFilterClassIdText = "{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}";

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
    return Platform::MakeWaveFormat(WAVE_FORMAT_PCM, channels, rate, bits);
}

// `frames` stereo 16-bit frames of a ramp that no block of zeros could be mistaken for.
std::vector<BYTE> Ramp16(int frames, int seed = 1) {
    // Two values a frame, so 1024 frames make 4096 bytes.
    std::vector<std::int16_t> values(static_cast<std::size_t>(frames * 2));
    // Stays within -10000 to 9999. With seed 1 the first values are -8987 and -8890, 97 apart;
    // another seed shifts the whole ramp.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int16_t>((static_cast<int>(i) * 97 + seed * 1013) % 20000 - 10000);
    std::vector<BYTE> bytes(values.size() * 2);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A committed allocator of the caller's own with one buffer of `bytes` bytes, and its sample (a
// reference for the caller), as a host with its own allocator sends them; null when it fails.
IMediaSample* TakeCallerSample(THeld<CMemAllocator>& allocator, LONG bytes) {
    // One buffer only: while its sample is out, a second GetBuffer has nothing to hand over until
    // that sample comes back.
    ALLOCATOR_PROPERTIES request{1, bytes, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    IMediaSample* sample = nullptr;
    // The order matters and the || keeps it: the sizes are set while the allocator is decommitted,
    // Commit makes the buffer, and only then can GetBuffer return it.
    if (FAILED(allocator->SetProperties(&request, &actual)) || FAILED(allocator->Commit()) ||
        FAILED(allocator->GetBuffer(&sample, nullptr, nullptr, 0)))
        return nullptr;
    return sample;
}

class DXPlugTest : public testing::Test {
protected:
    // Lives in the fixture, so it outlasts the filters and graphs held by the test bodies.
    OrvikTest::CDXPlugEnvironment m_environment;
};

// ---------------------------------------------------------------------------------------------
// Identity.

TEST_F(DXPlugTest, AnswersItsInterfacesWithOneIdentity) {
    THeld<CDXPlug> filter(OrvikTest::NewFilter());
    ASSERT_NE(nullptr, filter.Get());
    IUnknown* identity = nullptr;
    // COM identity rests on this pointer: a query for IUnknown through any interface of the object
    // has to give the same address.
    ASSERT_EQ(S_OK, filter->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    const IID answered[] = {IID_IBaseFilter,
                            IID_IMediaFilter,
                            IID_IPersist,
                            IID_IAMovieSetup,
                            IID_IPersistStream,
                            IID_ISpecifyPropertyPages,
                            IID_IDXCustomData,
                            IID_IStaticFilterPreset,
                            IID_IMediaParams,
                            IID_IMediaParamInfo,
                            IID_IMediaParamsSetUICallback,
                            IID_IMediaParamsUICallback};
    for (const IID& iid : answered) {
        IUnknown* part = nullptr;
        ASSERT_EQ(S_OK, filter->NonDelegatingQueryInterface(iid, reinterpret_cast<void**>(&part)));
        IUnknown* back = nullptr;
        // Asks the part itself and not the filter, so the way back through each interface is
        // tested as well.
        EXPECT_EQ(S_OK, part->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)));
        EXPECT_EQ(identity, back);
        back->Release();
        part->Release();
    }
    // The two soft synth interfaces are refused here because this test has not registered the
    // class as one; the next test does.
    for (const IID& iid : {IID_IDispatch, IID_IMfxSoftSynth, IID_IMfxInputPort, IID_IPin}) {
        // Starts out non-null, so the check shows that a refused query clears the caller's
        // pointer.
        void* none = &identity;
        EXPECT_EQ(E_NOINTERFACE, filter->NonDelegatingQueryInterface(iid, &none));
        EXPECT_EQ(nullptr, none);
    }
    identity->Release();
}

TEST_F(DXPlugTest, AnswersTheSoftSynthInterfacesOnlyWhileRegisteredAsOne) {
    int count = 0;
    const CFactoryTemplate* templates = GetClassTemplates(count);
    // Writes the registry entries, the soft synth key among them, that a filter created afterwards
    // finds.
    ASSERT_EQ(S_OK, RegisterTemplates(templates, count));
    THeld<CDXPlug> before(OrvikTest::NewFilter());
    for (const IID& iid : {IID_IMfxSoftSynth, IID_IMfxInputPort}) {
        IUnknown* part = nullptr;
        ASSERT_EQ(S_OK, before->NonDelegatingQueryInterface(iid, reinterpret_cast<void**>(&part)));
        part->Release();
    }
    // The delete must succeed, which also proves that registration had put a key under this class
    // id.
    ASSERT_EQ(ERROR_SUCCESS,
              RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kSoftSynthsKey) + kFilterClassIdText).c_str()));
    // Created after the key is gone, while the first filter is still alive, so the two can be
    // compared under the same registry state.
    THeld<CDXPlug> after(OrvikTest::NewFilter());
    IUnknown* part = nullptr;
    EXPECT_EQ(E_NOINTERFACE, after->NonDelegatingQueryInterface(IID_IMfxSoftSynth, reinterpret_cast<void**>(&part)));
    EXPECT_EQ(E_NOINTERFACE, after->NonDelegatingQueryInterface(IID_IMfxInputPort, reinterpret_cast<void**>(&part)));
    // The older filter is asked once more now that the key is missing: the answer belongs to the
    // instance and is not looked up again at each query.
    ASSERT_EQ(S_OK, before->NonDelegatingQueryInterface(IID_IMfxSoftSynth, reinterpret_cast<void**>(&part)))
        << "an instance keeps the answer it had";
    part->Release();
}

TEST_F(DXPlugTest, HasTwoNamedPinsItsClassAndItsPropertyPage) {
    THeld<CDXPlug> filter(OrvikTest::NewFilter());
    EXPECT_EQ(2, filter->GetPinCount());
    EXPECT_EQ(std::u16string(u"Input"), std::u16string(filter->GetPin(0)->Name()));
    EXPECT_EQ(std::u16string(u"Output"), std::u16string(filter->GetPin(1)->Name()));
    // One past the last pin gives null, not an error code.
    EXPECT_EQ(nullptr, filter->GetPin(2));
    EXPECT_EQ(&GetFilterSetupData(), filter->GetSetupData());

    CLSID clsid{};
    EXPECT_EQ(E_POINTER, filter->GetClassID(nullptr));
    ASSERT_EQ(S_OK, filter->GetClassID(&clsid));
    EXPECT_EQ(OrvikExt::DXPlugin::GetPluginProduct().GetFilterClassId(), clsid);

    CAUUID pages{};
    EXPECT_EQ(E_POINTER, filter->GetPages(nullptr));
    ASSERT_EQ(S_OK, filter->GetPages(&pages));
    ASSERT_EQ(1u, pages.cElems);
    EXPECT_EQ(OrvikExt::DXPlugin::GetPluginProduct().GetPropertyPageClassId(), pages.pElems[0]);
    // The array was allocated for the caller, who frees it with the COM task allocator.
    CoTaskMemFree(pages.pElems);

    EXPECT_EQ(&filter->GetInternals().GetConnections(), filter->GetGUIConnections());
    // The product's editor, owned by the internals and not yet open.
    Orvik::Audio::Plugin::IPluginGUI* editor = filter->GetInternals().GetGUI();
    ASSERT_NE(nullptr, editor);
    // Both sides are compared as plain addresses, so the pointer handed out must be the IPluginGUI
    // part of the editor itself.
    EXPECT_EQ(static_cast<void*>(editor), filter->GetPluginGUI());
    EXPECT_NE(nullptr, dynamic_cast<Orvik::Audio::Plugin::CAudioPluginSkinGUI*>(editor));
    // No window exists until a host opens the editor.
    EXPECT_EQ(nullptr, editor->GetWindowHandle());
}

TEST_F(DXPlugTest, MediaParametersAreBypassThenTheCoresInputs) {
    THeld<CDXPlug> filter(OrvikTest::NewFilter(new OrvikTest::CRecordingCore()));
    IMediaParamInfo* infos = nullptr;
    ASSERT_EQ(S_OK, filter->NonDelegatingQueryInterface(IID_IMediaParamInfo, reinterpret_cast<void**>(&infos)));
    DWORD count = 0;
    ASSERT_EQ(S_OK, infos->GetParamCount(&count));
    // "Bypass" and the recording core's two inputs; fatal because the labels array has just three
    // entries.
    ASSERT_EQ(3u, count);
    // The order is part of the contract: a host addresses parameters by index, and the envelope
    // tests below rely on 1 being the gain.
    const char16_t* labels[] = {u"Bypass", u"Gain", u"Mode"};
    for (DWORD i = 0; i < count; ++i) {
        MP_PARAMINFO info{};
        ASSERT_EQ(S_OK, infos->GetParamInfo(i, &info));
        EXPECT_EQ(std::u16string(labels[i]), std::u16string(info.szLabel)) << i;
    }
    infos->Release();
    // The connections count "Bypass" too, so an index means the same parameter there as in the
    // media parameters.
    EXPECT_EQ(3, filter->GetInternals().GetConnections().GetInputParams()->GetCount());
}

// ---------------------------------------------------------------------------------------------
// Formats and negotiation.

TEST_F(DXPlugTest, InputAcceptsTwoChannelPcmAndFloatOnly) {
    THeld<CDXPlug> filter(OrvikTest::NewFilter());
    struct SCase {
        const char* name;
        WAVEFORMATEX format;
        HRESULT expected;
    };
    // Each refused format departs from an accepted one in a single respect: the channel count, the
    // sample width, the sample type inside the extensible form, or the rate.
    const SCase cases[] = {
        {"PCM 16", Pcm(2, 44100, 16), S_OK},
        {"PCM 8", Pcm(2, 44100, 8), S_OK},
        {"extensible 16", Platform::MakeWaveFormat(WAVE_FORMAT_EXTENSIBLE, 2, 48000, 16), S_OK},
        {"float 32", Platform::MakeWaveFormat(WAVE_FORMAT_IEEE_FLOAT, 2, 96000, 32), S_OK},
        {"mono", Pcm(1, 44100, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"24-bit", Pcm(2, 44100, 24), VFW_E_TYPE_NOT_ACCEPTED},
        {"six channels", Pcm(6, 44100, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"extensible float", Platform::MakeWaveFormat(WAVE_FORMAT_EXTENSIBLE, 2, 44100, 32), VFW_E_TYPE_NOT_ACCEPTED},
        {"zero rate", Pcm(2, 0, 16), VFW_E_TYPE_NOT_ACCEPTED},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        const CMediaType type = Platform::MakeAudioMediaType(test.format);
        // Neither pin is connected, so the verdict depends on the format alone. With a connected
        // output the same call also weighs the output's type.
        EXPECT_EQ(test.expected, filter->GetInputPin().CheckMediaType(&type));
    }
}

TEST_F(DXPlugTest, OutputNegotiatesOnlyAfterTheInputAndOnlyTheInputsRate) {
    const WAVEFORMATEX format = Pcm(2, 44100, 16);
    // The graph is built but not yet connected, so the output can first be questioned without an
    // input type.
    CFilterGraph graph(OrvikTest::NewFilter(), format, 4096);
    CDXPlugOutputPin& output = graph.Filter().GetOutputPin();
    CMediaType type;
    // Without an input type the list is simply empty at index 0, while a negative index is a
    // caller's error.
    EXPECT_EQ(VFW_S_NO_MORE_ITEMS, output.GetMediaType(0, &type));
    EXPECT_EQ(E_INVALIDARG, output.GetMediaType(-1, &type));
    IEnumMediaTypes* types = nullptr;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, output.EnumMediaTypes(&types));
    const CMediaType offered = Platform::MakeAudioMediaType(format);
    EXPECT_EQ(VFW_E_NOT_CONNECTED, output.CheckMediaType(&offered));
    // Connecting the output first must fail, which fixes the order for a host: input, then output.
    EXPECT_TRUE(FAILED(graph.ConnectOutput()));

    ASSERT_EQ(S_OK, graph.ConnectInput());
    ASSERT_EQ(S_OK, output.GetMediaType(0, &type));
    EXPECT_TRUE(type == offered);
    EXPECT_EQ(VFW_S_NO_MORE_ITEMS, output.GetMediaType(1, &type));
    ASSERT_EQ(S_OK, output.EnumMediaTypes(&types));
    AM_MEDIA_TYPE* first = nullptr;
    ULONG fetched = 0;
    // The enumerator allocates the type it returns. DeleteMediaType frees the format block along
    // with the structure.
    ASSERT_EQ(S_OK, types->Next(1, &first, &fetched));
    EXPECT_TRUE(CMediaType(*first) == offered) << "the upstream filter's own types";
    DeleteMediaType(first);
    types->Release();

    // The rate has to equal the input's, because the filter does not resample; the sample width
    // may differ, as the 8-bit type below shows.
    const CMediaType otherRate = Platform::MakeAudioMediaType(Pcm(2, 48000, 16));
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, output.CheckMediaType(&otherRate));
    const CMediaType eightBit = Platform::MakeAudioMediaType(Pcm(2, 44100, 8));
    EXPECT_EQ(S_OK, output.CheckMediaType(&eightBit));
    ASSERT_EQ(S_OK, graph.ConnectOutput());
}

TEST_F(DXPlugTest, AnInputChangeThatBreaksTheTransformAsksTheGraphToReconnectTheOutput) {
    CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 44100, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    CDXPlugInputPin& input = graph.Filter().GetInputPin();
    const CMediaType otherRate = Platform::MakeAudioMediaType(Pcm(2, 48000, 16));
    // With the output connected at 44100 Hz, the input refuses 48000 Hz. The mismatch is therefore
    // forced with SetMediaType, past the check that would stop it.
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, input.CheckMediaType(&otherRate));
    // What CompleteConnect does when a new input type no longer fits the output.
    input.SetMediaType(&otherRate);
    EXPECT_EQ(S_OK, input.CompleteConnect(graph.Source().OutputPin()));
    // Exactly one request, and it names the output pin, not the input that changed.
    ASSERT_EQ(1u, graph.Graph().Reconnects().size());
    EXPECT_EQ(static_cast<IPin*>(&graph.Filter().GetOutputPin()), graph.Graph().Reconnects()[0]);
}

// ---------------------------------------------------------------------------------------------
// The audio path.

TEST_F(DXPlugTest, IdenticalFormatsStreamInPlaceUnchanged) {
    CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 44100, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    ASSERT_EQ(S_OK, graph.Graph().Run());
    // 4096 bytes, which fills one agreed buffer exactly.
    const std::vector<BYTE> block = Ramp16(1024);
    // Reference time counts units of 100 ns, so this is 0.1234567 s.
    const REFERENCE_TIME start = 1234567;
    const IMediaSample* delivered = nullptr;
    ASSERT_EQ(S_OK, graph.Source().DeliverBlock(block.data(), static_cast<LONG>(block.size()), &start, nullptr,
                                                Platform::SampleSyncPoint, &delivered));
    const std::vector<Platform::SSinkEvent> samples = graph.Sink().ReceivedSamples();
    ASSERT_EQ(1u, samples.size());
    EXPECT_EQ(block, samples[0].bytes);
    // Only the addresses are compared; neither sample is read through these pointers.
    EXPECT_EQ(delivered, samples[0].identity) << "the received sample itself";
    EXPECT_EQ(start, samples[0].start);
    // 0.1234567 × 44100 is 5444.4, cut to 5444. The 1024 frames of the block move the position on
    // to 6468, the frame that follows it.
    EXPECT_EQ(5444 + 1024, graph.Filter().GetSamplePosition()) << "start 0.1234567 s is sample 5444";
}

TEST_F(DXPlugTest, ASampleStreamedInPlaceKeepsOnlyItsCallersReferences) {
    CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 44100, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    ASSERT_EQ(S_OK, graph.Graph().Run());
    HRESULT result = S_OK;
    // An allocator outside the graph, so the test holds the sample's only reference and can count
    // what the filter does with it.
    THeld<CMemAllocator> allocator(new CMemAllocator("caller", nullptr, &result));
    IMediaSample* sample = TakeCallerSample(allocator, 4096);
    ASSERT_NE(nullptr, sample);
    const std::vector<BYTE> block = Ramp16(1024);
    BYTE* bytes = nullptr;
    sample->GetPointer(&bytes);
    std::memcpy(bytes, block.data(), block.size());
    sample->SetActualDataLength(static_cast<LONG>(block.size()));
    // The same sample goes through three times, so a reference lost or kept in each pass would add
    // up.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(S_OK, graph.Filter().GetInputPin().Receive(sample));
        // AddRef returns the new count: 2 means that the caller's reference was the only one left
        // after Receive.
        EXPECT_EQ(2u, sample->AddRef()) << "no reference taken or dropped by the filter";
        EXPECT_EQ(1u, sample->Release());
    }
    ASSERT_EQ(3u, graph.Sink().ReceivedSamples().size());
    EXPECT_EQ(block, graph.Sink().ReceivedSamples()[2].bytes);
    // At zero the sample is not destroyed but goes back to its allocator's free list.
    EXPECT_EQ(0u, sample->Release()); // back to its allocator
    IMediaSample* again = nullptr;
    // With a single buffer this succeeds only if the sample really came back. AM_GBF_NOWAIT makes
    // the call fail at once where it would otherwise wait.
    ASSERT_EQ(S_OK, allocator->GetBuffer(&again, nullptr, nullptr, AM_GBF_NOWAIT));
    EXPECT_EQ(sample, again);
    again->Release();
    allocator->Decommit();
}

TEST_F(DXPlugTest, UntimedBlocksCountFramesFromZeroAfterPause) {
    CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 32000, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    const std::vector<BYTE> block = Ramp16(512);
    // Neither a start nor a stop time is given, so the filter can place these blocks only by
    // counting frames.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(S_OK,
                  graph.Source().DeliverBlock(block.data(), static_cast<LONG>(block.size()), nullptr, nullptr, 0));
    // 1536 frames, one block after the other.
    EXPECT_EQ(3 * 512, graph.Filter().GetSamplePosition());
    ASSERT_EQ(S_OK, graph.Graph().Stop());
    // Pausing from the stopped state begins a new stream, and the count starts again at zero.
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    EXPECT_EQ(0, graph.Filter().GetSamplePosition());
}

TEST_F(DXPlugTest, StartTimesAtTheEndsOfTheRangeAreSafe) {
    // The largest positive 32-bit rate. Together with a start near 2^63 units, the product of time
    // and rate is about 2^94, far more than 64 bits hold.
    CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 0x7FFFFFFF, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    const std::vector<BYTE> block = Ramp16(64);
    // (The stand-in sample reports start + 1 as its stop, so the largest start is one less.)
    for (const REFERENCE_TIME start :
         {std::numeric_limits<REFERENCE_TIME>::max() - 1, std::numeric_limits<REFERENCE_TIME>::min()}) {
        EXPECT_EQ(S_OK, graph.Source().DeliverBlock(block.data(), static_cast<LONG>(block.size()), &start, nullptr, 0));
    }
    // Both blocks must arrive, so an extreme start time is no reason to drop the audio.
    EXPECT_EQ(2u, graph.Sink().ReceivedSamples().size());
}

TEST_F(DXPlugTest, AnEmptySampleIsDeliveredEmptyWithoutProcessing) {
    // The test keeps the raw pointer to read the call counter, and the core itself goes to the
    // filter.
    auto* core = new OrvikTest::CRecordingCore();
    CFilterGraph graph(OrvikTest::NewFilter(core), Pcm(2, 44100, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    // Read after Pause, so calls made while connecting or starting are not counted against the
    // sample.
    const int before = core->processAudioCalls;
    // Gives the source a valid address to go with the length of 0.
    const BYTE nothing = 0;
    EXPECT_EQ(S_OK, graph.Source().DeliverBlock(&nothing, 0, nullptr, nullptr, 0));
    EXPECT_EQ(before, core->processAudioCalls);
    const std::vector<Platform::SSinkEvent> samples = graph.Sink().ReceivedSamples();
    // The sample is passed on, not swallowed: downstream still sees one event.
    ASSERT_EQ(1u, samples.size());
    EXPECT_TRUE(samples[0].bytes.empty());
}

TEST_F(DXPlugTest, EightBitInputDeliveredAsSixteenBitInBuffersScaledToTheOutputFrames) {
    const WAVEFORMATEX input = Pcm(2, 44100, 8);
    // 1024 bytes of 8-bit stereo are 512 frames, which need 2048 bytes at 16 bits. The output
    // buffers must be sized by frames, not copied from the input's byte count.
    CFilterGraph graph(OrvikTest::NewFilter(), input, 1024);
    const CMediaType sixteen = Platform::MakeAudioMediaType(Pcm(2, 44100, 16));
    ASSERT_EQ(S_OK, graph.Connect(&sixteen));
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    std::vector<BYTE> block(1024);
    // The left channel runs from 128 up to 226 and the right from 127 down to 39, so both signs
    // around the 8-bit midpoint are covered and swapped channels would show.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i % 2 == 0 ? 128 + (i % 100) : 128 - (i % 90));
    const IMediaSample* delivered = nullptr;
    ASSERT_EQ(S_OK, graph.Source().DeliverBlock(block.data(), 1024, nullptr, nullptr, 0, &delivered));
    const std::vector<Platform::SSinkEvent> samples = graph.Sink().ReceivedSamples();
    ASSERT_EQ(1u, samples.size()) << "the whole block fits one output buffer";
    ASSERT_EQ(2048u, samples[0].bytes.size());
    // The formats differ, so the result has to travel in a sample of the output's own.
    EXPECT_NE(delivered, samples[0].identity);
    for (std::size_t i = 0; i < block.size(); ++i) {
        std::int16_t value = 0;
        std::memcpy(&value, &samples[0].bytes[2 * i], 2);
        // The byte is centred on 128, scaled by 1/127 and then by 32767, and cut toward zero: 226
        // gives 98 × 258.008 = 25284, and 39 gives -22962. Rounding in the conversion would break
        // the equality.
        const int expected = static_cast<int>((block[i] - 128) * (1.0f / 127.0f) * 32767.0f);
        ASSERT_EQ(expected, value) << i;
    }
}

TEST_F(DXPlugTest, AnOutputBufferTooSmallForTheBlockIsAnErrorAndNothingIsProcessed) {
    auto* core = new OrvikTest::CRecordingCore();
    // The agreed input buffers hold 128 frames, which take 512 bytes at 16 bits.
    CFilterGraph graph(OrvikTest::NewFilter(core), Pcm(2, 44100, 8), 256);
    const CMediaType sixteen = Platform::MakeAudioMediaType(Pcm(2, 44100, 16));
    ASSERT_EQ(S_OK, graph.Connect(&sixteen));
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    // A sample bigger than the agreed buffers, as a host with its own allocator might send.
    HRESULT result = S_OK;
    THeld<CMemAllocator> allocator(new CMemAllocator("big", nullptr, &result));
    IMediaSample* sample = TakeCallerSample(allocator, 4096);
    ASSERT_NE(nullptr, sample);
    BYTE* bytes = nullptr;
    sample->GetPointer(&bytes);
    std::memset(bytes, 200, 4096);
    // 4096 bytes are 2048 frames, or 8192 bytes at 16 bits, sixteen times what an output buffer
    // was sized for.
    sample->SetActualDataLength(4096);
    const int before = core->processAudioCalls;
    // Receive is called on the pin directly, because the source would send a sample from the
    // connection's own allocator.
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, graph.Filter().GetInputPin().Receive(sample));
    // The size is checked before the core runs, so a refused block does not advance the core's
    // state.
    EXPECT_EQ(before, core->processAudioCalls);
    EXPECT_TRUE(graph.Sink().ReceivedSamples().empty());
    sample->Release();
    allocator->Decommit();
}

TEST_F(DXPlugTest, EndOfStreamDeliversASilentTailThenTheEnd) {
    // Both widths are run because silence is a different byte in each.
    for (const WORD bits : {WORD{16}, WORD{8}}) {
        SCOPED_TRACE(bits);
        CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 44100, bits), 4096);
        ASSERT_EQ(S_OK, graph.Connect());
        ASSERT_EQ(S_OK, graph.Graph().Pause());
        // A block full of changing bytes, so remains of it in a reused buffer could not pass for
        // silence.
        std::vector<BYTE> loud(4096);
        for (std::size_t i = 0; i < loud.size(); ++i)
            loud[i] = static_cast<BYTE>(i * 37);
        ASSERT_EQ(S_OK, graph.Source().DeliverBlock(loud.data(), 4096, nullptr, nullptr, 0));
        ASSERT_EQ(S_OK, graph.Source().DeliverEndOfStream());
        const std::vector<Platform::SSinkEvent> events = graph.Sink().Events();
        // A lower bound, since the number of tail blocks is left open; only the first and the last
        // event have fixed places.
        ASSERT_GE(events.size(), 3u) << "the block, at least one tail block and the end";
        EXPECT_EQ(ESinkEvent::EndOfStream, events.back().kind);
        EXPECT_EQ(1, std::count_if(events.begin(), events.end(),
                                   [](const Platform::SSinkEvent& e) { return e.kind == ESinkEvent::EndOfStream; }));
        // 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit PCM is signed and silent
        // at zero.
        const BYTE silence = bits == 8 ? 0x80 : 0x00;
        // Leaves out event 0, the loud block, and the last event, the end of the stream.
        // Everything between them must be a full buffer of tail.
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            ASSERT_EQ(ESinkEvent::Sample, events[i].kind);
            ASSERT_EQ(4096u, events[i].bytes.size());
            ASSERT_TRUE(
                std::all_of(events[i].bytes.begin(), events[i].bytes.end(), [silence](BYTE b) { return b == silence; }))
                << "tail block " << i;
        }
    }
}

TEST_F(DXPlugTest, PausingWithAnUnconnectedInputEndsTheStreamDownstream) {
    CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 44100, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    // A connection has two ends, and each pin is disconnected by itself.
    ASSERT_EQ(S_OK, graph.Graph().Disconnect(graph.Source().OutputPin()));
    ASSERT_EQ(S_OK, graph.Graph().Disconnect(&graph.Filter().GetInputPin()));
    // Pauses the filter alone. Nothing upstream can send an end of stream any more, so the filter
    // has to send it, or a renderer downstream would wait for data that never comes.
    ASSERT_EQ(S_OK, graph.Filter().Pause());
    const std::vector<Platform::SSinkEvent> events = graph.Sink().Events();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(ESinkEvent::EndOfStream, events.back().kind);
}

TEST_F(DXPlugTest, FlushAndNewSegmentGoDownstream) {
    CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 44100, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    ASSERT_EQ(S_OK, graph.Graph().Pause());
    // No audio is sent, so the three notifications are the only events the sink can hold, and
    // their order can be checked by index.
    EXPECT_EQ(S_OK, graph.Source().DeliverBeginFlush());
    EXPECT_EQ(S_OK, graph.Source().DeliverEndFlush());
    EXPECT_EQ(S_OK, graph.Source().DeliverNewSegment(10, 20, 1.5));
    const std::vector<Platform::SSinkEvent> events = graph.Sink().Events();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(ESinkEvent::BeginFlush, events[0].kind);
    EXPECT_EQ(ESinkEvent::EndFlush, events[1].kind);
    EXPECT_EQ(ESinkEvent::NewSegment, events[2].kind);
    // 1.5 is exact in binary, so plain equality holds if the rate is passed on untouched.
    EXPECT_EQ(1.5, events[2].rate);
}

TEST_F(DXPlugTest, OutputPositionQuestionsGoThroughAPassThrough) {
    CFilterGraph graph(OrvikTest::NewFilter(), Pcm(2, 44100, 16), 4096);
    ASSERT_EQ(S_OK, graph.Connect());
    // Hosts ask a renderer's side of the graph for the position, and the question travels upstream
    // through output pins. Only the two queries are checked here; no seek is sent.
    IMediaSeeking* seeking = nullptr;
    ASSERT_EQ(S_OK,
              graph.Filter().GetOutputPin().QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)));
    IMediaPosition* position = nullptr;
    ASSERT_EQ(S_OK,
              graph.Filter().GetOutputPin().QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&position)));
    position->Release();
    seeking->Release();
}

// The block of a recording core at 40 000 Hz: a sample lasts 250 units of reference time.
class DXPlugEnvelopeTest : public DXPlugTest {
protected:
    // Plays one block starting at time 0 with the segments on parameter 1, the gain, and leaves in
    // m_blocks what the core was called with. A failed assertion returns from here only, so the
    // tests check the number of entries before they index them.
    void Stream(const std::vector<MP_ENVELOPE_SEGMENT>& segments, int frames) {
        auto* core = new OrvikTest::CRecordingCore();
        // The list belongs to the fixture and not to this function, because the graph and the core
        // are gone by the time a test reads it.
        core->blocks = &m_blocks;
        CFilterGraph graph(OrvikTest::NewFilter(core), Pcm(2, 40000, 16), 4096);
        ASSERT_EQ(S_OK, graph.Connect());
        IMediaParams* params = nullptr;
        ASSERT_EQ(S_OK,
                  graph.Filter().NonDelegatingQueryInterface(IID_IMediaParams, reinterpret_cast<void**>(&params)));
        // AddEnvelope takes a pointer to non-const segments, so the caller's list is copied first.
        std::vector<MP_ENVELOPE_SEGMENT> copy = segments;
        ASSERT_EQ(S_OK, params->AddEnvelope(1, static_cast<DWORD>(copy.size()), copy.data()));
        params->Release();
        ASSERT_EQ(S_OK, graph.Graph().Pause());
        // Drops whatever was recorded before streaming, so that the first entry belongs to the
        // block.
        m_blocks.clear();
        // At 4 bytes a frame the 4096-byte buffers take up to 1024 frames; the tests use 256.
        const std::vector<BYTE> block = Ramp16(frames);
        const REFERENCE_TIME start = 0;
        ASSERT_EQ(S_OK, graph.Source().DeliverBlock(block.data(), static_cast<LONG>(block.size()), &start, nullptr, 0));
    }
    static MP_ENVELOPE_SEGMENT Segment(int fromSample, int toSample, float from, float to) {
        // 10,000,000 units a second over 40,000 samples a second is 250, with no remainder, so a
        // point falls exactly on its sample: sample 100 is at 25,000. The LL keeps the product in
        // 64 bits.
        return {fromSample * 250LL, toSample * 250LL, from, to, MP_CURVE_LINEAR, MPF_ENVLP_STANDARD};
    }
    // One pair for each call of the core, in call order: the number of frames and the gain during
    // the call.
    std::vector<std::pair<int, float>> m_blocks;
};

TEST_F(DXPlugEnvelopeTest, ABlockWithoutPointsIsProcessedInOneCall) {
    // The segment begins at sample 1000, long after the block's last sample, 255, so it has no
    // point inside the block.
    Stream({Segment(1000, 2000, 1.0f, 3.0f)}, 256);
    ASSERT_EQ(1u, m_blocks.size());
    EXPECT_EQ(256, m_blocks[0].first);
}

TEST_F(DXPlugEnvelopeTest, APointInsideTheBlockCutsItWithTheParametersMovedToEachPart) {
    Stream({Segment(0, 100, 1.0f, 3.0f)}, 256);
    // The points are at samples 0 and 100. The first coincides with the block's start and cuts
    // nothing; the second leaves 100 and 156 frames, which add up to 256.
    ASSERT_EQ(2u, m_blocks.size()) << "no empty call for the point at the block start";
    EXPECT_EQ(100, m_blocks[0].first);
    EXPECT_EQ(156, m_blocks[1].first);
    // Each part takes the value at its first sample and holds it: 1.0 at sample 0, although the
    // ramp is already rising within this part.
    EXPECT_FLOAT_EQ(1.0f, m_blocks[0].second);
    EXPECT_FLOAT_EQ(3.0f, m_blocks[1].second) << "the value at sample 100";
}

TEST_F(DXPlugEnvelopeTest, DuplicatedPointsMakeNoEmptyCalls) {
    // Sample 64 is named twice, as one segment's end and the next one's start, and sample 128
    // three times, because the last segment has no length. Each position must cut only once.
    Stream({Segment(0, 64, 1.0f, 2.0f), Segment(64, 128, 2.0f, 0.5f), Segment(128, 128, 0.5f, 0.5f)}, 256);
    std::vector<int> frames;
    for (const auto& block : m_blocks)
        frames.push_back(block.first);
    // The parts still cover the whole block: 64 + 64 + 128 = 256.
    EXPECT_EQ((std::vector<int>{64, 64, 128}), frames);
}

} // namespace
} // namespace OrvikExt::DXPlugin
