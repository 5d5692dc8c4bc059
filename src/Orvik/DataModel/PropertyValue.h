// The writable value wrapper: one property of a live object published as a writable param of a data
// model, which skins, links and controls read, change and capture like any other param. It is the
// read-only wrapper plus the target's setter and, where the target has them, its gesture members.
#pragma once

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/ConstPropertyValue.h"

namespace Orvik::DataModel {

// A param value written to a property. Any value other than zero is true (NaN is not); integers
// and enumerations are truncated toward zero without rounding or clamping
// to the description, NaN giving 0 and values beyond the int range its nearest bound; a double is
// widened exactly. An enumeration setter gets the same int: only enumerations fixed to int are
// accepted, since they hold every int, so a value outside the listed ones is no undefined cast and
// the target decides what it means.
template <class SetT> SetT FromWrappedValue(float value) noexcept {
    if constexpr (std::is_same_v<SetT, bool>) {
        return value > 0.0f || value < 0.0f; // both false for 0, -0 and NaN
    } else if constexpr (std::is_same_v<SetT, int>) {
        return Core::SaturatingTruncateToInt(value);
    } else if constexpr (std::is_enum_v<SetT>) {
        static_assert(std::is_same_v<std::underlying_type_t<SetT>, int>, "an enumeration written must be fixed to int");
        return static_cast<SetT>(Core::SaturatingTruncateToInt(value));
    } else if constexpr (std::is_same_v<SetT, float> || std::is_same_v<SetT, double>) {
        return value;
    } else {
        static_assert(kUnsupportedWrappedType<SetT>, "a param wrapper writes bool, int, float or double");
    }
}

// SetT: what the setter takes (bool, int, an enumeration fixed to int, float or double). The capture members
// are optional (null); with them the wrapper's gestures are the target's. The kinds of target
// follow three patterns, all handled by the rules of BeginCapture and EndCapture:
// - gesture members and all three target events (a param control): the target reports the gesture
//   and the wrapper relays it, once;
// - target capture events without members (a 3D viewpoint component): gestures made on the target
//   come through the relay, gestures begun through the wrapper are the wrapper's own;
// - neither: the wrapper's own capture state, which only changes from idle to capturing and back.
template <class Target, class InfoI, class InfoC, class GetT, class SetT, class EventProvider>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Target, InfoI, InfoC, GetT, EventProvider>,
                             public virtual TICaptureObjectWrapper<float, InfoI> {
    using Base = TConstCaptureValueWrapper<Target, InfoI, InfoC, GetT, EventProvider>;
    static_assert(std::is_same_v<typename Base::T, float>, "only params are writable");

public:
    using typename Base::Getter;
    using Setter = CoreUtilities::TMemberFunction<Target, void(SetT)>;
    using CaptureMember = CoreUtilities::TMemberFunction<Target, void()>;

    // Subscribes as the read-only wrapper does; calls nothing on the target and fires nothing.
    TCaptureValueWrapper(Target* target, Getter getter, Setter setter, CaptureMember beginCapture,
                         CaptureMember endCapture, Core::IEventProvider* targetValueChanged = nullptr,
                         Core::IEventProvider* targetBeginCapture = nullptr,
                         Core::IEventProvider* targetEndCapture = nullptr)
        : Base(target, getter, targetValueChanged, targetBeginCapture, targetEndCapture), m_setter(setter),
          m_beginCapture(beginCapture), m_endCapture(endCapture) {}

    // Calls the setter with the converted value while connected. Without a target value-changed
    // event the wrapper announces every write itself, an unchanged value and a disconnected wrapper
    // included; with one, it leaves that to the relay, so a target that ignores an unchanged value
    // makes the write silent. Allocates nothing.
    void SetValue(float value) override {
        if (Target* target = this->GetTarget(); target != nullptr && m_setter)
            m_setter(*target, FromWrappedValue<SetT>(value));
        if (!this->FollowsTargetValueChanged())
            this->OnTargetValueChanged();
    }

    // The begin member is called whenever there is one, then: a target that reports its gestures
    // (a member and a followed begin event) raises the wrapper's event through the relay; otherwise
    // the wrapper begins its own gesture, once.
    void BeginCapture() override { MoveCapture(m_beginCapture, this->FollowsTargetBeginCapture(), true); }

    // As BeginCapture: the end member is called even while the wrapper is not capturing.
    void EndCapture() override { MoveCapture(m_endCapture, this->FollowsTargetEndCapture(), false); }

private:
    void MoveCapture(const CaptureMember& member, bool targetReports, bool begin) {
        if (Target* target = this->GetTarget(); target != nullptr && member)
            member(*target);
        if (targetReports && member)
            return;
        if (this->IsCapturing() == begin)
            return;
        if (begin)
            this->OnTargetBeginCapture();
        else
            this->OnTargetEndCapture();
    }

    Setter m_setter;
    CaptureMember m_beginCapture; // may be null
    CaptureMember m_endCapture;   // may be null
};

} // namespace Orvik::DataModel
