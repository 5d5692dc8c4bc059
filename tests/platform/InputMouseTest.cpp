// Tests of the injected mouse input: which window a press reaches through the hit test, capture,
// double clicks, activation by a press, the wheel, hover and leave tracking, and scroll requests.
#include "WindowTestSupport.h"

#include <algorithm>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

constexpr const char* MouseDoubleClickClass = "OrvikInputDoubleClickWindow";

// Adds to the message fixture a window class that takes double clicks, and helpers that click at
// screen points and pick out recorded messages. Input is reset around each test, so pointer,
// buttons and click history do not carry over.
class InputMouse : public CMessageTest {
protected:
    InputMouse() {
        Desktop::ResetInput();
        WNDCLASSA windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = RecordingProcedure;
        windowClass.lpszClassName = MouseDoubleClickClass;
        // The result is ignored because the constructor runs for each test: registering a name
        // that is still registered fails and leaves the earlier class in use.
        RegisterClassA(&windowClass);
    }
    ~InputMouse() override {
        // The capture test ends with its capture still set, so it is given up here.
        ReleaseCapture();
        Desktop::ResetInput();
    }

    // The rectangle is in screen coordinates with right and bottom exclusive. The default style
    // has no frame, so the client origin is the rectangle's corner: a press at (250, 250) in a
    // window at (100, 100) has client position (150, 150).
    HWND Popup(RECT rect, const char* className = RecordingClass, DWORD style = WS_POPUP | WS_VISIBLE) {
        return CreateWindowExA(0, className, "popup", style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    }

    // The recorded messages of one number, in order.
    static std::vector<SReceived> Of(UINT message) {
        std::vector<SReceived> found;
        for (const SReceived& received : Received()) {
            if (received.message == message)
                found.push_back(received);
        }
        return found;
    }

    // A press and release at a screen point, each followed by the thread's messages.
    static void ClickAt(POINT screen, Desktop::EButton button = Desktop::EButton::Left) {
        Desktop::PressButton(button, screen);
        DispatchAll();
        Desktop::ReleaseButton(button);
        DispatchAll();
    }
};

TEST_F(InputMouse, APressReachesTheWindowThatTheHitTestFinds) {
    HWND below = Popup({380, 380, 600, 600});
    HWND main = Popup({100, 100, 400, 400});
    // Child rectangles are relative to the parent's client area, so this one covers 110 to 210 on
    // the screen in both directions and the sibling covers 150 to 250. (170, 170) lies in both,
    // (120, 120) just in this one.
    HWND transparent = Child(main, WS_CHILD | WS_VISIBLE, {10, 10, 110, 110});
    HWND sibling = Child(main, WS_CHILD | WS_VISIBLE, {50, 50, 150, 150});
    HWND disabled = Child(main, WS_CHILD | WS_VISIBLE | WS_DISABLED, {200, 200, 260, 260});
    Child(main, WS_CHILD, {200, 100, 260, 160}); // hidden
    // On the screen this child would span x from 350 to 500, but its parent ends at 400. (360,
    // 390) hits it, while (450, 410) falls in the cut-off part and reaches the popup below at (450
    // - 380, 410 - 380) = (70, 30).
    HWND outside = Child(main, WS_CHILD | WS_VISIBLE, {250, 280, 400, 330});
    HWND above = Popup({350, 50, 700, 200});
    HWND framed = Popup({800, 100, 1100, 400}, RecordingClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The case of the disabled child would pass without testing anything if the child did not
    // exist.
    ASSERT_NE(disabled, nullptr);
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == transparent && message == WM_NCHITTEST)
            return HTTRANSPARENT;
        return std::nullopt;
    };
    // The frame of the overlapped window takes 8 pixels at the left and 31 at the top, so (900,
    // 200) in the window at (800, 100) becomes (92, 69). The client point of the caption and
    // no-window cases is not compared.
    struct SCase {
        const char* what;
        POINT screen;
        HWND expected; // null: nothing gets the press
        LRESULT code;
        POINT client;
    } cases[] = {
        {"a transparent child passes to the sibling below", {170, 170}, sibling, HTCLIENT, {20, 20}},
        {"a transparent child passes to its parent", {120, 120}, main, HTCLIENT, {20, 20}},
        {"a disabled child is skipped", {330, 330}, main, HTCLIENT, {230, 230}},
        {"a hidden child is skipped", {330, 230}, main, HTCLIENT, {230, 130}},
        {"a child inside its parent", {360, 390}, outside, HTCLIENT, {10, 10}},
        {"a child's part outside its parent is not it", {450, 410}, below, HTCLIENT, {70, 30}},
        {"the upper of two overlapping windows", {375, 150}, above, HTCLIENT, {25, 100}},
        {"the parent's own client area", {250, 250}, main, HTCLIENT, {150, 150}},
        {"a caption", {900, 110}, framed, HTCAPTION, {}},
        {"a framed window's client area", {900, 200}, framed, HTCLIENT, {92, 69}},
        {"no window", {1500, 900}, nullptr, HTNOWHERE, {}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        Received().clear();
        ClickAt(test.screen);
        std::vector<SReceived> cursors = Of(WM_SETCURSOR);
        // The high word of WM_SETCURSOR's lParam names the mouse message that caused it and the
        // low word the hit-test code. Entries caused by moves or the release are dropped.
        std::erase_if(cursors, [](const SReceived& cursor) { return HIWORD(cursor.lParam) != WM_LBUTTONDOWN; });
        const std::vector<SReceived> presses = Of(WM_LBUTTONDOWN);
        if (test.expected == nullptr) {
            EXPECT_TRUE(cursors.empty());
            EXPECT_TRUE(presses.empty());
            continue;
        }
        ASSERT_FALSE(cursors.empty());
        // Default handling offers WM_SETCURSOR to the parent as well, so a child's press can leave
        // several entries. The first one shows which window was hit.
        EXPECT_EQ(cursors.front().window, test.expected);
        EXPECT_EQ(cursors.front().wParam, reinterpret_cast<WPARAM>(test.expected));
        EXPECT_EQ(LOWORD(cursors.front().lParam), static_cast<WORD>(test.code));
        EXPECT_EQ(HIWORD(cursors.front().lParam), WM_LBUTTONDOWN);
        // A press on the caption belongs to the non-client area, so it must not appear as
        // WM_LBUTTONDOWN.
        if (test.code != HTCLIENT) {
            EXPECT_TRUE(presses.empty());
            continue;
        }
        ASSERT_EQ(presses.size(), 1U);
        EXPECT_EQ(presses[0].window, test.expected);
        EXPECT_EQ(GET_X_LPARAM(presses[0].lParam), test.client.x);
        EXPECT_EQ(GET_Y_LPARAM(presses[0].lParam), test.client.y);
        EXPECT_EQ(presses[0].wParam, MK_LBUTTON);
        const std::vector<SReceived> releases = Of(WM_LBUTTONUP);
        ASSERT_EQ(releases.size(), 1U);
        EXPECT_EQ(releases[0].wParam, 0U) << "the flags after the release";
    }
}

TEST_F(InputMouse, UnderCaptureTheCaptureWindowGetsNegativeCoordinatesAndNoSetCursor) {
    HWND main = Popup({100, 100, 400, 400});
    HWND child = Child(main, WS_CHILD | WS_VISIBLE, {50, 50, 150, 150});
    HWND other = Popup({500, 100, 700, 300});
    SetCapture(child);
    Received().clear();
    // The capturing child has its client origin at (150, 150), so this point, above and left of
    // it, becomes (120 - 150, 95 - 150) = (-30, -55). The press below names no point and happens
    // where the pointer is.
    Desktop::MoveMouse({120, 95});
    Desktop::PressButton(Desktop::EButton::Right);
    DispatchAll();
    EXPECT_TRUE(Of(WM_SETCURSOR).empty());
    const std::vector<SReceived> moves = Of(WM_MOUSEMOVE);
    const std::vector<SReceived> presses = Of(WM_RBUTTONDOWN);
    ASSERT_EQ(moves.size(), 1U);
    ASSERT_EQ(presses.size(), 1U);
    EXPECT_EQ(presses[0].window, child);
    // GET_X_LPARAM keeps the sign; LOWORD would give 65506 instead of -30.
    EXPECT_EQ(GET_X_LPARAM(presses[0].lParam), -30);
    EXPECT_EQ(GET_Y_LPARAM(presses[0].lParam), -55);
    EXPECT_EQ(presses[0].wParam, MK_RBUTTON);
    Desktop::MoveMouse({600, 200}); // over another window: still the capture's
    DispatchAll();
    EXPECT_EQ(Of(WM_MOUSEMOVE).back().window, child);
    // Hit-test messages are included because under capture the window beneath the pointer is not
    // even asked.
    for (const SMessage& message : Recorded({WM_MOUSEMOVE, WM_SETCURSOR, WM_NCHITTEST}))
        EXPECT_NE(message.window, other);
}

// Both limits are inclusive: 500 ms and 2 pixels still make a double click, 501 ms or 3 pixels
// make a plain press.
TEST_F(InputMouse, DoubleClicksNeedTheClassStyleTheTimeAndTheDistance) {
    struct SCase {
        const char* what;
        bool classDoubles;
        ULONGLONG delay;
        int dx;
        UINT second;
    } cases[] = {
        {"at once", true, 0, 0, WM_LBUTTONDBLCLK},
        {"at the limits", true, 500, 2, WM_LBUTTONDBLCLK},
        {"too late", true, 501, 0, WM_LBUTTONDOWN},
        {"too far", true, 0, 3, WM_LBUTTONDOWN},
        {"a class without CS_DBLCLKS", false, 0, 0, WM_LBUTTONDOWN},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Without this, the last press of one case could pair with the first press of the next,
        // which falls on the same point.
        Desktop::ResetInput();
        HWND window = Popup({100, 100, 300, 300}, test.classDoubles ? MouseDoubleClickClass : RecordingClass);
        ClickAt({150, 150});
        Desktop::AdvanceTime(test.delay);
        // The first click is dropped from the record so that just the second press is judged.
        Received().clear();
        ClickAt({150 + test.dx, 150});
        EXPECT_EQ(RecordedFor(window).size() >= 2, true);
        const std::vector<UINT> got = RecordedFor(window);
        EXPECT_NE(std::find(got.begin(), got.end(), test.second), got.end());
        // The double-click message must be present exactly when the case expects it.
        EXPECT_EQ(Of(WM_LBUTTONDBLCLK).empty(), test.second != WM_LBUTTONDBLCLK);
        DestroyWindow(window);
    }
}

TEST_F(InputMouse, AThirdPressIsAPlainPressAndAnotherButtonStartsAfresh) {
    HWND window = Popup({100, 100, 300, 300}, MouseDoubleClickClass);
    std::vector<UINT> presses;
    hook = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
            message == WM_RBUTTONDBLCLK)
            presses.push_back(message);
        return std::nullopt;
    };
    // No time is added between the clicks, so every press is near enough to the one before. A
    // double click uses up its pair, which gives down, double, down, double. The first right press
    // is plain because the press before it was the left button's.
    for (int press = 0; press < 4; ++press)
        ClickAt({150, 150});
    ClickAt({150, 150}, Desktop::EButton::Right);
    ClickAt({150, 150}, Desktop::EButton::Right);
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK,
                                          WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}));
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(InputMouse, APressInAnotherTopLevelWindowActivatesItAndTakesTheFocus) {
    HWND first = Popup({100, 100, 300, 300});
    HWND edit = Child(first, WS_CHILD | WS_VISIBLE, {10, 10, 100, 40});
    HWND second = Popup({400, 100, 600, 300});
    HWND control = Child(second, WS_CHILD | WS_VISIBLE, {10, 10, 100, 40});
    // The second popup was created last, so focus is put into the first one to make it active
    // before the click.
    SetFocus(edit);
    ASSERT_EQ(GetActiveWindow(), first);
    Received().clear();
    // This point is (100, 100) in the second popup's client area, outside its control, so the
    // popup itself gets the press.
    ClickAt({500, 200});
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(Recorded({WM_KILLFOCUS}), (std::vector<SMessage>{{edit, WM_KILLFOCUS}}));
    const std::vector<SMessage> order = Recorded({WM_ACTIVATE, WM_LBUTTONDOWN});
    // At least three entries: the first window losing activation, the second gaining it, then the
    // press. Activation must be finished before the press arrives.
    ASSERT_GE(order.size(), 3U);
    EXPECT_EQ(order.front(), (SMessage{first, WM_ACTIVATE}));
    EXPECT_EQ(order.back(), (SMessage{second, WM_LBUTTONDOWN}));
    EXPECT_TRUE(IsChild(second, GetFocus()) || GetFocus() == second);
    // A press in the active window moves no focus: controls take it themselves.
    SetFocus(second);
    Received().clear();
    // This point lies in the control, which spans (410, 110) to (500, 140). The control gets the
    // press while the focus stays on its parent.
    ClickAt({420, 120});
    EXPECT_EQ(GetFocus(), second);
    EXPECT_TRUE(Recorded({WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATE}).empty());
    EXPECT_EQ(Of(WM_LBUTTONDOWN).front().window, control);
}

