// Tests of visibility, enabling, focus, activation and capture: messages only on a change, the
// return values, and where the focus goes when its window is hidden, disabled or left.
#include "WindowTestSupport.h"

#include <thread>

using namespace PlatformTest;

namespace {

// Drives windows through showing, enabling, focus, activation and capture, and compares the return
// values and the message log with the expected order. Focus, activation and capture are state of
// the thread that made the windows, so each step starts from what earlier calls left, including
// the activation that creating a visible top-level window brings. The log is cleared after the
// setup wherever messages are compared.
class WindowFocus : public CWindowTest {};

TEST_F(WindowFocus, ShowWindowSendsOnlyOnAChangeAndReturnsThePreviousVisibility) {
    HWND parent = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND child = Child(parent, WS_CHILD);
    struct SStep {
        int command;
        BOOL previous;
        std::vector<UINT> messages;
        // The wParam expected with WM_SHOWWINDOW. It is not looked at in rows that expect no
        // message.
        WPARAM shown;
    } steps[] = {
        {SW_SHOW, FALSE, {WM_SHOWWINDOW}, TRUE},           {SW_SHOWNA, TRUE, {}, 0},
        {SW_HIDE, TRUE, {WM_SHOWWINDOW}, FALSE},           {SW_HIDE, FALSE, {}, 0},
        {SW_SHOWNOACTIVATE, FALSE, {WM_SHOWWINDOW}, TRUE},
    };
    // The rows run in order on one child that starts hidden, so each previous value is the
    // visibility left by the row above.
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.command);
        Received().clear();
        EXPECT_EQ(ShowWindow(child, step.command), step.previous);
        EXPECT_EQ(RecordedFor(child), step.messages);
        // Without a message the log may be empty, and front() must not be called on it.
        if (!step.messages.empty()) {
            EXPECT_EQ(Received().front().wParam, step.shown);
        }
    }
}

TEST_F(WindowFocus, VisibleOnlyWhenEveryAncestorIsVisible) {
    HWND top = TopLevel(WS_POPUP);
    HWND child = Child(top);
    HWND grandchild = Child(child);
    // Only the top window lacks WS_VISIBLE here, yet that is enough to make the grandchild count
    // as not visible.
    EXPECT_EQ(IsWindowVisible(grandchild), 0);
    ShowWindow(top, SW_SHOWNA);
    EXPECT_EQ(IsWindowVisible(grandchild), 1);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(IsWindowVisible(grandchild), 0);
    EXPECT_NE(GetWindowLongA(grandchild, GWL_STYLE) & WS_VISIBLE, 0) << "its own flag stays";
    EXPECT_EQ(IsWindowVisible(nullptr), 0);
}

TEST_F(WindowFocus, EnableWindowSendsOnlyOnAChangeAndChildrenKeepTheirState) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND child = Child(top);
    Received().clear();
    EXPECT_FALSE(EnableWindow(top, TRUE)) << "was not disabled";
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(EnableWindow(top, FALSE));
    // The return value tells whether the window was disabled before the call, so the second call
    // returns TRUE. It changes nothing, which is why the two calls leave a single WM_ENABLE.
    EXPECT_TRUE(EnableWindow(top, FALSE));
    EXPECT_EQ(Recorded({WM_ENABLE}), (std::vector<SMessage>{{top, WM_ENABLE}}));
    EXPECT_EQ(Received().back().wParam, static_cast<WPARAM>(FALSE));
    EXPECT_FALSE(IsWindowEnabled(top));
    EXPECT_TRUE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(top, TRUE));
    EXPECT_EQ(Received().back().wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(WindowFocus, DisablingTheFocusWindowLeavesNoFocus) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, WS_CHILD | WS_VISIBLE);
    // SetFocus returns the window that had the focus. That is the top window, which got it when it
    // was created and activated.
    ASSERT_EQ(SetFocus(child), top);
    Received().clear();
    EnableWindow(top, FALSE);
    // The child loses the focus although it is its parent that is disabled, and it is told before
    // the parent gets WM_ENABLE.
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{child, WM_KILLFOCUS}, {top, WM_ENABLE}}));
    EXPECT_EQ(GetFocus(), nullptr);
    // The wParam of WM_KILLFOCUS names the window that gets the focus next; 0 means none does.
    EXPECT_EQ(Received().front().wParam, 0U);
}

