// Tests of the layout cells of light and native widgets: the size measured once, showing and hiding
// with the hierarchy, the frame of a native widget, and where the widget and its inner cells go.
#include "Orvik/GUI/WidgetLayoutCells.h"

#include "Orvik/GUI/WidgetAdapter.h"

#include "../Layout/LayoutTestCell.h"
#include "GUITestLightWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

using namespace Orvik::GUI;
using GUITest::CTestLightWidget;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Layout::CGroupLayoutCell;
using Orvik::Layout::CLayoutOptions;
using Orvik::Layout::Testing::CTestLayoutCell;

namespace {

class WidgetLayoutCells : public GUITest::CGUIWindowTest {
protected:
    WidgetLayoutCells() : topLevel(TopLevel()) {}
    ~WidgetLayoutCells() override {
        widget.DestroyHandle();
        panel.DestroyHandle();
    }

    // A native widget of 50 x 40 with a client edge, in a panel with a client edge in the top-level
    // window.
    bool CreateFramedWidget() {
        panel.SetSize({200, 200});
        widget.SetSize({50, 40});
        return panel.CreateControlWindow(WS_EX_CLIENTEDGE, "Button", "", WS_CHILD | WS_VISIBLE,
                                         WidgetFromHandle(topLevel)) &&
               widget.CreateControlWindow(WS_EX_CLIENTEDGE, "Button", "", WS_CHILD | WS_VISIBLE, &panel);
    }

    HWND topLevel;
    GUITest::CRecordingWidget panel;
    GUITest::CRecordingWidget widget;
};

} // namespace

TEST_F(WidgetLayoutCells, ALightWidgetCellMeasuresItsWidgetOnceAndPlacesIt) {
    CTestLightWidget light({30, 15});
    CLightWidgetLayoutCell cell(&light, 2, 3, 4, Orvik::Layout::kHorizontal);
    EXPECT_EQ(cell.GetFixedSize(), C2DSize(30, 15));
    EXPECT_FALSE(cell.IsAutoWidth());
    EXPECT_FALSE(cell.IsAutoHeight());
    EXPECT_TRUE(cell.IsWidgetVisible());
    CTestLayoutCell inner({5, 5});
    cell.AddCell(&inner, CLayoutOptions(), false);

    light.content.SetSize({40, 25}); // before the first measuring: this size is taken
    CGroupLayoutCell outer(0, 0, 10, 20, 0, Orvik::Layout::kVertical);
    outer.AddCell(&cell, CLayoutOptions(), false);
    outer.SetLayoutEnabled(true);
    EXPECT_EQ(cell.GetSize(), C2DSize(40, 25));
    EXPECT_EQ(light.GetPosition(), C2DPoint(10, 20));
    EXPECT_EQ(light.GetSize(), C2DSize(40, 25));
    EXPECT_EQ(inner.arranged, C2DPoint(2, 10)); // in the widget's own coordinates, centred vertically

    // Later changes of the widget are not read again ...
    light.content.SetSize({60, 60});
    cell.UpdateLayout();
    EXPECT_EQ(cell.GetSize(), C2DSize(40, 25));
    // ... an equal fixed size lays nothing out, another one does.
    light.SetPosition({99, 99});
    cell.SetFixedSize({40, 25});
    EXPECT_EQ(light.GetPosition(), C2DPoint(99, 99));
    cell.SetFixedSize({50, 30});
    EXPECT_EQ(light.GetPosition(), C2DPoint(10, 20));
    EXPECT_EQ(light.GetSize(), C2DSize(50, 30));
    // With auto width the content decides.
    cell.SetAutoWidth(true);
    EXPECT_EQ(cell.GetSize(), C2DSize(2 * 2 + 5, 30));
}

