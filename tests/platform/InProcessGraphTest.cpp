// Tests of the in-process graph: a pass-through filter of our own, built on the base classes as
// a transform filter is, connected between the graph's source and sink, streams bytes in place
// and by copy; negotiation, state changes, stream events and reconnection requests.
#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

using Platform::CGraphSinkFilter;
using Platform::CGraphSourceFilter;
using Platform::CInProcessGraph;
using Platform::ESinkEvent;

constexpr CLSID PassThroughClass = {0x7A3E55C2, 0x1D2B, 0x4F70, {0x8C, 0x44, 0x0B, 0x9E, 0x61, 0x2A, 0x33, 0x90}};

// Declared ahead because the pins point to the filter, while the filter holds the pins by value
// and needs their full types.
class CPassThroughFilter;

// Passes what arrives from upstream on to the filter's output pin. Samples go through the filter's
// lock and the base class's checks first.
class CPassInputPin final : public CBaseInputPin {
public:
    CPassInputPin(CPassThroughFilter* filter, CCritSec* lock);
    // Accepts audio with a format block large enough to be read as a WAVEFORMATEX. The subtype
    // isn't looked at, so PCM and float both pass.
    HRESULT CheckMediaType(const CMediaType* type) override {
        return IsEqualGUID(type->majortype, MEDIATYPE_Audio) && type->cbFormat >= sizeof(WAVEFORMATEX)
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    // Holds no reference. The pin is a member of that filter and so can't outlive it.
    CPassThroughFilter* m_owner;
};

// The output proposes exactly the upstream formats and sizes its buffers like the input's.
class CPassOutputPin final : public CBaseOutputPin {
public:
    CPassOutputPin(CPassThroughFilter* filter, CCritSec* lock);
    // Answers only once the input is connected, which fixes the order in which a graph has to
    // connect this filter.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;

private:
    CPassThroughFilter* m_owner;
};

// A filter with one input and one output that changes no data. The copy flag chooses whether the
// upstream sample itself goes on or a copy in a downstream buffer.
class CPassThroughFilter final : public CBaseFilter {
public:
    // The base and both pins share one lock. The base is built before the members, so at that
    // point it can take no more than the lock's address.
    explicit CPassThroughFilter(bool copy)
        : CBaseFilter("pass-through", nullptr, &m_lock, PassThroughClass), m_copy(copy), m_input(this, &m_lock),
          m_output(this, &m_lock) {}
    int GetPinCount() override { return 2; }
    // Pin 0 is the input and pin 1 the output; any other index gives null. The cast gives the
    // branches a common type.
    CBasePin* GetPin(int index) override {
        return index == 0 ? static_cast<CBasePin*>(&m_input) : index == 1 ? &m_output : nullptr;
    }

