// Tests of the message loop: invocations (order, inline calls on the loop thread, callers of a
// loop that stops), precise timers (first run, updates, zero periods, removal while running,
// self-removal), stopping from a command and destruction. No test measures time: timers that
// must not run get a period of an hour, and scans of the timers are counted with a probe timer.
#include "Orvik/System/MessageLoop.h"

#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using Orvik::Core::ICommand;
using Orvik::System::CMessageLoop;
using OrvikTest::CCountSignal;
using OrvikTest::CFunctionCommand;
using OrvikTest::CGate;
using OrvikTest::CTrackedCommand;

namespace {

constexpr int kHourMs = 60 * 60 * 1000;

// Returns once the loop has scanned its timers the given number of times more: a 0 ms probe timer
// is due at every scan, and every due timer runs before the next scan.
void WaitForScans(CMessageLoop& loop, int scans) {
    CCountSignal runs;
    ICommand* probe = new CFunctionCommand([&runs] { runs.Notify(); });
    loop.AddTimer(0, probe);
    EXPECT_TRUE(runs.WaitFor(scans));
    loop.RemoveTimer(probe, true);
}

// Runs nothing, but returns only after everything posted before it has run.
void Flush(CMessageLoop& loop) {
    EXPECT_TRUE(loop.InvokeSync(new CFunctionCommand([] {}), true));
}

// Posts a command that holds the loop until the gate opens; returns once the loop is held.
void HoldLoop(CMessageLoop& loop, CGate& gate) {
    CCountSignal held;
    loop.InvokeAsync(new CFunctionCommand([&held, &gate] {
                         held.Notify();
                         gate.Pass();
                     }),
                     true);
    ASSERT_TRUE(held.WaitFor());
}

class MessageLoop : public testing::Test {
protected:
    MessageLoop() { loop.Start(); }
    CMessageLoop loop;
};

// A timer command that removes its own timer (and deletes itself) from inside its run.
class CSelfRemovingTimer : public virtual ICommand {
public:
    CSelfRemovingTimer(CMessageLoop& loop, CCountSignal& removed) : m_loop(loop), m_removed(removed) {}
    void Execute() override {
        CCountSignal& removed = m_removed; // this object is gone after the next line
        ICommand* self = this;
        m_loop.RemoveTimer(self, true);
        removed.Notify();
    }

private:
    CMessageLoop& m_loop;
    CCountSignal& m_removed;
};

} // namespace

TEST_F(MessageLoop, InvokeSyncRunsTheCommandOnTheLoopThreadBeforeReturning) {
    DWORD caller = Orvik::System::GetCurrentThreadId();
    DWORD runner = 0;
    CTrackedCommand::SCounts counts;
    EXPECT_TRUE(loop.InvokeSync(new CFunctionCommand([&] { runner = Orvik::System::GetCurrentThreadId(); }), true));
    EXPECT_NE(runner, 0u);
    EXPECT_NE(runner, caller);
    EXPECT_TRUE(loop.InvokeSync(new CTrackedCommand(counts), true));
    EXPECT_EQ(counts.runs, 1);
    EXPECT_EQ(counts.deletions, 1);
    CTrackedCommand kept(counts);
    EXPECT_TRUE(loop.InvokeSync(&kept, false));
    EXPECT_EQ(counts.runs, 2);
    EXPECT_EQ(counts.deletions, 1);
}

TEST_F(MessageLoop, OnTheLoopThreadInvokeSyncRunsInlineAndInvokeAsyncQueues) {
    CTrackedCommand::SCounts inner;
    CTrackedCommand::SCounts later;
    bool innerRanInline = false;
    bool laterRanInline = true;
    loop.InvokeSync(new CFunctionCommand([&] {
                        EXPECT_TRUE(loop.InvokeSync(new CTrackedCommand(inner), true));
                        innerRanInline = inner.runs == 1 && inner.deletions == 1;
                        EXPECT_TRUE(loop.InvokeAsync(new CTrackedCommand(later), true));
                        laterRanInline = later.runs != 0;
                    }),
                    true);
    EXPECT_TRUE(innerRanInline);
    EXPECT_FALSE(laterRanInline);
    Flush(loop);
    EXPECT_EQ(later.runs, 1);
    EXPECT_EQ(later.deletions, 1);
}

TEST_F(MessageLoop, AsyncInvocationsRunInPostingOrder) {
    std::vector<int> order;
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(loop.InvokeAsync(new CFunctionCommand([&order, i] { order.push_back(i); }), true));
    Flush(loop);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
}

