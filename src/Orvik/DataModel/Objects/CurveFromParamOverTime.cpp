// A param's recent history as a curve.
#include "Orvik/DataModel/Objects/CurveFromParamOverTime.h"

namespace Orvik::DataModel::Objects {

// Samples a borrowed param at a fixed interval and publishes the history as a curve. The source,
// interval and duration are set before the clock starts.
CCurveFromParamOverTime::CCurveFromParamOverTime(IConstCaptureParam* source, System::ITimerProvider* timers)
    : TCaptureObjectOverTime(timers) {
    Connect(source);
    SetRefreshTime(kDefaultRefreshTime);
    SetDuration(kDefaultDuration);
    StartClock();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime() { Disconnect(); }

void CCurveFromParamOverTime::Connect(IConstCaptureParam* source) {
    if (source == nullptr) {
        // The Y axis keeps the previous param's description here; only the source and the default
        // value are reset.
        Disconnect();
        return;
    }
    m_source = source;
    m_history.SetDefaultValue(source->GetInfo().GetDefault());
    m_info.GetYInfo().CopyFrom(source->GetInfo());
}

void CCurveFromParamOverTime::Disconnect() {
    m_source = nullptr;
    m_history.SetDefaultValue(0.0f);
}

} // namespace Orvik::DataModel::Objects