TEST_F(InputMouse, TheWheelReachesTheFocusWindowWithTheScreenPosition) {
    HWND top = Popup({100, 100, 300, 300});
    HWND focus = Child(top, WS_CHILD | WS_VISIBLE, {10, 10, 100, 40});
    SetFocus(focus);
    // The pointer rests in the popup but outside the focused child, which shows that the wheel
    // follows the focus and not the pointer. The position stays in screen coordinates, unlike that
    // of the button messages.
    Desktop::MoveMouse({250, 260});
    Desktop::KeyDown(VK_CONTROL);
    // The Ctrl key-down is dispatched before the wheel turns, so that the wheel message reports
    // MK_CONTROL.
    DispatchAll();
    Received().clear();
    ASSERT_TRUE(Desktop::TurnWheel(-WHEEL_DELTA));
    DispatchAll();
    const std::vector<SReceived> wheels = Of(WM_MOUSEWHEEL);
    // Default handling passes an unused wheel message on to the parent, so more than one may be
    // recorded and the first is the one examined.
    ASSERT_FALSE(wheels.empty());
    EXPECT_EQ(wheels[0].window, focus);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(wheels[0].wParam), static_cast<int>(MK_CONTROL));
    EXPECT_EQ(GET_X_LPARAM(wheels[0].lParam), 250);
    EXPECT_EQ(GET_Y_LPARAM(wheels[0].lParam), 260);
    Desktop::KeyUp(VK_CONTROL);
}

