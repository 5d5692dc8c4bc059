// Tests of the window thread invokers: refused jobs, jobs run on the window's thread (waited for or
// queued), discarded jobs, foreign messages, the hidden-window invoker and jobs from other threads.
#include "Orvik/GUI/WindowThreadInvoker.h"

#include "Orvik/GUI/WindowClassManager.h"

#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace Orvik::GUI;

namespace {

// Counts its runs and deletions (and, when asked, its deletions without a run); an action runs on
// each Execute.
class CInvokerTestCommand : public Orvik::Core::ICommand {
public:
    // The counters are held by reference and have to outlive the command, including one that is
    // still queued when a test ends.
    CInvokerTestCommand(std::atomic<int>& runs, std::atomic<int>& deletions, std::function<void()> action = {})
        : m_runs(runs), m_deletions(deletions), m_action(std::move(action)) {}
    // A command on the stack counts its deletion here as well, so checks on the counter come
    // before the end of its scope. Deletions without a run are counted only if a counter was
    // given.
    ~CInvokerTestCommand() override {
        ++m_deletions;
        if (!m_ran && m_unrunDeletions != nullptr)
            ++*m_unrunDeletions;
    }
    void Execute() override {
        // Set before the action runs, so a command deleted from within its own action would still
        // count as run.
        m_ran = true;
        ++m_runs;
        if (m_action)
            m_action();
    }
    // Returns the command itself so that the call can be chained onto its creation. It has to
    // happen before the command is handed over, as another thread may run or delete it from then
    // on.
    CInvokerTestCommand* CountUnrunDeletionsIn(std::atomic<int>& unrunDeletions) {
        m_unrunDeletions = &unrunDeletions;
        return this;
    }

private:
    // Atomic, because commands are created on worker threads, run on the window's thread and may
    // be deleted on either.
    std::atomic<int>& m_runs;
    std::atomic<int>& m_deletions;
    std::function<void()> m_action;
    std::atomic<int>* m_unrunDeletions = nullptr;
    bool m_ran = false;
};

// A window whose procedure hands the invoke message to its invoker first, as a native widget's
// pre-processing does; what the invoker refuses reaches the window's own handling.
class ThreadInvokers : public GUITest::CGUIWindowTest {
protected:
    ThreadInvokers() {
        // Installed before the window is created. Until target is set, the handle comparison lets
        // the messages of creation through to their normal handling.
        hook = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != kInvokeMessage || window != target)
                return std::nullopt;
            // Runs ahead of the invoker, so a test can discard the job or destroy the window at
            // the moment its message arrives.
            if (beforeJob)
                beforeJob(window);
            // With routeJobs off the invoker does not see the message at all. A true answer means
            // that the message was the invoker's, which includes jobs discarded in the meantime.
            if (routeJobs && invoker.HandleInvokeMessage(wParam, lParam)) {
                ++acceptedMessages;
                return 0;
            }
            ++ownHandlingMessages;
            return 0;
        };
        target = TopLevel(WS_POPUP);
        invoker.SetTargetWindow(target);
    }
    // The derived destructor runs before the base fixture's, so the invoker has let go of the
    // window by the time the base cleans up.
    ~ThreadInvokers() override { invoker.SetTargetWindow(nullptr); }

    // Returns a raw pointer because ownership depends on the call: with true the invoker deletes
    // the command, even if it refuses the job; with false the caller keeps it.
    CInvokerTestCommand* NewCommand(std::function<void()> action = {}) {
        return new CInvokerTestCommand(runs, deletions, std::move(action));
    }

    // Runs the work on another thread while this (the window's) thread retrieves and dispatches its
    // messages; `onMessage` runs after each dispatched message.
    void RunOnWorkersWhilePumping(int workers, const std::function<void(int)>& work,
                                  const std::function<void()>& onMessage = {}) {
        // GetMessageA blocks while the queue is empty. The last worker to finish posts an empty
        // message to this window, which wakes the loop to look at the count again.
        HWND wake = TopLevel(WS_POPUP);
        std::atomic<int> running{workers};
        std::vector<std::thread> threads;
        for (int index = 0; index < workers; ++index) {
            threads.emplace_back([&, index] {
                work(index);
                if (--running == 0)
                    PostMessageA(wake, WM_NULL, 0, 0);
            });
        }
        MSG message;
        // The count is tested first, so the loop does not block once the workers are done. It also
        // ends on a quit request (0) or an error (-1).
        while (running.load() != 0 && GetMessageA(&message, nullptr, 0, 0) > 0) {
            DispatchMessageA(&message);
            if (onMessage)
                onMessage();
        }
        for (std::thread& thread : threads)
            thread.join();
        // Jobs that were queued but not dispatched when the loop ended run here, so callers can
        // check final counts.
        Platform::Desktop::PumpUntilIdle();
    }

    CWin32WindowThreadInvoker invoker;
    HWND target = nullptr;
    // Off simulates a window that ignores the invoke message.
    bool routeJobs = true;
    std::function<void(HWND)> beforeJob;
    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    // Plain numbers are enough for these two, as the hook runs on the window's thread.
    int acceptedMessages = 0;
    int ownHandlingMessages = 0;
};

