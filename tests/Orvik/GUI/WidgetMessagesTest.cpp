// Tests of the message handling of native widgets through the platform: the mouse and key
// sequences that reach the targets, capture and focus, reflection of control notifications,
// cursors, timers, enable messages and the event-received event.
#include "Orvik/GUI/Widget.h"

#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/Win32Events.h"

#include "GUITestNativeWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::GUI;
using Platform::Desktop::EButton;

namespace {

// Drives one recording widget inside a top-level window with simulated mouse and key input and
// compares what the widget logs. The widget notes target calls by name in calls and the messages
// it was left to handle in messages, while hook lets a test watch or answer messages of other
// windows. A test sets the flags the window is created with, calls Create, which empties the call
// log, then uses the input helpers and compares the log. Input state is shared by the whole
// simulated desktop, so it is reset before and after each test.
class NativeWidgetMessages : public GUITest::CGUIWindowTest {
protected:
    NativeWidgetMessages() : parent(TopLevel()) {
        Platform::Desktop::ResetInput();
        NewWidget();
    }
    // Can be called again within a test: the new object is built first, then the assignment
    // destroys the old one, and widget is pointed at the new one. In the parent it covers x 10 to
    // 109 and y 10 to 59, which Inside and Outside rely on.
    void NewWidget() {
        widgetObject = std::make_unique<GUITest::CRecordingWidget>();
        widget = widgetObject.get();
        widget->SetPosition({10, 10});
        widget->SetSize({100, 50});
    }
    ~NativeWidgetMessages() override {
        hook = nullptr; // the tests' hooks see their own locals
        Platform::Desktop::ResetInput();
    }

    // Creation and the first pump may log calls of their own, so the log is emptied last and holds
    // only what the test does next. Only calls is cleared; tests that compare messages clear that
    // list themselves. A failed assertion leaves this function, not the test that called it.
    void Create() {
        ASSERT_TRUE(widget->CreateIn(parent));
        Platform::Desktop::PumpUntilIdle();
        widget->calls.clear();
    }
    void MoveTo(HWND window, POINT client) { GUITest::MoveMouseAndPump(window, client); }
    void Press(EButton button = EButton::Left) { GUITest::PressAndPump(button); }
    void Release(EButton button = EButton::Left) { GUITest::ReleaseAndPump(button); }
    // Client point (20, 20) is (30, 30) in the parent, well inside the widget; the point of
    // Outside, (300, 200), is beyond its right and bottom edges.
    void Inside() { MoveTo(widget->GetHandle(), {20, 20}); }
    void Outside() { MoveTo(parent, {300, 200}); }

    HWND parent;
    std::unique_ptr<GUITest::CRecordingWidget> widgetObject;
    // Borrowed from widgetObject and replaced by NewWidget, so no copy of it may be kept across
    // that call.
    GUITest::CRecordingWidget* widget = nullptr;
};

typedef std::vector<std::string> CallList;

} // namespace

