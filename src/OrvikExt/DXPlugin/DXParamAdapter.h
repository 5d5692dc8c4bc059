// A media parameter seen as a framework parameter: reads go to the media parameters, writes and
// captures are reported through their UI-callback path (which informs the host), and the media
// parameters tell the adapter when its value changed.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/System/MTEventProvider.h"

#include "Platform/Win32.h"

namespace OrvikExt::DXPlugin {

class CMediaParams;

class CDXParamAdapter
    : public virtual Orvik::DataModel::TICaptureObject<float, Orvik::DataModel::Objects::IConstParamInfo> {
public:
    using CInfoVector = Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>;

    CDXParamAdapter() = default;
    CDXParamAdapter(const CDXParamAdapter&) = delete;
    CDXParamAdapter& operator=(const CDXParamAdapter&) = delete;

    // Its media index, and where its description comes from (not owned).
    void Initialize(DWORD mediaIndex, int descriptionIndex, const CInfoVector* descriptions);
    // Not counted; null disconnects.
    void Connect(CMediaParams* mediaParams) { m_mediaParams = mediaParams; }
    DWORD GetMediaIndex() const { return m_mediaIndex; }

    float GetValue() const override;
    // Takes no filter lock, only the envelope's and the streaming flag's: the editor's widgets call
    // it on the UI thread while a host state save or load may hold the filter lock and wait for
    // that thread (the editor runs its state calls there). Keep it so.
    void SetValue(float value) override;
    const Orvik::DataModel::Objects::IConstParamInfo& GetInfo() const override;
    Orvik::DataModel::Objects::IConstParamInfo& GetInfo() override;
    void BeginCapture() override;
    void EndCapture() override;
    bool IsCapturing() const override { return m_captured; }
    Orvik::Core::IEventProvider& GetValueChangedEvent() override { return m_valueChanged; }
    Orvik::Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCapture; }
    Orvik::Core::IEventProvider& GetEndCaptureEvent() override { return m_endCapture; }

    // Called by the media parameters when the parameter's current value changed.
    void NotifyValueChanged() { m_valueChanged.Notify(); }

private:
    // Reports a capture only when it changes this adapter's state.
    void ReportCapture(bool begin);

    DWORD m_mediaIndex = 0;
    int m_descriptionIndex = 0;
    CMediaParams* m_mediaParams = nullptr;
    const CInfoVector* m_descriptions = nullptr;
    Orvik::System::CMTEventProvider m_valueChanged;
    Orvik::System::CMTEventProvider m_beginCapture;
    Orvik::System::CMTEventProvider m_endCapture;
    bool m_captured = false;
};

} // namespace OrvikExt::DXPlugin
