// The platform's high-resolution counter, which the framework's stopwatches and precise timers
// measure with. Here it is the monotonic clock in nanoseconds. Include "Platform/Win32.h" rather
// than this file.
#pragma once

#include "Platform/Win32Types.h"

// A 64-bit integer split into halves, as the counter calls pass it.
// The counter never goes backwards.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Counts per second: 1000000000 here.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
