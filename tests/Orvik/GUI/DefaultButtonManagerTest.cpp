// Tests of the default-button manager: the default look follows the focus among registered
// buttons, Clear keeps the current button, and a deleted button is forgotten so that neither Clear
// nor Return reaches it.
#include "Orvik/GUI/DefaultButtonManager.h"

#include "Orvik/GUI/Window.h"

#include "GUITestNativeWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvik::GUI;

namespace {

// A dialog whose buttons are its own members, so they die before the window's base parts.
class CButtonDialog : public CWindow {
public:
    bool CreateNativeWindow(HWND owner) override {
        if (!CreateDialogWindow(owner))
            return false;
        return ok.CreateIn(GetHandle()) && cancel.CreateIn(GetHandle());
    }
    GUITest::CRecordingButton ok;
    GUITest::CRecordingButton cancel;
};

class DefaultButtons : public GUITest::CGUIWindowTest {
protected:
    CDefaultButtonManager manager;
};

TEST_F(DefaultButtons, LookFollowsTheCurrentButton) {
    GUITest::CRecordingButton first;
    GUITest::CRecordingButton second;
    manager.SetDefaultButton(&first);
    EXPECT_EQ(first.looks, std::vector<bool>{true});
    manager.SetDefaultButton(&first); // the same one: off and on again
    EXPECT_EQ(first.looks, (std::vector<bool>{true, false, true}));
    manager.SetDefaultButton(&second);
    EXPECT_EQ(first.looks.back(), false);
    EXPECT_EQ(second.looks, std::vector<bool>{true});
    EXPECT_EQ(manager.GetCurrentButton(), &second);

    manager.SetDefaultButton(nullptr); // forgotten, looks unchanged
    EXPECT_EQ(manager.GetCurrentButton(), nullptr);
    EXPECT_EQ(second.looks, std::vector<bool>{true});
    manager.Clear();
}

TEST_F(DefaultButtons, FocusChangeOfARegisteredButtonMakesItTheDefault) {
    HWND top = TopLevel();
    GUITest::CRecordingButton first;
    GUITest::CRecordingButton second;
    ASSERT_TRUE(first.CreateIn(top));
    ASSERT_TRUE(second.CreateIn(top));
    manager.AddButton(&first);
    manager.AddButton(&second);
    EXPECT_EQ(manager.GetCurrentButton(), nullptr);
    second.SetFocus(true);
    EXPECT_EQ(manager.GetCurrentButton(), &second);
    first.SetFocus(true); // second loses the focus, then first gains it: first is the last change
    EXPECT_EQ(manager.GetCurrentButton(), &first);

    manager.Clear(); // keeps the current pointer, stops following the focus
    EXPECT_EQ(manager.GetCurrentButton(), &first);
    second.SetFocus(true);
    EXPECT_EQ(manager.GetCurrentButton(), &first);
}

TEST_F(DefaultButtons, DeletedButtonIsForgotten) {
    auto button = std::make_unique<GUITest::CRecordingButton>();
    GUITest::CRecordingButton other;
    manager.AddButton(&other);
    manager.SetDefaultButton(button.get());
    button.reset();
    EXPECT_EQ(manager.GetCurrentButton(), nullptr);
    manager.SetDefaultButton(&other); // no look change reaches the deleted one
    manager.Clear();
    EXPECT_EQ(other.looks, std::vector<bool>{true});
}

TEST_F(DefaultButtons, ButtonsOfADerivedDialogDieBeforeTheManagerIsCleared) {
    auto dialog = std::make_unique<CButtonDialog>();
    ASSERT_TRUE(dialog->Create(nullptr));
    dialog->GetDefaultButtonManager().SetDefaultButton(&dialog->ok);
    dialog->GetDefaultButtonManager().AddButton(&dialog->cancel);
    SendMessageA(dialog->GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(dialog->ok.clicks, 1);
    dialog.reset(); // ASan reports any touch of the dead buttons
}

TEST_F(DefaultButtons, WindowGivesTheLookAgainAfterCreation) {
    CButtonDialog dialog;
    GUITest::CRecordingButton early;
    dialog.GetDefaultButtonManager().SetDefaultButton(&early);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(early.looks, (std::vector<bool>{true, false, true}));
    dialog.GetDefaultButtonManager().Clear();
}

} // namespace
