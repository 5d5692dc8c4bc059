// Tests of the scrollable pane: scroll ranges that follow the content and the client size, scrolling
// that moves the content's window, the scroll-bar requests, the keys and the wheel, and the
// background it paints.
#include "Orvik/GUI/Widgets/ScrollablePane.h"
#include "Platform/Desktop/Images.h"

#include "../GUITestNativeWidget.h"
#include "../GUITestWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::GUI::Widgets::CScrollablePane;

namespace {

struct SPaneBar {
    int minimum = 0;
    int maximum = 0;
    UINT page = 0;
    int position = 0;
};

SPaneBar ReadPaneBar(HWND window, int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(window, bar, &info));
    return {info.nMin, info.nMax, info.nPage, info.nPos};
}

// A pane of 100 × 80 in a host widget that fills a top-level window, and a content of 300 × 400.
class ScrollablePanes : public GUITest::CGUIWindowTest {
protected:
    ScrollablePanes() : top(TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 240, 200})) {
        host.SetSize({240, 200});
        EXPECT_TRUE(host.CreateIn(top));
        pane.SetPosition({10, 10});
        pane.SetSize({100, 80});
        EXPECT_TRUE(pane.Create(host));
        content.SetSize({300, 400});
        EXPECT_TRUE(content.CreateIn(top));
    }
    ~ScrollablePanes() override {
        pane.SetContent(nullptr);
        Platform::Desktop::PumpUntilIdle();
    }

    // Both scroll bars, the content set and steps of 5 pixels across and 20 down.
    void ScrollableContent() {
        pane.EnableHorizontalScrollBar();
        pane.EnableVerticalScrollBar();
        pane.SetContent(&content);
        pane.SetHorizontalStep(5);
        pane.SetVerticalStep(20);
        Platform::Desktop::PumpUntilIdle();
    }

    int Vertical() { return ReadPaneBar(pane.GetHandle(), SB_VERT).position; }
    int Horizontal() { return ReadPaneBar(pane.GetHandle(), SB_HORZ).position; }
    // The content's place inside the pane, read from its window.
    C2DPoint ContentPlace() { return content.GetPositionInParentWindow(); }

    HWND top;
    GUITest::CRecordingWidget host;
    CScrollablePane pane;
    GUITest::CRecordingWidget content;
};

TEST_F(ScrollablePanes, RangesFollowTheContentSizeAndTheClientSize) {
    // Without content both ranges are empty.
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_VERT).maximum, 0);
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_HORZ).maximum, 0);

    pane.SetContent(&content);
    EXPECT_EQ(GetParent(content.GetHandle()), pane.GetHandle());
    EXPECT_EQ(ContentPlace(), C2DPoint(0, 0));
    SPaneBar vertical = ReadPaneBar(pane.GetHandle(), SB_VERT);
    const SPaneBar horizontal = ReadPaneBar(pane.GetHandle(), SB_HORZ);
    EXPECT_EQ(vertical.minimum, 0);
    EXPECT_EQ(vertical.maximum, 400); // the content size itself
    EXPECT_EQ(vertical.page, 80U);
    EXPECT_EQ(horizontal.maximum, 300);
    EXPECT_EQ(horizontal.page, 100U);

    // The content's size-changed event updates the ranges.
    content.SetSize({300, 500});
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_VERT).maximum, 500);

    // The pane's own size sets the pages (a vertical bar takes its width from the client area).
    pane.EnableVerticalScrollBar();
    pane.SetSize({120, 90});
    Platform::Desktop::PumpUntilIdle();
    vertical = ReadPaneBar(pane.GetHandle(), SB_VERT);
    EXPECT_EQ(vertical.maximum, 500);
    EXPECT_EQ(vertical.page, 90U);
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_HORZ).page, static_cast<UINT>(120 - GetSystemMetrics(SM_CXVSCROLL)));

    // Without content the ranges go back to 0.
    pane.SetContent(nullptr);
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_VERT).maximum, 0);
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_HORZ).maximum, 0);
    // The content no longer drives them.
    content.SetSize({300, 700});
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_VERT).maximum, 0);
}

