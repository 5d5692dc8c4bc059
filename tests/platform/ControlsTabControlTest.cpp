// Tests of the "SysTabControl32" control: the first insert selects, a click or an arrow asks the
// parent (TCN_SELCHANGING, then TCN_SELCHANGE), a refusal keeps the tab, TCM_SETCURSEL sends nothing,
// and item texts are copied within their buffers.
#include "ControlTestSupport.h"

#include <cstring>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Checks a tab control's selection rules, its questions to the parent, its layout and its copying
// of item texts. The constructor installs a hook that plays the parent: it records each WM_NOTIFY
// together with the selection at that moment, and can refuse a change. Tests build their tabs with
// the helper, act on them by message or injected input and compare the records, which a test has
// to clear before each new case. Selections made by message must leave the records empty, while
// those made by the user must fill them.
class ControlsTabControl : public CControlTest {
protected:
    ControlsTabControl() {
        hook = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (window != parent || message != WM_NOTIFY)
                return std::nullopt;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            notifications.push_back(header->code);
            // The control's identifier travels twice, in wParam and in the header, and the two
            // must agree.
            EXPECT_EQ(wParam, header->idFrom);
            // Asked while the notification is still being handled, so it shows the old index
            // during TCN_SELCHANGING and the new one during TCN_SELCHANGE.
            selectionSeen.push_back(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
            // A nonzero answer to TCN_SELCHANGING forbids the change. The refuse flag has no
            // effect on other codes, which get 0.
            return header->code == TCN_SELCHANGING && refuse ? 1 : 0;
        };
    }

    HWND Tabs(std::initializer_list<const char*> texts) {
        HWND tabs = Control(WC_TABCONTROLA, "", 0, {10, 10, 310, 210});
        for (const char* text : texts) {
            TCITEMA item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            item.pszText = const_cast<char*>(text);
            item.iImage = -1;
            // The current count as index appends, so the tabs keep the order of the arguments and
            // the first one ends up selected.
            SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)),
                         reinterpret_cast<LPARAM>(&item));
        }
        Pump();
        return tabs;
    }

    std::vector<UINT> notifications;
    // Runs in step with notifications: the entry at one position is the selection seen during the
    // code at the same position.
    std::vector<LRESULT> selectionSeen;
    bool refuse = false;
};

TEST_F(ControlsTabControl, TheFirstInsertSelectsTheFirstTab) {
    HWND tabs = Tabs({});
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1);
    // The -1 is the image index, meaning no image, and the last field is the item's own data.
    TCITEMA item{TCIF_TEXT | TCIF_IMAGE, 0, 0, const_cast<char*>("General"), 0, -1, 0};
    EXPECT_EQ(SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
    item.pszText = nullptr; // the empty text
    // Index 5 lies past the end of a list with one tab. The insert still succeeds: the tab is
    // appended and its real index, 1, is returned.
    EXPECT_EQ(SendMessageA(tabs, TCM_INSERTITEMA, 5, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Desktop::DescribeTabControl(tabs)->tabs, (std::vector<std::string>{"General", ""}));
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(SendMessageA(tabs, TCM_DELETEALLITEMS, 0, 0), TRUE);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 0);
}

