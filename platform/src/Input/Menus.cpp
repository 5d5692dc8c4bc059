// Menus: records of items and submenus behind HMENU values, and TrackPopupMenu, whose choice comes
// from the modal responder and is checked as a real menu checks a click.
#include "ModalResponder.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

using namespace Platform::Internal;
namespace Desktop = Platform::Desktop;

namespace {

// One entry of a menu, starting as an enabled text item with id 0 and no submenu. The handles in
// it are plain values: copying or dropping an item neither copies nor frees what they name.
struct SMenuItem {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    // Looked up again at each use, because the submenu may have been destroyed while this item
    // still names it.
    HMENU submenu = nullptr;
    ULONG_PTR data = 0;
    std::string text;
    HBITMAP bitmap = nullptr;
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
};

// The record behind one HMENU. Of the settings, only `style` changes behaviour here, through
// MNS_NOTIFYBYPOS in TrackPopupMenu; height, background, help id and data are stored for
// GetMenuInfo to hand back.
struct SMenu {
    bool popup = false;
    DWORD style = 0;
    UINT maxHeight = 0;
    HBRUSH background = nullptr;
    DWORD helpId = 0;
    ULONG_PTR data = 0;
    std::vector<SMenuItem> items;
};

// The table of live menus. The mutex guards the table and the records in it; functions whose names
// end in Locked expect the caller to hold it. It is not recursive, so they must not call the
// public menu functions, which lock it themselves.
struct SMenus {
    std::mutex mutex;
    // Adding or erasing other menus leaves a pointer to a record valid, but it must not be used
    // after the mutex is released, when another thread may destroy the menu.
    std::unordered_map<std::uintptr_t, SMenu> live;
    // The next handle value. HMENU values are keys into the table and are not addresses to read
    // from.
    std::uintptr_t next = 0x00D70000;
};

SMenus& Menus() {
    static auto* menus = new SMenus; // never destroyed: windows may still hold menus while the process exits
    return *menus;
}

// Submenus nest at most this deep in a snapshot and a chosen path (menus cannot contain themselves
// on the platform; a record that does is cut here).
constexpr std::size_t MaxDepth = 32;

// Sets the last error on a miss, so callers can simply return their failure value. Code that must
// leave the last error alone looks in the table directly.
SMenu* FindMenuLocked(HMENU menu) {
    auto found = Menus().live.find(reinterpret_cast<std::uintptr_t>(menu));
    if (found == Menus().live.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return &found->second;
}

// The first menu gets 0x00D70000, the next 0x00D70004. Values count upwards and are not handed out
// again after a destroy, so an old handle does not come to name a newer menu.
HMENU CreateLocked(bool popup) {
    SMenus& menus = Menus();
    const std::uintptr_t value = menus.next;
    menus.next += 4;
    SMenu made;
    made.popup = popup;
    menus.live.emplace(value, std::move(made));
    return reinterpret_cast<HMENU>(value);
}

// Removes a menu and then, recursively, the menus its items open. A handle that is already gone is
// passed over in silence, which also covers a submenu shared by two items.
void DestroyLocked(HMENU menu, std::size_t depth) {
    auto found = Menus().live.find(reinterpret_cast<std::uintptr_t>(menu));
    if (found == Menus().live.end())
        return;
    // The items are moved out because the erase destroys the record. Erasing before the recursion
    // ends a cycle: a submenu that leads back here finds nothing and returns.
    const std::vector<SMenuItem> items = std::move(found->second.items);
    Menus().live.erase(found);
    if (depth >= MaxDepth)
        return;
    for (const SMenuItem& item : items) {
        if (item.submenu != nullptr)
            DestroyLocked(item.submenu, depth + 1);
    }
}

// MFS_GRAYED is 3 and covers the bits of both MF_GRAYED (1) and MF_DISABLED (2), so either one
// makes the item unavailable.
bool Greyed(const SMenuItem& item) { return (item.state & MFS_GRAYED) != 0; }

// Applies the fields of an item description that its mask names. False for a submenu that is no menu.
bool ApplyLocked(SMenuItem& item, const MENUITEMINFOA& info) {
    // Tested before the first write, so a refused description leaves the item unchanged. A null
    // submenu is accepted and detaches the present one.
    if ((info.fMask & MIIM_SUBMENU) != 0 && info.hSubMenu != nullptr && FindMenuLocked(info.hSubMenu) == nullptr)
        return false;
    if ((info.fMask & MIIM_FTYPE) != 0)
        item.type = info.fType;
    // MIIM_TYPE is the older flag that sets type and text together. For a separator or bitmap
    // dwTypeData is not text, so the stored text is left alone.
    if ((info.fMask & MIIM_TYPE) != 0) {
        item.type = info.fType;
        if ((info.fType & MFT_SEPARATOR) == 0 && (info.fType & MFT_BITMAP) == 0)
            item.text = info.dwTypeData != nullptr ? info.dwTypeData : "";
    }
    if ((info.fMask & MIIM_STATE) != 0)
        item.state = info.fState;
    if ((info.fMask & MIIM_ID) != 0)
        item.id = info.wID;
    // Only the link changes; a submenu that was attached before stays live under its own handle.
    if ((info.fMask & MIIM_SUBMENU) != 0)
        item.submenu = info.hSubMenu;
    if ((info.fMask & MIIM_CHECKMARKS) != 0) {
        item.checked = info.hbmpChecked;
        item.unchecked = info.hbmpUnchecked;
    }
    if ((info.fMask & MIIM_DATA) != 0)
        item.data = info.dwItemData;
    // A null pointer becomes the empty text, as a std::string must not be assigned from null.
    if ((info.fMask & MIIM_STRING) != 0)
        item.text = info.dwTypeData != nullptr ? info.dwTypeData : "";
    if ((info.fMask & MIIM_BITMAP) != 0)
        item.bitmap = info.hbmpItem;
    return true;
}

// Copies the menu tree by value, so that a responder can read it without the menu lock while menus
// change.
std::vector<Desktop::SMenuItemSnapshot> SnapshotLocked(const SMenu& menu, std::size_t depth) {
    std::vector<Desktop::SMenuItemSnapshot> items;
    for (const SMenuItem& item : menu.items) {
        Desktop::SMenuItemSnapshot snapshot;
        snapshot.text = item.text;
        snapshot.id = item.id;
        snapshot.separator = (item.type & MFT_SEPARATOR) != 0;
        snapshot.checked = (item.state & MFS_CHECKED) != 0;
        snapshot.greyed = Greyed(item);
        // A submenu handle that is no longer live is shown as no submenu.
        const SMenu* submenu = item.submenu != nullptr ? FindMenuLocked(item.submenu) : nullptr;
        snapshot.hasSubmenu = submenu != nullptr;
        // The top menu has depth 0. At depth 32 an item still reports that it has a submenu, but
        // the list of that submenu stays empty, which ends the recursion on a cycle.
        if (submenu != nullptr && depth < MaxDepth)
            snapshot.submenu = SnapshotLocked(*submenu, depth + 1);
        items.push_back(std::move(snapshot));
    }
    return items;
}

// The item a user's click reaches.
struct SChoice {
    HMENU holder = nullptr;
    UINT position = 0;
    UINT id = 0;
};

// Follows a path of positions through the menus; a path a real menu would not act on gives the
// reason in `refusal`.
std::optional<SChoice> ResolveLocked(HMENU menu, const std::vector<UINT>& path, std::string& refusal) {
    // Each step but the last moves `holder` into a submenu. With path {2, 0}, item 2 of the menu
    // must open a submenu and item 0 of that submenu is the choice.
    HMENU holder = menu;
    for (std::size_t step = 0; step < path.size(); ++step) {
        const SMenu* current = FindMenuLocked(holder);
        // Also reached when a submenu on the path was destroyed after its item was made.
        if (current == nullptr || step >= MaxDepth) {
            refusal = "the menu is gone";
            return std::nullopt;
        }
        if (path[step] >= current->items.size()) {
            refusal = "no item at position " + std::to_string(path[step]);
            return std::nullopt;
        }
        const SMenuItem& item = current->items[path[step]];
        const bool last = step + 1 == path.size();
        if ((item.type & MFT_SEPARATOR) != 0) {
            refusal = "a separator";
            return std::nullopt;
        }
        // Holds for the items along the way too: a greyed item does not open its submenu.
        if (Greyed(item)) {
            refusal = "a greyed or disabled item";
            return std::nullopt;
        }
        if (!last) {
            if (item.submenu == nullptr) {
                refusal = "a path through an item that opens no submenu";
                return std::nullopt;
            }
            holder = item.submenu;
            continue;
        }
        // Clicking such an item would only open the submenu, so a path may not end on it.
        if (item.submenu != nullptr) {
            refusal = "an item that opens a submenu";
            return std::nullopt;
        }
        // Holder and position belong to the innermost menu, as WM_MENUCOMMAND needs them, and not
        // to the menu the path began in.
        return SChoice{holder, path[step], item.id};
    }
    // Reached only with an empty path, which is no choice and gives no refusal.
    return std::nullopt;
}

// The positions of a path of item texts (first item of each text); empty when a text is not found.
std::vector<UINT> PositionsOfTextsLocked(HMENU menu, const std::vector<std::string>& texts, std::string& refusal) {
    std::vector<UINT> positions;
    HMENU current = menu;
    for (const std::string& text : texts) {
        // `current` is null when the text before this one named an item without a submenu.
        const SMenu* record = current != nullptr ? FindMenuLocked(current) : nullptr;
        if (record == nullptr || positions.size() >= MaxDepth) {
            refusal = "no submenu holds \"" + text + "\"";
            return {};
        }
        // The whole stored text must match, including any '&' or tab in it. Greyed items are found
        // as well; ResolveLocked refuses them later with its own reason.
        auto found = std::find_if(record->items.begin(), record->items.end(), [&](const SMenuItem& item) {
            return (item.type & MFT_SEPARATOR) == 0 && item.text == text;
        });
        if (found == record->items.end()) {
            refusal = "no item \"" + text + "\"";
            return {};
        }
        // Separators are not matched but still count: in "Open", separator, "Exit", the text
        // "Exit" gives position 2.
        positions.push_back(static_cast<UINT>(found - record->items.begin()));
        current = found->submenu;
    }
    return positions;
}

} // namespace

HMENU CreateMenu() {
    std::lock_guard<std::mutex> lock(Menus().mutex);
    return CreateLocked(false);
}

HMENU CreatePopupMenu() {
    std::lock_guard<std::mutex> lock(Menus().mutex);
    return CreateLocked(true);
}

BOOL DestroyMenu(HMENU menu) {
    std::lock_guard<std::mutex> lock(Menus().mutex);
    // This lookup is what sets the last error for a bad handle, since DestroyLocked ignores one.
    // Items of other menus that name the destroyed menu keep the dead handle.
    if (FindMenuLocked(menu) == nullptr)
        return FALSE;
    DestroyLocked(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    std::lock_guard<std::mutex> lock(Menus().mutex);
    // Looks in the table directly, so that asking about a dead handle does not touch the last
    // error.
    return Menus().live.contains(reinterpret_cast<std::uintptr_t>(menu)) ? TRUE : FALSE;
}

BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info) {
    // The size must match exactly; a structure of another size is refused before its mask is read.
    if (info == nullptr || info->cbSize != sizeof(MENUINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(Menus().mutex);
    SMenu* record = FindMenuLocked(menu);
    if (record == nullptr)
        return FALSE;
    if ((info->fMask & MIM_STYLE) != 0)
        record->style = info->dwStyle;
    if ((info->fMask & MIM_MAXHEIGHT) != 0)
        record->maxHeight = info->cyMax;
    if ((info->fMask & MIM_BACKGROUND) != 0)
        record->background = info->hbrBack;
    if ((info->fMask & MIM_HELPID) != 0)
        record->helpId = info->dwContextHelpID;
    if ((info->fMask & MIM_MENUDATA) != 0)
        record->data = info->dwMenuData;
    return TRUE;
}

BOOL GetMenuInfo(HMENU menu, LPMENUINFO info) {
    if (info == nullptr || info->cbSize != sizeof(MENUINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(Menus().mutex);
    const SMenu* record = FindMenuLocked(menu);
    if (record == nullptr)
        return FALSE;
    // Only fields named in the mask are written; the caller's other fields keep their values.
    if ((info->fMask & MIM_STYLE) != 0)
        info->dwStyle = record->style;
    if ((info->fMask & MIM_MAXHEIGHT) != 0)
        info->cyMax = record->maxHeight;
    if ((info->fMask & MIM_BACKGROUND) != 0)
        info->hbrBack = record->background;
    if ((info->fMask & MIM_HELPID) != 0)
        info->dwContextHelpID = record->helpId;
    if ((info->fMask & MIM_MENUDATA) != 0)
        info->dwMenuData = record->data;
    return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    // Only positions are supported here; a request by item id is refused as an invalid parameter.
    if (info == nullptr || info->cbSize != sizeof(MENUITEMINFOA) || byPosition == FALSE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(Menus().mutex);
    SMenu* record = FindMenuLocked(menu);
    SMenuItem added;
    // The new item is filled in completely before it enters the menu, so a bad submenu handle adds
    // nothing. Both failures get their last error from FindMenuLocked.
    if (record == nullptr || !ApplyLocked(added, *info))
        return FALSE;
    // A position past the end appends: with three items, 7 and 0xFFFFFFFF both insert at 3.
    const std::size_t at = std::min<std::size_t>(item, record->items.size());
    record->items.insert(record->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    return TRUE;
}

// Translates the MF_ flags into an item description and leaves the rest to InsertMenuItemA. It
// must not take the mutex itself, because InsertMenuItemA does.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
    info.fType = (flags & MF_SEPARATOR) != 0 ? MFT_SEPARATOR : MFT_STRING;
    info.fState =
        ((flags & (MF_GRAYED | MF_DISABLED)) != 0 ? MFS_GRAYED : 0) | ((flags & MF_CHECKED) != 0 ? MFS_CHECKED : 0);
    // idNewItem holds a submenu handle with MF_POPUP and a command id otherwise. The field not set
    // stays zero, so an item that opens a submenu has id 0.
    if ((flags & MF_POPUP) != 0)
        info.hSubMenu = reinterpret_cast<HMENU>(idNewItem);
    else
        info.wID = static_cast<UINT>(idNewItem);
    // The const_cast only fits the structure's field type; ApplyLocked copies the text and does
    // not write to it.
    info.dwTypeData = (flags & MF_SEPARATOR) != 0 ? nullptr : const_cast<LPSTR>(text);
    // -1 becomes the largest UINT, which InsertMenuItemA cuts down to the end of the menu.
    return InsertMenuItemA(menu, static_cast<UINT>(-1), TRUE, &info);
}

int GetMenuItemCount(HMENU menu) {
    std::lock_guard<std::mutex> lock(Menus().mutex);
    const SMenu* record = FindMenuLocked(menu);
    // -1 tells a bad handle from an empty menu, which gives 0.
    return record == nullptr ? -1 : static_cast<int>(record->items.size());
}

namespace {
// The item at a position of a menu, under the lock; null (with the last error) when there is none.
SMenuItem* ItemLocked(HMENU menu, UINT position, BOOL byPosition, UINT size) {
    if (size != sizeof(MENUITEMINFOA) || byPosition == FALSE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SMenu* record = FindMenuLocked(menu);
    if (record == nullptr)
        return nullptr;
    if (position >= record->items.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Points into the item vector, so it is good only until the menu's items change or the lock is
    // released.
    return &record->items[position];
}
} // namespace

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(Menus().mutex);
    const SMenuItem* found = ItemLocked(menu, item, byPosition, info->cbSize);
    if (found == nullptr)
        return FALSE;
    // The old MIIM_TYPE asks for type and text at once, so it is tested here and again with the
    // text below.
    if ((info->fMask & (MIIM_FTYPE | MIIM_TYPE)) != 0)
        info->fType = found->type;
    if ((info->fMask & MIIM_STATE) != 0)
        info->fState = found->state;
    if ((info->fMask & MIIM_ID) != 0)
        info->wID = found->id;
    if ((info->fMask & MIIM_SUBMENU) != 0)
        info->hSubMenu = found->submenu;
    if ((info->fMask & MIIM_CHECKMARKS) != 0) {
        info->hbmpChecked = found->checked;
        info->hbmpUnchecked = found->unchecked;
    }
    if ((info->fMask & MIIM_DATA) != 0)
        info->dwItemData = found->data;
    if ((info->fMask & MIIM_BITMAP) != 0)
        info->hbmpItem = found->bitmap;
    if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) != 0) {
        // `cch` is the buffer size with the terminator on the way in and the copied length without
        // it on the way out. "Open" with cch 3 gives "Op" and cch 2. The test for more than 0
        // keeps cch - 1 from wrapping.
        if (info->dwTypeData != nullptr && info->cch > 0) {
            const std::size_t length = std::min<std::size_t>(found->text.size(), info->cch - 1);
            std::memcpy(info->dwTypeData, found->text.data(), length);
            info->dwTypeData[length] = '\0';
            info->cch = static_cast<UINT>(length);
        } else {
            // Without a buffer only the length is given, 4 for "Open"; the caller adds one for the
            // terminator before asking again.
            info->cch = static_cast<UINT>(found->text.size());
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(Menus().mutex);
    SMenuItem* found = ItemLocked(menu, item, byPosition, info->cbSize);
    // ApplyLocked changes only what the mask names and checks the submenu first, so a failed call
    // leaves the item as it was.
    return found != nullptr && ApplyLocked(*found, *info) ? TRUE : FALSE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    if ((flags & MF_BYPOSITION) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(Menus().mutex);
    SMenu* record = FindMenuLocked(menu);
    if (record == nullptr || position >= record->items.size()) {
        // For an unknown menu FindMenuLocked has already set the more exact error, which must not
        // be overwritten.
        if (record != nullptr)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the item goes. A submenu it opened stays live and can be attached elsewhere or
    // destroyed by its handle.
    record->items.erase(record->items.begin() + position);
    return TRUE;
}

// Works in three stages: snapshot the menu under the lock, ask the responder without it, then lock
// again to check the answer against the menu as it now is. The result is recorded, then returned
// or posted as a message.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, const RECT*) {
    Desktop::SMenuRequest request;
    {
        std::lock_guard<std::mutex> lock(Menus().mutex);
        const SMenu* record = FindMenuLocked(menu);
        if (record == nullptr)
            return FALSE;
        request.items = SnapshotLocked(*record, 0);
    }
    // The owner must belong to the calling thread. A window that does not exist gives thread id 0
    // and fails here too; IsWindow then picks the error.
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
        SetLastError(IsWindow(window) ? ERROR_WINDOW_OF_OTHER_THREAD : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    request.point = POINT{x, y};
    request.flags = flags;
    request.window = window;
    EnterModal();
    // The menu mutex must be free here: a queued step may call menu functions, which would
    // deadlock on it.
    const std::optional<Desktop::MenuAnswer> answer = CurrentResponder()->AnswerMenu(request);
    std::optional<SChoice> choice;
    bool notifyByPosition = false;
    {
        std::lock_guard<std::mutex> lock(Menus().mutex);
        // Looked up afresh, as the responder may have changed or destroyed the menu since the
        // snapshot.
        if (const SMenu* record = FindMenuLocked(menu))
            notifyByPosition = (record->style & MNS_NOTIFYBYPOS) != 0;
        std::vector<UINT> path;
        // An answer is either positions or item texts; texts are turned into positions so that
        // both take the same checks.
        if (answer && std::holds_alternative<std::vector<UINT>>(*answer))
            path = std::get<std::vector<UINT>>(*answer);
        else if (answer && !std::get<std::vector<std::string>>(*answer).empty())
            path = PositionsOfTextsLocked(menu, std::get<std::vector<std::string>>(*answer), request.refusal);
        // An empty path without a refusal means the menu was dismissed: nothing is chosen and the
        // request is not marked refused.
        if (!path.empty())
            choice = ResolveLocked(menu, path, request.refusal);
        request.refused = !request.refusal.empty();
        if (choice)
            request.chosen = path;
    }
    RecordRequest(request);
    // With TPM_RETURNCMD no message is posted. The result is the item's id, so a chosen item with
    // id 0 looks the same as no choice.
    if ((flags & TPM_RETURNCMD) != 0)
        return choice ? static_cast<BOOL>(choice->id) : 0;
    if (choice) {
        // By position the message carries the item's index and the handle of the menu holding it;
        // otherwise only the command id.
        if (notifyByPosition)
            PostMessageA(window, WM_MENUCOMMAND, choice->position, reinterpret_cast<LPARAM>(choice->holder));
        else
            PostMessageA(window, WM_COMMAND, choice->id, 0);
    }
    // TRUE means that the menu was shown, even when nothing was chosen or the answer was refused.
    return TRUE;
}
