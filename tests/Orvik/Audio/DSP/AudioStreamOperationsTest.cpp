// Tests of the stream operations of the audio path: zero, copy, fade, cross-fade and silence.
#include "Orvik/Audio/DSP/AudioStreamOperations.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/EmptyStreams.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::Audio::DSP;

namespace {

// Points `stream` at channel `offset` of `samples`, interleaved with `stride` channels.
void PointAt(CAudioStream& stream, std::vector<float>& samples, int offset = 0, int stride = 1) {
    stream.buffer = samples.data();
    stream.offset = offset;
    // The length counts the whole interleaved buffer, other channels included, and is not
    // shortened by the offset. Six samples with stride 2 are three frames for either channel. With
    // an offset and stride 1 the last samples would lie past the end, so such a caller must pass a
    // smaller count itself. The stream borrows the vector's memory, which must not be reallocated
    // while the stream is in use.
    stream.length = static_cast<int>(samples.size());
    stream.stride = stride;
}

std::vector<float> Ramp(int count, float first) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        samples[static_cast<std::size_t>(k)] = first + static_cast<float>(k);
    return samples;
}

} // namespace

TEST(AudioStreamOperations, ZeroStreamClearsOnlyItsOwnChannel) {
    std::vector<float> block = {1, 2, 3, 4, 5, 6};
    CAudioStream streams[2];
    PointAt(streams[0], block, 0, 2);
    PointAt(streams[1], block, 1, 2);
    // Channel 1 with stride 2 covers indices 1, 3 and 5, so the values 1, 3 and 5 of channel 0
    // must survive.
    ZeroStream(streams[1]);
    EXPECT_EQ(block, (std::vector<float>{1, 0, 3, 0, 5, 0}));
    CAudioStreams all(2, streams);
    ZeroStreams(all);
    EXPECT_EQ(block, std::vector<float>(6, 0.0f));
}

// Counts 0 to 9 cover the empty copy, whole turns at 4 and 8, and each remainder of one to three
// samples. The destination starts at -1, a value the ramp does not contain, so a skipped sample
// shows up in the comparison.
TEST(AudioStreamOperations, CopyStreamWritesEverySampleForEveryCount) {
    // Counts around the four-sample turns; exact-size buffers catch any overrun.
    for (int count = 0; count <= 9; ++count) {
        SCOPED_TRACE(count);
        std::vector<float> source = Ramp(count, 1.0f);
        std::vector<float> destination(static_cast<std::size_t>(count), -1.0f);
        CAudioStream from;
        CAudioStream to;
        PointAt(from, source);
        PointAt(to, destination);
        CopyStream(from, to, count);
        EXPECT_EQ(destination, source);
    }
}

TEST(AudioStreamOperations, CopyStreamHonoursEachStride) {
    std::vector<float> interleaved = {10, 20, 11, 21, 12, 22};
    std::vector<float> mono(3, 0.0f);
    CAudioStream right;
    CAudioStream single;
    PointAt(right, interleaved, 1, 2);
    PointAt(single, mono);
    // Reads indices 1, 3 and 5 and packs them into 0, 1 and 2, so source and destination each
    // advance by their own stride.
    CopyStream(right, single, 3);
    EXPECT_EQ(mono, (std::vector<float>{20, 21, 22}));
    CAudioStream left;
    PointAt(left, interleaved, 0, 2);
    // The opposite direction, packed onto stride 2: indices 0, 2 and 4 receive 20, 21 and 22,
    // while the right channel between them keeps its samples.
    CopyStream(single, left, 3);
    EXPECT_EQ(interleaved, (std::vector<float>{20, 20, 21, 21, 22, 22}));
}

TEST(AudioStreamOperations, CopyStreamOntoItselfChangesNothingButAnotherStrideCopies) {
    std::vector<float> samples = Ramp(8, 0.0f);
    CAudioStream packed;
    PointAt(packed, samples);
    // Address and stride are both equal here, so the copy may be left out. The next case shares
    // only the address, which is not enough to skip it.
    CopyStream(packed, packed, 8);
    EXPECT_EQ(samples, Ramp(8, 0.0f));

    CAudioStream everyOther;
    PointAt(everyOther, samples, 0, 2);
    CopyStream(everyOther, packed, 4); // same address, stride 2 onto stride 1
    // Sample k is taken from index 2k, so the first four become 0, 2, 4 and 6. Reads run ahead of
    // writes, so no source sample is overwritten before its turn. Indices 4 to 7 are not written
    // and keep their ramp values.
    EXPECT_EQ(samples, (std::vector<float>{0, 2, 4, 6, 4, 5, 6, 7}));
}

