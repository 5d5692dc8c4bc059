// The param animator: a param in front of another param, the animated param, which glides to
// whatever is written to the animator over a set duration instead of jumping. When the animated
// param is changed by others the animator follows it at once, so the two agree whenever no
// animation runs.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Connect.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/DisconnectAndPause.h"
#include "Orvik/DataModel/Objects/CaptureParamTimeLink.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

namespace Orvik::DataModel::Objects {

// Inside, an animated link runs from the animator to the animated param; its step command runs on
// the timer provider given to the constructor, the thread that uses the animator.
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<float, IConstParamInfo>,
                               public virtual Core::TIConnect<TICaptureObject<float, IConstParamInfo>>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime {
public:
    using ICaptureParam = TICaptureObject<float, IConstParamInfo>;

    static constexpr int kDefaultDuration = 250; // ms

    // Unconnected: the description's range is 0 to 0, so every write is clamped to 0.
    explicit CCaptureParamAnimation(System::ITimerProvider* timers);
    ~CCaptureParamAnimation() override;
    CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
    CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;

    // Takes the animated param's description and value (without animating), then animates it
    // toward every later write. Null only disconnects.
    void Connect(ICaptureParam* animated) override;
    // Lets go of the animated param (ending a gesture held on it) and its description.
    void Disconnect() override;

    float GetValue() const override { return m_value; }
    // Clamped to the description's range; a change is judged on the unclamped value, so writing
    // the same out-of-range value twice announces it twice.
    void SetValue(float value) override;
    const IConstParamInfo& GetInfo() const override { return m_info; }
    IConstParamInfo& GetInfo() override { return m_info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    // The animated param's gesture begins with the animator's and ends once its last animation
    // has finished.
    void BeginCapture() override;
    void EndCapture() override;
    bool IsCapturing() const override { return m_capturing; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }

    // Disabled, the animated param jumps to every write.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }

    // A negative duration counts as 0.
    void SetDuration(int milliseconds);
    int GetDuration() const { return m_duration; }

    // Paused, the animated param does not follow writes until resumed.
    void SetPaused(bool paused) override { m_link.SetPaused(paused); }
    void SetRefreshTime(int milliseconds) override { m_link.SetRefreshTime(milliseconds); }
    int GetRefreshTime() const override { return m_link.GetRefreshTime(); }

    // Replaces the animation's high-resolution clock (tests drive time by hand).
    void SetClock(IElapsedClock* clock, bool takeOwnership) { m_link.SetClock(clock, takeOwnership); }

private:
    void OnAnimatedValueChanged();
    void OnAnimatedInfoChanged();

    float m_value = 0.0f;
    bool m_capturing = false;
    bool m_enabled = true;
    int m_duration = kDefaultDuration;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    Core::CEventProvider m_enabledChangedEvent;
    CCaptureParamTimeLink m_link; // its destination is the animated param
    CParamInfo m_info;
    Core::TCommand<CCaptureParamAnimation> m_followCommand{this, &CCaptureParamAnimation::OnAnimatedValueChanged};
    Core::TCommand<CCaptureParamAnimation> m_copyInfoCommand{this, &CCaptureParamAnimation::OnAnimatedInfoChanged};
    bool m_writing = false;
};

} // namespace Orvik::DataModel::Objects
