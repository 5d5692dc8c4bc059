// The stand-in's window manager: window classes, creation and destruction, window data and
// subclassing, the window tree and z-order, geometry and the non-client frame, visibility,
// enabling, focus, activation and capture. Nothing is drawn: windows are records in one process-wide
// table. Include "Platform/Win32.h" rather than this file.
//
// The rules every call keeps:
// - A window belongs to the thread that created it; the calls that change a window act only on
//   windows of the calling thread (others fail, ERROR_WINDOW_OF_OTHER_THREAD), except ShowWindow,
//   EnableWindow, SetWindowPos (with MoveWindow and BringWindowToTop) and SetWindowTextA, which run
//   on the owning thread as a SendMessageA would. Read-only queries (IsWindow, GetWindowRect,
//   GetParent...) may come from any thread.
// - Handle values are never reused and never equal a kernel object's handle: a stale handle or a
//   handle of another kind makes a call fail as the platform fails it (0, NULL or FALSE, with
//   ERROR_INVALID_WINDOW_HANDLE), never crash.
// - Positions and sizes are clamped to -32768 ... 32767 (what WM_MOVE and WM_SIZE carry; sizes
//   below 0 become 0). No other minimum or maximum size is enforced: the answer of
//   WM_GETMINMAXINFO is not applied, so a window has exactly the size the code asked for.
// - The screen is 1920 x 1080 and the frame of a window is this table (also answered by
//   GetSystemMetrics and used by AdjustWindowRectEx, WM_NCCALCSIZE and WM_NCHITTEST):
//     caption (WS_CAPTION): 23 at the top, 17 with WS_EX_TOOLWINDOW;
//     sizing frame (WS_THICKFRAME): 8 per side (SM_CXFRAME 4 plus the padded border 4);
//     else dialog frame (WS_DLGFRAME, or WS_EX_DLGMODALFRAME): 3 per side;
//     else border (WS_BORDER): 1 per side;
//     client edge (WS_EX_CLIENTEDGE): 2 more per side;
//     scroll bars: WS_VSCROLL 17 at the right, WS_HSCROLL 17 at the bottom, taken while their
//     style bit is set, whatever the scroll range (no hiding when the range fits);
//     menu bar (AdjustWindowRectEx with a menu only): 20 at the top.
//   So WS_OVERLAPPEDWINDOW has left 8, top 31, right 8, bottom 8.
// - A style change with SetWindowLongA that changes the frame recomputes the client rectangle at
//   once and sends WM_SIZE when the client size changed, as SetWindowPos with SWP_FRAMECHANGED.
#pragma once

#include "Platform/Win32Types.h"
#include "Platform/Windows/Win32Messages.h"

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended window styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// Class styles. CS_DBLCLKS is kept for the double clicks of the input; CS_OWNDC and the other
// drawing styles are stored and have no effect here. CS_GLOBALCLASS makes a class that windows of
// any instance find by name.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// A window class. The class extra bytes, icon, cursor and menu may be 0.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// What WM_NCCREATE and WM_CREATE carry (lParam): the creation arguments after the defaults.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// WM_GETMINMAXINFO (lParam), filled with the defaults before it is sent; the answer is not applied.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED (lParam). A procedure may change the position,
// size and flags while the change is coming.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// WM_NCCALCSIZE with wParam TRUE (lParam): rgrc[0] holds the new window rectangle and receives the
// new client rectangle (both in the parent's client coordinates); rgrc[1] and rgrc[2] are the old
// window and client rectangles. With wParam FALSE (at creation) lParam is one RECT.
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// Window scroll-bar data.
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

static_assert(sizeof(WNDCLASSA) == 72);
static_assert(sizeof(CREATESTRUCTA) == 80);
static_assert(sizeof(MINMAXINFO) == 40);
static_assert(sizeof(WINDOWPOS) == 40);
static_assert(sizeof(NCCALCSIZE_PARAMS) == 56);
static_assert(sizeof(SCROLLINFO) == 28);

