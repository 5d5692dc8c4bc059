// Tests of the animated param link: the glide toward the source's value, its timing on the clock
// rather than on the ticks, retargeting, and how long the destination's gesture lasts.
#include "Orvik/DataModel/Objects/CaptureParamTimeLink.h"

#include "Orvik/DataModel/ManualClock.h"
#include "Orvik/DataModel/RangedParam.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Orvik::DataModel::Objects::CCaptureParamTimeLink;
using OrvikTest::CEventCounter;
using OrvikTest::CManualClock;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CRangedParam;
using OrvikTest::SCaptureCounts;

namespace {

// Wires source, link and destination to a manual clock and manual timers, so no real time passes
// and the tests decide when a step runs. Source and destination both start at 0, so enabling the
// link gives it nothing to animate.
class AnimatedParamLink : public testing::Test {
protected:
    AnimatedParamLink() {
        link->SetClock(&clock, false);
        link->Connect(&source);
        link->ConnectDestination(&destination);
        link->SetEnabled(true);
    }

    // Advances the clock by one refresh period and ticks.
    void Tick(double milliseconds = 50.0) {
        // The clock moves before the timers fire, so the step sees the new time; in the other
        // order the link would lag one tick behind the expected values.
        clock.now += milliseconds;
        timers.TickAll();
    }

    CManualTimerProvider timers;
    CManualClock clock;
    // Wider than the destination's range, so that a test can ask for a target the destination
    // cannot hold.
    CRangedParam source{-10.0f, 10.0f, 0.0f};
    CRangedParam destination{0.0f, 1.0f, 0.0f};
    // Declared last and so destroyed first, while the timers, clock and params it points to still
    // exist. Being a pointer, it can also be destroyed early by a test.
    std::unique_ptr<CCaptureParamTimeLink> link = std::make_unique<CCaptureParamTimeLink>(&timers);
};

} // namespace

TEST_F(AnimatedParamLink, RegistersItsStepAt50MsUntilDestroyed) {
    EXPECT_EQ(timers.calls, std::vector<std::string>{"add 50"});
    EXPECT_EQ(link->GetRefreshTime(), 50);
    EXPECT_EQ(link->GetDuration(), 250);
    link.reset();
    EXPECT_TRUE(timers.periods.empty());
}

TEST_F(AnimatedParamLink, GlidesToTheTargetClampedToTheDestinationsRangeAndReachesItExactly) {
    // The target 1.5 is clamped to 1 before the glide starts, so 50 of 250 ms gives 0.2. Gliding
    // toward 1.5 and clamping each write would give 0.3 at the first tick.
    source.SetValue(1.5f);
    EXPECT_EQ(destination.GetValue(), 0.0f); // nothing written within the transfer
    EXPECT_TRUE(link->IsAnimating());
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (float value : expected) {
        Tick();
        EXPECT_NEAR(destination.GetValue(), value, 1e-6f);
    }
    Tick(); // 250 ms
    // Compared exactly: the last step lands on the target itself, with no rounding left from the
    // interpolation.
    EXPECT_EQ(destination.GetValue(), 1.0f);
    EXPECT_FALSE(link->IsAnimating());
    CEventCounter changed(destination.GetValueChangedEvent());
    Tick();
    EXPECT_EQ(changed.count, 0);
}

TEST_F(AnimatedParamLink, TheTimingComesFromTheClockNotFromCountingTicks) {
    source.SetValue(1.0f);
    // A single tick covers 100 of the 250 ms and gives 0.4; a link that counted ticks of 50 ms
    // would be at 0.2.
    Tick(100.0);
    EXPECT_NEAR(destination.GetValue(), 0.4f, 1e-6f);
    Tick(170.0); // past the end: the first tick at or after 250 ms lands on the target
    EXPECT_EQ(destination.GetValue(), 1.0f);
    EXPECT_FALSE(link->IsAnimating());
}

TEST_F(AnimatedParamLink, ADurationOfZeroOrLessJumpsWithinTheTransfer) {
    const int durations[] = {0, -40};
    float target = 0.3f;
    for (int duration : durations) {
        SCOPED_TRACE(duration);
        link->SetDuration(duration);
        // A negative duration is stored as 0, so callers read back 0 and not -40.
        EXPECT_EQ(link->GetDuration(), 0);
        source.SetValue(target);
        EXPECT_EQ(destination.GetValue(), target);
        EXPECT_FALSE(link->IsAnimating());
        // Gives the second round a new target, so it has to make a real change too.
        target += 0.3f;
    }
}

