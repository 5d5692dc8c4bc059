// Tests of the mid/side conversion and its inverse.
#include "Orvik/Audio/DSP/MidSideCoding.h"

#include "Orvik/Audio/DSP/DynamicAudioStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::Audio::DSP;

namespace {

// Checks the conversion of left and right to mid and side, and its inverse, against the formula
// mid = ((1 + c) R + (1 - c) L) / 2, side = ((1 - c) R - (1 + c) L) / 2. Streams are filled from
// plain vectors, encoded into a second pair and decoded in place. The center c can ramp from
// sample to sample, so encoder and decoder each get their own center with the same start terms.
CDynamicAudioStream MakeStream(const std::vector<float>& samples) {
    CDynamicAudioStream stream;
    stream.GetSamples().SetSize(static_cast<int>(samples.size()), false);
    for (std::size_t i = 0; i < samples.size(); ++i)
        stream.GetSamples().data[i] = samples[i];
    return stream;
}

// The terms are the value, its step per sample and the step of that step, in this order.
CMidSideCenter Center(float c, float increment = 0.0f, float secondIncrement = 0.0f) {
    CMidSideCenter center;
    center.terms = {c, increment, secondIncrement};
    return center;
}

} // namespace

TEST(MidSideCoding, EncodesWithTheCenterWeights) {
    struct Case {
        float c;
        float mid;
        float side;
    };
    // L = 1, R = 0 and L = 0.25, R = 0.75 in two samples.
    const Case cases[] = {
        {0.0f, 0.5f, -0.5f}, // (L + R) / 2, (R - L) / 2
        {1.0f, 0.0f, -1.0f}, // mid = R, side = -L
        {-1.0f, 1.0f, 0.0f}, // mid = L, side = R
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.c);
        const CDynamicAudioStream left = MakeStream({1.0f, 0.25f});
        const CDynamicAudioStream right = MakeStream({0.0f, 0.75f});
        CDynamicAudioStream mid = MakeStream({0, 0});
        CDynamicAudioStream side = MakeStream({0, 0});
        CMidSideCenter center = Center(test.c);
        EncodeMidSide(left, right, mid, side, 2, center, 1);
        EXPECT_FLOAT_EQ(mid.GetBuffer()[0], test.mid);
        EXPECT_FLOAT_EQ(side.GetBuffer()[0], test.side);
        const float l = 0.25f;
        const float r = 0.75f;
        // At c = 0 the second sample gives mid 0.5 and side 0.25; at c = 1 it gives mid 0.75,
        // which is R, and side -0.25, which is -L.
        EXPECT_FLOAT_EQ(mid.GetBuffer()[1], ((1 + test.c) * r + (1 - test.c) * l) * 0.5f);
        EXPECT_FLOAT_EQ(side.GetBuffer()[1], ((1 - test.c) * r - (1 + test.c) * l) * 0.5f);

        CMidSideCenter decodeCenter = Center(test.c);
        // Decoding overwrites its arguments: mid becomes left and side becomes right. The
        // determinant of the weights is (1 + c^2) / 2, which is never 0, so an inverse exists for
        // every center.
        DecodeMidSide(mid, side, 2, decodeCenter, 1);
        EXPECT_NEAR(mid.GetBuffer()[0], 1.0f, 1e-6f);
        EXPECT_NEAR(side.GetBuffer()[0], 0.0f, 1e-6f);
        EXPECT_NEAR(mid.GetBuffer()[1], 0.25f, 1e-6f);
        EXPECT_NEAR(side.GetBuffer()[1], 0.75f, 1e-6f);
    }
}

TEST(MidSideCoding, DecodingRestoresTheChannelsUnderARampingCenter) {
    struct Case {
        const char* what;
        CMidSideCenter center;
        int orders;
    };
    // The order count says how many terms take part: 1 is the value alone, 2 adds its step, 3 the
    // second-order step, and 0 also keeps the value fixed. The second-order case runs from 0.8 to
    // about -1.31 at sample 31, so decoding must also work beyond -1.
    const Case cases[] = {
        {"steady off-centre", Center(0.3f), 1},
        {"a linear ramp", Center(-0.9f, 0.05f), 2},
        {"a second-order ramp", Center(0.8f, -0.02f, -0.003f), 3},
        {"ramp terms ignored without orders", Center(0.5f, 0.2f, 0.1f), 0},
    };
    constexpr int kSamples = 32;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<float> leftSamples;
        std::vector<float> rightSamples;
        for (int i = 0; i < kSamples; ++i) {
            leftSamples.push_back(0.03f * static_cast<float>(i) - 0.4f);
            // The right channel repeats every seven samples while the left one rises steadily, so
            // swapped channels or samples out of step would show.
            rightSamples.push_back(0.7f - 0.05f * static_cast<float>(i % 7));
        }
        const CDynamicAudioStream left = MakeStream(leftSamples);
        const CDynamicAudioStream right = MakeStream(rightSamples);
        CDynamicAudioStream first = MakeStream(std::vector<float>(kSamples));
        CDynamicAudioStream second = MakeStream(std::vector<float>(kSamples));
        CMidSideCenter encodeCenter = test.center;
        EncodeMidSide(left, right, first, second, kSamples, encodeCenter, test.orders);
        CMidSideCenter decodeCenter = test.center;
        DecodeMidSide(first, second, kSamples, decodeCenter, test.orders);
        for (int i = 0; i < kSamples; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(first.GetBuffer()[i], leftSamples[static_cast<std::size_t>(i)], 1e-5f);
            EXPECT_NEAR(second.GetBuffer()[i], rightSamples[static_cast<std::size_t>(i)], 1e-5f);
        }
        // Both calls must leave the center at the same place, or a ramp going on into a next block
        // would be decoded with other weights than it was encoded with.
        EXPECT_EQ(encodeCenter.terms, decodeCenter.terms);
    }
}

TEST(MidSideCoding, AdvancesTheCenterHighestTermFirst) {
    // s = 1, d1 = 0.1, d2 = 0.01: the values of the parameter rule are 1, 1.11, 1.23, 1.36.
    CMidSideCenter center = Center(1.0f, 0.1f, 0.01f);
    // The step grows before it is added: 0.1 becomes 0.11, giving 1.11, then 0.12 gives 1.23 and
    // 0.13 gives 1.36. Adding first would give 1.1 as the second value.
    const float expected[] = {1.0f, 1.11f, 1.23f, 1.36f};
    for (float value : expected) {
        EXPECT_NEAR(center.terms[0], value, 1e-6f);
        center.Advance(3);
    }
    CMidSideCenter steady = Center(0.5f, 0.2f);
    // With one term in use the step of 0.2 is ignored and the value stays.
    steady.Advance(1);
    EXPECT_EQ(steady.terms[0], 0.5f);
}
