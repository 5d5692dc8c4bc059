// The state of the injected input: buttons and keys held down, the window under the pointer, the
// pending double click and the mouse tracking requests. Not part of the platform's interface.
//
// It lives under the window manager's one lock (LockWindows), like the queues.
#pragma once

#include "Platform/Win32.h"
#include "Windows/WindowManager.h"

#include <vector>

namespace Platform::Internal {

struct SPendingClick {
    HWND window = nullptr;
    UINT message = 0; // the button's down message
    ULONGLONG time = 0;
    POINT point{};        // screen
    bool doubled = false; // the pending click already made a double click
};

struct SMouseTracking {
    HWND window = nullptr;
    DWORD flags = 0; // TME_HOVER and TME_LEAVE still armed
    DWORD hoverTime = 0;
    POINT anchor{}; // screen: where the pointer came to rest
};

struct SInputState {
    bool buttons[3] = {};  // left, right, middle
    bool keys[256] = {};   // virtual keys held down (shared modifiers: VK_SHIFT, VK_CONTROL, VK_MENU)
    HWND under = nullptr;  // the window under the pointer at the last mouse event
    LRESULT underCode = 0; // its hit-test code
    SPendingClick click;
    std::vector<SMouseTracking> tracking;
};

SInputState& InputStateLocked();

// The MK_ flags of the injected buttons and modifiers.
WPARAM MouseKeyFlagsLocked();
// The window the mouse input goes to while a thread holds the capture (the calling thread's first).
HWND CaptureWindowLocked();
// The thread whose focus window gets keys and the wheel: the thread of the topmost top-level window
// that is its thread's active window (the calling thread when none is).
DWORD ForegroundThreadLocked();
// The window that keys go to: the foreground thread's focus window, else its active window (with
// `system` set: keys then come as WM_SYSKEYDOWN and WM_SYSKEYUP); null when it has neither.
HWND KeyTargetLocked(bool& system);

// The screen origin of the window's client area.
POINT ClientOriginLocked(const CWindowRecord& window);

} // namespace Platform::Internal
