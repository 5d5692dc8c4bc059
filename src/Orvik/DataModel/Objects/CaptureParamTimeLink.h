// The animated param link: the destination param glides linearly from where it is to the source's
// value, limited to the destination's range, over the link's duration.
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectTimeLink.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

namespace Orvik::DataModel::Objects {

class CCaptureParamTimeLink : public TCaptureObjectTimeLink<TIConstCaptureObject<float, IConstParamInfo>,
                                                            TICaptureObject<float, IConstParamInfo>> {
public:
    explicit CCaptureParamTimeLink(System::ITimerProvider* timers) : TCaptureObjectTimeLink(timers) {}

protected:
    // From the destination's value to the source's, limited to the destination's range; no
    // animation when the two are equal or an end is missing.
    bool StartAnimation() override;
    // start + (target - start) * t; ends, writing nothing, once the destination holds the target
    // (also when others put it there).
    bool ApplyStep(double t) override;

private:
    float m_startValue = 0.0f;
    float m_targetValue = 0.0f;
};

} // namespace Orvik::DataModel::Objects
