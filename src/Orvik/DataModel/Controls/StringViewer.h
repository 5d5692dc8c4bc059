// String viewers and controls: the part of a text widget that shows a string object of the model,
// and of an edit box that also writes it. A viewer is itself a read-only string object that passes
// its source's text and description through, so the source can be exchanged behind a widget.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Connect.h"
#include "Orvik/DataModel/Controls/ControlCapture.h"
#include "Orvik/DataModel/Controls/ViewedObjects.h"

namespace Orvik::DataModel::Controls {

// Always connected; the source must exist while the viewer lives and when Connect replaces it.
// The capture state is the viewer's own: it does not mirror the source's captures.
class CBaseStringViewer : public virtual IConstStringObject {
public:
    explicit CBaseStringViewer(IConstStringObject& source);
    ~CBaseStringViewer() override;
    CBaseStringViewer(const CBaseStringViewer&) = delete;
    CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;

    // Moves the listener to `source`; value-changed fires only when the new text differs from
    // the old one (a null text counts as empty).
    void Connect(IConstStringObject& source);

    // The source's text, unchanged (other sources than the model's strings may return null).
    const char* GetValue() const override { return m_source->GetValue(); }
    const Objects::IConstStringInfo& GetInfo() const override { return m_source->GetInfo(); }
    Objects::IConstStringInfo& GetInfo() override { return m_source->GetInfo(); }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_capture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_capture.GetEndCaptureEvent(); }
    bool IsCapturing() const override { return m_capture.IsCapturing(); }

protected:
    // Takes the listener off the source; attaching it again is Connect's.
    void DetachFromSource() { m_source->GetValueChangedEvent().RemoveListener(&m_listener); }

    CControlCapture m_capture;
    Core::CEventProvider m_valueChangedEvent;

private:
    IConstStringObject* m_source; // not owned, never null
    Core::TCommand<Core::CEventProvider> m_listener{&m_valueChangedEvent, &Core::CEventProvider::Notify};
};

// The read-only viewer of text widgets and tooltips.
class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<IConstStringObject> {
public:
    explicit CStringViewer(IConstStringObject& source) : CBaseStringViewer(source) {}

    // A null source is ignored: the viewer stays on its source.
    void Connect(IConstStringObject* source) override {
        if (source != nullptr)
            CBaseStringViewer::Connect(*source);
    }
};

// The control of text fields and edit boxes. Its capture flag is its own: it forwards one begin
// and one end per gesture to the source. Destroyed in the middle of its own gesture, it ends the
// source's capture (after taking its listener off the source, and without raising its own
// end-capture event), so that no gesture stays open.
class CStringControl : public CBaseStringViewer,
                       public virtual IStringObject,
                       public virtual Core::TIConnect<IStringObject> {
public:
    explicit CStringControl(IStringObject& source);
    ~CStringControl() override;

    // A null source is ignored: the control stays on its source.
    void Connect(IStringObject* source) override;

    // Written to the source, which decides whether the text changed; nothing is stored here.
    void SetValue(const char* text) override { m_writableSource->SetValue(text); }
    void BeginCapture() override { m_capture.Begin(*m_writableSource); }
    void EndCapture() override { m_capture.End(*m_writableSource); }

private:
    IStringObject* m_writableSource; // the source, seen writable
};

} // namespace Orvik::DataModel::Controls