TEST_F(NativeWidgetMessages, TurnInputSequencesIntoTargetCalls) {
    struct SCase {
        const char* name;
        bool doubleClicks;
        std::function<void(NativeWidgetMessages&)> input;
        CallList expected;
    };
    // The friend-free way to reach the fixture's helpers from the table.
    struct SSteps : NativeWidgetMessages {
        using NativeWidgetMessages::Inside;
        using NativeWidgetMessages::Outside;
        using NativeWidgetMessages::Press;
        using NativeWidgetMessages::Release;
    };
    const auto steps = [](NativeWidgetMessages& fixture) -> SSteps& { return static_cast<SSteps&>(fixture); };
    const SCase cases[] = {
        {"enter before moves",
         false,
         [&](auto& f) { steps(f).Inside(), steps(f).Inside(); },
         {"Enter", "Move", "Move"}},
        {"drag after move while pressed",
         false,
         [&](auto& f) { steps(f).Inside(), steps(f).Press(), steps(f).Inside(), steps(f).Release(); },
         {"Enter", "Move", "LeftDown", "Move", "Drag", "LeftUp", "LeftClick"}},
        {"release outside reaches the widget",
         false,
         [&](auto& f) { steps(f).Inside(), steps(f).Press(), steps(f).Outside(), steps(f).Release(); },
         {"Enter", "Move", "LeftDown", "Leave", "Enter", "Move", "Drag", "Leave", "LeftUp", "LeftClick"}},
        {"up without a down is no click",
         false,
         [&](auto& f) { steps(f).Outside(), steps(f).Press(), steps(f).Inside(), steps(f).Release(); },
         {"Enter", "Move", "LeftUp"}},
        {"right button",
         false,
         [&](auto& f) { steps(f).Inside(), steps(f).Press(EButton::Right), steps(f).Release(EButton::Right); },
         {"Enter", "Move", "RightDown", "RightUp", "RightClick"}},
        {"double click",
         true,
         [&](auto& f) {
             // The second press comes within the double-click time and arrives as LeftDouble in
             // place of LeftDown; its release gives LeftUp but no second LeftClick.
             steps(f).Inside(), steps(f).Press(), steps(f).Release(), steps(f).Press(), steps(f).Release();
         },
         {"Enter", "Move", "LeftDown", "LeftUp", "LeftClick", "LeftDouble", "LeftUp"}},
        {"no double click without the class style",
         false,
         [&](auto& f) {
             // The same input as in the case above, but the window gets two ordinary presses and
             // so reports two complete clicks.
             steps(f).Inside(), steps(f).Press(), steps(f).Release(), steps(f).Press(), steps(f).Release();
         },
         {"Enter", "Move", "LeftDown", "LeftUp", "LeftClick", "LeftDown", "LeftUp", "LeftClick"}},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case gets a fresh widget, so neither a logged call nor a remembered press or hover
        // state carries over. doubleClicks has to be set before Create because it decides a style
        // of the window class.
        NewWidget();
        widget->doubleClicks = entry.doubleClicks;
        // A custom mouse target also brings the capture, without which the release outside the
        // widget would go to the parent.
        widget->ownMouseTarget = true;
        Platform::Desktop::ResetInput();
        Platform::Desktop::AdvanceTime(1000); // no double click across cases
        Create();
        entry.input(*this);
        CallList calls;
        // Hover depends on elapsed time rather than on the steps of a case, so it is left out of
        // the comparison.
        for (const std::string& call : widget->calls) {
            if (call != "Hover")
                calls.push_back(call);
        }
        EXPECT_EQ(calls, entry.expected);
        Release();
    }
}

TEST_F(NativeWidgetMessages, CaptureOnlyForACustomMouseTarget) {
    Create();
    Inside();
    Press();
    EXPECT_EQ(Platform::Desktop::GetCaptureWindowOf(GetCurrentThreadId()), nullptr);
    Release();
    // The flag changes on a window that already exists, and the next press must follow it: the
    // target is not fixed at creation.
    widget->ownMouseTarget = true;
    Press();
    EXPECT_EQ(Platform::Desktop::GetCaptureWindowOf(GetCurrentThreadId()), widget->GetHandle());
    Release();
    EXPECT_EQ(Platform::Desktop::GetCaptureWindowOf(GetCurrentThreadId()), nullptr);
}

TEST_F(NativeWidgetMessages, ForgetThePressWhenAnotherWindowTakesTheCapture) {
    widget->ownMouseTarget = true;
    Create();
    HWND other = Child(parent, WS_CHILD | WS_VISIBLE, {200, 100, 250, 150});
    Inside();
    Press();
    // Taking the capture away tells the widget that its press is over. The capture is then
    // released again, as otherwise the following move and release would go to the other window
    // instead of the widget.
    SetCapture(other); // what a menu or a modal loop opened by the press does
    ReleaseCapture();
    // The pointer has not left the widget, so the next move is expected to log Move without
    // another Enter.
    widget->calls.clear();
    Inside();
    Release();
    // A plain move is no drag and the release is no click.
    EXPECT_EQ(widget->calls, (CallList{"Move", "LeftUp"}));
}

TEST_F(NativeWidgetMessages, TakeTheFocusOnAPressOnlyWhenMouseSensitive) {
    Create();
    // The focus starts at the parent, so finding it on the widget at the end proves that the press
    // moved it.
    SetFocus(parent);
    Inside();
    Press();
    Release();
    EXPECT_EQ(Platform::Desktop::GetFocusWindow(GetCurrentThreadId()), widget->GetHandle());
}

TEST_F(NativeWidgetMessages, LetAClickThroughToTheWindowBelowWhenNotMouseSensitive) {
    int parentPresses = 0;
    // Counts the presses that arrive at the parent; the empty result leaves each message to its
    // usual handling.
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == parent && message == WM_LBUTTONDOWN)
            ++parentPresses;
        return std::nullopt;
    };
    widget->SetMouseSensitive(false);
    // With a custom target set as well, the empty call log shows that mouse insensitivity wins
    // over the target.
    widget->ownMouseTarget = true;
    Create();
    SetFocus(parent);
    Inside();
    Press();
    Release();
    EXPECT_EQ(parentPresses, 1);
    EXPECT_TRUE(widget->calls.empty());
    EXPECT_EQ(Platform::Desktop::GetFocusWindow(GetCurrentThreadId()), parent);
}

