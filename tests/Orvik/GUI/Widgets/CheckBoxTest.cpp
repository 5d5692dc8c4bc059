// Tests of the native check box through the stand-in's "Button" control: its window, the push-like
// style, the check state, the order in which a click reaches the default handling, the events
// handler and the clicked event, the parent's background around the box, and Return in a dialog.
#include "Orvik/GUI/Widgets/CheckBox.h"

#include "Orvik/GUI/Window.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Platform/Desktop.h"
#include "Platform/Desktop/Images.h"

#include "../GUITestNativeWidget.h"
#include "../GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Orvik::GUI;
using Orvik::GUI::Widgets::CCheckBoxBase;

namespace {

// Keeps, in one list, the reflected click reaching the default procedure, the handler's calls (with
// the check state it reads) and the clicked event.
class CRecordingCheckBox : public CCheckBoxBase, public IButtonEventsHandler {
public:
    // The members are already built when this body runs, so m_eventListener exists when it is
    // registered although it is declared last.
    CRecordingCheckBox() { GetClickedEvent().AddListener(m_eventListener); }
    // This body runs before the members are destroyed, so the listener leaves the event while it
    // still exists.
    ~CRecordingCheckBox() override { GetClickedEvent().RemoveListener(&m_eventListener); }

    IButtonEventsHandler& GetEventsHandler() override { return *this; }
    // The state is read at the moment of the call, so the recorded text shows whether the control
    // had already toggled when the handler ran.
    void OnClicked() override { steps.push_back(IsChecked() ? "handler:checked" : "handler:unchecked"); }
    // Records the step before passing the message on, so anything logged during the base's
    // handling comes after "default". Other messages, such as those for painting or focus, go
    // through unrecorded and cannot disturb the compared lists.
    void CallDefaultProc(INativeEvent& event) override {
        if (event.GetMessage() == kReflectedCommand)
            steps.push_back("default");
        CCheckBoxBase::CallDefaultProc(event);
    }

    // Filled by the default procedure, the handler and the event listener alike, so one comparison
    // checks both the order and the number of calls.
    std::vector<std::string> steps;

private:
    void OnEvent() { steps.push_back("event"); }
    Orvik::Core::TCommand<CRecordingCheckBox> m_eventListener{this, &CRecordingCheckBox::OnEvent};
};

// GetWindowLongA returns a signed LONG; the cast lets the style be masked and compared with DWORD
// values without mixing signs.
DWORD CheckBoxStyle(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// A parent's background of one colour.
class CCheckBoxBackground : public Orvik::Graphics::C2DGraphicsBase {
public:
    // Ignores the region and fills the whole size, so a pixel where the parent shows has this
    // colour wherever it is read.
    void Draw(Orvik::Graphics::IDrawSurface& surface, const Orvik::Graphics::ISimple2DRegion*) override {
        surface.SetFillColor(Orvik::Graphics::CColor(200, 40, 160));
        surface.FillRectangle({{}, GetSize()});
    }
    bool HitTest(const Orvik::Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }
};

// A parent widget of 200 x 100 with a background of its own, filling a visible top-level window.
class CheckBoxes : public GUITest::CGUIWindowTest {
protected:
    // Injected input is reset here and again in the destructor, so a key or button state left by
    // one test does not reach the next. The box is only positioned: each test creates it itself,
    // which lets it set properties before there is a window.
    CheckBoxes() : top(TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100})) {
        Platform::Desktop::ResetInput();
        parent.graphics = &background;
        parent.SetSize({200, 100});
        EXPECT_TRUE(parent.CreateIn(top));
        box.SetPosition({20, 30});
    }
    ~CheckBoxes() override { Platform::Desktop::ResetInput(); }

    // The order matters at destruction, which runs backwards: the box goes before its parent, and
    // the parent before the background it points to.
    HWND top;
    CCheckBoxBackground background;
    GUITest::CRecordingWidget parent;
    CRecordingCheckBox box;
};

} // namespace

