// The param animator.
#include "Orvik/DataModel/Objects/CaptureParamAnimation.h"

#include <algorithm>

namespace Orvik::DataModel::Objects {

// Holds the value written by callers and lets a time link carry the animated param towards it.
// Writes enter through SetValue, are clamped and announced, and the link, connected to the
// animator as its source, moves its destination. In the other direction, outside changes to the
// animated param come back through a listener and become the animator's value. The link holds the
// only pointer to the animated param, so it is asked for it each time and may answer null.
CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider* timers) : m_link(timers) {
    m_link.SetEnabled(true);
}

CCaptureParamAnimation::~CCaptureParamAnimation() { Disconnect(); }

void CCaptureParamAnimation::Connect(ICaptureParam* animated) {
    Disconnect();
    if (animated == nullptr)
        return;
    // Comes before SetValue, which clamps to this range.
    m_info.CopyFrom(animated->GetInfo());
    m_link.ConnectDestination(animated);
    SetValue(animated->GetValue()); // level with it before the link listens
    m_link.Connect(this);
    animated->GetValueChangedEvent().AddListener(&m_followCommand);
    animated->GetInfo().GetInfoChangedEvent().AddListener(&m_copyInfoCommand);
}

void CCaptureParamAnimation::Disconnect() {
    // The listeners come off first: once the link lets go, the param can no longer be reached.
    if (ICaptureParam* animated = m_link.GetDestination()) {
        animated->GetValueChangedEvent().RemoveListener(&m_followCommand);
        animated->GetInfo().GetInfoChangedEvent().RemoveListener(&m_copyInfoCommand);
    }
    m_link.Disconnect();
}

void CCaptureParamAnimation::SetValue(float value) {
    // Up while the listeners run, so a write they cause on the animated param is not read back as
    // an outside change.
    m_writing = true;
    if (value != m_value) {
        m_value = ClampToRange(value, m_info);
        m_valueChangedEvent.Notify();
    }
    m_writing = false;
}

void CCaptureParamAnimation::BeginCapture() {
    if (m_capturing)
        return;
    m_capturing = true;
    m_beginCaptureEvent.Notify();
}

void CCaptureParamAnimation::EndCapture() {
    if (!m_capturing)
        return;
    m_capturing = false;
    m_endCaptureEvent.Notify();
}

void CCaptureParamAnimation::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // m_duration survives disabling: with 250 stored, a SetDuration(400) while disabled reaches
    // the link only on enabling.
    m_link.SetDuration(enabled ? m_duration : 0);
    m_enabledChangedEvent.Notify();
}

void CCaptureParamAnimation::SetDuration(int milliseconds) {
    m_duration = std::max(milliseconds, 0);
    if (m_enabled)
        m_link.SetDuration(m_duration);
}

// Others moved the animated param: the animator takes the value, so the link finds the param at
// its target and the running animation ends where the others put it.
void CCaptureParamAnimation::OnAnimatedValueChanged() {
    ICaptureParam* animated = m_link.GetDestination();
    if (animated != nullptr && !m_writing && !m_link.IsStepping())
        SetValue(animated->GetValue());
}

void CCaptureParamAnimation::OnAnimatedInfoChanged() {
    if (ICaptureParam* animated = m_link.GetDestination())
        m_info.CopyFrom(animated->GetInfo());
}

} // namespace Orvik::DataModel::Objects
