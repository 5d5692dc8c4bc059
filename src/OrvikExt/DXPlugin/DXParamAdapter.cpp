// A media parameter seen as a framework parameter.
#include "OrvikExt/DXPlugin/DXParamAdapter.h"

#include "OrvikExt/DXPlugin/MediaParams.h"

namespace OrvikExt::DXPlugin {

void CDXParamAdapter::Initialize(DWORD mediaIndex, int descriptionIndex, const CInfoVector* descriptions) {
    m_mediaIndex = mediaIndex;
    m_descriptionIndex = descriptionIndex;
    m_descriptions = descriptions;
}

float CDXParamAdapter::GetValue() const {
    MP_DATA value = 0.0f;
    // Before Connect, after a disconnect with null, or when the media parameters refuse the read,
    // the value reads as 0.
    if (m_mediaParams == nullptr || FAILED(m_mediaParams->GetParam(m_mediaIndex, &value)))
        return 0.0f;
    return value;
}

void CDXParamAdapter::SetValue(float value) {
    if (m_mediaParams == nullptr)
        return;
    // ParamsChanged takes arrays, so one index and one value go as arrays of length 1. Nothing is
    // stored here: the next GetValue asks the media parameters again.
    DWORD index = m_mediaIndex;
    MP_DATA data = value;
    m_mediaParams->ParamsChanged(&index, 1, &data);
}

const Orvik::DataModel::Objects::IConstParamInfo& CDXParamAdapter::GetInfo() const {
    return *m_descriptions->GetAt(m_descriptionIndex);
}

Orvik::DataModel::Objects::IConstParamInfo& CDXParamAdapter::GetInfo() {
    // The descriptions are only lent read-only; the mutable form exists for the change event.
    return const_cast<Orvik::DataModel::Objects::IConstParamInfo&>(*m_descriptions->GetAt(m_descriptionIndex));
}

void CDXParamAdapter::BeginCapture() { ReportCapture(true); }

void CDXParamAdapter::EndCapture() { ReportCapture(false); }

void CDXParamAdapter::ReportCapture(bool begin) {
    // Captures do not nest: begin, begin, end reports one begin and one end, and an end without a
    // begin reports nothing.
    if (m_captured == begin)
        return;
    if (m_mediaParams != nullptr) {
        DWORD index = m_mediaIndex;
        if (begin)
            m_mediaParams->ParamsBeginCapture(&index, 1);
        else
            m_mediaParams->ParamsEndCapture(&index, 1);
    }
    // Set before the event fires, so a listener that asks IsCapturing sees the new state.
    m_captured = begin;
    (begin ? m_beginCapture : m_endCapture).Notify();
}

} // namespace OrvikExt::DXPlugin
