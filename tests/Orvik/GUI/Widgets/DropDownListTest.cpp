// Tests of the drop-down list: its control window, items and selection, its font copies, and the
// selection notifications that the user's picks, keys and cancels give its events handler.
#include "Orvik/GUI/Widgets/DropDownList.h"

#include "Orvik/Graphics/Font.h"

#include "ContentPanelTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class DropDownLists : public GUITest::CContentPanelTest {
protected:
    // The list is placed but not created, so a test can use it without a window first.
    DropDownLists() {
        list.SetPosition({10, 10});
        list.SetSize({150, 24});
    }

    // GoogleTest's ASSERT macros return from the function without a value, so a helper that uses
    // one has to return void.
    void CreateWithItems(std::initializer_list<const char*> items) {
        ASSERT_TRUE(list.Create(content));
        for (const char* item : items)
            list.AddItem(item);
        Platform::Desktop::PumpUntilIdle();
    }

    GUITest::CRecordingDropDownList list;
};

HWND DropDownFontOf(HWND window) { return reinterpret_cast<HWND>(SendMessageA(window, WM_GETFONT, 0, 0)); }

TEST_F(DropDownLists, CreatesADropDownComboBoxThatTabPassesBy) {
    ASSERT_TRUE(list.Create(content));
    HWND window = list.GetHandle();
    EXPECT_EQ(GUITest::ControlClassOf(window), "ComboBox");
    const DWORD style = GUITest::ControlStyleOf(window);
    // The whole mask is compared because CBS_DROPDOWNLIST shares its bits with CBS_SIMPLE and
    // CBS_DROPDOWN; a test for non-zero would accept those styles too.
    EXPECT_EQ(style & (WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST), WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST);
    EXPECT_EQ(style & WS_TABSTOP, 0U);
    EXPECT_FALSE(list.IsTabStop());
    EXPECT_EQ(GUITest::ControlExtendedStyleOf(window) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetParent(window), content.GetHandle());
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(DropDownFontOf(window)), GetStockObject(DEFAULT_GUI_FONT));
    // The control shows the stock font, yet the list reports no font of its own until one is set.
    EXPECT_EQ(list.GetFont(), nullptr);
}

TEST_F(DropDownLists, ItemsAndSelectionWithAndWithoutAWindow) {
    // Without a window nothing is kept and nothing is selected.
    EXPECT_EQ(list.AddItem("lost"), CB_ERR);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelection(), CB_ERR);

    ASSERT_TRUE(list.Create(content));
    // Reserving adds no items: the next one still gets index 0, and the count below is 3.
    list.ReserveItems(13, 13 * 16);
    EXPECT_EQ(list.AddItem("Linear"), 0);
    EXPECT_EQ(list.AddItem("Square"), 1);
    EXPECT_EQ(list.AddItem("Cube"), 2);
    EXPECT_EQ(list.GetCount(), 3);
    // Adding items selects none of them.
    EXPECT_EQ(list.GetSelection(), CB_ERR);
    list.SetSelection(2);
    EXPECT_EQ(list.GetSelection(), 2);
    // Only indices 0 to 2 exist. The refused call also drops the earlier selection of 2.
    list.SetSelection(7); // refused: nothing selected
    EXPECT_EQ(list.GetSelection(), CB_ERR);
    const std::optional<Platform::Desktop::SComboBoxState> state =
        Platform::Desktop::DescribeComboBox(list.GetHandle());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->items, (std::vector<std::string>{"Linear", "Square", "Cube"}));
    EXPECT_TRUE(list.calls.empty()) << "a selection by program calls no handler";
}

TEST_F(DropDownLists, EachUserActionCallsTheHandlerInTheControlsOrder) {
    struct SCase {
        const char* name;
        std::function<void(HWND)> action;
        std::vector<std::string> calls;
        int selection;
    };
    // Makes an action that focuses the list and presses one key. The key is captured by value,
    // because the action runs long after this call has returned.
    const auto key = [](int virtualKey) {
        return [virtualKey](HWND window) {
            SetFocus(window);
            Platform::Desktop::PressKey(virtualKey);
        };
    };
    // Every row starts from item 1 with the list closed, so Down gives 2 and Up gives 0. A choice
    // from the open list reports EndOk before the change, even when the same item is picked; arrow
    // keys on the closed list report only the change. Escape reports the cancel and leaves item 1
    // selected.
    const std::vector<SCase> cases = {
        {"a pick with the mouse",
         [](HWND window) { Platform::Desktop::PickComboBoxItem(window, 2); },
         {"EndOk", "Changed 2"},
         2},
        {"the same item picked again",
         [](HWND window) { Platform::Desktop::PickComboBoxItem(window, 1); },
         {"EndOk", "Changed 1"},
         1},
        {"Down on the closed list", key(VK_DOWN), {"Changed 2"}, 2},
        {"Up on the closed list", key(VK_UP), {"Changed 0"}, 0},
        {"Escape on the open list",
         [](HWND window) {
             Platform::Desktop::OpenComboBoxList(window);
             Platform::Desktop::PressKey(VK_ESCAPE);
         },
         {"EndCancel"},
         1},
        {"Return on the open list after Down",
         [](HWND window) {
             Platform::Desktop::OpenComboBoxList(window);
             Platform::Desktop::PressKey(VK_DOWN);
             Platform::Desktop::PressKey(VK_RETURN);
         },
         {"EndOk", "Changed 2"},
         2},
        {"a selection by program", [this](HWND) { list.SetSelection(0); }, {}, 0},
    };
    CreateWithItems({"Linear", "Square", "Cube"});
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        // One list serves all rows, so each sets the starting item again. The calls are cleared
        // after the pumping, so nothing left from this set-up is counted.
        list.SetSelection(1);
        Platform::Desktop::PumpUntilIdle();
        list.calls.clear();
        row.action(list.GetHandle());
        Platform::Desktop::PumpUntilIdle();
        EXPECT_EQ(list.calls, row.calls);
        EXPECT_EQ(list.GetSelection(), row.selection);
        // The next row counts on finding the list closed.
        EXPECT_FALSE(Platform::Desktop::DescribeComboBox(list.GetHandle())->open);
    }
}

TEST_F(DropDownLists, FontIsACopyAndASecondReplacesTheFirst) {
    Orvik::Graphics::CFont font;
    font.SetHeight(-20);
    list.SetFont(font); // before creation: kept and shown at creation
    ASSERT_NE(list.GetFont(), nullptr);
    // A different address shows that the list keeps its own font object and not the caller's.
    EXPECT_NE(list.GetFont(), static_cast<Orvik::Graphics::IFont*>(&font));
    ASSERT_TRUE(list.Create(content));
    // The control uses the handle of the list's copy, so the two have to stay in step.
    EXPECT_EQ(reinterpret_cast<HFONT>(DropDownFontOf(list.GetHandle())), list.GetFont()->GetHandle());

    Orvik::Graphics::CFont second;
    second.SetHeight(-9);
    // The window exists this time, so the new font must reach the control at once; the height of
    // -9 shows that the first copy was replaced.
    list.SetFont(second);
    EXPECT_EQ(list.GetFont()->GetHeight(), -9);
    EXPECT_EQ(reinterpret_cast<HFONT>(DropDownFontOf(list.GetHandle())), list.GetFont()->GetHandle());
}

} // namespace
