// What the timer proxies share, whatever the kind of their source: listeners that only raise
// flags, a tick on the editor's refresh timer that announces what the flags gathered (begin of a
// gesture, value change, end of a gesture), pausing, and the refresh period.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/CaptureObjectProxy.h"
#include "Orvik/DataModel/TimerRegistration.h"
#include "Orvik/System/TimerProvider.h"

#include <atomic>

namespace Orvik::DataModel {

// The source's events may fire on any thread: they only store to atomic flags. Everything else,
// the proxy's own events included, runs on the timer provider's thread (or on the caller's, for
// UpdateProxyValue and a writable proxy's edits). The source and the provider outlive the proxy.
class CCaptureTimerProxyBase : public virtual Core::IValueChangedEventProvider,
                               public virtual Core::IConstCapture,
                               public virtual IProxyValueUpdate,
                               public virtual Core::IRefreshTime {
public:
    static constexpr int kDefaultRefreshTime = 50; // ms

    ~CCaptureTimerProxyBase() override { Detach(); }
    CCaptureTimerProxyBase(const CCaptureTimerProxyBase&) = delete;
    CCaptureTimerProxyBase& operator=(const CCaptureTimerProxyBase&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    // The capture state announced so far, not the source's.
    bool IsCapturing() const override { return m_deliveredCapturing.load(); }

    // The timer goes on at the new period (at least 1 ms with the provider, which rounds it as it
    // does); the value given is what GetRefreshTime returns.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

    // A paused proxy keeps gathering and announces at the first tick after it is resumed.
    bool IsPaused() const { return !m_active.load(); }
    void SetPaused(bool paused) { m_active.store(!paused); }

protected:
    // Listens to the source's begin-capture, end-capture and value-changed events and takes its
    // capture state; the timer starts with StartTimer, once the derived proxy is complete.
    CCaptureTimerProxyBase(Core::IConstCapture& sourceCapture, Core::IValueChangedEventProvider& sourceValue,
                           System::ITimerProvider* timers);

    void StartTimer() { m_timer.SetPeriod(kDefaultRefreshTime); }
    // Stops the timer, then takes the listeners off the source; the derived destructor calls it
    // first, so that nothing reaches a proxy that comes apart. Later calls do nothing.
    void Detach();
    // Clears the value change pending and tells whether it was set.
    bool TakePendingChange() { return m_valuePending.exchange(false); }

    // One tick: the begin of a gesture, then a pending value change (UpdateProxyValue), then the
    // end of a gesture.
    virtual void OnTimer();

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    std::atomic<bool> m_deliveredCapturing{false};
    std::atomic<bool> m_sourceCapturing{false};
    std::atomic<bool> m_valuePending{false};

private:
    void OnSourceValueChanged() { m_valuePending.store(true); }
    void OnSourceBeginCapture() { m_sourceCapturing.store(true); }
    void OnSourceEndCapture() { m_sourceCapturing.store(false); }
    void RunTimer() { OnTimer(); }

    Core::IConstCapture* m_sourceCapture;
    Core::IValueChangedEventProvider* m_sourceValue;
    Core::TCommand<CCaptureTimerProxyBase> m_valueChangedListener{this, &CCaptureTimerProxyBase::OnSourceValueChanged};
    Core::TCommand<CCaptureTimerProxyBase> m_timerCommand{this, &CCaptureTimerProxyBase::RunTimer};
    Core::TCommand<CCaptureTimerProxyBase> m_beginCaptureListener{this, &CCaptureTimerProxyBase::OnSourceBeginCapture};
    Core::TCommand<CCaptureTimerProxyBase> m_endCaptureListener{this, &CCaptureTimerProxyBase::OnSourceEndCapture};
    std::atomic<bool> m_active{true};
    int m_refreshTime = kDefaultRefreshTime;
    CTimerRegistration m_timer;
    bool m_attached = true;
};

} // namespace Orvik::DataModel
