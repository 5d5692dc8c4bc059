// The one way the library keeps a shared function object: a function-local static, which C++
// builds exactly once (other first callers wait until it is complete) and destroys at unload.
#pragma once

namespace Orvik::Math {

template <class Object> const Object& SharedInstanceOf() {
    static const Object instance{};
    return instance;
}

} // namespace Orvik::Math
