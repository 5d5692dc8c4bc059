// The stand-in's desktop as tests and the host see it: queries of the window manager's state and
// knobs that steer it. Neither Platform/Win32.h nor product code includes this header.
#pragma once

#include "Platform/Win32.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform::Desktop {

// One window as the window manager holds it.
struct SWindowInfo {
    HWND handle = nullptr;
    DWORD thread = 0;
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    HWND owner = nullptr;
    RECT windowRect{};          // screen coordinates
    RECT clientRect{};          // screen coordinates
    std::vector<HWND> children; // z-order, topmost first
};

// The top-level windows of every thread, in z-order (topmost first; the top-most band leads).
std::vector<HWND> GetTopLevelWindows();
// False for a handle that is not a window.
bool DescribeWindow(HWND window, SWindowInfo& info);
// The focus, active and capture windows of a thread (null when it has none).
HWND GetFocusWindow(DWORD thread);
HWND GetActiveWindowOf(DWORD thread);
HWND GetCaptureWindowOf(DWORD thread);
// The alpha given with SetLayeredWindowAttributes while the window is layered.
std::optional<BYTE> GetLayeredAlpha(HWND window);
// The scroll data of SB_HORZ or SB_VERT, whether or not the window shows the bar.
std::optional<SCROLLINFO> GetScrollState(HWND window, int bar);
// The tree of windows (all, or one window's) as indented text, one window a line with its class,
// text, styles and rectangles, for failure messages.
std::string DumpWindowTree(HWND root = nullptr);

// RegisterClassA fails (ERROR_NOT_ENOUGH_MEMORY) for this class name (any case) until cleared; null
// clears every such name.
void FailRegisterClass(const char* className);
// The next window created gets the handle value of this destroyed window (a new window with the
// same handle value); false when the handle is not one of a destroyed window.
bool ReuseHandleForNextWindow(HWND destroyedWindow);
// GetTempPathA answers this folder instead of $TMPDIR or "/tmp/"; null goes back to those. To make
// the folder unusable, point it at a regular file or a missing path.
void SetTemporaryFolder(const char* folder);

// --- GDI ---
// The live GDI objects of one kind (OBJ_PEN, OBJ_BRUSH, OBJ_REGION, OBJ_BITMAP, OBJ_DC for screen
// DCs, OBJ_MEMDC for memory DCs), or of every kind for 0; stock objects are not counted.
int CountGdiObjects(DWORD type = 0);

} // namespace Platform::Desktop