// CreateWindowExA: the default position or size. A default x or y is 0; a default width or height
// is 0 for a child or pop-up window and 640 x 480 for an overlapped window.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow commands. SW_SHOWNORMAL, SW_SHOW and the maximising and restoring commands activate a
// top-level window; SW_SHOWNOACTIVATE, SW_SHOWNA and the minimising ones do not.
constexpr INT SW_HIDE = 0;
constexpr INT SW_SHOWNORMAL = 1;
constexpr INT SW_NORMAL = 1;
constexpr INT SW_SHOWMINIMIZED = 2;
constexpr INT SW_SHOWMAXIMIZED = 3;
constexpr INT SW_MAXIMIZE = 3;
constexpr INT SW_SHOWNOACTIVATE = 4;
constexpr INT SW_SHOW = 5;
constexpr INT SW_MINIMIZE = 6;
constexpr INT SW_SHOWMINNOACTIVE = 7;
constexpr INT SW_SHOWNA = 8;
constexpr INT SW_RESTORE = 9;
constexpr INT SW_SHOWDEFAULT = 10;

// SetWindowPos flags. SWP_ASYNCWINDOWPOS is accepted and the change is made at once; the redraw and
// copy flags matter only to painting.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
// Set by the window manager in WM_WINDOWPOSCHANGED when the client size or origin did not change;
// the default handling then sends no WM_SIZE or WM_MOVE.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;
constexpr UINT SWP_DEFERERASE = 0x2000;
constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;

// SetWindowPos insert-after values. HWND_TOPMOST and HWND_NOTOPMOST move a top-level window into or
// out of the top-most band; for a child window they act as HWND_TOP.
inline HWND const HWND_TOP = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0));
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<std::intptr_t>(1));
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));

// Get/SetWindowLongPtrA and Get/SetWindowLongA indexes (0 and above: the window's extra bytes).
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int GWL_USERDATA = -21;

// GetWindow relations. Top-level windows walk the desktop's list; GW_CHILD is the topmost child,
// GW_HWNDNEXT the window below, GW_HWNDPREV the window above.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// GetAncestor relations.
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

// GetSystemMetrics indexes, with the stand-in's values in the comments.
constexpr int SM_CXSCREEN = 0;           // 1920
constexpr int SM_CYSCREEN = 1;           // 1080
constexpr int SM_CXVSCROLL = 2;          // 17
constexpr int SM_CYHSCROLL = 3;          // 17
constexpr int SM_CYCAPTION = 4;          // 23
constexpr int SM_CXBORDER = 5;           // 1
constexpr int SM_CYBORDER = 6;           // 1
constexpr int SM_CXDLGFRAME = 7;         // 3
constexpr int SM_CYDLGFRAME = 8;         // 3
constexpr int SM_CXFIXEDFRAME = 7;       // 3
constexpr int SM_CYFIXEDFRAME = 8;       // 3
constexpr int SM_CYVTHUMB = 9;           // 17
constexpr int SM_CXHTHUMB = 10;          // 17
constexpr int SM_CXICON = 11;            // 32
constexpr int SM_CYICON = 12;            // 32
constexpr int SM_CXCURSOR = 13;          // 32
constexpr int SM_CYCURSOR = 14;          // 32
constexpr int SM_CYMENU = 15;            // 20
constexpr int SM_CXFULLSCREEN = 16;      // 1920
constexpr int SM_CYFULLSCREEN = 17;      // 1080 less the caption
constexpr int SM_CYVSCROLL = 20;         // 17
constexpr int SM_CXHSCROLL = 21;         // 17
constexpr int SM_SWAPBUTTON = 23;        // 0
constexpr int SM_CXFRAME = 32;           // 4
constexpr int SM_CYFRAME = 33;           // 4
constexpr int SM_CXSIZEFRAME = 32;       // 4
constexpr int SM_CYSIZEFRAME = 33;       // 4
constexpr int SM_CXMINTRACK = 34;        // 136
constexpr int SM_CYMINTRACK = 35;        // 39
constexpr int SM_CXDOUBLECLK = 36;       // 4
constexpr int SM_CYDOUBLECLK = 37;       // 4
constexpr int SM_CMOUSEBUTTONS = 43;     // 3
constexpr int SM_CXEDGE = 45;            // 2
constexpr int SM_CYEDGE = 46;            // 2
constexpr int SM_CXSMICON = 49;          // 16
constexpr int SM_CYSMICON = 50;          // 16
constexpr int SM_CYSMCAPTION = 51;       // 17
constexpr int SM_CXDRAG = 68;            // 4
constexpr int SM_CYDRAG = 69;            // 4
constexpr int SM_MOUSEWHEELPRESENT = 75; // 1
constexpr int SM_XVIRTUALSCREEN = 76;    // 0
constexpr int SM_YVIRTUALSCREEN = 77;    // 0
constexpr int SM_CXVIRTUALSCREEN = 78;   // 1920
constexpr int SM_CYVIRTUALSCREEN = 79;   // 1080
constexpr int SM_CMONITORS = 80;         // 1
constexpr int SM_CXPADDEDBORDER = 92;    // 4

