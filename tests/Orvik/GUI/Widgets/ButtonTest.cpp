// Tests of the native push button through the stand-in's "Button" control: its window and font,
// the caption, the default-button look, the reflected notifications, Return, the parent's background
// under it, and a button in a dialog clicked by the user.
#include "Orvik/GUI/Widgets/Button.h"

#include "Orvik/GUI/Window.h"
#include "Platform/Desktop.h"

#include "../GUITestNativeWidget.h"
#include "../GUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::GUI;
using Orvik::GUI::Widgets::CButton;

namespace {

// These tests create a native push button inside a parent widget and follow a click from the
// control to the clicked event. The control reports to its parent window with WM_COMMAND, the
// parent widget reflects the message back to the button, and the button raises the event that a
// counter records. A second fixture puts one button in a dialog's content widget and another
// directly in the dialog's window, which shows where that path ends. Input and focus changes take
// effect while messages are pumped, so the checks follow a pump.
std::string PushButtonText(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

DWORD PushButtonStyle(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// A parent widget that records each change of its erase-background flag.
class CEraseRecordingParent : public GUITest::CRecordingWidget {
public:
    // Notes the flag before passing it on, so the list gives the order of the changes and the
    // widget still behaves normally.
    void SetEraseBackground(bool erase) override {
        eraseFlags.push_back(erase);
        CRecordingWidget::SetEraseBackground(erase);
    }
    std::vector<bool> eraseFlags;
};

// A parent widget of 200 x 100 filling a visible top-level window, and a button in it.
class PushButtons : public GUITest::CGUIWindowTest {
protected:
    // The button gets its place and its listener here but no window, so a test can first act on a
    // button without one and then call Create itself.
    PushButtons() : top(TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100})) {
        // Input state is shared between tests, so it is reset before and after each one.
        Platform::Desktop::ResetInput();
        parent.SetSize({200, 100});
        EXPECT_TRUE(parent.CreateIn(top));
        button.SetPosition({20, 30});
        button.GetClickedEvent().AddListener(clicks);
    }
    ~PushButtons() override {
        // The counter is declared after the button and is destroyed before it, so it has to leave
        // the event first.
        button.GetClickedEvent().RemoveListener(&clicks);
        Platform::Desktop::ResetInput();
    }

    void SendParentCommand(WORD code) {
        // Has the form in which a control notifies its parent: identifier in the low word,
        // notification code in the high word, and the control's handle as the other parameter.
        SendMessageA(parent.GetHandle(), WM_COMMAND, MAKEWPARAM(7, code), reinterpret_cast<LPARAM>(button.GetHandle()));
    }

    HWND top;
    CEraseRecordingParent parent;
    CButton button;
    GUITest::CEventCounter clicks;
};

} // namespace

TEST_F(PushButtons, CreatesAPlainPushButtonInTheGuiFontWithoutTheEarlierCaption) {
    button.SetCaption("Ok");
    EXPECT_STREQ(button.GetCaption(), "Ok");
    ASSERT_TRUE(button.Create(parent));
    HWND window = button.GetHandle();
    char className[32] = {};
    GetClassNameA(window, className, sizeof(className));
    EXPECT_STREQ(className, "Button");
    // Visibility is masked out so that the comparison covers the remaining bits exactly; the
    // button type bits must be 0, a plain push button.
    EXPECT_EQ(PushButtonStyle(window) & ~WS_VISIBLE, static_cast<DWORD>(WS_CHILD | WS_TABSTOP));
    EXPECT_EQ(GetParent(window), parent.GetHandle());
    EXPECT_EQ(button.GetSize(), Orvik::Core::C2DSize(75, 23));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(PushButtonText(window), ""); // the caption set before creation is not passed on

    // With a window present the caption goes straight to the control.
    button.SetCaption("Cancel");
    EXPECT_EQ(PushButtonText(window), "Cancel");
}

