// The float-to-int conversions of the system, both truncating toward zero. TruncateToInt gives
// -2147483648 for NaN and values outside the int range, as the x86 conversion instruction does,
// for the code that relies on that answer; SaturateToInt clamps to the int range and reads NaN as
// 0, for values that come from skins, models and users. A plain cast is undefined behaviour for
// those inputs, so code calls one of these instead.
#pragma once

#include <climits>

namespace Orvik::Core {

// What an out-of-range or NaN conversion yields.
inline constexpr int kIntegerIndefinite = INT_MIN;

constexpr int TruncateToInt(double value) noexcept {
    // Every int lies strictly between these two bounds; NaN fails both comparisons.
    if (value > -2147483649.0 && value < 2147483648.0)
        return static_cast<int>(value);
    return kIntegerIndefinite;
}

constexpr int TruncateToInt(float value) noexcept { return TruncateToInt(static_cast<double>(value)); }

constexpr int SaturateToInt(double value) noexcept {
    if (value != value)
        return 0;
    if (value <= -2147483648.0)
        return INT_MIN;
    if (value >= 2147483647.0)
        return INT_MAX;
    return static_cast<int>(value);
}

constexpr int SaturateToInt(float value) noexcept { return SaturateToInt(static_cast<double>(value)); }

} // namespace Orvik::Core
