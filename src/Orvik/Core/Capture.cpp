// The stand-alone capture state with its begin and end events.
#include "Orvik/Core/Capture.h"

namespace Orvik::Core {

void CCapture::BeginCapture() {
    if (m_capturing)
        return;
    m_capturing = true;
    m_beginCaptureEvent.Notify();
}

void CCapture::EndCapture() {
    if (!m_capturing)
        return;
    m_capturing = false;
    m_endCaptureEvent.Notify();
}

} // namespace Orvik::Core
