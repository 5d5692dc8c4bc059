// Tests of the param control: writing by position, the enable state, gestures, fine mode and the
// end of a gesture when the control goes away in the middle of it.
#include "Orvik/DataModel/Controls/ParamControl.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

using Orvik::DataModel::Controls::CParamControl;
using Orvik::DataModel::Objects::CCaptureParam;
using OrvikTest::CEventCounter;
namespace Objects = Orvik::DataModel::Objects;

namespace {
constexpr float kControlNaN = std::numeric_limits<float>::quiet_NaN();

// A live param of `type` over [min, max] with a default, holding `value`.
void DescribeControlParam(CCaptureParam& param, int type, float min, float max, float defaultValue, float value) {
    param.GetWritableInfo().SetType(type);
    param.GetWritableInfo().SetMin(min);
    param.GetWritableInfo().SetMax(max);
    param.GetWritableInfo().SetDefault(defaultValue);
    // The value goes in last, when the type and the range are final, so the write is handled
    // against the range the test asks for.
    param.SetValue(value);
}

class ParamControlFixture : public testing::Test {
protected:
    // The held value 15 differs from the default 12 and from both ends, so a reset, a write at an
    // end and no write at all leave different values. The minimum is not 0, so a position cannot
    // be mistaken for a value.
    ParamControlFixture() { DescribeControlParam(param, Objects::kParamTypeFloat, 10.0f, 20.0f, 12.0f, 15.0f); }
    CCaptureParam param;
};
} // namespace

TEST_F(ParamControlFixture, LimitsPositionsBeforeWritingThem) {
    CParamControl control(param);
    struct SCase {
        float position;
        float value;
    };
    // Position 0.25 gives 10 + 0.25 * 10 = 12.5. Positions outside 0..1 are limited to the nearest
    // end, and a NaN ends up at the minimum. The case at 1.0 has to stay last, because the check
    // after the loop reads the position it leaves.
    const SCase cases[] = {{0.25f, 12.5f}, {1.7f, 20.0f}, {-0.2f, 10.0f}, {kControlNaN, 10.0f}, {1.0f, 20.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.position);
        // Back to 15 before each case, a value that no case expects, so a control that wrote
        // nothing would fail.
        param.SetValue(15.0f);
        control.SetPosition(c.position);
        EXPECT_FLOAT_EQ(param.GetValue(), c.value);
    }
    EXPECT_EQ(control.GetPosition(), 1.0f); // followed through the param's event
}

TEST_F(ParamControlFixture, ResetsToTheDefaultEvenOutsideTheZoomedRange) {
    CParamControl control(param);
    control.SetZoom(4.0f);
    control.SetOffset(1.0f); // shows 17.5 .. 20
    // The default 12 lies below the visible stretch, so the reset has to write the value itself.
    // Going through a position limited to 0..1 could reach no lower than 17.5.
    control.ResetToDefault();
    EXPECT_EQ(param.GetValue(), 12.0f);
}

TEST_F(ParamControlFixture, ADisabledControlWritesNothingButStillCapturesAndRefines) {
    CParamControl control(param);
    CEventCounter enabledChanged(control.GetEnabledChangedEvent());
    control.SetEnabled(false);
    control.SetEnabled(false);
    // The second SetEnabled(false) changes nothing and raises no event.
    EXPECT_EQ(enabledChanged.count, 1);
    EXPECT_FALSE(control.IsEnabled());
    // Both ways of writing are tried while disabled. Position 0 would give 10 and the reset 12, so
    // a value of 15 afterwards shows that neither got through.
    control.SetPosition(0.0f);
    control.ResetToDefault();
    EXPECT_EQ(param.GetValue(), 15.0f);
    control.BeginCapture();
    EXPECT_TRUE(param.IsCapturing());
    control.BeginUserCapture();
    EXPECT_TRUE(control.GetUserCapture().IsCapturing());
    control.SetFineRatio(4);
    EXPECT_EQ(control.GetFineRatio(), 4);
    // No positions count was set, so the float configuration is continuous and fine mode can
    // switch on without a count to multiply.
    control.SetFineMode(true);
    EXPECT_TRUE(control.IsFineMode());
    control.EndCapture();
}

