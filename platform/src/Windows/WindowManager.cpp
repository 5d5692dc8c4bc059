// The window manager's shared state and helpers: lookups, z-order, the frame table, and the
// focus, activation and capture moves with their messages.
#include "WindowManager.h"

#include <algorithm>

namespace Platform::Internal {

// The first caller builds the state. The language makes concurrent first calls wait for that one
// construction, so the mutex inside can be reached without any lock.
CWindowState& WindowState() {
    // Never destroyed: threads may still ask about windows while the process exits.
    static CWindowState* state = new CWindowState;
    return *state;
}

// The pointer is borrowed from the table's shared_ptr: it holds only while the lock is held and
// the entry stays in the table. Use FindShared for anything that must last longer.
CWindowRecord* PeekLocked(HWND window) {
    auto& windows = WindowState().windows;
    auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
    return found == windows.end() ? nullptr : found->second.get();
}

CWindowRecord* FindLocked(HWND window) {
    CWindowRecord* record = PeekLocked(window);
    if (record == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return record;
}

// An unknown handle keeps the error that FindLocked set, while a window of another thread gets a
// code of its own, so callers can tell the two refusals apart.
CWindowRecord* FindOwnLocked(HWND window) {
    CWindowRecord* record = FindLocked(window);
    if (record != nullptr && record->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return nullptr;
    }
    return record;
}

std::shared_ptr<CWindowRecord> FindShared(HWND window) {
    auto lock = LockWindows();
    auto& windows = WindowState().windows;
    auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
    if (found == windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Copying the shared_ptr under the lock adds the reference, so the record survives even if its
    // table entry is erased later. Its fields are still guarded by the lock.
    return found->second;
}

// Indexing creates an entry for a thread seen for the first time, so the result is valid for any
// thread and starts with three null handles.
SThreadWindows& ThreadWindowsLocked(DWORD thread) { return WindowState().threads[thread]; }

// Returns the live list, so changing it changes the z-order. A parent handle that is no longer in
// the table falls back to the desktop's list.
std::vector<HWND>& SiblingsLocked(const CWindowRecord& window) {
    if (window.parent != nullptr) {
        if (CWindowRecord* parent = PeekLocked(window.parent))
            return parent->children;
    }
    return WindowState().topLevel;
}

namespace {

bool IsTopMostLocked(HWND window) {
    CWindowRecord* record = PeekLocked(window);
    return record != nullptr && (record->exStyle & WS_EX_TOPMOST) != 0;
}

// The index of the first window of the normal band in the desktop's list.
std::size_t NormalBandStartLocked(const std::vector<HWND>& list) {
    std::size_t index = 0;
    // Counting the leading top-most windows gives the index only because the list keeps that band
    // in front. For [T1, T2, A, B] with two top-most windows the result is 2.
    while (index < list.size() && IsTopMostLocked(list[index]))
        ++index;
    return index;
}

// Moves the windows that `owner` owns, wherever they are below it, to just above it (keeping their
// order), and then their own owned windows above them.
void RaiseOwnedLocked(HWND owner) {
    // The list runs from topmost down, so "above" means a smaller index. If O owns X and Y, [A, O,
    // X, P, Y] becomes [A, X, Y, O, P].
    std::vector<HWND>& list = WindowState().topLevel;
    auto ownerAt = std::find(list.begin(), list.end(), owner);
    if (ownerAt == list.end())
        return;
    std::vector<HWND> owned;
    // The search starts below the owner: an owned window that is already above it keeps its place
    // and is not visited by the recursion either.
    for (auto it = ownerAt + 1; it != list.end(); ++it) {
        CWindowRecord* record = PeekLocked(*it);
        if (record != nullptr && record->owner == owner)
            owned.push_back(*it);
    }
    if (owned.empty())
        return;
    std::erase_if(list, [&](HWND window) { return std::find(owned.begin(), owned.end(), window) != owned.end(); });
    // The erase invalidated `ownerAt` and may have shifted the list, so the owner is looked up
    // again.
    list.insert(std::find(list.begin(), list.end(), owner), owned.begin(), owned.end());
    for (HWND window : owned)
        RaiseOwnedLocked(window);
}

} // namespace

void PlaceLocked(CWindowRecord& window, HWND insertAfter, bool moveOwned) {
    std::vector<HWND>& siblings = SiblingsLocked(window);
    // The window is taken out first so that every index below is counted without it. A window that
    // is not in the list yet passes through this unchanged.
    std::erase(siblings, window.handle);
    // SiblingsLocked returns a reference, so comparing addresses tells whether it chose the
    // desktop's list.
    const bool topLevel = &siblings == &WindowState().topLevel;
    if (!topLevel) {
        std::size_t index = 0;
        // Children have no bands, so the two top-most values mean the top here, as does a sibling
        // that is not found. With [A, B, C] and B as `insertAfter` the index is 2, giving [A, B,
        // W, C].
        if (insertAfter == HWND_BOTTOM) {
            index = siblings.size();
        } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
            auto found = std::find(siblings.begin(), siblings.end(), insertAfter);
            index = found == siblings.end() ? 0 : static_cast<std::size_t>(found - siblings.begin()) + 1;
        }
        siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), window.handle);
        return;
    }
    // HWND_TOP or a sibling leaves the style bit alone. The bit must be settled before the band is
    // worked out, because it chooses the band.
    if (insertAfter == HWND_TOPMOST)
        window.exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM)
        window.exStyle &= ~WS_EX_TOPMOST;
    const bool topMost = (window.exStyle & WS_EX_TOPMOST) != 0;
    // With [T1, T2, A, B] the top-most band spans indexes 0 to 2 and the normal band 2 to 4. A
    // normal window placed after T1 asks for index 1 and is clamped to 2; a top-most one placed
    // after B asks for 4 and is clamped to 2 as well. The bands stay unmixed.
    const std::size_t bandStart = topMost ? 0 : NormalBandStartLocked(siblings);
    const std::size_t bandEnd = topMost ? NormalBandStartLocked(siblings) : siblings.size();
    std::size_t index = bandStart;
    if (insertAfter == HWND_BOTTOM) {
        index = bandEnd;
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto found = std::find(siblings.begin(), siblings.end(), insertAfter);
        if (found != siblings.end())
            index = std::clamp(static_cast<std::size_t>(found - siblings.begin()) + 1, bandStart, bandEnd);
    }
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), window.handle);
    if (moveOwned)
        RaiseOwnedLocked(window.handle);
}

