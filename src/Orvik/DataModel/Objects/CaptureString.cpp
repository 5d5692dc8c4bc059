// Live strings.
#include "Orvik/DataModel/Objects/CaptureString.h"

namespace Orvik::DataModel::Objects {

// Keeps a private copy of the text and announces a write only when it differs.
CConstCaptureString::CConstCaptureString(const char* text) : m_text(text) {}

CCaptureString::CCaptureString() : CConstCaptureString(nullptr) {}

void CCaptureString::SetValue(const char* text) {
    if (m_text.EqualsText(text))
        return;
    // Stored before the event, so listeners already read the new text.
    StoreValue(text);
    m_valueChangedEvent.Notify();
}

void CCaptureString::StoreValue(const char* text) { m_text.SetText(text, true); }

} // namespace Orvik::DataModel::Objects
