// Param text viewers and controls: show the value of one param as text with its unit, as a
// read-only text value with a capture state that text widgets, tooltips and dialogs follow; the
// control also turns typed text back into a value of the param.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Connect.h"
#include "Orvik/Core/Update.h"
#include "Orvik/DataModel/Controls/ObjectRelay.h"
#include "Orvik/DataModel/Controls/ViewedObjects.h"
#include "Orvik/DataModel/Objects/ParamDataToText.h"

namespace Orvik::DataModel::Controls {

class IParamTextViewer : public virtual TIConstCaptureValue<const char*> {
public:
    virtual IConstParamObject* GetParam() = 0;
};

class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*> {
public:
    // The writable view of the param that IParamTextViewer::GetParam shows read-only.
    IParamObject* GetParam() override = 0;
};

// The text is the formatter's text of the param's value ("{text_value} {unit}": the description's
// own value text and the unit), kept up to date with the param, its description and the
// formatter's settings; it changes only when the text really differs. The captures are the
// param's, relayed. The param must outlive the viewer and not be null.
class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate {
public:
    explicit CBaseParamTextViewer(IConstParamObject* param);
    ~CBaseParamTextViewer() override;
    CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
    CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;

    // Moves the listeners to `param` and its description, copies the description into the
    // formatter and recomputes the text.
    virtual void Connect(IConstParamObject* param);

    // The owner may change the formatter's content and value format; the text follows.
    Objects::CParamDataToText& GetFormatter() { return m_formatter; }

    // IUpdate: formats the param's value; raises value-changed only when the text differs.
    void Update() override;

    // Never null; valid until the text changes.
    const char* GetValue() const override { return m_text.GetText(); }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_param->IsCapturing(); }
    IConstParamObject* GetParam() override { return m_param; }

protected:
    // Replaces the text without an event.
    void StoreText(const char* text) { m_text.SetText(text, true); }
    void NotifyValueChanged() { m_valueChangedEvent.Notify(); }

private:
    void OnDescriptionChanged();
    void DetachFromParam();

    Objects::CParamDataToText m_formatter;
    Core::CCharString m_text;
    IConstParamObject* m_param; // not owned, never null
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    CObjectRelay m_paramRelay{*this, m_beginCaptureEvent, m_endCaptureEvent};
    Core::TCommand<CBaseParamTextViewer> m_descriptionCommand{this, &CBaseParamTextViewer::OnDescriptionChanged};
};

// The read-only text view of tooltips, text widgets and menu buttons.
class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<IConstParamObject> {
public:
    explicit CParamTextViewer(IConstParamObject* param) : CBaseParamTextViewer(param) {}

    // A null param is ignored: the viewer stays on its param.
    void Connect(IConstParamObject* param) override {
        if (param != nullptr)
            CBaseParamTextViewer::Connect(param);
    }
};

// The text edit box's view: typed text is read as a decimal number (in the classic locale; a unit
// after it is ignored), clamped to the param's range and written. Text without a leading number
// leaves the param unchanged. It keeps no capture flag: BeginCapture and EndCapture are the
// param's.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<IParamObject> {
public:
    explicit CParamTextControl(IParamObject* param);

    // A null param is ignored: the control stays on its param.
    void Connect(IParamObject* param) override;

    // Listeners see the typed text first (one value-changed event, always), then the formatted
    // text of the param's value when that differs.
    void SetValue(const char* text) override;
    void BeginCapture() override { m_writableParam->BeginCapture(); }
    void EndCapture() override { m_writableParam->EndCapture(); }
    IParamObject* GetParam() override { return m_writableParam; }

private:
    IParamObject* m_writableParam; // the param, seen writable
};

} // namespace Orvik::DataModel::Controls
