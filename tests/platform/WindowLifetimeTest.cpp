// Tests of window creation and destruction: the message orders, the creation arguments after their
// defaults, failure paths, and what is left of a window after it is destroyed.
#include "WindowTestSupport.h"

#include <atomic>
#include <string>
#include <thread>

using namespace PlatformTest;

namespace {

// Follows windows from the first creation message to the last destruction message and checks what
// each stage leaves behind. Tests steer creation and destruction through the fixture's hook: an
// empty optional lets a message take its normal course, while a value becomes its result, which is
// how creation is made to fail. The expected orders come from the shared message log, cleared
// after the setup where only later messages count. A second fixture below adds a ready-made window
// tree for the destruction tests.
class WindowLifetime : public CWindowTest {};

TEST_F(WindowLifetime, VisibleChildGetsTheCreationMessagesWithoutMinMaxInfo) {
    // The parent is created without WS_VISIBLE. The child still gets WM_SHOWWINDOW, because that
    // follows its own style and not whether it can be seen.
    HWND parent = TopLevel(WS_OVERLAPPEDWINDOW);
    Received().clear();
    HWND child = Child(parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(RecordedFor(child),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(IsWindowVisible(child), FALSE) << "its parent is hidden";
}

TEST_F(WindowLifetime, VisibleTopLevelWindowGetsTheCreationMessagesAndIsActivated) {
    HWND window = TopLevel();
    ASSERT_NE(window, nullptr);
    // Activation and focus come last, after the window has been sized, moved and shown.
    EXPECT_EQ(RecordedFor(window), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                                      WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(IsWindowVisible(window), 1);
}

TEST_F(WindowLifetime, CreationMessagesCarryTheArgumentsAfterDefaults) {
    std::vector<CREATESTRUCTA> creations;
    std::vector<std::string> names;
    RECT calculated{};
    int parameter = 0;
    hook = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_NCCREATE || message == WM_CREATE) {
            creations.push_back(*reinterpret_cast<CREATESTRUCTA*>(lParam));
            // The title is copied into a string at once, so the later comparison does not depend
            // on how long lpszName stays valid.
            names.push_back(creations.back().lpszName);
        }
        if (message == WM_NCCALCSIZE)
            calculated = *reinterpret_cast<RECT*>(lParam);
        return std::nullopt;
    };
    // The position is given and the size is left to the default. The default must already be
    // replaced by 640 by 480 when WM_NCCREATE arrives.
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, RecordingClass, "Title", WS_OVERLAPPEDWINDOW, 30, 40, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, &parameter);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(creations.size(), 2U);
    for (const CREATESTRUCTA& creation : creations) {
        EXPECT_EQ(creation.lpCreateParams, &parameter);
        EXPECT_EQ(creation.x, 30);
        EXPECT_EQ(creation.y, 40);
        EXPECT_EQ(creation.cx, 640);
        EXPECT_EQ(creation.cy, 480);
        EXPECT_EQ(static_cast<DWORD>(creation.style), WS_OVERLAPPEDWINDOW);
        EXPECT_EQ(creation.dwExStyle, WS_EX_TOOLWINDOW);
        EXPECT_STREQ(creation.lpszClass, RecordingClass);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Title", "Title"}));
    // WM_NCCALCSIZE carries edges, not a size: the left edge is the x of 30 and the bottom is 40 +
    // 480 = 520.
    EXPECT_EQ(calculated.left, 30);
    EXPECT_EQ(calculated.bottom, 40 + 480);
    char text[16];
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");
    // WM_SIZE and WM_MOVE report the client area: a tool-window caption of 17 and a sizing frame of 8.
    for (const SReceived& received : Received()) {
        // The frame takes 8 on each side and the caption 17 at the top, so the client area is 624
        // by 447 and starts at 38, 65.
        if (received.message == WM_SIZE) {
            EXPECT_EQ(received.lParam, MAKELPARAM(640 - 16, 480 - 17 - 16));
        }
        if (received.message == WM_MOVE) {
            EXPECT_EQ(received.lParam, MAKELPARAM(30 + 8, 40 + 17 + 8));
        }
    }
}

TEST_F(WindowLifetime, DefaultAndOutOfRangeGeometryFollowTheTable) {
    struct SCase {
        const char* name;
        DWORD style;
        int x, y, width, height;
        // Edges as GetWindowRect reports them, so right and bottom are position plus size after
        // the clamping. Only the position and the size are clamped, not the far edges: y 100000
        // becomes 32767, and a height of 10 puts the bottom at 32777. A width of 1 << 20 becomes
        // 32767 and a height of -50 becomes 0. A default size is 640 by 480 for an overlapped
        // window but 0 for a pop-up or child.
        RECT expected;
    } cases[] = {
        {"overlapped default size",
         WS_OVERLAPPED,
         CW_USEDEFAULT,
         CW_USEDEFAULT,
         CW_USEDEFAULT,
         CW_USEDEFAULT,
         {0, 0, 640, 480}},
        {"pop-up default size", WS_POPUP, 5, 6, CW_USEDEFAULT, CW_USEDEFAULT, {5, 6, 5, 6}},
        {"child default size", WS_CHILD, 5, 6, CW_USEDEFAULT, 30, {5, 6, 5, 36}},
        {"positions clamped", WS_POPUP, -100000, 100000, 10, 10, {-32768, 32767, -32758, 32777}},
        {"sizes clamped", WS_POPUP, 0, 0, 1 << 20, -50, {0, 0, 32767, 0}},
    };
    // A frameless parent at the screen origin makes the child's position relative to its parent
    // equal to the screen position that GetWindowRect returns.
    HWND parent = TopLevel(WS_POPUP, {0, 0, 100, 100});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = CreateWindowExA(0, RecordingClass, nullptr, c.style, c.x, c.y, c.width, c.height,
                                      (c.style & WS_CHILD) != 0 ? parent : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        RECT rect;
        ASSERT_TRUE(GetWindowRect(window, &rect));
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        DestroyWindow(window);
    }
}

TEST_F(WindowLifetime, SubclassInstalledDuringCreateReceivesSizeAndMove) {
    // Static because the subclass procedure must convert to a plain function pointer, so its
    // lambda cannot capture locals. The list is cleared since statics outlive a single run of the
    // test.
    static std::vector<UINT> subclassed;
    static WNDPROC previous = nullptr;
    subclassed.clear();
    WNDPROC subclass = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        subclassed.push_back(message);
        return CallWindowProcA(previous, window, message, wParam, lParam);
    };
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The procedure is swapped while WM_CREATE is being handled by the old one. The subclass
        // therefore never sees WM_CREATE, and the next message, WM_SIZE, must already look up the
        // new procedure.
        if (message == WM_CREATE)
            previous = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
        return std::nullopt;
    };
    HWND window = TopLevel(WS_POPUP | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(previous, &RecordingProcedure);
    // Checked first because the comparison below takes an iterator three elements in. Messages
    // after these three are left open.
    ASSERT_GE(subclassed.size(), 3U);
    EXPECT_EQ(std::vector<UINT>(subclassed.begin(), subclassed.begin() + 3),
              (std::vector<UINT>{WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
}

TEST_F(WindowLifetime, FailedCreateDestroysTheWindowAndReturnsNull) {
    hook = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // A result of -1 from WM_CREATE refuses the window. It has passed WM_NCCREATE by then, so
        // it gets the full pair of WM_DESTROY and WM_NCDESTROY.
        if (message == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    HWND window = TopLevel();
    EXPECT_EQ(window, nullptr);
    ASSERT_FALSE(Received().empty());
    // The caller receives only null, so the handle of the short-lived window is taken from the
    // log.
    HWND made = Received().front().window;
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{made, WM_GETMINMAXINFO},
                                                 {made, WM_NCCREATE},
                                                 {made, WM_NCCALCSIZE},
                                                 {made, WM_CREATE},
                                                 {made, WM_DESTROY},
                                                 {made, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(made));
    EXPECT_TRUE(Platform::Desktop::GetTopLevelWindows().empty());
}

TEST_F(WindowLifetime, RefusedNcCreateEndsWithNcDestroy) {
    hook = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_NCCREATE)
            return FALSE;
        return std::nullopt;
    };
    HWND parent;
    {
        // The hook would refuse the parent as well, so it is set aside while the parent is made
        // and put back before the child is tried.
        auto saved = hook;
        hook = nullptr;
        parent = TopLevel(WS_POPUP);
        hook = saved;
    }
    Received().clear();
    EXPECT_EQ(Child(parent), nullptr);
    // The two messages are the refused WM_NCCREATE and WM_NCDESTROY. There is no WM_DESTROY,
    // unlike after a failed WM_CREATE.
    ASSERT_EQ(Received().size(), 2U);
    EXPECT_EQ(Received()[1].message, WM_NCDESTROY);
    // The refused child must not stay linked under its parent.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
}

TEST_F(WindowLifetime, BadCreationArgumentsFailCleanly) {
    HWND parent = TopLevel(WS_POPUP);
    // A valid handle of the wrong kind: it is neither null nor destroyed, so it has to be refused
    // for not being a window.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND dead = TopLevel(WS_POPUP);
    DestroyWindow(dead);
    struct SCase {
        const char* name;
        LPCSTR className;
        DWORD style;
        HWND parent;
        LONG error;
    } cases[] = {
        {"unknown class", "NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"null class", nullptr, WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without parent", RecordingClass, WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"destroyed parent", RecordingClass, WS_CHILD, dead, ERROR_INVALID_WINDOW_HANDLE},
        {"event as parent", RecordingClass, WS_CHILD, reinterpret_cast<HWND>(event), ERROR_INVALID_WINDOW_HANDLE},
        {"event as owner", RecordingClass, WS_POPUP, reinterpret_cast<HWND>(event), ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, so that an error left by the row before cannot pass for this one.
        SetLastError(0);
        EXPECT_EQ(CreateWindowExA(0, c.className, nullptr, c.style, 0, 0, 10, 10, c.parent, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
    }
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
    CloseHandle(event);
}

TEST_F(WindowLifetime, WindowsAndKernelObjectsNeverShareHandles) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND window = TopLevel(WS_POPUP);
    EXPECT_NE(reinterpret_cast<HANDLE>(window), event);
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(event)));
    // Refusing the handle is not enough: the window must also survive the attempt, which the
    // IsWindow check below confirms.
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(window)));
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(window), 0), WAIT_FAILED);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(event), WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_TRUE(CloseHandle(event));
}

