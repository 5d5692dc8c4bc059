// The scoped locker: takes a lock when made and releases it when its scope is left, on every path.
#pragma once

#include "Orvik/Core/Lock.h"

namespace Orvik::Core {

class CAutoLock {
public:
    // The lock is borrowed and must outlive the locker.
    explicit CAutoLock(ILock* lock) : m_lock(lock) { m_lock->Lock(); }
    virtual ~CAutoLock() { m_lock->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    ILock* m_lock;
};

} // namespace Orvik::Core
