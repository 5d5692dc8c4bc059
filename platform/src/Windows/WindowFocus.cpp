// Visibility, enabling, keyboard focus, activation and mouse capture, each kept per thread as the
// platform keeps them.
#include "MessageQueue.h"
#include "WindowManager.h"

using namespace Platform::Internal;

namespace {

// The calling thread's windows of one kind (focus, active or capture); null when it has none.
HWND CurrentThreadWindow(HWND SThreadWindows::*which) {
    auto lock = LockWindows();
    auto& threads = WindowState().threads;
    // Uses find so that a mere question does not create an entry for a thread that has none.
    auto found = threads.find(GetCurrentThreadId());
    return found == threads.end() ? nullptr : found->second.*which;
}

// Commands left out, such as SW_SHOWNA and SW_SHOWNOACTIVATE, make a window visible but leave the
// active window as it is.
bool ActivatesOnShow(int command) {
    return command == SW_SHOWNORMAL || command == SW_SHOWMINIMIZED || command == SW_SHOWMAXIMIZED ||
           command == SW_SHOW || command == SW_RESTORE || command == SW_SHOWDEFAULT;
}

} // namespace

BOOL ShowWindow(HWND window, int command) {
    // A filled result means that the lambda has already run the whole call on the window's thread.
    // The code below can therefore use GetCurrentThreadId() as the thread of the window.
    if (auto forwarded = OnOwnerThread(window, [=] { return ShowWindow(window, command); }))
        return *forwarded;
    const bool show = command != SW_HIDE;
    bool wasVisible;
    bool topLevel;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return FALSE;
        wasVisible = (record->style & WS_VISIBLE) != 0;
        topLevel = record->parent == nullptr;
    }
    // Only a real change sends WM_SHOWWINDOW and repaints. The message goes out without the lock,
    // before the style bit changes, so its handler still sees the old visibility.
    if (show != wasVisible) {
        SendMessageA(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        {
            auto lock = LockWindows();
            CWindowRecord* record = FindLocked(window);
            // The handler of WM_SHOWWINDOW may have destroyed the window, so the record is looked
            // up anew and not kept from before the send.
            if (record == nullptr)
                return wasVisible ? TRUE : FALSE;
            if (show) {
                record->style |= WS_VISIBLE;
                // The region is in client coordinates: a client area from (10, 20) to (110, 70) is
                // invalidated as 0, 0, 100, 50, children included.
                InvalidateLocked(*record,
                                 CRegion::FromRect(0, 0, record->client.right - record->client.left,
                                                   record->client.bottom - record->client.top),
                                 true, RDW_ALLCHILDREN);
            } else {
                record->style &= ~WS_VISIBLE;
                ExposeLocked(record->parent, record->rect);
            }
        }
        if (!show)
            LeaveWindow(window, false);
    }
    // Stands outside the change test, so SW_SHOW on a window already visible still activates it.
    // The window is checked again because it may have gone during the messages.
    if (show && topLevel && ActivatesOnShow(command) && IsWindow(window))
        MoveActivation(GetCurrentThreadId(), window);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return FALSE;
    // A child with its own WS_VISIBLE set still counts as hidden when any window above it is
    // hidden. The walk follows parents only; a hidden owner does not matter.
    for (; record != nullptr; record = record->parent == nullptr ? nullptr : PeekLocked(record->parent)) {
        if ((record->style & WS_VISIBLE) == 0)
            return FALSE;
    }
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    if (auto forwarded = OnOwnerThread(window, [=] { return EnableWindow(window, enable); }))
        return *forwarded;
    bool wasDisabled;
    bool focusInside = false;
    bool hasCapture = false;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return FALSE;
        wasDisabled = (record->style & WS_DISABLED) != 0;
        // Both sides mean "enabled", so equality says that nothing changes: enabling a window that
        // is not disabled returns FALSE at once and sends no WM_ENABLE.
        if ((enable != FALSE) == !wasDisabled)
            return wasDisabled ? TRUE : FALSE;
        if (enable) {
            record->style &= ~WS_DISABLED;
        } else {
            record->style |= WS_DISABLED;
            const SThreadWindows& windows = ThreadWindowsLocked(record->thread);
            // The focus may sit on any window inside this one, while the capture counts only when
            // this very window holds it. Both are noted under the lock and acted on after it is
            // released.
            focusInside = windows.focus != nullptr && IsInsideLocked(window, windows.focus);
            hasCapture = windows.capture == window;
        }
    }
    // A disabled window cannot keep the focus or the mouse.
    if (focusInside)
        MoveFocus(GetCurrentThreadId(), nullptr);
    if (hasCapture)
        MoveCapture(GetCurrentThreadId(), nullptr);
    SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    return record != nullptr && (record->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

HWND SetFocus(HWND window) {
    const DWORD thread = GetCurrentThreadId();
    // Read before any activation, which can move the focus itself, so the caller gets the focus as
    // it was at the time of the call.
    HWND old = CurrentThreadWindow(&SThreadWindows::focus);
    if (window == nullptr) {
        MoveFocus(thread, nullptr);
        return old;
    }
    HWND root;
    bool activate;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return nullptr;
        // One disabled window on the way up is enough to refuse the focus. The inner break ends
        // the walk at the top-level window, before a null parent would be looked up.
        for (CWindowRecord* level = record; level != nullptr; level = PeekLocked(level->parent)) {
            if ((level->style & WS_DISABLED) != 0)
                return nullptr;
            if (level->parent == nullptr)
                break;
        }
        if (old == window)
            return old;
        root = RootLocked(record)->handle;
        // The focus belongs inside the active top-level window, so a window under another root
        // needs its root activated first.
        activate = ThreadWindowsLocked(thread).active != root;
    }
    if (activate) {
        MoveActivation(thread, root);
        // The window may be gone once the activation has run; the focus must not go to a dead
        // handle.
        if (!IsWindow(window))
            return nullptr;
    }
    MoveFocus(thread, window);
    return old;
}

HWND GetFocus() { return CurrentThreadWindow(&SThreadWindows::focus); }

HWND SetActiveWindow(HWND window) {
    const DWORD thread = GetCurrentThreadId();
    HWND old = CurrentThreadWindow(&SThreadWindows::active);
    HWND root = nullptr;
    if (window != nullptr) {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return nullptr;
        // A child stands for its top-level window, since only those are activated. A null argument
        // leaves root null, which asks for no active window at all.
        root = RootLocked(record)->handle;
    }
    MoveActivation(thread, root);
    return old;
}

HWND GetActiveWindow() { return CurrentThreadWindow(&SThreadWindows::active); }

HWND SetCapture(HWND window) {
    HWND old = CurrentThreadWindow(&SThreadWindows::capture);
    if (window != nullptr) {
        auto lock = LockWindows();
        // The lock ends with this block, so MoveCapture runs without it. A refused window leaves
        // the present capture as it was.
        if (FindOwnLocked(window) == nullptr)
            return nullptr;
    }
    MoveCapture(GetCurrentThreadId(), window);
    return old;
}

BOOL ReleaseCapture() {
    MoveCapture(GetCurrentThreadId(), nullptr);
    return TRUE;
}

HWND GetCapture() { return CurrentThreadWindow(&SThreadWindows::capture); }

// Every call answers as for an id that was not registered.
BOOL UnregisterHotKey(HWND, int) {
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
}
