// Tests of the tab widget: the control it creates, pages created the first time their tab is
// selected and hidden when it is left, the selection kept before creation, refused indexes, and a
// click on a tab inside a dialog.
#include "Orvik/GUI/Widgets/TabWidget.h"
#include "Orvik/GUI/Window.h"

#include "../GUITestNativeWidget.h"
#include "../GUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Orvik::Core::C2DSize;
using Orvik::GUI::Widgets::CTabWidget;

namespace {

// A page that records each Show with the tab control's selection at that moment.
class CTabTestPage : public GUITest::CRecordingWidget {
public:
    void Show(bool show) override {
        int selection = -2; // no control
        if (tabControl != nullptr) {
            if (auto state = Platform::Desktop::DescribeTabControl(tabControl->GetHandle()))
                selection = state->selection;
        }
        shows.emplace_back(show, selection);
        CRecordingWidget::Show(show);
    }

    CTabWidget* tabControl = nullptr;
    std::vector<std::pair<bool, int>> shows;
};

typedef std::vector<std::pair<bool, int>> TabShowList;

class CTabTestDialog : public Orvik::GUI::CWindow {
public:
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
};

// Three pages below the strip of a tab widget in a host widget that fills a top-level window.
class TabWidgets : public GUITest::CGUIWindowTest {
protected:
    TabWidgets() : top(TopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 260})) {
        host.SetSize({300, 260});
        EXPECT_TRUE(host.CreateIn(top));
        for (CTabTestPage* page : {&general, &input, &output}) {
            page->tabControl = &tabs;
            page->SetPosition({4, 30});
            page->SetSize({190, 160});
        }
    }
    ~TabWidgets() override { Platform::Desktop::PumpUntilIdle(); }

    void AddThreePages() {
        tabs.AddPage(&general, "General");
        tabs.AddPage(&input, "MIDI Input");
        tabs.AddPage(&output, "MIDI Output");
    }
    int ControlSelection() { return Platform::Desktop::DescribeTabControl(tabs.GetHandle())->selection; }
    // Created as a child of the tab control and visible once the thread ran the window work of Show.
    bool IsShownPage(CTabTestPage& page) {
        Platform::Desktop::PumpUntilIdle();
        return page.HasHandle() && GetParent(page.GetHandle()) == tabs.GetHandle() &&
               IsWindowVisible(page.GetHandle()) != FALSE;
    }

    HWND top;
    GUITest::CRecordingWidget host;
    CTabWidget tabs;
    CTabTestPage general;
    CTabTestPage input;
    CTabTestPage output;
};

TEST_F(TabWidgets, CreatesTheTabControlWithTheDefaultFont) {
    EXPECT_EQ(tabs.GetSize(), C2DSize(200, 200));
    EXPECT_EQ(tabs.GetCurrentPage(), -1);
    ASSERT_TRUE(tabs.Create(host));
    char className[64] = {};
    GetClassNameA(tabs.GetHandle(), className, sizeof(className));
    EXPECT_STREQ(className, "SysTabControl32");
    const auto style = static_cast<DWORD>(GetWindowLongA(tabs.GetHandle(), GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_TABSTOP | WS_VISIBLE), WS_CHILD | WS_TABSTOP | WS_VISIBLE);
    EXPECT_EQ(GetParent(tabs.GetHandle()), host.GetHandle());
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(tabs.GetHandle(), WM_GETFONT, 0, 0)),
              GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(tabs.GetSize(), C2DSize(200, 200));
    EXPECT_EQ(tabs.GetCurrentPage(), -1);
}

TEST_F(TabWidgets, FirstPageIsShownAtOnceAndLaterPagesWaitForTheirTab) {
    ASSERT_TRUE(tabs.Create(host));
    AddThreePages();
    const auto state = Platform::Desktop::DescribeTabControl(tabs.GetHandle());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->tabs, (std::vector<std::string>{"General", "MIDI Input", "MIDI Output"}));
    EXPECT_EQ(tabs.GetPageCount(), 3);
    EXPECT_EQ(tabs.GetCurrentPage(), 0);
    EXPECT_TRUE(IsShownPage(general));
    for (CTabTestPage* page : {&input, &output}) {
        EXPECT_FALSE(page->HasHandle());
        EXPECT_FALSE(page->IsShown());
    }
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    item.iImage = 5;
    ASSERT_TRUE(SendMessageA(tabs.GetHandle(), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.iImage, -1);
}

