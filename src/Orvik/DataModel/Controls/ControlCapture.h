// The gesture state of a control: its own capturing flag with begin and end events, passed on to
// the object it edits once per gesture however often a widget begins it.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/EventProvider.h"

namespace Orvik::DataModel::Controls {

// The flag changes first, then the control's event fires, then the object is told, so listeners
// of the control read the new state before the object's listeners run.
class CControlCapture {
public:
    CControlCapture() = default;
    CControlCapture(const CControlCapture&) = delete;
    CControlCapture& operator=(const CControlCapture&) = delete;

    Core::IEventProvider& GetBeginCaptureEvent() { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() { return m_endCaptureEvent; }
    bool IsCapturing() const { return m_capturing; }

    void Begin(Core::ICapture& object) {
        if (m_capturing)
            return;
        m_capturing = true;
        m_beginCaptureEvent.Notify();
        object.BeginCapture();
    }

    void End(Core::ICapture& object) {
        if (!m_capturing)
            return;
        m_capturing = false;
        m_endCaptureEvent.Notify();
        object.EndCapture();
    }

    // For a control that goes away in the middle of its gesture: clears the flag without the end
    // event and says whether a gesture was open, which the control then ends on the object itself
    // once nothing of its own listens any more.
    bool Abandon() {
        const bool wasCapturing = m_capturing;
        m_capturing = false;
        return wasCapturing;
    }

private:
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    bool m_capturing = false;
};

} // namespace Orvik::DataModel::Controls
