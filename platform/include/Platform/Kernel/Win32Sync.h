// Critical sections of the platform: the re-entrant locks behind the framework's CCriticalSection.
// Here each one is a recursive POSIX mutex. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

#include <pthread.h>

// A lock that the thread holding it may take again; it must release it as many times.
// Initialise before use, delete after the last use; never copy or move an initialised one.
struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION criticalSection);
void DeleteCriticalSection(LPCRITICAL_SECTION criticalSection);
// Waits until no other thread holds the section, then takes it (again, when this thread holds it).
void EnterCriticalSection(LPCRITICAL_SECTION criticalSection);
// Takes the section only when that needs no wait; TRUE when it was taken.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION criticalSection);
// Releases one level. Only the thread that holds the section may call it.
void LeaveCriticalSection(LPCRITICAL_SECTION criticalSection);
