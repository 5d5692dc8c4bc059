// Commands posted from other threads, run in one batch on each tick of a refresh timer: the
// command invoker of a skin window's model, which runs on the window's thread.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/ThreadInvoker.h"
#include "Orvik/System/TimerProvider.h"

#include <atomic>
#include <deque>

namespace Orvik::System {

// Any thread may post; batches run on the timer's thread, between Start and Stop, and never hold
// the queue lock while a command runs. The owner stops it and discards what is pending before
// the objects those commands refer to go away.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual IThreadInvokerWithdrawal,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime {
public:
    // Both are borrowed. Refresh time 50 ms, not registered.
    CThreadInvokerSerializer(IThreadInvoker* inner, ITimerProvider* timer);
    // Stops, then deletes the pending owned commands without running them.
    ~CThreadInvokerSerializer() override;
    CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
    CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

    // Registers with the timer: batches run from its next tick on.
    void Start();
    // Unregisters; a batch under way ends after the command that runs now.
    void Stop();

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

    // Queues the command for the next batch.
    bool InvokeAsync(Core::ICommand* command, bool takeOwnership) override;
    // Handed straight to the inner invoker.
    bool InvokeSync(Core::ICommand* command, bool takeOwnership) override;

    // One batch: runs the queued commands in posting order, also those posted while it runs.
    void Execute() override;

    // Deletes every pending command (owned ones) without running it; waits for a batch under way.
    void DiscardPending();
    // Takes every queued posting of one command out of the queue, also from inside a batch: a
    // posting further on in the batch under way then does not run either.
    void WithdrawPending(Core::ICommand* command) override;

private:
    std::deque<Core::TOwnership<Core::ICommand>> m_queue; // in posting order
    ITimerProvider* m_timer;
    IThreadInvoker* m_inner;
    CCriticalSection m_queueLock;
    CCriticalSection m_batchLock;
    int m_refreshTime = 50;
    std::atomic<bool> m_registered{false};
};

} // namespace Orvik::System
