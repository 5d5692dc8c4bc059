// The tab widget: the platform's tab control with one page widget per tab. Only the page of the
// selected tab is shown; a page's window is created, as a child of the tab control, the first time
// its tab is selected, so a page whose tab is never selected never gets one. The widget neither
// places nor sizes its pages: their owner lays them out.
#pragma once

#include "Orvik/Core/Ownership.h"
#include "Orvik/GUI/Widget.h"

#include <string>
#include <vector>

namespace Orvik::GUI::Widgets {

class CTabWidget : public CWidget {
public:
    // 200 × 200 pixels, no tab, no selection.
    CTabWidget();
    // Removes every page.
    ~CTabWidget() override;

    // "SysTabControl32" with the default GUI font, the tabs of the pages added so far, and the
    // selection stored before.
    bool Create(IWidget& parent) override;

    // Appends a tab with the title for the page (not owned). The page is shown at once when the
    // control selects the new tab (the first tab of an empty control), else hidden. Pages added
    // before Create get their tabs when the control is made.
    void AddPage(ICreatableWidget* page, const char* title);
    // Without a window only stores the index, which Create applies. With one, selects the tab
    // (an index the control refuses leaves the selection), hides the page of the tab that was
    // selected and shows the selected one.
    void SetCurrentPage(int index);
    // The control's selection (-1 for none), kept as the stored index; without a window the
    // stored index.
    int GetCurrentPage();
    // Creates the selected tab's page when it has no window yet, then shows it; nothing without a
    // window or a selection.
    void ShowCurrentPage();
    // Deletes every tab; pages the widget owns are deleted.
    void RemoveAllPages();
    int GetPageCount() const { return m_tabCount; }

    void HandleNativeEvent(INativeEvent& event) override;

private:
    struct SPage {
        Core::TOwnership<ICreatableWidget> page;
        std::string title;
    };

    ICreatableWidget* GetPage(int index) const;
    void InsertTab(int index, const std::string& title);

    int m_tabCount = 0;
    std::vector<SPage> m_pages;
    int m_selectedIndex = -1;
};

} // namespace Orvik::GUI::Widgets
