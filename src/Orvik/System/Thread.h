// Threads of the framework: one that runs a function with a user pointer, one that runs an owned
// command, and the helpers that compare and wait for threads by id.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"

#include "Platform/Win32.h"

#include <atomic>

namespace Orvik::System {

// Idle until Start, running while its function runs, finished afterwards; Start may be called
// again once the thread finished. Start, Wait and destruction belong to the owner's thread;
// IsCurrentThread may be called from any thread. Destruction neither stops nor waits for the
// thread: the owner ends it first.
class CThread {
public:
    // The thread's result becomes its exit code (0 or 1).
    using ThreadFunction = bool (*)(void* userData);

    CThread(ThreadFunction function, void* userData);
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Closes the handle of a previous run, then starts a new thread at once; returns its handle
    // (null when it could not be created).
    virtual HANDLE Start();
    // A thread cannot be stopped from outside safely on this system: this always reports failure.
    virtual bool Terminate();
    // Waits for the thread to end, at most the time (-1: no limit); the platform's wait result.
    virtual DWORD Wait(int milliseconds);
    // The id stored by Start, 0 before.
    virtual DWORD GetThreadId();
    // True only on the thread that Start started.
    virtual bool IsCurrentThread();

private:
    static DWORD ThreadMain(LPVOID parameter);

    HANDLE m_thread = nullptr;
    ThreadFunction m_function;
    void* m_userData;
    // Also stored by the new thread itself before it runs the function, so that the thread knows
    // itself at once; both stores write the same value.
    std::atomic<DWORD> m_threadId{0};
};

// Runs one owned command once, with exit code 0. Destroying it deletes the command, so the owner
// waits for the thread to end first.
class CCommandThread : public CThread {
public:
    explicit CCommandThread(Core::ICommand* command);

private:
    static bool RunCommand(void* userData);

    Core::TOwnership<Core::ICommand> m_command;
};

// The calling thread's id.
DWORD GetCurrentThreadId();
bool IsSameThread(DWORD id1, DWORD id2);
// Waits without limit until the thread with that id has ended; returns at once when no such
// thread can be opened (it ended, or the system did not start it). Never call it with the
// calling thread's own id.
void WaitForThread(DWORD threadId);

} // namespace Orvik::System
