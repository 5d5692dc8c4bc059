// Tests of the curve and surface value params: the value read at the position params, change
// events from every source, the capture spanning all sources, replacing sources mid-gesture, and
// the description that follows the function's value axis.
#include "Orvik/DataModel/Objects/CaptureCurveValueParam.h"
#include "Orvik/DataModel/Objects/CaptureSurfaceValueParam.h"

#include "Orvik/DataModel/DescribedFunctions.h"
#include "Orvik/DataModel/RangedParam.h"

#include <gtest/gtest.h>

using Orvik::DataModel::Objects::CCaptureCurveValueParam;
using Orvik::DataModel::Objects::CCaptureSurfaceValueParam;
using OrvikTest::CDescribedCurve;
using OrvikTest::CDescribedSurface;
using OrvikTest::CEventCounter;
using OrvikTest::CProductSurface;
using OrvikTest::CRangedParam;
using OrvikTest::CScaledCurve;
using OrvikTest::SCaptureCounts;

namespace {

// The value params compute their value by evaluating a function at the current values of other
// params, so a change in the function or in a position is announced as a change of the param. The
// fixture wires one curve, which doubles its argument, to one x param at 3; the surface test at
// the end does the same with two positions. Gestures are merged: the param counts as captured
// while at least one connected source is. The sources are declared before the param because it is
// built from their addresses, and they therefore also outlive it.
class CurveValueParam : public testing::Test {
protected:
    CurveValueParam() { curve.SetValue(CScaledCurve(2.0f)); }

    CDescribedCurve curve;
    CRangedParam x{0.0f, 10.0f, 3.0f};
    CCaptureCurveValueParam param{&curve, &x};
};

} // namespace

TEST_F(CurveValueParam, ReadsTheCurveAtTheXParamAndAnnouncesItsChanges) {
    // The curve doubles x, so 3 gives 6; after the next write 4 gives 8.
    EXPECT_EQ(param.GetValue(), 6.0f);
    CEventCounter changed(param.GetValueChangedEvent());
    x.SetValue(4.0f);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(param.GetValue(), 8.0f);
    curve.SetValue(CScaledCurve(-1.0f)); // a new spectrum, say
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(param.GetValue(), -4.0f);
}

TEST_F(CurveValueParam, AMissingSourceGivesTheDescriptionsDefault) {
    CCaptureCurveValueParam lone(nullptr, &x);
    EXPECT_EQ(lone.GetValue(), 0.0f);
    curve.Info().GetYInfo().SetDefault(-3.0f);
    // The curve is still connected, yet without a position there is nothing to evaluate, so its Y
    // default of -3 is read.
    param.SetXParam(nullptr);
    EXPECT_EQ(param.GetValue(), -3.0f);
}

TEST_F(CurveValueParam, TheDescriptionIsTheCurvesYAxisAndFollowsIt) {
    curve.Info().GetYInfo().SetMin(-120.0f);
    curve.Info().GetYInfo().SetUnit("dB");
    EXPECT_EQ(param.GetInfo().GetMin(), -120.0f);
    EXPECT_STREQ(param.GetInfo().GetUnit(), "dB");
    CDescribedCurve other;
    other.Info().GetYInfo().SetUnit("Hz");
    // Replacing the curve takes over the new Y description at once and stops following the old
    // one, which the later change to "s" checks.
    param.SetCurve(&other);
    EXPECT_STREQ(param.GetInfo().GetUnit(), "Hz");
    curve.Info().GetYInfo().SetUnit("s"); // the replaced curve is no longer followed
    EXPECT_STREQ(param.GetInfo().GetUnit(), "Hz");
    // The local curve is destroyed before the fixture's param, so the param must let go of it
    // first.
    param.SetCurve(nullptr); // before `other` goes
}

TEST_F(CurveValueParam, IsCapturedFromTheFirstSourcesBeginToTheLastSourcesEnd) {
    SCaptureCounts captures(param);
    x.BeginCapture();
    curve.BeginCapture();
    x.EndCapture();
    // One of two overlapping captures has ended. The curve still holds the gesture open, so there
    // has been one begin and no end.
    EXPECT_TRUE(param.IsCapturing());
    EXPECT_EQ(captures.begins.count, 1);
    EXPECT_EQ(captures.ends.count, 0);
    curve.EndCapture();
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(captures.ends.count, 1);
}

