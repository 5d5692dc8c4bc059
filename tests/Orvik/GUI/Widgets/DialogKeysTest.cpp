// The keys that cross controls in a dialog whose content widget holds them: Return in an edit box
// writes its text and then presses the default button once, Return on a focused check box toggles
// it alone, Return and Escape reach the dialog past a closed list only, and Tab walks the tab stops. Each flow runs
// with the content made in the window directly and through the window's adapter (as CreateInWindow does it).
#include "Orvik/GUI/ButtonInterfaces.h"
#include "Orvik/GUI/Widgets/Button.h"
#include "Orvik/GUI/Widgets/CheckBox.h"
#include "Orvik/GUI/Widgets/TextEditBox.h"
#include "Orvik/GUI/Window.h"

#include "ContentPanelTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvik::GUI;

namespace {

class CKeyFlowDialog : public CWindow {
public:
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
};

// Keeps the handler's calls, with the check state it reads, in a log it shares.
class CKeyFlowCheckBox : public Widgets::CCheckBoxBase, public IButtonEventsHandler {
public:
    // The log is held by reference, so it has to outlive the check box.
    explicit CKeyFlowCheckBox(std::vector<std::string>& log) : m_log(log) {}
    IButtonEventsHandler& GetEventsHandler() override { return *this; }
    void OnClicked() override { m_log.push_back(IsChecked() ? "box checked" : "box unchecked"); }

private:
    std::vector<std::string>& m_log;
};

// A dialog with an edit box, an Ok button that is the default one, a check box and a drop-down list,
// in that order, in a content widget; one log of what the user's keys did.
class CKeyFlowControls {
public:
    // Builds the whole dialog in one of two ways, so that each test can expect the same results
    // from both. The dialog's window comes first because the content is created in it, and the
    // controls follow because they are created in the content.
    explicit CKeyFlowControls(bool contentThroughAdapter) {
        dialog.SetSize({300, 200});
        EXPECT_TRUE(dialog.Create(nullptr));
        content.SetSize({280, 160});
        // CreateInWindow does the job in one call; the direct way creates the content in the
        // window's handle and then has to name it as the content widget itself.
        if (contentThroughAdapter) {
            EXPECT_TRUE(content.CreateInWindow(dialog));
        } else {
            EXPECT_TRUE(content.CreateIn(dialog.GetHandle()));
            dialog.SetContentWidget(&content, false);
        }
        edit.SetPosition({10, 10});
        ok.SetPosition({10, 40});
        checkBox.SetPosition({10, 70});
        list.SetPosition({10, 90});
        list.SetSize({100, 24});
        // The creation order is the order in which Tab visits the controls: edit box, button,
        // check box.
        EXPECT_TRUE(edit.Create(content));
        EXPECT_TRUE(ok.Create(content));
        EXPECT_TRUE(checkBox.Create(content));
        EXPECT_TRUE(list.Create(content));
        // Listeners are added after the controls exist, so nothing that happens during creation
        // reaches the log.
        ok.GetClickedEvent().AddListener(m_okClicked);
        edit.GetReturnEvent().AddListener(&m_editReturned);
        edit.GetTextValue().GetValueChangedEvent().AddListener(&m_valueWritten);
        dialog.GetDefaultButtonManager().SetDefaultButton(&ok);
        dialog.Show(true);
        Platform::Desktop::PumpUntilIdle();
        SetActiveWindow(dialog.GetHandle());
    }
    // Undoes the registrations while everything still exists. The commands are declared last and
    // so are destroyed first, before the widgets whose events they listen to. The default button
    // is cleared because ok is destroyed before the dialog that holds its manager.
    ~CKeyFlowControls() {
        ok.GetClickedEvent().RemoveListener(&m_okClicked);
        edit.GetReturnEvent().RemoveListener(&m_editReturned);
        edit.GetTextValue().GetValueChangedEvent().RemoveListener(&m_valueWritten);
        dialog.GetDefaultButtonManager().Clear();
    }

    // Checks the focus at once, so a failure to set it shows up here and not as a puzzling log
    // after the next key.
    void Focus(IWidget& widget) {
        widget.SetFocus(true);
        GUITest::PumpTranslatedMessages();
        EXPECT_EQ(GetFocus(), widget.GetHandle());
    }
    // Handles the messages of the key before returning, so the caller can read the log and the
    // focus straight away.
    void Press(UINT key) {
        EXPECT_TRUE(Platform::Desktop::PressKey(static_cast<int>(key)));
        GUITest::PumpTranslatedMessages();
    }

    // Declared before the check box, which keeps a reference to it: the log is built earlier and
    // destroyed later.
    std::vector<std::string> log;
    CKeyFlowDialog dialog;
    GUITest::CRecordingWidget content;
    Widgets::CTextEditBox edit;
    Widgets::CButton ok;
    CKeyFlowCheckBox checkBox{log};
    GUITest::CRecordingDropDownList list;

private:
    // Reads the value when the click arrives, so the entry shows whether the edit box had written
    // its text by then.
    void OnOkClicked() { log.push_back(std::string("ok with ") + edit.GetTextValue().GetValue()); }
    void OnEditReturned() { log.push_back("return"); }
    void OnValueWritten() { log.push_back(std::string("value ") + edit.GetTextValue().GetValue()); }

    Orvik::Core::TCommand<CKeyFlowControls> m_okClicked{this, &CKeyFlowControls::OnOkClicked};
    Orvik::Core::TCommand<CKeyFlowControls> m_editReturned{this, &CKeyFlowControls::OnEditReturned};
    Orvik::Core::TCommand<CKeyFlowControls> m_valueWritten{this, &CKeyFlowControls::OnValueWritten};
};

// The parameter picks how the content is made: false directly in the window, true through the
// window's adapter.
class DialogKeys : public GUITest::CGUIWindowTest, public testing::WithParamInterface<bool> {
protected:
    DialogKeys() { Platform::Desktop::ResetInput(); }
    ~DialogKeys() override { Platform::Desktop::ResetInput(); }
};

} // namespace