TEST_F(AnimatedParamLink, ATargetEqualToTheDestinationStartsNoAnimation) {
    destination.SetValue(0.5f);
    // Attached after the test's own write, so anything counted comes from the link.
    CEventCounter changed(destination.GetValueChangedEvent());
    source.SetValue(0.5f);
    EXPECT_FALSE(link->IsAnimating());
    Tick();
    EXPECT_EQ(changed.count, 0);
}

TEST_F(AnimatedParamLink, AChangeHalfWayRestartsFromTheCurrentValueWithAFullDuration) {
    source.SetValue(1.0f);
    // Half of the 250 ms in one tick brings the destination to 0.5, where the new glide toward 0
    // starts.
    Tick(125.0);
    EXPECT_NEAR(destination.GetValue(), 0.5f, 1e-6f);
    source.SetValue(0.0f);
    Tick(125.0);
    // Half of a fresh 250 ms from 0.5 to 0. Had the link kept the 125 ms left of the first glide,
    // it would already be at 0.
    EXPECT_NEAR(destination.GetValue(), 0.25f, 1e-6f);
    Tick(125.0);
    EXPECT_EQ(destination.GetValue(), 0.0f);
    EXPECT_FALSE(link->IsAnimating());
}

TEST_F(AnimatedParamLink, AWriteByOthersToTheTargetEndsTheAnimationWithoutAWrite) {
    source.SetValue(1.0f);
    Tick();
    // Someone else puts the destination on the target while the glide is at 0.2. The next step
    // finds nothing left to do and stops, instead of pulling the value back to 0.4.
    destination.SetValue(1.0f);
    CEventCounter changed(destination.GetValueChangedEvent());
    Tick();
    EXPECT_FALSE(link->IsAnimating());
    EXPECT_EQ(changed.count, 0);
}

TEST_F(AnimatedParamLink, TheDestinationsGestureLastsUntilTheLastAnimationEnds) {
    SCaptureCounts captures(destination);
    source.BeginCapture();
    EXPECT_TRUE(destination.IsCapturing());
    source.SetValue(1.0f);
    source.EndCapture();
    // The begin was passed on at once, but the end is held back while the glide still writes, so
    // those writes stay within the gesture.
    EXPECT_TRUE(destination.IsCapturing());
    // Four ticks make 200 ms, one short of the end; the fifth lands on the target and releases the
    // held end.
    for (int i = 0; i < 4; ++i)
        Tick();
    EXPECT_TRUE(destination.IsCapturing());
    Tick();
    EXPECT_FALSE(destination.IsCapturing());
    EXPECT_EQ(captures.begins.count, 1);
    EXPECT_EQ(captures.ends.count, 1);
}

TEST_F(AnimatedParamLink, ANewGestureBeforeTheAnimationEndsClearsThePendingEnd) {
    source.BeginCapture();
    source.SetValue(1.0f);
    source.EndCapture();
    Tick();
    // This begin cancels the end still held from the first gesture. Otherwise the glide would
    // finish and close a gesture the source has open.
    source.BeginCapture();
    // With the earlier tick this makes 350 ms, well past the end of the glide, so a pending end
    // would have shown by now.
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_TRUE(destination.IsCapturing());
    source.EndCapture(); // no animation runs now: the end comes at once
    EXPECT_FALSE(destination.IsCapturing());
}

TEST_F(AnimatedParamLink, AGestureEndingWhileNothingAnimatesEndsTheDestinationsGestureAtOnce) {
    SCaptureCounts captures(destination);
    source.BeginCapture();
    source.EndCapture();
    EXPECT_FALSE(destination.IsCapturing());
    EXPECT_EQ(captures.ends.count, 1);
}

TEST_F(AnimatedParamLink, AValueThatNeedsNoAnimationEndsAPendingGesture) {
    source.BeginCapture();
    source.SetValue(1.0f);
    source.EndCapture();
    Tick();
    // The destination stands at 0.2 after one tick, so this target equals it and the glide is
    // dropped. The held end must go out here, as no later step would finish an animation and
    // release it.
    source.SetValue(destination.GetValue()); // the running animation gives way to none
    EXPECT_FALSE(link->IsAnimating());
    EXPECT_FALSE(destination.IsCapturing());
}

