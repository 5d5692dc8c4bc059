// The param control: the editable param viewer that every widget editing a param holds. It sets
// the param from a position, resets it to its default, brackets gestures with captures, offers a
// fine mode that multiplies the resolution of a quantised control, and can be disabled.
#pragma once

#include "Orvik/Core/Enable.h"
#include "Orvik/DataModel/Controls/ParamViewer.h"

namespace Orvik::DataModel::Controls {

class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable {
public:
    virtual void SetPosition(float position) = 0;
    virtual void ResetToDefault() = 0;
    virtual void BeginUserCapture() = 0;
    virtual void EndUserCapture() = 0;
    virtual void SetFineMode(bool fine) = 0;
    virtual bool IsFineMode() const = 0;
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() const = 0;
    // The writable view of the param that IParamViewer::GetParam shows read-only.
    IParamObject* GetParam() override = 0;
    virtual float GetPageStepFactor() const = 0;
};

// The param must outlive the control. A control destroyed in the middle of its own gesture ends
// the param's capture (after taking its listeners off the param, and without raising its own
// end-capture event), so that a host recording automation is not left with an open gesture.
class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<IParamObject> {
public:
    static constexpr float kDefaultPageStepFactor = 5.0f;
    static constexpr int kDefaultFineRatio = 10;

    explicit CParamControl(IParamObject& param);
    ~CParamControl() override;

    // A null param is ignored: the control stays on its param.
    void Connect(IParamObject* param) override;

    // IParamControl
    // Ignored while disabled. The position is limited to [0, 1] (NaN gives 0) and written as the
    // configuration's value; the position follows through the param's value-changed event.
    void SetPosition(float position) override;
    // Ignored while disabled.
    void ResetToDefault() override;
    void BeginUserCapture() override { m_userCapture.BeginCapture(); }
    void EndUserCapture() override { m_userCapture.EndCapture(); }
    void SetFineMode(bool fine) override;
    bool IsFineMode() const override { return m_fineMode; }
    // Below 1 acts as 1.
    void SetFineRatio(int ratio) override;
    int GetFineRatio() const override { return m_fineRatio; }
    IParamObject* GetParam() override { return m_param; }
    float GetPageStepFactor() const override { return m_pageStepFactor; }

    // ICapture: one param capture per gesture, however often the widget begins it.
    void BeginCapture() override { m_capture.Begin(*m_param); }
    void EndCapture() override { m_capture.End(*m_param); }

    // IEnable
    bool IsEnabled() const override { return m_enable.IsEnabled(); }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enable.GetEnabledChangedEvent(); }
    void SetEnabled(bool enabled) override { m_enable.SetEnabled(enabled); }

private:
    Core::CEnable m_enable;
    IParamObject* m_param; // not owned, never null
    float m_pageStepFactor = kDefaultPageStepFactor;
    int m_fineRatio = kDefaultFineRatio;
    bool m_fineMode = false;
};

} // namespace Orvik::DataModel::Controls
