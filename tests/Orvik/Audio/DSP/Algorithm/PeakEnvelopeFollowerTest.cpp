// Tests of the peak envelope follower: immediate and smoothed attack, hold, release per 20 dB,
// the fall-rate form, overload flags, underflow and copies.
#include "Orvik/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Orvik::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower;
using Orvik::Audio::DSP::Algorithm::TPeakEnvelopeFollower;
using CFollower = TPeakEnvelopeFollower<float>;

namespace {

// Process takes one sample per channel from the pointer, so this helper suits only followers built
// with one channel.
void Feed(CFollower& follower, float sample, int count = 1) {
    for (int i = 0; i < count; ++i)
        follower.Process(&sample);
}

} // namespace

TEST(PeakEnvelopeFollower, WithAnImmediateAttackFollowsARisingInputExactly) {
    CFollower follower(1);
    follower.SetTimes(0.0f, 0, 100.0f);
    for (float v : {0.1f, 0.25f, -0.5f, 0.75f}) {
        Feed(follower, v);
        EXPECT_EQ(follower.GetEnvelope(0), std::fabs(v));
    }
}

// Lengths count samples. The level stays at 1 for 100 silent samples, then falls by a factor of 10
// every 50: to 0.1, then to 0.01. The later 0.5 lies above the fallen envelope, so it counts as a
// peak and sets the hold counter back to 0.
TEST(PeakEnvelopeFollower, HoldsForTheHoldLengthThenFalls20dBPerReleaseLength) {
    CFollower follower(1);
    EXPECT_EQ(follower.SetTimes(0.0f, 100, 50.0f), 50);
    Feed(follower, 1.0f);
    Feed(follower, 0.0f, 100);
    EXPECT_EQ(follower.GetEnvelope(0), 1.0f);
    EXPECT_EQ(follower.GetHoldCounter(0), 100);
    Feed(follower, 0.0f, 50);
    EXPECT_NEAR(follower.GetEnvelope(0), 0.1f, 1e-5f);
    Feed(follower, 0.0f, 50);
    EXPECT_NEAR(follower.GetEnvelope(0), 0.01f, 1e-6f);
    // A new peak restarts the hold.
    Feed(follower, 0.5f);
    EXPECT_EQ(follower.GetHoldCounter(0), 0);
}

// The attack time is the number of samples in which the distance to the input shrinks tenfold.
// From 0 towards 1, ten samples leave a distance of 0.1, hence 0.9.
TEST(PeakEnvelopeFollower, ASmoothedAttackRises20dBCloserPerAttackTime) {
    CFollower follower(1);
    follower.SetTimes(10.0f, 0, 10.0f);
    Feed(follower, 1.0f, 10);
    EXPECT_NEAR(follower.GetEnvelope(0), 0.9f, 1e-5f);
}

TEST(PeakEnvelopeFollower, TheFallRateLowersASilentLevelBy20xdBPerSample) {
    CFollower follower(1);
    // The rate is in decades per sample, so its inverse is the release length: 1 / 0.01 = 100
    // samples for 20 dB, and 30 silent samples lower the level by 6 dB.
    follower.SetFallRate(0, 0.01f); // 0.2 dB per sample
    EXPECT_EQ(follower.GetAttackCoefficient(), 0.0f);
    EXPECT_EQ(follower.GetReleaseLength(), 100);
    Feed(follower, 1.0f);
    Feed(follower, 0.0f, 30);
    EXPECT_NEAR(20.0f * std::log10(follower.GetEnvelope(0)), -6.0f, 1e-3f);
    follower.SetFallRate(3, 0.0f);
    // A rate of 0 means no fall at all: the coefficient is 1, and the length is reported as 0
    // rather than infinite.
    EXPECT_EQ(follower.GetReleaseCoefficient(), 1.0f);
    EXPECT_EQ(follower.GetReleaseLength(), 0);
}

