// Tests of the zoom selector's mouse control, driven without a window on a 101 x 101 selector:
// press, drag and release sequences as a table (the frame shown after each step, the gesture of the
// four zoom and offset params, and the zooms and offsets they leave), the pointer's place written
// during a drag, zooms far beyond the int range, and which events go on to the next target.
#include "Orvik/DataModel/GUIWidgets/XYZoomSelectorMouseControl.h"

#include "Orvik/DataModel/GUIWidgets/XYZoomSelector.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "Orvik/DataModel/EventCounter.h"

#include "MouseCoordinatesTestEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Orvik::DataModel::GUIWidgets;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::DataModel::Objects::CCaptureParam;
using PadTest::CPadRecordingTarget;
using PadTest::CPadTestMouseEvent;

namespace {

// Zooms and offsets of both axes, as the params hold them.
struct SView {
    // The tables fill this by position: zoom then offset, x before y. ZoomAndOffsetParams uses
    // another order, both zooms before both offsets.
    float xZoom;
    float xOffset;
    float yZoom;
    float yOffset;
};

// A selector over six params: x and y over [0, 1]; the zooms over [1, zoom maximum], default 1;
// the offsets over [-1, 2], default 0 (wide enough that a computed offset is held as it is). The
// zoom and offset params drive the x and y controls' configurations, as the skin links them.
class CSelectorBench {
public:
    // Each param is described by minimum, maximum, default and starting value. Only the x zoom's
    // maximum varies between tests; the y zoom always ends at 16. The closing FollowView brings
    // the controls to the starting view whether or not describing a param raised a change.
    CSelectorBench(const C2DSize& size, float xZoomMax, const SView& view) {
        PadTest::DescribeFloatParam(xParam, 0.0f, 1.0f, 0.5f, 0.0f);
        PadTest::DescribeFloatParam(yParam, 0.0f, 1.0f, 0.5f, 0.0f);
        PadTest::DescribeFloatParam(xZoom, 1.0f, xZoomMax, 1.0f, view.xZoom);
        PadTest::DescribeFloatParam(yZoom, 1.0f, 16.0f, 1.0f, view.yZoom);
        PadTest::DescribeFloatParam(xOffset, -1.0f, 2.0f, 0.0f, view.xOffset);
        PadTest::DescribeFloatParam(yOffset, -1.0f, 2.0f, 0.0f, view.yOffset);
        selector.SetSize(size);
        FollowView();
    }

    SView View() const { return {xZoom.GetValue(), xOffset.GetValue(), yZoom.GetValue(), yOffset.GetValue()}; }
    C2DRectangle Selection() { return selector.GetSelectorGraphics().GetSelection(); }
    std::array<CCaptureParam*, 4> ZoomAndOffsetParams() { return {&xZoom, &yZoom, &xOffset, &yOffset}; }

    // The params are declared before the selector that refers to them, so they are destroyed after
    // it.
    CCaptureParam xParam;
    CCaptureParam yParam;
    CCaptureParam xZoom;
    CCaptureParam xOffset;
    CCaptureParam yZoom;
    CCaptureParam yOffset;
    CGUIXYZoomSelector selector{xParam, yParam, xZoom, xOffset, yZoom, yOffset};

private:
    // Copies all four values whichever param changed, so the controls match the params again after
    // each call.
    void FollowView() {
        selector.GetXControl().SetZoom(xZoom.GetValue());
        selector.GetXControl().SetOffset(xOffset.GetValue());
        selector.GetYControl().SetZoom(yZoom.GetValue());
        selector.GetYControl().SetOffset(yOffset.GetValue());
    }