TEST_F(CurveValueParam, ReplacingACapturingSourceEndsItsPartInTheGesture) {
    SCaptureCounts captures(param);
    CRangedParam other(0.0f, 10.0f, 1.0f);
    x.BeginCapture();
    // The replaced x will never report its end to this param, so its share of the gesture is
    // closed here; otherwise the param would stay captured for good.
    param.SetXParam(&other);
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(captures.ends.count, 1);
    x.EndCapture(); // no longer listened to
    EXPECT_EQ(captures.ends.count, 1);

    curve.BeginCapture();
    other.BeginCapture();
    param.SetXParam(nullptr); // the curve still captures
    EXPECT_TRUE(param.IsCapturing());
    EXPECT_EQ(captures.ends.count, 1);
    // Disconnecting drops the curve, the last capturing source, which ends the second gesture and
    // brings the count to 2.
    param.Disconnect();
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(captures.ends.count, 2);
}

TEST_F(CurveValueParam, DisconnectReadsTheDefaultAndDetachesEverySource) {
    CEventCounter changed(param.GetValueChangedEvent());
    SCaptureCounts captures(param);
    param.Disconnect();
    // The default is compared with the param's own description, which remains readable without a
    // curve.
    EXPECT_EQ(param.GetValue(), param.GetInfo().GetDefault());
    x.SetValue(5.0f);
    curve.SetValue(CScaledCurve(1.0f));
    x.BeginCapture();
    curve.Info().GetYInfo().SetUnit("V");
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(captures.begins.count, 0);
    // The unit was changed on the detached curve, so it must not reach the param's description.
    EXPECT_STRNE(param.GetInfo().GetUnit(), "V");
}

TEST_F(CurveValueParam, AParamAmongItsOwnSourcesReadsItsDefaultThereInsteadOfRecursing) {
    curve.Info().GetYInfo().SetDefault(1.5f);
    param.SetXParam(&param); // curve(curve(...)): the inner read is the default
    // The inner read gives the default 1.5 and the curve doubles it once: 3.
    EXPECT_EQ(param.GetValue(), 3.0f);
    CCaptureCurveValueParam other(&curve, &param);
    param.SetXParam(&other); // a loop through another param
    // Reading param reads other, which reads param again and gets 1.5 there. Other then yields 3
    // and param 6. The loop is symmetric, so starting from other also gives 6.
    EXPECT_EQ(param.GetValue(), 6.0f);
    EXPECT_EQ(other.GetValue(), 6.0f);
    CEventCounter changed(param.GetValueChangedEvent());
    curve.SetValue(CScaledCurve(1.0f)); // announced along the loop, which ends
    // The announcement may come back to param through the loop, so the test asks for at least one
    // event and not for an exact number.
    EXPECT_GE(changed.count, 1);
    EXPECT_EQ(param.GetValue(), 1.5f);
    // Breaks the loop while the local param still exists, since param would otherwise be left
    // connected to a destroyed source.
    param.SetXParam(nullptr);
}

TEST(SurfaceValueParam, ReadsTheSurfaceAtBothParamsAndSpansTheirGestures) {
    CDescribedSurface surface;
    surface.SetValue(CProductSurface());
    surface.Info().GetZInfo().SetUnit("dB");
    CRangedParam x(0.0f, 10.0f, 3.0f);
    CRangedParam y(0.0f, 10.0f, 5.0f);
    CCaptureSurfaceValueParam param(&surface, &x, &y);
    // The surface multiplies its two positions, 3 * 5 = 15; with y at 2 the result is 6.
    EXPECT_EQ(param.GetValue(), 15.0f);
    EXPECT_STREQ(param.GetInfo().GetUnit(), "dB");

    CEventCounter changed(param.GetValueChangedEvent());
    y.SetValue(2.0f);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(param.GetValue(), 6.0f);

    SCaptureCounts captures(param);
    y.BeginCapture();
    surface.BeginCapture();
    y.EndCapture();
    // The surface began capturing before y ended, so the gesture goes on.
    EXPECT_EQ(captures.ends.count, 0);
    param.SetSurface(nullptr); // the last capturing source let go
    EXPECT_EQ(captures.begins.count, 1);
    EXPECT_EQ(captures.ends.count, 1);
    EXPECT_EQ(param.GetValue(), param.GetInfo().GetDefault());
}
