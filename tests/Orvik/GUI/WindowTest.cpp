// Tests of the toolkit's top-level windows: creation with the dialog and frame classes, the
// interface operations (deferred Show and SetEnabled, opacity, title, content fitting), key
// handling (Tab, Return, Escape), the modal loop, and the helpers on window handles.
#include "Orvik/GUI/FrameWindow.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WindowClassManager.h"
#include "Orvik/GUI/WindowFunctions.h"
#include "Orvik/System/ThreadInvoker.h"
#include "Platform/Desktop/Images.h"

#include "GUITestNativeWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>

using namespace Orvik::GUI;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;

namespace {

// A dialog that records what its class procedure passed to CreateWindowExA and the messages that
// reached its dispatcher.
class CTestDialog : public CWindow {
public:
    // The two flags pick the creation function, so they have to be set before Create. toolFrame
    // counts only together with frame; without frame a dialog window is made.
    bool CreateNativeWindow(HWND owner) override {
        return frame ? (toolFrame ? CreateToolFrameWindow(owner) : CreateFrameWindow(owner, 0))
                     : CreateDialogWindow(owner);
    }
    void HandleNativeEvent(INativeEvent& event) override {
        // The structure behind the message parameter is valid only while WM_CREATE is handled,
        // hence the copy. Its string pointers are not to be followed later; the tests read numbers
        // and the parent handle.
        if (event.GetMessage() == WM_CREATE)
            creation = *reinterpret_cast<const CREATESTRUCTA*>(event.GetLParam());
        // Recorded before the base class handles the message, so that a message which destroys the
        // window is still in the list.
        messages.push_back(event.GetMessage());
        CWindow::HandleNativeEvent(event);
    }
    bool frame = false;
    bool toolFrame = false;
    CREATESTRUCTA creation{};
    std::vector<UINT> messages;
};

class Windows : public GUITest::CGUIWindowTest {
protected:
    // A failed ASSERT leaves a test before its own reset of the idle hook, and the hook would then
    // refer to locals that no longer exist.
    ~Windows() override { Platform::Desktop::SetIdleHook(nullptr); }

    // A child of the dialog put on top of its siblings when created, as the toolkit's child widgets are.
    HWND ChildOnTop(DWORD style) {
        HWND child = Child(dialog.GetHandle(), style);
        // The flags restrict the call to the stacking order: no move, no resize and no activation.
        // Later children thus lie above earlier ones, and the walk from bottom to top is the order
        // of creation.
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return child;
    }

    // Starts without a native window, so a test can set state first and then call Create to see
    // what creation does with it.
    CTestDialog dialog;
};

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
DWORD ExtendedStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)); }

