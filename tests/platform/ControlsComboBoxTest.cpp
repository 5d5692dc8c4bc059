// Tests of the "ComboBox" drop-down list: the notifications of a pick, a cancel and the arrows on
// the closed list, the selection calls that send nothing, and item texts read back safely.
#include "ControlTestSupport.h"

#include <string>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Exercises a drop-down list control from outside, through window messages and injected clicks and
// keys, and compares its replies, its notifications to the parent and its closed state with what
// is expected. The helper builds a filled list for the tests. In the table test a hook on the
// parent reads the selection while each notification is being delivered, so both the order of the
// codes and the moment the selection changes are checked. The record of received messages has to
// be cleared after the setup and before the action, or setup traffic would count as a result.
class ControlsComboBox : public CControlTest {
protected:
    // Items are added in argument order, so an item's index is its place in the list. Nothing is
    // selected here: a test that needs a selection sends CB_SETCURSEL itself, and without it
    // CB_GETCURSEL answers CB_ERR.
    HWND ComboBox(std::initializer_list<const char*> items) {
        HWND combo = Control(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, {10, 10, 160, 34});
        for (const char* item : items)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        Pump();
        return combo;
    }
};

// Each row starts from a new control with three items and the selection in "selected", then states
// the exact codes and the final index. An empty list of codes means the action must stay silent,
// not that the codes are unchecked.
TEST_F(ControlsComboBox, EachUserActionSendsItsNotifications) {
    struct SCase {
        const char* what;
        int selected; // before
        std::function<void(HWND)> act;
        std::vector<WORD> notifications;
        int selectedAfter;
    };
    const SCase cases[] = {
        {"a pick", 0, [](HWND c) { Desktop::PickComboBoxItem(c, 2); }, {CBN_SELENDOK, CBN_SELCHANGE}, 2},
        {"a pick of the selected item",
         1,
         [](HWND c) { Desktop::PickComboBoxItem(c, 1); },
         {CBN_SELENDOK, CBN_SELCHANGE},
         1},
        {"a pick with the keys",
         0,
         [](HWND c) {
             Desktop::Click(c);
             Pump();
             Desktop::PressKey(VK_DOWN);
             Desktop::PressKey(VK_RETURN);
         },
         {CBN_SELENDOK, CBN_SELCHANGE},
         1},
        {"Escape",
         0,
         [](HWND c) {
             Desktop::Click(c);
             Pump();
             // Down moves within the open list from item 0 to item 1, and Escape must drop that
             // move: the row expects index 0 again and no CBN_SELCHANGE.
             Desktop::PressKey(VK_DOWN);
             Desktop::PressKey(VK_ESCAPE);
         },
         {CBN_SELENDCANCEL},
         0},
        {"a click outside",
         0,
         [&](HWND c) {
             Desktop::Click(c);
             Pump();
             // The point is in the parent's client area, to the right of the combo box, whose
             // right edge is at 160. This lambda captures because it needs the fixture's parent
             // window; the others work from their argument alone.
             Desktop::Click(parent, POINT{300, 200});
         },
         {CBN_SELENDCANCEL},
         0},
        {"a cancel through the desktop",
         2,
         [](HWND c) {
             Desktop::OpenComboBoxList(c);
             Desktop::CancelComboBoxList(c);
         },
         {CBN_SELENDCANCEL},
         2},
        {"Down on the closed list",
         0,
         [](HWND c) {
             // Injected keys go to the window with the focus. The earlier rows got it from the
             // click, but here the list must stay closed, so the focus is set directly.
             SetFocus(c);
             Desktop::PressKey(VK_DOWN);
         },
         {CBN_SELCHANGE},
         1},
        {"Up at the first item changes nothing",
         0,
         [](HWND c) {
             SetFocus(c);
             Desktop::PressKey(VK_UP);
         },
         {},
         0},
        {"CB_SETCURSEL sends nothing", 0, [](HWND c) { SendMessageA(c, CB_SETCURSEL, 2, 0); }, {}, 2},
        {"an index out of range picks nothing",
         1,
         [](HWND c) { EXPECT_FALSE(Desktop::PickComboBoxItem(c, 3)); },
         {},
         1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Desktop::ResetInput();
        HWND combo = ComboBox({"one", "two", "three"});
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
        std::vector<LRESULT> selectionSeen;
        // WM_COMMAND carries the sending control in lParam, which filters out other senders.
        // Asking for CB_GETCURSEL inside the hook records the selection as the parent would see it
        // at that very notification, which a check after the action could not show.
        hook = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == combo)
                selectionSeen.push_back(SendMessageA(combo, CB_GETCURSEL, 0, 0));
            return std::nullopt;
        };
        // CB_SETCURSEL and the creation are done by now, so what is recorded from here on comes
        // from the action.
        Received().clear();
        c.act(combo);
        Pump();
        EXPECT_EQ(Commands(combo), c.notifications);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selectedAfter);
        // Two codes mark the rows that end in a pick. For the pick from 0 to 2 both readings must
        // be 2, so a control that stored the index only between CBN_SELENDOK and CBN_SELCHANGE
        // would give {0, 2} and fail.
        if (c.notifications.size() == 2) {
            EXPECT_EQ(selectionSeen, (std::vector<LRESULT>{c.selectedAfter, c.selectedAfter}))
                << "the new selection is in place at end-OK";
        }
        EXPECT_FALSE(Desktop::DescribeComboBox(combo)->open);
        // An open list may hold the mouse capture, and a capture left behind would draw the clicks
        // of the next row to the wrong window.
        EXPECT_EQ(GetCapture(), nullptr);
        // The hook refers to combo and selectionSeen, which end with this pass of the loop. It is
        // removed before the window is destroyed, so no late message can run it on them.
        hook = nullptr;
        DestroyWindow(combo);
    }
}

