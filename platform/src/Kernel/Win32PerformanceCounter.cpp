// The performance counter over the monotonic clock.
#include "Platform/Win32.h"

#include <ctime>

namespace {
constexpr LONGLONG kNanosecondsPerSecond = 1000000000;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    timespec now;
    if (count == nullptr || clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return FALSE;
    // Widened before multiplying, so the product is computed in 64 bits; 2 s and 5 ns give
    // 2000000005.
    count->QuadPart = static_cast<LONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr)
        return FALSE;
    // Must stay in the counter's unit: callers divide count differences by it to get seconds.
    frequency->QuadPart = kNanosecondsPerSecond;
    return TRUE;
}
