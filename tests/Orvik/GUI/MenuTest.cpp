// Menus through the platform stand-in: items, states and check marks read back from the menu, the
// enabled state that follows actions, removal and ownership, and pop-up menus answered by a script.
#include "Orvik/GUI/Menu.h"

#include "GUITestWidget.h"
#include "GUITestWindows.h"

#include <memory>
#include <string>
#include <vector>

using Orvik::DataModel::Objects::CAction;
using Orvik::GUI::CMenu;
using Orvik::GUI::CPopupMenu;
namespace Desktop = Platform::Desktop;

namespace {

// An action that counts its runs and its deletion.
class CMenuTestAction : public CAction {
public:
    // The base is built before m_runs, so the counter is handed a reference to a member not yet
    // initialised. That works because its constructor only binds the reference; m_runs becomes 0
    // afterwards, and Execute touches it later still.
    CMenuTestAction(const char* name, int* deletions = nullptr)
        : CAction(new CRunCounter(m_runs), true), m_deletions(deletions) {
        GetWritableInfo().SetName(name);
    }
    // The count lives in the test, because a deleted action can no longer be asked. The pointer is
    // null by default, for tests that don't watch deletions.
    ~CMenuTestAction() override {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }
    int Runs() const { return m_runs; }

private:
    class CRunCounter : public Orvik::Core::ICommand {
    public:
        explicit CRunCounter(int& runs) : m_runs(runs) {}
        void Execute() override { ++m_runs; }

    private:
        // Refers into the action that was given this command, so Execute must not run once that
        // action is destroyed.
        int& m_runs;
    };

    int m_runs = 0;
    int* m_deletions;
};

struct SMenuTestItemReadBack {
    std::string text;
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu = nullptr;
    // Tells only whether the item data is non-zero. The value itself is not kept, so no test
    // depends on what a record looks like.
    bool hasRecord = false;
};

// Reads one item by position, not by identifier, since TRUE is passed to GetMenuItemInfoA. The
// buffer starts zeroed, so an item without text reads back as "". Texts longer than 127 characters
// would be cut. A failed read marks the test as failed but still returns, with the fields left at
// zero.
SMenuTestItemReadBack ReadMenuTestItem(HMENU menu, int position) {
    char text[128] = {};
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof text;
    EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item));
    return {text, item.fType, item.fState, item.wID, item.hSubMenu, item.dwItemData != 0};
}

// MFS_GRAYED is made of two bits (value 3), so the whole mask is compared: a state with just one
// of them set does not count as greyed. MFS_CHECKED below is a single bit, and a test against 0 is
// enough there.
bool IsMenuTestItemGreyed(HMENU menu, int position) {
    return (ReadMenuTestItem(menu, position).state & MFS_GRAYED) == MFS_GRAYED;
}

bool IsMenuTestItemChecked(HMENU menu, int position) {
    return (ReadMenuTestItem(menu, position).state & MFS_CHECKED) != 0;
}

DWORD ReadMenuTestStyle(HMENU menu) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    EXPECT_TRUE(GetMenuInfo(menu, &info));
    return info.dwStyle;
}

// Puts a scripted responder in place of the one in use, so that a pop-up menu gets its answer from
// the test's queue, and records each WM_MENUCOMMAND that reaches a test window. A test must queue
// its answer before TrackPopup, which returns only after the menu is answered.
class MenuTest : public GUITest::CGUIWindowTest {
protected:
    MenuTest() {
        // The responder is shared beyond this fixture, so the previous one is kept and put back by
        // the destructor. Otherwise later tests would be answered from this script.
        m_previousResponder = Desktop::SetModalResponder(m_responder);
        // Requests recorded by earlier tests would otherwise be counted by the checks for exactly
        // one request.
        Desktop::ClearModalRequests();
        hook = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_MENUCOMMAND)
                m_menuCommands.push_back({window, wParam, lParam});
            // No value means that the hook has only watched the message and gives no answer of its
            // own.
            return std::nullopt;
        };
    }
    ~MenuTest() override { Desktop::SetModalResponder(m_previousResponder); }

    struct SReceivedMenuCommand {
        HWND window;
        WPARAM position;
        LPARAM menu;
    };

    std::shared_ptr<Desktop::CScriptedResponder> m_responder = std::make_shared<Desktop::CScriptedResponder>();
    std::vector<SReceivedMenuCommand> m_menuCommands;

