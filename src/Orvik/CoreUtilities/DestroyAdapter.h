// An owner of one object of any type seen as IDestroy, so that a holder of unrelated objects (the
// skin model's owned objects) can delete it without knowing its type.
#pragma once

#include "Orvik/Core/Ownership.h"

#include <type_traits>

namespace Orvik::CoreUtilities {

// Deletes the held object (null allowed: nothing is deleted) through Held's virtual destructor,
// so an object held through one of its interfaces is destroyed whole.
template <class Held> class TDestroyAdapter : public virtual Core::IDestroy {
    static_assert(std::has_virtual_destructor_v<Held>, "the held object is deleted through Held");

public:
    explicit TDestroyAdapter(Held* object) noexcept : m_object(object) {}
    ~TDestroyAdapter() override { delete m_object; }
    TDestroyAdapter(const TDestroyAdapter&) = delete;
    TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;

private:
    Held* m_object; // owned
};

} // namespace Orvik::CoreUtilities