TEST_F(ScrollablePanes, ContentOfTheSameSizeLeavesTheBarsAndNewContentKeepsThePositions) {
    ScrollableContent();
    pane.ScrollVertically(3);
    pane.ScrollHorizontally(4);
    ASSERT_EQ(Vertical(), 60);
    ASSERT_EQ(Horizontal(), 20);

    // A range set from elsewhere shows whether the pane touched the bars.
    SCROLLINFO marker{};
    marker.cbSize = sizeof(SCROLLINFO);
    marker.fMask = SIF_RANGE;
    marker.nMax = 999;
    SetScrollInfo(pane.GetHandle(), SB_VERT, &marker, TRUE);

    GUITest::CRecordingWidget sameSize;
    sameSize.SetSize({300, 400});
    ASSERT_TRUE(sameSize.CreateIn(top));
    pane.SetContent(&sameSize);
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_VERT).maximum, 999);
    // Placed at the top-left corner although the pane is scrolled; the positions stay.
    EXPECT_EQ(sameSize.GetPositionInParentWindow(), C2DPoint(0, 0));
    EXPECT_EQ(Vertical(), 60);
    EXPECT_EQ(Horizontal(), 20);
    // The former content no longer drives the bars.
    content.SetSize({300, 100});
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(ReadPaneBar(pane.GetHandle(), SB_VERT).maximum, 999);
    pane.SetContent(nullptr);
}

TEST_F(ScrollablePanes, ScrollingMovesTheContentWindowOnlyWhenThePositionChanges) {
    ScrollableContent();
    const SPaneBar vertical = ReadPaneBar(pane.GetHandle(), SB_VERT);
    const int lowest = vertical.maximum - static_cast<int>(vertical.page) + 1;

    content.messages.clear();
    pane.ScrollVertically(2);
    EXPECT_EQ(Vertical(), 40);
    EXPECT_EQ(ContentPlace(), C2DPoint(0, -40));
    EXPECT_EQ(std::count(content.messages.begin(), content.messages.end(), WM_MOVE), 1);

    pane.ScrollHorizontally(-1); // already at the left end
    pane.ScrollVertically(0);
    EXPECT_EQ(ContentPlace(), C2DPoint(0, -40));

    pane.ScrollVertically(1000); // kept inside the range by the platform
    EXPECT_EQ(Vertical(), lowest);
    EXPECT_EQ(ContentPlace(), C2DPoint(0, -lowest));
    content.messages.clear();
    pane.ScrollVertically(1); // at the end: nothing moves
    EXPECT_EQ(std::count(content.messages.begin(), content.messages.end(), WM_MOVE), 0);

    pane.ScrollPage(false);
    EXPECT_EQ(Vertical(), lowest - static_cast<int>(vertical.page));
    pane.ScrollHorizontally(3);
    EXPECT_EQ(ContentPlace(), C2DPoint(-15, -(lowest - static_cast<int>(vertical.page))));

    // Steps far beyond the int range saturate instead of wrapping round.
    pane.SetVerticalStep(0x7FFFFFFF);
    pane.ScrollVertically(-0x7FFFFFFF);
    EXPECT_EQ(Vertical(), 0);
    pane.ScrollVertically(0x7FFFFFFF);
    EXPECT_EQ(Vertical(), lowest);
}