void UnlinkLocked(CWindowRecord& window) { std::erase(SiblingsLocked(window), window.handle); }

// Climbs parents, not owners, so an owned dialog is not inside its owner. A null window, or a
// chain that breaks at an unknown handle, gives false.
bool IsInsideLocked(HWND ancestor, HWND window) {
    while (window != nullptr) {
        if (window == ancestor)
            return true;
        CWindowRecord* record = PeekLocked(window);
        window = record == nullptr ? nullptr : record->parent;
    }
    return false;
}

CWindowRecord* RootLocked(CWindowRecord* window) {
    while (window != nullptr && window->parent != nullptr) {
        CWindowRecord* parent = PeekLocked(window->parent);
        // A parent that has left the table ends the climb, and the last record found counts as the
        // root.
        if (parent == nullptr)
            break;
        window = parent;
    }
    return window;
}

POINT ParentOriginLocked(const CWindowRecord& window) {
    POINT origin{0, 0};
    // Each client rectangle is relative to the client area one level up, so the offsets add up.
    // With a top-level client area at (108, 131) and a panel's at (10, 20), a window in the panel
    // gets (118, 151). The window's own offset is not included.
    for (CWindowRecord* parent = PeekLocked(window.parent); parent != nullptr; parent = PeekLocked(parent->parent)) {
        origin.x += parent->client.left;
        origin.y += parent->client.top;
    }
    return origin;
}

// The result holds four widths, not a position. Only the widest matching border counts. WS_CAPTION
// consists of WS_BORDER and WS_DLGFRAME, hence the comparison with the full mask further down. A
// caption with a thick frame gives 4 + 4 = 8 on each side and 8 + 23 = 31 on top, or 51 with a
// menu.
RECT FrameOf(DWORD style, DWORD exStyle, bool hasMenu) {
    int edge = 0;
    if ((style & WS_THICKFRAME) != 0)
        edge = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0)
        edge = GetSystemMetrics(SM_CXDLGFRAME);
    else if ((style & WS_BORDER) != 0)
        edge = GetSystemMetrics(SM_CXBORDER);
    if ((exStyle & WS_EX_CLIENTEDGE) != 0)
        edge += GetSystemMetrics(SM_CXEDGE);
    RECT frame{edge, edge, edge, edge};
    if ((style & WS_CAPTION) == WS_CAPTION)
        frame.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (hasMenu)
        frame.top += GetSystemMetrics(SM_CYMENU);
    if ((style & WS_VSCROLL) != 0)
        frame.right += GetSystemMetrics(SM_CXVSCROLL);
    if ((style & WS_HSCROLL) != 0)
        frame.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return frame;
}

DWORD FrameStyleOf(const CWindowRecord& record) {
    const bool listStyles = record.windowClass != nullptr && record.windowClass->scrollStylesForList;
    return listStyles ? record.style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL) : record.style;
}

RECT FrameOf(const CWindowRecord& record) { return FrameOf(FrameStyleOf(record), record.exStyle, false); }