TEST_F(InputMouse, HoverComesOnceAfterTheHoverTimeOfRest) {
    HWND window = Popup({100, 100, 300, 300});
    Desktop::MoveMouse({150, 150});
    DispatchAll();
    TRACKMOUSEEVENT request{sizeof request, TME_HOVER, window, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&request));
    Received().clear();
    // The default hover time is 400 ms here: 200 + 199 = 399 brings nothing and one more
    // millisecond brings the message. The small move does not restart the count, but the message
    // carries the new position, (151 - 100, 152 - 100) = (51, 52).
    Desktop::AdvanceTime(200);
    Desktop::MoveMouse({151, 152}); // inside the square: the rest goes on
    Desktop::AdvanceTime(199);
    EXPECT_TRUE(Of(WM_MOUSEHOVER).empty());
    Desktop::AdvanceTime(1);
    ASSERT_EQ(Of(WM_MOUSEHOVER).size(), 1U);
    EXPECT_EQ(GET_X_LPARAM(Of(WM_MOUSEHOVER)[0].lParam), 51);
    EXPECT_EQ(GET_Y_LPARAM(Of(WM_MOUSEHOVER)[0].lParam), 52);
    Desktop::AdvanceTime(2000);
    EXPECT_EQ(Of(WM_MOUSEHOVER).size(), 1U) << "hover tracking ends with its message";
    // A move out of the square starts the count again.
    ASSERT_TRUE(TrackMouseEvent(&request));
    Received().clear();
    Desktop::AdvanceTime(300);
    // From x = 151 to 160 is outside the square, so the 300 ms already passed are lost and a full
    // 400 ms must follow.
    Desktop::MoveMouse({160, 150});
    Desktop::AdvanceTime(399);
    EXPECT_TRUE(Of(WM_MOUSEHOVER).empty());
    Desktop::AdvanceTime(1);
    EXPECT_EQ(Of(WM_MOUSEHOVER).size(), 1U);
}

