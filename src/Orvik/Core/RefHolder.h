// A first base that holds one object by value, so that the bases after it can be built on that
// object (a menu button's action under its action button base, an edit box's control under the
// native edit box) and the object outlives them.
#pragma once

#include <utility>

namespace Orvik::Core {

// Placed before the bases that need the object: bases are built in declaration order and destroyed
// in reverse, so the held object exists before them and goes after them. The destructor is virtual,
// so a class whose first base is a holder is deleted through it too. `Index` tells apart two holders
// of the same class among one class's bases.
template <class T, int Index = 0> class TRefHolder {
public:
    // The arguments build the held object.
    template <class... Arguments>
    explicit TRefHolder(Arguments&&... arguments) : m_held(std::forward<Arguments>(arguments)...) {}
    virtual ~TRefHolder() = default;
    TRefHolder(const TRefHolder&) = delete;
    TRefHolder& operator=(const TRefHolder&) = delete;

    T& GetHeld() { return m_held; }
    const T& GetHeld() const { return m_held; }

private:
    T m_held;
};

} // namespace Orvik::Core
