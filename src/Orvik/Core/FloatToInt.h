// The float-to-int conversions of the system: truncation toward zero, with NaN and values outside
// the int range giving -2147483648 as the x86 conversion instruction does, and the saturating form
// for values that come from skins and models. A plain cast is undefined behaviour for those inputs,
// so code that converts them calls one of these instead.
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

// Truncation toward zero inside the int range; NaN gives 0 and values beyond the range give the
// nearest bound (2147483647 or -2147483648), so a value typed into a skin or model that no int holds
// still reaches its setter as the int closest to what was meant.
constexpr int SaturatingTruncateToInt(double value) noexcept {
    if (value != value)
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

constexpr int SaturatingTruncateToInt(float value) noexcept {
    return SaturatingTruncateToInt(static_cast<double>(value));
}

} // namespace Orvik::Core
