// Tests of the param viewer: positions that follow the param and the configuration, the mirrored
// user capture, and Connect.
#include "Orvik/DataModel/Controls/ParamViewer.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"

#include <gtest/gtest.h>

using Orvik::DataModel::Controls::CParamViewer;
using Orvik::DataModel::Objects::CCaptureParam;
using OrvikTest::CEventCounter;
namespace Objects = Orvik::DataModel::Objects;

namespace {
// A live float param over [min, max] holding `value`.
void Describe(CCaptureParam& param, float min, float max, float value) {
    // The range goes in before the value because the param clamps what it is given: 25 written
    // before the maximum of 100 could be cut to whatever range was there earlier.
    param.GetWritableInfo().SetMin(min);
    param.GetWritableInfo().SetMax(max);
    param.SetValue(value);
}
} // namespace

TEST(ParamViewer, RaisesPositionChangesOnlyWhenThePositionMoves) {
    CCaptureParam param;
    Describe(param, 0.0f, 100.0f, 25.0f);
    CParamViewer viewer(param);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.25f);
    CEventCounter moved(viewer.GetPositionChangedEvent());
    // Writing the same 25 leaves the position at 0.25, so no event may come.
    param.SetValue(25.0f);
    EXPECT_EQ(moved.count, 0);
    param.SetValue(150.0f); // clamped by the param to 100
    EXPECT_EQ(viewer.GetPosition(), 1.0f);
    EXPECT_EQ(moved.count, 1);
}

TEST(ParamViewer, StaysStillWithinOneQuantisationStep) {
    CCaptureParam param;
    Describe(param, 0.0f, 1.0f, 0.0f);
    CParamViewer viewer(param);
    viewer.SetPositionsCount(3);
    CEventCounter moved(viewer.GetPositionChangedEvent());
    // Three positions lie at 0, 0.5 and 1. Both 0.4 and 0.6 round to 0.5, so the first write moves
    // the position from 0 and the second changes the param without moving it.
    param.SetValue(0.4f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.5f);
    param.SetValue(0.6f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.5f);
    EXPECT_EQ(moved.count, 1);
}

TEST(ParamViewer, FollowsConfigurationChanges) {
    CCaptureParam param;
    Describe(param, 0.0f, 1.0f, 0.25f);
    CParamViewer viewer(param);
    CEventCounter moved(viewer.GetPositionChangedEvent());
    // The zoom scales the position: 0.25 over a range of 1 becomes 0.5 at zoom 2.
    viewer.SetZoom(2.0f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.5f);
    EXPECT_EQ(moved.count, 1);
    // Halving the range puts 0.25 at half of it, and the zoom of 2 still applies, which gives 1.0.
    param.GetWritableInfo().SetMax(0.5f); // the description's range, through the configuration
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 1.0f);
    EXPECT_EQ(moved.count, 2);
}

TEST(ParamViewer, MirrorsTheParamsCapturesInTheUserCaptureOnly) {
    CCaptureParam param;
    CParamViewer viewer(param);
    CEventCounter begun(viewer.GetUserCapture().GetBeginCaptureEvent());
    CEventCounter ended(viewer.GetUserCapture().GetEndCaptureEvent());
    CEventCounter ownBegun(viewer.GetBeginCaptureEvent());
    param.BeginCapture();
    EXPECT_TRUE(viewer.GetUserCapture().IsCapturing());
    // A second begin during a capture is not announced again, and captures do not nest: the single
    // end below finishes both.
    param.BeginCapture();
    EXPECT_EQ(begun.count, 1);
    EXPECT_FALSE(viewer.IsCapturing());
    param.EndCapture();
    EXPECT_FALSE(viewer.GetUserCapture().IsCapturing());
    EXPECT_EQ(ended.count, 1);
    EXPECT_EQ(ownBegun.count, 0);
}

TEST(ParamViewer, ConnectMovesTheListenersAndRebindsTheConfiguration) {
    CCaptureParam first;
    Describe(first, 0.0f, 1.0f, 0.2f);
    CCaptureParam second;
    Describe(second, 0.0f, 10.0f, 7.0f);
    CParamViewer viewer(first);
    // Both counters are attached before Connect so that they see the events Connect itself raises.
    CEventCounter moved(viewer.GetPositionChangedEvent());
    CEventCounter rebound(viewer.GetInfoChangedEvent());
    viewer.Connect(&second);
    EXPECT_EQ(viewer.GetParam(), &second);
    EXPECT_EQ(&viewer.GetParamInfo(), &second.GetInfo());
    EXPECT_EQ(rebound.count, 1);
    // The value 7 on 0 to 10 gives 0.7 where the first param gave 0.2, hence one move.
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.7f);
    EXPECT_EQ(moved.count, 1);

    // Value, capture and range of the first param are each changed, one for every kind of listener
    // that has to be gone from it.
    first.SetValue(0.9f);
    first.BeginCapture();
    first.GetWritableInfo().SetMax(5.0f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.7f);
    EXPECT_FALSE(viewer.GetUserCapture().IsCapturing());
    // A change on the second param shows that the listeners were attached there and not merely
    // removed from the first: 3 of 10 is 0.3.
    second.SetValue(3.0f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.3f);

    viewer.Connect(nullptr); // ignored
    EXPECT_EQ(viewer.GetParam(), &second);
}

TEST(ParamViewer, ReadsATwoStateParamAsItsEnds) {
    CCaptureParam param;
    // The count of 2 checked below comes from the type alone, as no positions count is set on the
    // viewer.
    param.GetWritableInfo().SetType(Objects::kParamTypeBoolean);
    Describe(param, 0.0f, 1.0f, 1.0f);
    CParamViewer viewer(param);
    EXPECT_EQ(viewer.GetPositionsCount(), 2);
    EXPECT_EQ(viewer.GetPosition(), 1.0f);
}
