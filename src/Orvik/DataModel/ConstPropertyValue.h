// The read-only value wrapper: one property of an ordinary object (a widget, a layout cell, a
// description, a setting) published as a param or a string of a data model. The wrapper reads the
// property from its target at every request and repeats the target's change and gesture events.
// (The file is not named "*Wrapper*": the library graph gives such files to the wrappers of widget
// properties, above the toolkit, and these templates serve the model reader and the plug-in too.)
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/CoreUtilities/MemberFunction.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"

#include <type_traits>

namespace Orvik::DataModel {

// The value a wrapper exposes follows from its description: a float param or a text string.
template <class InfoI> struct TWrappedValueOf;
template <> struct TWrappedValueOf<Objects::IConstParamInfo> { using Type = float; };
template <> struct TWrappedValueOf<Objects::IConstStringInfo> { using Type = const char*; };

template <class> inline constexpr bool kUnsupportedWrappedType = false;

// A property read as the value of a model object. Every param carries a float: true reads 1 and
// false 0, integers and enumerations their value (exact up to 2^24, the nearest float beyond), a
// double the nearest float. Texts stay the target's: the pointer is handed on, never copied. The
// description's range and type play no part.
template <class T, class GetT> T ToWrappedValue(GetT value) noexcept {
    if constexpr (std::is_same_v<T, const char*>) {
        static_assert(std::is_same_v<GetT, const char*>, "a string wrapper reads a text");
        return value;
    } else if constexpr (std::is_same_v<GetT, bool>) {
        return value ? 1.0f : 0.0f;
    } else if constexpr (std::is_enum_v<GetT>) {
        return static_cast<float>(static_cast<std::underlying_type_t<GetT>>(value));
    } else if constexpr (std::is_same_v<GetT, int> || std::is_same_v<GetT, float> || std::is_same_v<GetT, double>) {
        return static_cast<float>(value);
    } else {
        static_assert(kUnsupportedWrappedType<GetT>, "a param wrapper reads bool, int, enumerations, float or double");
    }
}

// Target: the class whose property is wrapped (an interface or a concrete class). InfoI, InfoC: the
// description interface and class (IConstParamInfo and CParamInfo for a param, IConstStringInfo and
// CStringInfo for a string). GetT: what the getter returns. EventProvider: CEventProvider, or
// System::CMTEventProvider for wrappers over targets whose events fire on other threads; it is the
// kind of the wrapper's own three events, so that their listener lists may be changed on one
// thread while the relay fires them on another.
//
// The target is borrowed and never deleted: the owner disconnects or destroys the wrapper before
// the target and its events go. The getter and the events are given at construction: each given
// target event is relayed, one firing for one firing, as the wrapper's value-changed, begin-capture
// or end-capture event; without target capture events the wrapper never captures by itself.
// Construction fires nothing and leaves a neutral description (a continuous param of range and
// default 0 with the standard "%.2f" text, or an empty string description); the creator copies its
// own description in at once through GetWritableInfo (IParamInfo::CopyFrom, CStringInfo::CopyFrom).
// No lock: calls run on the caller's thread, the relay on the thread that fires the target's event.
template <class Target, class InfoI, class InfoC, class GetT, class EventProvider>
class TConstCaptureValueWrapper
    : public virtual TIConstCaptureObjectWrapper<typename TWrappedValueOf<InfoI>::Type, InfoI> {
public:
    using T = typename TWrappedValueOf<InfoI>::Type;
    // A member of Target or of one of its bases (a virtual base too); virtual members reach the
    // target's override.
    using Getter = CoreUtilities::TMemberFunction<Target, GetT()>;

    // Each given event (null: not followed) is subscribed in this order: begin-capture, then
    // end-capture, then value-changed, each appended after the event's current listeners.
    TConstCaptureValueWrapper(Target* target, Getter getter, Core::IEventProvider* targetValueChanged = nullptr,
                              Core::IEventProvider* targetBeginCapture = nullptr,
                              Core::IEventProvider* targetEndCapture = nullptr)
        : m_target(target), m_getter(getter), m_targetBeginCapture(targetBeginCapture),
          m_targetEndCapture(targetEndCapture), m_targetValueChanged(targetValueChanged) {
        ForEachFollowedEvent([](Core::IEventProvider& event, Core::ICommand& relay) { event.AddListener(&relay); });
    }

    // Takes the relay off the target events still followed; touches nothing else of the target.
    ~TConstCaptureValueWrapper() override { Unsubscribe(); }

    TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
    TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;

    // The description, for the creator to fill.
    InfoC& GetWritableInfo() { return m_info; }

    // The property read now from the target; once disconnected, the description's default ("" for
    // a string without one). Allocates nothing.
    T GetValue() const override {
        if (m_target == nullptr || !m_getter)
            return m_info.GetDefault();
        return ToWrappedValue<T>(m_getter(*m_target));
    }

    const InfoI& GetInfo() const override { return m_info; }
    InfoI& GetInfo() override { return m_info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_capturing; }

    // Lets the target go for good: the relay leaves the target's events (begin-capture, end-capture,
    // value-changed, in that order), the capture state is dropped without an end-capture event, and
    // the wrapper reads its description's default from now on. A second call does nothing.
    void Disconnect() override {
        Unsubscribe();
        m_target = nullptr;
        m_targetBeginCapture = nullptr;
        m_targetEndCapture = nullptr;
        m_targetValueChanged = nullptr;
        m_capturing = false;
    }

protected:
    Target* GetTarget() const { return m_target; }
    bool FollowsTargetValueChanged() const { return m_targetValueChanged != nullptr; }
    bool FollowsTargetBeginCapture() const { return m_targetBeginCapture != nullptr; }
    bool FollowsTargetEndCapture() const { return m_targetEndCapture != nullptr; }

    // The relay. The flag moves before the listeners run, so they read the new state; the previous
    // state is not looked at: two begins of the target give two begin-capture events.
    void OnTargetValueChanged() { m_valueChangedEvent.Notify(); }
    void OnTargetBeginCapture() {
        m_capturing = true;
        m_beginCaptureEvent.Notify();
    }
    void OnTargetEndCapture() {
        m_capturing = false;
        m_endCaptureEvent.Notify();
    }

private:
    // The one place of the subscription order, which subscribing and unsubscribing share.
    template <class Operation> void ForEachFollowedEvent(Operation operation) {
        if (m_targetBeginCapture != nullptr)
            operation(*m_targetBeginCapture, m_beginCaptureCommand);
        if (m_targetEndCapture != nullptr)
            operation(*m_targetEndCapture, m_endCaptureCommand);
        if (m_targetValueChanged != nullptr)
            operation(*m_targetValueChanged, m_valueChangedCommand);
    }

    void Unsubscribe() {
        ForEachFollowedEvent([](Core::IEventProvider& event, Core::ICommand& relay) { event.RemoveListener(&relay); });
    }

    InfoC m_info;
    Target* m_target;                           // not owned; null once disconnected
    Getter m_getter;                            //
    Core::IEventProvider* m_targetBeginCapture; // not owned; null when not followed
    Core::IEventProvider* m_targetEndCapture;   // not owned; null when not followed
    Core::IEventProvider* m_targetValueChanged; // not owned; null when not followed
    EventProvider m_valueChangedEvent;
    EventProvider m_beginCaptureEvent;
    EventProvider m_endCaptureEvent;
    Core::TCommand<TConstCaptureValueWrapper> m_valueChangedCommand{this,
                                                                    &TConstCaptureValueWrapper::OnTargetValueChanged};
    Core::TCommand<TConstCaptureValueWrapper> m_beginCaptureCommand{this,
                                                                    &TConstCaptureValueWrapper::OnTargetBeginCapture};
    Core::TCommand<TConstCaptureValueWrapper> m_endCaptureCommand{this, &TConstCaptureValueWrapper::OnTargetEndCapture};
    bool m_capturing = false;
};

} // namespace Orvik::DataModel
