// Tests of the default targets that give events back to the window's default procedure, and of the
// keys a window wants by its dialog code.
#include "Orvik/GUI/NativeTargets.h"

#include "Orvik/GUI/Win32Events.h"

#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::GUI;

namespace {

// Stands for a window without being one. It is only carried along and compared, so it must not
// reach a call that needs a real window. It is const and not constexpr, because a reinterpret_cast
// is not allowed in a constant expression.
HWND const kNativeTargetsWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5678));

// Records the native events it is given (the object and what it carries) and answers them.
class CRecordingWindowProc : public IWindowProc {
public:
    // The fields are copied during the call because the event may be gone when the test looks at
    // them. The pointer serves only to tell whether it was the same object and is not followed
    // later.
    struct SCall {
        const INativeEvent* event;
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    void CallDefaultProc(INativeEvent& event) override {
        calls.push_back({&event, event.GetWindowHandle(), event.GetMessage(), event.GetWParam(), event.GetLParam()});
        // Leaves the answer in the event, which is where the targets look for it.
        event.SetResult(answer);
    }

    std::vector<SCall> calls;
    LRESULT answer = 0;
};

TEST(NativeKeyboardTarget, GivesKeyAndFocusEventsToTheDefaultProcedure) {
    CRecordingWindowProc windowProc;
    CNativeKeyboardTarget target(windowProc);
    // One key message backs all the events below, whatever their type. The target is expected to
    // hand over the native event behind them without looking at its kind.
    CWin32NativeEvent native(kNativeTargetsWindow, WM_KEYDOWN, 0x41, 1);
    const CWin32KeyEvent key(native);
    const CWin32HotKeyEvent hotKey(native);
    const Private::CEvent plain(native);
    target.OnKeyDown(key);
    target.OnKeyUp(key);
    target.OnHotKey(hotKey);
    target.OnSetFocus(plain);
    target.OnKillFocus(plain);
    ASSERT_EQ(windowProc.calls.size(), 5U);
    for (const CRecordingWindowProc::SCall& call : windowProc.calls)
        EXPECT_EQ(call.event, &native) << "the very message, so that its answer is the window's";
}

// The keys a window wants, by its dialog code and the key's framework code.
struct SWantedKeyCase {
    // What the window answers to WM_GETDLGCODE.
    LRESULT dialogCode;
    UINT message;
    // For WM_CHAR this is a character code and not a virtual key: 'x' is 0x78, which as a virtual
    // key would be F9. The message therefore has to be considered before the value.
    WPARAM virtualKey;
    bool wanted;
};

constexpr WPARAM kLetterA = 0x41;
constexpr WPARAM kReturnKey = 0x0D;
constexpr WPARAM kEscapeKey = 0x1B;
constexpr WPARAM kTabKey = 0x09;
constexpr WPARAM kSpaceKey = 0x20;
constexpr WPARAM kLeftKey = 0x25;
constexpr WPARAM kDownKey = 0x28;
constexpr WPARAM kDeleteKey = 0x2E;

// The same key can go either way with the code: Escape is wanted with DLGC_WANTALLKEYS |
// DLGC_HASSETSEL but not with DLGC_HASSETSEL alone, so the flag for all keys goes before the edit
// control's exceptions. Among buttons Return is wanted by the default one only, Space by each kind
// listed. A letter's WM_KEYDOWN is not covered by DLGC_WANTCHARS, which speaks for WM_CHAR.
const SWantedKeyCase kWantedKeyCases[] = {
    // A control that wants all keys takes every one, even with other flags.
    {DLGC_WANTALLKEYS, WM_KEYDOWN, kReturnKey, true},
    {DLGC_WANTALLKEYS | DLGC_HASSETSEL, WM_KEYDOWN, kEscapeKey, true},
    {DLGC_WANTALLKEYS, WM_CHAR, 'x', true},
    {DLGC_WANTALLKEYS, WM_KEYUP, kTabKey, true},
    // An edit control: not Return or Escape, Tab only when asked for, all else.
    {DLGC_HASSETSEL, WM_KEYDOWN, kReturnKey, false},
    {DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS, WM_KEYDOWN, kEscapeKey, false},
    {DLGC_HASSETSEL, WM_KEYDOWN, kTabKey, false},
    {DLGC_HASSETSEL | DLGC_WANTTAB, WM_KEYDOWN, kTabKey, true},
    {DLGC_HASSETSEL, WM_CHAR, 'x', true},
    {DLGC_HASSETSEL, WM_KEYDOWN, kLeftKey, true},
    {DLGC_HASSETSEL, WM_KEYDOWN, kDeleteKey, true},
    {DLGC_HASSETSEL, WM_KEYDOWN, VK_CONTROL, true},
    // Other controls: only what the code names.
    {DLGC_WANTCHARS, WM_CHAR, 'x', true},
    {0, WM_CHAR, 'x', false},
    {DLGC_WANTARROWS | DLGC_WANTTAB, WM_CHAR, 'x', false},
    {DLGC_DEFPUSHBUTTON, WM_KEYDOWN, kReturnKey, true},
    {DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON, WM_KEYDOWN, kReturnKey, false},
    {DLGC_BUTTON, WM_KEYDOWN, kSpaceKey, true},
    {DLGC_DEFPUSHBUTTON, WM_KEYUP, kSpaceKey, true},
    {DLGC_UNDEFPUSHBUTTON, WM_KEYDOWN, kSpaceKey, true},
    {DLGC_RADIOBUTTON, WM_KEYDOWN, kSpaceKey, true},
    {DLGC_WANTCHARS | DLGC_WANTARROWS, WM_KEYDOWN, kSpaceKey, false},
    {DLGC_WANTTAB, WM_KEYDOWN, kTabKey, true},
    {DLGC_WANTARROWS, WM_KEYDOWN, kTabKey, false},
    {DLGC_WANTARROWS, WM_KEYDOWN, kLeftKey, true},
    {DLGC_WANTARROWS, WM_KEYUP, kDownKey, true},
    {DLGC_WANTCHARS, WM_KEYDOWN, kDownKey, false},
    {DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_BUTTON, WM_KEYDOWN, kEscapeKey, false},
    {DLGC_WANTARROWS | DLGC_WANTCHARS, WM_KEYDOWN, kLetterA, false},
    {DLGC_STATIC, WM_KEYDOWN, kDeleteKey, false},
};

TEST(NativeKeyboardTarget, WantsTheKeysItsDialogCodeNames) {
    for (const SWantedKeyCase& wantedKey : kWantedKeyCases) {
        SCOPED_TRACE(testing::Message() << "code " << wantedKey.dialogCode << ", message " << wantedKey.message
                                        << ", key " << wantedKey.virtualKey);
        CRecordingWindowProc windowProc;
        windowProc.answer = wantedKey.dialogCode;
        CNativeKeyboardTarget target(windowProc);
        // The last argument is not zero, so the check for a zero lParam below shows that the query
        // does not pass on the key message's own.
        CWin32NativeEvent native(kNativeTargetsWindow, wantedKey.message, wantedKey.virtualKey, 0x00390001);
        EXPECT_EQ(target.WantsKey(CWin32KeyEvent(native)), wantedKey.wanted);
        ASSERT_EQ(windowProc.calls.size(), 1U);
        const CRecordingWindowProc::SCall& query = windowProc.calls[0];
        EXPECT_EQ(query.window, kNativeTargetsWindow);
        EXPECT_EQ(query.message, static_cast<UINT>(WM_GETDLGCODE));
        // The key travels with the query, so a window can answer differently for different keys.
        EXPECT_EQ(query.wParam, wantedKey.virtualKey);
        EXPECT_EQ(query.lParam, 0);
        // The recorder puts the dialog code into the event it is given. A result still at 0 shows
        // that the query used an event of its own; otherwise the code would become the window's
        // answer to the key message.
        EXPECT_EQ(native.GetResult(), 0) << "asking leaves the key message's answer alone";
    }
}

// The window procedure's own answer decides, as the toolkit's widgets ask it.
class NativeKeyboardTargetInWindows : public GUITest::CGUIWindowTest {};

// Calls the test window's procedure, as a widget calls the procedure it replaced.
class CTestWindowProc : public IWindowProc {
public:
    void CallDefaultProc(INativeEvent& event) override {
        // Calls the procedure directly, without the message queue, so the answer is in the event
        // when this returns and the test's hook sees the query on the way.
        event.SetResult(CallWindowProcA(GUITest::TestWindowProcedure, event.GetWindowHandle(), event.GetMessage(),
                                        event.GetWParam(), event.GetLParam()));
    }
};

TEST_F(NativeKeyboardTargetInWindows, AsksTheWindowForItsDialogCode) {
    HWND edit = TopLevel(WS_POPUP);
    std::vector<WPARAM> asked;
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (window == edit && message == WM_GETDLGCODE) {
            asked.push_back(wParam);
            // The code of an edit control: Return is refused as one of its exceptions, while the
            // character 'q' is accepted.
            return DLGC_HASSETSEL | DLGC_WANTCHARS;
        }
        return std::nullopt;
    };
    CTestWindowProc windowProc;
    CNativeKeyboardTarget target(windowProc);
    CWin32NativeEvent returnKey(edit, WM_KEYDOWN, kReturnKey, 1);
    CWin32NativeEvent character(edit, WM_CHAR, 'q', 1);
    EXPECT_FALSE(target.WantsKey(CWin32KeyEvent(returnKey)));
    EXPECT_TRUE(target.WantsKey(CWin32KeyEvent(character)));
    // One query per key, in order, each with its own key or character code in wParam.
    EXPECT_EQ(asked, (std::vector<WPARAM>{kReturnKey, 'q'}));
}