std::string ClassOf(HWND window) {
    // Filled with zeros, so that a failed query yields an empty name rather than leftover bytes.
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

TEST_F(Windows, DialogAndFrameClassesAndStyles) {
    struct SCase {
        bool frame;
        bool tool;
        const char* suffix;
        int colour;
        DWORD extendedStyle;
    };
    // The dialog and the frame differ in class suffix and background colour. The tool frame shares
    // the frame's class and differs by the extended style alone.
    for (const SCase& row : {SCase{false, false, kDialogWindowClassSuffix, COLOR_BTNFACE, 0},
                             SCase{true, false, kFrameWindowClassSuffix, COLOR_WINDOW, 0},
                             SCase{true, true, kFrameWindowClassSuffix, COLOR_WINDOW, WS_EX_TOOLWINDOW}}) {
        SCOPED_TRACE(row.suffix);
        // A new object for each row, with its state stored before Create, so that creation has to
        // pick up size, position and title.
        CTestDialog window;
        window.frame = row.frame;
        window.toolFrame = row.tool;
        window.SetSize({120, 90});
        window.SetPosition({30, 40});
        window.SetTitle("Settings");
        window.SetOpacity(0.5F);
        ASSERT_TRUE(window.Create(nullptr));
        const std::string className = MakeWindowClassName(row.suffix);
        EXPECT_EQ(ClassOf(window.GetHandle()), className);
        WNDCLASSA registered{};
        ASSERT_TRUE(GetClassInfoA(GetModuleInstance(), className.c_str(), &registered));
        EXPECT_EQ(registered.style, 0U);
        // The system keeps one shared brush for each system colour, so comparing handles is enough
        // to compare colours.
        EXPECT_EQ(registered.hbrBackground, GetSysColorBrush(row.colour));
        EXPECT_EQ(StyleOf(window.GetHandle()) & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE),
                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE);
        // The window was given an opacity of 0.5 before creation, yet no row expects
        // WS_EX_LAYERED: creating the window does not make it layered.
        EXPECT_EQ(ExtendedStyleOf(window.GetHandle()) & (WS_EX_TOOLWINDOW | WS_EX_LAYERED), row.extendedStyle);
        // One value from the stored position and one from the stored size, as seen by the window
        // procedure at creation time.
        EXPECT_EQ(window.creation.x, 30);
        EXPECT_EQ(window.creation.cy, 90);
        // The cast gives the address of the IWindow part of the object, which is the pointer the
        // lookup returns.
        EXPECT_EQ(WindowFromHandle(window.GetHandle()), static_cast<IWindow*>(&window));
        EXPECT_STREQ(window.GetTitle(), "Settings");
        EXPECT_EQ(window.GetSize(), C2DSize(120, 90));

        // The class brush erases the client area.
        Platform::Desktop::PumpUntilIdle();
        const std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(window.GetHandle());
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->At(5, 5), GetSysColor(row.colour));
    }
}

