// Tests of the threaded timer with real threads: ticks measured on its worker and delivered to a
// message loop's thread, switched on and off, and deliveries that outlive the timer.
#include "Orvik/System/ThreadedTimer.h"

#include "Orvik/System/MessageLoop.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using Orvik::Core::ICommand;
using Orvik::System::CMessageLoop;
using Orvik::System::CThreadedTimer;
using OrvikTest::CCountSignal;
using OrvikTest::CFunctionCommand;
using OrvikTest::CGate;

namespace {

class ThreadedTimer : public testing::Test {
protected:
    ThreadedTimer() {
        target.Start();
        target.InvokeSync(new CFunctionCommand([this] { targetThread = Orvik::System::GetCurrentThreadId(); }), true);
    }

    // Returns once every delivery posted so far has run on the target.
    void FlushTarget() {
        EXPECT_TRUE(target.InvokeSync(new CFunctionCommand([] {}), true));
    }

    CMessageLoop target;
    DWORD targetThread = 0;
    // A timer command that counts its runs.
    CCountSignal runs;
    CFunctionCommand counter{[this] { runs.Notify(); }};
};

// Passes everything on to another invoker and counts the asynchronous posts.
class CObservedInvoker : public virtual Orvik::System::IThreadInvoker {
public:
    explicit CObservedInvoker(Orvik::System::IThreadInvoker* inner) : m_inner(inner) {}
    bool InvokeSync(ICommand* command, bool takeOwnership) override {
        return m_inner->InvokeSync(command, takeOwnership);
    }
    bool InvokeAsync(ICommand* command, bool takeOwnership) override {
        bool result = m_inner->InvokeAsync(command, takeOwnership);
        posted.Notify();
        return result;
    }

    CCountSignal posted;

private:
    Orvik::System::IThreadInvoker* m_inner;
};

} // namespace

TEST_F(ThreadedTimer, TimersAddedWhileDisabledTickOnTheTargetThreadOnceEnabled) {
    CThreadedTimer timer(&target);
    EXPECT_FALSE(timer.IsEnabled());
    CCountSignal runs;
    std::atomic<bool> onTarget{true};
    CFunctionCommand command([&] {
        if (Orvik::System::GetCurrentThreadId() != targetThread)
            onTarget = false;
        runs.Notify();
    });
    timer.AddTimer(1, &command);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.IsEnabled());
    EXPECT_TRUE(runs.WaitFor(3));
    EXPECT_TRUE(onTarget);
    ICommand* registered = &command;
    timer.RemoveTimer(registered, false);
}

TEST_F(ThreadedTimer, DisablingStopsTheTicksAndEnablingResumesThem) {
    CThreadedTimer timer(&target);
    timer.AddTimer(1, &counter);
    timer.SetEnabled(true);
    ASSERT_TRUE(runs.WaitFor(2));
    timer.SetEnabled(false); // the worker has ended when this returns
    FlushTarget();
    const int runsWhenDisabled = runs.Count();
    FlushTarget(); // nothing can have been posted since
    EXPECT_EQ(runs.Count(), runsWhenDisabled);
    timer.SetEnabled(true);
    EXPECT_TRUE(runs.WaitFor(runsWhenDisabled + 2));
    ICommand* registered = &counter;
    timer.RemoveTimer(registered, false);
}

TEST_F(ThreadedTimer, EnabledChangedEventFiresOnlyOnChanges) {
    CThreadedTimer timer(&target);
    int changes = 0;
    CFunctionCommand onChange([&changes] { ++changes; });
    timer.GetEnabledChangedEvent().AddListener(&onChange);
    timer.SetEnabled(false);
    EXPECT_EQ(changes, 0);
    timer.SetEnabled(true);
    timer.SetEnabled(true);
    EXPECT_EQ(changes, 1);
    timer.SetEnabled(false);
    EXPECT_EQ(changes, 2);
    timer.GetEnabledChangedEvent().RemoveListener(&onChange);
}

TEST_F(ThreadedTimer, DeliveriesQueuedOnTheTargetWhenTheTimerIsDestroyedRunNothing) {
    CGate gate;
    CCountSignal held;
    // The target is busy, so deliveries wait in its queue.
    target.InvokeAsync(new CFunctionCommand([&] {
                           held.Notify();
                           gate.Pass();
                       }),
                       true);
    ASSERT_TRUE(held.WaitFor());
    CObservedInvoker observed(&target);
    auto timer = std::make_unique<CThreadedTimer>(&observed);
    timer->AddTimer(1, &counter);
    timer->SetEnabled(true);
    ASSERT_TRUE(observed.posted.WaitFor());
    timer.reset();
    gate.Open();
    FlushTarget();
    EXPECT_EQ(runs.Count(), 0);
}

TEST_F(ThreadedTimer, RemovingATimerFromTheTargetThreadStopsItsDeliveries) {
    CThreadedTimer timer(&target);
    timer.AddTimer(1, &counter);
    timer.SetEnabled(true);
    ASSERT_TRUE(runs.WaitFor(2));
    target.InvokeSync(new CFunctionCommand([&] {
                          ICommand* registered = &counter;
                          timer.RemoveTimer(registered, false);
                      }),
                      true);
    const int runsWhenRemoved = runs.Count();
    FlushTarget();
    EXPECT_EQ(runs.Count(), runsWhenRemoved); // deliveries still queued found the timer gone
}
