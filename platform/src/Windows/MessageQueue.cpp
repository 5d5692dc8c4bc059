// The threads' message queues: posting, retrieval in its order, messages sent across threads and
// served inside the waiting calls, the bounded waits of test mode, and the end of a thread.
#include "MessageQueue.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unordered_map>

namespace Platform::Internal {

namespace {

// Gives each thread a queue of posted, input, timer and sent messages, and runs the waits on it.
// The window lock guards the queues and is released around window procedures, sent jobs and idle
// hooks, so state may have changed after such a call. A send across threads puts a shared record
// on the target's queue, wakes that thread and waits; the target serves it inside its own
// retrieval or waiting calls, stores the answer and wakes the sender. A queue is made on a
// thread's first use and removed when the thread ends.
std::unordered_map<DWORD, std::unique_ptr<CThreadQueue>>& QueuesLocked() {
    // Never destroyed: threads may still end while the process exits.
    static auto* queues = new std::unordered_map<DWORD, std::unique_ptr<CThreadQueue>>;
    return *queues;
}

constexpr int SpinBeforeSleep = 200;

// Caches the calling thread's queue to spare the map lookup. The map holds the queues by pointer,
// so the address survives a rehash; EndThread must clear the cache when it erases the queue.
thread_local CThreadQueue* t_queue = nullptr;
// Set while this thread's idle hook runs, so that a hook which itself waits does not start the
// hook again.
thread_local bool t_inIdleHook = false;

// Answers 0 to every sender still waiting on the queue.
void ReleaseSendersLocked(CThreadQueue& queue) {
    for (const std::shared_ptr<SSentMessage>& sent : queue.sent) {
        sent->result = 0;
        sent->done = true;
        // The sender is looked up by thread id rather than kept as a pointer, because its queue
        // may already be gone.
        if (CThreadQueue* sender = QueueOfLocked(sent->sender))
            WakeLocked(*sender);
    }
    queue.sent.clear();
}

// The end of a thread that had a queue: its windows go without messages, its senders are released.
void EndThread(DWORD thread) {
    auto lock = LockWindows();
    RemoveThreadWindowsLocked(thread);
    // The senders must be released before the queue is erased: a record dropped with the queue
    // would never be marked done, and its sender would keep waiting.
    if (CThreadQueue* queue = QueueOfLocked(thread))
        ReleaseSendersLocked(*queue);
    QueuesLocked().erase(thread);
    WindowState().threads.erase(thread);
    t_queue = nullptr;
}

// As a thread_local object it runs EndThread from its destructor when the thread exits. A thread
// id of 0 means that it was never armed.
struct SThreadEnd {
    DWORD thread = 0;
    ~SThreadEnd() {
        if (thread != 0)
            EndThread(thread);
    }
};

// Runs every message other threads sent to this thread, in their order.
void ServeSentLocked(std::unique_lock<std::mutex>& lock, CThreadQueue& queue) {
    while (!queue.sent.empty()) {
        std::shared_ptr<SSentMessage> sent = queue.sent.front();
        // Taken off before the lock is released: the call below may retrieve messages and serve
        // this queue again, and would otherwise run the same entry twice.
        queue.sent.pop_front();
        // SendMessageA takes the lock itself and the mutex is not recursive. The local shared
        // pointer keeps the record alive meanwhile.
        lock.unlock();
        const LRESULT result =
            sent->job ? sent->job() : SendMessageA(sent->window, sent->message, sent->wParam, sent->lParam);
        lock.lock();
        sent->result = result;
        sent->done = true;
        if (CThreadQueue* sender = QueueOfLocked(sent->sender))
            WakeLocked(*sender);
    }
}

bool TakeFromLocked(std::deque<MSG>& messages, HWND window, UINT first, UINT last, bool remove, MSG& message) {
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        if (MatchesFilter(*it, window, first, last)) {
            message = *it;
            // The iterator is invalid after the erase, so the function returns at once. A peek
            // leaves the message in its place.
            if (remove)
                messages.erase(it);
            return true;
        }
    }
    return false;
}

// One message in retrieval order (after the sent ones): posted, input, WM_QUIT, WM_PAINT, timers.
bool RetrieveLocked(CThreadQueue& queue, HWND window, UINT first, UINT last, bool remove, MSG& message) {
    const ULONGLONG now = DesktopTimeLocked();
    bool keyed = false;
    if (TakeFromLocked(queue.posted, window, first, last, remove, message) ||
        TakeFromLocked(queue.input, window, first, last, remove, message)) {
        keyed = true;
    } else if (queue.quit && MatchesFilter(MSG{nullptr, WM_QUIT, 0, 0, 0, {}}, window, first, last)) {
        // WM_QUIT is not stored as a message but built from the flag whenever it is due. It has no
        // window, so a filter on one particular window never finds it here.
        message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, {}};
        if (remove)
            queue.quit = false;
    } else if (!TakePaintLocked(queue.thread, window, first, last, message) &&
               !TakeTimerLocked(queue, now, window, first, last, remove, message)) {
        return false;
    }
    message.time = static_cast<DWORD>(now);
    message.pt = DesktopSettingsLocked().pointer;
    // Keys change only when a message is really removed. A peek that leaves the message would
    // otherwise count the same press early, and GetKeyState would run ahead of the message being
    // processed.
    if (keyed && remove)
        UpdateKeyState(queue.keys, message);
    return true;
}