TEST(NativeWidgetEventsHandler, GivesEventsToTheDefaultProcedureButCreation) {
    CRecordingWindowProc windowProc;
    // Any value other than the initial 0 would do: finding it in the native event at the end shows
    // that the procedure's answer got there.
    windowProc.answer = 17;
    CNativeWidgetEventsHandler handler(windowProc);
    CWin32NativeEvent native(kNativeTargetsWindow, WM_SIZE, 0, MAKELPARAM(10, 20));
    const CWin32SizeEvent size(native);
    const CWin32PositionEvent position(native);
    const CWin32EnableEvent enable(native);
    const CWin32OpenEvent open(native);
    const Private::CEvent plain(native);

    // Accepting is the handler's own decision, made without asking the procedure. The result comes
    // back as true, not through the native event.
    EXPECT_TRUE(handler.OnCreate(open));
    handler.OnExtraWidgetEvent(plain);
    EXPECT_TRUE(windowProc.calls.empty()) << "creation is accepted and the extra widget event dropped";

    handler.OnSize(size);
    handler.OnMove(position);
    handler.OnEnable(enable);
    handler.OnExtraEvent(plain);
    handler.OnDestroy(plain);
    handler.OnOtherEvent(plain);
    // These six are all the recorded calls, since the two handlers tried before added none.
    ASSERT_EQ(windowProc.calls.size(), 6U);
    for (const CRecordingWindowProc::SCall& call : windowProc.calls)
        EXPECT_EQ(call.event, &native);
    EXPECT_EQ(native.GetResult(), 17);
}

// An event that stands for no message (as light widgets make without one).
class CEventWithoutMessage : public virtual IEvent {
public:
    // Null is a valid answer here, so a target has to check it before it passes the native event
    // on by reference.
    INativeEvent* GetNativeEvent() const override { return nullptr; }
};

TEST(NativeTargets, DropEventsWithoutAMessage) {
    CRecordingWindowProc windowProc;
    CNativeWidgetEventsHandler handler(windowProc);
    CNativeKeyboardTarget keyboard(windowProc);
    const CEventWithoutMessage noMessage;
    handler.OnDestroy(noMessage);
    handler.OnOtherEvent(noMessage);
    keyboard.OnSetFocus(noMessage);
    keyboard.OnKillFocus(noMessage);
    // Nothing is passed on and nothing fails: with no message behind the event there is nothing
    // the default procedure could be given.
    EXPECT_TRUE(windowProc.calls.empty());
}

} // namespace
