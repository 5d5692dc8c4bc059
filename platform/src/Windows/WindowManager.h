// The window manager's process-wide state: the table of window records behind HWND values, the
// registered classes, the desktop's z-order and each thread's focus, active and capture windows,
// with the helpers the window calls share. Not part of the platform's interface.
//
// One lock guards all of it. No window procedure is ever called while the lock is held: a call
// reads what it needs under the lock, lets go, sends its messages, and takes the lock again to
// apply the outcome (finding the window anew, since a procedure may have destroyed it).
#pragma once

#include "Platform/Win32.h"

#include "Gdi/Region.h"
#include "Gdi/Surface.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Platform::Internal {

struct CGlBuffer; // OpenGL/OpenGLState.h

struct CWindowClass {
    std::string name;
    WNDCLASSA data{}; // lpszClassName points into `name`
    ATOM atom = 0;
    int windows = 0;     // live windows of the class
    bool system = false; // one of the system control classes
    // WS_VSCROLL and WS_HSCROLL describe a list the window drops down (the combo box), so its own
    // frame has no scroll bar.
    bool scrollStylesForList = false;
};

struct SScrollBar {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool set = false;
};

// One window. The record outlives its handle while a call into its procedure holds it.
struct CWindowRecord {
    HWND handle = nullptr;
    DWORD thread = 0;
    std::shared_ptr<CWindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order, topmost first
    // Both in the parent's client coordinates; screen coordinates for a top-level window.
    RECT rect{};
    RECT client{};
    std::string text;
    std::vector<std::pair<std::string, HANDLE>> properties;
    SScrollBar scroll[2];
    bool layered = false;
    COLORREF layeredKey = 0;
    BYTE layeredAlpha = 255;
    DWORD layeredFlags = 0;
    std::vector<BYTE> extraBytes;
    bool destroying = false;
    // The window's pixels over its window rectangle (null while it has none or is too large), and
    // what is left to paint in client coordinates, with whether it is to be erased first.
    std::shared_ptr<CSurface> surface;
    CRegion update;
    bool erase = false;
    // What the frame was last painted from (style, scroll bars, activation, size).
    std::vector<long long> frameKey;
    // The OpenGL pixel format (0: none yet) and the buffer that contexts bound to the window render
    // into (null until the first bind; replaced, never resized, when the size changes).
    int pixelFormat = 0;
    std::shared_ptr<CGlBuffer> glBuffer;
};

struct SThreadWindows {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
};

// The handle values of the last windows destroyed, for `ReuseHandleForNextWindow`. A fixed ring:
// a process that makes and destroys windows for days keeps no more of them than this.
class CRecentlyDestroyedHandles {
public:
    static constexpr std::size_t kCapacity = 1024;
    void Add(std::uintptr_t value) {
        m_values[m_next] = value;
        m_next = (m_next + 1) % kCapacity;
    }
    bool Contains(std::uintptr_t value) const {
        return value != 0 && std::find(m_values.begin(), m_values.end(), value) != m_values.end();
    }
    void Remove(std::uintptr_t value) { std::replace(m_values.begin(), m_values.end(), value, std::uintptr_t{0}); }

private:
    std::array<std::uintptr_t, kCapacity> m_values{};
    std::size_t m_next = 0;
};

struct CWindowState {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<CWindowRecord>> windows;
    std::vector<HWND> topLevel; // z-order, topmost first; the top-most band leads
    std::unordered_map<DWORD, SThreadWindows> threads;
    std::vector<std::shared_ptr<CWindowClass>> classes;
    ATOM nextAtom = 0xC000;
    std::unordered_set<std::string> failingClassNames; // lower case
    CRecentlyDestroyedHandles destroyedHandles;
    std::uintptr_t reuseForNextWindow = 0;
};

CWindowState& WindowState();
inline std::unique_lock<std::mutex> LockWindows() { return std::unique_lock<std::mutex>(WindowState().mutex); }

