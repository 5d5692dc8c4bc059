// Object timer proxies: a curve, string or surface produced on the audio side and kept there under
// a lock, shown to the editor as a private copy that is renewed on a tick of the editor's refresh
// timer when the source reported a change, so the editor copies at most once per period and reads
// its copy without a lock.
#pragma once

#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureObjectFactory.h"
#include "Orvik/DataModel/CaptureObjectProxy.h"
#include "Orvik/DataModel/CaptureTimerProxyBase.h"
#include "Orvik/System/TimerProvider.h"

#include <type_traits>

namespace Orvik::DataModel {

// T is `const Math::IFunction&` (curves), `const Math::IBinaryFunction&` (surfaces) or
// `const char*` (strings). The copy is taken at construction and renewed by UpdateProxyValue (on a
// tick or called by the owner), on the caller's thread: GetValue is read on that thread. The
// source's CreateValue takes the source's own lock while it copies; a change that arrives during
// a copy is copied again at the next tick. The source (never null) and the provider outlive the
// proxy.
template <class T, class InfoI>
class TConstCaptureObjectTimerProxy : public CCaptureTimerProxyBase,
                                      public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, InfoI>> {
public:
    using ISource = TIConstCaptureObjectFactory<T, InfoI>;

    TConstCaptureObjectTimerProxy(ISource& source, System::ITimerProvider* timers)
        : CCaptureTimerProxyBase(source, source, timers), m_source(&source) {
        if (!RenewCopy()) {
            if constexpr (kIsObject)
                m_cachedValue.TakeValue(new typename TProxyZeroFunction<F>::Type());
        }
        StartTimer();
    }
    ~TConstCaptureObjectTimerProxy() override { Detach(); }
    TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
    TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;

    // The proxy's copy, valid until the next update or the proxy's destruction. A curve or surface
    // never refers to nothing (a function that is 0 everywhere until the source has a value); a
    // text is never null (a null text reads "").
    T GetValue() const override {
        if constexpr (kIsObject) {
            return m_cachedValue.GetValue();
        } else {
            const char* text = m_cachedValue.GetValue();
            return text != nullptr ? text : "";
        }
    }
    const InfoI& GetInfo() const override { return static_cast<const ISource*>(m_source)->GetInfo(); }
    InfoI& GetInfo() override { return m_source->GetInfo(); }

    // With a change pending: a new copy, the copy's own change event (a text only when it differs),
    // then the proxy's value-changed event. A curve or surface source that answers no copy leaves
    // the previous one and announces nothing. Does not look at the paused state.
    void UpdateProxyValue() override {
        if (!TakePendingChange())
            return;
        if (RenewCopy())
            m_valueChangedEvent.Notify();
    }

private:
    static constexpr bool kIsObject = std::is_reference_v<T>;
    using F = std::remove_cv_t<std::remove_reference_t<T>>; // the function type of curves and surfaces

    // Asks the source for a copy and keeps it; false when a curve or surface source had none. The
    // copy is made for the caller, who owns it: its constness is only that of the factory's type.
    bool RenewCopy() {
        if constexpr (kIsObject) {
            F* copy = const_cast<F*>(m_source->CreateValue());
            if (copy == nullptr)
                return false;
            m_cachedValue.TakeValue(copy);
        } else {
            m_cachedValue.TakeText(const_cast<char*>(m_source->CreateValue()));
        }
        return true;
    }

    ISource* m_source;
    Core::TValue<T, Core::CEventProvider> m_cachedValue; // its own event is fired, never exposed
};

} // namespace Orvik::DataModel
