// The message loop: its thread, its invocation queue and its precise timers.
#include "Orvik/System/MessageLoop.h"

#include "Orvik/Core/AutoLock.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace Orvik::System {

using Core::CAutoLock;
using Core::ICommand;
using Core::TCommand;
using Core::TOwnership;

namespace {

int Ownership(bool takeOwnership) {
    return takeOwnership ? TOwnership<ICommand>::kOwned : TOwnership<ICommand>::kNotOwned;
}

} // namespace

CMessageLoop::CMessageLoop()
    : m_thread(new TCommand<CMessageLoop>(this, &CMessageLoop::Run)), m_timerSerializer(this) {}

CMessageLoop::~CMessageLoop() {
    Stop();
    ReleaseWaitingCallers();
    std::deque<std::unique_ptr<SInvocation>> discarded;
    {
        CAutoLock lock(&m_queueLock);
        discarded.swap(m_invocations);
    }
    // Deleted outside the lock: a command's destructor may still post to this loop.
    discarded.clear();
    CAutoLock lock(&m_timersLock);
    m_dueTimers.clear();
    m_timers.clear();
}

bool CMessageLoop::Start() {
    if (m_active.load()) {
        // A command that stopped the loop takes that back: the loop has not ended yet.
        if (IsLoopThread()) {
            m_running.store(true);
            return true;
        }
        if (m_running.load())
            return true;
        // Stopped from its own thread and still ending: a second loop thread must not overlap it.
        WaitForThread(m_loopThreadId.load());
    }
    {
        CAutoLock lock(&m_queueLock);
        m_acceptsWaitingCallers = true;
    }
    m_running.store(true);
    if (m_thread.Start() == nullptr) {
        m_running.store(false);
        CAutoLock lock(&m_queueLock);
        m_acceptsWaitingCallers = false;
        return false;
    }
    // A restarted loop schedules the timers it kept at once.
    m_wake.Set();
    m_started.Wait();
    return true;
}

void CMessageLoop::Stop() {
    if (!m_active.load())
        return;
    m_running.store(false);
    m_wake.Set();
    if (!IsLoopThread())
        WaitForThread(m_loopThreadId.load());
}

bool CMessageLoop::InvokeSync(ICommand* command, bool takeOwnership) {
    if (IsLoopThread()) {
        TOwnership<ICommand> holder(command, Ownership(takeOwnership));
        if (command != nullptr)
            command->Execute();
        return true;
    }
    CEvent done;
    bool ran = false;
    {
        CAutoLock lock(&m_queueLock);
        if (!m_acceptsWaitingCallers) {
            TOwnership<ICommand> discarded(command, Ownership(takeOwnership));
            return false;
        }
        m_invocations.push_back(std::make_unique<SInvocation>(
            SInvocation{TOwnership<ICommand>(command, Ownership(takeOwnership)), &done, &ran}));
        // Still under the lock: once it is released the loop may end and be destroyed, and this
        // caller then touches nothing of it any more.
        m_wake.Set();
    }
    done.Wait();
    return ran;
}

bool CMessageLoop::InvokeAsync(ICommand* command, bool takeOwnership) {
    {
        CAutoLock lock(&m_queueLock);
        m_invocations.push_back(std::make_unique<SInvocation>(
            SInvocation{TOwnership<ICommand>(command, Ownership(takeOwnership)), nullptr, nullptr}));
    }
    m_wake.Set();
    return true;
}

void CMessageLoop::AddTimer(int periodMs, ICommand* command) {
    if (command == nullptr)
        return;
    auto entry = std::make_unique<STimerEntry>();
    entry->watch.Start();
    entry->period = entry->watch.MillisecondsToTicks(periodMs);
    entry->command = command;
    {
        CAutoLock lock(&m_timersLock);
        auto [found, inserted] = m_timers.try_emplace(command);
        if (inserted) {
            found->second = std::move(entry);
        } else {
            // The watch and the period are only touched under the timers lock, so the update
            // need not wait for a run of the command that is under way.
            STimerEntry& existing = *found->second;
            existing.period = entry->period;
            existing.watch.Start();
            auto due = std::find(m_dueTimers.begin(), m_dueTimers.end(), &existing);
            if (due != m_dueTimers.end())
                m_dueTimers.erase(due);
        }
    }
    m_wake.Set();
}

void CMessageLoop::RemoveTimer(ICommand*& command, bool deleteIt) {
    std::unique_ptr<STimerEntry> entry;
    if (command != nullptr) {
        CAutoLock lock(&m_timersLock);
        auto found = m_timers.find(command);
        if (found != m_timers.end()) {
            auto due = std::find(m_dueTimers.begin(), m_dueTimers.end(), found->second.get());
            if (due != m_dueTimers.end())
                m_dueTimers.erase(due);
            entry = std::move(found->second);
            m_timers.erase(found);
        }
    }
    if (entry != nullptr) {
        if (IsLoopThread()) {
            // Timer commands run on this thread only, so the entry runs now only when its own
            // command removes it: the loop frees it once the command returned.
            if (entry.get() == m_runningTimer) {
                m_runningTimerRemoved = true;
                entry.release();
            }
        } else {
            // Waits for a run under way, without the timers lock: that run may add or remove timers.
            entry->lock.Lock();
            entry->lock.Unlock();
        }
    }
    entry.reset();
    if (deleteIt && command != nullptr) {
        delete command;
        command = nullptr;
    }
}