private:
    std::shared_ptr<Desktop::IModalResponder> m_previousResponder;
};

// The editor's menu in small: a submenu of preset actions (not owned, its actions owned), an action,
// separators, a checked item and a greyed item.
class CEditorMenuShape {
public:
    // The tests address items by the positions noted here, so a new item belongs at the end, or
    // the expected tables and indices must change with it. Undo is disabled before it is added,
    // which lets the tests see that an item takes over the state its action already has.
    CEditorMenuShape() {
        undo.SetEnabled(false);
        for (int index = 0; index < 3; ++index)
            presets.AddActionItem(presetActions[index] = new CMenuTestAction(kPresetNames[index]), true);
        // The submenu, like save and undo below, is a member of this class and not made with new,
        // so the menu must not be told to own it.
        menu.AddSubMenu(&presets, false); // 0
        menu.AddActionItem(&save, false); // 1
        menu.AddSeparator();              // 2
        menu.AddTextItem("Settings...");  // 3
        menu.AddActionItem(&undo, false); // 4: greyed from the start
        menu.AddSeparator();              // 5
        menu.AddTextItem("Global skin");  // 6: checked
        menu.SetItemChecked(6, true);
    }

    static constexpr const char* kPresetNames[3] = {"Gentle", "Wide", "Tight"};
    // Kept to look at the runs and states of the presets. The submenu owns the actions, so these
    // pointers are good only as long as it holds its items.
    CMenuTestAction* presetActions[3] = {};
    CMenuTestAction save{"Save Preset As..."};
    CMenuTestAction undo{"Undo"};
    CMenu presets;
    // Declared last and so destroyed first: the menu goes before the submenu and the actions it
    // refers to without owning them.
    CPopupMenu menu;
};

TEST_F(MenuTest, ItemsReadBackWithTheirTextsTypesStatesIdentifiersAndRecords) {
    CEditorMenuShape shape;
    struct SExpectedItem {
        const char* text;
        UINT type;
        UINT state;
        bool submenu;
        bool record;
    };
    // Actions and submenus carry a record, while plain texts and separators do not. The pop-up
    // tests rest on the same split: an action's command is run, a text item's command goes to the
    // window.
    const SExpectedItem expected[] = {
        {"Factory Presets", MFT_STRING, 0, true, true},
        {"Save Preset As...", MFT_STRING, 0, false, true},
        {"", MFT_SEPARATOR, 0, false, false},
        {"Settings...", MFT_STRING, 0, false, false},
        {"Undo", MFT_STRING, MFS_GRAYED, false, true},
        {"", MFT_SEPARATOR, 0, false, false},
        {"Global skin", MFT_STRING, MFS_CHECKED, false, false},
    };
    const HMENU menu = shape.menu.GetHandle();
    // Stops the test on a wrong count, since the loop below reads exactly seven positions.
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int position = 0; position < 7; ++position) {
        SCOPED_TRACE(position);
        const SMenuTestItemReadBack item = ReadMenuTestItem(menu, position);
        EXPECT_EQ(item.text, expected[position].text);
        EXPECT_EQ(item.type, expected[position].type);
        EXPECT_EQ(item.state, expected[position].state);
        // Separators use up a number too: "Settings..." at position 3 has identifier 4, although
        // it is only the third item with a text.
        EXPECT_EQ(item.id, static_cast<UINT>(position + 1)); // identifiers run 1, 2, 3 ...
        EXPECT_EQ(item.submenu, expected[position].submenu ? shape.presets.GetHandle() : nullptr);
        EXPECT_EQ(item.hasRecord, expected[position].record);
    }
    // Numbering starts again in the submenu, so "Gentle" has identifier 1, just as the submenu's
    // own item does in the outer menu. An identifier alone therefore does not tell which item was
    // chosen.
    for (int position = 0; position < 3; ++position) {
        const SMenuTestItemReadBack preset = ReadMenuTestItem(shape.presets.GetHandle(), position);
        EXPECT_EQ(preset.text, CEditorMenuShape::kPresetNames[position]);
        EXPECT_EQ(preset.id, static_cast<UINT>(position + 1));
    }
    EXPECT_STREQ(shape.presets.GetTitle(), "Factory Presets");
    EXPECT_STREQ(shape.menu.GetTitle(), "");
    // With this style the system reports a choice as WM_MENUCOMMAND, with the position and the
    // menu's handle, instead of WM_COMMAND with an identifier. Both menus need it, because their
    // identifiers overlap.
    EXPECT_EQ(ReadMenuTestStyle(shape.menu.GetHandle()) & MNS_NOTIFYBYPOS, MNS_NOTIFYBYPOS);
    EXPECT_EQ(ReadMenuTestStyle(shape.presets.GetHandle()) & MNS_NOTIFYBYPOS, MNS_NOTIFYBYPOS);
}

