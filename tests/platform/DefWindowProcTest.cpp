// Tests of the default window procedure: one table of message to result, and the defaults whose
// effect is on the window or its parent.
#include "WindowTestSupport.h"

using namespace PlatformTest;

namespace {

class DefaultWindowProcedure : public CWindowTest {};

// The rows run in order on one window, and some depend on earlier ones: WM_NCCREATE stores "name",
// so the next row reads length 4, and WM_SETTEXT stores "abc", so the later length is 3. Moving a
// row can change what another must expect.
TEST_F(DefaultWindowProcedure, AnswersTheseResults) {
    // An overlapped window at (100, 100) of 400 x 300: client (108, 131) to (492, 392).
    HWND window = TopLevel(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    CREATESTRUCTA creation{};
    creation.lpszName = "name";
    // The hit-test points follow from the client rectangle above: the frame is 8 wide, so x = 102
    // lies in the left frame (100 to 108), and y = 115 lies between the top frame and the client
    // top at 131, which makes it caption. At (498, 398) the right and bottom frames meet.
    struct SCase {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    } cases[] = {
        {"WM_NCCREATE", WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation), TRUE},
        {"WM_GETTEXTLENGTH after WM_NCCREATE", WM_GETTEXTLENGTH, 0, 0, 4},
        {"WM_SETTEXT", WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"), TRUE},
        {"WM_GETTEXTLENGTH", WM_GETTEXTLENGTH, 0, 0, 3},
        {"WM_GETDLGCODE", WM_GETDLGCODE, 0, 0, 0},
        {"WM_KEYDOWN", WM_KEYDOWN, 13, 0, 0},
        {"WM_CHAR", WM_CHAR, 'a', 0, 0},
        {"WM_NOTIFY", WM_NOTIFY, 0, 0, 0},
        {"WM_COMMAND", WM_COMMAND, 0, 0, 0},
        {"WM_SETFONT", WM_SETFONT, 0, 0, 0},
        {"WM_GETFONT", WM_GETFONT, 0, 0, 0},
        {"the invoker message", WM_APP + 1, 1, 1234567, 0},
        {"hit test in the client area", WM_NCHITTEST, 0, MAKELPARAM(200, 200), HTCLIENT},
        {"hit test on the caption", WM_NCHITTEST, 0, MAKELPARAM(200, 115), HTCAPTION},
        {"hit test on the left frame", WM_NCHITTEST, 0, MAKELPARAM(102, 200), HTLEFT},
        {"hit test on the bottom-right corner", WM_NCHITTEST, 0, MAKELPARAM(498, 398), HTBOTTOMRIGHT},
        {"hit test on the top frame", WM_NCHITTEST, 0, MAKELPARAM(300, 101), HTTOP},
        {"hit test outside", WM_NCHITTEST, 0, MAKELPARAM(50, 50), HTNOWHERE},
        {"hit test with negative coordinates", WM_NCHITTEST, 0, MAKELPARAM(-5, -5), HTNOWHERE},
        {"WM_SETCURSOR of a top-level window", WM_SETCURSOR, 0, 0, FALSE},
        {"WM_MOUSEWHEEL of a top-level window", WM_MOUSEWHEEL, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefWindowProcA(window, c.message, c.wParam, c.lParam), c.expected);
    }
    // Without a window there is no text to measure, so the answer is 0.
    EXPECT_EQ(DefWindowProcA(nullptr, WM_GETTEXTLENGTH, 0, 0), 0);
    // The null lParam gives the procedure no rectangle to adjust, and it must still answer 0.
    EXPECT_EQ(DefWindowProcA(window, WM_NCCALCSIZE, 0, 0), 0);
}

TEST_F(DefaultWindowProcedure, CloseAndSystemCloseDestroyTheWindow) {
    for (UINT message : {WM_CLOSE, WM_SYSCOMMAND}) {
        SCOPED_TRACE(message);
        HWND window = TopLevel(WS_OVERLAPPEDWINDOW);
        // Drops the messages of the window's creation, so that the record below holds just the
        // closing.
        Received().clear();
        // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system, so 0xF063 must
        // still count as SC_CLOSE (0xF060). WM_CLOSE doesn't use this value.
        SendMessageA(window, message, SC_CLOSE + 3, 0);
        EXPECT_FALSE(IsWindow(window));
        // Both messages must leave the same trail, which means that the system command closes by
        // sending WM_CLOSE to the window and not by destroying it directly.
        EXPECT_EQ(Recorded({WM_CLOSE, WM_DESTROY}), (std::vector<SMessage>{{window, WM_CLOSE}, {window, WM_DESTROY}}));
    }
    HWND window = TopLevel(WS_OVERLAPPEDWINDOW);
    SendMessageA(window, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(DefaultWindowProcedure, SetCursorAndWheelGoToTheParent) {
    HWND parent = TopLevel(WS_POPUP);
    HWND child = Child(parent);
    LRESULT parentCursorAnswer = FALSE;
    // The hook reads parentCursorAnswer by reference, so changing the variable later changes the
    // parent's answer without a new hook.
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == parent && message == WM_SETCURSOR)
            return parentCursorAnswer;
        if (window == parent && message == WM_MOUSEWHEEL)
            return 77;
        return std::nullopt;
    };
    EXPECT_EQ(SendMessageA(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), HTCLIENT), FALSE);
    parentCursorAnswer = TRUE;
    Received().clear();
    EXPECT_EQ(SendMessageA(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), HTCLIENT), TRUE);
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{child, WM_SETCURSOR}, {parent, WM_SETCURSOR}}));
    // No default result is 77, so it can come only from the parent's hook.
    EXPECT_EQ(SendMessageA(child, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0), 77);
}

TEST_F(DefaultWindowProcedure, ActivationTakesTheFocusUnlessItIsInside) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE);
    HWND child = Child(top);
    SetFocus(child);
    DefWindowProcA(top, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), child);
    // Clears the focus so that the next two calls show whether activation sets it: WA_INACTIVE
    // must leave it null, WA_CLICKACTIVE must give it to the window itself.
    SetFocus(nullptr);
    DefWindowProcA(top, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(GetFocus(), nullptr);
    DefWindowProcA(top, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(GetFocus(), top);
}

} // namespace
