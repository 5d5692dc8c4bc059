// Timers measured on a worker thread of their own and run on the thread of a given invoker,
// switched on and off as a whole: the editor's precise refresh timers.
#pragma once

#include "Orvik/Core/Enable.h"
#include "Orvik/System/MTEventProvider.h"
#include "Orvik/System/MessageLoop.h"
#include "Orvik/System/ThreadInvoker.h"
#include "Orvik/System/TimerProvider.h"
#include "Orvik/System/TimerWithThreadSynchronization.h"

#include <atomic>

namespace Orvik::System {

// Disabled at construction, without a worker thread; timers added before it is enabled start to
// tick when it is enabled. Enabling starts the worker, disabling stops it (waiting for it).
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable {
public:
    // The invoker is borrowed and must outlive the timer.
    explicit CThreadedTimer(IThreadInvoker* target);
    // The event, then the synchronised timer (off the worker), then the worker loop (stopped).
    ~CThreadedTimer() override = default;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled.load(); }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }

private:
    IThreadInvoker* m_target;
    CMessageLoop m_loop;
    CTimerWithThreadSynchronization m_synchronizedTimer;
    std::atomic<bool> m_enabled{false};
    CMTEventProvider m_enabledChangedEvent;
};

} // namespace Orvik::System
