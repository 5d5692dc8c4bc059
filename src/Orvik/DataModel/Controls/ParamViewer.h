// Param viewers: follow one live param and keep its position, the param's value mapped through the
// viewer's own configuration, up to date; a user capture mirrors the param's edit gestures so that
// a widget can show that the value is being edited, whoever edits it.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Connect.h"
#include "Orvik/Core/Update.h"
#include "Orvik/DataModel/Controls/ControlCapture.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/Controls/ViewedObjects.h"

namespace Orvik::DataModel::Controls {

class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig, public virtual IReverse {
public:
    virtual IConstParamObject* GetParam() = 0;
    // 0 to 1.
    virtual float GetPosition() const = 0;
    virtual Core::IConstCapture& GetUserCapture() = 0;
    // Raised after the position changed.
    virtual Core::IEventProvider& GetPositionChangedEvent() = 0;
};

// The viewer part shared by CParamViewer and the param control. Its own capture state (answered
// through IConstCapture) is never changed here; the param control drives it. The param and its
// description must outlive the viewer.
class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate {
public:
    explicit CBaseParamViewer(IConstParamObject& param);
    ~CBaseParamViewer() override;

    // Moves the param listeners to `param`, binds the configuration to its description and
    // recomputes the position.
    void Connect(IConstParamObject& param);

    // Recomputes the clamped position from the param's value; raises the position-changed event
    // only when it changed.
    virtual void UpdatePosition();

    // IUpdate
    void Update() override { UpdatePosition(); }

    // IParamViewer
    IConstParamObject* GetParam() override { return m_param; }
    float GetPosition() const override { return m_position; }
    Core::IConstCapture& GetUserCapture() override { return m_userCapture; }
    Core::IEventProvider& GetPositionChangedEvent() override { return m_positionChangedEvent; }

    // IConstCapture: the viewer's own capture state.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_capture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_capture.GetEndCaptureEvent(); }
    bool IsCapturing() const override { return m_capture.IsCapturing(); }

protected:
    // Takes the value, begin and end listeners off the param (nothing reaches the viewer from it
    // afterwards); attaching them again is Connect's.
    void DetachFromParam();

    float m_position = 0.0f;
    CControlCapture m_capture;
    Core::CCapture m_userCapture;

private:
    IConstParamObject* m_param; // not owned, never null
    Core::CEventProvider m_positionChangedEvent;
    Core::TCommand<Core::IUpdate> m_updateCommand{this, &Core::IUpdate::Update};
    Core::TCommand<Core::CCapture> m_beginCommand{&m_userCapture, &Core::CCapture::BeginCapture};
    Core::TCommand<Core::CCapture> m_endCommand{&m_userCapture, &Core::CCapture::EndCapture};
    Core::TCommand<CBaseParamViewer> m_configCommand{this, &CBaseParamViewer::UpdatePosition};
};

// The read-only viewer that widgets which only show a param (meters) hold.
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<IConstParamObject> {
public:
    explicit CParamViewer(IConstParamObject& param) : CBaseParamViewer(param) {}

    // A null param is ignored: the viewer stays on its param.
    void Connect(IConstParamObject* param) override {
        if (param != nullptr)
            CBaseParamViewer::Connect(*param);
    }
};

} // namespace Orvik::DataModel::Controls