TEST_F(ThreadInvokers, RefuseJobsWithoutALiveTarget) {
    enum class ETargetCase { NeverSet, Cleared, Destroyed, NoOwner };
    for (ETargetCase targetCase :
         {ETargetCase::NeverSet, ETargetCase::Cleared, ETargetCase::Destroyed, ETargetCase::NoOwner}) {
        SCOPED_TRACE(static_cast<int>(targetCase));
        std::unique_ptr<CWin32ThreadInvokerBase> refusing;
        if (targetCase == ETargetCase::NoOwner) {
            refusing = std::make_unique<CWin32ThreadInvoker>(nullptr);
        } else {
            auto windowInvoker = std::make_unique<CWin32WindowThreadInvoker>();
            if (targetCase == ETargetCase::Cleared) {
                windowInvoker->SetTargetWindow(target);
                windowInvoker->SetTargetWindow(nullptr);
            } else if (targetCase == ETargetCase::Destroyed) {
                // The window is destroyed before the invoker hears of it, so the handle is
                // non-null but no longer names a window.
                HWND gone = TopLevel(WS_POPUP);
                DestroyWindow(gone);
                windowInvoker->SetTargetWindow(gone);
            }
            refusing = std::move(windowInvoker);
        }
        // The cases share the fixture's counters, so each one starts from zero.
        runs = 0;
        deletions = 0;
        EXPECT_FALSE(refusing->InvokeSync(NewCommand(), true));
        EXPECT_FALSE(refusing->InvokeAsync(NewCommand(), true));
        EXPECT_EQ(deletions, 2) << "offered commands are deleted";
        // The test keeps ownership through the smart pointer. If the invoker deleted a borrowed
        // command, the count would rise above 2.
        std::unique_ptr<CInvokerTestCommand> kept(NewCommand());
        EXPECT_FALSE(refusing->InvokeSync(kept.get(), false));
        EXPECT_FALSE(refusing->InvokeAsync(kept.get(), false));
        EXPECT_EQ(deletions, 2) << "borrowed commands are left alone";
        EXPECT_FALSE(refusing->InvokeSync(nullptr, true));
        // Gives a job that was queued in spite of the refusal the chance to run and be noticed.
        Platform::Desktop::PumpUntilIdle();
        EXPECT_EQ(runs, 0);
    }
}

TEST_F(ThreadInvokers, SyncOnTheWindowsThreadRunsBeforeReturning) {
    EXPECT_TRUE(invoker.InvokeSync(NewCommand(), true));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deletions, 1);
    // Lent with false, so the second run raises runs to 2 while deletions stays at 1.
    CInvokerTestCommand borrowed(runs, deletions);
    EXPECT_TRUE(invoker.InvokeSync(&borrowed, false));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThreadInvokers, AsyncJobsRunInCallOrderOnTheWindowsLoop) {
    std::vector<int> order;
    EXPECT_TRUE(invoker.InvokeAsync(NewCommand([&] { order.push_back(1); }), true));
    EXPECT_TRUE(invoker.InvokeAsync(NewCommand([&] { order.push_back(2); }), true));
    EXPECT_TRUE(order.empty()) << "queued, not run";
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(deletions, 2);
}

