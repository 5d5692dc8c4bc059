// The animated param link.
#include "Orvik/DataModel/Objects/CaptureParamTimeLink.h"

#include <algorithm>

namespace Orvik::DataModel::Objects {

bool CCaptureParamTimeLink::StartAnimation() {
    const auto* source = GetSource();
    const auto* destination = GetDestination();
    if (source == nullptr || destination == nullptr)
        return false;
    m_startValue = destination->GetValue();
    const IConstParamInfo& range = destination->GetInfo();
    m_targetValue = std::max(std::min(source->GetValue(), range.GetMax()), range.GetMin());
    return m_targetValue != m_startValue;
}

bool CCaptureParamTimeLink::ApplyStep(double t) {
    auto* destination = GetDestination();
    if (destination == nullptr)
        return true;
    if (destination->GetValue() == m_targetValue)
        return false;
    // The last step writes the target itself: start + (target - start) * 1 can miss it by rounding.
    const float value =
        t >= 1.0 ? m_targetValue : m_startValue + (m_targetValue - m_startValue) * static_cast<float>(t);
    destination->SetValue(value);
    return true;
}

} // namespace Orvik::DataModel::Objects