TEST_F(MenuTest, ANullTextGivesAnItemWithoutText) {
    CPopupMenu menu;
    // The item is still added and takes position 0, so the next one lands at position 1.
    EXPECT_TRUE(menu.AddTextItem(nullptr));
    EXPECT_TRUE(menu.AddTextItem("after"));
    EXPECT_EQ(ReadMenuTestItem(menu.GetHandle(), 0).text, "");
    EXPECT_EQ(ReadMenuTestItem(menu.GetHandle(), 1).text, "after");
}

TEST_F(MenuTest, CheckMarksAreSetAndClearedWithoutTouchingTheOtherStateBits) {
    CEditorMenuShape shape;
    const HMENU menu = shape.menu.GetHandle();
    // Undo is greyed, so its state goes from 3 to 11 (3 for greyed plus 8 for checked) and both
    // checks below must hold.
    EXPECT_TRUE(shape.menu.SetItemChecked(4, true));
    EXPECT_TRUE(IsMenuTestItemChecked(menu, 4));
    EXPECT_TRUE(IsMenuTestItemGreyed(menu, 4));
    EXPECT_TRUE(shape.menu.SetItemChecked(6, false));
    EXPECT_FALSE(IsMenuTestItemChecked(menu, 6));
    EXPECT_TRUE(shape.menu.SetItemChecked(6, true));
    // Setting the mark a second time must leave it set: the call sets a state and does not toggle
    // it.
    EXPECT_TRUE(shape.menu.SetItemChecked(6, true));
    EXPECT_TRUE(IsMenuTestItemChecked(menu, 6));
    // Seven items make 0 to 6 the valid positions. One past the end and a negative position are
    // both refused with false.
    EXPECT_FALSE(shape.menu.SetItemChecked(7, true));
    EXPECT_FALSE(shape.menu.SetItemChecked(-1, true));
}

TEST_F(MenuTest, ActionItemsFollowTheActionsEnabledStateWhileTheMenuIsNotShown) {
    CEditorMenuShape shape;
    const HMENU menu = shape.menu.GetHandle();
    EXPECT_TRUE(IsMenuTestItemGreyed(menu, 4)); // added disabled
    // No pop-up is shown in this test, so the new state has to reach the item from SetEnabled
    // itself and not from an update when the menu opens.
    shape.undo.SetEnabled(true);
    EXPECT_FALSE(IsMenuTestItemGreyed(menu, 4));
    // The check above would also pass with one of the two greyed bits left behind; this one
    // demands that both are cleared.
    EXPECT_EQ(ReadMenuTestItem(menu, 4).state & MFS_GRAYED, 0U);
    shape.save.SetEnabled(false);
    EXPECT_TRUE(IsMenuTestItemGreyed(menu, 1));
    EXPECT_FALSE(IsMenuTestItemGreyed(menu, 4)); // each item follows its own action
    // Actions inside the submenu are followed as well: preset 1 greys item 1 of the submenu, and
    // its neighbour stays enabled.
    shape.presetActions[1]->SetEnabled(false);
    EXPECT_TRUE(IsMenuTestItemGreyed(shape.presets.GetHandle(), 1));
    EXPECT_FALSE(IsMenuTestItemGreyed(shape.presets.GetHandle(), 0));
    shape.save.SetEnabled(true);
    EXPECT_FALSE(IsMenuTestItemGreyed(menu, 1));
}

