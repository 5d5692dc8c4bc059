// The curve viewer: axis mapping of a curve and the relay of its events.
#include "Orvik/DataModel/Controls/CurveViewer.h"

namespace Orvik::DataModel::Controls {

CCurveViewer::CCurveViewer(IConstCurveObject& curve)
    : m_curve(&curve), m_xConfig(curve.GetInfo().GetXInfo()), m_yConfig(curve.GetInfo().GetYInfo()) {
    // Subscribed before Connect below, so the axis bindings it makes already reach
    // OnConfigChanged.
    m_xConfig.GetConfigChangedEvent().AddListener(&m_xConfigListener);
    m_yConfig.GetConfigChangedEvent().AddListener(&m_yConfigListener);
    m_xConfig.GetZoomChangedEvent().AddListener(&m_xZoomListener);
    m_yConfig.GetZoomChangedEvent().AddListener(&m_yZoomListener);
    // m_curve already holds this curve, so the detach inside Connect has a valid object and finds
    // nothing to remove.
    Connect(&curve);
}

CCurveViewer::~CCurveViewer() {
    m_curveRelay.Detach(*m_curve);
    m_xConfig.GetConfigChangedEvent().RemoveListener(&m_xConfigListener);
    m_yConfig.GetConfigChangedEvent().RemoveListener(&m_yConfigListener);
    m_xConfig.GetZoomChangedEvent().RemoveListener(&m_xZoomListener);
    m_yConfig.GetZoomChangedEvent().RemoveListener(&m_yZoomListener);
}

void CCurveViewer::Connect(IConstCurveObject* curve) {
    if (curve == nullptr)
        return;
    // Must run before m_curve is overwritten: the relay keeps no record of its object, and the old
    // curve would go on firing into this viewer. Reconnecting the same curve still leaves one
    // subscription.
    m_curveRelay.Detach(*m_curve);
    m_curve = curve;
    m_curveRelay.Attach(*m_curve);
    // Listeners run by this step see the new curve with the Y axis not yet rebound; the last
    // Notify comes once both match.
    m_xConfig.SetParamInfo(m_curve->GetInfo().GetXInfo());
    m_yConfig.SetParamInfo(m_curve->GetInfo().GetYInfo());
    m_changedEvent.Notify();
}

void CCurveViewer::OnConfigChanged() {
    m_configChangedEvent.Notify();
    m_changedEvent.Notify();
}

void CCurveViewer::SetVertical(bool vertical) {
    if (vertical == m_vertical)
        return;
    // Stored before the events, so their listeners read the new orientation.
    m_vertical = vertical;
    OnConfigChanged();
}

// Goes from X position to X value, curve value, then Y position; clamp affects only the last step.
float CCurveViewer::XPositionToYPosition(float xPosition, bool clamp) const {
    const float x = m_xConfig.PositionToValue(xPosition);
    const float y = m_curve->GetValue().GetValue(x);
    return m_yConfig.ValueToPosition(y, clamp);
}

void CCurveViewer::ResetPositionsCounts() {
    m_xConfig.ResetPositionsCount();
    m_yConfig.ResetPositionsCount();
}

} // namespace Orvik::DataModel::Controls
