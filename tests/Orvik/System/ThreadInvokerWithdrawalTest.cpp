// Tests of withdrawing one command's postings from the batching thread invoker: between batches,
// from inside a batch, owned and borrowed postings.
#include "Orvik/System/ThreadInvokerSerializer.h"

#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

using Orvik::Core::ICommand;
using Orvik::System::CThreadInvokerSerializer;
using OrvikTest::CFunctionCommand;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CQueueInvoker;
using OrvikTest::CTrackedCommand;

namespace {

class InvokerWithdrawal : public testing::Test {
protected:
    void SetUp() override { invoker.Start(); }

    CManualTimerProvider withdrawalTimer;
    CQueueInvoker withdrawalInner;
    CThreadInvokerSerializer invoker{&withdrawalInner, &withdrawalTimer};
};

} // namespace

TEST_F(InvokerWithdrawal, TakesBackEveryPostingOfTheCommandAndKeepsTheOthersInOrder) {
    CTrackedCommand::SCounts withdrawnCounts;
    CTrackedCommand borrowed(withdrawnCounts);
    std::string log;
    invoker.InvokeAsync(new CFunctionCommand([&log] { log += "a"; }), true);
    invoker.InvokeAsync(&borrowed, false);
    invoker.InvokeAsync(new CFunctionCommand([&log] { log += "b"; }), true);
    invoker.InvokeAsync(&borrowed, false);
    invoker.WithdrawPending(&borrowed);
    withdrawalTimer.TickAll();
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(withdrawnCounts.runs.load(), 0);
    EXPECT_EQ(withdrawnCounts.deletions.load(), 0); // borrowed: left alone
}

TEST_F(InvokerWithdrawal, DeletesAnOwnedPostingWithoutRunningIt) {
    CTrackedCommand::SCounts ownedCounts;
    auto* owned = new CTrackedCommand(ownedCounts);
    invoker.InvokeAsync(owned, true);
    invoker.WithdrawPending(owned);
    EXPECT_EQ(ownedCounts.deletions.load(), 1);
    withdrawalTimer.TickAll();
    EXPECT_EQ(ownedCounts.runs.load(), 0);
}

// A command of a batch withdraws a posting further on in the same batch: it does not run.
TEST_F(InvokerWithdrawal, WorksFromInsideABatchOnTheRestOfThatBatch) {
    CTrackedCommand::SCounts laterCounts;
    CTrackedCommand later(laterCounts);
    invoker.InvokeAsync(new CFunctionCommand([this, &later] { invoker.WithdrawPending(&later); }), true);
    invoker.InvokeAsync(&later, false);
    withdrawalTimer.TickAll();
    EXPECT_EQ(laterCounts.runs.load(), 0);
    // The invoker goes on with what is posted next.
    invoker.InvokeAsync(&later, false);
    withdrawalTimer.TickAll();
    EXPECT_EQ(laterCounts.runs.load(), 1);
}

TEST_F(InvokerWithdrawal, ACommandThatWasNeverPostedChangesNothing) {
    CTrackedCommand::SCounts otherCounts;
    CTrackedCommand other(otherCounts);
    CTrackedCommand stranger(otherCounts);
    invoker.InvokeAsync(&other, false);
    invoker.WithdrawPending(&stranger);
    withdrawalTimer.TickAll();
    EXPECT_EQ(otherCounts.runs.load(), 1);
}