// Whether a retrieval with the filter would find something.
bool HasMessageLocked(CThreadQueue& queue, HWND window, UINT first, UINT last) {
    MSG message;
    // Sent messages count whatever the filter is, since they must be served in any case. The trial
    // retrieval does not remove, so the quit flag and the key state stay as they are.
    return !queue.sent.empty() || RetrieveLocked(queue, window, first, last, false, message);
}

std::string ThreadText(DWORD thread) { return "thread " + std::to_string(thread); }

std::string WindowDescription(HWND window) {
    char text[64];
    std::snprintf(text, sizeof text, "window %p", static_cast<void*>(window));
    std::string result = text;
    if (CWindowRecord* record = PeekLocked(window))
        result += " (class \"" + record->windowClass->name + "\", " + ThreadText(record->thread) + ")";
    return result;
}

std::string MessageText(UINT message) {
    char text[32];
    std::snprintf(text, sizeof text, "message 0x%04X", message);
    return text;
}

DWORD WaitLimitFromEnvironment() {
    const char* value = std::getenv("ORVIK_WAIT_LIMIT_MS");
    if (value == nullptr || *value == '\0')
        return 30000;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(value, &end, 10);
    // The whole text must be a number: "5000" gives 5000, while "5s", "0" and values from
    // 0xFFFFFFFF up fall back to 30000.
    return *end == '\0' && parsed > 0 && parsed < 0xFFFFFFFFUL ? static_cast<DWORD>(parsed) : 30000;
}

} // namespace

SDesktopSettings& DesktopSettingsLocked() {
    // Made on first use, so the environment is read once; later changes to the limit come through
    // SetWaitLimit.
    static auto* settings = [] {
        auto* made = new SDesktopSettings;
        made->waitLimit = WaitLimitFromEnvironment();
        return made;
    }();
    return *settings;
}

CThreadQueue& CurrentQueueLocked() {
    if (t_queue != nullptr)
        return *t_queue;
    const DWORD thread = GetCurrentThreadId();
    // Indexing the map inserts an empty pointer for a new thread, which the next lines fill.
    auto& queue = QueuesLocked()[thread];
    if (queue == nullptr) {
        queue = std::make_unique<CThreadQueue>();
        queue->thread = thread;
    }
    thread_local SThreadEnd end;
    // Arms the cleanup that runs at thread exit. The object is constructed the first time its
    // thread passes here.
    end.thread = thread;
    t_queue = queue.get();
    return *queue;
}

// The pointers are good only while the lock is held, because a thread that ends erases its queue.
std::vector<CThreadQueue*> QueuesWithTimersLocked() {
    std::vector<CThreadQueue*> queues;
    for (auto& [thread, queue] : QueuesLocked()) {
        if (!queue->timers.empty())
            queues.push_back(queue.get());
    }
    return queues;
}

CThreadQueue* QueueOfLocked(DWORD thread) {
    auto& queues = QueuesLocked();
    auto found = queues.find(thread);
    return found == queues.end() ? nullptr : found->second.get();
}

