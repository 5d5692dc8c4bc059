// A member function kept as a plain value and called on an object later: the getters, setters and
// gesture members through which the value wrappers reach the property of another object.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Orvik::CoreUtilities {

template <class Target, class Signature> class TMemberFunction;

// A member function of Target or of any base of Target, a virtual base included, taking Args and
// returning R; const and non-const members alike. A pointer to a member of a virtual base cannot
// be converted to a pointer to a member of the derived class, so the member is kept with the base
// it was declared in, and the object is converted to that base at each call (an upcast, which a
// virtual base allows). A virtual member reaches the override of the object's actual class.
// Null until given a member; calling a null one is the caller's fault. Allocates nothing.
template <class Target, class R, class... Args> class TMemberFunction<Target, R(Args...)> {
public:
    TMemberFunction() noexcept = default;
    TMemberFunction(std::nullptr_t) noexcept {}

    template <class Base>
    requires std::is_convertible_v<Target*, Base*> TMemberFunction(R (Base::*member)(Args...))
    noexcept { Store<Base>(member); }

    template <class Base>
    requires std::is_convertible_v<Target*, Base*> TMemberFunction(R (Base::*member)(Args...) const)
    noexcept { Store<Base>(member); }

    explicit operator bool() const noexcept { return m_call != nullptr; }

    R operator()(Target& object, Args... arguments) const {
        return m_call(m_bytes, object, std::forward<Args>(arguments)...);
    }

private:
    struct SAnyClass {};
    // Room for any member-function pointer: every one has this size in the ABIs we build for.
    static constexpr std::size_t kMemberBytes = sizeof(void(SAnyClass::*)());

    using Call = R (*)(const unsigned char* bytes, Target& object, Args... arguments);

    template <class Base, class Member> void Store(Member member) noexcept {
        static_assert(sizeof(Member) <= kMemberBytes && std::is_trivially_copyable_v<Member>);
        if (member == nullptr)
            return;
        std::memcpy(m_bytes, &member, sizeof(Member));
        m_call = &CallMember<Base, Member>;
    }

    template <class Base, class Member>
    static R CallMember(const unsigned char* bytes, Target& object, Args... arguments) {
        Member member;
        std::memcpy(&member, bytes, sizeof(Member));
        Base& base = object;
        return (base.*member)(std::forward<Args>(arguments)...);
    }

    alignas(void*) unsigned char m_bytes[kMemberBytes] = {};
    Call m_call = nullptr;
};

} // namespace Orvik::CoreUtilities
