// Tests of the host's streaming sink in the in-process graph: it takes any audio type, hands each
// block's bytes to its consumer in order and passes the end of the stream on.
#include "StreamSink.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using SondrelHost::CStreamSinkFilter;

class CRecordingConsumer final : public SondrelHost::IStreamConsumer {
public:
    void OnBlock(const BYTE* bytes, LONG length) override {
        blocks.emplace_back(bytes, bytes + length);
    }
    void OnEndOfStream() override { ++ends; }
    std::vector<std::vector<BYTE>> blocks;
    int ends = 0;
};

template <typename T> struct THeld {
    template <typename... Args> explicit THeld(Args&&... args) : object(new T(std::forward<Args>(args)...)) {
        object->NonDelegatingAddRef();
    }
    ~THeld() { object->NonDelegatingRelease(); }
    T* operator->() const { return object; }
    T* object;
};

TEST(StreamSinkTest, HandsEveryBlockAndTheEndOfStreamToItsConsumer) {
    CRecordingConsumer consumer;
    const CMediaType type = Platform::MakeAudioMediaType(Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, 32000, 16));
    THeld<Platform::CInProcessGraph> graph;
    THeld<Platform::CGraphSourceFilter> source(type, 64, 2);
    THeld<CStreamSinkFilter> sink(&consumer);
    ASSERT_EQ(graph->AddFilter(source.object, u"Source"), S_OK);
    ASSERT_EQ(graph->AddFilter(sink.object, u"Sink"), S_OK);
    ASSERT_EQ(graph->Connect(source->OutputPin(), sink->InputPin()), S_OK);
    ASSERT_EQ(graph->Pause(), S_OK);
    ASSERT_EQ(graph->Run(0), S_OK);

    std::vector<BYTE> first(64);
    std::iota(first.begin(), first.end(), 0);
    const std::vector<BYTE> second = {9, 8, 7, 6};
    const REFERENCE_TIME start = 0;
    ASSERT_EQ(source->DeliverBlock(first.data(), 64, &start, nullptr, Platform::SampleSyncPoint), S_OK);
    ASSERT_EQ(source->DeliverBlock(second.data(), 4, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(source->DeliverBlock(second.data(), 0, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(source->DeliverEndOfStream(), S_OK);

    ASSERT_EQ(consumer.blocks.size(), 2u);
    EXPECT_EQ(consumer.blocks[0], first);
    EXPECT_EQ(consumer.blocks[1], second);
    EXPECT_EQ(consumer.ends, 1);
    EXPECT_EQ(sink->GetBlocksReceived(), 3);
    EXPECT_EQ(sink->GetBytesReceived(), 68);
    EXPECT_EQ(sink->GetEndsOfStream(), 1);
    graph->Stop();
}

TEST(StreamSinkTest, RefusesWhatIsNotAudio) {
    THeld<CStreamSinkFilter> sink(nullptr);
    CMediaType audio = Platform::MakeAudioMediaType(Platform::MakeWaveFormat(WAVE_FORMAT_IEEE_FLOAT, 6, 96000, 32));
    EXPECT_EQ(sink->InputPin()->CheckMediaType(&audio), S_OK);
    CMediaType other = audio;
    other.majortype = GUID_NULL;
    EXPECT_EQ(sink->InputPin()->CheckMediaType(&other), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(sink->InputPin()->CheckMediaType(nullptr), E_POINTER);
}

TEST(StreamSinkTest, BlocksBeforeThePauseAreRefused) {
    CRecordingConsumer consumer;
    const CMediaType type = Platform::MakeAudioMediaType(Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, 8000, 8));
    THeld<Platform::CInProcessGraph> graph;
    THeld<Platform::CGraphSourceFilter> source(type, 16, 1);
    THeld<CStreamSinkFilter> sink(&consumer);
    ASSERT_EQ(graph->AddFilter(source.object, u"Source"), S_OK);
    ASSERT_EQ(graph->AddFilter(sink.object, u"Sink"), S_OK);
    ASSERT_EQ(graph->Connect(source->OutputPin(), sink->InputPin()), S_OK);
    const std::vector<BYTE> block(16, 0x80);
    EXPECT_EQ(source->DeliverBlock(block.data(), 16, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    EXPECT_TRUE(consumer.blocks.empty());
}

} // namespace
