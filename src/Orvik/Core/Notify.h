// The firing side of an event: whoever owns an event fires it through these interfaces.
#pragma once

namespace Orvik::Core {

class INotify {
public:
    virtual void Notify() = 0;
    virtual ~INotify() = default;
};

template <class T> class TIArgNotify {
public:
    virtual void Notify(T argument) = 0;
    virtual ~TIArgNotify() = default;
};

} // namespace Orvik::Core
