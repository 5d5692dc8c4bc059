// Menus of the toolkit: items appended by position with their records, the enabled state of action
// items, their removal, and the tracking of a pop-up menu with the report of its choice.
#include "Orvik/GUI/Menu.h"

#include "Orvik/GUI/ObjectInterfaces.h"

namespace Orvik::GUI {

namespace {

// Menus hold submenus at most this deep when a chosen item's record is looked for; a menu that was
// made to contain itself is cut there.
constexpr int kMaxSubMenuDepth = 32;

// MFS_DISABLED and MFS_GRAYED share their bits: both are set to grey an item, both cleared to
// restore it.
constexpr UINT kDisabledStateBits = MFS_DISABLED | MFS_GRAYED;

MENUITEMINFOA MakeItem(UINT mask, UINT type, const char* text) {
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = mask;
    item.fType = type;
    item.dwTypeData = const_cast<char*>(text); // only read by InsertMenuItemA
    return item;
}

} // namespace

// --- Item records ---------------------------------------------------------------------------------

CMenuBase::CItemData::CItemData(DataModel::Objects::IConstAction* action, IMenu* submenu, bool owned, int index,
                                CMenuBase& menu)
    : m_action(action, owned ? Core::TOwnership<DataModel::Objects::IConstAction>::kOwned
                             : Core::TOwnership<DataModel::Objects::IConstAction>::kNotOwned),
      m_submenu(submenu, owned ? Core::TOwnership<IMenu>::kOwned : Core::TOwnership<IMenu>::kNotOwned),
      m_enableListener(this, &CItemData::OnActionEnabledChanged), m_index(index), m_menu(menu) {
    if (action != nullptr)
        action->GetEnabledChangedEvent().AddListener(&m_enableListener);
}

CMenuBase::CItemData::~CItemData() {
    if (DataModel::Objects::IConstAction* action = m_action.GetObject())
        action->GetEnabledChangedEvent().RemoveListener(&m_enableListener);
    // The ownership holders delete an owned action and submenu after this.
}

void CMenuBase::CItemData::OnActionEnabledChanged() {
    m_menu.SetItemEnabled(m_index, m_action.GetObject()->IsEnabled());
}

// --- The menu ---------------------------------------------------------------------------------------

CMenuBase::CMenuBase(HMENU menu, const char* title) : m_menu(menu), m_title(title) {
    if (m_menu == nullptr)
        return;
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    info.dwStyle = MNS_NOTIFYBYPOS;
    SetMenuInfo(m_menu, &info);
}

CMenuBase::~CMenuBase() {
    if (m_menu == nullptr)
        return;
    RemoveItems(false);
    DestroyMenu(m_menu);
}

bool CMenuBase::InsertItem(MENUITEMINFOA& item) {
    const int count = GetMenuItemCount(m_menu);
    if (count < 0)
        return false;
    item.fMask |= MIIM_ID;
    item.wID = static_cast<UINT>(count) + 1;
    return InsertMenuItemA(m_menu, static_cast<UINT>(count), TRUE, &item) != FALSE;
}

bool CMenuBase::InsertItemWithData(MENUITEMINFOA& item, CItemData* data) {
    item.fMask |= MIIM_DATA;
    item.dwItemData = reinterpret_cast<ULONG_PTR>(data);
    if (InsertItem(item))
        return true;
    delete data;
    return false;
}

bool CMenuBase::AddTextItem(const char* text) {
    MENUITEMINFOA item = MakeItem(MIIM_FTYPE | MIIM_STRING | MIIM_DATA, MFT_STRING, text);
    return InsertItem(item);
}

bool CMenuBase::AddActionItem(DataModel::Objects::IConstAction* action, bool owned) {
    if (action == nullptr)
        return false;
    const int index = GetMenuItemCount(m_menu);
    MENUITEMINFOA item = MakeItem(MIIM_FTYPE | MIIM_BITMAP | MIIM_STRING, MFT_STRING, action->GetInfo().GetName());
    if (!InsertItemWithData(item, new CItemData(action, nullptr, owned, index, *this)))
        return false;
    return SetItemEnabled(index, action->IsEnabled());
}

bool CMenuBase::AddSeparator() {
    MENUITEMINFOA item = MakeItem(MIIM_FTYPE | MIIM_DATA, MFT_SEPARATOR, nullptr);
    return InsertItem(item);
}

bool CMenuBase::AddSubMenu(IMenu* submenu, bool owned) {
    if (submenu == nullptr)
        return false;
    const int index = GetMenuItemCount(m_menu);
    MENUITEMINFOA item =
        MakeItem(MIIM_FTYPE | MIIM_BITMAP | MIIM_STRING | MIIM_SUBMENU, MFT_STRING, submenu->GetTitle());
    item.hSubMenu = submenu->GetHandle();
    return InsertItemWithData(item, new CItemData(nullptr, submenu, owned, index, *this));
}

CMenuBase::CItemData* CMenuBase::ReadItemData(int position) const {
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_DATA;
    if (GetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &item) == FALSE)
        return nullptr;
    auto* data = reinterpret_cast<CItemData*>(item.dwItemData);
    return data != nullptr && data->GetTag() == CItemData::kTag ? data : nullptr;
}

