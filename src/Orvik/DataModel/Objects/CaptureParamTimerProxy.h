// Param timer proxies: a param changed on another thread (the audio side's inputs and outputs),
// shown to the editor with its notifications gathered and delivered on the ticks of a refresh
// timer, at most one of each kind per tick. The writable proxy passes edits straight through.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectProxy.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/TimerRegistration.h"
#include "Orvik/System/TimerProvider.h"

#include <atomic>

namespace Orvik::DataModel::Objects {

// The source's events may fire on any thread: they only store to atomic flags. Everything else,
// the proxy's own events included, runs on the timer provider's thread (or, for the writable
// proxy's edits, on the caller's). The source (never null) and the provider must outlive the proxy.
class CConstCaptureParamTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>> {
public:
    using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;

    static constexpr int kDefaultRefreshTime = 50; // ms

    CConstCaptureParamTimerProxy(IConstCaptureParam* source, System::ITimerProvider* timers);
    ~CConstCaptureParamTimerProxy() override;
    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
    CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;

    // The source's value and description, read at call time.
    float GetValue() const override { return m_source->GetValue(); }
    const IConstParamInfo& GetInfo() const override { return m_source->GetInfo(); }
    IConstParamInfo& GetInfo() override { return m_source->GetInfo(); }

    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    // The capture state delivered so far, not the source's.
    bool IsCapturing() const override { return m_deliveredCapturing.load(); }

    // Fires the value-changed event when the source changed since the last delivery.
    void UpdateProxyValue() override;
    // The timer goes on at the new period (at least 1 ms with the provider); the value given is
    // what GetRefreshTime returns.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

    // A paused proxy keeps gathering and delivers at the first tick after it is resumed.
    bool IsPaused() const { return !m_active.load(); }
    void SetPaused(bool paused) { m_active.store(!paused); }

protected:
    // One tick: the begin of a gesture, then a pending value change, then the end of a gesture.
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

    IConstCaptureParam* m_source;
    Core::TCommand<CConstCaptureParamTimerProxy> m_valueChangedListener{
        this, &CConstCaptureParamTimerProxy::OnSourceValueChanged};
    Core::TCommand<CConstCaptureParamTimerProxy> m_timerCommand{this, &CConstCaptureParamTimerProxy::RunTimer};
    Core::TCommand<CConstCaptureParamTimerProxy> m_beginCaptureListener{
        this, &CConstCaptureParamTimerProxy::OnSourceBeginCapture};
    Core::TCommand<CConstCaptureParamTimerProxy> m_endCaptureListener{
        this, &CConstCaptureParamTimerProxy::OnSourceEndCapture};
    std::atomic<bool> m_active{true};
    int m_refreshTime = kDefaultRefreshTime;
    CTimerRegistration m_timer;
};

// Edits go to the source at once and are notified at once, exactly once: the source's own
// synchronous notifications leave the flags at the state already delivered, so no tick repeats
// them. Edits are accepted and notified also while the proxy is paused.
class CCaptureParamTimerProxy : public CConstCaptureParamTimerProxy,
                                public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                                                         TICaptureObject<float, IConstParamInfo>> {
public:
    using ICaptureParam = TICaptureObject<float, IConstParamInfo>;

    CCaptureParamTimerProxy(ICaptureParam* source, System::ITimerProvider* timers)
        : CConstCaptureParamTimerProxy(source, timers), m_writableSource(source) {}

    void SetValue(float value) override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    ICaptureParam* m_writableSource;
};

} // namespace Orvik::DataModel::Objects
