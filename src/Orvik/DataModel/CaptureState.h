// The capture state that every capture object embeds: the read-only capture operations of an
// object interface, answered from one idle-or-capturing flag with its begin and end events.
#pragma once

#include "Orvik/Core/Capture.h"

namespace Orvik::DataModel {

// Interface is a capture interface (it has IConstCapture as a virtual base). Writable objects
// forward BeginCapture and EndCapture to m_capture; read-only ones stay idle unless a derived
// class captures.
template <class Interface> class TCaptureStateOf : public virtual Interface {
public:
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_capture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_capture.GetEndCaptureEvent(); }
    bool IsCapturing() const override { return m_capture.IsCapturing(); }

protected:
    Core::CCapture m_capture;
};

} // namespace Orvik::DataModel