TEST_F(MenuTest, APopupMenuReportsTheChoiceAsScripted) {
    struct SCase {
        const char* name;
        std::optional<Desktop::MenuAnswer> answer;
        int result;
        int saveRuns;
        int wideRuns;
        bool windowReceivesCommand;
    };
    // An answer is a path of positions or of texts, one entry per menu level: {0, 1} opens item 0
    // and picks item 1 of its submenu, which is "Wide". The result is 1 when an action ran and -1
    // otherwise. A text item also gives -1, so its choice shows only by the command the window
    // receives.
    const std::vector<SCase> cases = {
        {"an action item", std::vector<UINT>{1}, 1, 1, 0, false},
        {"an action in the submenu", std::vector<UINT>{0, 1}, 1, 0, 1, false},
        {"by texts through the submenu", std::vector<std::string>{"Factory Presets", "Wide"}, 1, 0, 1, false},
        {"a text item", std::vector<UINT>{3}, -1, 0, 0, true},
        {"dismissed", std::nullopt, -1, 0, 0, false},
        {"a greyed item", std::vector<UINT>{4}, -1, 0, 0, false},
        {"a separator", std::vector<UINT>{2}, -1, 0, 0, false},
    };
    const HWND window = TopLevel();
    GUITest::CHandleWidget owner(window);
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new shape for each case starts all run counts at 0.
        CEditorMenuShape shape;
        m_menuCommands.clear();
        Desktop::ClearModalRequests();
        m_responder->QueueMenu(testCase.answer);

        EXPECT_EQ(shape.menu.TrackPopup(owner, {320, 240}), testCase.result);

        EXPECT_EQ(shape.save.Runs(), testCase.saveRuns);
        EXPECT_EQ(shape.presetActions[1]->Runs(), testCase.wideRuns);
        // Counts never go down, so a sum of 0 proves that none of the other three actions ran.
        EXPECT_EQ(shape.presetActions[0]->Runs() + shape.presetActions[2]->Runs() + shape.undo.Runs(), 0);
        ASSERT_EQ(m_menuCommands.size(), testCase.windowReceivesCommand ? 1U : 0U);
        if (testCase.windowReceivesCommand) {
            EXPECT_EQ(m_menuCommands[0].window, window);
            EXPECT_EQ(m_menuCommands[0].position, 3U);
            EXPECT_EQ(m_menuCommands[0].menu, reinterpret_cast<LPARAM>(shape.menu.GetHandle()));
        }
        // PM_NOREMOVE only looks for a WM_MENUCOMMAND still queued for the window. None may be
        // left, or the choice would be handled a second time, after TrackPopup has returned.
        MSG left{};
        EXPECT_FALSE(PeekMessageA(&left, window, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_NOREMOVE));
        const std::vector<Desktop::SMenuRequest> requests = Desktop::GetMenuRequests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].window, window);
        EXPECT_EQ(requests[0].flags, TPM_RIGHTBUTTON);
        EXPECT_EQ(requests[0].point.x, 320);
        EXPECT_EQ(requests[0].point.y, 240);
    }
}