TEST_F(InputMouse, LeaveComesWhenThePointerMovesOntoAChildOrAtOnceWhenItIsElsewhere) {
    HWND window = Popup({100, 100, 300, 300});
    HWND child = Child(window, WS_CHILD | WS_VISIBLE, {100, 100, 150, 150});
    Desktop::MoveMouse({150, 150});
    DispatchAll();
    TRACKMOUSEEVENT request{sizeof request, TME_LEAVE, window, 0};
    ASSERT_TRUE(TrackMouseEvent(&request));
    Received().clear();
    Desktop::MoveMouse({160, 150});
    DispatchAll();
    EXPECT_TRUE(Of(WM_MOUSELEAVE).empty());
    // The child covers 200 to 250 on the screen in both directions. The pointer is still within
    // the parent's rectangle, but the child is another window, so the parent is left.
    Desktop::MoveMouse({210, 210}); // onto the child
    DispatchAll();
    EXPECT_EQ(Recorded({WM_MOUSELEAVE}), (std::vector<SMessage>{{window, WM_MOUSELEAVE}}));
    // The pointer enters and leaves again without a new request, so the count stays at one.
    Desktop::MoveMouse({150, 150});
    Desktop::MoveMouse({500, 500});
    DispatchAll();
    EXPECT_EQ(Of(WM_MOUSELEAVE).size(), 1U) << "leave tracking ended";
    // Asked while the pointer is elsewhere: at once.
    Received().clear();
    // The pointer is still at (500, 500) from the moves above, outside the window. The request
    // succeeds all the same and is answered with the leave message.
    ASSERT_TRUE(TrackMouseEvent(&request));
    DispatchAll();
    EXPECT_EQ(Recorded({WM_MOUSELEAVE}), (std::vector<SMessage>{{window, WM_MOUSELEAVE}}));
    EXPECT_TRUE(IsWindow(child));
}