void CMessageLoop::Run() {
    m_loopThreadId.store(::GetCurrentThreadId());
    m_active.store(true);
    m_started.Set();
    while (m_running.load()) {
        m_wake.Wait(m_waitTimeout);
        bool worked = true;
        while (worked && m_running.load()) {
            bool ranInvocation = RunNextInvocation();
            bool ranTimer = RunNextDueTimer();
            worked = ranInvocation || ranTimer;
        }
        if (!m_running.load())
            break;
        m_waitTimeout = ScheduleTimers();
    }
    ReleaseWaitingCallers();
    m_started.Reset();
    m_active.store(false);
}

bool CMessageLoop::RunNextInvocation() {
    std::unique_ptr<SInvocation> invocation;
    {
        CAutoLock lock(&m_queueLock);
        if (m_invocations.empty())
            return false;
        invocation = std::move(m_invocations.front());
        m_invocations.pop_front();
    }
    if (ICommand* command = invocation->command.GetObject())
        command->Execute();
    CEvent* done = invocation->done;
    bool* ran = invocation->ran;
    // An owned command is deleted before a waiting caller is released: its destructor may refer
    // to what the caller keeps only until the call returns.
    invocation.reset();
    if (done != nullptr) {
        *ran = true;
        done->Set();
    }
    return true;
}

bool CMessageLoop::RunNextDueTimer() {
    STimerEntry* entry;
    {
        CAutoLock lock(&m_timersLock);
        if (m_dueTimers.empty())
            return false;
        entry = m_dueTimers.front();
        m_dueTimers.pop_front();
        // Taken before the timers lock goes, so that a RemoveTimer from another thread waits for
        // this run before it frees the entry. Other threads take an entry's lock only after taking
        // the entry out of the timers, so nobody holds the lock of a due entry and the try always
        // succeeds: the loop never waits for an entry while it holds the timers lock, which keeps
        // the lock order deadlock-free although the running command may take the timers lock.
        if (!entry->lock.TryLock())
            entry->lock.Lock();
        entry->watch.Start();
    }
    m_runningTimer = entry;
    m_runningTimerRemoved = false;
    entry->command->Execute();
    const bool removed = m_runningTimerRemoved;
    m_runningTimer = nullptr;
    entry->lock.Unlock();
    if (removed)
        delete entry;
    return true;
}

int CMessageLoop::ScheduleTimers() {
    // Measures this computation, which is taken off the wait.
    CPreciseCPUWatch computation;
    computation.Start();
    std::int64_t nearest = -1;
    bool anyDue;
    {
        CAutoLock lock(&m_timersLock);
        bool first = true;
        for (auto& [command, entry] : m_timers) {
            std::int64_t remaining = entry->period - entry->watch.GetElapsedTicks();
            if (remaining < 1) {
                // Frozen at zero until it runs, so that it cannot become due twice.
                entry->watch.Reset();
                m_dueTimers.push_back(entry.get());
                remaining = 0;
            }
            std::int64_t candidate = remaining + computation.GetElapsedTicks();
            nearest = first ? candidate : std::min(candidate, nearest);
            first = false;
            if (nearest < 1)
                nearest = 0;
        }
        anyDue = !m_dueTimers.empty();
    }
    std::int64_t wait = anyDue ? 0 : nearest;
    if (wait == -1)
        return -1;
    wait = std::max<std::int64_t>(wait - computation.GetElapsedTicks(), 0);
    std::int64_t milliseconds = computation.TicksToMilliseconds(wait);
    return static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, std::numeric_limits<int>::max()));
}

void CMessageLoop::ReleaseWaitingCallers() {
    std::deque<std::unique_ptr<SInvocation>> waiting;
    {
        CAutoLock lock(&m_queueLock);
        m_acceptsWaitingCallers = false;
        auto firstAsync = std::stable_partition(m_invocations.begin(), m_invocations.end(),
                                                [](const auto& invocation) { return invocation->done != nullptr; });
        std::move(m_invocations.begin(), firstAsync, std::back_inserter(waiting));
        m_invocations.erase(m_invocations.begin(), firstAsync);
    }
    for (auto& invocation : waiting) {
        CEvent* done = invocation->done;
        invocation.reset(); // deletes an owned command, which never runs
        done->Set();
    }
}

bool CMessageLoop::IsLoopThread() const { return m_loopThreadId.load() == ::GetCurrentThreadId(); }

} // namespace Orvik::System
