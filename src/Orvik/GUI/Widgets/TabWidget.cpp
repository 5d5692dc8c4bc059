// The tab widget: its tabs, the selection and the pages that follow it.
#include "Orvik/GUI/Widgets/TabWidget.h"

namespace Orvik::GUI::Widgets {

CTabWidget::CTabWidget() { m_geometry.SetSize({200, 200}); }

CTabWidget::~CTabWidget() { RemoveAllPages(); }

bool CTabWidget::Create(IWidget& parent) {
    InitCommonControls();
    if (!CreateControlWindow(0, "SysTabControl32", nullptr, WS_CHILD | WS_TABSTOP, &parent))
        return false;
    SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // A control made again (or for pages added before it existed) gets every page's tab, so that
    // tab indexes keep naming the same pages.
    for (int index = 0; index < m_tabCount; ++index)
        InsertTab(index, m_pages[static_cast<std::size_t>(index)].title);
    SetCurrentPage(m_selectedIndex);
    return true;
}

void CTabWidget::InsertTab(int index, const std::string& title) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char*>(title.c_str()); // the control copies it
    item.iImage = -1;
    SendMessageA(m_window, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void CTabWidget::AddPage(ICreatableWidget* page, const char* title) {
    const int index = m_tabCount;
    SPage entry{Core::TOwnership<ICreatableWidget>(page, Core::TOwnership<ICreatableWidget>::kNotOwned),
                title != nullptr ? title : ""};
    if (m_window != nullptr)
        InsertTab(index, entry.title);
    m_pages.push_back(std::move(entry));
    ++m_tabCount;
    if (m_window != nullptr)
        m_selectedIndex = static_cast<int>(SendMessageA(m_window, TCM_GETCURSEL, 0, 0));
    if (m_selectedIndex == index)
        ShowCurrentPage();
    else if (page != nullptr)
        page->Show(false);
}

void CTabWidget::SetCurrentPage(int index) {
    m_selectedIndex = index;
    if (m_window == nullptr)
        return;
    const int previous = static_cast<int>(SendMessageA(m_window, TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
    if (previous != -1) {
        if (ICreatableWidget* page = GetPage(previous))
            page->Show(false);
    }
    ShowCurrentPage();
}

int CTabWidget::GetCurrentPage() {
    if (m_window != nullptr)
        m_selectedIndex = static_cast<int>(SendMessageA(m_window, TCM_GETCURSEL, 0, 0));
    return m_selectedIndex;
}

void CTabWidget::ShowCurrentPage() {
    if (m_window == nullptr) // no tab control to create the page in yet
        return;
    ICreatableWidget* page = GetPage(GetCurrentPage());
    if (page == nullptr)
        return;
    if (!page->HasHandle())
        page->Create(*this);
    page->Show(true);
}

void CTabWidget::RemoveAllPages() {
    if (m_window != nullptr)
        SendMessageA(m_window, TCM_DELETEALLITEMS, 0, 0);
    m_tabCount = 0;
    m_pages.clear(); // deletes the owned pages
}

ICreatableWidget* CTabWidget::GetPage(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return nullptr; // no selection, or a tab the widget did not add
    return m_pages[static_cast<std::size_t>(index)].page.GetObject();
}

void CTabWidget::HandleNativeEvent(INativeEvent& event) {
    const auto* header = reinterpret_cast<const NMHDR*>(event.GetLParam());
    if (event.GetMessage() != kReflectedNotify || header == nullptr ||
        (header->code != TCN_SELCHANGING && header->code != TCN_SELCHANGE)) {
        CWidget::HandleNativeEvent(event);
        return;
    }
    if (header->code == TCN_SELCHANGING) {
        if (ICreatableWidget* page = GetPage(GetCurrentPage()))
            page->Show(false);
    } else {
        ShowCurrentPage();
    }
    event.SetResult(0);
}

} // namespace Orvik::GUI::Widgets
