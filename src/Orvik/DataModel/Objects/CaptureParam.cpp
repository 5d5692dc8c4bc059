// The live param.
#include "Orvik/DataModel/Objects/CaptureParam.h"

namespace Orvik::DataModel::Objects {

void CCaptureParam::SetValue(float value) {
    const float lo = m_info.GetMin();
    const float hi = m_info.GetMax();
    // Written so that a NaN fails each comparison: a NaN value becomes lo, a NaN bound wins.
    float clamped = value >= lo ? value : lo;
    clamped = clamped <= hi ? clamped : hi;
    if (clamped < m_value || clamped > m_value) {
        m_value = clamped;
        m_valueChangedEvent.Notify();
    }
    m_valueSetEvent.Notify();
}

} // namespace Orvik::DataModel::Objects