    // Declared last, so the links are dropped before the selector and the params go. The callbacks
    // hold this bench's address, so a bench must stay where it was built.
    std::array<OrvikTest::CEventCounter, 4> m_links{
        OrvikTest::CEventCounter(xZoom.GetValueChangedEvent(), [this] { FollowView(); }),
        OrvikTest::CEventCounter(xOffset.GetValueChangedEvent(), [this] { FollowView(); }),
        OrvikTest::CEventCounter(yZoom.GetValueChangedEvent(), [this] { FollowView(); }),
        OrvikTest::CEventCounter(yOffset.GetValueChangedEvent(), [this] { FollowView(); })};
};

enum class EAction { Drag, LeftDown, AltLeftDown, LeftUp, RightDown, RightUp };

// Each event as the host delivers it: a drag is a move followed by the drag.
void Deliver(Orvik::GUI::IMouseTarget& target, EAction action, const C2DPoint& point) {
    // The second argument is the Alt state. It is the sole difference between the two left
    // presses, which share one handler below.
    const CPadTestMouseEvent event(point, action == EAction::AltLeftDown);
    switch (action) {
    case EAction::Drag:
        target.OnMouseMove(event);
        target.OnMouseDrag(event);
        break;
    case EAction::LeftDown:
    case EAction::AltLeftDown:
        target.OnLeftButtonDown(event);
        break;
    case EAction::LeftUp:
        target.OnLeftButtonUp(event);
        break;
    case EAction::RightDown:
        target.OnRightButtonDown(event);
        break;
    case EAction::RightUp:
        target.OnRightButtonUp(event);
        break;
    }
}

// The expected state after one event. The gesture counts run on over the whole sequence, so a
// second selection expects 2 begins and 1 end while it is being dragged. An empty view means that
// the zooms and offsets are not checked at that step.
struct SStep {
    EAction action;
    C2DPoint point;
    int begins; // of each of the four params, so far
    int ends;
    C2DRectangle frame;
    std::optional<SView> view; // when the step is to leave this view
};

// One row of a table: a selector of the given size starts at one view, takes the steps in order
// and must finish at the end view.
struct SSequence {
    const char* name;
    C2DSize size;
    float xZoomMax;
    SView start;
    std::vector<SStep> steps;
    SView end;
};

constexpr SView kUnzoomed{1.0f, 0.0f, 1.0f, 0.0f};
constexpr SView kZoomed{3.0f, 0.2f, 2.0f, 0.7f};
const C2DSize kSelectorSize{101, 101};
// Expected where no frame was ever put up. A finished selection leaves something else: a rectangle
// of zero size at the point of release, such as (74, 100, 0, 0).
const C2DRectangle kNoFrame{};

// Builds a fresh bench for each sequence, so no view or count carries over from one row to the
// next.
void RunSequences(const std::vector<SSequence>& sequences) {
    for (const SSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        CSelectorBench bench(sequence.size, sequence.xZoomMax, sequence.start);
        std::vector<std::unique_ptr<OrvikTest::CEventCounter>> begins;
        std::vector<std::unique_ptr<OrvikTest::CEventCounter>> ends;
        for (CCaptureParam* param : bench.ZoomAndOffsetParams()) {
            // Held by pointer so that the counters stay in place while the vectors grow. They are
            // declared after the bench and so unsubscribe before its params are destroyed.
            begins.push_back(std::make_unique<OrvikTest::CEventCounter>(param->GetBeginCaptureEvent()));
            ends.push_back(std::make_unique<OrvikTest::CEventCounter>(param->GetEndCaptureEvent()));
        }
        int stepIndex = 0;
        for (const SStep& step : sequence.steps) {
            // Numbers the steps from 0 in a failure message, within the sequence's name.
            SCOPED_TRACE(stepIndex++);
            Deliver(bench.selector.GetUserMouseTarget(), step.action, step.point);
            // The index in the message follows ZoomAndOffsetParams: 0 is the x zoom, 1 the y zoom,
            // 2 the x offset, 3 the y offset. All four must begin and end together, even when an
            // axis does not change.
            for (std::size_t index = 0; index < begins.size(); ++index) {
                EXPECT_EQ(begins[index]->count, step.begins) << "param " << index;
                EXPECT_EQ(ends[index]->count, step.ends) << "param " << index;
            }
            EXPECT_EQ(bench.Selection(), step.frame);
            if (step.view) {
                const SView view = bench.View();
                // The step views are starting or reset values, which are held as written, so they
                // are compared more tightly than the computed results at the end of the sequence.
                EXPECT_FLOAT_EQ(view.xZoom, step.view->xZoom);
                EXPECT_FLOAT_EQ(view.xOffset, step.view->xOffset);
                EXPECT_FLOAT_EQ(view.yZoom, step.view->yZoom);
                EXPECT_FLOAT_EQ(view.yOffset, step.view->yOffset);
            }
        }
        const SView view = bench.View();
        EXPECT_NEAR(view.xZoom, sequence.end.xZoom, 1e-5);
        EXPECT_NEAR(view.xOffset, sequence.end.xOffset, 1e-4);
        EXPECT_NEAR(view.yZoom, sequence.end.yZoom, 1e-5);
        EXPECT_NEAR(view.yOffset, sequence.end.yOffset, 1e-4);
    }
}

using enum EAction;

// The zoom grows by the selector's size over the selected pixels, both ends counted: 25 to 74 is
// 50 pixels, giving 101 / 50 = 2.02. The offset is (zoom * centre - 0.5) / (zoom - 1), with the
// centre as a fraction of the range. For the right half the centre is (50 + 25) / 100 = 0.75, so
// the offset is (1.515 - 0.5) / 1.02 = 0.995098. With the zoom held at 4 and the centre at 0.45,
// it is 1.3 / 3.
TEST(XYZoomSelectorMouseControl, SelectionsZoomOntoTheSelectedRectangle) {
    // In the row beyond the edges, zoom 2 spreads the range over 200 pixels, from -50 to 150. In
    // x, -49 to 50 is 100 pixels with its centre at 1, or 51 / 200 = 0.255, giving 0.0151 / 1.02 =
    // 0.0148. In y, 50 to 150 is 101 pixels, so the zoom stays 2; y counts upwards, so the centre
    // is 49.5 / 200 = 0.2475 and the offset -0.005.
    RunSequences({
        {"half the width in the middle: x zoom 101 / 50, the middle stays in the middle",
         kSelectorSize,
         16.0f,
         kUnzoomed,
         {{LeftDown, {25, 0}, 1, 0, {25, 0, 1, 1}, kUnzoomed},
          {Drag, {74, 100}, 1, 0, {25, 0, 50, 101}, kUnzoomed},
          {LeftUp, {74, 100}, 1, 1, {74, 100, 0, 0}, {}}},
         {2.02f, 0.5f, 1.0f, 0.0f}},
        {"the right half: the offset brings its centre to the middle",
         kSelectorSize,
         16.0f,
         kUnzoomed,
         {{LeftDown, {50, 0}, 1, 0, {50, 0, 1, 1}, {}},
          {Drag, {99, 100}, 1, 0, {50, 0, 50, 101}, {}},
          {LeftUp, {99, 100}, 1, 1, {99, 100, 0, 0}, {}}},
         {2.02f, 0.995098f, 1.0f, 0.0f}},
        {"dragged up and left: both corners included, the same view as the same rectangle dragged down",
         kSelectorSize,
         16.0f,
         kUnzoomed,
         {{LeftDown, {74, 100}, 1, 0, {74, 100, 1, 1}, {}},
          {Drag, {25, 0}, 1, 0, {25, 0, 50, 101}, {}},
          {LeftUp, {25, 0}, 1, 1, {25, 0, 0, 0}, {}}},
         {2.02f, 0.5f, 1.0f, 0.0f}},
        {"one pixel wide: the x zoom stays and, at zoom 1, the x offset too",
         kSelectorSize,
         16.0f,
         {1.0f, 0.3f, 1.0f, 0.0f},
         {{LeftDown, {30, 0}, 1, 0, {30, 0, 1, 1}, {}},
          {Drag, {30, 100}, 1, 0, {30, 0, 1, 101}, {}},
          {LeftUp, {30, 100}, 1, 1, {30, 100, 0, 0}, {}}},
         {1.0f, 0.3f, 1.0f, 0.0f}},
        {"a zoom param with maximum 4 asked for 10.1 holds 4, the offset is computed for 4",
         kSelectorSize,
         4.0f,
         kUnzoomed,
         {{LeftDown, {40, 0}, 1, 0, {40, 0, 1, 1}, {}},
          {Drag, {49, 100}, 1, 0, {40, 0, 10, 101}, {}},
          {LeftUp, {49, 100}, 1, 1, {49, 100, 0, 0}, {}}},
         {4.0f, 1.3f / 3.0f, 1.0f, 0.0f}},
        {"beyond the edges of the range: the release clamps to the range's pixels (x from -49, y to 150)",
         kSelectorSize,
         16.0f,
         {2.0f, 0.5f, 2.0f, 0.5f},
         {{LeftDown, {50, 50}, 1, 0, {50, 50, 1, 1}, {}},
          {Drag, {-80, 200}, 1, 0, {-80, 50, 131, 151}, {}},
          {LeftUp, {-80, 200}, 1, 1, {-80, 200, 0, 0}, {}}},
         {2.0f * 101.0f / 100.0f, 0.0148039f, 2.0f, -0.005f}},
        {"a second selection zooms further from the first view",
         kSelectorSize,
         16.0f,
         kUnzoomed,
         {{LeftDown, {25, 0}, 1, 0, {25, 0, 1, 1}, {}},
          {Drag, {74, 100}, 1, 0, {25, 0, 50, 101}, {}},
          {LeftUp, {74, 100}, 1, 1, {74, 100, 0, 0}, {}},
          {LeftDown, {25, 0}, 2, 1, {25, 0, 1, 1}, {}},
          {Drag, {74, 100}, 2, 1, {25, 0, 50, 101}, {}},
          {LeftUp, {74, 100}, 2, 2, {74, 100, 0, 0}, {}}},
         {2.02f * 2.02f, 0.5f, 1.0f, 0.0f}},
    });
}

// Both resets land on the params' defaults, which equal kUnzoomed. The Alt press completes its
// gesture at once, so the release that follows must add neither a begin nor an end. The right
// press only opens the gesture, and the view holds until the release.
TEST(XYZoomSelectorMouseControl, AltClickAndRightClickResetTheZoomAsOneGesture) {
    RunSequences({
        {"Alt + left click: begun, reset and ended at the press; no frame",
         kSelectorSize,
         16.0f,
         kZoomed,
         {{AltLeftDown, {10, 10}, 1, 1, kNoFrame, kUnzoomed}, {LeftUp, {10, 10}, 1, 1, kNoFrame, kUnzoomed}},
         kUnzoomed},
        {"right click: begun at the press, reset and ended at the release",
         kSelectorSize,
         16.0f,
         kZoomed,
         {{RightDown, {10, 10}, 1, 0, kNoFrame, kZoomed}, {RightUp, {10, 10}, 1, 1, kNoFrame, kUnzoomed}},
         kUnzoomed},
    });
}

// A release acts only when a press has left a gesture open. The counts stay at 0 for a lone
// release, and an Alt press leaves nothing open, so releases after it keep the counts at 1 and the
// view reset.
TEST(XYZoomSelectorMouseControl, ReleasesWithoutTheirPressChangeNothing) {
    RunSequences({
        {"left release", kSelectorSize, 16.0f, kZoomed, {{LeftUp, {50, 50}, 0, 0, kNoFrame, kZoomed}}, kZoomed},
        {"right release", kSelectorSize, 16.0f, kZoomed, {{RightUp, {50, 50}, 0, 0, kNoFrame, kZoomed}}, kZoomed},
        {"left release after an Alt + click's",
         kSelectorSize,
         16.0f,
         kZoomed,
         {{AltLeftDown, {10, 10}, 1, 1, kNoFrame, kUnzoomed},
          {LeftUp, {10, 10}, 1, 1, kNoFrame, kUnzoomed},
          {LeftUp, {10, 10}, 1, 1, kNoFrame, kUnzoomed}},
         kUnzoomed},
    });
}

// One axis without room to zoom holds back both: in the first row x has 101 pixels and 51
// selected, yet its zoom stays 3. Starting from kZoomed makes an unwanted write or reset visible,
// and the end count of 1 shows that the params are not left capturing.
TEST(XYZoomSelectorMouseControl, AnAreaTooSmallToZoomStillEndsTheGesture) {
    RunSequences({
        {"one pixel high",
         {101, 1},
         16.0f,
         kZoomed,
         {{LeftDown, {10, 0}, 1, 0, {10, 0, 1, 1}, kZoomed},
          {Drag, {60, 0}, 1, 0, {10, 0, 51, 1}, kZoomed},
          {LeftUp, {60, 0}, 1, 1, {60, 0, 0, 0}, kZoomed}},
         kZoomed},
        {"one pixel wide",
         {1, 101},
         16.0f,
         kZoomed,
         {{LeftDown, {0, 10}, 1, 0, {0, 10, 1, 1}, kZoomed},
          {Drag, {0, 60}, 1, 0, {0, 10, 1, 51}, kZoomed},
          {LeftUp, {0, 60}, 1, 1, {0, 60, 0, 0}, kZoomed}},
         kZoomed},
    });
}

// Positions run over size - 1 = 100 pixels, and y counts upwards: x is 75 / 100 and y is (100 -
// 25) / 100, both 0.75.
TEST(XYZoomSelectorMouseControl, WritesThePointersPlaceDuringTheDrag) {
    CSelectorBench bench(kSelectorSize, 16.0f, kUnzoomed);
    Orvik::GUI::IMouseTarget& target = bench.selector.GetUserMouseTarget();
    Deliver(target, LeftDown, {25, 75});
    Deliver(target, Drag, {75, 25});
    EXPECT_FLOAT_EQ(bench.xParam.GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(bench.yParam.GetValue(), 0.75f);
    Deliver(target, Drag, {150, 50}); // outside: the frame follows, the positions stay
    EXPECT_FLOAT_EQ(bench.xParam.GetValue(), 0.75f);
    // The frame is not clipped to the selector: 25 to 150 is 126 pixels wide, and 50 to 75 is 26
    // high, both ends counted.
    EXPECT_EQ(bench.Selection(), C2DRectangle(25, 50, 126, 26));
}

// Converting a float outside the int range to int is undefined in C++, so the pixel bounds have to
// be limited before they become ints.
TEST(XYZoomSelectorMouseControl, ZoomsBeyondTheIntRangeSaturateThePixelBounds) {
    // At zoom 1e30 the range's pixels run far past the int range on both sides; the pointer is
    // inside them and the zoom grows by 101 / 10.
    CSelectorBench bench(kSelectorSize, FLT_MAX, {1e30f, 0.5f, 1.0f, 0.0f});
    Orvik::GUI::IMouseTarget& target = bench.selector.GetUserMouseTarget();
    Deliver(target, LeftDown, {40, 0});
    Deliver(target, Drag, {49, 100});
    Deliver(target, LeftUp, {49, 100});
    const SView view = bench.View();
    EXPECT_FLOAT_EQ(view.xZoom, 1e30f * 10.1f);
    // At this zoom a move of a few pixels is a vanishing part of the range, so the offset stays at
    // the middle.
    EXPECT_NEAR(view.xOffset, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(view.yZoom, 1.0f);
    // The gesture must also be closed at the release, not just the values written.
    EXPECT_FALSE(bench.selector.GetXZoomControl().IsCapturing());
}

// The expected log has no right button down or up, since the control keeps those for its reset,
// while right click and right double click do go on. The last entry is the separate Alt press,
// which is passed on although it also resets the zoom.
TEST(XYZoomSelectorMouseControl, PassesOnAllButTheRightButton) {
    CSelectorBench bench(kSelectorSize, 16.0f, kUnzoomed);
    CPadRecordingTarget next;
    // A second control on the same selector, built here so that the next target can be a recorder.
    // That target is declared first and so outlives the control.
    CGUIXYZoomSelectorMouseControl control(&next, bench.selector);
    PadTest::SendEveryMouseEvent(control, {7, 9});
    control.OnLeftButtonDown(CPadTestMouseEvent({7, 9}, true));
    EXPECT_EQ(next.log, (std::vector<std::string>{"LeftButtonDown 7,9", "LeftButtonUp 7,9", "LeftClick 7,9",
                                                  "LeftDoubleClick 7,9", "RightClick 7,9", "RightDoubleClick 7,9",
                                                  "MouseEnter 7,9", "MouseMove 7,9", "MouseHover 7,9", "MouseLeave",
                                                  "MouseDrag 7,9", "MouseWheel", "LeftButtonDown 7,9"}));
}

} // namespace