TEST_P(DialogKeys, ReturnInTheEditBoxWritesTheTextThenPressesTheDefaultButtonOnce) {
    CKeyFlowControls controls(GetParam());
    controls.Focus(controls.edit);
    ASSERT_TRUE(Platform::Desktop::TypeText("Wide"));
    GUITest::PumpTranslatedMessages();
    // Drops whatever focusing and typing logged, so the comparison covers Return alone.
    controls.log.clear();

    controls.Press(VK_RETURN);
    // The order is the point: the text is written, the return event follows, and the button then
    // reads "Wide". Pressed before the write, the button would have logged an empty value.
    EXPECT_EQ(controls.log, (std::vector<std::string>{"value Wide", "return", "ok with Wide"}));
    EXPECT_EQ(GetFocus(), controls.edit.GetHandle());
    EXPECT_EQ(Platform::Desktop::DescribeEdit(controls.edit.GetHandle())->text, "Wide") << "nothing inserted";
}

TEST_P(DialogKeys, ReturnOnTheFocusedCheckBoxTogglesItAlone) {
    CKeyFlowControls controls(GetParam());
    controls.Focus(controls.checkBox);
    controls.Press(VK_RETURN);
    // A single entry proves two things: the box toggled once, and the default button, which would
    // have added an "ok with" entry, was not pressed.
    EXPECT_EQ(controls.log, std::vector<std::string>{"box checked"});
    EXPECT_TRUE(controls.checkBox.IsChecked());
}

TEST_P(DialogKeys, ReturnAndEscapeOnTheListReachTheDialogOnlyWhileTheListIsClosed) {
    struct SCase {
        const char* name;
        bool openFirst;
        std::vector<UINT> keys;
        std::vector<std::string> log;
        std::vector<std::string> listCalls;
        bool dialogLeft;
    };
    // An open list keeps both keys for itself; a closed one lets them through. From item 0, Down
    // and Return on the open list choose item 1 and leave the button alone. "ok with " ends in a
    // blank because the edit box is empty. dialogLeft means that the dialog still has its window
    // afterwards, so it is false only where Escape closes it.
    const std::vector<SCase> cases = {
        {"Return on the closed list", false, {VK_RETURN}, {"ok with "}, {}, true},
        {"Return on the open list", true, {VK_DOWN, VK_RETURN}, {}, {"EndOk", "Changed 1"}, true},
        {"Escape on the closed list", false, {VK_ESCAPE}, {}, {}, false},
        {"Escape on the open list", true, {VK_ESCAPE}, {}, {"EndCancel"}, true},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row needs a new dialog, because one of them destroys its window.
        CKeyFlowControls controls(GetParam());
        controls.dialog.SetCloseOnEscape(true);
        for (const char* item : {"Linear", "Square"})
            controls.list.AddItem(item);
        // The list's calls are not cleared after this, so the rows also rely on a selection by
        // program calling no handler.
        controls.list.SetSelection(0);
        controls.Focus(controls.list);
        if (row.openFirst) {
            ASSERT_TRUE(Platform::Desktop::OpenComboBoxList(controls.list.GetHandle()));
        }
        for (UINT key : row.keys)
            controls.Press(key);
        EXPECT_EQ(controls.log, row.log);
        EXPECT_EQ(controls.list.calls, row.listCalls);
        EXPECT_EQ(controls.dialog.HasHandle(), row.dialogLeft);
    }
}

TEST_P(DialogKeys, TabWalksTheTabStopsBothWaysPassingTheListBy) {
    CKeyFlowControls controls(GetParam());
    controls.Focus(controls.edit);
    const HWND edit = controls.edit.GetHandle();
    const HWND ok = controls.ok.GetHandle();
    const HWND box = controls.checkBox.GetHandle();
    std::vector<HWND> forward;
    // Three presses make a full round of the three tab stops. The list, created after the check
    // box, is skipped on the way back to the edit box.
    for (int press = 0; press < 3; ++press) {
        controls.Press(VK_TAB);
        forward.push_back(GetFocus());
    }
    EXPECT_EQ(forward, (std::vector<HWND>{ok, box, edit}));

    // Shift stays down for all three presses, which turns the walk round: from the edit box to the
    // check box, the button and the edit box again. It is released before the checks so that it
    // does not stay held.
    EXPECT_TRUE(Platform::Desktop::KeyDown(VK_SHIFT));
    std::vector<HWND> backward;
    for (int press = 0; press < 3; ++press) {
        controls.Press(VK_TAB);
        backward.push_back(GetFocus());
    }
    EXPECT_TRUE(Platform::Desktop::KeyUp(VK_SHIFT));
    GUITest::PumpTranslatedMessages();
    EXPECT_EQ(backward, (std::vector<HWND>{box, ok, edit}));
    // The box's text written as it lost the focus, twice; no click.
    EXPECT_EQ(controls.log, (std::vector<std::string>{"value ", "value "}));
    EXPECT_EQ(Platform::Desktop::DescribeEdit(edit)->text, "") << "no Tab character";
}

INSTANTIATE_TEST_SUITE_P(ContentInTheWindow, DialogKeys, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The names replace the plain index in the test's name; GoogleTest
                             // accepts only letters, digits and underscores here.
                             return info.param ? std::string("ThroughTheWindowsAdapter") : std::string("Directly");
                         });
