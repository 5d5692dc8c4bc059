// The timer proxies' common tick.
#include "Orvik/DataModel/CaptureTimerProxyBase.h"

namespace Orvik::DataModel {

CCaptureTimerProxyBase::CCaptureTimerProxyBase(Core::IConstCapture& sourceCapture,
                                               Core::IValueChangedEventProvider& sourceValue,
                                               System::ITimerProvider* timers)
    : m_sourceCapture(&sourceCapture), m_sourceValue(&sourceValue), m_timer(timers, &m_timerCommand) {
    m_sourceCapture->GetBeginCaptureEvent().AddListener(&m_beginCaptureListener);
    m_sourceCapture->GetEndCaptureEvent().AddListener(&m_endCaptureListener);
    m_sourceValue->GetValueChangedEvent().AddListener(&m_valueChangedListener);
    // The capture state before the first tick, which may come at once on the provider's thread.
    const bool capturing = m_sourceCapture->IsCapturing();
    m_deliveredCapturing.store(capturing);
    m_sourceCapturing.store(capturing);
}

// The timer goes first, so that no tick runs while the proxy comes apart.
void CCaptureTimerProxyBase::Detach() {
    if (!m_attached)
        return;
    m_attached = false;
    m_timer.Unregister();
    m_sourceCapture->GetBeginCaptureEvent().RemoveListener(&m_beginCaptureListener);
    m_sourceCapture->GetEndCaptureEvent().RemoveListener(&m_endCaptureListener);
    m_sourceValue->GetValueChangedEvent().RemoveListener(&m_valueChangedListener);
}

void CCaptureTimerProxyBase::OnTimer() {
    if (!m_active.load())
        return;
    const bool sourceCapturing = m_sourceCapturing.load();
    const bool changed = m_deliveredCapturing.exchange(sourceCapturing) != sourceCapturing;
    if (changed && sourceCapturing)
        m_beginCaptureEvent.Notify();
    UpdateProxyValue();
    // Read again: a value listener may have begun a gesture on the proxy, which then goes on.
    if (changed && !m_deliveredCapturing.load())
        m_endCaptureEvent.Notify();
}

void CCaptureTimerProxyBase::SetRefreshTime(int milliseconds) {
    m_timer.SetPeriod(milliseconds);
    m_refreshTime = milliseconds;
}

} // namespace Orvik::DataModel
