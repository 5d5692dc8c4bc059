// Window timers on the desktop clock, the clock itself (virtual or real-time) and the Desktop calls
// that choose and advance it.
#include "MessageQueue.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace Platform::Internal {

namespace {

// Stands for "no timer" and is also the ceiling of SaturatingAdd, so the smallest of several due
// times can be found without a special case.
constexpr ULONGLONG NoDueTime = std::numeric_limits<ULONGLONG>::max();

// Counts from the first call, which sets the epoch. The steady clock does not jump when the system
// time is changed.
ULONGLONG RealTimeNow() {
    static const auto epoch = std::chrono::steady_clock::now();
    return static_cast<ULONGLONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch).count());
}

// Adds at most what is left up to NoDueTime, so a huge delay ends at the ceiling instead of
// wrapping round to a time already past.
ULONGLONG SaturatingAdd(ULONGLONG time, ULONGLONG milliseconds) {
    return time + std::min(milliseconds, NoDueTime - time);
}

// Wakes every thread that has a due timer, so that its waiting call generates WM_TIMER.
void WakeDueThreadsLocked(ULONGLONG now, const std::vector<CThreadQueue*>& queues) {
    for (CThreadQueue* queue : queues) {
        if (HasDueTimerLocked(*queue, now))
            WakeLocked(*queue);
    }
}

} // namespace

ULONGLONG DesktopTimeLocked() {
    const SDesktopSettings& settings = DesktopSettingsLocked();
    return settings.clock == Desktop::EClock::Virtual ? settings.virtualTime : RealTimeNow();
}

bool HasDueTimerLocked(const CThreadQueue& queue, ULONGLONG now) { return NextDueLocked(queue) <= now; }

// The timers are kept in the order they were set and not by due time, so all of them are looked
// at.
ULONGLONG NextDueLocked(const CThreadQueue& queue) {
    ULONGLONG next = NoDueTime;
    for (const STimer& timer : queue.timers)
        next = std::min(next, timer.due);
    return next;
}

bool TakeTimerLocked(CThreadQueue& queue, ULONGLONG now, HWND window, UINT first, UINT last, bool remove,
                     MSG& message) {
    STimer* earliest = nullptr;
    for (STimer& timer : queue.timers) {
        // Picks the earliest due time; on a tie the timer set first stays, because a later one has
        // to be strictly earlier.
        if (timer.due > now || (earliest != nullptr && earliest->due <= timer.due))
            continue;
        const MSG candidate{timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure), 0, {}};
        // The filter is tested before a timer can become the earliest, so one that is filtered out
        // does not hide a later one that matches.
        if (MatchesFilter(candidate, window, first, last)) {
            earliest = &timer;
            message = candidate;
        }
    }
    if (earliest == nullptr)
        return false;
    if (remove) // the next point of the grid after now: one message however far the clock jumped
        earliest->due =
            SaturatingAdd(earliest->start, ((now - earliest->start) / earliest->period + 1) * earliest->period);
    return true;
}

} // namespace Platform::Internal

using namespace Platform::Internal;

// The timer goes on the queue of the window's thread, whichever thread makes the call. Without a
// window record or a queue the result is 0.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    CThreadQueue* queue = record == nullptr ? nullptr : QueueOfLocked(record->thread);
    if (queue == nullptr)
        return 0;
    // A period of 0 is raised to USER_TIMER_MINIMUM, which also keeps the division in
    // TakeTimerLocked valid.
    const ULONGLONG period = std::clamp(milliseconds, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const ULONGLONG now = DesktopTimeLocked();
    auto found = std::find_if(queue->timers.begin(), queue->timers.end(),
                              [&](const STimer& timer) { return timer.window == window && timer.id == id; });
    // Setting an existing timer again reuses its entry: it keeps its place in the order, but its
    // grid starts afresh from now.
    if (found == queue->timers.end())
        found = queue->timers.insert(queue->timers.end(), STimer{window, id, nullptr, 0, 0, 0});
    found->procedure = procedure;
    found->start = now;
    found->period = period;
    found->due = SaturatingAdd(now, period);
    WakeLocked(*queue); // a real-time wait takes the new due time
    // An id of 0 is reported as 1, because 0 means failure; the timer itself keeps id 0.
    return id != 0 ? id : 1;
}