void DropWindowMessagesLocked(const CWindowRecord& window) {
    CThreadQueue* queue = QueueOfLocked(window.thread);
    if (queue == nullptr)
        return;
    auto ofWindow = [&](const MSG& message) { return message.hwnd == window.handle; };
    // Only posted, input and timer entries go. Sent entries stay, as their senders are still
    // waiting for an answer.
    std::erase_if(queue->posted, ofWindow);
    std::erase_if(queue->input, ofWindow);
    std::erase_if(queue->timers, [&](const STimer& timer) { return timer.window == window.handle; });
}

bool MatchesFilter(const MSG& message, HWND window, UINT first, UINT last) {
    // A window of -1 asks for messages that belong to no window, whereas null accepts those of any
    // window and of none.
    if (window == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) {
        if (message.hwnd != nullptr)
            return false;
    } else if (window != nullptr && message.hwnd != window) {
        return false;
    }
    // Two zeros mean no range; otherwise both ends are included.
    return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
}

[[noreturn]] void StopWithDiagnostic(const std::string& message) {
    std::fprintf(stderr, "Platform stand-in stopped the process: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

// Must be entered with the lock held and returns with it held. The ready condition is called under
// the lock, but the lock is released in between, so ready has to look at current state each time.
void WaitLocked(std::unique_lock<std::mutex>& lock, CThreadQueue& queue, const std::function<bool()>& ready,
                const std::function<std::string()>& what) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    while (!ready()) {
        const SDesktopSettings& settings = DesktopSettingsLocked();
        const bool bounded = settings.mode == Desktop::EMode::Test;
        if (bounded && queue.idleHook && !t_inIdleHook) {
            // The hook is copied because it runs unlocked and may replace itself through
            // SetIdleHook. It runs again on each round that finds nothing ready.
            Desktop::IdleHook hook = queue.idleHook;
            lock.unlock();
            t_inIdleHook = true;
            hook();
            t_inIdleHook = false;
            lock.lock();
            // The hook may have produced just what the caller waits for.
            if (ready())
                return;
        }
        auto until = Clock::time_point::max();
        if (bounded)
            until = started + std::chrono::milliseconds(settings.waitLimit);
        // With the real-time clock a sleep also ends at the next timer: at time 1000 a timer due
        // at 1015 cuts it to 15 ms, and an overdue one to 0.
        if (settings.clock == Desktop::EClock::RealTime) {
            const ULONGLONG due = NextDueLocked(queue);
            const ULONGLONG now = DesktopTimeLocked();
            if (due != ~ULONGLONG{0})
                until = std::min(until, Clock::now() + std::chrono::milliseconds(due > now ? due - now : 0));
        }
        // An answer from another thread often comes within microseconds: a short spin spares the
        // sleep and wake of both threads.
        const unsigned seen = queue.signals.load(std::memory_order_acquire);
        // The signal count was read under the lock after ready had failed, so a signal sent from
        // here on shows up as a changed count.
        lock.unlock();
        for (int spin = 0; spin < SpinBeforeSleep && queue.signals.load(std::memory_order_acquire) == seen; ++spin)
            std::this_thread::yield();
        lock.lock();
        // Something was signalled during the spin, so ready is asked again instead of sleeping
        // past it.
        if (queue.signals.load(std::memory_order_acquire) != seen)
            continue;
        // A timeout does not by itself stop the process. One caused by a timer goes round the loop
        // again; only when the full test limit has passed and ready still fails does the
        // diagnostic follow.
        if (until == Clock::time_point::max())
            queue.wake.wait(lock);
        else if (queue.wake.wait_until(lock, until) == std::cv_status::timeout && bounded &&
                 Clock::now() >= started + std::chrono::milliseconds(settings.waitLimit) && !ready())
            StopWithDiagnostic(ThreadText(queue.thread) + " waited " + std::to_string(settings.waitLimit) +
                               " ms in test mode " + what() + "; nothing else came (a test that never pumps?)");
    }
}

LRESULT SendToThreadLocked(std::unique_lock<std::mutex>& lock, DWORD thread, std::shared_ptr<SSentMessage> sent) {
    CThreadQueue& own = CurrentQueueLocked();
    CThreadQueue* target = QueueOfLocked(thread);
    // A thread without a queue can never serve the message, so the answer is 0 at once instead of
    // an endless wait.
    if (target == nullptr)
        return 0;
    sent->sender = own.thread;
    target->sent.push_back(sent);
    WakeLocked(*target);
    while (!sent->done) {
        // The sender serves its own queue while it waits. If A sends to B and B's procedure sends
        // back to A, A answers that call here, B can finish, and A gets its answer; without this
        // both would wait for each other.
        ServeSentLocked(lock, own);
        WaitLocked(
            lock, own, [&] { return sent->done || !own.sent.empty(); },
            [&] {
                return "in SendMessageA for the answer of " + WindowDescription(sent->window) + " to " +
                       (sent->job ? std::string("a call") : MessageText(sent->message)) + " from " + ThreadText(thread);
            });
    }
    return sent->result;
}

bool RunOnOwnerThread(HWND window, std::function<LRESULT()> job, LRESULT& result) {
    auto lock = LockWindows();
    CWindowRecord* record = PeekLocked(window);
    // False means that the job has not run and result is untouched: the window is unknown or
    // belongs to the calling thread, which can then do the work itself.
    if (record == nullptr || record->thread == GetCurrentThreadId())
        return false;
    auto sent = std::make_shared<SSentMessage>();
    sent->window = window;
    sent->job = std::move(job);
    result = SendToThreadLocked(lock, record->thread, std::move(sent));
    return true;
}

} // namespace Platform::Internal

