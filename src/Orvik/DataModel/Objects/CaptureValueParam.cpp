// The shared parts of the curve and surface value params.
#include "Orvik/DataModel/Objects/CaptureValueParam.h"

namespace Orvik::DataModel::Objects {

CCaptureValueParam::CCaptureValueParam(int sourceCount) : m_sourceCount(sourceCount) {}

CCaptureValueParam::~CCaptureValueParam() {
    // Derived classes let go of their sources in their own destructors; this is a safety net.
    for (int index = 0; index < m_sourceCount; ++index)
        ReplaceSource(index, nullptr, nullptr);
}

bool CCaptureValueParam::IsCapturing() const {
    for (int index = 0; index < m_sourceCount; ++index) {
        if (m_places[index].capturing)
            return true;
    }
    return false;
}

void CCaptureValueParam::ReplaceSource(int index, Core::IValueChangedEventProvider* values,
                                       Core::IConstCapture* captures) {
    SPlace& place = m_places[index];
    bool endsGesture = false;
    if (place.values != nullptr) {
        place.values->GetValueChangedEvent().RemoveListener(&m_changeCommand);
        place.captures->GetBeginCaptureEvent().ReleaseListener(place.beginListener, true);
        place.captures->GetEndCaptureEvent().ReleaseListener(place.endListener, true);
        // A source that is let go in the middle of its gesture would otherwise hold the param
        // captured for good.
        if (place.capturing) {
            place.capturing = false;
            endsGesture = !IsCapturing();
        }
    }
    place.values = values;
    place.captures = captures;
    if (values != nullptr) {
        values->GetValueChangedEvent().AddListener(&m_changeCommand);
        place.beginListener = captures->GetBeginCaptureEvent().AddListener(new CCaptureListener(this, index, true));
        place.endListener = captures->GetEndCaptureEvent().AddListener(new CCaptureListener(this, index, false));
    }
    if (endsGesture)
        m_endCaptureEvent.Notify();
}

void CCaptureValueParam::OnSourceCapture(int index, bool begin) {
    const bool was = IsCapturing();
    m_places[index].capturing = begin;
    if (begin && !was)
        m_beginCaptureEvent.Notify();
    else if (!begin && was && !IsCapturing())
        m_endCaptureEvent.Notify();
}

} // namespace Orvik::DataModel::Objects
