// A param's recent history as a curve: its value at each time offset over the last duration, in
// seconds from -duration (oldest) to 0 (newest), so a skin can draw the param's trace as a
// scrolling graph.
#pragma once

#include "Orvik/DataModel/Objects/CaptureObjectOverTime.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/Math/SweptValues.h"

namespace Orvik::DataModel::Objects {

class CCurveFromParamOverTime
    : public TCaptureObjectOverTime<Math::IFunction, IConstCurveInfo, CCurveInfo, Math::CSweptValues,
                                    TIConstCaptureObject<float, IConstParamInfo>> {
public:
    using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;

    static constexpr int kDefaultRefreshTime = 50; // ms

    // Samples every 50 ms over 10 s (a history of 256 samples) from now on. The source may be a
    // placeholder, connected to the real one later.
    CCurveFromParamOverTime(IConstCaptureParam* source, System::ITimerProvider* timers);
    ~CCurveFromParamOverTime() override;

    // The recorded samples stay; the Y axis and the value before the first sample become the new
    // param's. No event.
    void Connect(IConstCaptureParam* source);
    // No source, a default of 0; the samples stay. No event.
    void Disconnect() override;
};

} // namespace Orvik::DataModel::Objects