// The calls build on one another: the selection and the item count left by one line are the
// starting point of the next, so the lines cannot be reordered freely.
TEST_F(ControlsComboBox, ListCallsAnswerTheirErrorValues) {
    HWND combo = ComboBox({"alpha", ""});
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, 0), 2) << "a null text is the empty item";
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
    // Index 1 was selected by the line before, so the check that follows proves that a failed call
    // clears an existing selection and does not merely report an error.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "out of range leaves no selection";
    // The cast turns -5 into a huge unsigned index, which must be refused like 7.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-5), 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 0, 0), 5);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 3, 0), CB_ERR);
    // Six bytes hold the five letters of "alpha" and the terminator exactly. The x filling makes a
    // missing copy visible.
    char text[6] = "xxxxx";
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "alpha");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(text)), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_INITSTORAGE, 1u << 30, 1u << 30), 1 << 30) << "answered, not reserved";
    EXPECT_EQ(SendMessageA(combo, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    EXPECT_EQ(SendMessageA(combo, WM_GETDLGCODE, VK_ESCAPE, 0), DLGC_WANTARROWS | DLGC_WANTCHARS)
        << "the closed list leaves Escape to the dialog";
    // The reply to WM_GETDLGCODE depends on whether the list is open. While it is, Return and
    // Escape belong to the list, and DLGC_WANTMESSAGE keeps the dialog from taking them as its
    // own; Tab stays with the dialog in both states.
    ASSERT_TRUE(Platform::Desktop::OpenComboBoxList(combo));
    for (const WPARAM key : {VK_ESCAPE, VK_RETURN})
        EXPECT_EQ(SendMessageA(combo, WM_GETDLGCODE, key, 0), DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE);
    EXPECT_EQ(SendMessageA(combo, WM_GETDLGCODE, VK_TAB, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    ASSERT_TRUE(Platform::Desktop::CancelComboBoxList(combo));
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // The byte 0xFF never occurs in valid UTF-8, so this text is both very long and undecodable.
    // It becomes item 0 because the list was just emptied, and selecting it makes the closed
    // control draw it.
    const std::string huge(100000, '\xFF');
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(huge.c_str())), 0);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Pump(); // painted without trouble
    RECT rect;
    GetWindowRect(combo, &rect);
    EXPECT_EQ(rect.right - rect.left, 150) << "the control keeps the size it was given";
    EXPECT_EQ(rect.bottom - rect.top, 24);
}

TEST_F(ControlsComboBox, ItsScrollBarStyleIsTheDroppedListsNotItsOwnFrames) {
    // The drop-down list is created with WS_VSCROLL for its list; the closed control draws its
    // arrow at the right edge of its whole client area, with no scroll bar beside it.
    HWND combo = Control(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 160, 34});
    Pump();
    RECT client;
    GetClientRect(combo, &client);
    EXPECT_EQ(client.right, 150);
    EXPECT_EQ(client.bottom, 24);
    EXPECT_NE(GetWindowLongA(combo, GWL_STYLE) & WS_VSCROLL, 0) << "the style still reads back whole";
    // Three pixels from the right edge and halfway down the 24 pixel height is where a scroll bar
    // would lie if the frame had one. WM_NCHITTEST takes screen coordinates, hence the conversion.
    POINT nearRight{150 - 3, 12};
    ClientToScreen(combo, &nearRight);
    EXPECT_EQ(SendMessageA(combo, WM_NCHITTEST, 0, MAKELPARAM(nearRight.x, nearRight.y)), HTCLIENT);

    // Another control with the same style keeps its scroll bar.
    HWND edit = Control(WC_EDITA, "", WS_VSCROLL, {10, 40, 160, 64});
    GetClientRect(edit, &client);
    EXPECT_EQ(client.right, 150 - GetSystemMetrics(SM_CXVSCROLL));
}

} // namespace