TEST_F(ParamControlFixture, BeginsTheParamsCaptureOncePerGesture) {
    CParamControl control(param);
    CEventCounter paramBegun(param.GetBeginCaptureEvent());
    CEventCounter paramEnded(param.GetEndCaptureEvent());
    // The check runs inside the control's begin event and fixes the order: the control announces
    // its gesture first, and only afterwards does the param start capturing.
    CEventCounter begun(control.GetBeginCaptureEvent(), [&] { EXPECT_FALSE(param.IsCapturing()); });
    control.EndCapture(); // nothing to end
    control.BeginCapture();
    control.BeginCapture();
    EXPECT_TRUE(control.IsCapturing());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(paramBegun.count, 1);
    control.EndCapture();
    control.EndCapture();
    EXPECT_FALSE(param.IsCapturing());
    // EndCapture was called three times, once before there was a gesture and twice after it, yet
    // the param sees a single end. Likewise two begins reached it as one.
    EXPECT_EQ(paramEnded.count, 1);
}

TEST_F(ParamControlFixture, TheUserCaptureLeavesTheParamAlone) {
    CParamControl control(param);
    CEventCounter begun(control.GetUserCapture().GetBeginCaptureEvent());
    CEventCounter ended(control.GetUserCapture().GetEndCaptureEvent());
    control.BeginUserCapture();
    control.BeginUserCapture();
    // One end closes the gesture although it was begun twice, so the user capture acts as a flag
    // and does not count nested begins.
    control.EndUserCapture();
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(ended.count, 1);
    EXPECT_FALSE(param.IsCapturing());
}

TEST_F(ParamControlFixture, FineModeMultipliesTheCountAndSwitchingOffIsSilent) {
    CParamControl control(param);
    control.SetPositionsCount(11);
    // The counters start after the count of 11 has been set, so that change is not included in
    // them.
    CEventCounter changed(control.GetConfigChangedEvent());
    CEventCounter moved(control.GetPositionChangedEvent());
    control.SetFineMode(true);
    EXPECT_TRUE(control.IsFineMode());
    // Fine mode multiplies the steps between positions, not the positions: 11 positions have 10
    // steps, and the ratio of 10 that the control starts with gives 10 * 10 + 1 = 101. This keeps
    // every coarse position on the fine grid.
    EXPECT_EQ(control.GetPositionsCount(), 101);
    EXPECT_EQ(changed.count, 1);

    param.SetValue(10.3f); // 3 of 100 fine steps
    EXPECT_FLOAT_EQ(control.GetPosition(), 0.03f);
    // The moves raised so far are noted here, because only those caused by switching fine mode off
    // matter below.
    const int movesBefore = moved.count;
    control.SetFineMode(false);
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetPositionsCount(), 11);
    EXPECT_EQ(changed.count, 1);                   // no configuration-changed event ...
    EXPECT_FLOAT_EQ(control.GetPosition(), 0.03f); // ... so the position waits for the next change
    EXPECT_EQ(moved.count, movesBefore);
    param.SetValue(10.4f);
    // The value 10.4 is 0.04 of the range. With 101 positions it would be shown at 0.04, but the
    // steps are back to 0.1, so it rounds to 0. The value change is what brings the coarse count
    // into the position.
    EXPECT_FLOAT_EQ(control.GetPosition(), 0.0f);
}

TEST_F(ParamControlFixture, ChangingTheRatioWhileFineRederivesTheCount) {
    CParamControl control(param);
    control.SetPositionsCount(11);
    control.SetFineMode(true);
    EXPECT_EQ(control.GetPositionsCount(), 101);
    control.SetFineRatio(4);
    // The new count comes from the coarse 11 positions, 10 * 4 + 1 = 41. Multiplying the fine 101
    // again would give 401.
    EXPECT_EQ(control.GetPositionsCount(), 41);
    EXPECT_TRUE(control.IsFineMode());
    control.SetFineRatio(0);
    // Ratios below 1 are stored as 1, both for 0 and for -3. With a ratio of 1 the fine count is
    // 10 * 1 + 1 = 11, the same as the coarse one.
    EXPECT_EQ(control.GetFineRatio(), 1);
    control.SetFineRatio(-3);
    EXPECT_EQ(control.GetFineRatio(), 1);
    EXPECT_EQ(control.GetPositionsCount(), 11);
}

TEST_F(ParamControlFixture, FineModeOnAContinuousConfigurationChangesNoCount) {
    CParamControl control(param);
    CEventCounter changed(control.GetConfigChangedEvent());
    control.SetFineMode(true);
    EXPECT_TRUE(control.IsFineMode());
    // A continuous configuration has no steps to multiply, so the count stays at -1. Only the
    // mode's flag changes, and neither switch raises a configuration event.
    EXPECT_EQ(control.GetPositionsCount(), -1);
    control.SetFineMode(false);
    EXPECT_EQ(changed.count, 0);
}

