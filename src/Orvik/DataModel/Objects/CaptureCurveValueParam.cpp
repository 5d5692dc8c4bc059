// The curve value param.
#include "Orvik/DataModel/Objects/CaptureCurveValueParam.h"

namespace Orvik::DataModel::Objects {

namespace {
// Computes curve(x) from two replaceable sources, each registered with the base under its own
// place number, and keeps the description in step with the curve's Y axis by listening to the
// curve's info event.
enum : int { kCurveSourcePlace, kCurveXPlace, kCurvePlaceCount };
} // namespace

CCaptureCurveValueParam::CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* xParam)
    : CCaptureValueParam(kCurvePlaceCount) {
    SetCurve(curve);
    SetXParam(xParam);
}

// Runs while m_infoCommand still exists, so the curve's event is not left holding a pointer to a
// destroyed listener.
CCaptureCurveValueParam::~CCaptureCurveValueParam() { Disconnect(); }

void CCaptureCurveValueParam::SetCurve(IConstCaptureCurve* curve) {
    // Leaves the old curve's event before the pointer is overwritten; setting the same curve again
    // therefore does not register the listener twice.
    if (m_curve != nullptr)
        m_curve->GetInfo().GetInfoChangedEvent().RemoveListener(&m_infoCommand);
    m_curve = curve;
    PlaceSource(kCurveSourcePlace, curve);
    // With null the description stays as the last curve left it, and GetValue then returns that
    // description's default.
    if (curve != nullptr) {
        m_info.CopyFrom(curve->GetInfo().GetYInfo());
        curve->GetInfo().GetInfoChangedEvent().AddListener(&m_infoCommand);
    }
}

void CCaptureCurveValueParam::SetXParam(IConstCaptureParam* xParam) {
    m_xParam = xParam;
    PlaceSource(kCurveXPlace, xParam);
}

void CCaptureCurveValueParam::Disconnect() {
    SetCurve(nullptr);
    SetXParam(nullptr);
}

float CCaptureCurveValueParam::GetValue() const {
    if (m_curve == nullptr || m_xParam == nullptr)
        return m_info.GetDefault();
    return ComputeOnce([this] { return m_curve->GetValue().GetValue(m_xParam->GetValue()); });
}

void CCaptureCurveValueParam::OnCurveInfoChanged() {
    if (m_curve != nullptr)
        m_info.CopyFrom(m_curve->GetInfo().GetYInfo());
}

} // namespace Orvik::DataModel::Objects
