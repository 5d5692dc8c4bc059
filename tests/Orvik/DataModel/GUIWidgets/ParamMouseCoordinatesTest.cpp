// Tests of the XY param pad, hosted in a window as a user meets it: the pointer moving over the pad
// (with the button up or down) writes both params, moving off it writes nothing, and the pad
// catches the mouse over its whole area but shows nothing.
#include "Orvik/DataModel/GUIWidgets/ParamMouseCoordinates.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

using namespace Orvik::DataModel::GUIWidgets;
using Orvik::Core::C2DPoint;

namespace {

// In a base of its own, so that it outlives the hosted pad, which the fixture deletes in its
// destructor.
struct SPadYParam {
    Orvik::DataModel::Objects::CCaptureParam yParam;
};

// The fixture's param (0 to 100) is x; y is a second one over the same range.
class ParamMouseCoordinates : protected SPadYParam, public GUITest::CLightWidgetFixture {
protected:
    ParamMouseCoordinates() {
        DescribeParam(yParam, Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 100.0f, 50.0f, 0.0f);
        pad = new CGUIParamMouseCoordinates(param, yParam);
        pad->SetSize({101, 101});
        Host(pad);
    }

    CGUIParamMouseCoordinates* pad = nullptr; // owned by the host
};

TEST_F(ParamMouseCoordinates, MovesOverThePadWriteBothParams) {
    // The first move into the pad is its enter; the moves over it write.
    MoveTo({10, 10});
    MoveTo({50, 50});
    EXPECT_FLOAT_EQ(param.GetValue(), 50.0f);
    EXPECT_FLOAT_EQ(yParam.GetValue(), 50.0f);
    MoveTo({100, 0});
    EXPECT_FLOAT_EQ(param.GetValue(), 100.0f);
    EXPECT_FLOAT_EQ(yParam.GetValue(), 100.0f);
    MoveTo({0, 100});
    EXPECT_FLOAT_EQ(param.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(yParam.GetValue(), 0.0f);
}

TEST_F(ParamMouseCoordinates, WritesDuringADragWithoutAGesture) {
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(param.GetEndCaptureEvent());
    MoveTo({20, 20});
    Press({30, 70});
    MoveTo({80, 40});
    EXPECT_FLOAT_EQ(param.GetValue(), 80.0f);
    EXPECT_FLOAT_EQ(yParam.GetValue(), 60.0f);
    Release();
    EXPECT_EQ(begins.count, 0);
    EXPECT_EQ(ends.count, 0);
}

TEST_F(ParamMouseCoordinates, MovesOffThePadWriteNothing) {
    MoveTo({10, 10});
    MoveTo({40, 60});
    MoveTo({-10, 60});
    MoveTo({110, 120});
    EXPECT_FLOAT_EQ(param.GetValue(), 40.0f);
    EXPECT_FLOAT_EQ(yParam.GetValue(), 40.0f);
}

TEST_F(ParamMouseCoordinates, CatchesTheMouseOverItsAreaAndDrawsNothing) {
    EXPECT_TRUE(pad->HitTest({0, 0}));
    EXPECT_TRUE(pad->HitTest({100, 100}));
    EXPECT_FALSE(pad->HitTest({101, 50}));
    EXPECT_TRUE(RecordDrawing().empty());
}

} // namespace
