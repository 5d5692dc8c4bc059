// Tests of the param animator (the animated param gliding to the animator's writes, following
// others' changes, disabled and paused states, gestures, descriptions) and of the constant adapter.
#include "Orvik/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvik/DataModel/Objects/ConstantToCaptureParamAdapter.h"

#include "Orvik/DataModel/ManualClock.h"
#include "Orvik/DataModel/RangedParam.h"
#include "Orvik/Math/Constant.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

using Orvik::DataModel::Objects::CCaptureParamAnimation;
using Orvik::DataModel::Objects::CConstantToCaptureParamAdapter;
using OrvikTest::CEventCounter;
using OrvikTest::CManualClock;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CRangedParam;
using OrvikTest::SCaptureCounts;

namespace {

class ParamAnimation : public testing::Test {
protected:
    ParamAnimation() {
        animator.SetClock(&clock, false);
        animator.Connect(&animated);
    }

    void Tick(double milliseconds = 50.0) {
        clock.now += milliseconds;
        timers.TickAll();
    }

    CManualTimerProvider timers;
    CManualClock clock;
    CRangedParam animated{0.0f, 1.0f, 0.0f};
    // Declared after the param, the clock and the timers, so it is destroyed first and can still
    // let go of them.
    CCaptureParamAnimation animator{&timers};
};

// Reaches the constant's value from a derived class, as the skin layer's formula params do.
class CFormulaLikeParam : public CConstantToCaptureParamAdapter {
public:
    explicit CFormulaLikeParam(const Orvik::Math::IConstant* constant) : CConstantToCaptureParamAdapter(constant) {}
    // The value is set first, then made the adapter's constant, and the event goes out last, so a
    // listener that calls GetValue already sees the result.
    void Recompute(float value) {
        m_owned.SetValue(value);
        // Not owned, because m_owned is a member of this object; an owning holder would delete it
        // as if it had come from new.
        m_constant.SetObject(&m_owned, Holder::kNotOwned);
        m_info.SetMax(10.0f);
        m_capturing = true;
        m_valueChangedEvent.Notify();
    }

private:
    using Holder = Orvik::Core::TOwnership<const Orvik::Math::IConstant>;
    Orvik::Math::CConstant m_owned;
};

} // namespace

TEST_F(ParamAnimation, TheAnimatedParamGlidesWhileTheAnimatorReadsTheNewValueAtOnce) {
    animator.SetValue(1.0f);
    EXPECT_EQ(animator.GetValue(), 1.0f);
    EXPECT_EQ(animated.GetValue(), 0.0f);
    Tick(125.0);
    // A glide takes 250 ms unless set otherwise, so after 125 ms the way from 0 to 1 is half done.
    EXPECT_NEAR(animated.GetValue(), 0.5f, 1e-6f);
    EXPECT_EQ(animator.GetValue(), 1.0f); // its own animation's writes are not followed
    Tick(125.0);
    EXPECT_EQ(animated.GetValue(), 1.0f);
}

TEST_F(ParamAnimation, WritesAreClampedToTheAnimatedParamsRange) {
    struct SCase {
        float written;
        float stored;
    };
    const SCase cases[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.written);
        animator.SetValue(c.written);
        EXPECT_EQ(animator.GetValue(), c.stored);
    }
}

TEST_F(ParamAnimation, WritingTheSameOutOfRangeValueTwiceAnnouncesItTwice) {
    CEventCounter changed(animator.GetValueChangedEvent());
    animator.SetValue(2.0f);
    // The stored value is 1 by now, and the written 2 differs from it, so this counts as a change
    // although clamping gives 1 again. Writing 1 itself, as below, is no change and stays silent.
    animator.SetValue(2.0f);
    EXPECT_EQ(changed.count, 2);
    animator.SetValue(1.0f);
    EXPECT_EQ(changed.count, 2);
}

