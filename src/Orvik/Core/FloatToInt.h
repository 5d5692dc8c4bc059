// The one float-to-int conversion of the system: truncation toward zero, with NaN and values
// outside the int range giving -2147483648 as the x86 conversion instruction does. A plain cast
// is undefined behaviour for those inputs, so code that relies on them calls this instead.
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

} // namespace Orvik::Core