TEST_F(ThreadInvokers, ClearPendingDeletesQueuedJobsUnrunAndTheirMessagesTouchNothing) {
    for (int job = 0; job < 3; ++job)
        ASSERT_TRUE(invoker.InvokeAsync(NewCommand(), true));
    CInvokerTestCommand borrowed(runs, deletions);
    ASSERT_TRUE(invoker.InvokeAsync(&borrowed, false));
    // Four jobs are pending. The three owned ones are deleted at once and the borrowed one is
    // merely forgotten, hence 3 deletions.
    invoker.ClearPending();
    EXPECT_EQ(deletions, 3);
    // The four messages are still in the queue and refer to jobs that are gone. The invoker has to
    // recognise them as its own without reaching for the jobs.
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(acceptedMessages, 4) << "stale jobs are still the invoker's messages";
    EXPECT_EQ(ownHandlingMessages, 0);
}

TEST_F(ThreadInvokers, AFailedPostLeavesTheJobPendingUntilCleared) {
    Platform::Desktop::FailNextPosts(1);
    // False does not mean here that the command was deleted: it stays with the invoker until
    // ClearPending. A caller that deleted it after the refusal would cause a second deletion.
    EXPECT_FALSE(invoker.InvokeAsync(NewCommand(), true));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(deletions, 0) << "waits in the pending set";
    invoker.ClearPending();
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThreadInvokers, MessagesWithoutTheMarkerReachTheWindowsOwnHandling) {
    ASSERT_TRUE(invoker.InvokeAsync(NewCommand(), true));
    // The message is only looked at and stays in the queue. Its wParam identifies the pending job
    // and its lParam is the marker, which is checked against the literal number.
    MSG queued{};
    ASSERT_TRUE(PeekMessageA(&queued, target, kInvokeMessage, kInvokeMessage, PM_NOREMOVE));
    EXPECT_EQ(queued.lParam, 0x12D687);
    // First the right job with a wrong marker, then the right marker with no job: both halves have
    // to fit before the invoker takes a message.
    SendMessageA(target, kInvokeMessage, queued.wParam, 5);
    SendMessageA(target, kInvokeMessage, 0, kInvokeMarker);
    EXPECT_EQ(ownHandlingMessages, 2);
    EXPECT_EQ(runs, 0) << "the pending record was not touched";
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThreadInvokers, AJobMayInvokeSynchronouslyOnTheSameInvoker) {
    std::vector<int> order;
    bool innerAnswer = false;
    EXPECT_TRUE(invoker.InvokeSync(NewCommand([&] {
                                       order.push_back(1);
                                       // The inner call has to finish while the outer job is still
                                       // running, which gives the order 1, 2, 3. An invoker that
                                       // held a non-recursive lock around a job would hang here.
                                       innerAnswer = invoker.InvokeSync(NewCommand([&] { order.push_back(2); }), true);
                                       order.push_back(3);
                                   }),
                                   true));
    EXPECT_TRUE(innerAnswer);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(deletions, 2);
}

TEST_F(ThreadInvokers, SyncAnswersTrueOnlyWhenTheJobRan) {
    enum class EUnrunCase { WindowIgnoresIt, DiscardedOnArrival, WindowDestroyedOnArrival };
    for (EUnrunCase unrun :
         {EUnrunCase::WindowIgnoresIt, EUnrunCase::DiscardedOnArrival, EUnrunCase::WindowDestroyedOnArrival}) {
        SCOPED_TRACE(static_cast<int>(unrun));
        runs = 0;
        deletions = 0;
        // Routing is on only for the discarded job, whose message does reach the invoker but finds
        // nothing pending. In the other two cases the invoker is not asked.
        routeJobs = unrun == EUnrunCase::DiscardedOnArrival;
        if (unrun == EUnrunCase::DiscardedOnArrival)
            beforeJob = [this](HWND) { invoker.ClearPending(); };
        if (unrun == EUnrunCase::WindowDestroyedOnArrival)
            beforeJob = [](HWND window) { DestroyWindow(window); };
        // In all three cases the send returns without a run. InvokeSync then has to notice that
        // the job is still unrun and answer false.
        EXPECT_FALSE(invoker.InvokeSync(NewCommand(), true));
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(deletions, 1) << "taken back and deleted once";
        invoker.ClearPending();
        EXPECT_EQ(deletions, 1) << "nothing left pending";
        beforeJob = nullptr;
        // The last case destroyed the window, so the fixture gets a new one and the invoker a live
        // target.
        if (!IsWindow(target)) {
            target = TopLevel(WS_POPUP);
            invoker.SetTargetWindow(target);
        }
    }
}