namespace Desktop = Platform::Desktop;
using namespace Platform::Internal;

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<CWindowRecord> record; // keeps the record alive while its procedure runs
    WNDPROC procedure;
    {
        auto lock = LockWindows();
        auto& windows = WindowState().windows;
        auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
        if (found == windows.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // A window procedure runs only on the thread that owns the window, so the message is
        // handed over and this thread waits for the answer.
        if (found->second->thread != GetCurrentThreadId()) {
            auto sent = std::make_shared<SSentMessage>();
            sent->window = window;
            sent->message = message;
            sent->wParam = wParam;
            sent->lParam = lParam;
            return SendToThreadLocked(lock, found->second->thread, std::move(sent));
        }
        record = found->second;
        procedure = record->procedure;
    }
    // The lock is already released here, so the procedure can call window functions that take it.
    return CallWindowProcA(procedure, window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto lock = LockWindows();
    CThreadQueue* queue;
    // Without a window the message goes to the calling thread's own queue, which is made if
    // needed.
    if (window == nullptr) {
        queue = &CurrentQueueLocked();
    } else {
        CWindowRecord* record = FindLocked(window);
        if (record == nullptr)
            return FALSE;
        queue = QueueOfLocked(record->thread);
        if (queue == nullptr) { // its thread is ending
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    SDesktopSettings& settings = DesktopSettingsLocked();
    // Requested failures and a full queue look the same to the caller. After FailNextPosts(2) the
    // next two posts from whatever thread fail and use up the count; the third goes through if
    // there is room.
    if (settings.failingPosts > 0 || queue->posted.size() >= PostedMessageLimit) {
        if (settings.failingPosts > 0)
            settings.failingPosts--;
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    queue->posted.push_back(MSG{window, message, wParam, lParam, static_cast<DWORD>(DesktopTimeLocked()), {}});
    queue->fresh = true;
    WakeLocked(*queue);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    auto lock = LockWindows();
    CThreadQueue& queue = CurrentQueueLocked();
    // Only a flag is set, so WM_QUIT comes after posted and input messages, and a second call just
    // replaces the exit code. No wake is needed, as the queue belongs to the calling thread.
    queue.quit = true;
    queue.quitCode = exitCode;
    queue.fresh = true;
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT flags) {
    auto lock = LockWindows();
    CThreadQueue& queue = CurrentQueueLocked();
    // Sent messages are served on each call, even if the filter matches nothing or the message
    // pointer is null.
    ServeSentLocked(lock, queue);
    queue.fresh = false;
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return RetrieveLocked(queue, window, first, last, (flags & PM_REMOVE) != 0, *message) ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT first, UINT last) {
    auto lock = LockWindows();
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (window != nullptr && window != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)) &&
        FindLocked(window) == nullptr)
        return -1;
    CThreadQueue& queue = CurrentQueueLocked();
    for (;;) {
        ServeSentLocked(lock, queue);
        queue.fresh = false;
        if (RetrieveLocked(queue, window, first, last, true, *message))
            return message->message == WM_QUIT ? FALSE : TRUE;
        // The wait also ends for a sent message, which yields nothing to return, so the loop
        // serves it and tries the retrieval again.
        WaitLocked(
            lock, queue, [&] { return HasMessageLocked(queue, window, first, last); },
            [&] {
                return "in GetMessageA for a message" +
                       (window != nullptr ? std::string(" of ") + WindowDescription(window) : std::string());
            });
    }
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    // A nonzero lParam of WM_TIMER is the address of a callback, which is called directly instead
    // of the window procedure, provided the window still exists.
    if (message->message == WM_TIMER && message->lParam != 0) {
        if (!IsWindow(message->hwnd))
            return 0;
        const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        return CallAtBoundary<LRESULT>(
            [&] {
                procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
                return LRESULT{0};
            },
            0, 0);
    }
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindLocked(message->hwnd);
        if (record == nullptr)
            return 0;
        // SendMessageA would pass the message on to the owning thread and wait there, so a foreign
        // window is refused first.
        if (record->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
    }
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL WaitMessage() {
    auto lock = LockWindows();
    CThreadQueue& queue = CurrentQueueLocked();
    if (!queue.sent.empty()) {
        ServeSentLocked(lock, queue);
        return TRUE;
    }
    // Only news counts: PeekMessageA and GetMessageA clear the fresh flag, so a message that an
    // earlier peek saw and left in the queue does not end this wait.
    WaitLocked(
        lock, queue,
        [&] { return queue.fresh || !queue.sent.empty() || HasDueTimerLocked(queue, DesktopTimeLocked()); },
        [] { return std::string("in WaitMessage for a message"); });
    ServeSentLocked(lock, queue);
    return TRUE;
}

namespace Platform::Desktop {

void SetIdleHook(IdleHook hook) {
    auto lock = LockWindows();
    // The hook belongs to the calling thread's queue and ends with it; other threads keep their
    // own.
    CurrentQueueLocked().idleHook = std::move(hook);
}

void FailNextPosts(int count) {
    auto lock = LockWindows();
    DesktopSettingsLocked().failingPosts = count > 0 ? count : 0;
}

void SetWaitLimit(DWORD milliseconds) {
    auto lock = LockWindows();
    DesktopSettingsLocked().waitLimit = milliseconds;
}

DWORD GetWaitLimit() {
    auto lock = LockWindows();
    return DesktopSettingsLocked().waitLimit;
}

bool PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    CThreadQueue* queue = record == nullptr ? nullptr : QueueOfLocked(record->thread);
    if (queue == nullptr)
        return false;
    // Input has its own queue, which is searched after the posted messages. Neither the requested
    // post failures nor the posted-message limit applies here.
    queue->input.push_back(MSG{window, message, wParam, lParam, static_cast<DWORD>(DesktopTimeLocked()), {}});
    queue->fresh = true;
    WakeLocked(*queue);
    return true;
}

void SetPumpLimit(std::size_t messages) {
    auto lock = LockWindows();
    DesktopSettingsLocked().pumpLimit = messages;
}

void PumpUntilIdle() {
    const std::size_t limit = [] {
        auto lock = LockWindows();
        return DesktopSettingsLocked().pumpLimit;
    }();
    std::size_t count = 0;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) { // left for the loop that owns the thread
            // The peek above has cleared the quit flag, so it is set again with the same exit code
            // for the outer loop to find.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // Guards against handlers that keep making new work. With a limit of 100, the 101st
        // message stops the process before it is dispatched.
        if (++count > limit) {
            std::string text;
            {
                auto lock = LockWindows();
                text = WindowDescription(message.hwnd);
            }
            StopWithDiagnostic("PumpUntilIdle still found work after " + std::to_string(limit) + " messages of " +
                               ThreadText(GetCurrentThreadId()) + "; the last was " + MessageText(message.message) +
                               " to " + text);
        }
        DispatchMessageA(&message);
    }
}

} // namespace Platform::Desktop
