// Objects that follow a source of type T are attached to it through this.
#pragma once

namespace Orvik::Core {

template <class T> class TIConnect {
public:
    virtual void Connect(T* source) = 0;
    virtual ~TIConnect() = default;
};

} // namespace Orvik::Core
