// Tests of the mouse control that writes the pointer's place into two params: moves over a small
// pad as a table (positions written, ends of the range at the edge pixels, nothing outside, an axis
// of one pixel never written, a quantised param), no gesture begun, and every event passed on as
// it came.
#include "Orvik/DataModel/GUIWidgets/MouseCoordinatesMouseControl.h"

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/Graphics/2DEmptyGraphics.h"

#include "Orvik/DataModel/EventCounter.h"

#include "MouseCoordinatesTestEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::DataModel::GUIWidgets;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CParamControl;
using Orvik::DataModel::Objects::CCaptureParam;
using PadTest::CPadRecordingTarget;
using PadTest::CPadTestMouseEvent;

namespace {

// A pad of a given size over two params over [0, 1], both starting at a value that no move in the
// tables writes, so that an unwritten axis shows.
struct SPad {
    // The body runs after the members are built, so the control is created while the area has yet
    // to be given its size and the params their range. The moves come later and see both.
    explicit SPad(const C2DSize& size) {
        PadTest::DescribeFloatParam(xParam, 0.0f, 1.0f, 0.5f, kUnwritten);
        PadTest::DescribeFloatParam(yParam, 0.0f, 1.0f, 0.5f, kUnwritten);
        area.SetSize(size);
    }

    // Inside [0, 1], so the param can hold it, yet equal to none of the values the table expects
    // from a write: 0, 0.25, 0.5, 0.75 and 1.
    static constexpr float kUnwritten = 0.123f;