TEST_F(InputMouse, TrackMouseEventRefusesAWrongSize) {
    HWND window = Popup({100, 100, 300, 300});
    // Just the size is wrong here, and below just the window is missing, so each refusal has a
    // single cause.
    TRACKMOUSEEVENT request{sizeof request - 8, TME_LEAVE, window, 0};
    EXPECT_FALSE(TrackMouseEvent(&request));
    request.cbSize = sizeof request;
    request.hwndTrack = nullptr;
    EXPECT_FALSE(TrackMouseEvent(&request));
}

TEST_F(InputMouse, ScrollRequestsArriveWithTheirCodesOnBarsAddedAfterCreation) {
    HWND window = Popup({100, 100, 300, 300});
    EXPECT_FALSE(Desktop::Scroll(window, SB_VERT, SB_LINEDOWN)) << "no bar yet";
    SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL);
    SCROLLINFO range{sizeof range, SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
    SetScrollInfo(window, SB_VERT, &range, FALSE);
    // -1 lies outside the range 0 to 100, so it shows if the hook did not see the thumb message.
    int trackSeen = -1;
    hook = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) {
            // The track position is read from inside the handler, while the thumb request is in
            // progress, as a window would do it.
            SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(window, SB_VERT, &info);
            trackSeen = info.nTrackPos;
        }
        return std::nullopt;
    };
    struct SCase {
        int bar;
        int request;
        int position;
        UINT message;
    } cases[] = {
        {SB_VERT, SB_LINEUP, 0, WM_VSCROLL},      {SB_VERT, SB_LINEDOWN, 0, WM_VSCROLL},
        {SB_VERT, SB_PAGEUP, 0, WM_VSCROLL},      {SB_VERT, SB_PAGEDOWN, 0, WM_VSCROLL},
        {SB_VERT, SB_THUMBTRACK, 42, WM_VSCROLL}, {SB_VERT, SB_THUMBPOSITION, 42, WM_VSCROLL},
        {SB_VERT, SB_TOP, 0, WM_VSCROLL},         {SB_VERT, SB_BOTTOM, 0, WM_VSCROLL},
        {SB_VERT, SB_ENDSCROLL, 0, WM_VSCROLL},   {SB_HORZ, SB_LINERIGHT, 0, WM_HSCROLL},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.request);
        Received().clear();
        ASSERT_TRUE(Desktop::Scroll(window, test.bar, test.request, test.position));
        // Nothing is dispatched after the request, so the message must have reached the window
        // before Scroll returned.
        const std::vector<SReceived> got = Of(test.message);
        ASSERT_EQ(got.size(), 1U);
        // The request is in the low word and the position in the high word: SB_THUMBTRACK, which
        // is 5, at 42 gives 42 * 65536 + 5 = 2752517. A zero lParam marks the window's own bar
        // rather than a scroll bar control.
        EXPECT_EQ(got[0].wParam, MAKEWPARAM(test.request, test.position));
        EXPECT_EQ(got[0].lParam, 0);
    }
    EXPECT_EQ(trackSeen, 42);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0) << "the window moves its own position";
}

TEST_F(InputMouse, TheMessagesCarryThePointerAndGetCursorPosAnswersIt) {
    Popup({100, 100, 300, 300});
    Desktop::MoveMouse({123, 145});
    MSG message{};
    // The filter takes just the mouse move from the queue and leaves other messages there. The
    // message is examined without being dispatched, and its pt is in screen coordinates like the
    // answer of GetCursorPos.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(message.pt.x, 123);
    EXPECT_EQ(message.pt.y, 145);
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 123);
    EXPECT_EQ(point.y, 145);
}

} // namespace