TEST_F(ParamAnimation, AnUnconnectedAnimatorClampsEveryWriteToZero) {
    CCaptureParamAnimation lone(&timers);
    lone.SetValue(0.7f);
    // Without an animated param the range is 0 to 0, so 0.7 ends up as 0.
    EXPECT_EQ(lone.GetValue(), 0.0f);
    lone.Disconnect(); // without an animated param only the link is disconnected
}

TEST_F(ParamAnimation, ConnectingTakesTheAnimatedParamsValueWithoutAnimating) {
    CRangedParam other(0.0f, 5.0f, 4.0f);
    animator.Connect(&other);
    EXPECT_EQ(animator.GetValue(), 4.0f);
    EXPECT_EQ(animator.GetInfo().GetMax(), 5.0f);
    CEventCounter changed(other.GetValueChangedEvent());
    Tick();
    // On connecting, the value goes from the param to the animator and not the other way, so the
    // tick has nothing to write to `other`.
    EXPECT_EQ(changed.count, 0);
    animator.SetValue(0.0f); // the old animated param is left alone
    Tick(250.0);
    EXPECT_EQ(other.GetValue(), 0.0f);
    EXPECT_EQ(animated.GetValue(), 0.0f);
    animator.Disconnect(); // before `other` goes
}

TEST_F(ParamAnimation, FollowsOthersChangesAtOnceAndTheRunningAnimationStopsThere) {
    animator.SetValue(1.0f);
    // Only 50 of the 250 ms have passed, so the animation is still heading for 1 when someone else
    // writes 0.4.
    Tick();
    animated.SetValue(0.4f);
    EXPECT_EQ(animator.GetValue(), 0.4f);
    Tick();
    // Had the animation gone on, this tick would have moved the param away from 0.4.
    EXPECT_EQ(animated.GetValue(), 0.4f);
}

TEST_F(ParamAnimation, ADisabledAnimatorMakesTheAnimatedParamJump) {
    CEventCounter enabledChanged(animator.GetEnabledChangedEvent());
    animator.SetEnabled(false);
    animator.SetEnabled(false);
    EXPECT_EQ(enabledChanged.count, 1);
    animator.SetValue(1.0f);
    // No tick came before this check: a disabled animator passes the value straight on.
    EXPECT_EQ(animated.GetValue(), 1.0f);
    animator.SetDuration(500); // kept for when it is enabled again
    animator.SetEnabled(true);
    animator.SetValue(0.0f);
    Tick(250.0);
    // 250 of the new 500 ms have passed, so the way from 1 to 0 is half done.
    EXPECT_NEAR(animated.GetValue(), 0.5f, 1e-6f);
}

TEST_F(ParamAnimation, APausedAnimatorLeavesTheAnimatedParamUntilResumed) {
    animator.SetPaused(true);
    animator.SetValue(1.0f);
    // Longer than the 250 ms a glide takes, so an animation that ran on through the pause would
    // have ended at 1.
    Tick(300.0);
    EXPECT_EQ(animated.GetValue(), 0.0f);
    animator.SetPaused(false);
    Tick(250.0);
    EXPECT_EQ(animated.GetValue(), 1.0f);
}

TEST_F(ParamAnimation, AGestureHoldsTheAnimatedParamUntilTheLastAnimationEnds) {
    SCaptureCounts animatorCaptures(animator);
    SCaptureCounts animatedCaptures(animated);
    animator.BeginCapture();
    animator.BeginCapture();
    // Beginning a capture on the animator begins one on the animated param too; the repeated call
    // adds nothing, as the counts at the end show.
    EXPECT_TRUE(animated.IsCapturing());
    animator.SetValue(0.5f);
    Tick();
    animator.SetValue(1.0f);
    animator.EndCapture();
    EXPECT_FALSE(animator.IsCapturing());
    // The gesture is over for the animator itself, but the param stays captured while the glide to
    // 1 still has values to write.
    EXPECT_TRUE(animated.IsCapturing());
    Tick(250.0);
    EXPECT_FALSE(animated.IsCapturing());
    EXPECT_EQ(animatorCaptures.begins.count, 1);
    EXPECT_EQ(animatorCaptures.ends.count, 1);
    EXPECT_EQ(animatedCaptures.begins.count, 1);
    EXPECT_EQ(animatedCaptures.ends.count, 1);
}