    // Declared before the pins, so it is built before them and destroyed after them.
    CCritSec m_lock;
    bool m_copy;
    CPassInputPin m_input;
    CPassOutputPin m_output;
};

CPassInputPin::CPassInputPin(CPassThroughFilter* filter, CCritSec* lock)
    : CBaseInputPin("pass input", filter, lock, nullptr, u"Input"), m_owner(filter) {}

// Works on the caller's thread: the call returns only when the output pin has delivered the
// sample, and downstream's result goes back to the source.
STDMETHODIMP CPassInputPin::Receive(IMediaSample* sample) {
    // The filter's lock is held for the whole delivery, including the call downstream.
    CAutoLock lock(m_pLock);
    HRESULT result = CBaseInputPin::Receive(sample);
    // Compared with S_OK and not tested with FAILED, because S_FALSE, the answer during a flush,
    // is a success code that must stop the sample too.
    if (result != S_OK)
        return result;
    // In place, the same sample object goes on, with its times and flags untouched.
    if (!m_owner->m_copy)
        return m_owner->m_output.Deliver(sample);
    IMediaSample* copy = nullptr;
    // Takes a buffer from the allocator agreed with the downstream pin. It comes with a reference
    // that is given back below.
    result = m_owner->m_output.GetDeliveryBuffer(&copy, nullptr, nullptr, 0);
    if (FAILED(result))
        return result;
    BYTE* from = nullptr;
    BYTE* to = nullptr;
    sample->GetPointer(&from);
    copy->GetPointer(&to);
    const LONG length = sample->GetActualDataLength();
    // Only the bytes in use are copied. The target has room for them because DecideBufferSize asks
    // for buffers like the upstream ones.
    std::memcpy(to, from, static_cast<std::size_t>(length));
    copy->SetActualDataLength(length);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // There are three outcomes: both times, a start only, or no time at all. In the last case the
    // copy's time isn't set. A start without a stop is also a success code, so the exact value has
    // to be compared.
    const HRESULT timed = sample->GetTime(&start, &stop);
    if (timed == S_OK)
        copy->SetTime(&start, &stop);
    else if (timed == VFW_S_NO_STOP_TIME)
        copy->SetTime(&start, nullptr);
    // These getters answer no with S_FALSE, which counts as success, so only a comparison with
    // S_OK gives the right flag.
    copy->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    copy->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
    copy->SetPreroll(sample->IsPreroll() == S_OK);
    result = m_owner->m_output.Deliver(copy);
    // Given back whatever Deliver returned. Without this the few downstream buffers would run out
    // and a later GetDeliveryBuffer would wait for one.
    copy->Release();
    return result;
}

// No sample is queued in the filter, so the end of the stream can go straight on.
STDMETHODIMP CPassInputPin::EndOfStream() { return m_owner->m_output.DeliverEndOfStream(); }

// Downstream is told first, and only if that worked does this pin enter the flushing state, after
// which the base class turns samples away.
STDMETHODIMP CPassInputPin::BeginFlush() {
    const HRESULT result = m_owner->m_output.DeliverBeginFlush();
    return FAILED(result) ? result : CBaseInputPin::BeginFlush();
}

// Keeps the order of BeginFlush: if downstream fails, this pin stays in the flushing state.
STDMETHODIMP CPassInputPin::EndFlush() {
    const HRESULT result = m_owner->m_output.DeliverEndFlush();
    return FAILED(result) ? result : CBaseInputPin::EndFlush();
}

STDMETHODIMP CPassInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    const HRESULT result = m_owner->m_output.DeliverNewSegment(start, stop, rate);
    return FAILED(result) ? result : CBaseInputPin::NewSegment(start, stop, rate);
}

CPassOutputPin::CPassOutputPin(CPassThroughFilter* filter, CCritSec* lock)
    : CBaseOutputPin("pass output", filter, lock, nullptr, u"Output"), m_owner(filter) {}

// Since the filter converts nothing, its output can carry only the very type its input was
// connected with.
HRESULT CPassOutputPin::CheckMediaType(const CMediaType* type) {
    if (!m_owner->m_input.IsConnected())
        return VFW_E_NOT_CONNECTED;
    return *type == m_owner->m_input.CurrentMediaType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Starts from what the input's allocator holds, so 64 bytes in 2 buffers upstream are asked for
// downstream as well. Without an upstream allocator the request stays as it came in.
HRESULT CPassOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    if (IMemAllocator* upstream = m_owner->m_input.PeekAllocator())
        upstream->GetProperties(request);
    // SetProperties needs a place to write what it granted, but only its result is used here.
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}

// Hands out the enumerator of the pin upstream, so the next filter is offered the source's own
// formats. With the input unconnected there is nothing to offer.
STDMETHODIMP CPassOutputPin::EnumMediaTypes(IEnumMediaTypes** types) {
    if (types == nullptr)
        return E_POINTER;
    IPin* upstream = m_owner->m_input.GetConnected();
    if (upstream == nullptr)
        return VFW_E_NOT_CONNECTED;
    return upstream->EnumMediaTypes(types);
}

// Holds one reference on a base-class object for a test's duration.
template <typename T> struct THeld {
    template <typename... Args> explicit THeld(Args&&... args) : object(new T(std::forward<Args>(args)...)) {
        // The base classes start an object's count at zero, so this makes it 1. The non-delegating
        // call works on the object's own count.
        object->NonDelegatingAddRef();
    }
    // Deletes the object if no one else, such as a graph, still holds a reference.
    ~THeld() { object->NonDelegatingRelease(); }
    T* operator->() const { return object; }
    T* object;
};

