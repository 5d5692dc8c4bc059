// Tests of the synchronised timer with a hand-driven source and a target whose thread is
// "blocked" (deliveries wait until the test runs them): dropped ticks, removed timers, and
// deliveries that outlive the timer.
#include "Orvik/System/TimerWithThreadSynchronization.h"

#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

using Orvik::Core::ICommand;
using Orvik::System::CTimerWithThreadSynchronization;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CQueueInvoker;
using OrvikTest::CTrackedCommand;

namespace {

// The timer under test sits between a source and a target that are both worked by hand.
// source.TickAll() plays the timer thread and makes the timer post deliveries into target.queue;
// target.RunAll() plays the target's thread and runs them, which reaches the user's command.
// Keeping the two steps apart lets a test drop ticks, remove a command or destroy the timer while
// a delivery is still waiting.
class TimerWithThreadSynchronization : public testing::Test {
protected:
    CManualTimerProvider source;
    CQueueInvoker target;
    // Declared before the command, whose destructor still raises the deletion count.
    CTrackedCommand::SCounts counts;
    CTrackedCommand command{counts};
    // Held by pointer so that a test can destroy it midway. Being declared last, it otherwise goes
    // first, while the source and target it was given still exist.
    std::unique_ptr<CTimerWithThreadSynchronization> timer =
        std::make_unique<CTimerWithThreadSynchronization>(&source, &target);
};

} // namespace

TEST_F(TimerWithThreadSynchronization, BlockedTargetGetsOneDeliveryThenSixteenDroppedTicksThenAnother) {
    timer->AddTimer(10, &command);
    source.TickAll();
    EXPECT_EQ(target.queue.size(), 1u);
    // The first delivery has not run yet, so these ticks must add nothing to the queue. The
    // assertion stops at the first tick that breaks this and names it.
    for (int dropped = 1; dropped <= CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::kMaxSkippedTicks;
         ++dropped) {
        source.TickAll();
        ASSERT_EQ(target.queue.size(), 1u) << "tick " << dropped << " after the first delivery";
    }
    source.TickAll(); // the 17th tick after the first delivery
    EXPECT_EQ(target.queue.size(), 2u);
    // Runs both waiting deliveries, and each runs the command once, which gives 2.
    target.RunAll();
    EXPECT_EQ(counts.runs, 2);
    // Delivered: the next tick posts at once.
    source.TickAll();
    EXPECT_EQ(target.queue.size(), 1u);
    target.RunAll();
    EXPECT_EQ(counts.runs, 3);
}

TEST_F(TimerWithThreadSynchronization, DeliveryRunsTheCommandAndMakesTheTimerReadyAgain) {
    timer->AddTimer(10, &command);
    for (int round = 1; round <= 3; ++round) {
        source.TickAll();
        EXPECT_EQ(target.queue.size(), 1u);
        // Running the delivery before the next tick clears the pending state, so no round loses a
        // tick and the run count equals the round.
        target.RunAll();
        EXPECT_EQ(counts.runs, round);
    }
}

TEST_F(TimerWithThreadSynchronization, TickPostedBeforeTheTimerWasRemovedRunsNothing) {
    timer->AddTimer(10, &command);
    source.TickAll();
    // RemoveTimer takes a reference to the pointer, so it needs a variable; with deleteIt false
    // that variable must come back unchanged.
    ICommand* removed = &command;
    timer->RemoveTimer(removed, false);
    EXPECT_EQ(removed, &command);
    EXPECT_TRUE(source.periods.empty());
    // The delivery is still in the target's queue and does get executed, but it must find its
    // timer gone and leave the command alone.
    target.RunAll();
    EXPECT_EQ(counts.runs, 0);
    EXPECT_EQ(counts.deletions, 0);
}

TEST_F(TimerWithThreadSynchronization, TickPostedBeforeTheTimerWasDestroyedRunsNothing) {
    timer->AddTimer(10, &command);
    source.TickAll();
    // The queue owns the delivery, so it outlives the timer and may not rely on the timer's
    // memory.
    timer.reset();
    EXPECT_TRUE(source.periods.empty());
    target.RunAll(); // must not reach the destroyed timer
    EXPECT_EQ(counts.runs, 0);
}

TEST_F(TimerWithThreadSynchronization, CommandMayDestroyTheTimerFromItsOwnDelivery) {
    int runs = 0;
    // The reset happens while the delivery is still on the call stack, so once the command
    // returns, the delivery must not touch the timer again.
    OrvikTest::CFunctionCommand destroyer([&] {
        ++runs;
        timer.reset();
    });
    timer->AddTimer(10, &destroyer);
    source.TickAll();
    target.RunAll();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(timer, nullptr);
    EXPECT_TRUE(source.periods.empty());
}

TEST_F(TimerWithThreadSynchronization, AddingACommandAgainChangesItsPeriod) {
    timer->AddTimer(10, &command);
    timer->AddTimer(20, &command);
    ASSERT_EQ(source.periods.size(), 1u);
    // The source holds the timer's adapter and not the command itself, so the entry is read by
    // position. One entry with 20 means that the second call replaced the period.
    EXPECT_EQ(source.periods.begin()->second, 20);
    // A null command is ignored and registers nothing.
    timer->AddTimer(10, nullptr);
    EXPECT_EQ(source.periods.size(), 1u);
}

TEST_F(TimerWithThreadSynchronization, RemoveWithDeleteItDeletesTheUsersCommand) {
    ICommand* owned = new CTrackedCommand(counts);
    timer->AddTimer(10, owned);
    timer->RemoveTimer(owned, true);
    EXPECT_EQ(owned, nullptr);
    // The fixture's command shares these counts but is still alive, so the one deletion is that of
    // the owned command.
    EXPECT_EQ(counts.deletions, 1);
    EXPECT_TRUE(source.periods.empty());
}

TEST_F(TimerWithThreadSynchronization, DestructionTakesEveryAdapterOffTheSource) {
    CTrackedCommand other(counts);
    timer->AddTimer(10, &command);
    timer->AddTimer(30, &other);
    EXPECT_EQ(source.periods.size(), 2u);
    timer.reset();
    EXPECT_TRUE(source.periods.empty());
    // Both commands belong to the test; destroying the timer takes down its adapters and leaves
    // them undeleted.
    EXPECT_EQ(counts.deletions, 0);
}
