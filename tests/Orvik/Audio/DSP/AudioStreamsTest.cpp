// Tests of the stream vectors over a caller's array and over a single stream.
#include "Orvik/Audio/DSP/AudioStreams.h"

#include <gtest/gtest.h>

using Orvik::Audio::DSP::CAudioStream;
using Orvik::Audio::DSP::CAudioStreams;
using Orvik::Audio::DSP::CAudioStreamToStreams;
using Orvik::Audio::DSP::IAudioStream;

TEST(AudioStreams, ShowsTheCallersArrayInOrder) {
    CAudioStream array[3];
    CAudioStreams streams(3, array);
    ASSERT_EQ(streams.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Comparing addresses shows that the vector holds no copies: a change made through it
        // reaches the caller's stream, by the const and the non-const access alike.
        EXPECT_EQ(streams.GetAt(i), &array[i]);
        EXPECT_EQ(static_cast<const CAudioStreams&>(streams).GetAt(i), &array[i]);
    }
}

TEST(AudioStreams, ANullArrayGivesAnEmptyVector) {
    // The null array overrides the requested count, so a loop up to GetCount never reaches a null
    // stream, even after SetCount.
    CAudioStreams streams(4, nullptr);
    EXPECT_EQ(streams.GetCount(), 0);
    streams.SetCount(2); // still nothing to show
    EXPECT_EQ(streams.GetCount(), 0);
}

TEST(AudioStreams, ACountSetLaterShowsThatManyOfTheArray) {
    CAudioStream array[2];
    CAudioStreams streams(0, array);
    EXPECT_EQ(streams.GetCount(), 0);
    // The array is kept although the vector started with count 0, so the count can grow later. The
    // vector was told no array size, so the caller must not set more streams than the array holds.
    streams.SetCount(2);
    ASSERT_EQ(streams.GetCount(), 2);
    EXPECT_EQ(streams.GetAt(1), &array[1]);
    streams.SetCount(1);
    EXPECT_EQ(streams.GetCount(), 1);
}

TEST(AudioStreamToStreams, ShowsOneStreamAsAOneChannelVector) {
    CAudioStream stream;
    CAudioStreamToStreams single(&stream);
    ASSERT_EQ(single.GetCount(), 1);
    EXPECT_EQ(single.GetAt(0), &stream);
    // The index is not checked against the count, so a caller must take the number of channels
    // from GetCount.
    EXPECT_EQ(single.GetAt(5), &stream); // any index yields the stream
}

TEST(AudioStreamToStreams, ShowsOneStreamAsSeveralChannels) {
    CAudioStream stream;
    // Both channels are the same object, not two copies: a write through channel 0 is also seen
    // through channel 1.
    CAudioStreamToStreams pair(&stream, 2);
    ASSERT_EQ(pair.GetCount(), 2);
    EXPECT_EQ(pair.GetAt(0), &stream);
    EXPECT_EQ(pair.GetAt(1), &stream);
}

TEST(AudioStreamToStreams, ANullStreamGivesAnEmptyVector) {
    const CAudioStreamToStreams single(nullptr);
    EXPECT_EQ(single.GetCount(), 0);
    // A null stream drops the requested count of 2 as well, so no null pointer is handed out as a
    // channel.
    EXPECT_EQ(CAudioStreamToStreams(nullptr, 2).GetCount(), 0);
}
