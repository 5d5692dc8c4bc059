// Mouse and keyboard input as the windows see it: the pointer position, mouse tracking, the
// translation of key messages into characters, the key codes and the scroll-bar requests. The input
// itself comes from the desktop (Platform/Desktop.h injects it). Include "Platform/Win32.h" rather
// than this file.
#pragma once

#include "Platform/Win32Types.h"
#include "Platform/Windows/Win32MessageQueue.h"
#include "Platform/Windows/Win32Messages.h"

// The key and button flags of mouse messages (wParam, low word for WM_MOUSEWHEEL). No extra buttons
// are ever injected; their flags are declared for code that decodes them.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;

// One notch of the wheel.
constexpr int WHEEL_DELTA = 120;
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM value) { return static_cast<SHORT>(HIWORD(value)); }
constexpr int GET_KEYSTATE_WPARAM(WPARAM value) { return LOWORD(value); }

// Virtual keys beyond the modifiers and buttons of the key state. Letters and digits are their
// ASCII capitals and digits ('A' = 0x41, '0' = 0x30).
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_OEM_1 = 0xBA;      // ;:
constexpr int VK_OEM_PLUS = 0xBB;   // =+
constexpr int VK_OEM_COMMA = 0xBC;  // ,<
constexpr int VK_OEM_MINUS = 0xBD;  // -_
constexpr int VK_OEM_PERIOD = 0xBE; // .>
constexpr int VK_OEM_2 = 0xBF;      // /?
constexpr int VK_OEM_3 = 0xC0;      // `~
constexpr int VK_OEM_4 = 0xDB;      // [{
constexpr int VK_OEM_5 = 0xDC;      // \|
constexpr int VK_OEM_6 = 0xDD;      // ]}
constexpr int VK_OEM_7 = 0xDE;      // '"

// The bits of a key message's lParam above the repeat count (low word) and scan code (bits 16-23).
constexpr LPARAM KF_EXTENDED_BIT = 1 << 24;
constexpr LPARAM KF_ALTDOWN_BIT = 1 << 29;
constexpr LPARAM KF_REPEAT_BIT = 1 << 30; // the key was down before the message
constexpr LPARAM KF_UP_BIT = LPARAM{1} << 31;

// The pointer's position in screen coordinates.
BOOL GetCursorPos(POINT* point);

// After WM_KEYDOWN (WM_SYSKEYDOWN) of a character key, puts WM_CHAR (WM_SYSCHAR) with the
// character of a US layout under the thread's Shift and Ctrl state at the front of the posted
// messages, so that it is the next message retrieved; the repeat count and the other lParam bits are
// copied. Characters: letters and digits, the punctuation keys with their shifted signs, the numeric
// keypad, Space 32, Return 13, Backspace 8, Tab 9, Escape 27, Ctrl+letter 1-26. TRUE when a
// character was posted.
BOOL TranslateMessage(const MSG* message);

// TrackMouseEvent: WM_MOUSEHOVER once the pointer rests over the client area for the hover time
// (within a 4 x 4 pixel square, on the desktop clock), WM_MOUSELEAVE when it leaves the client area
// (onto a child, another window or the frame), at once when it is not over it when asked. Each
// request ends after its message; the caller asks again.
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF; // 400 ms
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;
static_assert(sizeof(TRACKMOUSEEVENT) == 24);
// FALSE for a wrong cbSize, a window that is not one of the calling thread, or TME_NONCLIENT (no
// non-client tracking here).
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT request);

// The requests of WM_HSCROLL and WM_VSCROLL (low word of wParam; the high word carries the thumb's
// position for SB_THUMBTRACK and SB_THUMBPOSITION).
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;
