// The param-to-string link.
#include "Orvik/DataModel/Objects/CaptureParamToStringLink.h"

namespace Orvik::DataModel::Objects {

// Shows a param's value as text in a string object. The formatter holds a copy of the source's
// description and turns the value into text, and a change to the formatter writes the text again
// unless the link is modify-only.
CCaptureParamToStringLink::CCaptureParamToStringLink() {
    m_formatter.GetChangedEvent().AddListener(&m_formatterListener);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink() {
    m_formatter.GetChangedEvent().RemoveListener(&m_formatterListener);
}

void CCaptureParamToStringLink::OnFormatterChanged() {
    // Whatever the enabled and paused states: the text follows its settings.
    if (!IsModifyOnly())
        Transfer();
}

void CCaptureParamToStringLink::OnSourceConnected() {
    if (const TIConstCaptureObject<float, IConstParamInfo>* source = GetSource())
        m_formatter.GetDescription().CopyFrom(source->GetInfo());
    else
        m_formatter.GetDescription().CopyFrom(CParamInfo());
    // Announced once the description is complete, so the text is never built from a half-copied
    // one.
    m_formatter.NotifyChanged();
}

void CCaptureParamToStringLink::Transfer() {
    const TIConstCaptureObject<float, IConstParamInfo>* source = GetSource();
    TICaptureObject<const char*, IConstStringInfo>* destination = GetDestination();
    if (source == nullptr || destination == nullptr)
        return;
    // The formatter hands over an array that is deleted here after the write; null becomes an
    // empty text.
    char* text = nullptr;
    m_formatter.ValueToText(source->GetValue(), &text);
    destination->SetValue(text != nullptr ? text : "");
    delete[] text;
}

} // namespace Orvik::DataModel::Objects
