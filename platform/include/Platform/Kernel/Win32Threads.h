// Kernel objects of the platform that the framework's threads and message loops are built from:
// manual- and auto-reset events, threads, their handles and the waits on them. Here they run on
// POSIX threads. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

#include <cstddef>

// Repeated typedefs of the same type are allowed, so these stay valid beside other headers that
// declare the same names.
typedef std::size_t SIZE_T;
typedef DWORD* LPDWORD;
struct SECURITY_ATTRIBUTES; // accepted and ignored: there is no security descriptor to apply here
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// A wait without time limit.
constexpr DWORD INFINITE = 0xFFFFFFFF;
// Results of WaitForSingleObject.
constexpr DWORD WAIT_OBJECT_0 = 0x00000000; // the object is signalled (an auto-reset event was consumed)
constexpr DWORD WAIT_TIMEOUT = 0x00000102;  // the time ran out first
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;   // the handle is not a waitable object
// The exit code a thread reports while it still runs.
constexpr DWORD STILL_ACTIVE = 0x00000103;
// Access rights of OpenThread. Every handle here grants every right; they are accepted as given.
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD THREAD_QUERY_INFORMATION = 0x0040;

// The entry point of a created thread; its result becomes the thread's exit code.
typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

// Every handle stays valid, and its object alive, until it is closed, even after the thread ended;
// a closed or unknown handle makes every call fail. Closing a handle that another thread is
// waiting on does not disturb that wait.
BOOL CloseHandle(HANDLE object);

// Waits until the object is signalled or the time runs out (INFINITE: no limit). An auto-reset
// event is reset by the wait it releases; a thread is signalled once it has ended, for any
// number of waits by any number of threads.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// An event that a manual-reset one keeps signalled until ResetEvent, and that an auto-reset one
// keeps signalled until one wait consumes it (one SetEvent releases exactly one wait). Events
// cannot be shared between processes here, so a name makes the call fail (null).
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Starts a thread at once on the default stack size (a stack size is accepted and ignored);
// creation flags other than 0 (a suspended start) are not supported and make the call fail.
// The thread's id is stored before the thread runs.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
// A new handle to a thread that CreateThread made (once CreateThread has returned), while the
// thread runs or another handle of it is open; null for any other id (threads started otherwise
// cannot be opened here).
HANDLE OpenThread(DWORD desiredAccess, BOOL inheritHandle, DWORD threadId);
// Stopping a thread from outside cannot be done safely with POSIX threads (it would leave locks
// held and memory in use for ever), so this always fails (FALSE) and the thread runs on.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// STILL_ACTIVE while the thread runs, then the result of its entry point.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// The calling thread's id: never 0, unique for the life of the process, also for threads that
// were not made by CreateThread.
DWORD GetCurrentThreadId();