TEST_F(CheckBoxes, CreatesAnAutomaticCheckBoxInTheGuiFont) {
    box.SetCaption("Learn");
    ASSERT_TRUE(box.Create(parent));
    HWND window = box.GetHandle();
    char className[32] = {};
    GetClassNameA(window, className, sizeof(className));
    EXPECT_STREQ(className, "Button");
    // Visibility is masked out and the rest compared for equality, so an extra style bit fails as
    // well as a missing one.
    EXPECT_EQ(CheckBoxStyle(window) & ~WS_VISIBLE, static_cast<DWORD>(WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX));
    // No size was set, so 13 x 13 is what the box has by itself.
    EXPECT_EQ(box.GetSize(), Orvik::Core::C2DSize(13, 13));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
    char text[16] = {};
    GetWindowTextA(window, text, sizeof(text));
    EXPECT_STREQ(text, ""); // set again to show
    // The same caption as before creation: this call reaches the window because there now is one.
    box.SetCaption("Learn");
    GetWindowTextA(window, text, sizeof(text));
    EXPECT_STREQ(text, "Learn");
}

TEST_F(CheckBoxes, PushLikeBeforeCreationAppliesAtCreationAndAfterItAtOnce) {
    struct SCase {
        bool before;
        bool after;
    };
    // Each row gives the value set before creation and the one set on the live window. {true,
    // true} also covers setting the same value twice.
    for (const SCase& row : {SCase{true, false}, SCase{false, true}, SCase{true, true}}) {
        SCOPED_TRACE(std::to_string(row.before) + std::to_string(row.after));
        CRecordingCheckBox checkBox;
        checkBox.SetPushLike(row.before);
        ASSERT_TRUE(checkBox.Create(parent));
        EXPECT_EQ((CheckBoxStyle(checkBox.GetHandle()) & BS_PUSHLIKE) != 0, row.before);
        checkBox.SetPushLike(row.after);
        EXPECT_EQ((CheckBoxStyle(checkBox.GetHandle()) & BS_PUSHLIKE) != 0, row.after);
        // BS_PUSHLIKE lies outside BS_TYPEMASK, so switching it either way must leave the button's
        // type as it was.
        EXPECT_EQ(CheckBoxStyle(checkBox.GetHandle()) & BS_TYPEMASK, BS_AUTOCHECKBOX);
        EXPECT_EQ(checkBox.IsPushLike(), row.after);
    }
}

TEST_F(CheckBoxes, CheckStateIsTheControls) {
    box.SetChecked(true); // no window: nothing to keep it
    EXPECT_FALSE(box.IsChecked());
    ASSERT_TRUE(box.Create(parent));
    box.SetChecked(true);
    EXPECT_TRUE(box.IsChecked());
    // Asks the control itself, so the check does not rest on IsChecked alone.
    EXPECT_TRUE(Platform::Desktop::DescribeButton(box.GetHandle())->checked);
    box.SetChecked(false);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_TRUE(box.steps.empty()); // setting the state is no click
}

TEST_F(CheckBoxes, ReflectedNotificationsReachTheHandlerOnlyForAClickAfterTheDefaultHandling) {
    ASSERT_TRUE(box.Create(parent));
    struct SCase {
        WORD code;
        std::vector<std::string> steps;
    };
    // A sent notification reports a click without performing one, so nothing toggles and the
    // handler reads "unchecked". The other two codes stop after the default handling: no handler
    // call and no event.
    const std::vector<SCase> cases = {
        {BN_CLICKED, {"default", "handler:unchecked", "event"}},
        {BN_DOUBLECLICKED, {"default"}},
        {6 /* BN_SETFOCUS */, {"default"}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.code);
        box.steps.clear();
        // The low word of wParam is the control id and the high word the notification code; lParam
        // names the control the parent passes the message back to. SendMessageA returns once it is
        // handled, so no pumping is needed.
        SendMessageA(parent.GetHandle(), WM_COMMAND, MAKEWPARAM(3, row.code),
                     reinterpret_cast<LPARAM>(box.GetHandle()));
        EXPECT_EQ(box.steps, row.steps);
    }
}

