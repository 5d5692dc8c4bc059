// The captured text.
#include "Orvik/DataModel/CaptureText.h"

namespace Orvik::DataModel {

void CCaptureText::SetValue(const char* text) {
    m_text.SetText(text, true);
    m_valueChangedEvent.Notify();
}

} // namespace Orvik::DataModel
