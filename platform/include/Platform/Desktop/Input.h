// The user's side of the desktop for tests and the host: injected mouse and keyboard input,
// scroll-bar requests, the platform's close, and the current cursor. Include "Platform/Desktop.h".
//
// Injected input goes into the input queue of the thread that owns the target window (retrieved
// after its posted messages); the caller then runs that thread's message loop. The target is found
// when the input is injected: the capture window when one has the mouse, otherwise the window under
// the pointer by WM_NCHITTEST, from the top of the z-order down, deepest child first, over visible
// and enabled windows (HTTRANSPARENT moves on to the window below; HTNOWHERE and HTERROR give no
// message; another non-client code gives WM_SETCURSOR and no client mouse message). Keys and the
// wheel go to the focus window (else the active window) of the foreground thread: the thread of the
// topmost top-level window that is its thread's active window.
#pragma once

#include "Platform/Win32.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Desktop {

enum class EButton { Left, Right, Middle };

// Moves the pointer to a screen point: WM_SETCURSOR and WM_MOUSEMOVE to the window under it, mouse
// tracking updated. False when no window gets the move.
bool MoveMouse(POINT screen);
// Presses or releases a button at the pointer's position (after moving there when a point is given).
// A press in a window whose top-level window is not active activates it first; two presses of one
// button on one CS_DBLCLKS window within 500 ms and 2 pixels make a double click.
bool PressButton(EButton button, std::optional<POINT> screen = std::nullopt);
bool ReleaseButton(EButton button, std::optional<POINT> screen = std::nullopt);
// Turns the wheel by `delta` (WHEEL_DELTA a notch, negative towards the user).
bool TurnWheel(int delta);
// Moves to, or presses and releases the button at, a client point of a window (the centre of its
// client area when no point is given).
bool MoveMouseTo(HWND window, std::optional<POINT> client = std::nullopt);
bool Click(HWND window, std::optional<POINT> client = std::nullopt, EButton button = EButton::Left);

// Key down (with a repeat count: one message for `repeat` auto-repeats) and key up of a virtual key.
// VK_SHIFT is the left Shift; VK_MENU (Alt) makes the keys WM_SYSKEYDOWN/WM_SYSKEYUP while down.
// False when there is no focus or active window to take it.
bool KeyDown(int virtualKey, int repeat = 1);
bool KeyUp(int virtualKey);
// KeyDown and KeyUp of one key.
bool PressKey(int virtualKey);
// Types UTF-8 text: each character of the US layout as its key strokes (with Shift where needed),
// every other character as its UTF-8 bytes, one WM_CHAR per byte.
bool TypeText(std::string_view text);

// The pointer's position and the modifier keys and buttons held down by the injected input.
POINT GetPointer();
// Forgets the injected input's state: buttons and keys up (in the calling thread's key state too),
// no double click pending, the pointer at (0, 0), no mouse tracking. Sends nothing.
void ResetInput();

// A click on a window's scroll bar: WM_HSCROLL (SB_HORZ) or WM_VSCROLL (SB_VERT) with
// MAKEWPARAM(request, position) and lParam 0; SB_THUMBTRACK sets the bar's track position first.
// False when the window has no such bar (style bit) or is no window.
bool Scroll(HWND window, int bar, int request, int position = 0);
// The platform's close (the close box or the system menu): WM_SYSCOMMAND SC_CLOSE.
bool CloseWindow(HWND window);

// The current cursor as the desktop shows it.
struct SCursorInfo {
    HCURSOR handle = nullptr;
    int systemIdentifier = 0; // the IDC_ value of a system cursor, else 0
    std::string file;         // the file a cursor was read from
    int width = 0;
    int height = 0;
    POINT hotSpot{};
};
// Describes a cursor handle (or the current cursor for null); nullopt for no cursor.
std::optional<SCursorInfo> DescribeCursor(HCURSOR cursor = nullptr);

} // namespace Platform::Desktop