// The three clicks share one box and build on each other: the mouse checks it, Space unchecks it
// and Click() checks it again. A click that toggled twice, or was reported before toggling, would
// record the wrong state.
TEST_F(CheckBoxes, EachUserClickTogglesFirstAndIsReportedOnce) {
    ASSERT_TRUE(box.Create(parent));
    box.SetSize({80, 20});
    Platform::Desktop::PumpUntilIdle();
    const std::vector<std::string> checkedOnce = {"default", "handler:checked", "event"};
    const std::vector<std::string> uncheckedOnce = {"default", "handler:unchecked", "event"};

    ASSERT_TRUE(Platform::Desktop::Click(box.GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(box.steps, checkedOnce);
    // The mouse click must leave the focus on the box, because the Space key below goes to the
    // focused window.
    EXPECT_EQ(GetFocus(), box.GetHandle());

    box.steps.clear();
    ASSERT_TRUE(Platform::Desktop::PressKey(VK_SPACE));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(box.steps, uncheckedOnce);

    box.steps.clear();
    box.Click();
    // Compared without pumping, so Click() has to finish the whole sequence before it returns.
    EXPECT_EQ(box.steps, checkedOnce);
}

TEST_F(CheckBoxes, ParentBackgroundShowsAroundTheBox) {
    box.SetSize({80, 20});
    ASSERT_TRUE(box.Create(parent));
    box.SetChecked(true);
    // Lets the pending painting finish before the window is captured.
    Platform::Desktop::PumpUntilIdle();
    std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(top);
    ASSERT_TRUE(image);
    // The picture is written only when the variable names a folder; the pixel checks below do not
    // depend on it.
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/checkbox-over-parent.png");
    const COLORREF parentColour = RGB(200, 40, 160);
    EXPECT_EQ(image->At(10, 10), parentColour);                      // the parent outside the box
    // The control spans x 20 to 99 and y 30 to 49, so (80, 40) is within its window but well past
    // the 13 pixel box at its left.
    EXPECT_EQ(image->At(20 + 60, 30 + 10), parentColour);            // inside the control, right of the box
    EXPECT_EQ(image->At(20 + 1, 30 + 8), GetSysColor(COLOR_WINDOW)); // inside the box's frame
}

namespace {

class CCheckBoxTestDialog : public CWindow {
public:
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
};

} // namespace

// A native check box toggles on Space but not on Return by itself, so the toggle seen here comes
// from the handling around it.
TEST_F(CheckBoxes, ReturnOnAFocusedCheckBoxInADialogTogglesItOnce) {
    CCheckBoxTestDialog dialog;
    dialog.SetSize({200, 120});
    ASSERT_TRUE(dialog.Create(nullptr));
    GUITest::CRecordingWidget content;
    content.SetSize({200, 120});
    ASSERT_TRUE(content.CreateIn(dialog.GetHandle()));
    dialog.SetContentWidget(&content, false);
    CRecordingCheckBox inDialog;
    inDialog.SetSize({80, 20});
    ASSERT_TRUE(inDialog.Create(content));
    inDialog.SetFocus(true);
    Platform::Desktop::PumpUntilIdle();
    ASSERT_EQ(GetFocus(), inDialog.GetHandle());

    ASSERT_TRUE(Platform::Desktop::PressKey(VK_RETURN));
    Platform::Desktop::PumpUntilIdle();
    // One toggle leaves it checked; a second would have cleared it again.
    EXPECT_TRUE(inDialog.IsChecked());
    EXPECT_EQ(inDialog.steps, (std::vector<std::string>{"default", "handler:checked", "event"}));
    // Return must not have closed the dialog.
    EXPECT_TRUE(dialog.HasHandle());
}