// A parent with two children (one with a grandchild) and an owned pop-up; the focus and the
// capture are inside the tree.
class WindowDestruction : public CWindowTest {
protected:
    // The order matters. Creating the visible pop-up activates it, so SetFocus comes afterwards
    // and brings activation and focus back to the parent's tree. The log is cleared last, so the
    // tests see only what they cause themselves.
    WindowDestruction() {
        parent = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        first = Child(parent);
        second = Child(parent);
        grandchild = Child(first);
        // The owner passed is a child window. Ownership goes to its top-level window, so the
        // pop-up dies with the parent and not with second.
        popup = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, second);
        SetFocus(grandchild);
        SetCapture(second);
        SetPropA(parent, "Key", reinterpret_cast<HANDLE>(7));
        Received().clear();
    }
    HWND parent, first, second, grandchild, popup;
};

TEST_F(WindowDestruction, DestroysOwnedWindowsFirstThenTopDownAndBottomUp) {
    ASSERT_EQ(GetWindow(popup, GW_OWNER), parent) << "a child given as owner stands for its top-level window";
    ASSERT_TRUE(DestroyWindow(parent));
    // The pop-up is finished completely before the tree is touched. Capture and focus are then
    // taken away while all the windows in the tree still exist. WM_DESTROY runs from parent to
    // child, and WM_NCDESTROY runs back with each child before its parent, so a parent can still
    // reach its children in WM_DESTROY and has none left in WM_NCDESTROY.
    EXPECT_EQ(Recorded({WM_DESTROY, WM_NCDESTROY, WM_KILLFOCUS, WM_CAPTURECHANGED}),
              (std::vector<SMessage>{{popup, WM_DESTROY},
                                     {popup, WM_NCDESTROY},
                                     {second, WM_CAPTURECHANGED},
                                     {grandchild, WM_KILLFOCUS},
                                     {parent, WM_DESTROY},
                                     {first, WM_DESTROY},
                                     {grandchild, WM_DESTROY},
                                     {second, WM_DESTROY},
                                     {grandchild, WM_NCDESTROY},
                                     {first, WM_NCDESTROY},
                                     {second, WM_NCDESTROY},
                                     {parent, WM_NCDESTROY}}));
    for (HWND window : {parent, first, second, grandchild, popup})
        EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetPropA(parent, "Key"), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowDestruction, FocusedAndCapturingChildrenAreToldBeforeTheirDestroy) {
    SetFocus(grandchild);
    Received().clear();
    // The focus is in the grandchild, whose own parent is being destroyed with it. It therefore
    // goes to the parent of the window passed to DestroyWindow, and it does so before the first
    // WM_DESTROY.
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_EQ(Recorded({WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<SMessage>{{grandchild, WM_KILLFOCUS},
                                     {parent, WM_SETFOCUS},
                                     {first, WM_DESTROY},
                                     {grandchild, WM_DESTROY},
                                     {grandchild, WM_NCDESTROY},
                                     {first, WM_NCDESTROY}}));
    EXPECT_EQ(GetFocus(), parent);
    Received().clear();
    ASSERT_TRUE(DestroyWindow(second));
    // The capture is not handed on as the focus is: it simply ends.
    EXPECT_EQ(Recorded({WM_CAPTURECHANGED}), (std::vector<SMessage>{{second, WM_CAPTURECHANGED}}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
}

TEST_F(WindowDestruction, MessagesSentDuringDestroyStillRun) {
    // Preset to -1, a length the call cannot return, so the check also shows that the hook ran.
    // The 3 is the length of the window's text, which must still be readable during WM_DESTROY.
    int textLengthDuringDestroy = -1;
    bool windowDuringNcDestroy = false;
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == parent && message == WM_DESTROY)
            textLengthDuringDestroy = GetWindowTextLengthA(window);
        // The handle must stay valid through WM_NCDESTROY, the last message, since handlers do
        // their final clean-up there.
        if (window == parent && message == WM_NCDESTROY)
            windowDuringNcDestroy = IsWindow(window) != FALSE;
        return std::nullopt;
    };
    ASSERT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(textLengthDuringDestroy, 3);
    EXPECT_TRUE(windowDuringNcDestroy);
}

TEST_F(WindowDestruction, NestedDestructionLeavesTheOuterCallSafe) {
    // The window is destroyed from inside one of its own messages; the outer call carries on.
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == first && message == WM_USER) {
            DestroyWindow(window);
            EXPECT_FALSE(IsWindow(window));
            // The window is gone by now, so the default procedure returns 0 for its text length
            // and the sum is 100. Getting 100 from the outer SendMessageA shows that the handler's
            // result survives the loss of its window.
            return DefWindowProcA(window, WM_GETTEXTLENGTH, 0, 0) + 100;
        }
        return std::nullopt;
    };
    EXPECT_EQ(SendMessageA(first, WM_USER, 0, 0), 100);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(DestroyWindow(first));
    // Sending to the dead handle no longer reaches the hook, so the result is 0 and not 100.
    EXPECT_EQ(SendMessageA(first, WM_USER, 0, 0), 0);
}

