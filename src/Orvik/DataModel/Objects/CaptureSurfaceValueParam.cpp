// The surface value param.
#include "Orvik/DataModel/Objects/CaptureSurfaceValueParam.h"

namespace Orvik::DataModel::Objects {

namespace {
// Computes a param at each read by sampling a surface at two other params. The setters keep the
// typed pointers used for reading in step with the base class's places, which pass on the sources'
// changes and captures. The three places fill the base class's limit of 3.
enum : int { kSurfaceSourcePlace, kSurfaceXPlace, kSurfaceYPlace, kSurfacePlaceCount };
} // namespace

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* xParam,
                                                     IConstCaptureParam* yParam)
    : CCaptureValueParam(kSurfacePlaceCount) {
    SetSurface(surface);
    SetXParam(xParam);
    SetYParam(yParam);
}

// Needed here: the base destructor empties the places but knows nothing of the listener on the
// surface's description.
CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam() { Disconnect(); }

void CCaptureSurfaceValueParam::SetSurface(IConstCaptureSurface* surface) {
    // Taken off before the pointer is overwritten, or the old surface would go on calling this
    // param.
    if (m_surface != nullptr)
        m_surface->GetInfo().GetInfoChangedEvent().RemoveListener(&m_infoCommand);
    m_surface = surface;
    PlaceSource(kSurfaceSourcePlace, surface);
    if (surface != nullptr) {
        m_info.CopyFrom(surface->GetInfo().GetZInfo());
        surface->GetInfo().GetInfoChangedEvent().AddListener(&m_infoCommand);
    }
}

void CCaptureSurfaceValueParam::SetXParam(IConstCaptureParam* xParam) {
    m_xParam = xParam;
    PlaceSource(kSurfaceXPlace, xParam);
}

void CCaptureSurfaceValueParam::SetYParam(IConstCaptureParam* yParam) {
    m_yParam = yParam;
    PlaceSource(kSurfaceYPlace, yParam);
}

void CCaptureSurfaceValueParam::Disconnect() {
    SetSurface(nullptr);
    SetXParam(nullptr);
    SetYParam(nullptr);
}

float CCaptureSurfaceValueParam::GetValue() const {
    if (m_surface == nullptr || m_xParam == nullptr || m_yParam == nullptr)
        return m_info.GetDefault();
    // The guard matters when the param feeds itself: as its own x param with a default of 0.5, the
    // inner read gives 0.5 and the result is surface(0.5, y).
    return ComputeOnce([this] { return m_surface->GetValue().GetValue(m_xParam->GetValue(), m_yParam->GetValue()); });
}

void CCaptureSurfaceValueParam::OnSurfaceInfoChanged() {
    if (m_surface != nullptr)
        m_info.CopyFrom(m_surface->GetInfo().GetZInfo());
}

} // namespace Orvik::DataModel::Objects
