// A curve's recent history as a surface of (time offset, x): time runs over the last duration in
// seconds, from -duration (oldest) to 0 (newest); the surface's Y axis is the curve's X axis and
// its Z axis the curve's Y axis.
#pragma once

#include "Orvik/DataModel/Objects/CaptureObjectOverTime.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"
#include "Orvik/Math/SweptCurvesFunction.h"

namespace Orvik::DataModel::Objects {

// Each sample stores its own copy of the curve.
class CCaptureSurfaceFromCurveOverTime
    : public TCaptureObjectOverTime<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo, Math::CSweptCurvesFunction,
                                    TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>> {
public:
    using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;

    static constexpr int kDefaultRefreshTime = 100; // ms

    // Samples every 100 ms over 10 s (a history of 128 curves) from now on. The source may be a
    // placeholder, connected to the real one later.
    CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* source, System::ITimerProvider* timers);
    ~CCaptureSurfaceFromCurveOverTime() override;

    // Disconnects first (with its event); the recorded samples stay; the axes and the curve before
    // the first sample become the new curve's.
    void Connect(IConstCaptureCurve* source);
    // No source, a default curve of 0 everywhere; the samples stay; raises the value-changed event.
    void Disconnect() override;

protected:
    // A new duration changes the published surface's time span: announced.
    void OnDurationSet() override { m_valueChangedEvent.Notify(); }
};

} // namespace Orvik::DataModel::Objects