TEST_F(WindowFocus, HidingAChildThatHoldsTheFocusGivesItToTheParent) {
    HWND tabControl = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND page = Child(tabControl, WS_CHILD | WS_VISIBLE);
    HWND edit = Child(page, WS_CHILD | WS_VISIBLE);
    SetFocus(edit);
    Received().clear();
    // The focus is in a descendant of the hidden page, not in the page itself. It goes to the
    // parent of the window being hidden, since the page can no longer hold it.
    EXPECT_TRUE(ShowWindow(page, SW_HIDE));
    EXPECT_EQ(Recorded(),
              (std::vector<SMessage>{{page, WM_SHOWWINDOW}, {edit, WM_KILLFOCUS}, {tabControl, WM_SETFOCUS}}));
    EXPECT_EQ(GetFocus(), tabControl);
}

TEST_F(WindowFocus, SetFocusRefusesDisabledWindowsAndOtherThreads) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND panel = Child(top, WS_CHILD | WS_VISIBLE);
    HWND button = Child(panel, WS_CHILD | WS_VISIBLE);
    HWND disabled = Child(top, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    ASSERT_EQ(GetFocus(), top);
    EnableWindow(panel, FALSE);
    Received().clear();
    EXPECT_EQ(SetFocus(button), nullptr) << "inside a disabled window";
    EXPECT_EQ(SetFocus(disabled), nullptr);
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x7777)), nullptr);
    // Preset to a non-null value, so the null checked after the join can only come from the call
    // on the other thread.
    HWND fromOtherThread = reinterpret_cast<HWND>(1);
    std::thread other([&] { fromOtherThread = SetFocus(top); });
    other.join();
    EXPECT_EQ(fromOtherThread, nullptr);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(GetFocus(), top);
}

TEST_F(WindowFocus, SetFocusIntoAnotherTopLevelWindowActivatesIt) {
    HWND first = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND second = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND target = Child(first, WS_CHILD | WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), second);
    Received().clear();
    EXPECT_EQ(SetFocus(target), second);
    // The focus moves in two stages. Activating the first window gives it the focus, and only then
    // does the child asked for take it over, so the first window gets WM_SETFOCUS and WM_KILLFOCUS
    // in turn.
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{second, WM_ACTIVATE},
                                                 {first, WM_ACTIVATE},
                                                 {second, WM_KILLFOCUS},
                                                 {first, WM_SETFOCUS},
                                                 {first, WM_KILLFOCUS},
                                                 {target, WM_SETFOCUS}}));
    EXPECT_EQ(LOWORD(Received()[0].wParam), WA_INACTIVE);
    EXPECT_EQ(LOWORD(Received()[1].wParam), WA_ACTIVE);
    EXPECT_EQ(Received()[1].lParam, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), target);
    // Clearing the focus returns the last holder and leaves the active window as it was.
    EXPECT_EQ(SetFocus(nullptr), target);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(WindowFocus, HidingTheActiveWindowHandsActivationToItsOwner) {
    HWND owner = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND dialog = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, owner);
    ASSERT_EQ(GetActiveWindow(), dialog);
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    // Showing without activation leaves the owner active. The SW_SHOWNORMAL that follows has to
    // activate the dialog even though it is already visible.
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), owner);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(Platform::Desktop::GetActiveWindowOf(GetCurrentThreadId()), dialog);
}

TEST_F(WindowFocus, CaptureChangesAreReportedToTheWindowThatLosesIt) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND first = Child(top);
    HWND second = Child(top);
    EXPECT_EQ(SetCapture(first), nullptr);
    Received().clear();
    EXPECT_EQ(SetCapture(second), first);
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{first, WM_CAPTURECHANGED}}));
    // The lParam names the window taking over the capture. After ReleaseCapture there is none, so
    // it is 0.
    EXPECT_EQ(Received().back().lParam, reinterpret_cast<LPARAM>(second));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(Received().back().window, second);
    EXPECT_EQ(Received().back().lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    Received().clear();
    // Releasing when nobody holds the capture still succeeds, but there is no window to tell.
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_TRUE(Received().empty());
}

} // namespace
