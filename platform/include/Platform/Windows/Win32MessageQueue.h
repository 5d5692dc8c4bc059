// Message queues of the stand-in's window manager: the message record, posting and retrieval,
// window timers and the key state. Include "Platform/Win32.h" rather than this file.
//
// The rules every call keeps:
// - Each thread has one queue, made on its first window or message call. A window's messages go
//   to the queue of the thread that created it.
// - Retrieval order: messages sent from other threads are run first (whatever the filter), then
//   posted messages (first in, first out), then input messages (a separate queue that the desktop's
//   injection fills), then WM_QUIT, then WM_PAINT (see Win32Painting.h), then WM_TIMER.
// - A thread that ends destroys its windows without calling their procedures; a thread waiting in
//   SendMessageA on them gets 0.
// - Timers run on the desktop clock (see Platform/Desktop.h): virtual in test mode, so they fall due
//   only when the test advances it.
#pragma once

#include "Platform/Win32Types.h"
#include "Platform/Windows/Win32Messages.h"

// One queued message. `time` is the desktop clock in milliseconds when it was retrieved or posted;
// `pt` is the cursor position (0, 0 until the input calls move it).
struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef tagMSG MSG;
typedef tagMSG* PMSG;
typedef tagMSG* LPMSG;
static_assert(sizeof(MSG) == 48);

// PeekMessageA flags. PM_NOYIELD is accepted and has no effect.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// The most messages a queue holds posted and not yet retrieved; PostMessageA fails beyond it.
constexpr unsigned PostedMessageLimit = 10000;

// Posts to the queue of the window's thread; a null window posts a thread message to the calling
// thread. Any thread may post. FALSE for a handle that is no window (ERROR_INVALID_WINDOW_HANDLE)
// and for a full queue (ERROR_NOT_ENOUGH_QUOTA).
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT (wParam = the exit code) for the calling thread, retrieved after its posted and
// input messages.
void PostQuitMessage(int exitCode);
// Runs the messages sent by other threads, then looks for one message: `window` null takes every
// message of the thread, (HWND)-1 thread messages only, a window only its own messages; `first` and
// `last` give a range of message numbers, 0 and 0 every number. With PM_REMOVE the message leaves
// the queue (and key and button messages update the key state). FALSE when there is none.
BOOL PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT flags);
// PeekMessageA with PM_REMOVE that waits until a message is there: 0 for WM_QUIT, -1 for a window
// filter that is no window, else a positive value.
BOOL GetMessageA(LPMSG message, HWND window, UINT first, UINT last);
// Calls the current procedure of message->hwnd (a timer procedure for a WM_TIMER that carries one)
// and returns its result; 0 for a thread message, a window that is gone or of another thread.
LRESULT DispatchMessageA(const MSG* message);
// Waits until the thread has a new message: one queued since the last PeekMessageA or GetMessageA
// looked, a due timer, or a message sent from another thread (which it runs).
BOOL WaitMessage();

// A timer procedure; null makes WM_TIMER go to the window's procedure.
typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

// Timer periods, in milliseconds: shorter ones count as the minimum, longer ones as the maximum.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts the window's timer `id` (any value, 0 included); the same (window, id) again replaces the
// period and procedure and restarts it. WM_TIMER (wParam = id, lParam = the procedure or 0) is
// generated when the timer is due and nothing else waits, at most one at a time: a clock jump over
// several periods gives one. Due times stay on the period's grid counted from the SetTimer call.
// Returns the id (1 for id 0); 0 when the window is no window. The window is required: thread
// timers are not offered. Timers die with their window.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// Virtual keys whose state GetKeyState follows.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_XBUTTON1 = 0x05;
constexpr int VK_XBUTTON2 = 0x06;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// The key's state as the calling thread's retrieved messages left it: the high bit (0xFF80) while
// down, bit 0 toggled on every press. Key messages (WM_KEYDOWN, WM_KEYUP and the WM_SYS forms) set
// their key; VK_SHIFT also sets VK_RSHIFT when the scan code (bits 16-23 of lParam) is 0x36 and
// VK_LSHIFT otherwise; VK_CONTROL and VK_MENU set their right-hand key when lParam has the extended
// bit (24) and their left-hand key otherwise. Mouse-button messages set the buttons.
SHORT GetKeyState(int virtualKey);
