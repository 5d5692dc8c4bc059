// The lock interface: every lock of the framework (critical sections, lockable flags) is taken
// and released through it, usually by a CAutoLock for the length of a scope.
#pragma once

namespace Orvik::Core {

class ILock {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() = default;
};

} // namespace Orvik::Core
