// The vector pass of PowersTodB, written once with GCC vector types of kLanes floats. PowerTodB.cpp
// includes this file once per instruction set, each time inside a namespace of its own that
// defines kLanes first (8, or 16 with AVX-512), so it has no include guard and includes nothing.
//
// ln(x) for x = 2^e·f, f in [sqrt(1/2), sqrt(2)): with s = (f - 1)/(f + 1),
// ln f = 2s(1 + s²/3 + s⁴/5 + s⁶/7 + s⁸/9) + O(s¹¹) where |s| <= 0.1716, so the series' error
// (under 1e-9) lies far below the rounding of the float operations.

using VF = float __attribute__((vector_size(4 * kLanes)));
using VI = int __attribute__((vector_size(4 * kLanes)));

[[gnu::always_inline]] inline VF SplatF(float x) { return VF{} + x; }
[[gnu::always_inline]] inline VI SplatI(int x) { return VI{} + x; }

[[gnu::always_inline]] inline VF Select(VI mask, VF yes, VF no) {
    VI y, n;
    __builtin_memcpy(&y, &yes, sizeof y);
    __builtin_memcpy(&n, &no, sizeof n);
    const VI r = (y & mask) | (n & ~mask);
    VF result;
    __builtin_memcpy(&result, &r, sizeof result);
    return result;
}

// 10·log10 of the lanes' values at or above the threshold, the floor for the others; +inf gives +inf.
// `unusual` gets the lanes at or above the threshold whose value is zero or subnormal (their
// results are not the logarithm).
[[gnu::always_inline]] inline VF TodB(VF x, VF threshold, VF floor, VI& unusual) {
    VI bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    const VI exponentField = (bits >> 23) & SplatI(0xff);
    VI exponent = exponentField - SplatI(127);
    VI mantissaBits = (bits & SplatI(0x007fffff)) | SplatI(0x3f800000);
    VF f;
    __builtin_memcpy(&f, &mantissaBits, sizeof f);
    const VI big = f > SplatF(1.41421356f);
    f = Select(big, f * SplatF(0.5f), f);
    exponent = exponent - big; // big lanes are -1
    const VF s = (f - SplatF(1.0f)) / (f + SplatF(1.0f));
    const VF s2 = s * s;
    VF series = SplatF(1.0f / 9.0f);
    series = series * s2 + SplatF(1.0f / 7.0f);
    series = series * s2 + SplatF(1.0f / 5.0f);
    series = series * s2 + SplatF(1.0f / 3.0f);
    series = series * s2 + SplatF(1.0f);
    const VF lnf = (s + s) * series;
    const VF e = __builtin_convertvector(exponent, VF);
    const VF ln = e * SplatF(0.693147180559945309f) + lnf;
    VF dB = ln * SplatF(4.34294481903251828f); // 10 / ln 10
    const VI above = x >= threshold;
    const VI infinite = exponentField == SplatI(0xff);
    dB = Select(infinite, x, dB);
    unusual |= above & (exponentField == SplatI(0));
    return Select(above, dB, floor);
}

// The whole array, the last partial vector through a padded copy. Returns whether any value at or
// above the threshold was zero or subnormal.
inline bool PowersTodBPass(const float* values, float* dB, int count, float threshold, float floor) {
    const VF t = SplatF(threshold);
    const VF fl = SplatF(floor);
    VI unusual = SplatI(0);
    int i = 0;
    // Two vectors at a time, so that their long chains of dependent operations overlap.
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        VF x, y;
        __builtin_memcpy(&x, values + i, sizeof x);
        __builtin_memcpy(&y, values + i + kLanes, sizeof y);
        x = TodB(x, t, fl, unusual);
        y = TodB(y, t, fl, unusual);
        __builtin_memcpy(dB + i, &x, sizeof x);
        __builtin_memcpy(dB + i + kLanes, &y, sizeof y);
    }
    for (; i + kLanes <= count; i += kLanes) {
        VF x;
        __builtin_memcpy(&x, values + i, sizeof x);
        x = TodB(x, t, fl, unusual);
        __builtin_memcpy(dB + i, &x, sizeof x);
    }
    if (i < count) {
        float padded[kLanes] = {};
        const int rest = count - i;
        __builtin_memcpy(padded, values + i, sizeof(float) * static_cast<unsigned>(rest));
        for (int lane = rest; lane < kLanes; ++lane)
            padded[lane] = 1.0f;
        VF x;
        __builtin_memcpy(&x, padded, sizeof x);
        x = TodB(x, t, fl, unusual);
        __builtin_memcpy(padded, &x, sizeof x);
        __builtin_memcpy(dB + i, padded, sizeof(float) * static_cast<unsigned>(rest));
    }
    int any = 0;
    for (int lane = 0; lane < kLanes; ++lane)
        any |= unusual[lane];
    return any != 0;
}
