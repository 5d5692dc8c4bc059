// A curve's recent history as a surface.
#include "Orvik/DataModel/Objects/CaptureSurfaceFromCurveOverTime.h"

#include "Orvik/Math/ConstantFunction.h"

namespace Orvik::DataModel::Objects {

// Samples a borrowed curve over time and publishes the samples as a surface. Connecting and
// disconnecting change the source, the default curve and the axes, never the recorded samples.
CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* source,
                                                                   System::ITimerProvider* timers)
    : TCaptureObjectOverTime(timers) {
    Connect(source);
    SetRefreshTime(kDefaultRefreshTime);
    SetDuration(kDefaultDuration);
    StartClock();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime() { Disconnect(); }

void CCaptureSurfaceFromCurveOverTime::Connect(IConstCaptureCurve* source) {
    // Runs for a null source too, so connecting null still resets the default curve and fires the
    // event.
    Disconnect();
    if (source == nullptr)
        return;
    m_source = source;
    const IConstCurveInfo& curveInfo = source->GetInfo();
    m_history.SetDefaultValue(Math::CConstantFunction(curveInfo.GetYInfo().GetDefault()));
    // The axes shift by one because the surface's X is time: a curve with X 0 to 127 and Y 0 to 1
    // gives Y 0 to 127 and Z 0 to 1.
    m_info.GetYInfo().CopyFrom(curveInfo.GetXInfo());
    m_info.GetZInfo().CopyFrom(curveInfo.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::Disconnect() {
    m_source = nullptr;
    m_history.SetDefaultValue(Math::CConstantFunction(0.0f));
    m_valueChangedEvent.Notify();
}

} // namespace Orvik::DataModel::Objects
