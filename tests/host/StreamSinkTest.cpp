// Tests of the host's streaming sink in the in-process graph: it takes any audio type, hands each
// block's bytes to its consumer in order and passes the end of the stream on.
#include "StreamSink.h"

#include "ComPointers.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using SondrelHost::CStreamSinkFilter;
using SondrelHost::THeldObject;

// Copies each block's bytes while the call lasts, so that a test can compare them after the
// delivery has returned. It takes no lock.
class CRecordingConsumer final : public SondrelHost::IStreamConsumer {
public:
    void OnBlock(const BYTE* bytes, LONG length) override { blocks.emplace_back(bytes, bytes + length); }
    void OnEndOfStream() override { ++ends; }
    std::vector<std::vector<BYTE>> blocks;
    int ends = 0;
};

// A source connected to the sink in a graph, not yet paused.
class StreamSinkTest : public ::testing::Test {
protected:
    StreamSinkTest()
        : m_source(Platform::MakeAudioMediaType(Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, 32000, 16)), 64, 2),
          m_sink(&m_consumer) {}

    // The connection is made here and not in the constructor because the ASSERT macros return from
    // the enclosing function, which a constructor does not allow. A failure here also keeps the
    // test body from running.
    void SetUp() override {
        ASSERT_EQ(m_graph->AddFilter(m_source.Get(), u"Source"), S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_sink.Get(), u"Sink"), S_OK);
        ASSERT_EQ(m_graph->Connect(m_source->OutputPin(), m_sink->InputPin()), S_OK);
    }

    // Declared before the sink, which is given its address: members are destroyed in reverse
    // order, so the consumer outlives both the sink and the graph.
    CRecordingConsumer m_consumer;
    THeldObject<Platform::CInProcessGraph> m_graph;
    THeldObject<Platform::CGraphSourceFilter> m_source;
    THeldObject<CStreamSinkFilter> m_sink;
};

TEST_F(StreamSinkTest, HandsEveryBlockAndTheEndOfStreamToItsConsumer) {
    // The graph has to be paused before the first delivery; until then a block is refused with
    // VFW_E_NOT_COMMITTED.
    ASSERT_EQ(m_graph->Pause(), S_OK);
    ASSERT_EQ(m_graph->Run(0), S_OK);
    std::vector<BYTE> first(64);
    std::iota(first.begin(), first.end(), 0);
    const std::vector<BYTE> second = {9, 8, 7, 6};
    const REFERENCE_TIME start = 0;
    ASSERT_EQ(m_source->DeliverBlock(first.data(), 64, &start, nullptr, Platform::SampleSyncPoint), S_OK);
    ASSERT_EQ(m_source->DeliverBlock(second.data(), 4, nullptr, nullptr, 0), S_OK);
    // An empty block is accepted and counted by the sink but not handed to the consumer. Hence
    // three blocks received against two recorded, and 64 + 4 + 0 = 68 bytes.
    ASSERT_EQ(m_source->DeliverBlock(second.data(), 0, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(m_source->DeliverEndOfStream(), S_OK);

    ASSERT_EQ(m_consumer.blocks.size(), 2u);
    EXPECT_EQ(m_consumer.blocks[0], first);
    EXPECT_EQ(m_consumer.blocks[1], second);
    EXPECT_EQ(m_consumer.ends, 1);
    EXPECT_EQ(m_sink->GetBlocksReceived(), 3);
    EXPECT_EQ(m_sink->GetBytesReceived(), 68);
    EXPECT_EQ(m_sink->GetEndsOfStream(), 1);
    m_graph->Stop();
}

TEST_F(StreamSinkTest, BlocksBeforeThePauseAreRefused) {
    const std::vector<BYTE> block(16, 0);
    EXPECT_EQ(m_source->DeliverBlock(block.data(), 16, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    EXPECT_TRUE(m_consumer.blocks.empty());
}

TEST(StreamSinkPinTest, RefusesWhatIsNotAudio) {
    // No consumer is needed, as checking a media type delivers nothing.
    THeldObject<CStreamSinkFilter> sink(nullptr);
    CMediaType audio = Platform::MakeAudioMediaType(Platform::MakeWaveFormat(WAVE_FORMAT_IEEE_FLOAT, 6, 96000, 32));
    EXPECT_EQ(sink->InputPin()->CheckMediaType(&audio), S_OK);
    CMediaType other = audio;
    // Just the major type differs from the accepted format, so the refusal must come from that
    // field.
    other.majortype = GUID_NULL;
    EXPECT_EQ(sink->InputPin()->CheckMediaType(&other), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(sink->InputPin()->CheckMediaType(nullptr), E_POINTER);
}

} // namespace