TEST_F(MessageLoop, InvocationsFromSeveralThreadsKeepEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<int> seen[kThreads]; // touched on the loop thread only
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                loop.InvokeAsync(new CFunctionCommand([&seen, t, i] { seen[t].push_back(i); }), true);
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    Flush(loop);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(seen[t][i], i);
    }
}

TEST_F(MessageLoop, TimerRunsRepeatedlyOnTheLoopThread) {
    DWORD loopThread = 0;
    loop.InvokeSync(new CFunctionCommand([&] { loopThread = Orvik::System::GetCurrentThreadId(); }), true);
    CCountSignal runs;
    std::atomic<bool> allOnLoopThread{true};
    ICommand* timer = new CFunctionCommand([&] {
        if (Orvik::System::GetCurrentThreadId() != loopThread)
            allOnLoopThread = false;
        runs.Notify();
    });
    loop.AddTimer(5, timer);
    EXPECT_TRUE(runs.WaitFor(3));
    loop.RemoveTimer(timer, true);
    EXPECT_TRUE(allOnLoopThread);
}

TEST_F(MessageLoop, TimerFirstRunsOnePeriodAfterItWasAdded) {
    CTrackedCommand::SCounts counts;
    ICommand* timer = new CTrackedCommand(counts);
    loop.AddTimer(kHourMs, timer);
    WaitForScans(loop, 3);
    EXPECT_EQ(counts.runs, 0);
    loop.RemoveTimer(timer, true);
}

TEST_F(MessageLoop, ZeroPeriodTimerIsDueOnEveryPass) {
    CCountSignal runs;
    ICommand* timer = new CFunctionCommand([&runs] { runs.Notify(); });
    loop.AddTimer(0, timer);
    EXPECT_TRUE(runs.WaitFor(20));
    loop.RemoveTimer(timer, true);
}

TEST_F(MessageLoop, AddingAKnownTimerAgainGivesItTheNewPeriod) {
    CCountSignal runs;
    ICommand* timer = new CFunctionCommand([&runs] { runs.Notify(); });
    loop.AddTimer(kHourMs, timer);
    loop.AddTimer(1, timer);
    EXPECT_TRUE(runs.WaitFor(2));
    loop.RemoveTimer(timer, true);
}

TEST_F(MessageLoop, AddingAKnownTimerAgainKeepsOneTimerMeasuredFromTheSecondCall) {
    CTrackedCommand::SCounts counts;
    ICommand* timer = new CTrackedCommand(counts);
    CGate gate;
    HoldLoop(loop, gate); // no scan can happen between the two calls
    loop.AddTimer(0, timer);
    loop.AddTimer(kHourMs, timer);
    gate.Open();
    WaitForScans(loop, 3);
    EXPECT_EQ(counts.runs, 0); // a second, 0 ms timer would have run at every scan
    loop.RemoveTimer(timer, true);
}

TEST_F(MessageLoop, RemovedTimerRunsNoMoreAndIsDeletedWhenAsked) {
    CTrackedCommand::SCounts counts;
    CCountSignal firstRun;
    ICommand* timer = new CFunctionCommand([&] {
        ++counts.runs;
        firstRun.Notify();
    });
    loop.AddTimer(0, timer);
    ASSERT_TRUE(firstRun.WaitFor());
    loop.RemoveTimer(timer, true);
    EXPECT_EQ(timer, nullptr);
    int runsAtRemoval = counts.runs;
    WaitForScans(loop, 3);
    EXPECT_EQ(counts.runs, runsAtRemoval);
}

TEST_F(MessageLoop, RemovingATimerThatWasNeverAddedStillDeletesWhenAsked) {
    CTrackedCommand::SCounts counts;
    ICommand* command = new CTrackedCommand(counts);
    ICommand* kept = command;
    loop.RemoveTimer(kept, false);
    EXPECT_EQ(kept, command);
    loop.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(counts.deletions, 1);
    ICommand* none = nullptr;
    loop.RemoveTimer(none, true);
}