TEST_F(PushButtons, DefaultLookFollowsSetDefaultAndTheFocus) {
    button.SetDefault(true); // no window: nothing to change
    ASSERT_TRUE(button.Create(parent));
    HWND window = button.GetHandle();
    EXPECT_EQ(PushButtonStyle(window) & BS_DEFPUSHBUTTON, 0U);

    button.SetDefault(true);
    // The button type is a number in the low style bits and not a set of flags, so it is compared
    // under BS_TYPEMASK.
    EXPECT_EQ(PushButtonStyle(window) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // Dialog code finds the default button through this message, so the answer has to agree with
    // the style.
    EXPECT_NE(SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    button.SetDefault(false);
    EXPECT_EQ(PushButtonStyle(window) & BS_TYPEMASK, BS_PUSHBUTTON);
    // Switching the look back and forth must leave the rest of the style untouched.
    EXPECT_EQ(PushButtonStyle(window) & ~(WS_VISIBLE | BS_TYPEMASK), static_cast<DWORD>(WS_CHILD | WS_TABSTOP));

    button.SetFocus(true);
    // The focus arrives through the queue, and with it the default look, without another
    // SetDefault call.
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(PushButtonStyle(window) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(PushButtons, ReflectedNotificationsRaiseTheClickedEventOnlyForAClick) {
    ASSERT_TRUE(button.Create(parent));
    struct SCase {
        WORD code;
        int clicks;
    };
    for (const SCase& row : {SCase{BN_CLICKED, 1}, SCase{BN_DOUBLECLICKED, 0}, SCase{6 /* BN_SETFOCUS */, 0}}) {
        SCOPED_TRACE(row.code);
        clicks.count = 0;
        // Sent straight to the parent, so the result depends on the reflection alone and not on
        // the control's own mouse or key handling.
        SendParentCommand(row.code);
        EXPECT_EQ(clicks.count, row.clicks);
    }
}

TEST_F(PushButtons, ClickMouseSpaceAndReturnEachRaiseOneClickedEvent) {
    ASSERT_TRUE(button.Create(parent));
    Platform::Desktop::PumpUntilIdle();

    // Click raises the event before it returns, so no pump is needed here, unlike for the
    // simulated input below.
    button.Click();
    EXPECT_EQ(clicks.count, 1);

    clicks.count = 0;
    ASSERT_TRUE(Platform::Desktop::Click(button.GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(clicks.count, 1);
    // The mouse click also moved the focus to the button, which the two key presses below rely on.
    EXPECT_EQ(GetFocus(), button.GetHandle());

    clicks.count = 0;
    ASSERT_TRUE(Platform::Desktop::PressKey(VK_SPACE));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(clicks.count, 1);

    clicks.count = 0;
    ASSERT_TRUE(Platform::Desktop::PressKey(VK_RETURN));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(PushButtons, ParentPaintsTheBackgroundOnlyWhileTheButtonPaints) {
    ASSERT_TRUE(button.Create(parent));
    Platform::Desktop::PumpUntilIdle();
    parent.eraseFlags.clear();
    InvalidateRect(button.GetHandle(), nullptr, TRUE);
    // UpdateWindow paints at once, so the list holds the flags of this one paint: switched on for
    // the parent's background and off again afterwards.
    UpdateWindow(button.GetHandle());
    EXPECT_EQ(parent.eraseFlags, (std::vector<bool>{true, false}));
}

namespace {

class CButtonTestDialog : public CWindow {
public:
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
    // Records the notification code before the base class handles the message, which shows what
    // reached the dialog's window itself.
    void HandleNativeEvent(INativeEvent& event) override {
        if (event.GetMessage() == WM_COMMAND)
            commands.push_back(HIWORD(event.GetWParam()));
        CWindow::HandleNativeEvent(event);
    }
    std::vector<UINT> commands;
};

// A dialog whose content widget holds one button, and a second button placed in the window itself
// (moved there from the content: the dialog's window has no widget of its own to create it in).
class PushButtonsInADialog : public GUITest::CGUIWindowTest {
protected:
    PushButtonsInADialog() {
        Platform::Desktop::ResetInput();
        dialog.SetSize({300, 200});
        dialog.SetPosition({50, 50});
        EXPECT_TRUE(dialog.Create(nullptr));
        content.SetSize({300, 200});
        EXPECT_TRUE(content.CreateIn(dialog.GetHandle()));
        dialog.SetContentWidget(&content, false);
        inContent.SetPosition({10, 10});
        EXPECT_TRUE(inContent.Create(content));
        inWindow.SetPosition({10, 60});
        EXPECT_TRUE(inWindow.Create(content));
        SetParent(inWindow.GetHandle(), dialog.GetHandle());
        // The window's own button stands above the content.
        BringWindowToTop(inWindow.GetHandle());
        inContent.GetClickedEvent().AddListener(contentClicks);
        inWindow.GetClickedEvent().AddListener(windowClicks);
        Platform::Desktop::PumpUntilIdle();
    }
    ~PushButtonsInADialog() override {
        inContent.GetClickedEvent().RemoveListener(&contentClicks);
        inWindow.GetClickedEvent().RemoveListener(&windowClicks);
        // A hook may refer to a test's locals, so it is dropped here even if the test returned
        // early.
        Platform::Desktop::SetIdleHook(nullptr);
        Platform::Desktop::ResetInput();
    }

    CButtonTestDialog dialog;
    GUITest::CRecordingWidget content;
    CButton inContent;
    CButton inWindow;
    GUITest::CEventCounter contentClicks;
    GUITest::CEventCounter windowClicks;
};

} // namespace

TEST_F(PushButtonsInADialog, OnlyTheContentWidgetReflectsTheClickBackToTheButton) {
    std::vector<UINT> contentCommands;
    // Returning an empty optional records the command without answering it, so the content widget
    // still reflects it to the button.
    content.answer = [&](INativeEvent& event) -> std::optional<LRESULT> {
        if (event.GetMessage() == WM_COMMAND)
            contentCommands.push_back(HIWORD(event.GetWParam()));
        return std::nullopt;
    };
    ASSERT_TRUE(Platform::Desktop::Click(inContent.GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(contentCommands, (std::vector<UINT>{BN_CLICKED}));
    EXPECT_EQ(contentClicks.count, 1);

    ASSERT_TRUE(Platform::Desktop::Click(inWindow.GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    // The list was never cleared, so its single entry also shows that the first click's command
    // stopped at the content widget.
    EXPECT_EQ(dialog.commands, (std::vector<UINT>{BN_CLICKED})); // the click did reach the window
    EXPECT_EQ(windowClicks.count, 0);
    EXPECT_EQ(contentClicks.count, 1);
    // The function refers to a local list, while the content widget lives on until the fixture is
    // destroyed.
    content.answer = nullptr;
}

TEST_F(PushButtonsInADialog, EscapeOnAFocusedButtonEndsTheModalLoopWhenTheDialogClosesOnEscape) {
    dialog.SetCloseOnEscape(true);
    inContent.SetFocus(true);
    Platform::Desktop::PumpUntilIdle();
    int idleRuns = 0;
    // The modal loop blocks this thread, so the key has to be pressed from inside it, the first
    // time it runs idle. A count of 1 at the end means the loop stopped without going idle again.
    Platform::Desktop::SetIdleHook([&] {
        if (++idleRuns == 1)
            Platform::Desktop::PressKey(VK_ESCAPE);
    });
    dialog.RunModalLoop();
    Platform::Desktop::SetIdleHook(nullptr);
    EXPECT_FALSE(dialog.HasHandle());
    EXPECT_EQ(idleRuns, 1);
    EXPECT_EQ(contentClicks.count, 0);
}

TEST_F(PushButtonsInADialog, FocusMovesTheDefaultLookAndReturnElsewhereClicksTheDefaultButton) {
    CButton second;
    second.SetPosition({100, 10});
    ASSERT_TRUE(second.Create(content));
    GUITest::CEventCounter secondClicks;
    second.GetClickedEvent().AddListener(secondClicks);
    // Both buttons have to be known to the manager, so that the focus on one takes the default
    // look from the other.
    dialog.GetDefaultButtonManager().AddButton(&inContent);
    dialog.GetDefaultButtonManager().AddButton(&second);
    const auto isDefault = [](const CButton& button) {
        return (GetWindowLongA(button.GetHandle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    };

    inContent.SetFocus(true);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(isDefault(inContent));
    EXPECT_FALSE(isDefault(second));
    second.SetFocus(true);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(isDefault(inContent));
    EXPECT_TRUE(isDefault(second));
    ASSERT_TRUE(Platform::Desktop::PressKey(VK_RETURN)); // the focused default button: pressed once
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(secondClicks.count, 1);

    // The content widget is not a button, so the last focused one stays the default, and Return
    // clicks it for the second time.
    content.SetFocus(true); // no button has the focus: Return goes up to the window
    Platform::Desktop::PumpUntilIdle();
    ASSERT_TRUE(Platform::Desktop::PressKey(VK_RETURN));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(secondClicks.count, 2);
    EXPECT_EQ(contentClicks.count, 0);
    // The second button is a local and ends with this test while the dialog lives on, so the
    // manager must forget it first.
    dialog.GetDefaultButtonManager().Clear();
    second.GetClickedEvent().RemoveListener(&secondClicks);
}