// WM_TIMER is made only when the thread retrieves it, so removing the entry also cancels a timer
// that is due but not yet taken.
BOOL KillTimer(HWND window, UINT_PTR id) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    CThreadQueue* queue = record == nullptr ? nullptr : QueueOfLocked(record->thread);
    if (queue == nullptr)
        return FALSE;
    const auto removed =
        std::erase_if(queue->timers, [&](const STimer& timer) { return timer.window == window && timer.id == id; });
    if (removed == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

namespace Platform::Desktop {

void SetMode(EMode mode, EClock clock) {
    auto lock = LockWindows();
    SDesktopSettings& settings = DesktopSettingsLocked();
    // Test mode overrides the caller's choice of clock.
    if (mode == EMode::Test)
        clock = EClock::Virtual;
    // Has to be read before the settings change, while DesktopTimeLocked still uses the old clock.
    const ULONGLONG before = DesktopTimeLocked();
    settings.mode = mode;
    // Changing from real time to virtual carries the present time over, so the desktop clock does
    // not jump.
    if (clock == EClock::Virtual && settings.clock != EClock::Virtual)
        settings.virtualTime = before;
    settings.clock = clock;
    // The timers keep their remaining times on the new clock.
    const ULONGLONG after = DesktopTimeLocked();
    for (CThreadQueue* queue : QueuesWithTimersLocked()) {
        for (STimer& timer : queue->timers) {
            timer.start = timer.start - before + after;
            timer.due = timer.due - before + after;
        }
        WakeLocked(*queue);
    }
}

EMode GetMode() {
    auto lock = LockWindows();
    return DesktopSettingsLocked().mode;
}

EClock GetClock() {
    auto lock = LockWindows();
    return DesktopSettingsLocked().clock;
}

std::size_t CountTimers() {
    auto lock = LockWindows();
    std::size_t count = 0;
    for (const CThreadQueue* queue : QueuesWithTimersLocked())
        count += queue->timers.size();
    return count;
}

ULONGLONG GetTime() {
    auto lock = LockWindows();
    return DesktopTimeLocked();
}

// Moves the virtual clock from one due time to the next and pumps at each stop. With timers of 100
// and 250 set at 0, advancing by 300 stops at 100, 200, 250 and 300.
void AdvanceTime(ULONGLONG milliseconds) {
    ULONGLONG target;
    {
        auto lock = LockWindows();
        SDesktopSettings& settings = DesktopSettingsLocked();
        if (settings.clock != EClock::Virtual) {
            // The pump runs window procedures, so the lock has to be released first. A real-time
            // clock cannot be moved, and pumping is all that is done.
            lock.unlock();
            PumpUntilIdle();
            return;
        }
        target = SaturatingAdd(settings.virtualTime, milliseconds);
    }
    // What is due or queued already is handled at the old time, before the clock moves.
    PumpUntilIdle();
    for (;;) {
        bool last;
        {
            auto lock = LockWindows();
            SDesktopSettings& settings = DesktopSettingsLocked();
            const std::vector<CThreadQueue*> queues = QueuesWithTimersLocked();
            // The next due time still ahead; timers already due wait for their thread to take them.
            ULONGLONG next = NoDueTime;
            for (CThreadQueue* queue : queues) {
                for (const STimer& timer : queue->timers) {
                    // Strictly later than now: an overdue timer that its thread has not taken
                    // would otherwise hold the clock in place and the loop would not end.
                    if (timer.due > settings.virtualTime)
                        next = std::min(next, timer.due);
                }
            }
            // With no timer ahead `next` is NoDueTime, and a single step goes straight to the
            // target.
            last = next >= target;
            // A pump below may move the clock itself (a nested AdvanceTime): it never goes back.
            settings.virtualTime = std::max(settings.virtualTime, std::min(next, target));
            WakeDueThreadsLocked(settings.virtualTime, queues);
        }
        PumpUntilIdle();
        // Tested after the pump, so that timers due exactly at the target are still delivered.
        if (last)
            return;
    }
}

} // namespace Platform::Desktop