// The wide parameter lets a caller pass a value beyond int and still get the nearest limit: -40000
// becomes -32768.
int ClampCoordinate(long long value) { return static_cast<int>(std::clamp<long long>(value, -32768, 32767)); }

int ClampExtent(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, 32767)); }

void MoveFocus(DWORD thread, HWND newFocus) {
    HWND old;
    {
        auto lock = LockWindows();
        SThreadWindows& windows = ThreadWindowsLocked(thread);
        old = windows.focus;
        if (old == newFocus)
            return;
        // The new focus is stored before any message goes out, so a handler that asks for the
        // focus already sees the new window.
        windows.focus = newFocus;
    }
    if (old != nullptr && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
    // The WM_KILLFOCUS handler may itself have moved the focus. That nested move sent its own
    // messages, so WM_SETFOCUS for a window that lost the focus again is left out.
    bool stillFocused;
    {
        auto lock = LockWindows();
        stillFocused = ThreadWindowsLocked(thread).focus == newFocus;
    }
    if (newFocus != nullptr && stillFocused)
        SendMessageA(newFocus, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

void MoveActivation(DWORD thread, HWND newActive) {
    HWND old;
    {
        auto lock = LockWindows();
        SThreadWindows& windows = ThreadWindowsLocked(thread);
        old = windows.active;
        if (old == newActive)
            return;
        windows.active = newActive;
    }
    if (old != nullptr && IsWindow(old))
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(newActive));
    // As in MoveFocus, a handler of the deactivation may have activated another window, and then
    // this one is not told that it is active.
    bool stillActive;
    {
        auto lock = LockWindows();
        stillActive = ThreadWindowsLocked(thread).active == newActive;
    }
    if (newActive != nullptr && stillActive)
        SendMessageA(newActive, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    // With no active window the thread gives up its focus too. Activating a window sets no focus
    // here.
    if (newActive == nullptr)
        MoveFocus(thread, nullptr);
}

void MoveCapture(DWORD thread, HWND newCapture) {
    HWND old;
    {
        auto lock = LockWindows();
        SThreadWindows& windows = ThreadWindowsLocked(thread);
        old = windows.capture;
        windows.capture = newCapture;
    }
    // Only the window that loses the capture is told, and setting the same capture again sends
    // nothing.
    if (old != nullptr && old != newCapture && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(newCapture));
}

void LeaveWindow(HWND window, bool noFocusTarget) {
    const DWORD thread = GetCurrentThreadId();
    bool captureInside = false;
    bool focusInside = false;
    bool wasActive = false;
    HWND parent = nullptr;
    HWND owner = nullptr;
    {
        // Everything is decided under one lock and kept in locals, because the handlers run by the
        // moves below may destroy the window and its record.
        auto lock = LockWindows();
        CWindowRecord* record = FindLocked(window);
        if (record == nullptr)
            return;
        SThreadWindows& windows = ThreadWindowsLocked(thread);
        // Capture and focus count when they sit in any descendant, but activation only when it is
        // this very window.
        captureInside = windows.capture != nullptr && IsInsideLocked(window, windows.capture);
        focusInside = windows.focus != nullptr && IsInsideLocked(window, windows.focus);
        wasActive = windows.active == window;
        parent = record->parent;
        CWindowRecord* ownerRecord = PeekLocked(record->owner);
        // An owner that is being destroyed, hidden or disabled is passed over, and the activation
        // then goes to no window.
        if (ownerRecord != nullptr && !ownerRecord->destroying && (ownerRecord->style & WS_VISIBLE) != 0 &&
            (ownerRecord->style & WS_DISABLED) == 0)
            owner = record->owner;
    }
    if (captureInside)
        MoveCapture(thread, nullptr);
    if (focusInside)
        MoveFocus(thread, parent != nullptr && !noFocusTarget ? parent : nullptr);
    if (wasActive)
        MoveActivation(thread, owner);
}

std::string NameOrAtom(LPCSTR name) {
    const auto value = reinterpret_cast<std::uintptr_t>(name);
    // Smaller values are atoms, not addresses, and must not be read as strings. The atom 0xC000
    // becomes "#49152" and a null name "#0".
    if (value >= 0x10000)
        return std::string(name);
    std::string text = "#";
    text += std::to_string(value);
    return text;
}

namespace {
// ASCII case folding, whatever locale the host runs in: names are UTF-8 and their other bytes
// compare as they are.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

std::string LowerCase(std::string text) {
    for (char& c : text)
        c = FoldCase(c);
    return text;
}

bool EqualNoCase(std::string_view first, std::string_view second) {
    // The sizes are compared first because std::equal reads as many characters from the second
    // text as the first one has.
    return first.size() == second.size() && std::equal(first.begin(), first.end(), second.begin(),
                                                       [](char a, char b) { return FoldCase(a) == FoldCase(b); });
}

} // namespace Platform::Internal
