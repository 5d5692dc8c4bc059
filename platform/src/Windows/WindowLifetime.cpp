// Window creation and destruction with their message orders, and the delivery of messages to a
// window's current procedure.
#include "Kernel/KernelObjects.h"
#include "MessageQueue.h"
#include "WindowClasses.h"
#include "WindowManager.h"

#include <unistd.h>

using namespace Platform::Internal;

namespace {

// Brings a window from its class into the window table, through its creation messages, and out
// again. The record is in the table before the first message is sent, so procedures can use the
// handle from the start. Messages are sent with the lock released and any handler may destroy the
// window, so records are looked up again by handle afterwards. Destruction takes owned windows
// first, then makes two passes over the tree, and RemoveLocked ends each window; it also serves
// the windows of a whole thread, without messages.
constexpr int DefaultOverlappedWidth = 640;
constexpr int DefaultOverlappedHeight = 480;

// The last step of a window: it leaves the table, its tree and its thread's focus, activation and
// capture, its properties, data, timers and queued messages go. A child still linked (made during the destruction)
// goes with it, without messages.
void RemoveLocked(HWND window) {
    CWindowState& state = WindowState();
    auto found = state.windows.find(reinterpret_cast<std::uintptr_t>(window));
    if (found == state.windows.end())
        return;
    // This reference keeps the record alive beyond the erase from the table, as the steps below
    // still use it.
    std::shared_ptr<CWindowRecord> record = found->second;
    // Walks a copy, because each removed child is unlinked from this very list.
    for (HWND child : std::vector<HWND>(record->children))
        RemoveLocked(child);
    UnlinkLocked(*record);
    SThreadWindows& windows = ThreadWindowsLocked(record->thread);
    for (HWND* held : {&windows.focus, &windows.active, &windows.capture}) {
        if (*held == window)
            *held = nullptr;
    }
    // Windows still owned by this one lose their owner and live on. A handle left behind could
    // later name a different window, since NewHandleLocked can give a value out again.
    for (HWND other : state.topLevel) {
        CWindowRecord* owned = PeekLocked(other);
        if (owned != nullptr && owned->owner == window)
            owned->owner = nullptr;
    }
    // Balances the increment in CreateWindowExA; at 0 the class can be unregistered.
    record->windowClass->windows--;
    DropWindowMessagesLocked(*record);
    record->properties.clear();
    record->layered = false;
    state.windows.erase(found);
    state.destroyedHandles.Add(reinterpret_cast<std::uintptr_t>(window));
}

} // namespace

void Platform::Internal::RemoveThreadWindowsLocked(DWORD thread) {
    // The handles are gathered first because RemoveLocked erases from the table that the loop
    // walks.
    std::vector<HWND> windows;
    for (const auto& [value, record] : WindowState().windows) {
        if (record->thread == thread)
            windows.push_back(record->handle);
    }
    for (HWND window : windows) // a child may already have gone with its parent
        RemoveLocked(window);
}

namespace {

// Returns a copy made under the lock, so callers can send messages while they walk it. Children
// that vanish meanwhile are caught by the callers' IsWindow test.
std::vector<HWND> ChildrenOf(HWND window) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    return record == nullptr ? std::vector<HWND>() : record->children;
}

// WM_DESTROY to the window, then to its children, top-down.
void SendDestroy(HWND window) {
    {
        auto lock = LockWindows();
        // Children get the flag too, so a handler that calls DestroyWindow on one of them gets
        // FALSE instead of a second run, and CreateWindowExA refuses the window as a parent.
        if (CWindowRecord* record = FindLocked(window))
            record->destroying = true;
    }
    SendMessageA(window, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(window)) {
        if (IsWindow(child))
            SendDestroy(child);
    }
}

// WM_NCDESTROY to the children first, the window last; each window goes after its message.
void SendFinalDestroy(HWND window) {
    for (HWND child : ChildrenOf(window)) {
        if (IsWindow(child))
            SendFinalDestroy(child);
    }
    if (!IsWindow(window))
        return;
    // The record stays in the table until this message has returned, so the procedure can still
    // reach its user data and properties in its last call.
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    auto lock = LockWindows();
    RemoveLocked(window);
}