TEST_F(ScrollablePanes, ContentFollowsAPositionThatTheRangePullsBack) {
    ScrollableContent();
    pane.ScrollVertically(1000);
    pane.ScrollHorizontally(1000);
    ASSERT_GT(Vertical(), 0);
    // A smaller content and a larger pane each pull the positions back into the new ranges; the
    // content stays where the positions say, so scrolling back reaches its top-left corner.
    struct SCase {
        C2DSize contentSize;
        C2DSize paneSize;
    };
    for (const SCase& test :
         {SCase{{300, 250}, {100, 80}}, SCase{{300, 250}, {150, 200}}, SCase{{50, 40}, {150, 200}}}) {
        content.SetSize(test.contentSize);
        pane.SetSize(test.paneSize);
        Platform::Desktop::PumpUntilIdle();
        EXPECT_EQ(ContentPlace(), C2DPoint(-Horizontal(), -Vertical()))
            << test.contentSize.height << " in " << test.paneSize.height;
    }
    content.SetSize({300, 400});
    pane.SetSize({100, 80});
    pane.ScrollVertically(1000);
    pane.ScrollHorizontally(1000);
    content.SetSize({120, 100});
    pane.ScrollVertically(-1000);
    pane.ScrollHorizontally(-1000);
    EXPECT_EQ(ContentPlace(), C2DPoint(0, 0));
}

TEST_F(ScrollablePanes, ScrollBarRequestsMoveThePosition) {
    ScrollableContent();
    const SPaneBar vertical = ReadPaneBar(pane.GetHandle(), SB_VERT);
    const SPaneBar horizontal = ReadPaneBar(pane.GetHandle(), SB_HORZ);
    const int verticalPage = static_cast<int>(vertical.page);
    const int horizontalPage = static_cast<int>(horizontal.page);
    const int verticalEnd = vertical.maximum - verticalPage + 1;
    const int horizontalEnd = horizontal.maximum - horizontalPage + 1;
    struct SCase {
        int bar;
        int start;
        int request;
        int thumb;
        int expected;
    };
    const SCase cases[] = {
        {SB_VERT, 100, SB_LINEUP, 0, 80},
        {SB_VERT, 100, SB_LINEDOWN, 0, 120},
        {SB_VERT, 100, SB_PAGEUP, 0, 100 - verticalPage},
        {SB_VERT, 100, SB_PAGEDOWN, 0, 100 + verticalPage},
        {SB_VERT, 100, SB_THUMBTRACK, 37, 37},
        {SB_VERT, 100, SB_THUMBPOSITION, 37, 100},
        {SB_VERT, 100, SB_ENDSCROLL, 0, 100},
        {SB_VERT, 100, SB_TOP, 0, 0},
        {SB_VERT, 100, SB_BOTTOM, 0, verticalEnd},
        {SB_VERT, 0, SB_LINEUP, 0, 0},
        {SB_HORZ, 50, SB_LINELEFT, 0, 45},
        {SB_HORZ, 50, SB_LINERIGHT, 0, 55},
        {SB_HORZ, 50, SB_PAGELEFT, 0, std::max(50 - horizontalPage, 0)},
        {SB_HORZ, 50, SB_PAGERIGHT, 0, 50 + horizontalPage},
        {SB_HORZ, 50, SB_THUMBTRACK, 12, 12},
        {SB_HORZ, 50, SB_THUMBPOSITION, 12, 50},
        {SB_HORZ, 50, SB_LEFT, 0, 0},
        {SB_HORZ, 50, SB_RIGHT, 0, horizontalEnd},
    };
    for (const SCase& test : cases) {
        // Start from the left or top and scroll to the start through the pane.
        pane.ScrollVertically(-100);
        pane.ScrollHorizontally(-100);
        if (test.bar == SB_VERT)
            pane.ScrollVertically(test.start / 20);
        else
            pane.ScrollHorizontally(test.start / 5);
        ASSERT_TRUE(Platform::Desktop::Scroll(pane.GetHandle(), test.bar, test.request, test.thumb));
        Platform::Desktop::PumpUntilIdle();
        const int position = test.bar == SB_VERT ? Vertical() : Horizontal();
        EXPECT_EQ(position, test.expected) << "bar " << test.bar << " request " << test.request;
        const C2DPoint place = ContentPlace();
        EXPECT_EQ(test.bar == SB_VERT ? place.y : place.x, -test.expected) << "request " << test.request;
    }
}

