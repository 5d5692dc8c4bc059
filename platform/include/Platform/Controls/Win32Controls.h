// The stand-in's native and common controls: the system classes "Button", "Edit", "ComboBox",
// "SysTabControl32" and "tooltips_class32" (global classes that exist from the start), their styles,
// messages and notifications, and the common controls' initialisation. Include "Platform/Win32.h"
// rather than this file.
//
// Each control keeps its state in its window and reads its style live. It answers WM_SETFONT and
// WM_GETFONT (null before a WM_SETFONT, except the tooltip's default tip font), WM_GETDLGCODE,
// WM_NCHITTEST (HTCLIENT; the tooltip's tip HTTRANSPARENT), WM_PAINT and WM_PRINTCLIENT (the same look
// into the given DC). Notifications go to the parent with SendMessageA: WM_COMMAND with
// MAKEWPARAM(id, code) and the control's handle, or WM_NOTIFY with the id and an NMHDR.
//
// The look is the stand-in's own, flat and deterministic: system colours, one-pixel borders, texts
// through DrawTextA in the control's font (SYSTEM_FONT without one).
#pragma once

#include "Platform/Text/Win32Text.h"
#include "Platform/Win32Types.h"
#include "Platform/Windows/Win32Messages.h"

// Class names.
inline constexpr const char* WC_BUTTONA = "Button";
inline constexpr const char* WC_EDITA = "Edit";
inline constexpr const char* WC_COMBOBOXA = "ComboBox";
inline constexpr const char* WC_TABCONTROLA = "SysTabControl32";
inline constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";

// The header of every WM_NOTIFY.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// --- Button ----------------------------------------------------------------------------------------
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD BS_NOTIFY = 0x4000;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_CLICK = 0x00F5;

constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr LRESULT BST_PUSHED = 0x4;
constexpr LRESULT BST_FOCUS = 0x8;

constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;

// --- Edit (single line) ----------------------------------------------------------------------------
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;

// EM_GETSEL: wParam and lParam point to DWORDs (either may be null) that get the start and the end;
// the result packs both as MAKELONG(start, end). EM_SETSEL(start, end): (0, -1) selects everything,
// a start of -1 removes the selection; the caret goes to the end.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
// The typing limit with ES_AUTOHSCROLL, the platform's documented default.
constexpr int EditTextLimit = 32767;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;

// --- ComboBox (CBS_DROPDOWNLIST) ----------------------------------------------------------------------
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;

constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_INITSTORAGE = 0x0161;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// --- SysTabControl32 -------------------------------------------------------------------------------
constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;
constexpr UINT TCM_INSERTITEMA = TCM_FIRST + 7;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;

constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

// One tab. TCM_GETITEMA copies at most cchTextMax - 1 bytes and a NUL into pszText.
struct TCITEMA {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

// --- tooltips_class32 ------------------------------------------------------------------------------
constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;
constexpr DWORD TTS_BALLOON = 0x40;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRANSPARENT = 0x0100;

constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

// One tool; cbSize must be sizeof(TOOLINFOA) (72). With TTF_IDISHWND the tool is the whole window
// uId. A null lpszText is the empty text.
struct TOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};

// --- Common controls -------------------------------------------------------------------------------
constexpr DWORD ICC_BAR_CLASSES = 0x04;
constexpr DWORD ICC_TAB_CLASSES = 0x08;
constexpr DWORD ICC_WIN95_CLASSES = 0xFF;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

// The classes exist from the start: both succeed (the Ex form refuses a null pointer or a size other
// than 8). "comctl32.dll" offers both through LoadLibraryA and GetProcAddress.
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