TEST_F(MessageLoop, RemoveTimerFromAnotherThreadWaitsForTheRunUnderWay) {
    CCountSignal entered;
    CGate gate;
    std::atomic<bool> runFinished{false};
    ICommand* timer = new CFunctionCommand([&] {
        entered.Notify();
        gate.Pass();
        runFinished = true;
    });
    loop.AddTimer(0, timer);
    ASSERT_TRUE(entered.WaitFor());
    CCountSignal removing;
    std::atomic<bool> finishedWhenRemoved{false};
    std::thread remover([&] {
        removing.Notify();
        loop.RemoveTimer(timer, true); // deletes the command, so it must not be running any more
        finishedWhenRemoved = runFinished.load();
    });
    ASSERT_TRUE(removing.WaitFor());
    std::this_thread::yield(); // lets the remover get into RemoveTimer; correctness does not depend on it
    gate.Open();
    remover.join();
    EXPECT_TRUE(finishedWhenRemoved);
}

TEST_F(MessageLoop, RunningTimerMayAddTimersWhileAnotherThreadRemovesIt) {
    CCountSignal entered;
    CGate gate;
    CTrackedCommand::SCounts added;
    ICommand* addedTimer = new CTrackedCommand(added);
    ICommand* timer = new CFunctionCommand([&] {
        entered.Notify();
        gate.Pass();
        loop.AddTimer(kHourMs, addedTimer); // needs the timers lock that RemoveTimer must not hold
    });
    loop.AddTimer(0, timer);
    ASSERT_TRUE(entered.WaitFor());
    CCountSignal removed;
    std::thread remover([&] {
        loop.RemoveTimer(timer, true);
        removed.Notify();
    });
    gate.Open();
    EXPECT_TRUE(removed.WaitFor());
    remover.join();
    loop.RemoveTimer(addedTimer, true);
}

TEST_F(MessageLoop, AddingARunningTimerAgainFromAnotherThreadDoesNotWaitForTheRun) {
    CCountSignal entered;
    CGate gate;
    CTrackedCommand::SCounts other;
    ICommand* otherTimer = new CTrackedCommand(other);
    std::atomic<int> runs{0};
    ICommand* timer = new CFunctionCommand([&] {
        if (++runs > 1)
            return;
        entered.Notify();
        gate.Pass();
        loop.AddTimer(kHourMs, otherTimer); // would deadlock against an update that waited for this run
    });
    loop.AddTimer(0, timer);
    ASSERT_TRUE(entered.WaitFor());
    CCountSignal updated;
    std::thread updater([&] {
        loop.AddTimer(kHourMs, timer);
        updated.Notify();
    });
    EXPECT_TRUE(updated.WaitFor()); // while the run still waits at the gate
    gate.Open();
    updater.join();
    WaitForScans(loop, 2);
    EXPECT_EQ(runs, 1); // the update took: an hour from now
    loop.RemoveTimer(timer, true);
    loop.RemoveTimer(otherTimer, true);
}

TEST_F(MessageLoop, TimerMayRemoveAndDeleteItselfFromInsideItsRun) {
    CCountSignal removed;
    loop.AddTimer(0, new CSelfRemovingTimer(loop, removed));
    ASSERT_TRUE(removed.WaitFor());
    WaitForScans(loop, 3);
    EXPECT_EQ(removed.Count(), 1);
}

TEST_F(MessageLoop, TimerMayRemoveAndAddItselfAgainFromInsideItsRun) {
    constexpr int kRuns = 5;
    std::atomic<int> runs{0};
    CCountSignal finished;
    ICommand* timer = nullptr;
    timer = new CFunctionCommand([&] {
        ICommand* self = timer;
        loop.RemoveTimer(self, false);
        if (++runs < kRuns)
            loop.AddTimer(0, self);
        else
            finished.Notify();
    });
    loop.AddTimer(0, timer);
    ASSERT_TRUE(finished.WaitFor());
    WaitForScans(loop, 2);
    EXPECT_EQ(runs, kRuns);
    delete timer;
}

TEST(MessageLoopLifetime, StopFromACommandReturnsAtOnceAndTheLoopEndsAfterThatCommand) {
    CTrackedCommand::SCounts after;
    {
        CMessageLoop loop;
        loop.Start();
        CGate gate;
        HoldLoop(loop, gate);
        CCountSignal stopReturned;
        loop.InvokeAsync(new CFunctionCommand([&] {
                             loop.Stop();
                             stopReturned.Notify();
                         }),
                         true);
        loop.InvokeAsync(new CTrackedCommand(after), true);
        gate.Open();
        EXPECT_TRUE(stopReturned.WaitFor());
        loop.Stop(); // waits for the loop thread, which ends after the stopping command
        EXPECT_FALSE(loop.IsActive());
        EXPECT_EQ(after.runs, 0);
        EXPECT_EQ(after.deletions, 0); // still queued
    }
    EXPECT_EQ(after.runs, 0);
    EXPECT_EQ(after.deletions, 1); // deleted with the loop
}

