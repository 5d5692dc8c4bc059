// Test helper: comparing single-precision results exactly (the sign of zero included), within a
// relative tolerance, or as NaN.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace OrvikTest {

// Exact when `tolerance` is 0 (so +0 and -0 differ), else within tolerance relative to the larger
// of 1 and |expected|. A NaN expectation wants any NaN.
inline ::testing::AssertionResult FloatMatches(float actual, float expected, float tolerance = 0.0f) {
    bool matches;
    if (std::isnan(expected))
        matches = std::isnan(actual);
    else if (tolerance == 0.0f || std::isinf(expected))
        matches = std::memcmp(&actual, &expected, sizeof(float)) == 0;
    else
        matches = std::fabs(actual - expected) <= tolerance * std::max(1.0f, std::fabs(expected));
    if (matches)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << (std::signbit(actual) ? " (sign set)" : "")
                                         << ", expected " << expected << (std::signbit(expected) ? " (sign set)" : "")
                                         << " within " << tolerance;
}

// Relative tolerance for results of the single-precision math library.
constexpr float kLibraryTolerance = 2e-6f;

} // namespace OrvikTest