TEST_F(ScrollablePanes, ArrowAndPageKeysScrollByStepsAndPagesAlongAxesWithABar) {
    ScrollableContent();
    const int page = static_cast<int>(ReadPaneBar(pane.GetHandle(), SB_VERT).page);
    SetFocus(pane.GetHandle());
    struct SCase {
        int key;
        int repeat;
        int vertical;
        int horizontal;
    };
    const SCase cases[] = {
        {VK_DOWN, 3, 60, 0},          {VK_UP, 1, 40, 0},           {VK_RIGHT, 4, 40, 20},
        {VK_LEFT, 2, 40, 10},         {VK_NEXT, 1, 40 + page, 10}, {VK_NEXT, 5, 40 + 2 * page, 10},
        {VK_PRIOR, 1, 40 + page, 10},
    };
    for (const SCase& test : cases) {
        Platform::Desktop::KeyDown(test.key, test.repeat);
        Platform::Desktop::KeyUp(test.key);
        Platform::Desktop::PumpUntilIdle();
        EXPECT_EQ(Vertical(), test.vertical) << "key " << test.key;
        EXPECT_EQ(Horizontal(), test.horizontal) << "key " << test.key;
    }
    EXPECT_EQ(ContentPlace(), C2DPoint(-10, -(40 + page)));
}

TEST_F(ScrollablePanes, KeysOfAnAxisWithoutItsBarGoToTheParent) {
    pane.EnableVerticalScrollBar(); // vertical only
    pane.SetContent(&content);
    SetFocus(pane.GetHandle());
    host.messages.clear();
    for (int key : {VK_LEFT, VK_RIGHT, static_cast<int>('A')}) {
        Platform::Desktop::PressKey(key);
        Platform::Desktop::PumpUntilIdle();
    }
    EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), WM_KEYDOWN), 3);
    EXPECT_EQ(Horizontal(), 0);

    host.messages.clear();
    Platform::Desktop::PressKey(VK_DOWN);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), WM_KEYDOWN), 0);
    EXPECT_EQ(Vertical(), 1); // the default step
}

TEST_F(ScrollablePanes, WheelScrollsLinesWithAVerticalBarOnly) {
    pane.SetContent(&content);
    pane.SetVerticalStep(20);
    SetFocus(pane.GetHandle());
    Platform::Desktop::TurnWheel(-2 * WHEEL_DELTA); // towards the user: down
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(Vertical(), 0); // no bar: the wheel is not the pane's

    pane.EnableVerticalScrollBar();
    Platform::Desktop::TurnWheel(-2 * WHEEL_DELTA);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(Vertical(), 40);
    EXPECT_EQ(ContentPlace(), C2DPoint(0, -40));
    Platform::Desktop::TurnWheel(WHEEL_DELTA); // away from the user: up
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(Vertical(), 20);

    // A focused content lets the wheel through to its parent, the pane.
    SetFocus(content.GetHandle());
    Platform::Desktop::TurnWheel(-WHEEL_DELTA);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(Vertical(), 40);
}

TEST_F(ScrollablePanes, PaintsTheWindowColourAroundItsContent) {
    // A small content in the pane's corner that paints itself red (the fixture's content, which
    // covers the window unpainted, goes).
    content.DestroyHandle();
    GUITest::CRecordingWidget small;
    Orvik::Graphics::CColorDrawer red(Orvik::Graphics::CColor(220, 30, 30), true);
    small.graphics = &red;
    small.SetSize({30, 20});
    ASSERT_TRUE(small.CreateIn(top));
    pane.SetContent(&small);
    Platform::Desktop::PumpUntilIdle();
    std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(top);
    ASSERT_TRUE(image.has_value());
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/ScrollablePaneBackground.png");
    EXPECT_EQ(image->At(10 + 5, 10 + 5), RGB(220, 30, 30));            // the content
    EXPECT_EQ(image->At(10 + 60, 10 + 50), GetSysColor(COLOR_WINDOW)); // the pane around it
    pane.SetContent(nullptr);
}

} // namespace