TEST_F(ParamAnimation, ChangesOfTheAnimatedParamsDescriptionAreCopied) {
    animated.GetWritableInfo().SetUnit("dB");
    animated.GetWritableInfo().SetMin(-60.0f);
    EXPECT_STREQ(animator.GetInfo().GetUnit(), "dB");
    EXPECT_EQ(animator.GetInfo().GetMin(), -60.0f);
    animator.Disconnect();
    // After disconnecting, the last copied description stays and later changes are no longer
    // followed.
    animated.GetWritableInfo().SetUnit("Hz");
    EXPECT_STREQ(animator.GetInfo().GetUnit(), "dB");
}

TEST_F(ParamAnimation, RefreshTimeAndDurationReachTheLink) {
    animator.SetRefreshTime(20);
    EXPECT_EQ(animator.GetRefreshTime(), 20);
    EXPECT_EQ(timers.periods.begin()->second, 20);
    animator.SetDuration(-100);
    EXPECT_EQ(animator.GetDuration(), 0);
    animator.SetValue(1.0f);
    // The negative duration became 0, which leaves nothing to glide through, so the write arrives
    // at once, without a tick.
    EXPECT_EQ(animated.GetValue(), 1.0f);
}

TEST_F(ParamAnimation, DestructionLetsGoOfTheAnimatedParamAndItsGesture) {
    {
        CCaptureParamAnimation local(&timers);
        local.Connect(&animated);
        local.BeginCapture();
        local.SetValue(1.0f);
        local.EndCapture();
        // An ASSERT, since the check after the scope means something only if the gesture is still
        // held here. No tick has run, so the glide is unfinished.
        ASSERT_TRUE(animated.IsCapturing());
    }
    EXPECT_FALSE(animated.IsCapturing());
    // This write and the next would call into the destroyed animator if it had left a listener
    // behind.
    animated.SetValue(0.3f);
    animated.GetWritableInfo().SetUnit("s");
}

TEST(ConstantToCaptureParamAdapter, ReadsItsConstantOrZeroWithoutOne) {
    CConstantToCaptureParamAdapter none(nullptr);
    EXPECT_EQ(none.GetValue(), 0.0f);
    Orvik::Math::CConstant constant(3.5f);
    CConstantToCaptureParamAdapter adapter(&constant);
    EXPECT_EQ(adapter.GetValue(), 3.5f);
    constant.SetValue(-2.0f);
    // The adapter reads its constant anew on each call instead of keeping the number, so the
    // constant has to outlive it.
    EXPECT_EQ(adapter.GetValue(), -2.0f);
    EXPECT_FALSE(adapter.IsCapturing());
    EXPECT_EQ(adapter.GetInfo().GetType(), 2);
    EXPECT_EQ(adapter.GetInfo().GetMax(), 0.0f);
}

TEST(ConstantToCaptureParamAdapter, DerivedClassesReachTheConstantDescriptionFlagAndEvents) {
    CFormulaLikeParam param(nullptr);
    CEventCounter changed(param.GetValueChangedEvent());
    param.Recompute(7.0f);
    EXPECT_EQ(param.GetValue(), 7.0f);
    EXPECT_EQ(param.GetInfo().GetMax(), 10.0f);
    EXPECT_TRUE(param.IsCapturing());
    // The one event is Recompute's own Notify; replacing the constant, the maximum and the flag
    // sends no value event by itself.
    EXPECT_EQ(changed.count, 1);
}
