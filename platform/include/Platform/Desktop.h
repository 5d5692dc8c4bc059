// The test-and-host side of the platform stand-in: the in-process filter graph that hosts and
// tests connect the filter in, the fault injection that reaches failure paths, and the desktop as
// tests and the host see it (queries of the window manager's state and knobs that steer it).
// Product code never includes it, and Platform/Win32.h does not.
#pragma once

#include "Platform/Win32.h"

#include "Platform/Desktop/Controls.h"
#include "Platform/Desktop/Images.h"
#include "Platform/Desktop/InProcessGraph.h"
#include "Platform/Desktop/Input.h"
#include "Platform/Desktop/Modal.h"
#include "Platform/Desktop/OpenGLDriver.h"
#include "Platform/Desktop/Testing.h"

#include <cstddef>
#include <functional>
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
// same handle value); false when the handle is not one of the last 1 024 windows destroyed.
bool ReuseHandleForNextWindow(HWND destroyedWindow);
// GetTempPathA answers this folder instead of $TMPDIR or "/tmp/"; null goes back to those. To make
// the folder unusable, point it at a regular file or a missing path.
void SetTemporaryFolder(const char* folder);
// The global memory blocks alive (GlobalAlloc without GlobalFree): how a test shows that a call
// keeps no block it could not hand on.
std::size_t CountGlobalMemoryBlocks();

// --- Message queues, timers and the desktop clock ------------------------------------------------
// Test mode (the default): the desktop clock is virtual, starts at 0 and moves only through
// AdvanceTime; every blocking wait (WaitMessage, GetMessageA with nothing to retrieve, SendMessageA
// to another thread) first runs the thread's idle hook and then waits for another thread at most
// the wait limit, after which the process stops with a diagnostic naming the thread, the window and
// what it waited for. Host mode waits without bound, on the real-time (monotonic) clock or on the
// virtual clock that the host advances itself. Only window timers and the stand-in's own delays
// follow the desktop clock; QueryPerformanceCounter and the CRT clocks stay real.
enum class EMode { Test, Host };
enum class EClock { Virtual, RealTime };
// Test mode always runs on the virtual clock. A change of clock keeps the timers' remaining times.
void SetMode(EMode mode, EClock clock = EClock::Virtual);
EMode GetMode();
EClock GetClock();
// The desktop clock in milliseconds.
ULONGLONG GetTime();
// Steps the virtual clock from due time to due time up to `milliseconds` ahead and at each step runs
// the calling thread's messages until none is left (PumpUntilIdle); threads waiting for messages
// are woken when one of their timers falls due. On the real-time clock it only pumps.
void AdvanceTime(ULONGLONG milliseconds);
// Runs the calling thread's sent, posted, input and due timer messages until none is left (WM_QUIT
// stays queued). A pump that keeps finding work after the pump limit stops the process with a
// diagnostic naming the last window and message.
void PumpUntilIdle();
// The pump limit, 100 000 messages by default.
void SetPumpLimit(std::size_t messages);
// The next `count` PostMessageA calls of the process fail (ERROR_NOT_ENOUGH_QUOTA); 0 ends an
// earlier request.
void FailNextPosts(int count);
// The longest real time in milliseconds a wait in test mode waits for another thread; 30 000 by
// default or the value of the environment variable ORVIK_WAIT_LIMIT_MS.
void SetWaitLimit(DWORD milliseconds);
DWORD GetWaitLimit();
// Run on the calling thread before each of its blocking waits in test mode (a modal script injects
// its next step here); empty removes it. The hook may post, send and pump; it is not run again while
// it runs.
typedef std::function<void()> IdleHook;
void SetIdleHook(IdleHook hook);
// The window timers set and not yet killed, of every thread (a window's go with it).
std::size_t CountTimers();
// Queues an input message for the window's thread (retrieved after its posted messages); false
// when the handle is no window.
bool PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// --- GDI ---
// The live GDI objects of one kind (OBJ_PEN, OBJ_BRUSH, OBJ_REGION, OBJ_BITMAP, OBJ_DC for screen
// DCs, OBJ_MEMDC for memory DCs), or of every kind for 0; stock objects are not counted.
int CountGdiObjects(DWORD type = 0);

} // namespace Platform::Desktop
