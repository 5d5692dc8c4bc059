// Viewer configuration: how a widget maps the values of one param description to positions 0 to 1
// along its axis and back (range, linear or logarithmic scale, response curve, reversal, zoom and
// offset, and an optional quantisation to a number of positions), announcing every change.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ParamValueCurve.h"
#include "Orvik/DataModel/Reverse.h"
#include "Orvik/Math/Function.h"

namespace Orvik::DataModel::Controls {

// A positions count of -1 means continuous.
inline constexpr int kContinuousPositions = -1;

class IParamViewerConfig : public virtual IReverse {
public:
    virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;
    // Both curves are borrowed and must outlive the configuration.
    virtual void SetResponseCurveFunction(const Math::IFunction& positionToValue,
                                          const Math::IFunction& valueToPosition) = 0;
    virtual void SetResponseCurve(Objects::EParamValueCurve code) = 0;
    virtual void SetLogScale(bool logScale) = 0;
    virtual void SetZoom(float zoom) = 0;
    virtual float GetZoom() const = 0;
    virtual void SetOffset(float offset) = 0;
    virtual float GetOffset() const = 0;
    virtual void SetZoomPositions(bool zoomPositions) = 0;
    virtual bool GetZoomPositions() const = 0;
    virtual void SetPositionsCount(int count) = 0;
    virtual int GetPositionsCount() const = 0;
    virtual float GetVisiblePositions() const = 0;
    virtual void ResetPositionsCount() = 0;
    virtual float GetDefaultPosition(bool clamp) const = 0;
    virtual float GetRangeStartPosition(bool clamp) const = 0;
    virtual float GetRangeEndPosition(bool clamp) const = 0;
    virtual float ValueToPosition(float value, bool clamp) const = 0;
    // The position is not limited here; callers limit it first.
    virtual float PositionToValue(float position) const = 0;
    // Any change of the mapping.
    virtual Core::IEventProvider& GetConfigChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual Core::IEventProvider& GetOffsetChangedEvent() = 0;
    // Another description was bound.
    virtual Core::IEventProvider& GetInfoChangedEvent() = 0;
};

// Bound to one description, which must outlive the binding; it follows the description's changes
// through its info-changed event. Conversions never overflow: every float-to-int step saturates
// (NaN and out-of-range give -2147483648) and count arithmetic is done in 64 bits.
class CParamViewerConfig : public virtual IParamViewerConfig {
public:
    explicit CParamViewerConfig(Objects::IConstParamInfo& description);
    ~CParamViewerConfig() override;
    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;

    // Moves the description listener to `description`, recomputes the mapping (configuration-
    // changed event), then raises the info-changed event.
    void SetParamInfo(Objects::IConstParamInfo& description);

    // The positions-count rule without any event: a non-float description is never continuous
    // and never finer than its values; 0 is stored as 1 and any negative count as -1.
    virtual void ApplyPositionsCount(int count);

    // IReverse
    void SetReversed(bool reversed) override;
    bool IsReversed() const override { return m_reversed; }
    Core::IEventProvider& GetReversedChangedEvent() override { return m_reversedChangedEvent; }

    // IParamViewerConfig
    const Objects::IConstParamInfo& GetParamInfo() const override { return *m_description; }
    void SetResponseCurveFunction(const Math::IFunction& positionToValue,
                                  const Math::IFunction& valueToPosition) override;
    void SetResponseCurve(Objects::EParamValueCurve code) override;
    void SetLogScale(bool logScale) override;
    // Below 1 acts as 1; a NaN is ignored. Raises zoom-changed, then configuration-changed.
    void SetZoom(float zoom) override;
    float GetZoom() const override { return m_zoom; }
    // Not limited; a NaN is ignored. Raises offset-changed, then configuration-changed.
    void SetOffset(float offset) override;
    float GetOffset() const override { return m_offset; }
    void SetZoomPositions(bool zoomPositions) override;
    bool GetZoomPositions() const override { return m_zoomPositions; }
    void SetPositionsCount(int count) override;
    // The stored count, or with zoom positions off the count scaled by the zoom.
    int GetPositionsCount() const override;
    float GetVisiblePositions() const override;
    void ResetPositionsCount() override;
    float GetDefaultPosition(bool clamp) const override;
    float GetRangeStartPosition(bool clamp) const override;
    float GetRangeEndPosition(bool clamp) const override;
    float ValueToPosition(float value, bool clamp) const override;
    float PositionToValue(float position) const override;
    Core::IEventProvider& GetConfigChangedEvent() override { return m_configChangedEvent; }
    Core::IEventProvider& GetZoomChangedEvent() override { return m_zoomChangedEvent; }
    Core::IEventProvider& GetOffsetChangedEvent() override { return m_offsetChangedEvent; }
    Core::IEventProvider& GetInfoChangedEvent() override { return m_infoChangedEvent; }

    // The count the description's type calls for: -1 for float, max - min + 1 for integer, 2 for
    // the two-state types, -1 for any other type.
    int GetNaturalPositionsCount() const;

private:
    void OnDescriptionChanged();

    int m_positionsCount = kContinuousPositions; // never 0, never below -1
    bool m_reversed = false;
    bool m_logScale = false;
    Objects::IConstParamInfo* m_description; // not owned
    Core::CEventProvider m_reversedChangedEvent;
    Core::CEventProvider m_zoomChangedEvent;
    Core::CEventProvider m_offsetChangedEvent;
    Core::CEventProvider m_configChangedEvent;
    Core::CEventProvider m_infoChangedEvent;
    const Math::IFunction* m_positionToValue; // borrowed
    const Math::IFunction* m_valueToPosition; // borrowed
    float m_zoom = 1.0f;
    float m_offset = 0.0f;
    float m_min = 0.0f;
    float m_max = 0.0f;
    float m_inverseRange = 0.0f;    // 1 / (max - min), 0 when they are equal
    float m_inverseLogRatio = 0.0f; // 1 / ln(max / min), 0 unless min != 0 and max / min != 1
    float m_ratio = 0.0f;           // max / min, kept from the last description with min != 0
    float m_zoomOffset = 0.0f;      // (zoom - 1) * offset
    float m_inverseZoom = 1.0f;
    Core::TCommand<CParamViewerConfig> m_descriptionListener{this, &CParamViewerConfig::OnDescriptionChanged};
    bool m_zoomPositions = true;
};

} // namespace Orvik::DataModel::Controls
