// Param timer proxies.
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"

#include "Orvik/DataModel/Objects/ProxyValueHolders.h"

namespace Orvik::DataModel::Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(IConstCaptureParam* source, System::ITimerProvider* timers)
    : CCaptureTimerProxyBase(*source, *source, timers), m_source(source) {
    StartTimer();
}

void CConstCaptureParamTimerProxy::UpdateProxyValue() {
    if (TakePendingChange())
        m_valueChangedEvent.Notify();
}

void CCaptureParamTimerProxy::SetValue(float value) {
    const float old = m_writableSource->GetValue();
    const bool wasPending = m_valuePending.load();
    m_writableSource->SetValue(value);
    m_valuePending.store(false);
    // Looked at again once the flag is down: a change that came between the write and the clearing
    // would otherwise go unannounced. A source that clamps gives one more, harmless, announcement.
    if (ParamValuesDiffer(m_writableSource->GetValue(), value))
        m_valuePending.store(true);
    if (ParamValuesDiffer(old, value) || wasPending)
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
