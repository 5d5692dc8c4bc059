// The framework's lock: a platform critical section behind ILock. It is recursive: the thread that
// holds it may take it again and must release it as many times.
#pragma once

#include "Orvik/Core/Lock.h"

#include "Platform/Win32.h"

namespace Orvik::System {

// Must not be held by any thread when it is destroyed.
class CCriticalSection : public virtual Core::ILock {
public:
    CCriticalSection();
    ~CCriticalSection() override;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock() override;
    void Unlock() override;

private:
    CRITICAL_SECTION m_criticalSection;
};

} // namespace Orvik::System