// Bad input means different things to the two setters. As a release time it gives coefficient 0,
// an immediate fall; as a fall rate it gives 1, an endless hold, so 0.5 survives ten silent
// samples. Neither may yield a coefficient above 1, which would make the envelope grow.
TEST(PeakEnvelopeFollower, NegativeOrUndefinedTimesNeverLetTheEnvelopeGrow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float time : {-1.0f, -1e-3f, nan}) {
        SCOPED_TRACE(time);
        CFollower follower(1);
        follower.SetTimes(time, 0, time);
        EXPECT_EQ(follower.GetReleaseCoefficient(), 0.0f);
        EXPECT_EQ(follower.GetReleaseLength(), 0);
        follower.SetFallRate(0, time);
        EXPECT_EQ(follower.GetReleaseCoefficient(), 1.0f);
        Feed(follower, 0.5f);
        Feed(follower, 0.0f, 10);
        EXPECT_EQ(follower.GetEnvelope(0), 0.5f);
    }
    CFollower slow(1);
    slow.SetFallRate(0, 1e-20f);
    // The inverse of 1e-20 is far beyond an int, so the length is held at the largest int.
    EXPECT_EQ(slow.GetReleaseLength(), std::numeric_limits<int>::max());
}

// Overload means a magnitude strictly above 1, so a full-scale sample of either sign does not
// count. Each channel has its own flag, which stays set through quieter frames and through Reset;
// Reset clears the envelope, and only ClearOverloads clears the flag.
TEST(PeakEnvelopeFollower, FlagsOverloadAboveOneOnlyUntilCleared) {
    CFollower follower(2);
    const float exactlyOne[] = {1.0f, -1.0f};
    follower.Process(exactlyOne);
    EXPECT_FALSE(follower.IsOverloaded(0));
    EXPECT_FALSE(follower.IsOverloaded(1));
    const float over[] = {0.0f, -1.5f};
    follower.Process(over);
    EXPECT_FALSE(follower.IsOverloaded(0));
    EXPECT_TRUE(follower.IsOverloaded(1));
    follower.Reset();
    EXPECT_TRUE(follower.IsOverloaded(1));
    EXPECT_EQ(follower.GetEnvelope(1), 0.0f);
    follower.ClearOverloads();
    EXPECT_FALSE(follower.IsOverloaded(1));
}

TEST(PeakEnvelopeFollower, ADecayingEnvelopeReachesExactlyZero) {
    CFollower follower(1);
    // 20 dB every 2 samples makes 2000 dB over the 200 silent ones, far below the smallest float.
    follower.SetTimes(0.0f, 0, 2.0f);
    Feed(follower, 1.0f);
    Feed(follower, 0.0f, 200);
    EXPECT_EQ(follower.GetEnvelope(0), 0.0f);
    EXPECT_FALSE(std::signbit(follower.GetEnvelope(0)));
}

TEST(PeakEnvelopeFollower, CopiesCarrySettingsAndStateOfEveryChannel) {
    TMemPeakEnvelopeFollower<float> follower;
    EXPECT_EQ(follower.GetChannelsCount(), 2);
    follower.SetTimes(0.0f, 5, 20.0f);
    const float frame[] = {0.3f, 0.7f};
    follower.Process(frame);
    // The memory is now 0.9 while the envelope is still 0.7, so a copy that derived one from the
    // other would be found out.
    follower.SetMemory(1, 0.9f);
    TMemPeakEnvelopeFollower<float> copy(follower);
    // Three channels at first, so the assignment has to change the channel count as well.
    TMemPeakEnvelopeFollower<float> assigned(3);
    assigned = follower;
    for (const auto* other : {&copy, &assigned}) {
        EXPECT_EQ(other->GetChannelsCount(), 2);
        EXPECT_EQ(other->GetEnvelope(1), 0.7f);
        EXPECT_EQ(other->GetMemory(1), 0.9f);
        EXPECT_EQ(other->GetHoldLength(), 5);
        EXPECT_EQ(other->GetReleaseCoefficient(), follower.GetReleaseCoefficient());
    }
}
