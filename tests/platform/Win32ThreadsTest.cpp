// Tests of the event and thread stand-ins: reset semantics, thread handles that many threads wait
// on, opening threads by id, and handles that stay invalid once closed.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Starts threads whose end the test decides: ProbeThread notes its id in the probe it is given,
// blocks on the release event and then returns the probe's result. A test can therefore inspect a
// thread that is certainly still running, set the event and wait for the end. The probe lives on
// the test's stack while the thread uses it, so the thread has to be released and waited for
// before the probe goes out of scope. The event tests need no probe and use local events, some
// with std::thread waiters.
struct SThreadProbe {
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr); // the thread ends once this is set
    std::atomic<DWORD> seenId{0};
    // Not atomic, so it has to be set before CreateThread starts the reader.
    DWORD result = 0;
    ~SThreadProbe() { CloseHandle(release); }
};

DWORD ProbeThread(LPVOID parameter) {
    auto* probe = static_cast<SThreadProbe*>(parameter);
    probe->seenId = GetCurrentThreadId();
    WaitForSingleObject(probe->release, INFINITE);
    return probe->result;
}

DWORD ReturnAtOnce(LPVOID) { return 7; }

} // namespace

TEST(Win32Events, AutoResetEventIsConsumedByTheWaitItReleases) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    // A timeout of 0 only polls the state, so an unsignalled event reports WAIT_TIMEOUT without
    // blocking.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Win32Events, ManualResetEventStaysSignalledUntilReset) {
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // The wait before this one must not have consumed the signal, or this one would never return.
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 1), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Win32Events, OneSetOfAnAutoResetEventReleasesOneWaitingThread) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i) {
        waiters.emplace_back([&] {
            EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
            ++released;
            released.notify_all();
        });
    }
    // It does not matter whether a waiter is already blocked: the event stays signalled until one
    // wait takes it.
    SetEvent(event);
    // Blocks until one waiter has counted itself. Without this, the second SetEvent could hit an
    // event that is still signalled; the two sets would then count as one, and the other waiter
    // would hang in join.
    released.wait(0);
    // The signal went to that one waiter: nothing is left for a further wait.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    SetEvent(event);
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released, 2);
    CloseHandle(event);
}

TEST(Win32Events, ManualResetEventReleasesEveryWaitingThread) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] { EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0); });
    // Threads that reach their wait only after this call pass too, since nothing resets the event.
    SetEvent(event);
    for (std::thread& waiter : waiters)
        waiter.join();
    CloseHandle(event);
}

TEST(Win32Events, NamedEventsAreRefused) { EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "shared"), nullptr); }

TEST(Win32Handles, ClosedHandleFailsEveryCall) {
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(Win32Handles, EventCallsOnAThreadHandleFail) {
    HANDLE thread = CreateThread(nullptr, 0, &ReturnAtOnce, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The handle is valid but names a thread, so the kind of object has to be checked as well as
    // the handle.
    EXPECT_FALSE(SetEvent(thread));
    EXPECT_FALSE(ResetEvent(thread));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST(Win32Threads, RunsTheEntryPointAndReportsItsResultAsExitCode) {
    SThreadProbe probe;
    probe.result = 42;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &ProbeThread, &probe, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    // The query succeeds for a running thread too, so success alone does not mean it has ended.
    // The thread cannot have ended yet, because release is not set.
    EXPECT_EQ(exitCode, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    SetEvent(probe.release);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // Read only after the wait, when the thread has surely stored its id; it must match the id
    // CreateThread handed out.
    EXPECT_EQ(probe.seenId, id);
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 42u);
    CloseHandle(thread);
}

TEST(Win32Threads, ThreadHandleCanBeWaitedOnByManyThreadsAndManyTimes) {
    SThreadProbe probe;
    HANDLE thread = CreateThread(nullptr, 0, &ProbeThread, &probe, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
            // The second wait passes at once, because an ended thread stays signalled, unlike an
            // auto-reset event.
            EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        });
    }
    SetEvent(probe.release);
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST(Win32Threads, OpensAThreadByIdWhileItRunsOrAHandleIsOpen) {
    SThreadProbe probe;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &ProbeThread, &probe, 0, &id);
    ASSERT_NE(thread, nullptr);
    HANDLE opened = OpenThread(SYNCHRONIZE, FALSE, id);
    ASSERT_NE(opened, nullptr);
    // Each open gives a handle of its own that has to be closed separately; closing this one
    // leaves the first usable.
    EXPECT_NE(opened, thread);
    SetEvent(probe.release);
    EXPECT_EQ(WaitForSingleObject(opened, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(opened));

    // Ended, but a handle is still open: it can be opened again.
    HANDLE reopened = OpenThread(SYNCHRONIZE, FALSE, id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(WaitForSingleObject(reopened, 0), WAIT_OBJECT_0);
    CloseHandle(reopened);
    // This is the last handle: the first opened one and the reopened one are already closed, so
    // the id no longer leads to a thread.
    CloseHandle(thread);
    // Ended and no handle left: the thread is gone.
    EXPECT_EQ(OpenThread(SYNCHRONIZE, FALSE, id), nullptr);
}

TEST(Win32Threads, ThreadsNotMadeByCreateThreadCannotBeOpened) {
    // The calling thread is real and has a valid id, but it did not come from CreateThread.
    EXPECT_EQ(OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId()), nullptr);
    EXPECT_EQ(OpenThread(SYNCHRONIZE, FALSE, 0), nullptr);
}

TEST(Win32Threads, ClosingTheOnlyHandleLetsTheThreadRunToItsEnd) {
    SThreadProbe probe;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &ProbeThread, &probe, 0, &id);
    ASSERT_NE(thread, nullptr);
    // Taken before the first handle is closed, so that the test can still wait for the thread,
    // which uses the probe on this stack.
    HANDLE opened = OpenThread(SYNCHRONIZE, FALSE, id);
    EXPECT_TRUE(CloseHandle(thread));
    SetEvent(probe.release);
    EXPECT_EQ(WaitForSingleObject(opened, INFINITE), WAIT_OBJECT_0);
    CloseHandle(opened);
}

TEST(Win32Threads, TerminateThreadIsRefusedAndTheThreadRunsOn) {
    SThreadProbe probe;
    HANDLE thread = CreateThread(nullptr, 0, &ProbeThread, &probe, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_FALSE(TerminateThread(thread, 0));
    DWORD exitCode = 0;
    GetExitCodeThread(thread, &exitCode);
    // The refused call must leave no exit code behind: had the thread been ended, this would read
    // 0.
    EXPECT_EQ(exitCode, STILL_ACTIVE);
    SetEvent(probe.release);
    // Keeps the probe alive until the thread has read its result.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST(Win32Threads, SuspendedStartIsNotSupported) {
    constexpr DWORD kCreateSuspended = 0x4;
    // An unsupported flag yields no handle, rather than a thread that runs at once.
    EXPECT_EQ(CreateThread(nullptr, 0, &ReturnAtOnce, nullptr, kCreateSuspended, nullptr), nullptr);
}

TEST(Win32Threads, EveryThreadHasItsOwnStableNonZeroId) {
    DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    DWORD other = 0;
    // Joined within the statement, so the id is written before it is compared.
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);
}