// The size of the source's buffers too. With 16-bit stereo, 64 bytes are 16 frames of 4 bytes.
constexpr LONG BlockBytes = 64;

// Gives consecutive values that wrap as bytes do: Block(200) runs from 200 to 255 and ends with 0
// to 7. No value repeats within a block, so shifted data would be noticed.
std::vector<BYTE> Block(BYTE first) {
    std::vector<BYTE> bytes(BlockBytes);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// The parameter is the filter's copy flag, so each test runs once in place and once by copy.
class InProcessGraphTest : public ::testing::TestWithParam<bool> {
protected:
    InProcessGraphTest()
        : m_format(Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, 44100, 16)),
          m_source(Platform::MakeAudioMediaType(m_format), BlockBytes, 2), m_pass(GetParam()) {}

    // The order matters: the pass-through filter's output proposes and accepts types only after
    // its input is connected.
    void Build() {
        ASSERT_EQ(m_graph->AddFilter(m_source.object, u"Source"), S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_pass.object, u"Pass"), S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_sink.object, u"Sink"), S_OK);
        ASSERT_EQ(m_graph->Connect(m_source->OutputPin(), &m_pass->m_input), S_OK);
        ASSERT_EQ(m_graph->Connect(&m_pass->m_output, m_sink->InputPin()), S_OK);
    }

    // Declared first because the source's media type is built from it. Members are destroyed in
    // reverse, so the graph goes last.
    WAVEFORMATEX m_format;
    THeld<CInProcessGraph> m_graph;
    THeld<CGraphSourceFilter> m_source;
    THeld<CPassThroughFilter> m_pass;
    THeld<CGraphSinkFilter> m_sink;
};

