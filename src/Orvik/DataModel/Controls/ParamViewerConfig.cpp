// The mapping between param values and widget positions, and its change events.
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Math/FunctionsLibrary.h"
#include "Orvik/Math/LibraryFunction.h"
#include "Orvik/Math/ResponseCurve.h"

#include <cmath>
#include <cstdint>

namespace Orvik::DataModel::Controls {

namespace {

// A new float setting is a change only when it compares unequal and is a number.
bool IsNumberChange(float stored, float value) { return !std::isnan(value) && value != stored; }

// count - 1 as a float, without the int overflow that a count of -2147483648 would cause.
float StepsOf(int count) { return static_cast<float>(static_cast<std::int64_t>(count) - 1); }

// Rounds a relative position t in [0, 1] to the nearest of `count` positions, as the quantised
// views show it: (count - 1) * t + 0.5 truncated toward zero (a NaN t gives -2147483648).
float QuantiseSteps(int count, float t) { return static_cast<float>(Core::TruncateToInt(StepsOf(count) * t + 0.5f)); }

} // namespace

// m_description is set in the initialiser list because SetParamInfo first takes the listener off
// the current description.
CParamViewerConfig::CParamViewerConfig(Objects::IConstParamInfo& description)
    : m_description(&description), m_positionToValue(&Math::GetIdentityFunction()),
      m_valueToPosition(&Math::GetIdentityFunction()) {
    SetParamInfo(description);
}

CParamViewerConfig::~CParamViewerConfig() {
    m_description->GetInfoChangedEvent().RemoveListener(&m_descriptionListener);
}

void CParamViewerConfig::SetParamInfo(Objects::IConstParamInfo& description) {
    m_description->GetInfoChangedEvent().RemoveListener(&m_descriptionListener);
    m_description = &description;
    m_description->GetInfoChangedEvent().AddListener(&m_descriptionListener);
    OnDescriptionChanged();
    m_infoChangedEvent.Notify();
}

int CParamViewerConfig::GetNaturalPositionsCount() const {
    switch (m_description->GetType()) {
    case Objects::kParamTypeFloat:
        return kContinuousPositions;
    // Both ends count as positions: a range of -5 to 5 gives 11.
    case Objects::kParamTypeInteger:
        // A range too wide for an int saturates to -2147483648, which the count rules then treat
        // as continuous.
        return Core::TruncateToInt(m_description->GetMax() - m_description->GetMin() + 1.0f);
    case Objects::kParamTypeBoolean:
    case Objects::kParamTypeTrigger:
        return 2;
    default:
        return kContinuousPositions;
    }
}

void CParamViewerConfig::ApplyPositionsCount(int count) {
    // A float description accepts the requested count. For an integer range 0 to 10, 20 and -1
    // both become 11 while 5 stays 5. A type whose natural count is -1 turns every request into
    // -1.
    if (m_description->GetType() != Objects::kParamTypeFloat) {
        const int natural = GetNaturalPositionsCount();
        if (count > natural || count < 0)
            count = natural;
    }
    if (count == m_positionsCount)
        return;
    // The natural count can itself be 0 or far below -1, for example after saturation, so it is
    // normalised here as well as the caller's number.
    if (count == 0)
        count = 1;
    else if (count < 0)
        count = kContinuousPositions;
    m_positionsCount = count;
}

void CParamViewerConfig::OnDescriptionChanged() {
    const int natural = GetNaturalPositionsCount();
    const int stored = m_positionsCount;
    // A continuous or too fine count follows the new description, while a coarser one is kept.
    // With 11 stored, an integer range 0 to 4 brings it down to 5, and a later range 0 to 127
    // leaves it at 5. Moving to a float description also keeps the stored steps until
    // ResetPositionsCount.
    const bool takeNatural = stored == kContinuousPositions || (stored > natural && natural != kContinuousPositions);
    ApplyPositionsCount(takeNatural ? natural : stored);

    m_min = m_description->GetMin();
    m_max = m_description->GetMax();
    // An empty range gets 0 instead of a division by zero, so its finite values normalise to 0.
    m_inverseRange = m_max != m_min ? 1.0f / (m_max - m_min) : 0.0f;
    m_inverseLogRatio = 0.0f;
    if (m_min != 0.0f) {
        m_ratio = m_max / m_min;
        // A ratio of 1 has a logarithm of 0, which must not be divided by. For 20 to 20000 the
        // ratio is 1000 and the inverse about 0.145.
        if (m_ratio != 1.0f)
            m_inverseLogRatio = 1.0f / std::log(m_ratio);
    }
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetReversed(bool reversed) {
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    m_reversedChangedEvent.Notify();
    m_configChangedEvent.Notify();
}

// There is no comparison with the current curves, so each call raises the event. The two functions
// need to be inverses of each other for a position to survive the trip to a value and back.
void CParamViewerConfig::SetResponseCurveFunction(const Math::IFunction& positionToValue,
                                                  const Math::IFunction& valueToPosition) {
    m_positionToValue = &positionToValue;
    m_valueToPosition = &valueToPosition;
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetResponseCurve(Objects::EParamValueCurve code) {
    Math::GetResponseCurveFunctions(code, m_positionToValue, m_valueToPosition);
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetLogScale(bool logScale) {
    if (logScale == m_logScale)
        return;
    m_logScale = logScale;
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetZoom(float zoom) {
    if (!IsNumberChange(m_zoom, zoom))
        return;
    m_zoom = zoom < 1.0f ? 1.0f : zoom;
    // This shift places the visible window: zoom 4 and offset 0.5 give 1.5, so relative positions
    // 0.375 to 0.625 fill the axis from 0 to 1. It must be recomputed whenever zoom or offset
    // changes.
    m_zoomOffset = (m_zoom - 1.0f) * m_offset;
    m_inverseZoom = 1.0f / m_zoom;
    m_zoomChangedEvent.Notify();
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetOffset(float offset) {
    if (!IsNumberChange(m_offset, offset))
        return;
    m_offset = offset;
    // At zoom 1 the shift is 0 whatever the offset, but the offset is kept and takes effect at the
    // next SetZoom.
    m_zoomOffset = (m_zoom - 1.0f) * offset;
    m_offsetChangedEvent.Notify();
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetZoomPositions(bool zoomPositions) {
    if (zoomPositions == m_zoomPositions)
        return;
    m_zoomPositions = zoomPositions;
    m_configChangedEvent.Notify();
}

void CParamViewerConfig::SetPositionsCount(int count) {
    const int before = m_positionsCount;
    ApplyPositionsCount(count);
    // The stored counts are compared, not the request: asking for 50 on an integer range 0 to 10
    // that already has 11 raises nothing.
    if (m_positionsCount != before)
        m_configChangedEvent.Notify();
}

int CParamViewerConfig::GetPositionsCount() const {
    if (m_zoomPositions)
        return m_positionsCount;
    // The steps are scaled, not the positions: 11 at zoom 2 gives 21. A continuous -1 becomes -3
    // at zoom 2, so callers must treat any negative result as continuous.
    return Core::TruncateToInt(StepsOf(m_positionsCount) * m_zoom + 1.0f);
}

float CParamViewerConfig::GetVisiblePositions() const {
    if (m_positionsCount < 0)
        return -1.0f;
    // With 11 stored and zoom 2 this gives 6 when zoom positions are on, and 11 when they are off.
    return StepsOf(GetPositionsCount()) * m_inverseZoom + 1.0f;
}

void CParamViewerConfig::ResetPositionsCount() { SetPositionsCount(GetNaturalPositionsCount()); }

float CParamViewerConfig::GetDefaultPosition(bool clamp) const {
    return ValueToPosition(m_description->GetDefault(), clamp);
}

float CParamViewerConfig::GetRangeStartPosition(bool clamp) const {
    // Reversal puts the maximum at the low end of the axis. Unclamped and zoomed in, the start can
    // lie below 0: -0.5 at zoom 2 and offset 0.5 with the identity curve.
    return ValueToPosition(m_reversed ? m_description->GetMax() : m_description->GetMin(), clamp);
}

float CParamViewerConfig::GetRangeEndPosition(bool clamp) const {
    return ValueToPosition(m_reversed ? m_description->GetMin() : m_description->GetMax(), clamp);
}

// Normalises the value, then applies curve, reversal, quantisation, zoom and clamp in that order;
// PositionToValue undoes the steps backwards, so a change to one needs its counterpart. On a
// logarithmic 20 to 20000 scale, 200 normalises to about 0.333.
float CParamViewerConfig::ValueToPosition(float value, bool clamp) const {
    float normalised;
    if (!m_logScale)
        normalised = (value - m_min) * m_inverseRange;
    else
        normalised = m_min == 0.0f ? 0.0f : std::log(value / m_min) * m_inverseLogRatio;

    float position = m_valueToPosition->GetValue(normalised);
    if (m_reversed)
        position = 1.0f - position;
    if (m_positionsCount != kContinuousPositions) {
        const int count = GetPositionsCount();
        // With 11 positions, 0.34 becomes 3.9, truncates to 3 and ends as 0.3. A single position
        // gives 0 and skips the division by zero steps.
        position = QuantiseSteps(count, position);
        if (count > 1)
            position /= StepsOf(count);
    }
    position = position * m_zoom - m_zoomOffset;
    if (clamp) {
        // Written so that a NaN falls through to 0.
        position = position >= 1.0f ? 1.0f : position > 0.0f ? position : 0.0f;
    }
    return position;
}

float CParamViewerConfig::PositionToValue(float position) const {
    float t = (position + m_zoomOffset) * m_inverseZoom;
    const int count = GetPositionsCount();
    // Quantising before the reversal is undone works on the same axis position that
    // ValueToPosition rounds, so both directions pick the same step.
    if (count > 1)
        t = QuantiseSteps(count, t) / StepsOf(count);
    else if (count == 1)
        t = 0.0f;
    if (m_reversed)
        t = 1.0f - t;

    const float u = m_positionToValue->GetValue(t);
    // At u = 0.5 a 20 to 20000 range gives about 632 on the logarithmic scale and 10010 on the
    // linear one.
    const float value = m_logScale ? powf(m_ratio, u) * m_min : (m_max - m_min) * u + m_min;

    switch (m_description->GetType()) {
    case Objects::kParamTypeFloat:
        return value;
    case Objects::kParamTypeBoolean:
    case Objects::kParamTypeTrigger: {
        // The middle of the range decides; for the usual minimum of 0 this is v > max / 2.
        const float min = m_description->GetMin();
        const float max = m_description->GetMax();
        // The comparison is strict, so the exact middle gives min. That middle can occur with zoom
        // positions off: two positions at zoom 2 become three, and the centre one maps to 0.5 on a
        // 0 to 1 range.
        return value > (min + max) * 0.5f ? max : min;
    }
    default:
        // A count coarser than the values can land between them: four positions over 0 to 10
        // produce 3.33, which becomes 3.
        return Math::FunctionsLibrary::Round(value);
    }
}

} // namespace Orvik::DataModel::Controls
