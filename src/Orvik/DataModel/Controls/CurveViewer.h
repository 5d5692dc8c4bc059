// The curve viewer: reads one curve through a configuration per axis and turns the curve's
// changes, the configurations' changes and the curve's captures into its own events, which the
// curve widgets follow to redraw.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Connect.h"
#include "Orvik/Core/Update.h"
#include "Orvik/DataModel/Controls/ObjectRelay.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/Controls/ViewedObjects.h"

namespace Orvik::DataModel::Controls {

class ICurveViewer : public virtual Core::IConstCapture {
public:
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() const = 0;
    virtual const IParamViewerConfig& GetXConfig() const = 0;
    virtual IParamViewerConfig& GetXConfig() = 0;
    virtual const IParamViewerConfig& GetYConfig() const = 0;
    virtual IParamViewerConfig& GetYConfig() = 0;
    virtual IConstCurveObject* GetCurve() const = 0;
    // The Y position of the curve at an X position, in the viewer's axis coordinates.
    virtual float XPositionToYPosition(float xPosition, bool clamp) const = 0;
    virtual void ResetPositionsCounts() = 0;
    // Any change a drawing depends on: the curve, a configuration, the vertical flag.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual Core::IEventProvider& GetConfigChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
};

// Always connected; the curve must exist while the viewer lives and when Connect replaces it.
class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IConstCapture,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<IConstCurveObject> {
public:
    explicit CCurveViewer(IConstCurveObject& curve);
    ~CCurveViewer() override;
    CCurveViewer(const CCurveViewer&) = delete;
    CCurveViewer& operator=(const CCurveViewer&) = delete;

    // Moves the listeners to `curve` and binds the configurations to its axes: changedEvent fires
    // once per configuration and once at the end. A null curve is ignored.
    void Connect(IConstCurveObject* curve) override;

    // Only a change fires configChangedEvent, then changedEvent; the widget decides what
    // vertical means for its drawing.
    void SetVertical(bool vertical) override;
    bool IsVertical() const override { return m_vertical; }
    const IParamViewerConfig& GetXConfig() const override { return m_xConfig; }
    IParamViewerConfig& GetXConfig() override { return m_xConfig; }
    const IParamViewerConfig& GetYConfig() const override { return m_yConfig; }
    IParamViewerConfig& GetYConfig() override { return m_yConfig; }
    IConstCurveObject* GetCurve() const override { return m_curve; }
    float XPositionToYPosition(float xPosition, bool clamp) const override;
    void ResetPositionsCounts() override;
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }
    Core::IEventProvider& GetConfigChangedEvent() override { return m_configChangedEvent; }
    Core::IEventProvider& GetZoomChangedEvent() override { return m_zoomChangedEvent; }

    // IConstCapture mirrors the curve: its events fire with the curve's, the flag is the curve's.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_curve->IsCapturing(); }

    // IUpdate: fires changedEvent.
    void Update() override { m_changedEvent.Notify(); }

private:
    void OnConfigChanged();

    IConstCurveObject* m_curve; // not owned, never null
    CParamViewerConfig m_xConfig;
    CParamViewerConfig m_yConfig;
    Core::CEventProvider m_changedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    Core::CEventProvider m_configChangedEvent;
    Core::CEventProvider m_zoomChangedEvent;
    CObjectRelay m_curveRelay{*this, m_beginCaptureEvent, m_endCaptureEvent};
    Core::TCommand<CCurveViewer> m_xConfigListener{this, &CCurveViewer::OnConfigChanged};
    Core::TCommand<CCurveViewer> m_yConfigListener{this, &CCurveViewer::OnConfigChanged};
    Core::TCommand<Core::CEventProvider> m_xZoomListener{&m_zoomChangedEvent, &Core::CEventProvider::Notify};
    Core::TCommand<Core::CEventProvider> m_yZoomListener{&m_zoomChangedEvent, &Core::CEventProvider::Notify};
    bool m_vertical = false;
};

} // namespace Orvik::DataModel::Controls
