// The framework's elementary functions as plain functions of floats: 27 of one variable and 20 of
// two, which the library function objects wrap, plus Interpolate and Normalize. Everything is
// computed in single precision exactly as written, so results match stored curves bit for bit.
#pragma once

#include "Orvik/Core/FloatToInt.h"

#include <math.h>

namespace Orvik::Math::FunctionsLibrary {

// The float-to-int conversions below go through TruncateToInt, never a plain cast: NaN and values
// beyond the int range are defined there (-2147483648), and Floor, Ceil and Round rely on it.

inline float Identity(float x) { return x; }
// Subtracting from -0 flips the sign of zeros too: Negate(0) is -0 and Negate(-0) is +0.
inline float Negate(float x) { return -0.0f - x; }
inline float Square(float x) { return x * x; }
// Everything not above 0, NaN included, gives 0: never a NaN.
inline float SquareRoot(float x) { return x > 0.0f ? sqrtf(x) : 0.0f; }
inline float Exp(float x) { return expf(x); }
inline float Log(float x) { return logf(x); }

// The normalising pairs: for a base B and k = B - 1, NormLog is ln(k x + 1) / ln B and NormExp
// (B^x - 1) / k. Both map 0 to 0 and 1 to 1 and are each other's inverse on [0, 1]. The scale
// factors are multiplied as single-precision constants, not divided by.
inline float NormExp(float x) { return expf(logf(2.0f) * x) - 1.0f; }
inline float NormLog(float x) { return logf(x + 1.0f) / logf(2.0f); }
inline float NormExp1(float x) { return (expf(logf(11.0f) * x) - 1.0f) * 0.1f; }
inline float NormLog1(float x) { return logf(x * 10.0f + 1.0f) / logf(11.0f); }
inline float NormExp2(float x) { return (expf(logf(101.0f) * x) - 1.0f) * 0.01f; }
inline float NormLog2(float x) { return logf(x * 100.0f + 1.0f) / logf(101.0f); }
inline float NormExp3(float x) { return (expf(logf(1001.0f) * x) - 1.0f) * 0.001f; }
inline float NormLog3(float x) { return logf(x * 1000.0f + 1.0f) / logf(1001.0f); }

inline float TodB(float x) { return log10f(x) * 20.0f; }
inline float FromdB(float x) { return powf(10.0f, x * 0.05f); }

// 1 for either zero and for NaN (neither below nor above 0), else 0.
inline float Not(float x) { return !(x < 0.0f) && !(x > 0.0f) ? 1.0f : 0.0f; }

inline float Cos(float x) { return cosf(x); }
inline float Sin(float x) { return sinf(x); }
inline float Tan(float x) { return tanf(x); }
inline float Cosh(float x) { return coshf(x); }
inline float Sinh(float x) { return sinhf(x); }
inline float Tanh(float x) { return tanhf(x); }

// Floor and Ceil return x itself when it is NaN, at least 2^31 in magnitude, or integral, so zeros
// keep their sign and huge values pass unchanged. Otherwise the truncation is stepped by the sign
// bit: a positive value below 1 floors to +0 and a negative value above -1 ceils to +0.
namespace Detail {
constexpr float kIntRangeMagnitude = 2147483648.0f; // 2^31: every float this large is integral

inline bool IsKeptByIntegerSteps(float x, int truncated) {
    return isnan(x) || fabsf(x) >= kIntRangeMagnitude || static_cast<float>(truncated) == x;
}
} // namespace Detail

inline float Floor(float x) {
    const int truncated = Core::TruncateToInt(x);
    if (Detail::IsKeptByIntegerSteps(x, truncated))
        return x;
    return static_cast<float>(signbit(x) ? truncated - 1 : truncated);
}

inline float Ceil(float x) {
    const int truncated = Core::TruncateToInt(x);
    if (Detail::IsKeptByIntegerSteps(x, truncated))
        return x;
    return static_cast<float>(signbit(x) ? truncated : truncated + 1);
}

// Halves away from zero. The half is added in single precision first, so the largest float below
// 0.5 rounds to 1; NaN and sums beyond the int range give -2147483648.
inline float Round(float x) {
    const float shifted = x > 0.0f ? x + 0.5f : x - 0.5f;
    return static_cast<float>(Core::TruncateToInt(shifted));
}

// Clears the sign bit, of NaN too.
inline float Abs(float x) { return fabsf(x); }

// Functions of two variables. Every comparison is an ordered one, false when either side is NaN;
// the formulas are written so that this rule gives their NaN results. Comparisons, And and Or
// return exactly 1 or 0.

inline float Average(float x, float y) { return (x + y) * 0.5f; }
// On a tie the first argument wins, which shows only with +0 and -0; a NaN x gives y.
inline float Max(float x, float y) { return x >= y ? x : y; }
inline float Min(float x, float y) { return x <= y ? x : y; }
inline float Sum(float x, float y) { return x + y; }
inline float Difference(float x, float y) { return x - y; }
inline float Product(float x, float y) { return x * y; }
inline float Power(float x, float y) { return powf(x, y); }
// Unguarded: a zero divisor gives the IEEE infinity, or NaN for 0 / 0.
inline float Division(float x, float y) { return x / y; }
// The Euclidean length of (x, y), not a remainder; it overflows to infinity without rescaling.
inline float Module(float x, float y) { return sqrtf(x * x + y * y); }
inline float Distance(float x, float y) { return fabsf(x - y); }
inline float Equality(float x, float y) { return x < y || x > y ? 0.0f : 1.0f; }
inline float NotEqual(float x, float y) { return x < y || x > y ? 1.0f : 0.0f; }
inline float LowerThan(float x, float y) { return x >= y ? 0.0f : 1.0f; }
inline float LowerThanEqual(float x, float y) { return x > y ? 0.0f : 1.0f; }
inline float GreaterThan(float x, float y) { return x > y ? 1.0f : 0.0f; }
inline float GreaterThanEqual(float x, float y) { return x >= y ? 1.0f : 0.0f; }

namespace Detail {
// -0 is zero and NaN counts as zero; any other number, however small, is true.
inline bool IsTrue(float x) { return x < 0.0f || x > 0.0f; }
} // namespace Detail

inline float And(float x, float y) { return Detail::IsTrue(x) && Detail::IsTrue(y) ? 1.0f : 0.0f; }
inline float Or(float x, float y) { return Detail::IsTrue(x) || Detail::IsTrue(y) ? 1.0f : 0.0f; }
inline float X(float x, float) { return x; }
inline float Y(float, float y) { return y; }

// The point at fraction t of the way from a to b.
inline float Interpolate(float t, float a, float b) { return (b - a) * t + a; }

// The fraction at which v lies between a and b; v - a when a and b are equal.
inline float Normalize(float v, float a, float b) { return b < a || b > a ? (v - a) / (b - a) : v - a; }

} // namespace Orvik::Math::FunctionsLibrary