TEST_F(Windows, StoredStateBeforeCreationIsWhatCreationGets) {
    EXPECT_EQ(dialog.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(dialog.GetClientSize(), C2DSize(0, 0));
    // No window exists yet, so both calls can only store their flags. Creation then has to leave
    // out WS_VISIBLE and add WS_DISABLED.
    dialog.Show(false);
    dialog.SetEnabled(false);
    HWND owner = TopLevel();
    ASSERT_TRUE(dialog.Create(owner));
    EXPECT_GT(dialog.creation.cx, 0); // the platform's default size, asked for by 0x80000000
    EXPECT_GT(dialog.creation.cy, 0);
    EXPECT_EQ(dialog.creation.hwndParent, owner);
    EXPECT_EQ(StyleOf(dialog.GetHandle()) & (WS_VISIBLE | WS_DISABLED), WS_DISABLED);
    EXPECT_EQ(dialog.GetOwnerWindow(), owner);
    EXPECT_STREQ(dialog.GetTitle(), "");
}

TEST_F(Windows, ShowAndEnableTakeEffectWhenTheThreadDispatches) {
    ASSERT_TRUE(dialog.Create(nullptr));
    GUITest::CEventCounter shown;
    GUITest::CEventCounter enabled;
    dialog.GetVisibilityChangedEvent().AddListener(shown);
    dialog.GetEnabledChangedEvent().AddListener(enabled);
    dialog.Show(false);
    dialog.SetEnabled(false);
    // The events are raised during the calls themselves, while the native window still has its
    // former state. A listener therefore has to ask the object and not the platform.
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(enabled.count, 1);
    EXPECT_TRUE(IsWindowVisible(dialog.GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(dialog.GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(dialog.GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(dialog.GetHandle()));

    // From another thread: the flags at once, the window when its own thread runs the commands.
    std::thread worker([this] {
        dialog.Show(true);
        dialog.SetEnabled(true);
    });
    // Nothing dispatches messages while this thread waits here. The worker's two calls must
    // therefore return without waiting for the window's thread, or both threads would hang.
    worker.join();
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_FALSE(IsWindowVisible(dialog.GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(dialog.GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(dialog.GetHandle()));
    // The counters are locals and the dialog belongs to the fixture, which outlives them, so they
    // must not stay registered.
    dialog.GetVisibilityChangedEvent().RemoveListener(&shown);
    dialog.GetEnabledChangedEvent().RemoveListener(&enabled);
}

TEST_F(Windows, OpacityIsClampedAndOnlyChangesRaiseTheEvent) {
    ASSERT_TRUE(dialog.Create(nullptr));
    GUITest::CEventCounter changes;
    dialog.GetOpacityChangedEvent().AddListener(changes);
    struct SCase {
        float given;
        float stored;
        bool layered;
    };
    // The order of the rows matters for the event count. 2.0 is clamped to the 1.0 already stored,
    // so no event; -0.5 becomes 0, the first event; NaN becomes 0 again, no event; 0.5 is the
    // second event. NaN needs its own row because it compares false with both limits.
    for (const SCase& row : {SCase{2.0F, 1.0F, false}, SCase{-0.5F, 0.0F, true},
                             SCase{std::numeric_limits<float>::quiet_NaN(), 0.0F, true}, SCase{0.5F, 0.5F, true}}) {
        dialog.SetOpacity(row.given);
        // Exact float comparison works here, since 0, 0.5 and 1 have exact binary representations.
        EXPECT_EQ(dialog.GetOpacity(), row.stored) << row.given;
        EXPECT_EQ(dialog.IsTransparent(), row.layered) << row.given;
        EXPECT_EQ(IsWindowOpaque(dialog.GetHandle()), !row.layered);
    }
    EXPECT_EQ(changes.count, 2); // 1.0 and 0 (from NaN) were stored already
    dialog.GetOpacityChangedEvent().RemoveListener(&changes);
}

TEST_F(Windows, TitleIsReadBackFromTheWindow) {
    dialog.SetTitle("First");
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_STREQ(dialog.GetTitle(), "First");
    // This goes past the dialog object, so GetTitle has to ask the window instead of returning the
    // "First" it was given.
    SetWindowTextA(dialog.GetHandle(), "Changed by the platform");
    EXPECT_STREQ(dialog.GetTitle(), "Changed by the platform");
    // An empty window text is a valid answer and must not make GetTitle fall back to an earlier
    // title.
    SetWindowTextA(dialog.GetHandle(), "");
    EXPECT_STREQ(dialog.GetTitle(), "");
}

TEST_F(Windows, ContentWidgetIsReparentedAndTheClientAreaFollowsItsSize) {
    dialog.SetSize({300, 200});
    ASSERT_TRUE(dialog.Create(nullptr));
    // As long as no content widget is set, the dialog's own widget is the answer.
    EXPECT_EQ(dialog.GetContentWidget(), WidgetFromHandle(dialog.GetHandle()));

    // The content starts out under a different window, so SetContentWidget has to move it to the
    // dialog for the parent check to hold.
    HWND elsewhere = TopLevel();
    GUITest::CRecordingWidget content;
    content.SetSize({150, 80});
    ASSERT_TRUE(content.CreateIn(elsewhere));
    dialog.SetContentWidget(&content, false);
    EXPECT_EQ(GetParent(content.GetHandle()), dialog.GetHandle());
    EXPECT_EQ(dialog.GetContentWidget(), static_cast<IWidget*>(&content));

    // The dialog follows its content after the messages have been dispatched: the client area
    // becomes 170 x 95, and the outer size grows beyond that.
    content.SetSize({170, 95});
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(dialog.GetClientSize(), C2DSize(170, 95));
    EXPECT_GT(dialog.GetSize().height, 95); // the frame and caption around it
}

TEST_F(Windows, WidgetCreatedInTheWindowBecomesItsContent) {
    ASSERT_TRUE(dialog.Create(nullptr));
    GUITest::CRecordingWidget content;
    content.SetSize({140, 60});
    // Creation in the window does both steps at once: the dialog becomes the parent and takes the
    // widget as its content, with no call to SetContentWidget.
    EXPECT_TRUE(content.CreateInWindow(dialog));
    EXPECT_EQ(GetParent(content.GetHandle()), dialog.GetHandle());
    EXPECT_EQ(dialog.GetContentWidget(), static_cast<IWidget*>(&content));
    content.SetSize({100, 50});
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(dialog.GetClientSize(), C2DSize(100, 50));
}

TEST_F(Windows, TabWalksTheEnabledTabStopsInCreationOrder) {
    ASSERT_TRUE(dialog.Create(nullptr));
    // From top to bottom the stacking order ends up as last, the child without a tab stop, the
    // disabled one, first. Only first and last may receive the focus.
    HWND first = ChildOnTop(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    ChildOnTop(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED);
    ChildOnTop(WS_CHILD | WS_VISIBLE);
    HWND last = ChildOnTop(WS_CHILD | WS_VISIBLE | WS_TABSTOP);

    // With the focus on the dialog itself there is no current child to walk from, which is the
    // case the first step covers.
    SetFocus(dialog.GetHandle());
    dialog.FocusNextTabStop();
    EXPECT_EQ(GetFocus(), last); // the topmost child first, the last created
    dialog.FocusNextTabStop();
    EXPECT_EQ(GetFocus(), first); // wraps to the bottom of the z-order
    dialog.FocusNextTabStop();
    EXPECT_EQ(GetFocus(), last); // skips the disabled one and the one without tab stop

    PressKey(dialog.GetHandle(), VK_LSHIFT, true);
    dialog.FocusNextTabStop();
    EXPECT_EQ(GetFocus(), first);
    // Shift has to be up again before the Tab message below, as the key state outlasts the call.
    PressKey(dialog.GetHandle(), VK_LSHIFT, false);

    // Typed in the window: Tab moves the focus and reaches no keyboard target.
    SetFocus(first);
    // Sent to the dialog although a child has the focus: the dialog handles Tab for all its
    // children.
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(GetFocus(), last);
}

TEST_F(Windows, TabPassesHiddenWindowsBy) {
    ASSERT_TRUE(dialog.Create(nullptr));
    HWND first = ChildOnTop(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // It carries WS_TABSTOP but not WS_VISIBLE and lies between the two others, so a walk that
    // looked at the tab stop bit alone would stop here.
    HWND hidden = ChildOnTop(WS_CHILD | WS_TABSTOP);
    HWND last = ChildOnTop(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    SetFocus(first);
    dialog.FocusNextTabStop();
    EXPECT_EQ(GetFocus(), last);
    dialog.FocusNextTabStop();
    EXPECT_EQ(GetFocus(), first);

    // Without a tab stop, a hidden first candidate is not taken either: the focus stays.
    ShowWindow(last, SW_HIDE);
    // Together with hiding last, this leaves no visible tab stop: hidden and last keep the bit but
    // cannot be seen, and first has lost it.
    SetWindowLongA(first, GWL_STYLE, GetWindowLongA(first, GWL_STYLE) & ~WS_TABSTOP);
    // Makes sure that first has a sibling above it. The focus then stays because that candidate is
    // hidden, not because there is no candidate.
    ASSERT_NE(GetWindow(first, GW_HWNDPREV), nullptr);
    dialog.FocusNextTabStop();
    EXPECT_EQ(GetFocus(), first);
    EXPECT_FALSE(IsWindowVisible(hidden));
}

TEST_F(Windows, TabWithoutAnyTabStopTakesTheFirstCandidate) {
    ASSERT_TRUE(dialog.Create(nullptr));
    HWND first = Child(dialog.GetHandle());
    HWND second = Child(dialog.GetHandle());
    SetFocus(first);
    // With no tab stop to go to, the walk falls back to a sibling instead of leaving the focus
    // where it is.
    dialog.FocusNextTabStop();
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(Windows, ReturnClicksTheDefaultButtonAndEscapeClosesWhenAsked) {
    ASSERT_TRUE(dialog.Create(nullptr));
    GUITest::CRecordingButton button;
    ASSERT_TRUE(button.CreateIn(dialog.GetHandle()));
    // Creation has already filled the list, so it is emptied to make the count below cover the two
    // keys alone.
    dialog.messages.clear();
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(std::count(dialog.messages.begin(), dialog.messages.end(), WM_KEYDOWN), 2); // both went on

    // The same two keys are now sent with a default button and closing on Escape switched on. Each
    // is used up before the dispatcher, so the recorded list stays empty after Return.
    dialog.GetDefaultButtonManager().SetDefaultButton(&button);
    dialog.SetCloseOnEscape(true);
    dialog.messages.clear();
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(button.clicks, 1);
    EXPECT_TRUE(dialog.messages.empty());
    // Escape comes last because it destroys the window during the call; nothing could be sent to
    // the dialog after it.
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(dialog.HasHandle());
}

TEST_F(Windows, NotificationsOfAControlInTheWindowAreNotReflected) {
    ASSERT_TRUE(dialog.Create(nullptr));
    HWND control = Child(dialog.GetHandle());
    std::vector<UINT> reflected;
    // The fixture's hook sees the messages of its windows. This one collects those for the control
    // from 0xBC00 up to, but not including, 0xBE00, and returns no value so that normal handling
    // goes on.
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == control && message >= 0xBC00 && message < 0xBE00)
            reflected.push_back(message);
        return std::nullopt;
    };
    SendMessageA(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    EXPECT_TRUE(reflected.empty());
    // The hook refers to locals of this test and has to go before they do.
    hook = nullptr;
}

TEST_F(Windows, ModalLoopDisablesTheOwnerRunsEveryMessageAndKeepsTheQuitRequest) {
    dialog.RunModalLoop(); // no window: returns at once
    HWND owner = TopLevel();
    ASSERT_TRUE(dialog.Create(owner));
    int idleRuns = 0;
    bool ownerEnabledDuring = true;
    GUITest::CEventCounter invoked;
    // The hook runs when the loop has no message left, and so scripts the test from inside the
    // blocking call. The first run posts a quit request and a job; the second closes the dialog. A
    // count of exactly 2 shows that the quit request did not end the loop.
    Platform::Desktop::SetIdleHook([&] {
        ++idleRuns;
        // Sampled while the loop runs, since the owner is enabled again by the time RunModalLoop
        // returns.
        ownerEnabledDuring = IsWindowEnabled(owner) != 0;
        if (idleRuns == 1) {
            PostQuitMessage(7);
            dialog.GetThreadInvoker().InvokeAsync(&invoked, false); // run by the loop's dispatching
        } else {
            PostMessageA(dialog.GetHandle(), WM_CLOSE, 0, 0); // the platform's close destroys it
        }
    });
    dialog.RunModalLoop();
    Platform::Desktop::SetIdleHook(nullptr);
    EXPECT_FALSE(dialog.HasHandle());
    EXPECT_EQ(idleRuns, 2);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_EQ(invoked.count, 1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
    MSG quit{};
    // The loop took the quit request out of the queue and has to put it back with its exit code,
    // 7. Removing it here also keeps it from ending a later test's message loop.
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7U);
}

TEST_F(Windows, ModalLoopKeepsADisabledOwnerDisabledAndEndsOnAWorkerCommand) {
    HWND owner = TopLevel();
    // Disabled before the loop starts, so the loop has to restore the owner's former state rather
    // than simply enable it.
    EnableWindow(owner, FALSE);
    ASSERT_TRUE(dialog.Create(owner));
    std::thread worker([this] {
        // The command lives on the worker's stack and is lent with false. That works because
        // InvokeSync does not return before the window's thread is done with it.
        Orvik::Core::TCommand<CWindowRoot> close(&dialog, &CWindowRoot::DestroyHandle);
        dialog.GetThreadInvoker().InvokeSync(&close, false);
    });
    // This thread has to dispatch messages for the worker's call to finish, so the join can only
    // come after the loop.
    dialog.RunModalLoop();
    worker.join();
    EXPECT_FALSE(dialog.HasHandle());
    EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(Windows, CenterWindowOnTheOwnerOrTheScreen) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Odd sizes bring the rounding into play: on a screen 1920 wide, x would be (1920 - 101) / 2 =
    // 909.
    dialog.SetSize({101, 51});
    CenterWindow(dialog); // no window yet: the stored position
    EXPECT_EQ(dialog.GetPosition(), C2DPoint((screenWidth - 101) / 2, (screenHeight - 51) / 2));

    // Larger than the screen, the formula would give -20 and -5; both are raised to 0 so that the
    // top left corner stays in view.
    dialog.SetSize({screenWidth + 40, screenHeight + 10});
    CenterWindow(dialog);
    EXPECT_EQ(dialog.GetPosition(), C2DPoint(0, 0));

    // The owner is 100 wide and 200 high, at the right edge of the screen. The dialog's x becomes
    // the screen width - 100 - 100 and its y 50 + 49 = 99. Its right edge then lies 100 beyond the
    // screen and is left there.
    HWND owner = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {screenWidth - 100, 50, screenWidth, 250});
    dialog.SetSize({300, 101});
    ASSERT_TRUE(dialog.Create(owner));
    CenterWindow(dialog);
    EXPECT_EQ(dialog.GetPosition(), C2DPoint(screenWidth - 100 + (100 - 300) / 2, 50 + (200 - 101) / 2));
}

TEST_F(Windows, HelpersOnForeignAndToolkitWindows) {
    HWND top = TopLevel();
    HWND layered = TopLevel();
    SetWindowLongA(layered, GWL_EXSTYLE, GetWindowLongA(layered, GWL_EXSTYLE) | WS_EX_LAYERED);
    EXPECT_FALSE(IsWindowOpaque(layered));
    EXPECT_TRUE(IsWindowOpaque(top));
    // For a window without a toolkit object the helper works on the native window itself, which
    // becomes layered.
    SetWindowOpacity(top, 0.5F);
    EXPECT_FALSE(IsWindowOpaque(top));

    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(WindowInterfaceFromHandle(dialog.GetHandle()), static_cast<IWindow*>(&dialog));
    EXPECT_EQ(WindowInterfaceFromHandle(top), nullptr);
    // For a toolkit window the value reaches the object, so GetOpacity reports it afterwards.
    SetWindowOpacity(dialog.GetHandle(), 0.25F);
    EXPECT_EQ(dialog.GetOpacity(), 0.25F);

    HWND child = Child(top);
    // Three cases follow: a plain child moves, a plain top-level window stays without a parent,
    // and a toolkit widget moves under another widget.
    ReparentWindow(child, layered);
    EXPECT_EQ(GetParent(child), layered);
    ReparentWindow(top, layered); // a foreign top-level window stays
    EXPECT_EQ(GetParent(top), nullptr);
    GUITest::CRecordingWidget widget;
    GUITest::CRecordingWidget host;
    ASSERT_TRUE(widget.CreateIn(top));
    ASSERT_TRUE(host.CreateIn(layered));
    ReparentWindow(widget.GetHandle(), host.GetHandle());
    EXPECT_EQ(GetParent(widget.GetHandle()), host.GetHandle());

    C2DPoint point(3, 4);
    ClientToScreenPoint(host, point);
    // The expected point is built from the host's own screen position, so the check does not
    // depend on where the platform placed the window. The way back then has to restore 3, 4.
    const C2DPoint screen = host.GetScreenPosition();
    EXPECT_EQ(point, C2DPoint(screen.x + 3, screen.y + 4));
    ScreenToClientPoint(host, point);
    EXPECT_EQ(point, C2DPoint(3, 4));
    EXPECT_EQ(GetCurrentCursor(), GetCursor());
}

TEST_F(Windows, WindowObjectCanBeCreatedAgainAfterItsWindowWasDestroyed) {
    ASSERT_TRUE(dialog.Create(nullptr));
    GUITest::CEventCounter destroyed;
    dialog.GetDestroyedEvent().AddListener(destroyed);
    dialog.DestroyHandle();
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_FALSE(dialog.HasHandle());
    // The second Create runs on the same object and has to link the new handle to it, since the
    // former link went with the former window.
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(WindowFromHandle(dialog.GetHandle()), static_cast<IWindow*>(&dialog));
    // The counter goes out of scope before the fixture's dialog does, so it must not stay
    // registered.
    dialog.GetDestroyedEvent().RemoveListener(&destroyed);
}

} // namespace
