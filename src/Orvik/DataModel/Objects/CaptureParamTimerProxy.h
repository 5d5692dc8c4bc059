// Param timer proxies: a param changed on another thread (the audio side's inputs and outputs),
// shown to the editor with its notifications gathered and delivered on the ticks of a refresh
// timer, at most one of each kind per tick. The writable proxy passes edits straight through.
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectProxy.h"
#include "Orvik/DataModel/CaptureTimerProxyBase.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/System/TimerProvider.h"

namespace Orvik::DataModel::Objects {

// The value is not cached: GetValue reads the source at the moment of the call, so the source
// must be safe to read on the editor's thread. The source is never null.
class CConstCaptureParamTimerProxy
    : public CCaptureTimerProxyBase,
      public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>> {
public:
    using IConstCaptureParam = TIConstCaptureObject<float, IConstParamInfo>;

    CConstCaptureParamTimerProxy(IConstCaptureParam* source, System::ITimerProvider* timers);
    ~CConstCaptureParamTimerProxy() override { Detach(); }

    // The source's value and description, read at call time.
    float GetValue() const override { return m_source->GetValue(); }
    const IConstParamInfo& GetInfo() const override { return m_source->GetInfo(); }
    IConstParamInfo& GetInfo() override { return m_source->GetInfo(); }

    // Fires the value-changed event when the source changed since the last delivery, paused or not.
    void UpdateProxyValue() override;

private:
    IConstCaptureParam* m_source;
};

// Edits go to the source at once and are notified at once, exactly once: the source's own
// synchronous notifications leave the flags at the state already delivered, so no tick repeats
// them. Edits are accepted and notified also while the proxy is paused.
class CCaptureParamTimerProxy : public CConstCaptureParamTimerProxy,
                                public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                                                         TICaptureObject<float, IConstParamInfo>> {
public:
    using ICaptureParam = TICaptureObject<float, IConstParamInfo>;

    CCaptureParamTimerProxy(ICaptureParam* source, System::ITimerProvider* timers)
        : CConstCaptureParamTimerProxy(source, timers), m_writableSource(source) {}

    // A change that reaches the source from elsewhere while it takes the write (the audio side's
    // own) is not lost: when the source then holds another value than the one written, the next
    // tick announces it.
    void SetValue(float value) override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    ICaptureParam* m_writableSource;
};

} // namespace Orvik::DataModel::Objects
