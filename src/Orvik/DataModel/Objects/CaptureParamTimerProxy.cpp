// Param timer proxies.
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"

namespace Orvik::DataModel::Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(IConstCaptureParam* source, System::ITimerProvider* timers)
    : m_source(source), m_timer(timers, &m_timerCommand) {
    m_source->GetBeginCaptureEvent().AddListener(&m_beginCaptureListener);
    m_source->GetEndCaptureEvent().AddListener(&m_endCaptureListener);
    m_source->GetValueChangedEvent().AddListener(&m_valueChangedListener);
    // The capture state before the first tick, which may come at once on the provider's thread.
    const bool capturing = m_source->IsCapturing();
    m_deliveredCapturing.store(capturing);
    m_sourceCapturing.store(capturing);
    m_timer.SetPeriod(kDefaultRefreshTime);
}

// The timer goes first, so that no tick runs while the proxy comes apart.
CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy() {
    m_timer.Unregister();
    m_source->GetBeginCaptureEvent().RemoveListener(&m_beginCaptureListener);
    m_source->GetEndCaptureEvent().RemoveListener(&m_endCaptureListener);
    m_source->GetValueChangedEvent().RemoveListener(&m_valueChangedListener);
}

void CConstCaptureParamTimerProxy::OnTimer() {
    if (!m_active.load())
        return;
    const bool sourceCapturing = m_sourceCapturing.load();
    const bool changed = m_deliveredCapturing.exchange(sourceCapturing) != sourceCapturing;
    if (changed && sourceCapturing)
        m_beginCaptureEvent.Notify();
    UpdateProxyValue();
    if (changed && !sourceCapturing)
        m_endCaptureEvent.Notify();
}

void CConstCaptureParamTimerProxy::UpdateProxyValue() {
    if (m_valuePending.exchange(false))
        m_valueChangedEvent.Notify();
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int milliseconds) {
    m_timer.SetPeriod(milliseconds);
    m_refreshTime = milliseconds;
}

void CCaptureParamTimerProxy::SetValue(float value) {
    const float old = m_writableSource->GetValue();
    const bool wasPending = m_valuePending.load();
    m_writableSource->SetValue(value);
    m_valuePending.store(false);
    if (value != old || wasPending)
        m_valueChangedEvent.Notify();
}

void CCaptureParamTimerProxy::BeginCapture() {
    const bool wasCapturing = m_deliveredCapturing.exchange(true);
    m_writableSource->BeginCapture();
    if (!wasCapturing)
        m_beginCaptureEvent.Notify();
}

void CCaptureParamTimerProxy::EndCapture() {
    const bool wasCapturing = m_deliveredCapturing.exchange(false);
    m_writableSource->EndCapture();
    if (wasCapturing)
        m_endCaptureEvent.Notify();
}

} // namespace Orvik::DataModel::Objects
