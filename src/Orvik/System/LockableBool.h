// A flag with its own lock: the holder takes the lock through ILock, then reads or writes the
// flag directly (the streaming state that the audio and control threads share, for instance).
#pragma once

#include "Orvik/System/CriticalSection.h"

namespace Orvik::System {

class CLockableBool : public virtual Core::ILock {
public:
    explicit CLockableBool(bool initial = false) : value(initial) {}

    void Lock() override { m_lock.Lock(); }
    void Unlock() override { m_lock.Unlock(); }

    bool value; // read and written only while the lock is held

private:
    CCriticalSection m_lock;
};

} // namespace Orvik::System
