// Tests of the silent stream and the vector of silent channels.
#include "Orvik/Audio/DSP/EmptyStreams.h"

#include <gtest/gtest.h>

using Orvik::Audio::DSP::CEmptyStream;
using Orvik::Audio::DSP::CEmptyStreams;
using Orvik::Audio::DSP::IAudioStream;

// Checks that silence of a given length reads from a single zero sample. The stride of 0 turns
// each index into 0, so index 100000 is readable even in a stream of 256. Writing is ruled out by
// the non-const GetBuffer, which returns null, so readers must go through a const reference.
TEST(EmptyStream, ReadsSilenceEverywhereAndCannotBeWritten) {
    CEmptyStream stream(256);
    EXPECT_EQ(stream.GetSamplesCount(), 256);
    EXPECT_EQ(stream.GetStride(), 0);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    const IAudioStream& reader = stream;
    ASSERT_NE(reader.GetBuffer(), nullptr);
    for (int k : {0, 1, 255, 100000})
        EXPECT_EQ(reader.GetBuffer()[k * reader.GetStride()], 0.0f);
}

TEST(EmptyStreams, EveryIndexYieldsTheSameSilentStream) {
    CEmptyStreams streams(3, 64);
    ASSERT_EQ(streams.GetCount(), 3);
    const IAudioStream* first = streams.GetAt(0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(streams.GetAt(i), first);
        EXPECT_EQ(streams.GetAt(i)->GetBuffer(), nullptr);
        const IAudioStream& reader = *static_cast<const CEmptyStreams&>(streams).GetAt(i);
        EXPECT_EQ(reader.GetSamplesCount(), 64);
        EXPECT_EQ(reader.GetBuffer()[0], 0.0f);
    }
}