// Lookups, under the lock. `FindOwnLocked` also refuses windows of other threads; both set the
// last error when they find nothing.
CWindowRecord* FindLocked(HWND window);
// The same without touching the last error, for the window manager's own walks.
CWindowRecord* PeekLocked(HWND window);
CWindowRecord* FindOwnLocked(HWND window);
// The record with a reference that keeps it alive after the lock (null when there is none).
std::shared_ptr<CWindowRecord> FindShared(HWND window);
SThreadWindows& ThreadWindowsLocked(DWORD thread);

// The desktop's list or the parent's children, in which the window has its z-order.
std::vector<HWND>& SiblingsLocked(const CWindowRecord& window);
// Removes the window from its siblings and inserts it again: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST,
// HWND_NOTOPMOST (a top-level band) or just below a sibling. A top-level window stays inside its
// band; owned windows follow their owner above it unless `moveOwned` is false.
void PlaceLocked(CWindowRecord& window, HWND insertAfter, bool moveOwned = true);
void UnlinkLocked(CWindowRecord& window);

// Whether `window` is `ancestor` or lies inside it.
bool IsInsideLocked(HWND ancestor, HWND window);
// The top-level window of the tree that holds the window.
CWindowRecord* RootLocked(CWindowRecord* window);
// Screen position of the origin of the parent's client area (0, 0 for a top-level window).
POINT ParentOriginLocked(const CWindowRecord& window);

// The frame widths (left, top, right, bottom) that the style gives around the client area.
RECT FrameOf(DWORD style, DWORD exStyle, bool hasMenu);
// The style a live window's frame is drawn from: its style, without the scroll-bar styles of a class
// that keeps them for a list it drops down.
DWORD FrameStyleOf(const CWindowRecord& record);
// FrameOf for a live window (a child's or a top-level window's frame never holds the menu bar here).
RECT FrameOf(const CWindowRecord& record);
// The clamping of positions and sizes to what the 16-bit message words carry.
int ClampCoordinate(long long value);
int ClampExtent(long long value);

// The focus, activation and capture moves, each with its messages (sent without the lock).
void MoveFocus(DWORD thread, HWND newFocus);
void MoveActivation(DWORD thread, HWND newActive);
void MoveCapture(DWORD thread, HWND newCapture);
// What hiding or destroying a window does to the thread's capture, focus and activation: the
// capture is released, a focus inside a child goes to its parent (or, with `noFocusTarget`, to
// none), an active top-level window hands activation to its owner when that is visible and enabled.
void LeaveWindow(HWND window, bool noFocusTarget);

// SetWindowPos without the argument checks of the public call.
BOOL PositionWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Applies a frame change: recomputes the client rectangle and reports it as SetWindowPos does.
void ApplyFrameChange(HWND window);

// The window's surface, made or resized (in place, black where new) to its window rectangle; null
// for a window without pixels (empty, or beyond the surface budget).
std::shared_ptr<CSurface> WindowSurfaceLocked(CWindowRecord& window);
// Paints the non-client area onto the window's surface (under the surfaces' lock).
void PaintFrameLocked(const CWindowRecord& window, CSurface& surface, bool active);
// Adds the region (client coordinates) to the update regions of a shown window and, by the
// RDW_ALLCHILDREN and RDW_NOCHILDREN flags or WS_CLIPCHILDREN, its children; wakes their thread.
void InvalidateLocked(CWindowRecord& window, const CRegion& region, bool erase, UINT flags);
// A part of the parent's client area that a child uncovered: repainted with erase, children included.
void ExposeLocked(HWND parent, const RECT& rect);
// The WM_PAINT of the thread's first window with something to paint, parents before children.
bool TakePaintLocked(DWORD thread, HWND window, UINT first, UINT last, MSG& message);

// The text of a class name or property key that may be an atom.
std::string NameOrAtom(LPCSTR name);
bool EqualNoCase(std::string_view first, std::string_view second);
std::string LowerCase(std::string text);

} // namespace Platform::Internal