    // The declaration order matters: the params come before the param controls bound to them, and
    // the area and the next target before the mouse control that is constructed with them. Members
    // are destroyed in the reverse order, so the mouse control goes first.
    CCaptureParam xParam;
    CCaptureParam yParam;
    CParamControl xControl{xParam};
    CParamControl yControl{yParam};
    Orvik::Graphics::C2DEmptyGraphics area;
    CPadRecordingTarget next;
    CMouseCoordinatesMouseControl control{&next, area, xControl, yControl};
};

struct SMoveCase {
    const char* name;
    C2DSize size;
    // With n positions the values lie 1 / (n - 1) apart, so five allow 0, 0.25, 0.5, 0.75 and 1.
    int xPositions; // 0 for a continuous x axis
    C2DPoint pointer;
    float x;
    float y;
};

TEST(MouseCoordinatesMouseControl, WritesThePointersPlaceInsideTheArea) {
    constexpr float kUnwritten = SPad::kUnwritten;
    // The expected value is the pixel over the size less one, with y counted from the bottom: {25,
    // 25} in 101 x 101 gives x = 25 / 100 = 0.25 and y = 1 - 25 / 100 = 0.75. Pixel 100 is
    // therefore the last one inside and 101 is already outside. An axis of one pixel would divide
    // by zero, which is why it has no value to write.
    const std::vector<SMoveCase> cases{
        {"centre", {101, 101}, 0, {50, 50}, 0.5f, 0.5f},
        {"bottom left", {101, 101}, 0, {0, 100}, 0.0f, 0.0f},
        {"top right", {101, 101}, 0, {100, 0}, 1.0f, 1.0f},
        {"a quarter from the left, a quarter from the top", {101, 101}, 0, {25, 25}, 0.25f, 0.75f},
        {"right of the area", {101, 101}, 0, {101, 50}, kUnwritten, kUnwritten},
        {"left of the area", {101, 101}, 0, {-1, 50}, kUnwritten, kUnwritten},
        {"below the area", {101, 101}, 0, {50, 101}, kUnwritten, kUnwritten},
        {"above the area", {101, 101}, 0, {50, -1}, kUnwritten, kUnwritten},
        {"one pixel wide: x never written, y follows", {1, 101}, 0, {0, 25}, kUnwritten, 0.75f},
        {"one pixel high: y never written, x follows", {101, 1}, 0, {75, 0}, 0.75f, kUnwritten},
        {"one pixel wide and high", {1, 1}, 0, {0, 0}, kUnwritten, kUnwritten},
        {"an empty area", {0, 0}, 0, {0, 0}, kUnwritten, kUnwritten},
        {"five x positions quantise 0.3 to 0.25", {101, 101}, 5, {30, 50}, 0.25f, 0.5f},
        {"five x positions quantise 0.9 to 1", {101, 101}, 5, {90, 50}, 1.0f, 0.5f},
    };
    for (const SMoveCase& move : cases) {
        SCOPED_TRACE(move.name);
        // A new pad for each case, so both params hold kUnwritten again and a value left by an
        // earlier case cannot pass for a write.
        SPad pad(move.size);
        // Only x is given positions; y stays continuous, so its 0.5 in the quantised cases comes
        // straight from the pointer.
        if (move.xPositions != 0)
            pad.xControl.SetPositionsCount(move.xPositions);
        pad.control.OnMouseMove(CPadTestMouseEvent(move.pointer));
        EXPECT_FLOAT_EQ(pad.xParam.GetValue(), move.x);
        EXPECT_FLOAT_EQ(pad.yParam.GetValue(), move.y);
        // Checked for the outside and empty cases too: the move reaches the next target exactly
        // once even when neither param is written.
        EXPECT_EQ(pad.next.log, (std::vector<std::string>{"MouseMove " + std::to_string(move.pointer.x) + "," +
                                                          std::to_string(move.pointer.y)}));
    }
}

TEST(MouseCoordinatesMouseControl, FollowsTheSizeSourceAsItChanges) {
    SPad pad({101, 101});
    pad.control.OnMouseMove(CPadTestMouseEvent({100, 0}));
    EXPECT_FLOAT_EQ(pad.xParam.GetValue(), 1.0f);
    // Column 100 was the last of 101 and gave 1; of 201 columns it is the middle one, 100 / 200 =
    // 0.5. A control that kept the first size would write 1 again.
    pad.area.SetSize({201, 201});
    pad.control.OnMouseMove(CPadTestMouseEvent({100, 100}));
    EXPECT_FLOAT_EQ(pad.xParam.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(pad.yParam.GetValue(), 0.5f);
}

TEST(MouseCoordinatesMouseControl, BeginsNoGestureWhateverTheButtons) {
    SPad pad({101, 101});
    OrvikTest::CEventCounter xBegins(pad.xParam.GetBeginCaptureEvent());
    OrvikTest::CEventCounter xEnds(pad.xParam.GetEndCaptureEvent());
    OrvikTest::CEventCounter yBegins(pad.yParam.GetBeginCaptureEvent());
    OrvikTest::CEventCounter yEnds(pad.yParam.GetEndCaptureEvent());
    const CPadTestMouseEvent at({10, 10});
    pad.control.OnLeftButtonDown(at);
    pad.control.OnMouseMove(CPadTestMouseEvent({20, 20}));
    pad.control.OnMouseDrag(CPadTestMouseEvent({20, 20}));
    pad.control.OnLeftButtonUp(at);
    pad.control.OnRightButtonDown(at);
    pad.control.OnRightButtonUp(at);
    // The counts are summed because a total of 0 means that neither param saw a begin or an end.
    EXPECT_EQ(xBegins.count + xEnds.count + yBegins.count + yEnds.count, 0);
    // From the move to 20 of 100. The button events after it lie at 10, so a write by one of them
    // would have left 0.1.
    EXPECT_FLOAT_EQ(pad.xParam.GetValue(), 0.2f);
    EXPECT_FALSE(pad.xControl.IsCapturing());
}

TEST(MouseCoordinatesMouseControl, PassesEveryEventOnUnchanged) {
    SPad pad({101, 101});
    PadTest::SendEveryMouseEvent(pad.control, {7, 9});
    EXPECT_EQ(pad.next.log,
              (std::vector<std::string>{"LeftButtonDown 7,9", "LeftButtonUp 7,9", "LeftClick 7,9",
                                        "LeftDoubleClick 7,9", "RightButtonDown 7,9", "RightButtonUp 7,9",
                                        "RightClick 7,9", "RightDoubleClick 7,9", "MouseEnter 7,9", "MouseMove 7,9",
                                        "MouseHover 7,9", "MouseLeave", "MouseDrag 7,9", "MouseWheel"}));
    // Only the move wrote.
    EXPECT_FLOAT_EQ(pad.xParam.GetValue(), 0.07f);
    // Row 9 counted from the bottom: 1 - 9 / 100.
    EXPECT_FLOAT_EQ(pad.yParam.GetValue(), 0.91f);
}

} // namespace
