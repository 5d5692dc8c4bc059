// Window painting of the stand-in's window manager: window device contexts, update regions and the
// painting messages. Include "Platform/Win32.h" rather than this file.
//
// The rules every call keeps:
// - Each window has its own 32-bit surface over its window rectangle (black when new or grown);
//   captures compose a window with its visible descendants (see Platform/Desktop.h).
// - GetDC draws on the client area (origin at its top-left), GetWindowDC on the whole window; both
//   are clipped to what is visible of the window (children cut out with WS_CLIPCHILDREN, siblings
//   above it with WS_CLIPSIBLINGS, nothing while the window is hidden), and that clipping is the
//   system's: GetClipRgn never reports it.
// - Update regions are in client coordinates. Invalidation reaches the children unless the window
//   has WS_CLIPCHILDREN; a hidden window ignores it and is painted whole when shown.
// - WM_PAINT is retrieved after sent, posted and input messages and WM_QUIT, before WM_TIMER, for
//   a visible window with something to paint, parents before children.
#pragma once

#include "Platform/Win32Types.h"

struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef tagPAINTSTRUCT PAINTSTRUCT;
typedef tagPAINTSTRUCT* LPPAINTSTRUCT;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// WM_PRINT flags.
constexpr LPARAM PRF_CHECKVISIBLE = 0x0001;
constexpr LPARAM PRF_NONCLIENT = 0x0002;
constexpr LPARAM PRF_CLIENT = 0x0004;
constexpr LPARAM PRF_ERASEBKGND = 0x0008;
constexpr LPARAM PRF_CHILDREN = 0x0010;
constexpr LPARAM PRF_OWNED = 0x0020;

HDC GetWindowDC(HWND window);
// BeginPaint answers a DC clipped to the update region (system clipping), sends WM_ERASEBKGND first
// when an erase is pending (fErase is TRUE only when that answered 0) and validates the window.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A null rectangle or region means the whole client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL ValidateRgn(HWND window, HRGN region);
// The bounding box of the update region; FALSE when it is empty. With `erase`, a pending erase is
// done first.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
// Sends WM_PAINT at once to the window and its children with something to paint.
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);

// ScrollWindowEx flags.
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

// Shifts the client pixels inside `scroll` (NULL: the whole client area), cut to `clip`, by
// (dx, dy) and reports the strip uncovered (in `update` and `updateRect` when given; invalidated
// with SW_INVALIDATE). SW_SCROLLCHILDREN moves every child window by (dx, dy) with WM_MOVE.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags);
// ScrollWindowEx with the uncovered strip invalidated and erased; only with a NULL rectangle (the
// whole client area) do the children move.
BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);
