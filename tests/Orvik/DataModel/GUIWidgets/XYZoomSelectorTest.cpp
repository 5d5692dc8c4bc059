// Tests of the XY zoom selector hosted in a window, as a user meets it: the frame the user sees
// while dragging, the zoom the release leaves, and the resets by Alt + click and right click with
// their gestures.
#include "Orvik/DataModel/GUIWidgets/XYZoomSelector.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/Graphics/ColorDrawer.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

using namespace Orvik::DataModel::GUIWidgets;
using Orvik::Core::C2DPoint;

namespace {

constexpr COLORREF kFrameColour = RGB(255, 255, 255);
// What the selector lies over, as a graph would.
constexpr COLORREF kGraphColour = RGB(30, 40, 90);

// The params besides the fixture's, in a base of their own so that they outlive the hosted
// selector, which the fixture deletes in its destructor.
struct SSelectorParams {
    Orvik::DataModel::Objects::CCaptureParam yParam;
    Orvik::DataModel::Objects::CCaptureParam xZoom;
    Orvik::DataModel::Objects::CCaptureParam yZoom;
    Orvik::DataModel::Objects::CCaptureParam xOffset;
    Orvik::DataModel::Objects::CCaptureParam yOffset;
};

// The fixture's param (0 to 100) is x; y over the same range; zooms over [1, 16] at 1 and offsets
// over [0, 1] at 0, their defaults. The 101 x 101 selector lies at (0, 0) of an opaque area of the
// same size, which repaints what the frame leaves.
class XYZoomSelector : protected SSelectorParams, public GUITest::CLightWidgetFixture {
protected:
    XYZoomSelector() {
        using Orvik::DataModel::Objects::kParamTypeFloat;
        DescribeParam(yParam, kParamTypeFloat, 0.0f, 100.0f, 50.0f, 0.0f);
        DescribeParam(xZoom, kParamTypeFloat, 1.0f, 16.0f, 1.0f, 1.0f);
        DescribeParam(yZoom, kParamTypeFloat, 1.0f, 16.0f, 1.0f, 1.0f);
        DescribeParam(xOffset, kParamTypeFloat, 0.0f, 1.0f, 0.0f, 0.0f);
        DescribeParam(yOffset, kParamTypeFloat, 0.0f, 1.0f, 0.0f, 0.0f);
        auto* graph = new Orvik::GUI::LightWidgets::CGraphicsLightWidget(
            new Orvik::Graphics::CColorDrawer(Orvik::Graphics::CColor::FromColorRef(kGraphColour), false));
        graph->SetSize({101, 101});
        selector = new CGUIXYZoomSelector(param, yParam, xZoom, xOffset, yZoom, yOffset);
        selector->SetSize({101, 101});
        graph->AddChild(selector, true);
        Host(graph);
    }

    CGUIXYZoomSelector* selector = nullptr; // owned by the graph, owned by the host
};

TEST_F(XYZoomSelector, ShowsTheFrameWhileDraggingAndZoomsOnRelease) {
    OrvikTest::CEventCounter begins(xZoom.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(xZoom.GetEndCaptureEvent());
    Press({20, 30});
    MoveTo({70, 80});
    Capture("XYZoomSelectorDragging");
    // The outline from (20, 30) to (70, 80), both included; inside and outside it the window shows.
    for (const C2DPoint corner : {C2DPoint(20, 30), C2DPoint(70, 30), C2DPoint(20, 80), C2DPoint(70, 80)}) {
        SCOPED_TRACE(std::to_string(corner.x) + ", " + std::to_string(corner.y));
        EXPECT_EQ(PixelAt(corner), kFrameColour);
    }
    EXPECT_EQ(PixelAt({45, 30}), kFrameColour);
    EXPECT_EQ(PixelAt({45, 55}), kGraphColour);
    EXPECT_EQ(PixelAt({71, 55}), kGraphColour);
    EXPECT_EQ(PixelAt({10, 10}), kGraphColour);
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 0);
    // The pointer's place is written as it moves.
    EXPECT_FLOAT_EQ(param.GetValue(), 70.0f);
    EXPECT_FLOAT_EQ(yParam.GetValue(), 20.0f);

    Release();
    Capture("XYZoomSelectorReleased");
    EXPECT_EQ(PixelAt({20, 30}), kGraphColour);
    EXPECT_EQ(PixelAt({70, 80}), kGraphColour);
    EXPECT_EQ(ends.count, 1);
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 101.0f / 51.0f);
    EXPECT_FLOAT_EQ(yZoom.GetValue(), 101.0f / 51.0f);
}

TEST_F(XYZoomSelector, AltClickResetsTheZoomAtThePress) {
    xZoom.SetValue(4.0f);
    yOffset.SetValue(0.25f);
    OrvikTest::CEventCounter begins(xZoom.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(xZoom.GetEndCaptureEvent());
    MoveTo({50, 50});
    PressKey(Adapter().GetHandle(), VK_MENU, true);
    GUITest::PressAndPump();
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(yOffset.GetValue(), 0.0f);
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
    GUITest::ReleaseAndPump();
    PressKey(Adapter().GetHandle(), VK_MENU, false);
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(selector->GetSelectorGraphics().GetSelection(), Orvik::Core::C2DRectangle());
}

TEST_F(XYZoomSelector, RightClickResetsTheZoomAtTheRelease) {
    xZoom.SetValue(4.0f);
    xOffset.SetValue(0.5f);
    OrvikTest::CEventCounter begins(xOffset.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(xOffset.GetEndCaptureEvent());
    MoveTo({50, 50});
    GUITest::PressAndPump(Platform::Desktop::EButton::Right);
    EXPECT_EQ(begins.count, 1);
    EXPECT_FLOAT_EQ(xOffset.GetValue(), 0.5f);
    GUITest::ReleaseAndPump(Platform::Desktop::EButton::Right);
    EXPECT_EQ(ends.count, 1);
    EXPECT_FLOAT_EQ(xZoom.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(xOffset.GetValue(), 0.0f);
}

} // namespace