CMenuBase::CItemData* CMenuBase::FindItemData(HMENU menu, int position) const {
    return FindItemDataBelow(menu, position, 0);
}

CMenuBase::CItemData* CMenuBase::FindItemDataBelow(HMENU menu, int position, int depth) const {
    // Only menus built here are searched, through their submenu records: item data of a menu that
    // is not one of them is some other code's and is never dereferenced.
    if (m_menu == menu)
        return ReadItemData(position);
    if (depth >= kMaxSubMenuDepth)
        return nullptr;
    const int count = GetMenuItemCount(m_menu);
    for (int index = 0; index < count; ++index) {
        const CItemData* data = ReadItemData(index);
        const auto* submenu = data != nullptr ? dynamic_cast<const CMenuBase*>(data->GetSubMenu()) : nullptr;
        if (CItemData* found = submenu != nullptr ? submenu->FindItemDataBelow(menu, position, depth + 1) : nullptr)
            return found;
    }
    return nullptr;
}

void CMenuBase::RemoveItems(bool clearSubmenus) {
    for (int position = GetMenuItemCount(m_menu) - 1; position >= 0; --position) {
        CItemData* data = ReadItemData(position);
        if (data != nullptr && clearSubmenus && data->GetSubMenu() != nullptr)
            data->GetSubMenu()->RemoveAllItems(true);
        // Out of the menu first: a submenu that survives its item must not be destroyed with this
        // menu, and an owned one is never left attached after its deletion.
        RemoveMenu(m_menu, static_cast<UINT>(position), MF_BYPOSITION);
        delete data;
    }
}

void CMenuBase::RemoveAllItems(bool clearSubmenus) {
    if (m_menu != nullptr)
        RemoveItems(clearSubmenus);
}

bool CMenuBase::ChangeItemState(int position, UINT bits, bool set) {
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE;
    if (position < 0 || GetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &item) == FALSE)
        return false;
    item.fState = set ? (item.fState | bits) : (item.fState & ~bits);
    return SetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &item) != FALSE;
}

bool CMenuBase::SetItemChecked(int position, bool checked) { return ChangeItemState(position, MFS_CHECKED, checked); }

bool CMenuBase::SetItemEnabled(int position, bool enabled) {
    return ChangeItemState(position, kDisabledStateBits, !enabled);
}

// --- The two kinds ----------------------------------------------------------------------------------

CMenu::CMenu() : CMenuBase(CreateMenu(), "Factory Presets") {}

CPopupMenu::CPopupMenu() : CMenuBase(CreatePopupMenu(), nullptr) {}

int CPopupMenu::TrackPopup(IWidget& owner, const Core::C2DPoint& screenPoint) {
    // A window is needed: without one, the message filter below would take any window's command.
    const HWND window = owner.GetHandle();
    if (window == nullptr ||
        TrackPopupMenu(GetHandle(), TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, window, nullptr) == FALSE)
        return -1;
    MSG message{};
    if (PeekMessageA(&message, window, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_REMOVE) == FALSE)
        return -1; // dismissed
    if (message.hwnd == window) {
        const int position = static_cast<int>(message.wParam);
        if (CItemData* data = FindItemData(reinterpret_cast<HMENU>(message.lParam), position)) {
            if (DataModel::Objects::IConstAction* action = data->GetAction())
                action->Execute();
            return position;
        }
    }
    // Not one of this menu's records (a text item): the window's own handler sees the command.
    DispatchMessageA(&message);
    return -1;
}

} // namespace Orvik::GUI
