// The bounded walk along an axis of the rulers and grids.
#include "Orvik/DataModel/GUIWidgets/AxisPositionWalk.h"

#include <cmath>

namespace Orvik::DataModel::GUIWidgets {

CAxisPositionWalk::CAxisPositionWalk(float origin, float step, float low, float high, int maxPerDirection)
    : m_step(step), m_low(low), m_high(high), m_maxPerDirection(maxPerDirection) {
    if (!std::isfinite(origin) || !std::isfinite(step) || !(step > 0.0f) || !(low <= high) || maxPerDirection < 1)
        return;
    float start = origin;
    if (origin > high || origin < low) {
        // The whole steps to the nearest inside position, in double so that a far origin still
        // lands on its own grid; a rounding that leaves it just outside takes one step more.
        const double distance = origin > high ? double(origin) - high : double(low) - origin;
        const double steps = std::ceil(distance / step);
        start = static_cast<float>(origin > high ? origin - steps * step : origin + steps * step);
        if (start > high)
            start -= step;
        else if (start < low)
            start += step;
        if (!(start >= low && start <= high))
            return; // an interval narrower than a step, between two positions
    }
    m_start = start;
    m_phase = EPhase::kStart;
}

bool CAxisPositionWalk::Next(float* position) {
    switch (m_phase) {
    case EPhase::kStart:
        m_position = m_start;
        m_count = 1;
        m_phase = EPhase::kUpwards;
        *position = m_position;
        return true;
    case EPhase::kUpwards:
        if (m_count < m_maxPerDirection) {
            const float next = m_position + m_step;
            if (next > m_position && next <= m_high) {
                m_position = next;
                ++m_count;
                *position = m_position;
                return true;
            }
        }
        m_position = m_start;
        m_count = 0;
        m_phase = EPhase::kDownwards;
        [[fallthrough]];
    case EPhase::kDownwards:
        if (m_count < m_maxPerDirection) {
            const float next = m_position - m_step;
            if (next < m_position && next >= m_low) {
                m_position = next;
                ++m_count;
                *position = m_position;
                return true;
            }
        }
        m_phase = EPhase::kDone;
        return false;
    case EPhase::kDone:
        return false;
    }
    return false;
}

} // namespace Orvik::DataModel::GUIWidgets
