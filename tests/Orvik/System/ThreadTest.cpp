// Tests of the framework's threads: ids, exit codes, restarts, waits by id and the refused
// termination.
#include "Orvik/System/Thread.h"

#include "Orvik/System/Event.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Orvik::System::CCommandThread;
using Orvik::System::CEvent;
using Orvik::System::CThread;
using OrvikTest::CFunctionCommand;

namespace {

// Shared by a test and the thread it starts, so it must outlive that thread. The plain fields are
// set before Start; those written while the thread runs are atomic.
struct SRun {
    CEvent release; // the thread function returns once this is set
    std::atomic<int> runs{0};
    std::atomic<bool> knewItself{false};
    CThread* thread = nullptr;
    bool result = true;
};

// Needs run->thread set before the start, as it is used without a null check. The run is counted
// before the wait, so runs goes up even while release is still unset.
bool RunOnce(void* userData) {
    auto* run = static_cast<SRun*>(userData);
    run->knewItself = run->thread->IsCurrentThread();
    ++run->runs;
    run->release.Wait();
    return run->result;
}

// Meaningful only after a wait for the thread, since a running thread reports STILL_ACTIVE instead
// of a result.
DWORD ExitCodeOf(HANDLE thread) {
    DWORD exitCode = 0;
    GetExitCodeThread(thread, &exitCode);
    return exitCode;
}

} // namespace

TEST(Thread, NeverStartedThreadIsNotCurrentOnAnyThread) {
    SRun run;
    CThread thread(&RunOnce, &run);
    EXPECT_EQ(thread.GetThreadId(), 0u);
    EXPECT_FALSE(thread.IsCurrentThread());
    bool currentElsewhere = true;
    std::thread([&] { currentElsewhere = thread.IsCurrentThread(); }).join();
    EXPECT_FALSE(currentElsewhere);
}

TEST(Thread, KnowsItselfFromTheStartAndEndsWithTheFunctionsResult) {
    for (bool result : {true, false}) {
        SCOPED_TRACE(result);
        SRun run;
        run.result = result;
        CThread thread(&RunOnce, &run);
        run.thread = &thread;
        HANDLE handle = thread.Start();
        ASSERT_NE(handle, nullptr);
        EXPECT_NE(thread.GetThreadId(), 0u);
        EXPECT_FALSE(thread.IsCurrentThread());
        run.release.Set();
        EXPECT_EQ(thread.Wait(-1), WAIT_OBJECT_0);
        EXPECT_TRUE(run.knewItself);
        // The function's bool becomes the exit code: true gives 1 and false gives 0. The handle
        // from Start is still usable here, after the wait.
        EXPECT_EQ(ExitCodeOf(handle), result ? 1u : 0u);
    }
}

TEST(Thread, StartsAgainAfterItFinishedWithANewThread) {
    SRun run;
    // Set once for two runs, so the test relies on the event staying set after the first run has
    // passed its wait.
    run.release.Set();
    CThread thread(&RunOnce, &run);
    run.thread = &thread;
    thread.Start();
    ASSERT_EQ(thread.Wait(-1), WAIT_OBJECT_0);
    // Read before the second Start, which replaces the id.
    DWORD firstId = thread.GetThreadId();
    thread.Start();
    ASSERT_EQ(thread.Wait(-1), WAIT_OBJECT_0);
    EXPECT_NE(thread.GetThreadId(), firstId);
    EXPECT_EQ(run.runs, 2);
}

TEST(Thread, WaitTimesOutWhileTheThreadRuns) {
    SRun run;
    CThread thread(&RunOnce, &run);
    run.thread = &thread;
    thread.Start();
    // A wait of 0 only polls. The thread cannot have ended, because its function returns only
    // after release is set.
    EXPECT_EQ(thread.Wait(0), WAIT_TIMEOUT);
    run.release.Set();
    EXPECT_EQ(thread.Wait(-1), WAIT_OBJECT_0);
}

TEST(Thread, TerminationIsRefused) {
    SRun run;
    CThread thread(&RunOnce, &run);
    run.thread = &thread;
    thread.Start();
    EXPECT_FALSE(thread.Terminate());
    // The thread still finishes in the normal way afterwards, so the refused call left it
    // unharmed.
    run.release.Set();
    EXPECT_EQ(thread.Wait(-1), WAIT_OBJECT_0);
    EXPECT_EQ(run.runs, 1);
}

TEST(CommandThread, RunsItsCommandOnceAndEndsWithExitCodeZero) {
    // A plain int is enough, as it is read only after the wait for the thread has succeeded.
    int runs = 0;
    CCommandThread thread(new CFunctionCommand([&] { ++runs; }));
    HANDLE handle = thread.Start();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(thread.Wait(-1), WAIT_OBJECT_0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ExitCodeOf(handle), 0u);
}

TEST(ThreadIds, WaitForThreadReturnsOnceThatThreadHasEnded) {
    SRun run;
    CThread thread(&RunOnce, &run);
    run.thread = &thread;
    thread.Start();
    std::atomic<bool> ranWhenWaitReturned{false};
    std::thread waiter([&] {
        // This wait goes by id alone, on a third thread, and records whether the function had run
        // by the time it returned.
        Orvik::System::WaitForThread(thread.GetThreadId());
        ranWhenWaitReturned = run.runs == 1;
    });
    run.release.Set();
    waiter.join();
    EXPECT_TRUE(ranWhenWaitReturned);
    // Polling with 0 succeeds only if the thread has already ended, so this adds no waiting of its
    // own.
    EXPECT_EQ(thread.Wait(0), WAIT_OBJECT_0);
}

TEST(ThreadIds, WaitForThreadWithAnIdThatCannotBeOpenedReturnsAtOnce) {
    // There is nothing to expect here: a call that blocked, such as a thread waiting for its own
    // end, would hang the test.
    Orvik::System::WaitForThread(0);
    Orvik::System::WaitForThread(Orvik::System::GetCurrentThreadId());
}

TEST(ThreadIds, CurrentIdIsTheCallersOwn) {
    DWORD mine = Orvik::System::GetCurrentThreadId();
    DWORD other = 0;
    // The join comes before other is read, and the calling thread is still alive, so the two ids
    // must differ.
    std::thread([&] { other = Orvik::System::GetCurrentThreadId(); }).join();
    EXPECT_TRUE(Orvik::System::IsSameThread(mine, Orvik::System::GetCurrentThreadId()));
    EXPECT_FALSE(Orvik::System::IsSameThread(mine, other));
}