TEST(AudioStreamOperations, CopyStreamBetweenOverlappingPackedStreamsGoesSampleBySample) {
    std::vector<float> samples = {1, 2, 3, 4, 5};
    CAudioStream from;
    CAudioStream to;
    PointAt(from, samples);
    PointAt(to, samples, 1);
    // The first sample spreads forward: index 1 takes 1 from index 0, index 2 takes that 1 from
    // index 1, and so on. A copy that first read a group of samples, or worked like memmove, would
    // give 1, 1, 2, 3, 4 instead. The count is 4 because the destination starts at index 1 of five
    // samples.
    CopyStream(from, to, 4); // each sample written is read again as the next source sample
    EXPECT_EQ(samples, (std::vector<float>{1, 1, 1, 1, 1}));
}

TEST(AudioStreamOperations, CopyStreamReadsSilenceFromNoAddressAndNeverWritesAnUnwritableStream) {
    std::vector<float> samples = Ramp(4, 1.0f);
    CAudioStream target;
    PointAt(target, samples);
    const CAudioStream nowhere; // null buffer
    // A null source counts as silence rather than as nothing to do: the target's 1 to 4 must be
    // overwritten with zeros, not left as they were.
    CopyStream(nowhere, target, 4);
    EXPECT_EQ(samples, std::vector<float>(4, 0.0f));

    CEmptyStream silence(4);
    std::vector<float> source = Ramp(4, 1.0f);
    CAudioStream from;
    PointAt(from, source);
    CopyStream(from, silence, 4); // must not crash or write
    // The cast selects the const overload of GetBuffer, the one for reading. The source starts
    // with 1, so a write into the silent stream would make this sample nonzero.
    EXPECT_EQ(static_cast<const CEmptyStream&>(silence).GetBuffer()[0], 0.0f);
}

TEST(AudioStreamOperations, CopyStreamsCopiesOnlyTheChannelsBothSidesHave) {
    std::vector<float> a = {1, 1};
    std::vector<float> b = {2, 2};
    std::vector<float> x(2, 0.0f);
    std::vector<float> y(2, 0.0f);
    std::vector<float> z(2, 9.0f);
    CAudioStream sources[2];
    PointAt(sources[0], a);
    PointAt(sources[1], b);
    CAudioStream destinations[3];
    PointAt(destinations[0], x);
    PointAt(destinations[1], y);
    PointAt(destinations[2], z);
    const CAudioStreams from(2, sources);
    CAudioStreams to(3, destinations);
    // The vectors hold two and three channels, so the copy stops after two. The third destination
    // must keep its 9s: it is neither written from a missing source nor silenced.
    CopyStreams(from, to, 2);
    EXPECT_EQ(x, a);
    EXPECT_EQ(y, b);
    EXPECT_EQ(z, std::vector<float>(2, 9.0f));
}

TEST(AudioStreamOperations, FadeStreamsScalesInPlaceWithTheSameRampOnEveryChannel) {
    std::vector<float> block = {2, 4, 2, 4, 2, 4, 2, 4, 2, 4}; // two channels, five frames
    CAudioStream channels[2];
    PointAt(channels[0], block, 0, 2);
    PointAt(channels[1], block, 1, 2);
    CAudioStreams streams(2, channels);
    float position = 0.0f;
    // The same vector is source and destination, so each sample must be read before its scaled
    // value is stored. A frame is weighted with the position before the step is added, so the
    // first weight is 0 and the fifth 0.5, while the stored position is already 0.625. The
    // position advances once per frame, not per channel; otherwise ten steps would carry it to the
    // end at 1. Five frames also leave one sample beyond a four-sample turn.
    EXPECT_TRUE(FadeStreams(streams, streams, 5, position, 0.125f));
    EXPECT_FLOAT_EQ(position, 0.625f);
    const float weights[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(block[static_cast<std::size_t>(2 * k)], 2.0f * weights[k]);
        EXPECT_FLOAT_EQ(block[static_cast<std::size_t>(2 * k + 1)], 4.0f * weights[k]);
    }
}