TEST_F(WidgetLayoutCells, AHiddenParentGroupHidesTheWidgetWhateverItsFlag) {
    CTestLightWidget light({30, 15});
    CLightWidgetLayoutCell cell(&light, 0, 0, 0, Orvik::Layout::kHorizontal);
    CGroupLayoutCell outer(0, 0, 0, 0, 0, Orvik::Layout::kVertical);
    CGroupLayoutCell root(0, 0, 0, 0, 0, Orvik::Layout::kVertical);
    outer.AddCell(&cell, CLayoutOptions(), false);
    root.AddCell(&outer, CLayoutOptions(), false);
    root.SetLayoutEnabled(true);
    EXPECT_TRUE(light.IsShown());
    outer.SetVisible(false);
    cell.Arrange({0, 0});
    EXPECT_FALSE(light.IsShown());
    cell.SetWidgetVisible(true);
    EXPECT_FALSE(light.IsShown());
    outer.SetVisible(true);
    cell.SetWidgetVisible(true);
    EXPECT_TRUE(light.IsShown());
    cell.SetWidgetVisible(false);
    EXPECT_FALSE(light.IsShown());
    EXPECT_FALSE(cell.IsWidgetVisible());
    root.ClearCells();
    outer.ClearCells();
}

TEST_F(WidgetLayoutCells, ANativeWidgetCellGrowsByTheFrameAndPlacesItsCellsInTheClientArea) {
    ASSERT_TRUE(CreateFramedWidget());
    const C2DRectangle client = widget.GetClientRectangle();
    const C2DSize window = widget.GetSize();
    ASSERT_GT(client.x, 0) << "the client edge gives a frame";
    const int frameWidth = window.width - client.x - client.width;
    const int frameHeight = window.height - client.y - client.height;

    CWidgetLayoutCell cell(&widget, 3, 4, 5, Orvik::Layout::kHorizontal);
    EXPECT_EQ(cell.GetFixedSize(), C2DSize(50, 40));
    CTestLayoutCell first({20, 10});
    CTestLayoutCell second({6, 12});
    cell.AddCell(&first, CLayoutOptions(), false);
    cell.AddCell(&second, CLayoutOptions(), false);
    cell.SetAutoWidth(true);
    CGroupLayoutCell outer(0, 0, 10, 20, 0, Orvik::Layout::kVertical);
    outer.AddCell(&cell, CLayoutOptions(), false);
    outer.SetLayoutEnabled(true);
    // Content: margins 3 and 4, spacing 5: 3 + 20 + 5 + 6 + 3 wide, placed at the client origin, and
    // the frame right of the client area; the height stays fixed.
    EXPECT_EQ(cell.GetSize(), C2DSize(client.x + 37 + frameWidth, 40));
    EXPECT_EQ(widget.GetSize(), C2DSize(client.x + 37 + frameWidth, 40));
    // The cells are placed in the panel's client coordinates; the window goes where they say.
    const C2DRectangle panelClient = panel.GetClientRectangle();
    ASSERT_GT(panelClient.x, 0);
    EXPECT_EQ(widget.GetPositionInParentWindow(), C2DPoint(10 - panelClient.x, 20 - panelClient.y));
    // The inner cells sit in the client area: after the margin across, centred in the client height.
    EXPECT_EQ(widget.GetClientRectangle().height, 40 - client.y - frameHeight);
    EXPECT_EQ(first.arranged, C2DPoint(client.x + 3, client.y + (client.height - 10) / 2));
    EXPECT_EQ(second.arranged, C2DPoint(client.x + 3 + 20 + 5, client.y + (client.height - 12) / 2));

    cell.RemoveContentCell(&second);
    EXPECT_FALSE(second.HasParent());
    EXPECT_EQ(cell.GetSize(), C2DSize(client.x + 26 + frameWidth, 40));
    cell.ClearCells();
    EXPECT_FALSE(first.HasParent());
    outer.ClearCells();
}

TEST_F(WidgetLayoutCells, ANativeCellWithAutoHeightGrowsByTheVerticalFrame) {
    ASSERT_TRUE(CreateFramedWidget());
    const C2DRectangle client = widget.GetClientRectangle();
    const int frameHeight = widget.GetSize().height - client.y - client.height;
    {
        CWidgetLayoutCell cell(&widget, 0, 2, 0, Orvik::Layout::kVertical);
        CTestLayoutCell inner({8, 9});
        cell.AddCell(&inner, CLayoutOptions(), false);
        cell.SetAutoHeight(true);
        cell.SetLayoutEnabled(true);
        EXPECT_EQ(cell.GetSize(), C2DSize(50, client.y + 9 + 2 * 2 + frameHeight));
        cell.ClearCells();
    } // the cell goes while enabled: taking its content group out lays nothing out
}
