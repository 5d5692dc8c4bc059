// Menus and pop-up menus: menu records with their items and submenus, and TrackPopupMenu, which
// asks the desktop's modal responder (Platform/Desktop.h) which item the user chooses. Nothing is
// drawn. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Gdi/Win32Gdi.h"
#include "Platform/Win32Types.h"

// Menu information (SetMenuInfo/GetMenuInfo).
constexpr DWORD MIM_MAXHEIGHT = 0x00000001;
constexpr DWORD MIM_BACKGROUND = 0x00000002;
constexpr DWORD MIM_HELPID = 0x00000004;
constexpr DWORD MIM_MENUDATA = 0x00000008;
constexpr DWORD MIM_STYLE = 0x00000010;
constexpr DWORD MIM_APPLYTOSUBMENUS = 0x80000000;
constexpr DWORD MNS_NOCHECK = 0x80000000;
constexpr DWORD MNS_MODELESS = 0x40000000;
constexpr DWORD MNS_DRAGDROP = 0x20000000;
constexpr DWORD MNS_AUTODISMISS = 0x10000000;
constexpr DWORD MNS_NOTIFYBYPOS = 0x08000000;
constexpr DWORD MNS_CHECKORBMP = 0x04000000;
struct MENUINFO {
    DWORD cbSize;
    DWORD fMask;
    DWORD dwStyle;
    UINT cyMax;
    HBRUSH hbrBack;
    DWORD dwContextHelpID;
    ULONG_PTR dwMenuData;
};
typedef MENUINFO* LPMENUINFO;
typedef const MENUINFO* LPCMENUINFO;
static_assert(sizeof(MENUINFO) == 40);

// Menu items (InsertMenuItemA, GetMenuItemInfoA, SetMenuItemInfoA).
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_BITMAP = 0x0004;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_UNCHECKED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = 0x0003;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_HILITE = 0x0080;
constexpr UINT MFS_DEFAULT = 0x1000;
struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
typedef MENUITEMINFOA* LPMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;
static_assert(sizeof(MENUITEMINFOA) == 80);

// AppendMenuA and RemoveMenu flags.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// TrackPopupMenu flags. The alignment and button flags are recorded and change nothing; with
// TPM_RETURNCMD the chosen item's id is returned (0 when dismissed) and nothing is posted.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr UINT WM_MENUCOMMAND = 0x0126;

// A menu bar's menu and a pop-up menu; a destroyed menu's handle fails every call
// (ERROR_INVALID_MENU_HANDLE).
constexpr LONG ERROR_INVALID_MENU_HANDLE = 1401;
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the submenus still attached to it.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// MIM_STYLE, MIM_MENUDATA, MIM_MAXHEIGHT, MIM_BACKGROUND and MIM_HELPID; cbSize must be 40.
BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info);
BOOL GetMenuInfo(HMENU menu, LPMENUINFO info);
// Items by position only (byPosition TRUE); a position at or past the end appends. The text is
// copied. cbSize must be 80.
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
// MF_STRING (text), MF_POPUP (`idNewItem` is the submenu), MF_SEPARATOR, MF_GRAYED, MF_DISABLED,
// MF_CHECKED.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text);
int GetMenuItemCount(HMENU menu);
// By position only. A string read copies at most cch - 1 bytes and terminates; with a null buffer
// cch receives the text's length.
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
// MF_BYPOSITION only: takes the item out of the menu; its submenu stays alive.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Modal: `window` must be a window of the calling thread. Asks the modal responder with a snapshot of
// the menu; a chosen item posts WM_MENUCOMMAND (position, menu that holds it) when `menu` has
// MNS_NOTIFYBYPOS, otherwise WM_COMMAND (id, 0), to `window`. A dismissal posts nothing. Nonzero
// (without TPM_RETURNCMD).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window, const RECT* rect);