// Tab 0 is selected at the start of each case, because the first insert selects it. Actions that
// would not change the selection, such as Left at tab 0, must not even ask the parent.
TEST_F(ControlsTabControl, UserActionsAskTheParentFirst) {
    struct SCase {
        const char* what;
        bool refuse;
        std::function<void(HWND)> act;
        std::vector<UINT> notifications;
        int selectedAfter;
    };
    const SCase cases[] = {
        {"a click on another tab", false, [](HWND t) { Desktop::ClickTab(t, 2); }, {TCN_SELCHANGING, TCN_SELCHANGE}, 2},
        {"a refused click", true, [](HWND t) { Desktop::ClickTab(t, 2); }, {TCN_SELCHANGING}, 0},
        {"a click on the selected tab", false, [](HWND t) { Desktop::ClickTab(t, 0); }, {}, 0},
        {"a click on the page",
         false,
         [](HWND t) {
             // The control is 300 by 200 pixels with its tabs along the top, so this point is on
             // the page below them.
             Desktop::Click(t, POINT{150, 150});
         },
         {},
         0},
        {"Right",
         false,
         [](HWND t) {
             SetFocus(t);
             Desktop::PressKey(VK_RIGHT);
         },
         {TCN_SELCHANGING, TCN_SELCHANGE},
         1},
        {"Left at the first tab",
         false,
         [](HWND t) {
             SetFocus(t);
             Desktop::PressKey(VK_LEFT);
         },
         {},
         0},
        {"TCM_SETCURSEL sends nothing",
         false,
         [](HWND t) { EXPECT_EQ(SendMessageA(t, TCM_SETCURSEL, 1, 0), 0); },
         {},
         1},
        {"TCM_SETCURSEL refuses a bad index",
         false,
         [](HWND t) {
             EXPECT_EQ(SendMessageA(t, TCM_SETCURSEL, 3, 0), -1);
             // As an unsigned value -1 becomes the largest index and must be refused like 3. The
             // selection stays at 0 after both calls.
             EXPECT_EQ(SendMessageA(t, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0), -1);
         },
         {},
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Desktop::ResetInput();
        HWND tabs = Tabs({"One", "Two", "Three"});
        refuse = c.refuse;
        notifications.clear();
        selectionSeen.clear();
        c.act(tabs);
        Pump();
        EXPECT_EQ(notifications, c.notifications);
        // Two codes mean an accepted change. For the click on tab 2 the readings must be {0, 2}; a
        // refused click gives one code and is covered by the final selection.
        if (c.notifications.size() == 2) {
            EXPECT_EQ(selectionSeen, (std::vector<LRESULT>{0, c.selectedAfter})) << "changing: old; change: new";
        }
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), c.selectedAfter);
        DestroyWindow(tabs);
    }
}

TEST_F(ControlsTabControl, TabsAreSizedByTheirTextsAndTheSelectedOneIsRaised) {
    HWND tabs = Tabs({"A", "A much longer title"});
    const std::optional<Desktop::STabControlState> state = Desktop::DescribeTabControl(tabs);
    ASSERT_TRUE(state.has_value());
    ASSERT_EQ(state->tabRects.size(), 2u);
    const RECT& first = state->tabRects[0];
    const RECT& second = state->tabRects[1];
    EXPECT_EQ(first.right, second.left);
    // The titles have 1 and 19 characters. A factor of 3 is well below that ratio, which leaves
    // room for the padding around each text.
    EXPECT_GT(second.right - second.left, 3 * (first.right - first.left));
    EXPECT_LT(first.top, second.top) << "the selected tab stands higher";
    const std::optional<Desktop::SImage> image = Desktop::CaptureWindow(tabs);
    ASSERT_TRUE(image.has_value());
    // The selected tab starts higher than its neighbour, so the row first.top at the neighbour's x
    // is still empty background.
    EXPECT_EQ(image->At(second.left + 1, first.top), GetSysColor(COLOR_BTNFACE)) << "above the lower tab";
    EXPECT_EQ(image->At(second.left + 1, second.top), GetSysColor(COLOR_BTNSHADOW)) << "its top edge";
    // On the last row of the tabs the selected one shows the face colour where the other shows the
    // page's edge, so it looks joined to the page.
    EXPECT_EQ(image->At(first.left + 1, first.bottom - 1), GetSysColor(COLOR_BTNFACE)) << "open into the page";
    EXPECT_EQ(image->At(second.left + 1, second.bottom - 1), GetSysColor(COLOR_BTNSHADOW)) << "the page's top edge";
}

TEST_F(ControlsTabControl, ItemTextsStayInsideTheirBuffers) {
    // The first title is six bytes long, with the accented letter in bytes 3 and 4.
    HWND tabs = Tabs({"Caf\xC3\xA9s", "x"});
    char buffer[8];
    // The filling shows how far the control writes: with a stated size of 5, the byte at index 5
    // must still be a '#'.
    std::memset(buffer, '#', sizeof buffer);
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = buffer;
    item.cchTextMax = 5;
    ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_STREQ(buffer, "Caf") << "four bytes would cut the last character in two";
    EXPECT_EQ(buffer[5], '#');
    EXPECT_EQ(item.iImage, -1);
    // With no room the call still succeeds and fills in the other fields, and the buffer keeps the
    // text of the earlier call.
    item.cchTextMax = 0;
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_STREQ(buffer, "Caf") << "no room: nothing written";
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item)), FALSE);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMA, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(tabs, TCM_INSERTITEMA, 0, 0), -1);
}

} // namespace
