// Tests of the float-to-int conversion rule (truncation, x86 result for NaN and out of range).
#include "Orvik/Core/FloatToInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Orvik::Core::TruncateToInt;

TEST(FloatToInt, TruncatesTowardZeroAndGivesIndefiniteOutOfRange) {
    struct Case {
        double value;
        int expected;
    };
    // The fraction is dropped before the range matters: 2147483647.9 becomes the largest int,
    // while 2147483648.0 is out of range and gives INT_MIN. For -2147483648.9 the same value is
    // the correct truncation, so a caller cannot tell INT_MIN the result from INT_MIN the error.
    const Case cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {2147483648.0, INT_MIN},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {1e300, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MIN},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
        {std::nan(""), INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateToInt(c.value), c.expected);
    }
    EXPECT_EQ(TruncateToInt(3.99f), 3);
    EXPECT_EQ(TruncateToInt(std::nanf("")), INT_MIN);
    // 3e9 exceeds the largest int, about 2.147e9, so the float form gives INT_MIN here, where
    // SaturateToInt gives INT_MAX.
    EXPECT_EQ(TruncateToInt(3e9f), INT_MIN);
    // This compiles only if the function can be evaluated at compile time.
    static_assert(TruncateToInt(-7.5) == -7);
}

TEST(FloatToInt, SaturatesAtTheIntRangeAndReadsNaNAsZero) {
    using Orvik::Core::SaturateToInt;
    struct Case {
        double value;
        int expected;
    };
    // Values inside the range are truncated, not rounded, right up to the limit: 2147483646.9
    // gives 2147483646. Outside it the sign picks the nearer end, infinities included, while a NaN
    // of either sign gives 0.
    const Case cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {0.5, 0},
        {-0.5, 0},
        {2147483646.9, 2147483646},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483647.9, -2147483647},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
        {std::nan(""), 0},
        {-std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SaturateToInt(c.value), c.expected);
    }
    EXPECT_EQ(SaturateToInt(-3.99f), -3);
    EXPECT_EQ(SaturateToInt(std::nanf("")), 0);
    EXPECT_EQ(SaturateToInt(3e9f), INT_MAX);
    EXPECT_EQ(SaturateToInt(-3e9f), INT_MIN);
    static_assert(SaturateToInt(-7.5) == -7);
}
