// The per-thread last-error value.
#include "Platform/Win32.h"

namespace {
thread_local DWORD lastError = 0;
} // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD errorCode) { lastError = errorCode; }