TEST_F(ThreadInvokers, SyncFromAnotherThreadWaitsForTheWindowsThread) {
    const DWORD windowThread = GetCurrentThreadId();
    std::atomic<DWORD> ranOn{0};
    std::atomic<bool> answer{false};
    // -1 is not a possible count, so a value that was not written would show. It is read directly
    // after InvokeSync returns, before any later run could hide a call that did not wait.
    std::atomic<int> runsWhenAnswered{-1};
    RunOnWorkersWhilePumping(1, [&](int) {
        answer = invoker.InvokeSync(NewCommand([&] { ranOn = GetCurrentThreadId(); }), true);
        runsWhenAnswered = runs.load();
    });
    EXPECT_TRUE(answer);
    EXPECT_EQ(runsWhenAnswered, 1) << "ran before InvokeSync returned";
    EXPECT_EQ(ranOn, windowThread);
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThreadInvokers, SyncFromAnotherThreadTakesBackAJobWhoseWindowWentWhileItWaited) {
    // The message arrives, but the window destroys itself and the job is not run. The waiting
    // thread has to be released, take its job back and delete it once.
    routeJobs = false;
    beforeJob = [](HWND window) { DestroyWindow(window); };
    // Starts as true, so the false below must have come from InvokeSync.
    std::atomic<bool> answer{true};
    RunOnWorkersWhilePumping(1, [&](int) { answer = invoker.InvokeSync(NewCommand(), true); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(deletions, 1);
    invoker.ClearPending();
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThreadInvokers, AsyncJobsFromSeveralThreadsRunInEachThreadsOrder) {
    constexpr int kPostingThreads = 4;
    constexpr int kJobsPerThread = 200;
    std::vector<std::vector<int>> seen(kPostingThreads); // touched on the window's thread only
    std::atomic<int> refused{0};
    RunOnWorkersWhilePumping(kPostingThreads, [&](int thread) {
        for (int job = 0; job < kJobsPerThread; ++job) {
            // The thread and job numbers are captured by value, as both variables have moved on by
            // the time the job runs. Refusals are counted and checked later on the test's own
            // thread.
            if (!invoker.InvokeAsync(NewCommand([&seen, thread, job] { seen[thread].push_back(job); }), true))
                ++refused;
        }
    });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(runs, kPostingThreads * kJobsPerThread);
    EXPECT_EQ(deletions, kPostingThreads * kJobsPerThread);
    for (const std::vector<int>& jobs : seen) {
        ASSERT_EQ(jobs.size(), static_cast<std::size_t>(kJobsPerThread));
        // Order is checked within one posting thread; how the jobs of different threads interleave
        // is left open.
        for (int job = 0; job < kJobsPerThread; ++job)
            EXPECT_EQ(jobs[job], job);
    }
}

TEST_F(ThreadInvokers, ClearPendingWhileJobsAreInFlightRunsOrDeletesEachOnce) {
    // Jobs are discarded while their messages are queued: by the window's thread between messages,
    // and by a job that each posting thread sends halfway (which runs before the queued ones, unless
    // it is discarded itself).
    constexpr int kPostingThreads = 3;
    constexpr int kJobsPerThread = 300;
    std::atomic<int> unrunDeletions{0};
    std::atomic<int> clearingJobsRun{0};
    std::atomic<int> clearingJobsAnsweredRun{0};
    int dispatched = 0;
    RunOnWorkersWhilePumping(
        kPostingThreads,
        [&](int) {
            for (int job = 0; job < kJobsPerThread; ++job) {
                invoker.InvokeAsync(NewCommand()->CountUnrunDeletionsIn(unrunDeletions), true);
                // Reached once per thread, at job 150, so there are three clearing jobs among the
                // 900 ordinary ones.
                if (job == kJobsPerThread / 2) {
                    // The clearing command has counters of its own, which keeps it out of the
                    // totals checked at the end.
                    std::atomic<int> clearingDeletions{0};
                    // It lives on this thread's stack and is lent to the invoker. InvokeSync must
                    // therefore not return while the window's thread can still reach it, whether
                    // it ran or was discarded.
                    CInvokerTestCommand clearing(clearingJobsRun, clearingDeletions, [&] { invoker.ClearPending(); });
                    if (invoker.InvokeSync(&clearing, false))
                        ++clearingJobsAnsweredRun;
                }
            }
        },
        [&] {
            // Clears after every seventh dispatched message, so that discarding falls between
            // messages that are still queued.
            if (++dispatched % 7 == 0)
                invoker.ClearPending();
        });
    // Discards what may still be pending, so that the totals below account for all jobs.
    invoker.ClearPending();
    EXPECT_EQ(clearingJobsAnsweredRun, clearingJobsRun) << "a clearing job discarded by another answers false";
    constexpr int kJobs = kPostingThreads * kJobsPerThread;
    EXPECT_EQ(deletions, kJobs) << "every job deleted exactly once";
    // The two numbers vary from run to run, but their sum has to be 3 * 300 = 900: a job that was
    // both run and counted as discarded, or neither, would change it.
    EXPECT_EQ(runs + unrunDeletions, kJobs) << "each job either ran or was discarded";
}

class HiddenWindowInvoker : public GUITest::CGUIWindowTest {
protected:
    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
};

TEST_F(HiddenWindowInvoker, RunsJobsThroughAHiddenWindowOwnedByTheGivenWindow) {
    HWND owner = TopLevel();
    CWin32ThreadInvoker hidden(owner);
    HWND window = hidden.GetHiddenWindow();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(hidden.GetTargetWindow(), window);

    Platform::Desktop::SWindowInfo info;
    ASSERT_TRUE(Platform::Desktop::DescribeWindow(window, info));
    const std::string className = MakeWindowClassName(kThreadInvokerWindowClassSuffix);
    EXPECT_EQ(info.className, className);
    // An exact comparison: the window is disabled and has no other style bit, so it is neither
    // visible nor a child.
    EXPECT_EQ(info.style, WS_DISABLED);
    EXPECT_EQ(info.exStyle, 0u);
    EXPECT_EQ(info.owner, owner);
    EXPECT_EQ(info.text, "");
    EXPECT_EQ(info.windowRect.right - info.windowRect.left, 0);
    EXPECT_EQ(info.windowRect.bottom - info.windowRect.top, 0);
    // The class was registered through the class manager, which keeps a record of it under the
    // same name.
    EXPECT_TRUE(CWin32WindowClassManager::GetInstance().IsRecorded(className.c_str()));

    EXPECT_TRUE(hidden.InvokeSync(new CInvokerTestCommand(runs, deletions), true));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(hidden.InvokeAsync(new CInvokerTestCommand(runs, deletions), true));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(deletions, 2);
    // 5 is not the marker, so the message is no job and falls through to default handling.
    EXPECT_EQ(SendMessageA(window, kInvokeMessage, 0, 5), 0) << "a foreign invoke message gets the default answer";
}

TEST_F(HiddenWindowInvoker, DestructionDestroysTheWindowAndDiscardsQueuedJobs) {
    // Held by pointer so that the test decides when the invoker is destroyed, while a job is still
    // queued.
    auto hidden = std::make_unique<CWin32ThreadInvoker>(TopLevel());
    HWND window = hidden->GetHiddenWindow();
    ASSERT_TRUE(hidden->InvokeAsync(new CInvokerTestCommand(runs, deletions), true));
    hidden.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(deletions, 1);
    // Dispatches whatever the destroyed window may have left in the queue, to show that the
    // discarded job does not run after all.
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(runs, 0);
}

TEST_F(HiddenWindowInvoker, RefusesJobsOnceItsOwnerIsGone) {
    HWND owner = TopLevel();
    CWin32ThreadInvoker hidden(owner);
    // The invoker object lives on with the handle of a window that is gone, so it has to test the
    // handle and not merely compare it with null.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(hidden.GetHiddenWindow())) << "owned windows go with their owner";
    EXPECT_FALSE(hidden.InvokeAsync(new CInvokerTestCommand(runs, deletions), true));
    EXPECT_EQ(deletions, 1);
}

TEST_F(HiddenWindowInvoker, AClassRegisteredEarlierServesTheNextInvoker) {
    HWND owner = TopLevel();
    CWin32ThreadInvoker first(owner);
    // The first invoker still exists and has registered the class. Registering the same name again
    // would fail, so the second has to use the class that is there and still get a working window.
    CWin32ThreadInvoker second(owner);
    EXPECT_TRUE(IsWindow(second.GetHiddenWindow()));
    EXPECT_TRUE(second.InvokeSync(new CInvokerTestCommand(runs, deletions), true));
    EXPECT_EQ(runs, 1);
}

} // namespace