TEST(AudioStreamOperations, FadeStreamsStopsAtEitherEnd) {
    struct SCase {
        float position;
        float step;
        float stored;
        bool underWay;
    };
    // In the first row the weights are 0.75, 1, 1, 1: the sum 1.25 is held at 1 and the result is
    // false, as the fade is finished. The second row mirrors this at 0. A zero step half way has
    // reached neither end, so the fade still counts as under way.
    const SCase cases[] = {
        {0.75f, 0.5f, 1.0f, false},  // fading in ends at 1
        {0.25f, -0.5f, 0.0f, false}, // fading out ends at 0
        {0.5f, 0.0f, 0.5f, true},    // standing still half way
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " by " << c.step);
        // A source of ones makes each output sample equal to its weight, so the last one can be
        // compared directly with the stored position.
        std::vector<float> source(4, 1.0f);
        std::vector<float> destination(4, -1.0f);
        CAudioStream from[1];
        CAudioStream to[1];
        PointAt(from[0], source);
        PointAt(to[0], destination);
        CAudioStreams sources(1, from);
        CAudioStreams destinations(1, to);
        float position = c.position;
        EXPECT_EQ(FadeStreams(sources, destinations, 4, position, c.step), c.underWay);
        EXPECT_FLOAT_EQ(position, c.stored);
        EXPECT_FLOAT_EQ(destination[3], c.stored); // the last sample is at the end of the ramp
    }
}

TEST(AudioStreamOperations, CrossFadeStreamsWeightsTheWetSignalByTheMovingPosition) {
    struct SCase {
        float position;
        float step;
        std::vector<float> weights; // one per sample, on the wet signal
        float stored;
        bool underWay;
    };
    // The weight used is the position before the step, and the position is held within 0 to 1. In
    // the first row 0.9 + 0.25 becomes 1 and stays there. In the second, two samples use 0.5 and
    // 0.4, and 0.3 is left for the next call; it is still above 0, so the fade goes on.
    const SCase cases[] = {
        {0.9f, 0.25f, {0.9f, 1.0f, 1.0f}, 1.0f, false},
        {0.5f, -0.1f, {0.5f, 0.4f}, 0.3f, true},
        {0.1f, -0.25f, {0.1f, 0.0f, 0.0f}, 0.0f, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " by " << c.step);
        // The number of weights sets the block length, so a new row needs exactly one weight per
        // sample.
        const int count = static_cast<int>(c.weights.size());
        std::vector<float> dry = Ramp(count, 1.0f);
        std::vector<float> wet = Ramp(count, 100.0f);
        std::vector<float> out(static_cast<std::size_t>(count), 0.0f);
        CAudioStream dryStream[1];
        CAudioStream wetStream[1];
        CAudioStream outStream[1];
        PointAt(dryStream[0], dry);
        PointAt(wetStream[0], wet);
        PointAt(outStream[0], out);
        const CAudioStreams dryStreams(1, dryStream);
        const CAudioStreams wetStreams(1, wetStream);
        CAudioStreams outStreams(1, outStream);
        float position = c.position;
        EXPECT_EQ(CrossFadeStreams(dryStreams, wetStreams, outStreams, count, position, c.step), c.underWay);
        EXPECT_FLOAT_EQ(position, c.stored);
        for (int k = 0; k < count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            // A weight of 0 leaves only the dry sample and 1 only the wet one. In the second row
            // sample 1 has dry 2, wet 101 and weight 0.4, which gives 2 + 99 * 0.4 = 41.6.
            EXPECT_NEAR(out[i], dry[i] + (wet[i] - dry[i]) * c.weights[i], 1e-4f) << "sample " << k;
        }
    }
}