TEST_F(MessageLoop, StoppedLoopKeepsItsQueueAndTimersAndRunsThemWhenStartedAgain) {
    loop.Stop();
    EXPECT_FALSE(loop.IsActive());
    CTrackedCommand::SCounts queued;
    loop.InvokeAsync(new CTrackedCommand(queued), true);
    CCountSignal timerRuns;
    ICommand* timer = new CFunctionCommand([&timerRuns] { timerRuns.Notify(); });
    loop.AddTimer(0, timer);
    EXPECT_TRUE(loop.Start());
    EXPECT_TRUE(loop.IsActive());
    Flush(loop);
    EXPECT_EQ(queued.runs, 1);
    EXPECT_TRUE(timerRuns.WaitFor(2));
    loop.RemoveTimer(timer, true);
}

TEST_F(MessageLoop, TimerSerializerRunsItsTimersOnTheLoopThread) {
    CCountSignal runs;
    ICommand* timer = new CFunctionCommand([&runs] { runs.Notify(); });
    loop.GetTimerSerializer().AddTimer(10, timer);
    EXPECT_TRUE(runs.WaitFor(2));
    // Removed on the loop thread, where the serializer runs.
    loop.InvokeSync(new CFunctionCommand([&] { loop.GetTimerSerializer().RemoveTimer(timer, true); }), true);
    EXPECT_EQ(timer, nullptr);
}

TEST(MessageLoopLifetime, InvokeSyncToALoopThatDoesNotRunFailsAndDeletesAnOwnedCommand) {
    CMessageLoop loop;
    CTrackedCommand::SCounts counts;
    EXPECT_FALSE(loop.InvokeSync(new CTrackedCommand(counts), true));
    EXPECT_EQ(counts.runs, 0);
    EXPECT_EQ(counts.deletions, 1);

    loop.Start();
    loop.Stop();
    EXPECT_FALSE(loop.InvokeSync(new CTrackedCommand(counts), true));
    CTrackedCommand kept(counts);
    EXPECT_FALSE(loop.InvokeSync(&kept, false));
    EXPECT_EQ(counts.runs, 0);
    EXPECT_EQ(counts.deletions, 2);
}

TEST(MessageLoopLifetime, CallerWaitingInInvokeSyncIsWokenWithFalseWhenTheLoopStops) {
    CMessageLoop loop;
    loop.Start();
    CCountSignal callerReady;
    // Holds the loop until the caller is about to call, then stops it from the loop thread.
    loop.InvokeAsync(new CFunctionCommand([&] {
                         callerReady.WaitFor();
                         loop.Stop();
                     }),
                     true);
    CTrackedCommand::SCounts counts;
    bool result = true;
    std::thread caller([&] {
        callerReady.Notify();
        result = loop.InvokeSync(new CTrackedCommand(counts), true);
    });
    caller.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(counts.runs, 0);
    EXPECT_EQ(counts.deletions, 1);
}

TEST(MessageLoopLifetime, DestroyingALoopDeletesQueuedOwnedCommandsWithoutRunningThem) {
    CTrackedCommand::SCounts owned;
    CTrackedCommand::SCounts borrowed;
    CTrackedCommand kept(borrowed);
    {
        CMessageLoop loop;
        for (int i = 0; i < 3; ++i)
            loop.InvokeAsync(new CTrackedCommand(owned), true);
        loop.InvokeAsync(&kept, false);
    }
    EXPECT_EQ(owned.runs, 0);
    EXPECT_EQ(owned.deletions, 3);
    EXPECT_EQ(borrowed.runs, 0);
    EXPECT_EQ(borrowed.deletions, 0);
}

TEST(MessageLoopLifetime, DestroyingARunningLoopLeavesItsTimerCommandsAlone) {
    CTrackedCommand::SCounts counts;
    CTrackedCommand timer(counts);
    {
        CMessageLoop loop;
        loop.Start();
        loop.AddTimer(kHourMs, &timer);
        loop.GetTimerSerializer().AddTimer(kHourMs, &timer);
    }
    EXPECT_EQ(counts.deletions, 0);
}
