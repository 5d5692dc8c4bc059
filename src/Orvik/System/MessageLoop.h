// The framework's worker thread: a loop that runs commands posted from other threads (waited for
// or not) and periodic timer commands measured on the high-resolution counter. The model thread
// and the threaded timers are built on it.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/Event.h"
#include "Orvik/System/PreciseCPUWatch.h"
#include "Orvik/System/Thread.h"
#include "Orvik/System/ThreadInvoker.h"
#include "Orvik/System/TimerProvider.h"
#include "Orvik/System/TimerSerializer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

namespace Orvik::System {

// Any thread may post invocations, add and remove timers, and stop the loop; commands and timer
// commands run on the loop thread only, one at a time, queued invocations and due timers taking
// turns. A timer first runs one period after it was added, then one period after the start of
// its previous run; missed periods are not made up. The loop holds none of its own locks while a
// command runs, so commands may post, add and remove timers (their own included) and stop it.
// Never wait on the loop (InvokeSync, Stop) from a command that the loop itself waits for, and
// never destroy the loop from one of its own commands.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider {
public:
    // Stopped: no thread until Start.
    CMessageLoop();
    // Stops the loop, deletes the owned commands still queued without running them and forgets
    // the timers (their commands are not the loop's).
    ~CMessageLoop() override;
    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    // Starts the loop thread and returns once the loop runs (at once when it runs already).
    // False only when the system could not create the thread.
    bool Start();
    // Nothing when the loop is not active. From another thread, returns once the loop thread has
    // ended; from a command on the loop thread, returns at once and the loop ends after that command.
    void Stop();
    // The loop function is inside its loop.
    bool IsActive() const { return m_active.load(); }

    // On the loop thread the command runs at once. From another thread the call waits until the
    // command has run (and, when owned, been deleted) and returns true; when the loop is not
    // running, or stops before it got to the command, the command is taken back (deleted when
    // owned, never run) and the result is false.
    bool InvokeSync(Core::ICommand* command, bool takeOwnership) override;
    // Queued also on the loop thread; a stopped loop keeps it until it runs again or is destroyed.
    bool InvokeAsync(Core::ICommand* command, bool takeOwnership) override;

    // A command that has a timer already gets the new period, measured from now; a null command
    // is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // Waits for a run of the command that is under way on another thread; a timer command may
    // remove its own timer from inside its run.
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override;

    // Timers on a 10 ms grid that share one timer of this loop.
    CTimerSerializer& GetTimerSerializer() { return m_timerSerializer; }

private:
    struct SInvocation {
        Core::TOwnership<Core::ICommand> command;
        CEvent* done; // the waiting caller's event; null for asynchronous calls
        bool* ran;    // the waiting caller's result
    };

    struct STimerEntry {
        CPreciseCPUWatch watch; // since the timer was added or last started to run
        std::int64_t period;    // counter ticks
        Core::ICommand* command;
        CCriticalSection lock; // held while the command runs
    };

    void Run();
    bool RunNextInvocation();
    bool RunNextDueTimer();
    // Marks the timers that are due and returns how long the loop may wait for the next one (ms,
    // -1: no timers).
    int ScheduleTimers();
    // Wakes every caller still waiting for a queued synchronous call, which then fails.
    void ReleaseWaitingCallers();
    bool IsLoopThread() const;

    CCriticalSection m_queueLock;
    std::deque<std::unique_ptr<SInvocation>> m_invocations; // in posting order
    bool m_acceptsWaitingCallers = false;                   // under the queue lock

    CCriticalSection m_timersLock; // guards the timers, the due list and the timers' watches and periods
    std::unordered_map<Core::ICommand*, std::unique_ptr<STimerEntry>> m_timers;
    std::deque<STimerEntry*> m_dueTimers; // in the order they became due

    std::atomic<bool> m_running{false}; // asked to run
    std::atomic<bool> m_active{false};  // the loop function is inside its loop
    CWaitableEvent m_wake;
    CEvent m_started;
    CCommandThread m_thread;
    int m_waitTimeout = -1; // ms, -1: no limit; loop thread only
    std::atomic<DWORD> m_loopThreadId{0};
    // The timer whose command runs now, and whether that command removed it; loop thread only.
    STimerEntry* m_runningTimer = nullptr;
    bool m_runningTimerRemoved = false;

    // Last, so it goes first: its destructor still reaches this loop's timers.
    CTimerSerializer m_timerSerializer;
};

} // namespace Orvik::System
