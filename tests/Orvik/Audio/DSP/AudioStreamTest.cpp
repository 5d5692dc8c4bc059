// Tests of the stream view over one channel of an interleaved buffer.
#include "Orvik/Audio/DSP/AudioStream.h"

#include <gtest/gtest.h>

#include <memory>

using Orvik::Audio::DSP::CAudioStream;
using Orvik::Audio::DSP::IAudioStream;

TEST(AudioStream, StartsAsAnEmptyUnitStrideStreamThatOwnsNothing) {
    const CAudioStream stream;
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    EXPECT_EQ(stream.GetSamplesCount(), 0);
    EXPECT_EQ(stream.GetStride(), 1);
    EXPECT_EQ(stream.time, 0);
    EXPECT_FALSE(stream.ownsBuffer);
}

TEST(AudioStream, CountsFramesByStrideAndAConstantStreamByItsLength) {
    struct SCase {
        int length;
        int stride;
        int samples;
    };
    // Frames are length divided by stride, rounded down: 7 / 2 gives 3, and the unfinished frame
    // is dropped. Stride 0 must not be divided by; it repeats one address, and the length is then
    // the count itself.
    const SCase cases[] = {{7, 2, 3}, {8, 2, 4}, {7, 0, 7}, {6, 3, 2}, {5, 1, 5}, {0, 2, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", stride " << c.stride);
        CAudioStream stream;
        stream.length = c.length;
        stream.stride = c.stride;
        EXPECT_EQ(stream.GetSamplesCount(), c.samples);
    }
}

TEST(AudioStream, SeesOneChannelOfAnInterleavedBuffer) {
    float block[] = {10, 20, 11, 21, 12, 22}; // left, right, three frames
    CAudioStream right;
    right.buffer = block;
    right.offset = 1;
    // The length covers both channels, and the offset does not reduce it: 6 / 2 = 3 frames.
    right.length = 6;
    right.stride = 2;
    const IAudioStream& view = right;
    ASSERT_EQ(view.GetSamplesCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(view.GetBuffer()[k * view.GetStride()], 20.0f + static_cast<float>(k));
    // GetBuffer already includes the offset, so frame 2 is index 2 * 2 from there, which is
    // block[1 + 4]. The left channel's neighbour at index 4 must stay 12.
    right.GetBuffer()[2 * 2] = -1.0f;
    EXPECT_EQ(block[5], -1.0f);
    EXPECT_EQ(block[4], 12.0f);
}

TEST(AudioStream, PointsAtAChannelOfInterleavedFrames) {
    float block[] = {10, 20, 30, 11, 21, 31}; // three channels, two frames
    CAudioStream third;
    // Three channels of two frames give a length of 6, from which the stride of 3 recovers the two
    // frames.
    third.SetInterleavedChannel(block, 2, 3, 2);
    EXPECT_EQ(third.offset, 2);
    EXPECT_EQ(third.length, 6);
    EXPECT_EQ(third.GetStride(), 3);
    EXPECT_FALSE(third.ownsBuffer);
    ASSERT_EQ(third.GetSamplesCount(), 2);
    EXPECT_EQ(third.GetBuffer()[0], 30.0f);
    EXPECT_EQ(third.GetBuffer()[third.GetStride()], 31.0f);
}

TEST(AudioStream, ReleasesAnOwnedBufferAndLeavesABorrowedOne) {
    auto borrowed = std::make_unique<float[]>(4);
    {
        // Destroying the array runs the destructor of both streams. The owned buffer comes from
        // new[], so it needs the array form of delete; releasing the borrowed one as well would
        // free it a second time when its unique_ptr ends.
        auto streams = std::make_unique<CAudioStream[]>(2);
        streams[0].buffer = new float[4]();
        streams[0].length = 4;
        streams[0].ownsBuffer = true; // the leak checker fails the test if it is not released
        streams[1].buffer = borrowed.get();
        streams[1].length = 4;
    }
    borrowed[3] = 1.0f; // still ours
    EXPECT_EQ(borrowed[3], 1.0f);
}