TEST_F(MenuTest, ThePopupMenuShownMatchesTheMenuBuilt) {
    CEditorMenuShape shape;
    GUITest::CHandleWidget owner(TopLevel());
    // The menu is dismissed, because only the snapshot taken when it was shown matters here.
    m_responder->QueueMenu(std::nullopt);
    shape.menu.TrackPopup(owner, {0, 0});
    const std::vector<Desktop::SMenuRequest> requests = Desktop::GetMenuRequests();
    ASSERT_EQ(requests.size(), 1U);
    const std::vector<Desktop::SMenuItemSnapshot>& items = requests[0].items;
    ASSERT_EQ(items.size(), 7U);
    ASSERT_TRUE(items[0].hasSubmenu);
    ASSERT_EQ(items[0].submenu.size(), 3U);
    EXPECT_EQ(items[0].submenu[2].text, "Tight");
    EXPECT_TRUE(items[2].separator && items[5].separator);
    EXPECT_TRUE(items[4].greyed);
    EXPECT_TRUE(items[6].checked);
    EXPECT_FALSE(items[1].greyed || items[1].checked);
}

TEST_F(MenuTest, AnotherMenusCommandForTheOwnerGoesToItsWindowUnread) {
    // A command of some other menu of the same window, queued before the pop-up menu closed: its
    // item data belong to other code and must not be read as a record.
    const HWND window = TopLevel();
    GUITest::CHandleWidget owner(window);
    const HMENU foreign = CreatePopupMenu();
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING | MIIM_DATA;
    // The structure wants a writable pointer because it also serves for reading; inserting an item
    // only reads the text.
    item.dwTypeData = const_cast<char*>("foreign");
    item.dwItemData = 0x10; // no address at all
    ASSERT_TRUE(InsertMenuItemA(foreign, 0, TRUE, &item));
    // Names position 0, where the menu below has its own action. Only the menu handle in lParam
    // tells the two commands apart, so a mix-up would show as a run of the action.
    ASSERT_TRUE(PostMessageA(window, WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(foreign)));

    CMenuTestAction action("Only");
    CPopupMenu menu;
    menu.AddActionItem(&action, false);
    m_responder->QueueMenu(std::nullopt);
    EXPECT_EQ(menu.TrackPopup(owner, {5, 5}), -1);
    // The command was posted before the pop-up and is not pumped by the test, so it has to be
    // delivered in the course of TrackPopup, neither lost nor left in the queue.
    ASSERT_EQ(m_menuCommands.size(), 1U);
    EXPECT_EQ(m_menuCommands[0].menu, reinterpret_cast<LPARAM>(foreign));
    EXPECT_EQ(action.Runs(), 0);
    // The menu was never attached to a window, so nothing else destroys it.
    DestroyMenu(foreign);
}

TEST_F(MenuTest, AnOwnerWithoutWindowShowsNothing) {
    CPopupMenu menu;
    menu.AddTextItem("item");
    GUITest::CHandleWidget owner(nullptr);
    // This answer would pick the text item, which gives -1 as well. The empty request list is
    // therefore what proves that no menu was shown.
    m_responder->QueueMenu(std::vector<UINT>{0});
    EXPECT_EQ(menu.TrackPopup(owner, {0, 0}), -1);
    EXPECT_TRUE(Desktop::GetMenuRequests().empty());
}