TEST_F(WindowDestruction, ADestroyedHandleValueCanBeGivenToTheNextWindow) {
    ASSERT_TRUE(DestroyWindow(popup));
    EXPECT_FALSE(Platform::Desktop::ReuseHandleForNextWindow(parent)) << "a live window";
    // The request holds for one window only: the next one gets the old value, and the one after
    // that a different value.
    ASSERT_TRUE(Platform::Desktop::ReuseHandleForNextWindow(popup));
    HWND again = TopLevel(WS_POPUP);
    EXPECT_EQ(again, popup);
    EXPECT_EQ(GetPropA(again, "Key"), nullptr);
    HWND next = TopLevel(WS_POPUP);
    EXPECT_NE(next, popup);
}

// The desktop remembers only the last 1 024 destroyed windows, so a process that makes and destroys
// windows for days does not grow by them.
TEST_F(WindowDestruction, OnlyTheLastDestroyedHandleValuesCanBeGivenAgain) {
    ASSERT_TRUE(DestroyWindow(popup));
    HWND last = nullptr;
    for (int count = 0; count < 1024; ++count) {
        last = TopLevel(WS_POPUP);
        ASSERT_TRUE(DestroyWindow(last));
    }
    // The pop-up was destroyed before the 1,024 windows of the loop, which makes it the 1,025th
    // from the end and just out of reach. The last window of the loop is still remembered.
    EXPECT_FALSE(Platform::Desktop::ReuseHandleForNextWindow(popup)) << "destroyed 1 024 windows ago";
    EXPECT_TRUE(Platform::Desktop::ReuseHandleForNextWindow(last));
    EXPECT_EQ(TopLevel(WS_POPUP), last);
}

