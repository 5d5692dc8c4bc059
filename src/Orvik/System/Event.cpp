// The framework's events over the platform's event objects.
#include "Orvik/System/Event.h"

namespace Orvik::System {

// Manual-reset: one Set releases every waiter, and later waits pass at once until Reset.
CEvent::CEvent() : m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CEvent::~CEvent() { CloseHandle(m_event); }

bool CEvent::Set() { return SetEvent(m_event) != FALSE; }

bool CEvent::Reset() { return ResetEvent(m_event) != FALSE; }

bool CEvent::Wait() { return WaitForSingleObject(m_event, INFINITE) != WAIT_FAILED; }

// Auto-reset, so Sets do not add up: two Sets before any Wait let a single wait through.
CWaitableEvent::CWaitableEvent() : m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CWaitableEvent::~CWaitableEvent() { CloseHandle(m_event); }

bool CWaitableEvent::Set() { return SetEvent(m_event) != FALSE; }

bool CWaitableEvent::Wait(int milliseconds) {
    // A negative time such as -1 becomes INFINITE; 0 only tests the event and returns at once.
    DWORD limit = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
    return WaitForSingleObject(m_event, limit) != WAIT_FAILED;
}

} // namespace Orvik::System
