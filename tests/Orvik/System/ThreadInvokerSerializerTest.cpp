// Tests of the batching thread invoker: batches in posting order on each tick, commands posted
// during a batch, Stop inside a batch, discarding, the refresh time, and posting from many threads.
#include "Orvik/System/ThreadInvokerSerializer.h"

#include "Orvik/System/MessageLoop.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using Orvik::Core::ICommand;
using Orvik::System::CThreadInvokerSerializer;
using OrvikTest::CFunctionCommand;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CQueueInvoker;
using OrvikTest::CTrackedCommand;

namespace {

// Ticks come from the test through the manual timer, so each test decides when a batch runs. The
// invoker is declared last and therefore destroyed first, while the timer, the inner invoker and
// the log that its pending commands refer to still exist.
class ThreadInvokerSerializer : public testing::Test {
protected:
    ICommand* Logger(const std::string& name) {
        return new CFunctionCommand([this, name] { log += name; });
    }
    // The timer knows the invoker by its ICommand address. The cast picks that base explicitly, as
    // the lookup must use the same pointer as the registration.
    bool IsRegistered() { return timer.IsRegistered(static_cast<ICommand*>(&invoker)); }

    CManualTimerProvider timer;
    CQueueInvoker inner;
    std::string log;
    CThreadInvokerSerializer invoker{&inner, &timer};
};

} // namespace

TEST_F(ThreadInvokerSerializer, RegistersWithItsRefreshTimeBetweenStartAndStop) {
    EXPECT_EQ(invoker.GetRefreshTime(), 50);
    EXPECT_FALSE(IsRegistered());
    invoker.Start();
    EXPECT_EQ(timer.periods[static_cast<ICommand*>(&invoker)], 50);
    invoker.Stop();
    EXPECT_FALSE(IsRegistered());
}

TEST_F(ThreadInvokerSerializer, CommandsPostedBetweenTicksRunInPostingOrderAtTheNextTick) {
    invoker.Start();
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(invoker.InvokeAsync(Logger(name), true));
    EXPECT_EQ(log, "");
    timer.TickAll();
    EXPECT_EQ(log, "abc");
    // A second tick leaves the log alone, which shows that the first one emptied the queue.
    timer.TickAll();
    EXPECT_EQ(log, "abc");
}

TEST_F(ThreadInvokerSerializer, DeletesOnlyTheCommandsItWasGiven) {
    CTrackedCommand::SCounts counts;
    // This command lives on the stack, so it must be posted with false; deleting it would be an
    // error. Both commands run, but only the heap one counts as a deletion.
    CTrackedCommand kept(counts);
    invoker.Start();
    invoker.InvokeAsync(new CTrackedCommand(counts), true);
    invoker.InvokeAsync(&kept, false);
    timer.TickAll();
    EXPECT_EQ(counts.runs, 2);
    EXPECT_EQ(counts.deletions, 1);
}

TEST_F(ThreadInvokerSerializer, CommandsPostedDuringABatchRunInTheSameBatch) {
    invoker.Start();
    // When this command runs, b is already queued, so c goes behind it. One tick therefore has to
    // give a, b, c; had c waited for the next batch, the log would read ab.
    invoker.InvokeAsync(new CFunctionCommand([this] {
                            log += "a";
                            invoker.InvokeAsync(Logger("c"), true);
                        }),
                        true);
    invoker.InvokeAsync(Logger("b"), true);
    timer.TickAll();
    EXPECT_EQ(log, "abc");
}

TEST_F(ThreadInvokerSerializer, StopInsideABatchEndsItAfterThatCommandAndKeepsTheRest) {
    invoker.Start();
    invoker.InvokeAsync(Logger("a"), true);
    invoker.InvokeAsync(new CFunctionCommand([this] {
                            log += "s";
                            invoker.Stop();
                        }),
                        true);
    invoker.InvokeAsync(Logger("b"), true);
    // Execute is called directly in place of a timer tick. The batch runs a and s, then sees the
    // stop and leaves b queued, so the later start and tick add only b.
    invoker.Execute(); // the tick that is under way when Stop comes
    EXPECT_EQ(log, "as");
    EXPECT_FALSE(IsRegistered());
    invoker.Start();
    timer.TickAll();
    EXPECT_EQ(log, "asb");
}

