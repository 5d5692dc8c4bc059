// String viewers and controls: the pass-through text and the control's own gestures.
#include "Orvik/DataModel/Controls/StringViewer.h"

#include "Orvik/Core/CharString.h"

namespace Orvik::DataModel::Controls {

CBaseStringViewer::CBaseStringViewer(IConstStringObject& source) : m_source(&source) { Connect(source); }

CBaseStringViewer::~CBaseStringViewer() { DetachFromSource(); }

void CBaseStringViewer::Connect(IConstStringObject& source) {
    DetachFromSource();
    // The old text is taken before m_source moves, since the comparison below needs both texts;
    // reconnecting to the same source with unchanged text raises nothing.
    Core::CCharString previous;
    previous.SetText(m_source->GetValue(), true);
    m_source = &source;
    m_source->GetValueChangedEvent().AddListener(&m_listener);
    if (previous.DiffersFromText(m_source->GetValue()))
        m_valueChangedEvent.Notify();
}

CStringControl::CStringControl(IStringObject& source) : CBaseStringViewer(source), m_writableSource(&source) {
    CBaseStringViewer::Connect(source);
}

CStringControl::~CStringControl() {
    if (!m_capture.Abandon())
        return;
    // The listener comes off first so that a text change raised while the source ends its capture
    // is not passed on by a control under destruction.
    DetachFromSource();
    m_writableSource->EndCapture();
}

void CStringControl::Connect(IStringObject* source) {
    if (source == nullptr)
        return;
    // Set before the base call, which may notify: a listener that writes back then reaches the new
    // source.
    m_writableSource = source;
    CBaseStringViewer::Connect(*source);
}

} // namespace Orvik::DataModel::Controls