// Scroll bars and SetScrollInfo/GetScrollInfo masks. SIF_TRACKPOS is ignored by SetScrollInfo: the
// track position follows the position until the input moves the thumb.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// SetLayeredWindowAttributes flags.
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;

// A class name or property key given as an atom rather than as text.
inline LPCSTR MAKEINTATOM(WORD atom) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(atom)); }

// --- Classes ---------------------------------------------------------------------------------
// Registers a class under (name, instance); names compare without regard to case. A second
// registration of the same pair fails (0, ERROR_CLASS_ALREADY_EXISTS) and the first class's style
// stays. A class name is at most 256 bytes.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
// Fails while a window of the class exists (ERROR_CLASS_HAS_WINDOWS).
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// The class of a window of the class name; FALSE when there is none.
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* windowClass);
// The window's class name, cut to the buffer and terminated; its length.
int GetClassNameA(HWND window, LPSTR buffer, int bufferSize);

// Activation contexts (the isolation-aware wrappers around class registration and the controls):
// there is nothing to isolate here, so the calls succeed and do nothing.
BOOL ActivateActCtx(HANDLE activationContext, ULONG_PTR* cookie);
BOOL DeactivateActCtx(DWORD flags, ULONG_PTR cookie);
BOOL GetCurrentActCtx(HANDLE* activationContext);
void ReleaseActCtx(HANDLE activationContext);

// --- Creation and destruction ------------------------------------------------------------------
// Creates a window of the calling thread. With WS_CHILD `parent` must be a window of the calling
// thread; otherwise it is the owner (a child given as owner stands for its top-level ancestor).
// Messages, in this order: WM_GETMINMAXINFO (top-level windows only), WM_NCCREATE (FALSE:
// WM_NCDESTROY and NULL), WM_NCCALCSIZE, WM_CREATE (-1: WM_DESTROY, WM_NCDESTROY and NULL), then
// WM_SIZE and WM_MOVE, then with WS_VISIBLE WM_SHOWWINDOW; a visible top-level window is activated.
// A new child goes to the bottom of its siblings, a new top-level window to the top of its band.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
// Destroys a window of the calling thread: its owned windows first; then it is hidden and the
// focus, capture and activation leave it; WM_DESTROY goes to it and then to its children top-down,
// WM_NCDESTROY to its children bottom-up and to it last. Its handle, properties and data go with
// its WM_NCDESTROY.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The id of the thread that owns the window (0 for none); the process id is this process's.
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);

// --- Window data -------------------------------------------------------------------------------
LONG_PTR GetWindowLongPtrA(HWND window, int index);
// Returns the previous value. GWLP_WNDPROC installs a subclass procedure.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
// The 32-bit indexes: GWL_STYLE, GWL_EXSTYLE, GWL_ID, GWL_USERDATA (cut to 32 bits) and the extra
// bytes; the pointer indexes fail (ERROR_INVALID_INDEX). WS_EX_TOPMOST is changed only through
// SetWindowPos; removing WS_EX_LAYERED drops the layered attributes.
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);

