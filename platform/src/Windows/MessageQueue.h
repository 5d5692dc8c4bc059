// The message queues of the window manager's threads, the desktop clock and the settings of the
// Desktop pump. Not part of the platform's interface.
//
// Everything here lives under the window manager's one lock (LockWindows): a queue is changed and
// waited on with it held, and no procedure, hook or job runs while it is held.
#pragma once

#include "Platform/Desktop.h"
#include "Platform/Win32.h"
#include "WindowManager.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Internal {

// A message sent from another thread, or a job run on the thread for another thread (the calls that
// change another thread's window). The sender waits until `done`.
struct SSentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<LRESULT()> job;
    DWORD sender = 0;
    LRESULT result = 0;
    bool done = false;
};

struct STimer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    TIMERPROC procedure = nullptr;
    ULONGLONG start = 0;
    ULONGLONG period = 0;
    ULONGLONG due = 0;
};

struct CThreadQueue {
    DWORD thread = 0;
    std::condition_variable wake;
    // Counts the wakes, so that a waiter can spin briefly on it before it sleeps on `wake`.
    std::atomic<unsigned> signals{0};
    std::deque<std::shared_ptr<SSentMessage>> sent;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::vector<STimer> timers; // in the order they were first set
    bool quit = false;
    int quitCode = 0;
    // Something was queued since the last PeekMessageA or GetMessageA looked (what WaitMessage awaits).
    bool fresh = false;
    BYTE keys[256] = {};
    Desktop::IdleHook idleHook;
};

// Wakes the queue's thread when it waits.
inline void WakeLocked(CThreadQueue& queue) {
    queue.signals.fetch_add(1, std::memory_order_release);
    queue.wake.notify_all();
}

// The calling thread's queue, made on first use; the thread's windows and queue go when it ends.
CThreadQueue& CurrentQueueLocked();
// The queues of the threads that have timers.
std::vector<CThreadQueue*> QueuesWithTimersLocked();
// A thread's queue, or null when it has none (never had one, or ended).
CThreadQueue* QueueOfLocked(DWORD thread);

// Drops the window's posted and input messages and its timers (the window's last step).
void DropWindowMessagesLocked(const CWindowRecord& window);
// Removes every window of the thread without calling any procedure (the thread has ended).
void RemoveThreadWindowsLocked(DWORD thread);

// Queues `sent` on the thread and waits for its answer, running the messages that other threads
// send to the calling thread meanwhile; 0 when the thread has no queue or ends first.
LRESULT SendToThreadLocked(std::unique_lock<std::mutex>& lock, DWORD thread, std::shared_ptr<SSentMessage> sent);
// When the window belongs to another thread, runs `job` there and sets `result`; false (nothing
// run) for a window of the calling thread or no window, which the caller then handles itself.
bool RunOnOwnerThread(HWND window, std::function<LRESULT()> job, LRESULT& result);

// A window call made by another thread runs on the window's thread, where it sends its messages:
// `call` (a BOOL call) when the window belongs to another thread; nothing for the caller's own.
template <class Call> std::optional<BOOL> OnOwnerThread(HWND window, Call call) {
    LRESULT result = 0;
    if (!RunOnOwnerThread(
            window, [call] { return static_cast<LRESULT>(call()); }, result))
        return std::nullopt;
    return static_cast<BOOL>(result);
}

// Waits on the queue until `ready` holds: in test mode the thread's idle hook runs first and the
// wait is bounded, after which the process stops with a diagnostic built from `what` (the waiting
// call and what it waits for); in host mode without bound. A real-time clock wakes the wait when one
// of the thread's timers falls due.
void WaitLocked(std::unique_lock<std::mutex>& lock, CThreadQueue& queue, const std::function<bool()>& ready,
                const std::function<std::string()>& what);
// Stops the process with the message on stderr (a test fails instead of hanging or looping).
[[noreturn]] void StopWithDiagnostic(const std::string& message);

// The desktop clock in milliseconds.
ULONGLONG DesktopTimeLocked();
// Whether a timer of the queue is due now.
bool HasDueTimerLocked(const CThreadQueue& queue, ULONGLONG now);
// The earliest due time of the queue's timers (none: the largest value).
ULONGLONG NextDueLocked(const CThreadQueue& queue);
// Takes the first due timer matching the filter as a WM_TIMER message; with `remove` the timer moves
// to its next due time on its grid.
bool TakeTimerLocked(CThreadQueue& queue, ULONGLONG now, HWND window, UINT first, UINT last, bool remove, MSG& message);

// Whether a message passes a PeekMessageA/GetMessageA filter.
bool MatchesFilter(const MSG& message, HWND window, UINT first, UINT last);
// Updates the key state for a key or mouse-button message leaving the queue.
void UpdateKeyState(BYTE (&keys)[256], const MSG& message);

// The settings of the Desktop pump, under the lock.
struct SDesktopSettings {
    Desktop::EMode mode = Desktop::EMode::Test;
    Desktop::EClock clock = Desktop::EClock::Virtual;
    ULONGLONG virtualTime = 0;
    DWORD waitLimit = 30000;
    std::size_t pumpLimit = 100000;
    int failingPosts = 0;
    // The pointer's screen position, which retrieved messages carry in `pt`.
    POINT pointer{0, 0};
};
SDesktopSettings& DesktopSettingsLocked();

} // namespace Platform::Internal