TEST(AudioStreamOperations, CrossFadeStreamsRunsOverTheChannelsAllThreeHave) {
    std::vector<float> dry = {0, 0, 0, 0}; // two channels, two frames
    std::vector<float> wet = {8, 8, 8, 8};
    std::vector<float> out(4, -1.0f);
    CAudioStream dryChannels[2];
    CAudioStream wetChannels[1];
    CAudioStream outChannels[2];
    PointAt(dryChannels[0], dry, 0, 2);
    PointAt(dryChannels[1], dry, 1, 2);
    PointAt(wetChannels[0], wet, 0, 2);
    PointAt(outChannels[0], out, 0, 2);
    PointAt(outChannels[1], out, 1, 2);
    CAudioStreams dryStreams(2, dryChannels);
    CAudioStreams wetStreams(1, wetChannels);
    CAudioStreams outStreams(2, outChannels);
    float position = 0.5f;
    CrossFadeStreams(dryStreams, wetStreams, outStreams, 2, position, 0.25f);
    // The wet side has a single channel, so only channel 0 is mixed: 8 * 0.5 = 4, then 8 * 0.75 =
    // 6. Channel 1 has a dry signal and an output but no wet partner, so its -1 values remain.
    EXPECT_EQ(out, (std::vector<float>{4, -1, 6, -1}));
}

TEST(AudioStreamOperations, CrossFadingWithSilenceAsTheDrySignalFadesTheWetOneIn) {
    std::vector<float> wet = {4, 4};
    std::vector<float> out(2, 0.0f);
    CAudioStream wetChannel[1];
    CAudioStream outChannel[1];
    PointAt(wetChannel[0], wet);
    PointAt(outChannel[0], out);
    const CEmptyStreams silence(1, 2);
    const CAudioStreams wetStreams(1, wetChannel);
    CAudioStreams outStreams(1, outChannel);
    float position = 0.25f;
    EXPECT_TRUE(CrossFadeStreams(silence, wetStreams, outStreams, 2, position, 0.25f));
    // With zeros as the dry signal the mix reduces to wet times weight: 4 * 0.25 = 1 and 4 * 0.5 =
    // 2. The position ends at 0.75, short of 1, which is why the call reports a fade still under
    // way.
    EXPECT_EQ(out, (std::vector<float>{1, 2}));
}

TEST(AudioStreamOperations, IsStreamSilentComparesMagnitudesStrictlyWithTheThreshold) {
    struct SCase {
        float loudest;
        bool silent;
    };
    // The limit itself still counts as silent, in both signs; only a magnitude above 0.01 makes
    // the stream sound.
    const SCase cases[] = {{0.0f, true}, {0.01f, true}, {-0.01f, true}, {0.0101f, false}, {-0.0101f, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.loudest);
        // The value under test sits in the middle between two quiet samples, so a scan that looked
        // at only the first or last sample would miss it.
        std::vector<float> samples = {0.001f, c.loudest, -0.002f};
        CAudioStream stream;
        PointAt(stream, samples);
        EXPECT_EQ(IsStreamSilent(stream), c.silent);
    }
}

TEST(AudioStreamOperations, IsStreamSilentLooksOnlyAtItsOwnChannel) {
    std::vector<float> block = {0.0f, 1.0f, 0.0f, 1.0f};
    CAudioStream left;
    CAudioStream right;
    PointAt(left, block, 0, 2);
    PointAt(right, block, 1, 2);
    // The ones of the right channel lie directly beside the left channel's zeros, so a scan that
    // ignored the stride would call the left channel loud.
    EXPECT_TRUE(IsStreamSilent(left));
    EXPECT_FALSE(IsStreamSilent(right));
    EXPECT_TRUE(IsStreamSilent(CEmptyStream(1000)));
    // A default stream has a null buffer and no samples. With nothing above the threshold it
    // counts as silent, and the buffer must not be read.
    EXPECT_TRUE(IsStreamSilent(CAudioStream()));
}

TEST(AudioStreamOperations, AreStreamsSilentNeedsEveryStreamSilent) {
    std::vector<float> quiet = {0.0f, 0.005f};
    std::vector<float> loud = {0.0f, 0.5f};
    CAudioStream channels[2];
    PointAt(channels[0], quiet);
    PointAt(channels[1], loud);
    // The same array is viewed with counts 0, 1 and 2. An empty vector is silent because no stream
    // contradicts it, the loud second stream stays out of view at count 1, and at count 2 it alone
    // turns the result to false.
    EXPECT_TRUE(AreStreamsSilent(CAudioStreams(0, channels)));
    EXPECT_TRUE(AreStreamsSilent(CAudioStreams(1, channels)));
    EXPECT_FALSE(AreStreamsSilent(CAudioStreams(2, channels)));
}
