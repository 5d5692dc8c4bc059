// The value wrappers of widget properties: a live property of a layout cell, a widget, a control or
// a graphics object published as a param of a skin's model, so that the skin's own links and
// controls can read and drive it. The creation functions build a wrapper, copy the caller's
// description into it and hand back its param interface, which the caller gives to the model.
#pragma once

#include "Orvik/Core/Align.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/PropertyValue.h"
#include "Orvik/Layout/LayoutOptions.h"

#include <type_traits>

namespace Orvik::DataModel {

// The param interfaces that the creation functions hand back.
using IPropertyParam = TICaptureObjectWrapper<float, Objects::IConstParamInfo>;
using IConstPropertyParam = TIConstCaptureObjectWrapper<float, Objects::IConstParamInfo>;
using IConstPropertyString = TIConstCaptureObjectWrapper<const char*, Objects::IConstStringInfo>;

// The wrapper kinds of widget properties: all fire their events on the skin's thread.
template <class Target, class GetT, class SetT>
using TPropertyWrapper =
    TCaptureValueWrapper<Target, Objects::IConstParamInfo, Objects::CParamInfo, GetT, SetT, Core::CEventProvider>;
template <class Target, class GetT>
using TConstPropertyWrapper =
    TConstCaptureValueWrapper<Target, Objects::IConstParamInfo, Objects::CParamInfo, GetT, Core::CEventProvider>;
template <class Target>
using TConstTextPropertyWrapper = TConstCaptureValueWrapper<Target, Objects::IConstStringInfo, Objects::CStringInfo,
                                                            const char*, Core::CEventProvider>;

// What a getter returns and what a setter takes, from their member-function pointer types.
template <class Member> struct TPropertyMember;
template <class R, class C> struct TPropertyMember<R (C::*)() const> { using Value = R; };
template <class R, class C> struct TPropertyMember<R (C::*)()> { using Value = R; };
template <class A, class C> struct TPropertyMember<void (C::*)(A)> { using Value = A; };

template <class Member>
concept CPropertyMember = std::is_member_function_pointer_v<Member> && requires {
    typename TPropertyMember<Member>::Value;
};

// The getter and setter that a property of fixed members binds, one specialisation per property:
// Target the class the property belongs to, Value its type. A target above this library gives its
// own specialisation next to its wrapper instances.
template <class Target, class Value> struct TFixedProperty;

template <> struct TFixedProperty<Layout::ILayoutOptions, Core::Align::EHAlign> {
    static constexpr auto kGetter = &Layout::ILayoutOptions::GetHorizontalAlignment;
    static constexpr auto kSetter = &Layout::ILayoutOptions::SetHorizontalAlignment;
};
template <> struct TFixedProperty<Layout::ILayoutOptions, Core::Align::EVAlign> {
    static constexpr auto kGetter = &Layout::ILayoutOptions::GetVerticalAlignment;
    static constexpr auto kSetter = &Layout::ILayoutOptions::SetVerticalAlignment;
};
template <> struct TFixedProperty<Layout::ILayoutOptions, float> {
    static constexpr auto kGetter = &Layout::ILayoutOptions::GetFlex;
    static constexpr auto kSetter = &Layout::ILayoutOptions::SetFlex;
};

namespace PropertyWrapperDetail {
// The one place where a creation function's wrapper receives the caller's description: a copy,
// with the formatter cloned, so the caller's own description may go at once.
template <class Wrapper, class Info> Wrapper* WithInfo(Wrapper* wrapper, const Info& info) {
    wrapper->GetWritableInfo().CopyFrom(info);
    return wrapper;
}
} // namespace PropertyWrapperDetail

// Writable, members fixed by the property: MakePropertyWrapper<Core::Align::EHAlign>(options, info)
// binds the horizontal alignment of the placement options, <EVAlign> the vertical one, <float> the
// flex. No target event: a write through the param announces itself, a change made by other code
// does not.
template <class Value, class Target>
requires requires { TFixedProperty<Target, Value>::kGetter; }
IPropertyParam* MakePropertyWrapper(Target* target, const Objects::IConstParamInfo& info) {
    using Property = TFixedProperty<Target, Value>;
    using Wrapper =
        TPropertyWrapper<Target, typename TPropertyMember<std::remove_const_t<decltype(Property::kGetter)>>::Value,
                         typename TPropertyMember<std::remove_const_t<decltype(Property::kSetter)>>::Value>;
    return PropertyWrapperDetail::WithInfo(new Wrapper(target, Property::kGetter, Property::kSetter, nullptr, nullptr),
                                           info);
}

// Read-only over the caller's getter (a member of Target or of a base), following the target's
// value-changed event and, where given, its begin- and end-capture events (each may be null).
template <class Target, CPropertyMember Getter>
IConstPropertyParam* MakePropertyWrapper(Target* target, const Objects::IConstParamInfo& info, Getter getter,
                                         Core::IEventProvider* valueChanged,
                                         Core::IEventProvider* beginCapture = nullptr,
                                         Core::IEventProvider* endCapture = nullptr) {
    using Wrapper = TConstPropertyWrapper<Target, typename TPropertyMember<Getter>::Value>;
    return PropertyWrapperDetail::WithInfo(new Wrapper(target, getter, valueChanged, beginCapture, endCapture), info);
}

// Writable over the caller's members: getter, setter, and the optional gesture members (null for
// none) that the wrapper's BeginCapture and EndCapture call on the target; the three target events
// may be null. With the defaults it is the plain writable wrapper that announces its own writes.
template <class Target, CPropertyMember Getter, CPropertyMember Setter>
IPropertyParam*
MakePropertyWrapper(Target* target, const Objects::IConstParamInfo& info, Getter getter, Setter setter,
                    std::type_identity_t<CoreUtilities::TMemberFunction<Target, void()>> beginCaptureMember = nullptr,
                    std::type_identity_t<CoreUtilities::TMemberFunction<Target, void()>> endCaptureMember = nullptr,
                    Core::IEventProvider* valueChanged = nullptr, Core::IEventProvider* beginCapture = nullptr,
                    Core::IEventProvider* endCapture = nullptr) {
    using Wrapper =
        TPropertyWrapper<Target, typename TPropertyMember<Getter>::Value, typename TPropertyMember<Setter>::Value>;
    return PropertyWrapperDetail::WithInfo(new Wrapper(target, getter, setter, beginCaptureMember, endCaptureMember,
                                                       valueChanged, beginCapture, endCapture),
                                           info);
}

// A text, read-only: the getter's text is handed on at every read, never copied.
template <class Target, CPropertyMember Getter>
IConstPropertyString* MakePropertyWrapper(Target* target, const Objects::IConstStringInfo& info, Getter getter) {
    return PropertyWrapperDetail::WithInfo(new TConstTextPropertyWrapper<Target>(target, getter), info);
}

} // namespace Orvik::DataModel
