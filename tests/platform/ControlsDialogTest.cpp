// End to end: a small dialog (a top-level window whose plain child holds a button, an edit and a
// combo box) driven only by injected clicks and keys through one modal loop that a click on its
// button ends, then captured and saved as a PNG to look at.
#include "ControlTestSupport.h"

#include "Support/TemporaryFolder.h"

#include <cstdlib>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Runs a small window with four controls through an ordinary message loop and checks the control
// states, the notifications and pixels of the captured picture. The fixture registers one window
// class for both the top-level window and the panel inside it, with the recording procedure that
// feeds the hook and the message record. The test sets the hook and the scripted input first and
// enters the loop afterwards, because the loop ends only when the hook answers the button's click
// with a quit message.
constexpr const char* DialogPanelClass = "OrvikControlsDialogPanel";

class ControlsDialog : public CControlTest {
protected:
    ControlsDialog() {
        WNDCLASSA panelClass{};
        panelClass.lpfnWndProc = RecordingProcedure;
        panelClass.lpszClassName = DialogPanelClass;
        // Win32 reads a small number in this field as a system colour index plus one, so the
        // background is the button face colour that the pixel probes look for.
        panelClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
        RegisterClassA(&panelClass); // once per process
    }
    // The script's steps refer to local variables of the test, so none may remain once the test
    // body has ended, even if it ended early.
    ~ControlsDialog() override { Desktop::SetModalScript("", {}); }
};

TEST_F(ControlsDialog, ADialogDrivenByInjectedInputEndsOnItsButton) {
    HWND dialog = CreateWindowExA(0, DialogPanelClass, "Settings", WS_POPUP | WS_BORDER | WS_VISIBLE, 200, 150, 260,
                                  130, nullptr, nullptr, nullptr, nullptr);
    // The one pixel border takes two pixels from each dimension, so 258 by 128 covers the whole
    // client area of the 260 by 130 window. Panel and dialog client coordinates are therefore the
    // same, which the probes below rely on.
    HWND panel = CreateWindowExA(0, DialogPanelClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 258, 128, dialog, nullptr,
                                 nullptr, nullptr);
    // Controls notify their direct parent, so with the panel as parent WM_COMMAND arrives there
    // and not at the dialog. The hook tests for the panel for this reason.
    HWND edit = Control(WC_EDITA, "", ES_AUTOHSCROLL, {10, 10, 150, 34}, panel);
    HWND combo = Control(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, {10, 44, 150, 68}, panel);
    HWND button = Control(WC_BUTTONA, "Ok", BS_DEFPUSHBUTTON, {170, 90, 240, 116}, panel);
    HWND check = Control(WC_BUTTONA, "Bypass", BS_AUTOCHECKBOX, {10, 90, 110, 116}, panel);
    for (HWND control : {edit, combo, button, check})
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    for (const char* item : {"Linear", "Logarithmic", "Mel"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // WM_COMMAND packs the notification code into the high word of wParam. PostQuitMessage
        // makes GetMessageA return 0, which is the way out of the loop.
        if (window == panel && message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == button &&
            HIWORD(wParam) == BN_CLICKED)
            PostQuitMessage(0);
        return std::nullopt;
    };
    Received().clear();
    // The order of the steps is part of the test. The click on the combo box takes the focus from
    // the edit and opens the list, Down goes from item 0 to item 1, Return confirms it, and the
    // button comes last because its click ends the loop.
    Desktop::SetModalScript("controls dialog", {
                                                   [&] { Desktop::Click(edit); },
                                                   [&] { Desktop::TypeText("Gain 3 dB"); },
                                                   [&] { Desktop::Click(combo); },
                                                   [&] { Desktop::PressKey(VK_DOWN); },
                                                   [&] { Desktop::PressKey(VK_RETURN); },
                                                   [&] { Desktop::Click(check); },
                                                   [&] { Desktop::Click(button); },
                                               });
    MSG message;
    int loops = 0;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        ++loops;
    }
    Desktop::SetModalScript("", {});
    EXPECT_GT(loops, 0);
    EXPECT_EQ(Desktop::DescribeEdit(edit)->text, "Gain 3 dB");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetFocus(), button);
    std::vector<WORD> comboCodes = Commands(combo);
    EXPECT_EQ(comboCodes, (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE}));
    EXPECT_EQ(Commands(button), std::vector<WORD>{BN_CLICKED});
    const std::vector<WORD> editCodes = Commands(edit);
    // "Gain 3 dB" has nine characters, each with an EN_UPDATE and an EN_CHANGE, and gaining and
    // losing the focus add one code each: 2 + 2 * 9 = 20. The check is an ASSERT because front and
    // back need a list that is not empty.
    ASSERT_EQ(editCodes.size(), 2u + 2u * 9u);
    EXPECT_EQ(editCodes.front(), EN_SETFOCUS);
    EXPECT_EQ(editCodes.back(), EN_KILLFOCUS);

    // Lets pending painting finish, so the picture shows the final state of the controls.
    Pump();
    std::optional<Desktop::SImage> image = Desktop::CaptureWindow(dialog);
    ASSERT_TRUE(image.has_value());
    OrvikTest::CTemporaryFolder folder;
    std::string error;
    EXPECT_TRUE(Desktop::SavePng(*image, folder.File("controls-dialog.png"), &error)) << error;
    // With the variable set, a copy also goes to that folder for viewing. Its result is not
    // tested, so a failed copy does not fail the test.
    if (const char* keep = std::getenv("ORVIK_IMAGE_DIFF_DIR"))
        Desktop::SavePng(*image, std::string(keep) + "/controls-dialog.png");
    // Probes at known places of the stand-in's look (client coordinates of the dialog).
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(image->At(5, 5), face) << "the panel";
    EXPECT_EQ(image->At(145, 20), GetSysColor(COLOR_WINDOW)) << "the edit's background past its text";
    EXPECT_EQ(image->At(10, 10), GetSysColor(COLOR_BTNSHADOW)) << "the edit's frame";
    EXPECT_EQ(image->At(170, 90), GetSysColor(COLOR_WINDOWFRAME)) << "the default button's darker border";
    // Three pixels in from the button's corner at 170, 90 is past its border lines, so the face
    // shows.
    EXPECT_EQ(image->At(173, 93), face) << "the button's face";
    EXPECT_EQ(image->At(11, 103), GetSysColor(COLOR_WINDOW)) << "inside the check box";
    EXPECT_EQ(image->At(130, 60), face) << "the combo box's face";
}

} // namespace
