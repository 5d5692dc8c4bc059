// The live param.
#include "Orvik/DataModel/Objects/CaptureParam.h"

namespace Orvik::DataModel::Objects {

// With a range of 0 to 10, writing 12 stores 10; writing 12 again fires only the set event.
void CCaptureParam::SetValue(float value) {
    const float clamped = ClampToRange(value, m_info);
    if (clamped < m_value || clamped > m_value) {
        // Stored before the event, so a listener that calls GetValue reads the new value.
        m_value = clamped;
        m_valueChangedEvent.Notify();
    }
    m_valueSetEvent.Notify();
}

} // namespace Orvik::DataModel::Objects