HWND NewHandleLocked() {
    CWindowState& state = WindowState();
    // The wish for a certain value holds for one window only and is cleared whether or not it can
    // be met. A value in use by a living window is passed over for a fresh one; a reused value
    // leaves the list of destroyed handles.
    std::uintptr_t value = state.reuseForNextWindow;
    state.reuseForNextWindow = 0;
    if (value == 0 || state.windows.contains(value))
        value = ReserveHandleValue(); // a fresh value was never a window's
    else
        state.destroyedHandles.Remove(value);
    return reinterpret_cast<HWND>(value);
}

bool IsGone(HWND window) { return !IsWindow(window); }

} // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    const bool child = (style & WS_CHILD) != 0;
    // Neither child nor popup. Only such windows get a default size.
    const bool overlapped = !child && (style & WS_POPUP) == 0;
    auto record = std::make_shared<CWindowRecord>();
    CREATESTRUCTA creation{parameter,  instance,  menu,   parent, 0, 0, 0, 0, static_cast<LONG>(style),
                           windowName, className, exStyle};
    {
        auto lock = LockWindows();
        CurrentQueueLocked(); // posts and timers for the window need its thread's queue
        std::shared_ptr<CWindowClass> windowClass = FindClassLocked(className, instance);
        if (windowClass == nullptr) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (child && parent == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (parent != nullptr) {
            CWindowRecord* relative = FindOwnLocked(parent);
            if (relative == nullptr)
                return nullptr;
            if (relative->destroying) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // The same argument means the parent for a child and the owner for any other window.
            // An owner is always raised to its top-level window.
            if (child)
                record->parent = parent;
            else
                record->owner = RootLocked(relative)->handle;
        }
        const int left = x == CW_USEDEFAULT ? 0 : ClampCoordinate(x);
        const int top = y == CW_USEDEFAULT ? 0 : ClampCoordinate(y);
        // With CW_USEDEFAULT an overlapped window becomes 640 wide, a popup or child 0. Other
        // values go through ClampExtent.
        const int cx = width == CW_USEDEFAULT ? (overlapped ? DefaultOverlappedWidth : 0) : ClampExtent(width);
        const int cy = height == CW_USEDEFAULT ? (overlapped ? DefaultOverlappedHeight : 0) : ClampExtent(height);
        // The procedure sees the resolved numbers in WM_NCCREATE and WM_CREATE, not CW_USEDEFAULT.
        creation.x = left;
        creation.y = top;
        creation.cx = cx;
        creation.cy = cy;

        record->handle = NewHandleLocked();
        record->thread = GetCurrentThreadId();
        record->windowClass = windowClass;
        // Copied per window, so that replacing it later through GWLP_WNDPROC leaves the class and
        // its other windows alone.
        record->procedure = windowClass->data.lpfnWndProc;
        // The window becomes visible only after WM_CREATE, through the show below.
        record->style = style & ~WS_VISIBLE;
        record->exStyle = exStyle;
        // For a child the menu argument carries its id, not a menu.
        record->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
        record->instance = instance;
        record->rect = RECT{left, top, left + cx, top + cy};
        // Until WM_NCCALCSIZE has answered, the client area is the whole window.
        record->client = record->rect;
        record->extraBytes.assign(static_cast<std::size_t>(windowClass->data.cbWndExtra), 0);
        windowClass->windows++;
        WindowState().windows.emplace(reinterpret_cast<std::uintptr_t>(record->handle), record);
        // A new child goes below its siblings, a new top-level window above the others.
        PlaceLocked(*record, child ? HWND_BOTTOM : HWND_TOP);
    }
    HWND window = record->handle;

    if (!child) {
        RECT frame = FrameOf(style, exStyle, false);
        MINMAXINFO limits{};
        // The largest size is the screen plus the frame on both sides, and the position moves out
        // by the frame: on a screen 1000 wide with 4 on each side, 1008 wide at -4, which puts the
        // client area flush with the screen.
        limits.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN) + frame.left + frame.right,
                                 GetSystemMetrics(SM_CYSCREEN) + frame.top + frame.bottom};
        limits.ptMaxPosition = POINT{-frame.left, -frame.top};
        limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        limits.ptMaxTrackSize = limits.ptMaxSize;
        SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (IsGone(window))
            return nullptr;
    }
    // A window refused this early has not seen WM_CREATE, so it gets WM_NCDESTROY alone and no
    // WM_DESTROY.
    if (SendMessageA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation)) == FALSE) {
        SendFinalDestroy(window);
        return nullptr;
    }
    RECT client;
    {
        auto lock = LockWindows();
        CWindowRecord* current = FindLocked(window);
        if (current == nullptr)
            return nullptr;
        client = current->rect;
    }
    // With FALSE the message carries a single RECT: the window's rectangle goes in and the
    // procedure turns it into the client rectangle.
    SendMessageA(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    {
        auto lock = LockWindows();
        CWindowRecord* current = FindLocked(window);
        if (current == nullptr)
            return nullptr;
        // A frame wider than the window would turn the client area inside out; right and bottom
        // are held at left and top, so the size is at least 0.
        current->client =
            RECT{client.left, client.top, std::max(client.left, client.right), std::max(client.top, client.bottom)};
        client = current->client;
    }
    // Here the window has seen WM_CREATE, so a refusal goes through the full DestroyWindow with
    // both destruction messages.
    if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (IsGone(window))
        return nullptr;
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessageA(window, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    // Asks the style argument, as the bit was taken out of the record at the start. ShowWindow
    // then sees a hidden window and does the full change with its message.
    if ((style & WS_VISIBLE) != 0 && !IsGone(window))
        ShowWindow(window, SW_SHOW);
    // A handler may have destroyed the window in the last messages too, and the caller must not
    // get a dead handle.
    return IsGone(window) ? nullptr : window;
}

BOOL DestroyWindow(HWND window) {
    std::vector<HWND> owned;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return FALSE;
        if (record->destroying) // already on its way: the first call finishes it
            return FALSE;
        record->destroying = true;
        // Only direct ownership counts here. Windows owned by those go in the nested DestroyWindow
        // calls.
        for (HWND other : WindowState().topLevel) {
            CWindowRecord* candidate = PeekLocked(other);
            if (candidate != nullptr && candidate->owner == window)
                owned.push_back(other);
        }
    }
    for (HWND other : owned) {
        if (IsWindow(other))
            DestroyWindow(other);
    }
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindLocked(window);
        // A handler of an owned window may have brought this one down already; the window is gone
        // as asked, so that counts as success.
        if (record == nullptr)
            return TRUE;
        if ((record->style & WS_VISIBLE) != 0)
            ExposeLocked(record->parent, record->rect);
        record->style &= ~WS_VISIBLE;
    }
    LeaveWindow(window, false);
    // WM_DESTROY reaches the whole tree while its windows are still in the table; only then does
    // the second pass remove them from the innermost outwards. One combined pass would take
    // children away before their siblings had heard of the destruction.
    SendDestroy(window);
    SendFinalDestroy(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    if (window == nullptr)
        return FALSE;
    auto lock = LockWindows();
    return WindowState().windows.contains(reinterpret_cast<std::uintptr_t>(window)) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return 0;
    // The table holds windows of this process alone, so its own id is the answer for each of them.
    if (processId != nullptr)
        *processId = static_cast<DWORD>(getpid());
    return record->thread;
}

// Every window procedure runs through here: one that throws answers 0 (see CallAtBoundary).
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure can get here, as SetWindowLongPtrA stores any value it is given. The
    // message then counts as answered with 0.
    if (procedure == nullptr)
        return 0;
    return CallAtBoundary<LRESULT>([&] { return procedure(window, message, wParam, lParam); }, 0, 0);
}