TEST_F(AnimatedParamLink, DisablingEndsTheGestureAtOnceOrWhenTheRunningAnimationEnds) {
    source.BeginCapture();
    link->SetEnabled(false);
    EXPECT_FALSE(destination.IsCapturing()); // nothing animated

    link->SetEnabled(true); // the source still captures: begun again
    EXPECT_TRUE(destination.IsCapturing());
    source.SetValue(1.0f);
    // Disabling does not stop a glide that is under way: it still reaches 1 over the next five
    // ticks, and the gesture closes with it.
    link->SetEnabled(false);
    EXPECT_TRUE(destination.IsCapturing());
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(destination.GetValue(), 1.0f);
    EXPECT_FALSE(destination.IsCapturing());
}

TEST_F(AnimatedParamLink, APausedLinkKeepsTheGestureOpenUntilResumed) {
    source.BeginCapture();
    link->SetPaused(true);
    // The source's end goes unanswered while the link is paused. Resuming has to notice that the
    // source no longer captures and close the gesture then.
    source.EndCapture();
    EXPECT_TRUE(destination.IsCapturing());
    link->SetPaused(false);
    EXPECT_FALSE(destination.IsCapturing());
}

TEST_F(AnimatedParamLink, DisconnectAndDestructionEndAHeldGestureBeforeDroppingTheDestination) {
    // Disconnect comes first because the other round destroys the link, which the test could not
    // use afterwards.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        link->ConnectDestination(&destination);
        source.BeginCapture();
        // Picks the end of the range farther from the destination's current value, so there is a
        // distance left to animate.
        source.SetValue(destination.GetValue() > 0.5f ? 0.0f : 1.0f);
        source.EndCapture();
        ASSERT_TRUE(link->IsAnimating());
        ASSERT_TRUE(destination.IsCapturing());
        if (destroy)
            link.reset();
        else
            link->Disconnect();
        EXPECT_FALSE(destination.IsCapturing());
        if (!destroy) {
            // The end was delivered by Disconnect; a later tick must not reopen or repeat
            // anything.
            Tick();
            EXPECT_FALSE(destination.IsCapturing());
            link->Connect(&source);
        }
    }
}

TEST_F(AnimatedParamLink, ReplacingTheDestinationClearsThePendingEnd) {
    CRangedParam other(0.0f, 1.0f, 0.0f);
    source.BeginCapture();
    source.SetValue(1.0f);
    source.EndCapture();
    link->ConnectDestination(&other); // ends the capture on the old destination at once
    EXPECT_FALSE(destination.IsCapturing());
    // The source's gesture is already over, so the new destination receives its glide but no
    // capture.
    EXPECT_FALSE(other.IsCapturing());
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(other.GetValue(), 1.0f);
    EXPECT_FALSE(other.IsCapturing());
    link->Disconnect(); // before `other` goes
}

TEST_F(AnimatedParamLink, SetRefreshTimeMovesTheSameStepCommandAndIsSafeFromInsideAStep) {
    ASSERT_EQ(timers.periods.size(), 1u);
    // Keeps the registered command's address, so the checks can tell a moved registration from a
    // new command.
    Orvik::Core::ICommand* step = timers.periods.begin()->first;
    link->SetRefreshTime(50);
    EXPECT_EQ(timers.calls.size(), 1u); // unchanged: nothing
    link->SetRefreshTime(0);
    EXPECT_EQ(link->GetRefreshTime(), 0);
    // The getter reports the 0 that was asked for, while the timer registration is raised to 1 ms.
    EXPECT_EQ(timers.periods, (std::map<Orvik::Core::ICommand*, int>{{step, 1}}));

    // The listener runs inside the link's own write, so the command is re-registered while it is
    // being executed.
    CEventCounter changed(destination.GetValueChangedEvent(), [this] { link->SetRefreshTime(20); });
    source.SetValue(1.0f);
    Tick();
    EXPECT_EQ(timers.periods, (std::map<Orvik::Core::ICommand*, int>{{step, 20}}));
    // Completes the 250 ms: the glide keeps its timing when the refresh period changes under it.
    Tick(200.0);
    EXPECT_EQ(destination.GetValue(), 1.0f);
}

TEST_F(AnimatedParamLink, TheStepIsMarkedWhileItWritesTheDestination) {
    std::vector<bool> stepping;
    CEventCounter changed(destination.GetValueChangedEvent(), [&] { stepping.push_back(link->IsStepping()); });
    source.SetValue(1.0f);
    Tick();
    destination.SetValue(0.9f);
    // One entry from the tick's write and one from the test's own. Starting the glide adds none,
    // because the transfer itself writes nothing.
    EXPECT_EQ(stepping, (std::vector<bool>{true, false}));
    EXPECT_FALSE(link->IsStepping());
}
