// The live param of the data model: a float clamped to its description's range at every write,
// with a value-changed event, a set event that fires on every write, and a capture state.
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureState.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

namespace Orvik::DataModel::Objects {

class CCaptureParam : public TCaptureStateOf<TICaptureObject<float, IConstParamInfo>> {
public:
    // A blank float description (range 0 to 0) and the value 0.
    CCaptureParam() = default;
    CCaptureParam(const CCaptureParam&) = delete;
    CCaptureParam& operator=(const CCaptureParam&) = delete;

    // The creator fills the description through this.
    IParamInfo& GetWritableInfo() { return m_info; }
    // Fires after every write, also one clamped back to the stored value; the settings dialog
    // refreshes its widgets on it.
    Core::IEventProvider& GetValueSetEvent() { return m_valueSetEvent; }

    float GetValue() const override { return m_value; }
    // Clamps to the description's current range (NaN gives the minimum; when the minimum exceeds
    // the maximum the maximum wins), stores and fires value-changed on a change, then fires the
    // set event in every case. Allocates nothing.
    void SetValue(float value) override;
    const IConstParamInfo& GetInfo() const override { return m_info; }
    IConstParamInfo& GetInfo() override { return m_info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    void BeginCapture() override { m_capture.BeginCapture(); }
    void EndCapture() override { m_capture.EndCapture(); }

private:
    CParamInfo m_info;
    float m_value = 0.0f;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_valueSetEvent;
};

} // namespace Orvik::DataModel::Objects
