// The stand-in's kernel objects behind HANDLE values, and the process-wide table that maps handle
// values to them. Events and threads are kernel objects; CloseHandle and the waits reach them here.
#pragma once

#include "Platform/Win32.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Platform::Internal {

// An object that handles refer to. It lives while a handle of it is open or while something
// (a running thread, a wait under way) holds a reference of its own.
class CKernelObject {
public:
    virtual ~CKernelObject() = default;
    // Waits until the object is signalled, or for at most the time (INFINITE: no limit). Objects
    // that cannot be waited on fail.
    virtual DWORD Wait(DWORD milliseconds);
};

// Adds a handle for the object; handle values are never reused, so a closed handle stays invalid.
// Null when the object is null.
HANDLE OpenHandle(std::shared_ptr<CKernelObject> object);
// A fresh handle value that no kernel object will ever have, for handles of other kinds (windows):
// so no window value is ever a live event or thread, and CloseHandle and the waits refuse windows.
std::uintptr_t ReserveHandleValue();
// The object of an open handle, or null.
std::shared_ptr<CKernelObject> FindObject(HANDLE handle);
// The object of an open handle when it has the given kind, or null.
template <class Kind> std::shared_ptr<Kind> FindObjectOf(HANDLE handle) {
    return std::dynamic_pointer_cast<Kind>(FindObject(handle));
}

// Waits on the condition until the predicate holds or the time runs out (INFINITE: no limit);
// returns the predicate's last value. The lock must hold the condition's mutex.
template <class Predicate>
bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, DWORD milliseconds,
             Predicate predicate) {
    if (milliseconds == INFINITE) {
        condition.wait(lock, predicate);
        return true;
    }
    return condition.wait_for(lock, std::chrono::milliseconds(milliseconds), predicate);
}

} // namespace Platform::Internal
