// The surface viewer: reads one surface z = f(x, y) through a configuration per axis and turns the
// surface's changes, the configurations' changes and the surface's captures into its own events,
// which the colour-map and 3D surface widgets follow to redraw.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Connect.h"
#include "Orvik/Core/Update.h"
#include "Orvik/DataModel/Controls/ObjectRelay.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/Controls/ViewedObjects.h"

namespace Orvik::DataModel::Controls {

class ISurfaceViewer : public virtual Core::IConstCapture {
public:
    virtual const IParamViewerConfig& GetXConfig() const = 0;
    virtual IParamViewerConfig& GetXConfig() = 0;
    virtual const IParamViewerConfig& GetYConfig() const = 0;
    virtual IParamViewerConfig& GetYConfig() = 0;
    virtual const IParamViewerConfig& GetZConfig() const = 0;
    virtual IParamViewerConfig& GetZConfig() = 0;
    // The Z position of the surface at an (X, Y) position, in the viewer's axis coordinates.
    virtual float ZPositionAt(float xPosition, float yPosition, bool clamp) const = 0;
    virtual void ResetPositionsCounts() = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual Core::IEventProvider& GetConfigChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual IConstSurfaceObject* GetSurface() const = 0;
};

// Always connected; the surface must exist while the viewer lives and when Connect replaces it.
class CSurfaceViewer : public virtual ISurfaceViewer,
                       public virtual Core::IConstCapture,
                       public virtual Core::IUpdate,
                       public virtual Core::TIConnect<IConstSurfaceObject> {
public:
    explicit CSurfaceViewer(IConstSurfaceObject& surface);
    ~CSurfaceViewer() override;
    CSurfaceViewer(const CSurfaceViewer&) = delete;
    CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;

    // Moves the listeners to `surface` and binds the configurations to its axes: changedEvent
    // fires once per configuration, and not at the end. A null surface is ignored.
    void Connect(IConstSurfaceObject* surface) override;

    const IParamViewerConfig& GetXConfig() const override { return m_xConfig; }
    IParamViewerConfig& GetXConfig() override { return m_xConfig; }
    const IParamViewerConfig& GetYConfig() const override { return m_yConfig; }
    IParamViewerConfig& GetYConfig() override { return m_yConfig; }
    const IParamViewerConfig& GetZConfig() const override { return m_zConfig; }
    IParamViewerConfig& GetZConfig() override { return m_zConfig; }
    float ZPositionAt(float xPosition, float yPosition, bool clamp) const override;
    void ResetPositionsCounts() override;
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }
    Core::IEventProvider& GetConfigChangedEvent() override { return m_configChangedEvent; }
    Core::IEventProvider& GetZoomChangedEvent() override { return m_zoomChangedEvent; }
    IConstSurfaceObject* GetSurface() const override { return m_surface; }

    // IConstCapture mirrors the surface.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_surface->IsCapturing(); }

    // IUpdate: fires changedEvent.
    void Update() override { m_changedEvent.Notify(); }

private:
    void OnConfigChanged();

    IConstSurfaceObject* m_surface; // not owned, never null
    CParamViewerConfig m_xConfig;
    CParamViewerConfig m_yConfig;
    CParamViewerConfig m_zConfig;
    Core::CEventProvider m_changedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    Core::CEventProvider m_configChangedEvent;
    Core::CEventProvider m_zoomChangedEvent;
    CObjectRelay m_surfaceRelay{*this, m_beginCaptureEvent, m_endCaptureEvent};
    Core::TCommand<CSurfaceViewer> m_configListeners[3] = {{this, &CSurfaceViewer::OnConfigChanged},
                                                           {this, &CSurfaceViewer::OnConfigChanged},
                                                           {this, &CSurfaceViewer::OnConfigChanged}};
    Core::TCommand<Core::CEventProvider> m_zoomListeners[3] = {{&m_zoomChangedEvent, &Core::CEventProvider::Notify},
                                                               {&m_zoomChangedEvent, &Core::CEventProvider::Notify},
                                                               {&m_zoomChangedEvent, &Core::CEventProvider::Notify}};
};

} // namespace Orvik::DataModel::Controls
