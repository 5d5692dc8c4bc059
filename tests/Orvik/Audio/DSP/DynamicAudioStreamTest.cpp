// Tests of the work stream that owns its samples, and of a collection of them.
#include "Orvik/Audio/DSP/DynamicAudioStream.h"

#include <gtest/gtest.h>

using Orvik::Audio::DSP::CDynamicAudioStream;
using Orvik::Audio::DSP::CDynamicAudioStreams;
using Orvik::Audio::DSP::IAudioStream;

namespace {

// Checks the owning stream alone and in a collection, with the stress on when its storage is kept
// and when it is separate. Fill sizes a stream and then writes a ramp, so sample k is first + k
// and a test can name the value it expects: with 10 as the start, sample 3 is 13.
void Fill(CDynamicAudioStream& stream, int count, float first) {
    stream.GetSamples().SetSize(count, false);
    for (int k = 0; k < count; ++k)
        stream.GetBuffer()[k] = first + static_cast<float>(k);
}

} // namespace

TEST(DynamicAudioStream, IsAUnitStrideStreamOverItsSamples) {
    CDynamicAudioStream stream;
    EXPECT_EQ(stream.GetSamplesCount(), 0);
    EXPECT_EQ(stream.GetStride(), 1);
    Fill(stream, 5, 1.0f);
    EXPECT_EQ(stream.GetSamplesCount(), 5);
    EXPECT_EQ(static_cast<const IAudioStream&>(stream).GetBuffer()[4], 5.0f);
}

TEST(DynamicAudioStream, ResizingWithinItsStorageKeepsTheSameSamples) {
    CDynamicAudioStream stream;
    stream.GetSamples().SetSize(512, false);
    const float* storage = stream.GetBuffer();
    // The sizes shrink, return to the full 512 and shrink again, which shows that a smaller size
    // does not give up the capacity.
    for (int samples : {128, 512, 1, 300}) {
        SCOPED_TRACE(samples);
        stream.GetSamples().SetSize(samples, false);
        EXPECT_EQ(stream.GetBuffer(), storage);
        EXPECT_EQ(stream.GetSamplesCount(), samples);
    }
}

TEST(DynamicAudioStream, CopiesAreIndependentAndAssignmentReusesStorage) {
    CDynamicAudioStream source;
    Fill(source, 4, 10.0f);
    CDynamicAudioStream copy(source);
    ASSERT_EQ(copy.GetSamplesCount(), 4);
    EXPECT_EQ(copy.GetBuffer()[3], 13.0f);
    copy.GetBuffer()[0] = -1.0f;
    EXPECT_EQ(source.GetBuffer()[0], 10.0f);

    CDynamicAudioStream target;
    target.GetSamples().SetSize(16, false);
    // Room for 16 samples is enough for the 4 of the source, so the assignment must copy into it
    // and leave this pointer valid.
    const float* storage = target.GetBuffer();
    target = source;
    EXPECT_EQ(target.GetBuffer(), storage);
    ASSERT_EQ(target.GetSamplesCount(), 4);
    EXPECT_EQ(target.GetBuffer()[2], 12.0f);
}

TEST(DynamicAudioStream, ACollectionKeepsItsStreamsWhenItGrows) {
    CDynamicAudioStreams streams(1);
    auto& items = streams.GetItems();
    Fill(items.data[0], 3, 7.0f);
    items.SetSize(4, false);
    ASSERT_EQ(streams.GetCount(), 4);
    // The reference is taken after the growth, since growing may move the items to new storage.
    const IAudioStream& first = *streams.GetAt(0);
    ASSERT_EQ(first.GetSamplesCount(), 3);
    EXPECT_EQ(first.GetBuffer()[2], 9.0f);
    EXPECT_EQ(streams.GetAt(3)->GetSamplesCount(), 0);
}
