// Timers measured on one thread and run on another: each tick of the source provider is handed
// to the target thread's invoker, and ticks are dropped while a delivery is still pending.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/ThreadInvoker.h"
#include "Orvik/System/TimerProvider.h"

#include <memory>
#include <unordered_map>

namespace Orvik::System {

// Adapters run on the source's thread; the user's commands run on the target's thread. Adding
// and removing timers is meant for the target's thread (as are the commands, which may do it);
// from another thread it waits until a command that runs on the target has returned.
class CTimerWithThreadSynchronization : public virtual ITimerProvider {
public:
    // Stands for one user command on the source: posts a delivery at every tick, unless the
    // previous one has not run yet; after so many dropped ticks it posts all the same.
    class CThreadSyncCommandAdapter : public virtual Core::ICommand {
    public:
        // Ticks dropped in a row before a further delivery is posted regardless.
        static constexpr int kMaxSkippedTicks = 16;

        CThreadSyncCommandAdapter(Core::ICommand* command, CTimerWithThreadSynchronization* owner);
        // On the source's thread.
        void Execute() override;
        // The posted delivery has reached the target.
        void SetReady();

    private:
        Core::ICommand* m_command; // the user's, borrowed
        CTimerWithThreadSynchronization* m_owner;
        bool m_ready = true; // no delivery pending; under the lock
        CCriticalSection m_lock;
        int m_skipped = 0; // ticks dropped since the last delivery; source's thread only
    };

    // Both are borrowed and must outlive this timer.
    CTimerWithThreadSynchronization(ITimerProvider* source, IThreadInvoker* target);
    // Takes every adapter off the source, waiting for a tick in progress. Deliveries still queued
    // on the target find the timer gone and do nothing.
    ~CTimerWithThreadSynchronization() override;
    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

    // Adding a command again changes its period. A null command is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override;

    // A delivery on the target's thread: runs the command unless its timer was removed meanwhile.
    void OnTargetThreadTick(Core::ICommand* command);

private:
    class CPostedTick;
    // What a posted delivery holds instead of the timer itself, so that it can outlive the timer.
    struct SAnchor {
        CCriticalSection lock; // held while a delivery runs; guards the owner and the adapters
        CTimerWithThreadSynchronization* owner;
    };

    // Hands a delivery of the command to the target; on the source's thread.
    void PostTick(Core::ICommand* command);

    ITimerProvider* m_source;
    IThreadInvoker* m_target;
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> m_adapters; // owned; under the anchor's lock
    std::shared_ptr<SAnchor> m_anchor;
};

} // namespace Orvik::System