TEST(ParamControl, FineModeThatTheConfigurationCapsIsRefused) {
    CCaptureParam param;
    DescribeControlParam(param, Objects::kParamTypeInteger, 0.0f, 10.0f, 0.0f, 0.0f);
    CParamControl control(param);
    // An integer range of 0..10 allows at most 11 positions, one for each value. The fine count of
    // 101 would be cut back to 11, so the control refuses the mode instead of reporting one
    // without effect.
    control.SetFineMode(true);
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetPositionsCount(), 11);
}

TEST(ParamControl, AFineCountBeyondTheIntRangeIsRefused) {
    CCaptureParam param;
    DescribeControlParam(param, Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f, 0.0f);
    CParamControl control(param);
    // With the starting ratio of 10 the fine count would be about 1.07e10, far above INT_MAX. It
    // has to be checked in a wider type before it is converted to int; on refusal the coarse count
    // stays as it was.
    control.SetPositionsCount(INT_MAX / 2);
    control.SetFineMode(true);
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetPositionsCount(), INT_MAX / 2);
    // This time the ratio causes the overflow: even the two steps between 3 positions are too many
    // when multiplied by INT_MAX.
    control.SetFineRatio(INT_MAX);
    control.SetPositionsCount(3);
    control.SetFineMode(true); // 2 * INT_MAX + 1
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetPositionsCount(), 3);
}

TEST(ParamControl, ConnectMovesToAnotherWritableParam) {
    CCaptureParam first;
    DescribeControlParam(first, Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f, 0.0f);
    CCaptureParam second;
    DescribeControlParam(second, Objects::kParamTypeFloat, 0.0f, 100.0f, 0.0f, 40.0f);
    CParamControl control(first);
    control.Connect(&second);
    EXPECT_EQ(control.GetParam(), &second);
    // The position is already right after Connect, 40 of 0..100, without waiting for a value event
    // from the new param.
    EXPECT_FLOAT_EQ(control.GetPosition(), 0.4f);
    control.SetPosition(0.5f);
    EXPECT_EQ(second.GetValue(), 50.0f);
    EXPECT_EQ(first.GetValue(), 0.0f);
    control.Connect(nullptr);
    // A null param is ignored, so the control keeps the connection it has.
    EXPECT_EQ(control.GetParam(), &second);
    // Nothing in this test sets the factor: 5 is what a new control starts with, and connecting to
    // another param leaves it alone.
    EXPECT_EQ(control.GetPageStepFactor(), 5.0f);
}

TEST_F(ParamControlFixture, DestroyedMidGestureEndsTheParamsCaptureSilently) {
    // Held by pointer so that the control can be destroyed at a chosen moment while the fixture's
    // param lives on.
    auto control = std::make_unique<CParamControl>(param);
    // Counters that outlive the control's events: they are never taken off them.
    OrvikTest::SCallCounter ownEnded;
    OrvikTest::SCallCounter userEnded;
    control->GetEndCaptureEvent().AddListener(&ownEnded);
    control->GetUserCapture().GetEndCaptureEvent().AddListener(&userEnded);
    // This one may be a CEventCounter, since the param and its events outlive the test body.
    CEventCounter paramEnded(param.GetEndCaptureEvent());
    control->BeginCapture();
    // BeginCapture opens the user capture together with the param's, so the destructor finds both
    // open.
    EXPECT_TRUE(control->GetUserCapture().IsCapturing());
    // The destructor has to end the param's capture, or the param would stay capturing with its
    // gesture's owner gone. The control's own events stay silent, so no listener is called by an
    // object that is being destroyed.
    control.reset();
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(paramEnded.count, 1);
    EXPECT_EQ(ownEnded.count, 0);
    EXPECT_EQ(userEnded.count, 0);
}

TEST_F(ParamControlFixture, DestroyedOutsideItsGestureLeavesOtherCapturesOpen) {
    auto control = std::make_unique<CParamControl>(param);
    // This capture is opened on the param directly, so the control does not own it. On destruction
    // a control ends only a capture that it began itself; otherwise it would cut off another
    // control's gesture.
    param.BeginCapture(); // somebody else's gesture
    control.reset();
    EXPECT_TRUE(param.IsCapturing());
}