TEST_F(NativeWidgetMessages, PostUnwantedKeysToTheParentUnchanged) {
    std::vector<std::pair<WPARAM, LPARAM>> parentKeys;
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (window == parent && message == WM_KEYDOWN)
            parentKeys.emplace_back(wParam, lParam);
        return std::nullopt;
    };
    widget->ownKeyboardTarget = true;
    Create();
    SetFocus(widget->GetHandle());
    // Gaining the focus may be logged too, so the list is emptied before the keys are sent.
    widget->calls.clear();
    Platform::Desktop::KeyDown('A');
    Platform::Desktop::KeyUp('A');
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(widget->calls, (CallList{"KeyDown", "KeyUp"}));
    EXPECT_TRUE(parentKeys.empty());
    widget->wantsKeys = false;
    widget->calls.clear();
    // Posted directly so that the test knows the exact lParam; both parameters must arrive at the
    // parent bit for bit. Posting only queues the message, hence the pump before the check.
    PostMessageA(widget->GetHandle(), WM_KEYDOWN, 'B', 0x00300001);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(widget->calls.empty());
    EXPECT_EQ(parentKeys, (std::vector<std::pair<WPARAM, LPARAM>>{{'B', 0x00300001}}));
}

TEST_F(NativeWidgetMessages, WantAllKeysWithACustomKeyboardTarget) {
    Create();
    EXPECT_EQ(SendMessageA(widget->GetHandle(), WM_GETDLGCODE, 0, 0), 0);
    // The answer must change on the same window. Zero leaves keys such as Tab and the arrows to
    // dialog navigation, while DLGC_WANTALLKEYS claims them for the widget.
    widget->ownKeyboardTarget = true;
    EXPECT_EQ(SendMessageA(widget->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST_F(NativeWidgetMessages, ReflectCommandsToTheControlThatSentThem) {
    Create();
    GUITest::CRecordingWidget button;
    button.SetSize({60, 20});
    // The button is a child of the widget because a button sends its WM_COMMAND to its parent,
    // which then reflects it.
    ASSERT_TRUE(button.CreateControlWindow(0, "Button", "Go", WS_CHILD, widget));
    std::vector<WPARAM> reflected;
    // Only the reflected command is answered; an empty result passes other messages on to the
    // button's normal handling.
    button.answer = [&](INativeEvent& event) -> std::optional<LRESULT> {
        if (event.GetMessage() != kReflectedCommand)
            return std::nullopt;
        reflected.push_back(event.GetWParam());
        return 55;
    };
    ASSERT_TRUE(Platform::Desktop::Click(button.GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    ASSERT_EQ(reflected.size(), 1U);
    // The command's wParam comes back unchanged, with the notification code in its high word.
    EXPECT_EQ(HIWORD(reflected[0]), BN_CLICKED);
    // The parent's own answer replaces the reflected one.
    EXPECT_EQ(SendMessageA(widget->GetHandle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button.GetHandle())),
              0);
}

TEST_F(NativeWidgetMessages, ReflectNotificationsToAForeignControlToo) {
    Create();
    HWND foreign = Child(widget->GetHandle());
    int reflected = 0;
    // The plain child window has no widget behind it, so the hook is the way to see the reflected
    // message. Its answer of 77 must not reach the sender, who gets 0.
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window != foreign || message != 0xBC4E)
            return std::nullopt;
        ++reflected;
        return 77;
    };
    // The sending window in the header tells the widget where to reflect to. Notification codes
    // are negative numbers kept in an unsigned field, hence the cast.
    NMHDR header{foreign, 3, static_cast<UINT>(-2)};
    EXPECT_EQ(SendMessageA(widget->GetHandle(), WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&header)), 0);
    EXPECT_EQ(reflected, 1);
}

TEST_F(NativeWidgetMessages, ReflectColourRequestsOnlyToFrameworkControls) {
    Create();
    GUITest::CRecordingWidget label;
    ASSERT_TRUE(label.CreateIn(widget->GetHandle()));
    label.answer = [](INativeEvent& event) -> std::optional<LRESULT> {
        if (event.GetMessage() == kReflectedColorStatic)
            return 1234;
        return std::nullopt;
    };
    HDC dc = GetDC(widget->GetHandle());
    widget->messages.clear();
    // Unlike a command, a colour request returns the control's own answer, here 1234, because the
    // system paints with the brush returned.
    EXPECT_EQ(SendMessageA(widget->GetHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(label.GetHandle())),
              1234);
    EXPECT_TRUE(widget->messages.empty()); // consumed
    HWND foreign = Child(widget->GetHandle());
    // The expected brush is asked of the default procedure rather than written down. This call
    // bypasses the widget, so it adds nothing to messages and the list below holds one entry.
    const LRESULT byDefault = DefWindowProcA(widget->GetHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                             reinterpret_cast<LPARAM>(foreign));
    EXPECT_EQ(SendMessageA(widget->GetHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(foreign)),
              byDefault);
    EXPECT_EQ(widget->messages, std::vector<UINT>{WM_CTLCOLORSTATIC});
    ReleaseDC(widget->GetHandle(), dc);
}

TEST_F(NativeWidgetMessages, SetTheirCursorOnlyWhenTheyHaveOne) {
    Create();
    std::unique_ptr<CCursor> hand(CCursor::CreateSystemCursor(1));
    widget->SetCursor(hand.get());
    // With no cursor shown beforehand, the handle found later can only come from the widget's
    // answer to WM_SETCURSOR.
    SetCursor(nullptr);
    const LPARAM inClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    const WPARAM self = reinterpret_cast<WPARAM>(widget->GetHandle());
    // The result 1 stops further processing, which could otherwise replace the cursor just set.
    EXPECT_EQ(SendMessageA(widget->GetHandle(), WM_SETCURSOR, self, inClient), 1);
    EXPECT_EQ(GetCursor(), hand->GetHandle());
    widget->SetCursor(widget->GetCursor()); // its own cursor given back is kept
    ASSERT_NE(widget->GetCursor(), nullptr);
    EXPECT_EQ(widget->GetCursor()->GetHandle(), hand->GetHandle());
    widget->SetCursor(nullptr);
    widget->messages.clear();
    SendMessageA(widget->GetHandle(), WM_SETCURSOR, self, inClient);
    EXPECT_EQ(widget->messages, std::vector<UINT>{WM_SETCURSOR}); // default handling
}

TEST_F(NativeWidgetMessages, FollowEnableMessagesWithOneEvent) {
    Create();
    GUITest::CEventCounter changed;
    widget->GetEnabledChangedEvent().AddListener(changed);
    EnableWindow(widget->GetHandle(), FALSE);
    // Disabling a disabled window changes nothing, so the count stays at 1 until the window is
    // enabled again.
    EnableWindow(widget->GetHandle(), FALSE);
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_EQ(changed.count, 1);
    EnableWindow(widget->GetHandle(), TRUE);
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_EQ(changed.count, 2);
    // The listener is a local of the test and the widget outlives it, so it has to be taken out
    // before the test ends.
    widget->GetEnabledChangedEvent().RemoveListener(&changed);
}

TEST_F(NativeWidgetMessages, GiveListenersACopyOfEachMessage) {
    Create();
    std::vector<UINT> received;
    GUITest::TArgListener<const IEvent&> listener([&](const IEvent& event) {
        received.push_back(event.GetNativeEvent()->GetMessage());
        // The result is set on the listener's copy: the sender still gets 0, not 99.
        event.GetNativeEvent()->SetResult(99);
    });
    widget->GetEventReceivedEvent().AddListener(listener);
    EXPECT_EQ(SendMessageA(widget->GetHandle(), WM_USER + 5, 0, 0), 0);
    EXPECT_EQ(received, std::vector<UINT>{WM_USER + 5});
    widget->GetEventReceivedEvent().RemoveListener(&listener);
}

TEST_F(NativeWidgetMessages, RaiseTheHoverEventWithTheClientPoint) {
    Create();
    std::vector<Orvik::Core::C2DPoint> hovers;
    GUITest::TArgListener<const Orvik::Core::C2DPoint&> listener(
        [&](const Orvik::Core::C2DPoint& point) { hovers.push_back(point); });
    widget->GetMouseHoverEvent().AddListener(listener);
    // Negative coordinates occur left of or above the client area. The low word holds -3 as 65533,
    // so the handler must read it as a signed 16-bit value.
    SendMessageA(widget->GetHandle(), WM_MOUSEHOVER, 0, MAKELPARAM(-3, 7));
    EXPECT_EQ(hovers, std::vector<Orvik::Core::C2DPoint>{Orvik::Core::C2DPoint(-3, 7)});
    widget->GetMouseHoverEvent().RemoveListener(&listener);
}
