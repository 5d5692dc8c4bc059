// Tests of the performance-counter stand-in: nanosecond frequency, a counter that never goes back.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

// Reads the counter and its frequency into locals, checking the values and the failure return for
// null outputs.
TEST(Win32PerformanceCounter, CountsNanoseconds) {
    LARGE_INTEGER frequency{};
    EXPECT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
}

TEST(Win32PerformanceCounter, NeverGoesBackAndMovesOn) {
    LARGE_INTEGER first{};
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    LARGE_INTEGER previous = first;
    LARGE_INTEGER now = first;
    // Quick readings may be equal, so the loop polls until the value changes; the cap turns a
    // stuck counter into a failure instead of a hang.
    for (int i = 0; i < 100000 && now.QuadPart == first.QuadPart; ++i) {
        ASSERT_TRUE(QueryPerformanceCounter(&now));
        ASSERT_GE(now.QuadPart, previous.QuadPart);
        previous = now;
    }
    EXPECT_GT(now.QuadPart, first.QuadPart);
}

TEST(Win32PerformanceCounter, RefusesNullOutputs) {
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}