TEST_F(TabWidgets, SelectionHidesTheOldPageAndCreatesOnlySelectedPages) {
    ASSERT_TRUE(tabs.Create(host));
    AddThreePages();
    struct SCase {
        int index;
        int selected; // what the control selects: a refused index leaves the selection
    };
    for (const SCase& test : {SCase{2, 2}, SCase{5, 2}, SCase{-1, 2}, SCase{0, 0}}) {
        SCOPED_TRACE(test.index);
        tabs.SetCurrentPage(test.index);
        EXPECT_EQ(ControlSelection(), test.selected);
        EXPECT_EQ(tabs.GetCurrentPage(), test.selected);
        EXPECT_EQ(IsShownPage(general), test.selected == 0);
        EXPECT_EQ(IsShownPage(output), test.selected == 2);
    }
    // The page whose tab was never selected never got a window.
    EXPECT_FALSE(input.HasHandle());
    EXPECT_TRUE(output.HasHandle());
    EXPECT_FALSE(output.IsShown());
}

TEST_F(TabWidgets, SelectionAndPagesGivenBeforeCreationAreAppliedByIt) {
    AddThreePages();
    tabs.SetCurrentPage(1);
    EXPECT_EQ(tabs.GetCurrentPage(), 1);
    EXPECT_FALSE(input.HasHandle());
    ASSERT_TRUE(tabs.Create(host));
    const auto state = Platform::Desktop::DescribeTabControl(tabs.GetHandle());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->tabs, (std::vector<std::string>{"General", "MIDI Input", "MIDI Output"}));
    EXPECT_EQ(state->selection, 1);
    EXPECT_TRUE(IsShownPage(input));
    EXPECT_FALSE(general.HasHandle());
    EXPECT_FALSE(output.HasHandle());

    // A page added now goes on the next tab and waits for it.
    CTabTestPage automation;
    tabs.AddPage(&automation, "Automation Output");
    EXPECT_EQ(Platform::Desktop::DescribeTabControl(tabs.GetHandle())->tabs.size(), 4U);
    tabs.SetCurrentPage(3);
    EXPECT_TRUE(automation.HasHandle());
    EXPECT_EQ(GetParent(automation.GetHandle()), tabs.GetHandle());
    tabs.RemoveAllPages();
}

TEST_F(TabWidgets, RemovingAllPagesEmptiesTheControlAndKeepsThePages) {
    ASSERT_TRUE(tabs.Create(host));
    AddThreePages();
    tabs.RemoveAllPages();
    EXPECT_EQ(tabs.GetPageCount(), 0);
    EXPECT_TRUE(Platform::Desktop::DescribeTabControl(tabs.GetHandle())->tabs.empty());
    EXPECT_EQ(tabs.GetCurrentPage(), -1);
    EXPECT_TRUE(general.HasHandle()); // not owned: the page and its window stay

    // The control is empty again: its next first page is shown at once.
    tabs.AddPage(&output, "MIDI Output");
    EXPECT_EQ(tabs.GetCurrentPage(), 0);
    EXPECT_TRUE(IsShownPage(output));
}

TEST_F(TabWidgets, ClickOnATabInADialogHidesTheOldPageFirstAndShowsTheNewOneAfter) {
    CTabTestDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    GUITest::CRecordingWidget content;
    content.SetSize({260, 240});
    ASSERT_TRUE(content.CreateInWindow(dialog));
    ASSERT_TRUE(tabs.Create(content));
    tabs.AddPage(&general, "General");
    tabs.AddPage(&input, "MIDI Input");
    Platform::Desktop::PumpUntilIdle();
    general.shows.clear();
    input.shows.clear();

    ASSERT_TRUE(Platform::Desktop::ClickTab(tabs.GetHandle(), 1));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(general.shows, (TabShowList{{false, 0}})); // while the old tab was still selected
    EXPECT_EQ(input.shows, (TabShowList{{true, 1}}));    // once the new one is
    EXPECT_TRUE(IsShownPage(input));
    EXPECT_FALSE(IsWindowVisible(general.GetHandle()));
    EXPECT_EQ(tabs.GetCurrentPage(), 1);

    // The arrow keys of the focused control go the same way back.
    general.shows.clear();
    input.shows.clear();
    Platform::Desktop::PressKey(VK_LEFT);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(input.shows, (TabShowList{{false, 1}}));
    EXPECT_EQ(general.shows, (TabShowList{{true, 0}}));
    EXPECT_TRUE(IsShownPage(general));
    tabs.DestroyHandle();
}

} // namespace
