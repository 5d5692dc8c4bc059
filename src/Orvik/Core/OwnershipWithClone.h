// An ownership holder that copies deeply: a copy holds and owns a Clone of the source's object.
// Function proxies and compositions keep their members in it, so copying them copies the members.
#pragma once

#include "Orvik/Core/Ownership.h"

namespace Orvik::Core {

// T is a (const) interface with a Clone operation that returns a new object the caller owns.
template <class T> class TOwnershipWithClone : public TOwnership<T> {
public:
    explicit TOwnershipWithClone(T* object = nullptr, int ownership = TOwnership<T>::kNotOwned)
        : TOwnership<T>(object, ownership) {}

    // A null object stays null.
    TOwnershipWithClone(const TOwnershipWithClone& other)
        : TOwnership<T>(other.GetObject() != nullptr ? other.GetObject()->Clone() : nullptr, TOwnership<T>::kOwned) {}

    TOwnershipWithClone& operator=(const TOwnershipWithClone&) = delete;
};

} // namespace Orvik::Core
