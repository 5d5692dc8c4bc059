// The walk along an axis from an anchor position in equal steps, first upwards, then downwards,
// that rulers and grids use to place their labels and lines: bounded, so that no axis a skin or a
// model can describe makes a paint run away.
#pragma once

namespace Orvik::DataModel::GUIWidgets {

// Yields the positions origin, origin + step, origin + 2 step, ... while they stay at or below
// `high`, then origin - step, origin - 2 step, ... while they stay at or above `low`, each a running
// float sum as the drawing code always made it (so an ordinary axis gets exactly the positions it
// always had).
// Bounds that keep every axis finite in work:
// - nothing at all for an origin or step that is not finite, a step not above 0 or an empty
//   interval;
// - an origin outside [low, high] starts the walk at the first origin + k step inside instead
//   (what lies farther out is beyond the ends of the axis and would be drawn out of sight);
// - each direction ends after `maxPerDirection` positions (the start counts for the upward one)
//   and as soon as a step no longer moves the position (position + step == position in float).
class CAxisPositionWalk {
public:
    CAxisPositionWalk(float origin, float step, float low, float high, int maxPerDirection);

    // The next position into `position`; false once the walk is over.
    bool Next(float* position);

private:
    enum class EPhase { kStart, kUpwards, kDownwards, kDone };

    float m_start = 0.0f;
    float m_position = 0.0f;
    float m_step;
    float m_low;
    float m_high;
    int m_maxPerDirection;
    int m_count = 0;
    EPhase m_phase = EPhase::kDone;
};

} // namespace Orvik::DataModel::GUIWidgets