TEST_F(WindowLifetime, DestroyingTheActiveDialogActivatesItsOwnerOnlyWhenVisibleAndEnabled) {
    struct SCase {
        const char* name;
        DWORD ownerStyle;
        bool ownerActivated;
    } cases[] = {{"visible and enabled", WS_POPUP | WS_VISIBLE, true},
                 {"hidden", WS_POPUP, false},
                 {"disabled", WS_POPUP | WS_VISIBLE | WS_DISABLED, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND owner = TopLevel(c.ownerStyle);
        HWND dialog = TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, owner);
        ASSERT_EQ(GetActiveWindow(), dialog);
        DestroyWindow(dialog);
        // When the owner is hidden or disabled there is no other window to turn to, so neither an
        // active window nor a focus remains.
        EXPECT_EQ(GetActiveWindow(), c.ownerActivated ? owner : nullptr);
        EXPECT_EQ(GetFocus(), c.ownerActivated ? owner : nullptr);
        // Removed in each round, so that it cannot be picked for activation in the next one.
        DestroyWindow(owner);
    }
}

TEST_F(WindowLifetime, QueriesFromAnotherThreadAreSafeWhileWindowsComeAndGo) {
    // Hands the newest handle to the reader without a lock. The reader may therefore use it while
    // it is null, while the window lives, or during and after its destruction, which is the
    // overlap the test is after.
    std::atomic<HWND> latest{nullptr};
    std::atomic<bool> done{false};
    // The results are ignored because any of them may be right at a given moment. What counts is
    // that the calls return while the other thread creates and destroys.
    std::thread reader([&] {
        while (!done) {
            HWND window = latest.load();
            RECT rect;
            IsWindow(window);
            GetWindowRect(window, &rect);
            GetPropA(window, "Key");
            GetParent(window);
            IsWindowVisible(window);
            PostMessageA(window, WM_USER, 0, 0); // dropped with the window, never delivered
        }
    });
    HWND parent = TopLevel(WS_POPUP | WS_VISIBLE);
    for (int i = 0; i < 300; ++i) {
        HWND child = Child(parent);
        SetPropA(child, "Key", child);
        latest = child;
        DestroyWindow(child);
    }
    // Has to come before the join, since the reader loops until it sees the flag.
    done = true;
    reader.join();
}

TEST_F(WindowDestruction, OnlyTheOwningThreadDestroys) {
    // Preset to TRUE, so the FALSE checked below must come from the call.
    BOOL result = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        result = DestroyWindow(parent);
        // The last error is kept per thread, so it is read on the thread that made the call and
        // carried out through the captured variable.
        error = GetLastError();
    });
    other.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_WINDOW_OF_OTHER_THREAD));
    EXPECT_TRUE(IsWindow(parent));
}

} // namespace
