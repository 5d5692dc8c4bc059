// Critical sections over recursive POSIX mutexes.
#include "Platform/Win32.h"

#include <cstdlib>

void InitializeCriticalSection(LPCRITICAL_SECTION criticalSection) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    // Initialising a mutex fails only when the process is out of resources; a lock that silently
    // does not lock would corrupt whatever it guards, so that is fatal, as running out of memory is.
    if (pthread_mutex_init(&criticalSection->mutex, &attributes) != 0)
        std::abort();
    pthread_mutexattr_destroy(&attributes);
}

void DeleteCriticalSection(LPCRITICAL_SECTION criticalSection) { pthread_mutex_destroy(&criticalSection->mutex); }

void EnterCriticalSection(LPCRITICAL_SECTION criticalSection) { pthread_mutex_lock(&criticalSection->mutex); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION criticalSection) {
    return pthread_mutex_trylock(&criticalSection->mutex) == 0 ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION criticalSection) { pthread_mutex_unlock(&criticalSection->mutex); }