TEST_F(MenuTest, RemovingAllItemsDeletesWhatIsOwnedAndKeepsTheRest) {
    for (const bool clearSubmenus : {false, true}) {
        SCOPED_TRACE(clearSubmenus);
        // Declared before the actions that count into it, so that it still exists when their
        // destructors run at the end of the round.
        int deletions = 0;
        CMenuTestAction kept("kept", &deletions);
        CMenu keptSubmenu;
        keptSubmenu.AddActionItem(new CMenuTestAction("in the kept submenu", &deletions), true);
        keptSubmenu.AddTextItem("text");
        auto* ownedSubmenu = new CMenu;
        ownedSubmenu->AddActionItem(new CMenuTestAction("in the owned submenu", &deletions), true);
        // Read now, because the submenu object is deleted further down and only its handle can be
        // checked then.
        const HMENU ownedSubmenuHandle = ownedSubmenu->GetHandle();
        {
            CPopupMenu menu;
            menu.AddActionItem(new CMenuTestAction("owned", &deletions), true);
            menu.AddActionItem(&kept, false);
            menu.AddSubMenu(&keptSubmenu, false);
            menu.AddSubMenu(ownedSubmenu, true);
            menu.AddTextItem("text");

            menu.RemoveAllItems(clearSubmenus);

            EXPECT_EQ(GetMenuItemCount(menu.GetHandle()), 0);
            // Owned: the action, the owned submenu and its action; with clearSubmenus also the action
            // of the kept submenu, which is then empty.
            EXPECT_EQ(deletions, clearSubmenus ? 3 : 2);
            EXPECT_EQ(GetMenuItemCount(keptSubmenu.GetHandle()), clearSubmenus ? 0 : 2);
            EXPECT_FALSE(IsMenu(ownedSubmenuHandle));
            // Windows destroys a submenu along with the item or menu it hangs on, unless it is
            // detached first. A handle that is still valid shows that the kept submenu was
            // detached.
            EXPECT_TRUE(IsMenu(keptSubmenu.GetHandle()));
            EXPECT_TRUE(menu.AddTextItem("again"));
            // An emptied menu numbers its items from 1 again.
            EXPECT_EQ(ReadMenuTestItem(menu.GetHandle(), 0).id, 1U);
        }
        // The removed item stopped following the action that survives it.
        kept.SetEnabled(false);
        kept.SetEnabled(true);
        EXPECT_EQ(deletions, clearSubmenus ? 3 : 2);
    }
}

TEST_F(MenuTest, DestroyingAMenuDeletesWhatIsOwnedAndLeavesTheOthersWhole) {
    int deletions = 0;
    CMenuTestAction kept("kept", &deletions);
    CMenu keptSubmenu;
    keptSubmenu.AddActionItem(new CMenuTestAction("preset", &deletions), true);
    HMENU ownedSubmenuHandle = nullptr;
    {
        CPopupMenu menu;
        auto* ownedSubmenu = new CMenu;
        ownedSubmenuHandle = ownedSubmenu->GetHandle();
        ownedSubmenu->AddActionItem(new CMenuTestAction("inner", &deletions), true);
        menu.AddSubMenu(ownedSubmenu, true);
        menu.AddSubMenu(&keptSubmenu, false);
        menu.AddActionItem(&kept, false);
        menu.AddActionItem(new CMenuTestAction("owned", &deletions), true);
    }
    // "inner" goes with the owned submenu and "owned" with the menu itself. "preset" belongs to
    // the submenu that stays, and "kept" to the test.
    EXPECT_EQ(deletions, 2);
    EXPECT_FALSE(IsMenu(ownedSubmenuHandle));
    // Destroying a menu handle takes attached submenus with it, so the kept one must have been
    // detached before the outer handle went. Its item is still there too.
    ASSERT_TRUE(IsMenu(keptSubmenu.GetHandle()));
    EXPECT_EQ(GetMenuItemCount(keptSubmenu.GetHandle()), 1);
    // The item that followed this action is gone, so the change of state must no longer reach it.
    kept.SetEnabled(false);
    EXPECT_EQ(deletions, 2);
}

TEST_F(MenuTest, AnOwnedActionIsDeletedWhenItsItemCannotBeAdded) {
    int deletions = 0;
    CPopupMenu menu;
    DestroyMenu(menu.GetHandle()); // every later call on the handle fails
    // Ownership passes with the call and not with its success: the action is deleted although no
    // item was made. A caller must not use or delete the pointer after a false result.
    EXPECT_FALSE(menu.AddActionItem(new CMenuTestAction("lost", &deletions), true));
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(menu.AddTextItem("text"));
    EXPECT_FALSE(menu.AddActionItem(nullptr, true));
}

} // namespace
