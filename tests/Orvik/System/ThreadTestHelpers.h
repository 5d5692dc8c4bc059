// Test helpers for the thread and timer services: commands made of lambdas, a counter that tests
// wait on with a generous limit (never a sleep), and hand-driven timer providers and invokers.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/System/ThreadInvoker.h"
#include "Orvik/System/TimerProvider.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace OrvikTest {

// Long enough for the slowest sanitizer build on a loaded machine; a passing test never waits it out.
constexpr std::chrono::seconds kGenerousWait{30};

class CFunctionCommand : public virtual Orvik::Core::ICommand {
public:
    explicit CFunctionCommand(std::function<void()> body) : m_body(std::move(body)) {}
    void Execute() override { m_body(); }

private:
    std::function<void()> m_body;
};

// A command that counts its runs and its deletion, from any thread.
class CTrackedCommand : public virtual Orvik::Core::ICommand {
public:
    struct SCounts {
        std::atomic<int> runs{0};
        std::atomic<int> deletions{0};
    };

    explicit CTrackedCommand(SCounts& counts) : m_counts(counts) {}
    ~CTrackedCommand() override { ++m_counts.deletions; }
    void Execute() override { ++m_counts.runs; }

private:
    SCounts& m_counts;
};

// A count that any thread raises and a test waits on.
class CCountSignal {
public:
    // Notifies under the lock: a waiter may destroy the signal as soon as it sees the count.
    void Notify() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }
    // True once the count reached the value; false when the generous limit ran out first.
    bool WaitFor(int count = 1) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kGenerousWait, [&] { return m_count >= count; });
    }
    int Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

// A gate that holds whoever waits at it until it is opened.
class CGate {
public:
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool Pass() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kGenerousWait, [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// A timer provider driven by hand: it records registrations, and the test runs the ticks.
class CManualTimerProvider : public virtual Orvik::System::ITimerProvider {
public:
    void AddTimer(int periodMs, Orvik::Core::ICommand* command) override {
        calls.push_back("add " + std::to_string(periodMs));
        periods[command] = periodMs;
    }
    void RemoveTimer(Orvik::Core::ICommand*& command, bool deleteIt) override {
        calls.push_back("remove");
        periods.erase(command);
        if (deleteIt) {
            delete command;
            command = nullptr;
        }
    }
    bool IsRegistered(Orvik::Core::ICommand* command) const { return periods.count(command) != 0; }
    // One tick of every registered command; a copy, since a command may change the registrations.
    void TickAll() {
        std::map<Orvik::Core::ICommand*, int> registered = periods;
        for (auto& [command, period] : registered) {
            if (periods.count(command) != 0)
                command->Execute();
        }
    }

    std::vector<std::string> calls;
    std::map<Orvik::Core::ICommand*, int> periods;
};

// An invoker whose thread is "blocked": asynchronous commands wait in a queue until the test runs
// them; synchronous ones run at once.
class CQueueInvoker : public virtual Orvik::System::IThreadInvoker {
public:
    using Holder = Orvik::Core::TOwnership<Orvik::Core::ICommand>;

    bool InvokeSync(Orvik::Core::ICommand* command, bool takeOwnership) override {
        ++syncCalls;
        Holder holder(command, takeOwnership ? Holder::kOwned : Holder::kNotOwned);
        if (command != nullptr)
            command->Execute();
        return true;
    }
    bool InvokeAsync(Orvik::Core::ICommand* command, bool takeOwnership) override {
        queue.emplace_back(command, takeOwnership ? Holder::kOwned : Holder::kNotOwned);
        return true;
    }
    // Runs and frees the queued commands, those they post included.
    void RunAll() {
        while (!queue.empty()) {
            Holder holder = std::move(queue.front());
            queue.pop_front();
            if (holder.GetObject() != nullptr)
                holder.GetObject()->Execute();
        }
    }

    std::deque<Holder> queue;
    int syncCalls = 0;
};

} // namespace OrvikTest