// Window properties: keys compare without regard to case. RemovePropA returns the removed value.
BOOL SetPropA(HWND window, LPCSTR name, HANDLE value);
HANDLE GetPropA(HWND window, LPCSTR name);
HANDLE RemovePropA(HWND window, LPCSTR name);

// Through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH; lengths in bytes without the terminator.
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int bufferSize);
int GetWindowTextLengthA(HWND window);

// SB_HORZ and SB_VERT of a window. SetScrollInfo keeps nMax at or above nMin, clamps nPage to
// [0, nMax - nMin + 1] and nPos to [nMin, nMax - max(nPage - 1, 0)], and returns the position.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int GetScrollPos(HWND window, int bar);

// Needs WS_EX_LAYERED on a top-level window. Nothing is composited with the values.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);

// --- Tree and z-order ----------------------------------------------------------------------------
// A child's parent; a WS_POPUP window's owner; NULL for other top-level windows.
HWND GetParent(HWND window);
// GA_PARENT is NULL for a top-level window (the desktop has no handle here).
HWND GetAncestor(HWND window, UINT relation);
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND window);
// TRUE when `window` is a descendant of `parent`.
BOOL IsChild(HWND parent, HWND window);
// Returns the old parent. The window keeps its position relative to the parent's client area and
// goes on top of its new siblings; NULL makes it a top-level window (at the top of its band). A
// parent inside the window's own tree is refused.
HWND SetParent(HWND window, HWND newParent);
// Moves, sizes and reorders: WM_WINDOWPOSCHANGING, WM_NCCALCSIZE when the size or frame changes,
// WM_WINDOWPOSCHANGED (whose default handling sends WM_MOVE and WM_SIZE for what changed). Without
// SWP_NOACTIVATE a visible top-level window is activated. An insert-after window must be a sibling;
// the window goes just below it. Owned windows stay above their owner.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// SetWindowPos with SWP_NOZORDER | SWP_NOACTIVATE.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND window);

// --- Geometry -------------------------------------------------------------------------------------
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// NULL stands for the screen. Returns the horizontal shift in the low word and the vertical one in
// the high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// Adds the frame of the table above to a client rectangle.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL hasMenu, DWORD exStyle);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL hasMenu);
int GetSystemMetrics(int index);
// Windows have no menu bars here.
HMENU GetMenu(HWND window);

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT destination, LPCRECT source);
BOOL IsRectEmpty(LPCRECT rect);
BOOL EqualRect(LPCRECT first, LPCRECT second);
BOOL PtInRect(LPCRECT rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
// FALSE and an empty result when the rectangles do not overlap.
BOOL IntersectRect(LPRECT destination, LPCRECT first, LPCRECT second);
BOOL UnionRect(LPRECT destination, LPCRECT first, LPCRECT second);

// --- Show, enable, focus, activation, capture (all per thread) ----------------------------------
// Sends WM_SHOWWINDOW only on a change; returns the previous visibility. Hiding a window that has or
// contains the focus gives the focus to its parent (a child) or lets it follow the activation.
BOOL ShowWindow(HWND window, int command);
// 1 when the window and all its ancestors have WS_VISIBLE, else 0.
BOOL IsWindowVisible(HWND window);
// Sends WM_ENABLE only on a change; returns the previous disabled state. Disabling the window that
// has or contains the focus leaves no focus.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// WM_KILLFOCUS to the old focus, WM_SETFOCUS to the new one; returns the old one. Activates the
// new window's top-level window first when it is not active. A window of another thread, or one
// that is or lies inside a disabled window, gets NULL and nothing changes.
HWND SetFocus(HWND window);
HWND GetFocus();
// WM_ACTIVATE (WA_INACTIVE) to the old active window, WM_ACTIVATE (WA_ACTIVE) to the new one.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// The window that loses the capture gets WM_CAPTURECHANGED (lParam: the new capture window or 0).
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Hot keys are never registered here: UnregisterHotKey fails (ERROR_HOTKEY_NOT_REGISTERED).
BOOL UnregisterHotKey(HWND window, int id);
