// The surface viewer: axis mapping of a surface and the relay of its events.
#include "Orvik/DataModel/Controls/SurfaceViewer.h"

namespace Orvik::DataModel::Controls {

CSurfaceViewer::CSurfaceViewer(IConstSurfaceObject& surface)
    : m_surface(&surface), m_xConfig(surface.GetInfo().GetXInfo()), m_yConfig(surface.GetInfo().GetYInfo()),
      m_zConfig(surface.GetInfo().GetZInfo()) {
    CParamViewerConfig* configs[] = {&m_xConfig, &m_yConfig, &m_zConfig};
    for (int axis = 0; axis < 3; ++axis) {
        // The configurations stay the same objects while surfaces are exchanged, so their
        // listeners are attached once here and not in Connect.
        configs[axis]->GetConfigChangedEvent().AddListener(&m_configListeners[axis]);
        configs[axis]->GetZoomChangedEvent().AddListener(&m_zoomListeners[axis]);
    }
    Connect(&surface);
}

CSurfaceViewer::~CSurfaceViewer() {
    m_surfaceRelay.Detach(*m_surface);
    CParamViewerConfig* configs[] = {&m_xConfig, &m_yConfig, &m_zConfig};
    for (int axis = 0; axis < 3; ++axis) {
        configs[axis]->GetConfigChangedEvent().RemoveListener(&m_configListeners[axis]);
        configs[axis]->GetZoomChangedEvent().RemoveListener(&m_zoomListeners[axis]);
    }
}

void CSurfaceViewer::Connect(IConstSurfaceObject* surface) {
    if (surface == nullptr)
        return;
    m_surfaceRelay.Detach(*m_surface);
    m_surface = surface;
    m_surfaceRelay.Attach(*m_surface);
    // Each binding raises the viewer's events at once, with m_surface already moved; only the
    // events from the Z binding find all three axes on the new surface.
    m_xConfig.SetParamInfo(m_surface->GetInfo().GetXInfo());
    m_yConfig.SetParamInfo(m_surface->GetInfo().GetYInfo());
    m_zConfig.SetParamInfo(m_surface->GetInfo().GetZInfo());
}

// Runs for a change on any axis. A zoom change arrives as zoom-changed first, then
// configuration-changed and changed from here.
void CSurfaceViewer::OnConfigChanged() {
    m_configChangedEvent.Notify();
    m_changedEvent.Notify();
}

float CSurfaceViewer::ZPositionAt(float xPosition, float yPosition, bool clamp) const {
    const float x = m_xConfig.PositionToValue(xPosition);
    const float y = m_yConfig.PositionToValue(yPosition);
    // The surface is sampled in param values, not positions: on continuous linear 0 to 10 axes,
    // positions 0.5 and 0.2 read f(5, 2), and a result of 25 on a 0 to 100 Z axis returns 0.25.
    const float z = m_surface->GetValue().GetValue(x, y);
    return m_zConfig.ValueToPosition(z, clamp);
}

void CSurfaceViewer::ResetPositionsCounts() {
    // Each axis notifies only if its count really changes, so a reset raises changedEvent between
    // zero and three times.
    m_xConfig.ResetPositionsCount();
    m_yConfig.ResetPositionsCount();
    m_zConfig.ResetPositionsCount();
}

} // namespace Orvik::DataModel::Controls