TEST_F(ThreadInvokerSerializer, RunsNoBatchWhileStopped) {
    invoker.InvokeAsync(Logger("a"), true);
    // Nothing is registered with the timer before Start, so only a direct call can show that
    // Execute itself refuses to run a batch.
    invoker.Execute();
    EXPECT_EQ(log, "");
}

TEST_F(ThreadInvokerSerializer, DiscardPendingDeletesOwnedCommandsWithoutRunningThem) {
    CTrackedCommand::SCounts counts;
    CTrackedCommand kept(counts);
    invoker.Start();
    invoker.InvokeAsync(new CTrackedCommand(counts), true);
    invoker.InvokeAsync(&kept, false);
    invoker.DiscardPending();
    // Checked before the tick, so the deletion is the work of DiscardPending itself. The borrowed
    // command is dropped from the queue without being deleted, and the tick then finds nothing to
    // run.
    EXPECT_EQ(counts.deletions, 1);
    timer.TickAll();
    EXPECT_EQ(counts.runs, 0);
}

TEST_F(ThreadInvokerSerializer, NewRefreshTimeReRegistersOnlyWhenItDiffersAndWhileRegistered) {
    invoker.SetRefreshTime(20);
    EXPECT_FALSE(IsRegistered());
    invoker.Start();
    EXPECT_EQ(timer.periods[static_cast<ICommand*>(&invoker)], 20);
    // Setting 20 again must leave the timer's call count as it is. The change to 100 adds exactly
    // two calls, which fits taking out the old registration and entering the new one.
    const size_t calls = timer.calls.size();
    invoker.SetRefreshTime(20);
    EXPECT_EQ(timer.calls.size(), calls);
    invoker.SetRefreshTime(100);
    EXPECT_EQ(invoker.GetRefreshTime(), 100);
    EXPECT_EQ(timer.periods[static_cast<ICommand*>(&invoker)], 100);
    EXPECT_EQ(timer.calls.size(), calls + 2);
}

TEST_F(ThreadInvokerSerializer, InvokeSyncGoesStraightToTheInnerInvoker) {
    CTrackedCommand::SCounts counts;
    // The invoker was never started and no tick follows, so the command can only have run through
    // the inner invoker.
    EXPECT_TRUE(invoker.InvokeSync(new CTrackedCommand(counts), true));
    EXPECT_EQ(inner.syncCalls, 1);
    EXPECT_EQ(counts.runs, 1);
    EXPECT_EQ(counts.deletions, 1);
}

TEST(ThreadInvokerSerializerLifetime, DestructionStopsAndDiscardsThePendingCommands) {
    CManualTimerProvider timer;
    CQueueInvoker inner;
    CTrackedCommand::SCounts counts;
    {
        CThreadInvokerSerializer invoker(&inner, &timer);
        invoker.Start();
        invoker.InvokeAsync(new CTrackedCommand(counts), true);
    }
    EXPECT_TRUE(timer.periods.empty());
    EXPECT_EQ(counts.runs, 0);
    EXPECT_EQ(counts.deletions, 1);
}

TEST(ThreadInvokerSerializerThreads, CommandsPostedFromManyThreadsRunInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 100;
    Orvik::System::CMessageLoop loop;
    loop.Start();
    CQueueInvoker inner;
    CThreadInvokerSerializer invoker(&inner, &loop);
    invoker.SetRefreshTime(1);
    invoker.Start();
    // Each poster has its own list, because only the order within one thread is fixed; commands of
    // different threads may interleave freely.
    std::vector<int> seen[kThreads]; // touched by the batches only, on the loop thread
    OrvikTest::CCountSignal ran;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Both t and i are copied, since the command runs later, when the loop variables
                // have moved on or are gone.
                invoker.InvokeAsync(new CFunctionCommand([&, t, i] {
                                        seen[t].push_back(i);
                                        ran.Notify();
                                    }),
                                    true);
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    // All 4 * 100 = 400 commands must have run before the lists are read; the Stop that follows
    // makes sure that the loop thread is done with them.
    ASSERT_TRUE(ran.WaitFor(kThreads * kPerThread));
    invoker.Stop(); // waits for a batch under way
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(seen[t][i], i);
    }
}