// Sends three blocks with different times, flags and lengths, so that anything lost or mixed up on
// the way shows up in a particular sample.
TEST_P(InProcessGraphTest, PassThroughStreamsBytesTimesAndProperties) {
    Build();
    AM_MEDIA_TYPE connected{};
    ASSERT_EQ(m_sink->InputPin()->ConnectionMediaType(&connected), S_OK);
    EXPECT_TRUE(CMediaType(connected) == Platform::MakeAudioMediaType(m_format));
    // ConnectionMediaType gave a copy with a format block of its own, which the caller has to
    // free.
    FreeMediaType(connected);

    const std::vector<BYTE> first = Block(0);
    // While the graph is stopped the allocators aren't committed, so there is no buffer to fill.
    // Pause changes that.
    EXPECT_EQ(m_source->DeliverBlock(first.data(), BlockBytes, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    ASSERT_EQ(m_graph->Pause(), S_OK);

    const REFERENCE_TIME start = 10000;
    const REFERENCE_TIME stop = 20000;
    const std::vector<BYTE> second = Block(100);
    const std::vector<BYTE> third = Block(200);
    const IMediaSample* identities[3] = {};
    ASSERT_EQ(
        m_source->DeliverBlock(first.data(), BlockBytes, &start, &stop, Platform::SampleSyncPoint, &identities[0]),
        S_OK);
    // Half a block with a start but no stop: the shorter length and the missing stop must both
    // arrive as they are.
    ASSERT_EQ(m_source->DeliverBlock(second.data(), 32, &stop, nullptr, Platform::SampleDiscontinuity, &identities[1]),
              S_OK);
    ASSERT_EQ(
        m_source->DeliverBlock(third.data(), BlockBytes, nullptr, nullptr, Platform::SamplePreroll, &identities[2]),
        S_OK);
    ASSERT_EQ(m_source->DeliverEndOfStream(), S_OK);

    const std::vector<Platform::SSinkEvent> events = m_sink->Events();
    // Three samples and the end of the stream, which comes last.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].kind, ESinkEvent::EndOfStream);
    const std::vector<Platform::SSinkEvent> samples = m_sink->ReceivedSamples();
    // This list leaves out the other events, so its indexes match the blocks sent.
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].bytes, first);
    EXPECT_EQ(samples[0].timeResult, S_OK);
    EXPECT_EQ(samples[0].start, start);
    EXPECT_EQ(samples[0].stop, stop);
    EXPECT_TRUE(samples[0].syncPoint);
    EXPECT_EQ(samples[1].bytes, std::vector<BYTE>(second.begin(), second.begin() + 32));
    EXPECT_EQ(samples[1].timeResult, VFW_S_NO_STOP_TIME);
    EXPECT_EQ(samples[1].start, stop);
    EXPECT_TRUE(samples[1].discontinuity);
    EXPECT_EQ(samples[2].timeResult, VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_TRUE(samples[2].preroll);
    EXPECT_FALSE(samples[2].syncPoint);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // In place the source's own sample arrives downstream; by copy a buffer of the sink's.
        EXPECT_EQ(samples[static_cast<std::size_t>(i)].identity == identities[i], !GetParam());
    }

    ASSERT_EQ(m_graph->Stop(), S_OK);
    // Stopping takes the commitment back, so the result is the one from before Pause.
    EXPECT_EQ(m_source->DeliverBlock(first.data(), BlockBytes, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
}

TEST_P(InProcessGraphTest, AWriterFillsTheDeliveryBufferItself) {
    // Written blocks arrive as written; a refusal or an overlong count delivers nothing and gives
    // the buffer back, so the source's two buffers stay available.
    Build();
    ASSERT_EQ(m_graph->Pause(), S_OK);
    const std::vector<BYTE> block = Block(7);
    const struct {
        LONG written; // bytes the writer claims: -1 refuses, beyond the buffer overflows
        HRESULT expected;
    } steps[] = {{BlockBytes, S_OK}, {-1, S_FALSE}, {BlockBytes + 1, VFW_E_BUFFER_OVERFLOW},
                 {-1, S_FALSE},      {16, S_OK},    {0, S_OK}};
    std::size_t delivered = 0;
    // Three of the six steps deliver nothing, which is more than the source's two buffers. If such
    // a step kept its buffer, a later one would find none.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.written);
        LONG offered = 0;
        const HRESULT result = m_source->DeliverWritten(
            [&](BYTE* buffer, LONG size) {
                offered = size;
                // Never writes more than the buffer or the block holds. The overlong step only
                // claims 65 bytes.
                std::copy_n(block.begin(), std::min<LONG>(size, BlockBytes), buffer);
                return step.written;
            },
            nullptr, nullptr, 0);
        EXPECT_EQ(result, step.expected);
        // An allocator may give larger buffers than asked for, so this is a lower bound.
        EXPECT_GE(offered, BlockBytes);
        const std::vector<Platform::SSinkEvent> samples = m_sink->ReceivedSamples();
        // Writing 0 bytes is no refusal: it delivers an empty sample, which counts like the
        // others.
        delivered += step.expected == S_OK ? 1 : 0;
        ASSERT_EQ(samples.size(), delivered);
        if (step.expected == S_OK) {
            EXPECT_EQ(samples.back().bytes, std::vector<BYTE>(block.begin(), block.begin() + step.written));
        }
    }
}

// Checks that these calls reach the sink in the order sent, and that a block sent during the flush
// is dropped without an event.
TEST_P(InProcessGraphTest, FlushAndNewSegmentTravelDownstream) {
    Build();
    ASSERT_EQ(m_graph->Run(), S_OK);
    ASSERT_EQ(m_source->DeliverNewSegment(5, 500, 1.5), S_OK);
    ASSERT_EQ(m_source->DeliverBeginFlush(), S_OK);
    const std::vector<BYTE> block = Block(1);
    EXPECT_EQ(m_source->DeliverBlock(block.data(), BlockBytes, nullptr, nullptr, 0), S_FALSE); // flushing
    ASSERT_EQ(m_source->DeliverEndFlush(), S_OK);
    const std::vector<Platform::SSinkEvent> events = m_sink->Events();
    // The refused block would have been a fourth event between the two flush events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, ESinkEvent::NewSegment);
    EXPECT_EQ(events[0].start, 5);
    EXPECT_EQ(events[0].stop, 500);
    EXPECT_EQ(events[0].rate, 1.5);
    EXPECT_EQ(events[1].kind, ESinkEvent::BeginFlush);
    EXPECT_EQ(events[2].kind, ESinkEvent::EndFlush);
}

// Shows the effect of the output pin's DecideBufferSize. It holds in place as well, where the
// downstream buffers are agreed on but not used for the samples.
TEST_P(InProcessGraphTest, DownstreamAllocatorTakesTheUpstreamProperties) {
    Build();
    IMemAllocator* upstream = m_pass->m_input.PeekAllocator();
    ASSERT_NE(upstream, nullptr);
    ALLOCATOR_PROPERTIES upstreamProperties{};
    upstream->GetProperties(&upstreamProperties);
    EXPECT_EQ(upstreamProperties.cbBuffer, BlockBytes);
    EXPECT_EQ(upstreamProperties.cBuffers, 2);
    // PeekAllocator belongs to the input pin's base class, so the general pin pointer has to be
    // cast down to it.
    IMemAllocator* downstream = static_cast<CBaseInputPin*>(static_cast<CBasePin*>(m_sink->GetPin(0)))->PeekAllocator();
    ASSERT_NE(downstream, nullptr);
    ALLOCATOR_PROPERTIES downstreamProperties{};
    downstream->GetProperties(&downstreamProperties);
    EXPECT_EQ(downstreamProperties.cbBuffer, upstreamProperties.cbBuffer);
    EXPECT_EQ(downstreamProperties.cBuffers, upstreamProperties.cBuffers);
}

INSTANTIATE_TEST_SUITE_P(InPlaceAndByCopy, InProcessGraphTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ByCopy" : "InPlace"; });

// Goes through the refusals in the order a connection lives: adding filters, connecting, running,
// and taking the connection apart.
TEST(InProcessGraph, ConnectionRefusalsFollowTheProtocol) {
    THeld<CInProcessGraph> graph;
    CMediaType video;
    // A major type other than audio is all that is needed here; the sink turns it down.
    const GUID videoMajor = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    video.SetType(&videoMajor);
    video.SetFormatType(&FORMAT_WaveFormatEx);
    THeld<CGraphSourceFilter> videoSource(video, 16);
    THeld<CGraphSourceFilter> audioSource(
        Platform::MakeAudioMediaType(Platform::MakeWaveFormat(WAVE_FORMAT_IEEE_FLOAT, 2, 48000, 32)), 64);
    THeld<CGraphSinkFilter> sink;
    ASSERT_EQ(graph->AddFilter(videoSource.object, u"Video"), S_OK);
    ASSERT_EQ(graph->AddFilter(audioSource.object, u"Audio"), S_OK);
    ASSERT_EQ(graph->AddFilter(sink.object, u"Sink"), S_OK);
    // The same filter can't be added twice, not even under another name.
    EXPECT_EQ(graph->AddFilter(sink.object, u"Again"), E_INVALIDARG);

    // The source offers nothing but the video type, so the search for a common format ends empty.
    EXPECT_EQ(graph->Connect(videoSource->OutputPin(), sink->InputPin()), VFW_E_NO_ACCEPTABLE_TYPES);
    // The output pin comes first and the input pin second.
    EXPECT_EQ(graph->Connect(sink->InputPin(), audioSource->OutputPin()), VFW_E_INVALID_DIRECTION);
    const CMediaType otherRate =
        Platform::MakeAudioMediaType(Platform::MakeWaveFormat(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32));
    // The source runs at 48000, so asking for 44100 fails. Nothing stays connected, and the plain
    // call below succeeds.
    EXPECT_EQ(graph->Connect(audioSource->OutputPin(), sink->InputPin(), &otherRate), VFW_E_TYPE_NOT_ACCEPTED);
    ASSERT_EQ(graph->Connect(audioSource->OutputPin(), sink->InputPin()), S_OK);
    EXPECT_EQ(graph->Connect(audioSource->OutputPin(), sink->InputPin()), VFW_E_ALREADY_CONNECTED);

    ASSERT_EQ(graph->Pause(), S_OK);
    // A connection can be broken only while the filter is stopped.
    EXPECT_EQ(sink->InputPin()->Disconnect(), VFW_E_NOT_STOPPED);
    ASSERT_EQ(graph->Stop(), S_OK);
    EXPECT_EQ(graph->Disconnect(sink->InputPin()), S_OK);
    // Disconnect works on one pin, so each end needs its own call. A pin that is already free
    // gives S_FALSE, which isn't an error.
    EXPECT_EQ(graph->Disconnect(audioSource->OutputPin()), S_OK);
    EXPECT_EQ(graph->Disconnect(audioSource->OutputPin()), S_FALSE);
}

TEST(InProcessGraph, RecordsReconnectRequestsAndIntroducesItselfToFilters) {
    THeld<CInProcessGraph> graph;
    THeld<CGraphSinkFilter> sink;
    ASSERT_EQ(graph->AddFilter(sink.object, u"Sink"), S_OK);
    FILTER_INFO info{};
    ASSERT_EQ(sink->QueryFilterInfo(&info), S_OK);
    EXPECT_EQ(std::u16string(info.achName), u"Sink");
    EXPECT_EQ(info.pGraph, static_cast<IFilterGraph*>(graph.object));
    // QueryFilterInfo hands out the graph with a reference that the caller must release.
    info.pGraph->Release();
    // The pin isn't connected at this point: the graph only records the request, and the test
    // reads it from the list.
    EXPECT_EQ(sink->GetFilterGraph()->Reconnect(sink->InputPin()), S_OK);
    ASSERT_EQ(graph->Reconnects().size(), 1u);
    EXPECT_EQ(graph->Reconnects()[0], sink->InputPin());

    IBaseFilter* found = nullptr;
    ASSERT_EQ(graph->FindFilterByName(u"Sink", &found), S_OK);
    // The filter found comes with a reference too.
    found->Release();
    ASSERT_EQ(graph->RemoveFilter(sink.object), S_OK);
    // Removal must also clear the filter's pointer back to the graph.
    EXPECT_EQ(sink->GetFilterGraph(), nullptr);
    EXPECT_EQ(graph->FindFilterByName(u"Sink", &found), VFW_E_NOT_FOUND);
}

TEST(InProcessGraph, SinkSamplesAnswerTheHostFlagOnlyWhenAsked) {
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        THeld<CInProcessGraph> graph;
        THeld<CGraphSourceFilter> source(
            Platform::MakeAudioMediaType(Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 1, 8000, 8)), 16);
        THeld<CGraphSinkFilter> sink;
        // Set before the pins connect, and so before any sample is taken from the allocator.
        sink->SetSamplesAnswerHostFlag(answer);
        graph->AddFilter(source.object, u"Source");
        graph->AddFilter(sink.object, u"Sink");
        ASSERT_EQ(graph->Connect(source->OutputPin(), sink->InputPin()), S_OK);
        IMemAllocator* allocator = nullptr;
        IMemInputPin* input = nullptr;
        ASSERT_EQ(sink->InputPin()->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input)), S_OK);
        ASSERT_EQ(input->GetAllocator(&allocator), S_OK);
        // The allocator has a reference of its own, so the interface used to fetch it can go at
        // once.
        input->Release();
        // Pausing commits the allocator; before that GetBuffer would give no sample.
        ASSERT_EQ(graph->Pause(), S_OK);
        IMediaSample* sample = nullptr;
        ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
        IHostSampleFlag* flag = nullptr;
        EXPECT_EQ(sample->QueryInterface(IID_IHostSampleFlag, reinterpret_cast<void**>(&flag)),
                  answer ? S_OK : E_NOINTERFACE);
        // Stays null when the interface is refused, so the flag is tried only in the run that
        // offers it.
        if (flag != nullptr) {
            EXPECT_EQ(flag->GetFlag(), FALSE);
            flag->SetFlag(TRUE);
            EXPECT_EQ(flag->GetFlag(), TRUE);
            flag->Release();
        }
        // The sample goes back to its allocator before the test gives up its reference on that
        // allocator.
        sample->Release();
        allocator->Release();
    }
}

} // namespace
