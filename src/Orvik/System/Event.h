// Events that threads signal each other with: a manual-reset event that stays set until reset,
// and an auto-reset event whose every Set releases exactly one wait.
#pragma once

#include "Platform/Win32.h"

namespace Orvik::System {

// Not signalled at creation. Set, Reset and Wait may be called from any thread.
class CEvent {
public:
    CEvent();
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    bool Set();
    bool Reset();
    // Waits without time limit; true unless the wait fails.
    bool Wait();

private:
    HANDLE m_event; // null when the platform could not create it: every call then fails
};

// Not signalled at creation. Set and Wait may be called from any thread.
class CWaitableEvent {
public:
    CWaitableEvent();
    virtual ~CWaitableEvent();
    CWaitableEvent(const CWaitableEvent&) = delete;
    CWaitableEvent& operator=(const CWaitableEvent&) = delete;

    bool Set();
    // Waits at most the time (negative: no limit). False only when the wait fails: a timeout
    // also gives true, so callers that need to know look at what they waited for.
    bool Wait(int milliseconds);

private:
    HANDLE m_event;
};

} // namespace Orvik::System
