// Capture: one user edit gesture on a value. It begins when a control grabs the value and ends
// when the control releases it; the host is told both, so that it can record automation.
#pragma once

#include "Orvik/Core/EventProvider.h"

namespace Orvik::Core {

class IConstCapture {
public:
    virtual IEventProvider& GetBeginCaptureEvent() = 0;
    virtual IEventProvider& GetEndCaptureEvent() = 0;
    virtual bool IsCapturing() const = 0;
    virtual ~IConstCapture() = default;
};

class ICapture : public virtual IConstCapture {
public:
    virtual void BeginCapture() = 0;
    virtual void EndCapture() = 0;
};

// Idle or capturing; only a change of state fires, after the flag changed, so listeners read the
// new state. Gestures are not counted: a second begin is ignored and one end ends the gesture.
// Not thread-safe: used on the thread of the control that captures.
class CCapture : public virtual ICapture {
public:
    IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_capturing; }
    void BeginCapture() override;
    void EndCapture() override;

private:
    CEventProvider m_beginCaptureEvent;
    CEventProvider m_endCaptureEvent;
    bool m_capturing = false;
};

} // namespace Orvik::Core
