// The framework's critical section.
#include "Orvik/System/CriticalSection.h"

namespace Orvik::System {

// Each method forwards straight to the platform object, which exists from construction to
// destruction.
CCriticalSection::CCriticalSection() { InitializeCriticalSection(&m_criticalSection); }

CCriticalSection::~CCriticalSection() { DeleteCriticalSection(&m_criticalSection); }

void CCriticalSection::Lock() { EnterCriticalSection(&m_criticalSection); }

// Must be called by the holding thread; another thread gets in only after the outermost release.
void CCriticalSection::Unlock() { LeaveCriticalSection(&m_criticalSection); }

} // namespace Orvik::System
