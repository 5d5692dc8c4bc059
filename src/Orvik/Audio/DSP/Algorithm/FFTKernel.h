// The vector passes of the real FFT (sizes 64 and up), written once with GCC vector types.
// FFT.cpp includes this file once per instruction set, each time inside a namespace of its own,
// so it has no include guard and includes nothing: FFT.cpp defines the table layout (the
// k...TwiddleDoubles constants), the stage plan (ForEachStage, StageTwiddleDoubles) and
// kPairsBlocks first. Where kPairsBlocks is true (AVX-512) every pass takes two blocks per
// 512-bit vector, one in each half; each lane still sees the same operations in the same order,
// so the results are the same bits either way. The eight-lane shuffles keep each half apart or
// pick from two vectors, single instructions with AVX-512.
//
// Layout. The n real inputs are read as m = n/2 complex values z[j] = x[2j] + i x[2j+1]
// ("slots"). Between the passes the slots are kept in blocks of four, split: block b holds the
// real parts of slots 4b..4b+3 followed by their imaginary parts, so that every butterfly works
// on whole vectors of four lanes. The passes:
//   1. bit reversal of the slots fused with the first four-point transforms, reading the
//      interleaved input and writing split blocks;
//   2. decimation-in-time butterfly stages (one radix-8 stage when the parity asks for it, then
//      radix-4 stages), up to two transforms of m/2 points;
//   3. the last radix-2 stage fused with the split of the complex spectrum into the spectrum of
//      the real input, writing the packed interleaved output.

using V4 = double __attribute__((vector_size(32)));
// Two blocks side by side, where kPairsBlocks: lanes 0..3 one block, lanes 4..7 another.
using V8 = double __attribute__((vector_size(64)));

// Complex values in split form: one lane (a double) or four (a V4).
template <class Lane> struct TComplex {
    Lane re;
    Lane im;
};
using CV = TComplex<V4>;
using CV8 = TComplex<V8>;

[[gnu::always_inline]] inline V4 Load(const double* p) {
    V4 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store(double* p, V4 v) { __builtin_memcpy(p, &v, sizeof v); }

[[gnu::always_inline]] inline CV LoadBlock(const double* block) { return {Load(block), Load(block + 4)}; }

[[gnu::always_inline]] inline void StoreBlock(double* block, CV x) {
    Store(block, x.re);
    Store(block + 4, x.im);
}

[[gnu::always_inline]] inline V4 Splat(double x) { return V4{x, x, x, x}; }

[[gnu::always_inline]] inline V8 Join(V4 low, V4 high) {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}
[[gnu::always_inline]] inline V4 LowHalf(V8 v) { return __builtin_shufflevector(v, v, 0, 1, 2, 3); }
[[gnu::always_inline]] inline V4 HighHalf(V8 v) { return __builtin_shufflevector(v, v, 4, 5, 6, 7); }
[[gnu::always_inline]] inline CV LowHalf(CV8 x) { return {LowHalf(x.re), LowHalf(x.im)}; }
[[gnu::always_inline]] inline CV HighHalf(CV8 x) { return {HighHalf(x.re), HighHalf(x.im)}; }
[[gnu::always_inline]] inline CV8 Join(CV low, CV high) { return {Join(low.re, high.re), Join(low.im, high.im)}; }

// The shuffles below are the ones that stay within the 128-bit halves of a vector or move whole
// halves, which are single cheap instructions on processors with 256-bit vectors.

// Reads four interleaved complex values into split lanes in the order (0, 2, 1, 3).
[[gnu::always_inline]] inline CV LoadInterleavedPairwise(const double* p) {
    const V4 u = Load(p);
    const V4 v = Load(p + 4);
    return {__builtin_shufflevector(u, v, 0, 4, 2, 6), __builtin_shufflevector(u, v, 1, 5, 3, 7)};
}

// The same for the four values at each of p and q, p's in the lower halves and q's in the upper.
[[gnu::always_inline]] inline CV8 LoadInterleavedPairwise(const double* p, const double* q) {
    const V8 u = Join(Load(p), Load(q));
    const V8 v = Join(Load(p + 4), Load(q + 4));
    return {__builtin_shufflevector(u, v, 0, 8, 2, 10, 4, 12, 6, 14),
            __builtin_shufflevector(u, v, 1, 9, 3, 11, 5, 13, 7, 15)};
}

// Interleaved pairs: `even` holds lanes 0 and 2 as (re, im, re, im), `odd` lanes 1 and 3.
struct CPairs {
    V4 even;
    V4 odd;
};

[[gnu::always_inline]] inline CPairs Pairs(CV x) {
    return {__builtin_shufflevector(x.re, x.im, 0, 4, 2, 6), __builtin_shufflevector(x.re, x.im, 1, 5, 3, 7)};
}

// Writes the four lanes of x interleaved.
[[gnu::always_inline]] inline void StoreInterleaved(double* p, CV x) {
    const CPairs pairs = Pairs(x);
    Store(p, __builtin_shufflevector(pairs.even, pairs.odd, 0, 1, 4, 5));
    Store(p + 4, __builtin_shufflevector(pairs.even, pairs.odd, 2, 3, 6, 7));
}

// Writes the four lanes of x interleaved, last lane first.
[[gnu::always_inline]] inline void StoreInterleavedReversed(double* p, CV x) {
    const CPairs pairs = Pairs(x);
    Store(p, __builtin_shufflevector(pairs.odd, pairs.even, 2, 3, 6, 7));
    Store(p + 4, __builtin_shufflevector(pairs.odd, pairs.even, 0, 1, 4, 5));
}

// Writes the lane carried in the upper half of `carried` (as from Pairs(..).odd) followed by
// lanes 0..2 of x, interleaved; returns the pairs whose upper half carries lane 3 of x.
[[gnu::always_inline]] inline V4 StoreInterleavedAfter(double* p, V4 carried, CV x) {
    const CPairs pairs = Pairs(x);
    Store(p, __builtin_shufflevector(carried, pairs.even, 2, 3, 4, 5));
    Store(p + 4, __builtin_shufflevector(pairs.odd, pairs.even, 0, 1, 6, 7));
    return pairs.odd;
}

// The same three for two places at once, p from the lower halves of x and q from the upper: each
// half shuffled as the four-lane functions do, in one instruction for both.
[[gnu::always_inline]] inline void StoreHalves(double* p, double* q, V8 v) {
    Store(p, LowHalf(v));
    Store(q, HighHalf(v));
}

struct CPairs8 {
    V8 even;
    V8 odd;
};

[[gnu::always_inline]] inline CPairs8 Pairs(CV8 x) {
    return {__builtin_shufflevector(x.re, x.im, 0, 8, 2, 10, 4, 12, 6, 14),
            __builtin_shufflevector(x.re, x.im, 1, 9, 3, 11, 5, 13, 7, 15)};
}

[[gnu::always_inline]] inline void StoreInterleavedReversed(double* p, double* q, CV8 x) {
    const CPairs8 pairs = Pairs(x);
    StoreHalves(p, q, __builtin_shufflevector(pairs.odd, pairs.even, 2, 3, 10, 11, 6, 7, 14, 15));
    StoreHalves(p + 4, q + 4, __builtin_shufflevector(pairs.odd, pairs.even, 0, 1, 8, 9, 4, 5, 12, 13));
}

[[gnu::always_inline]] inline V8 StoreInterleavedAfter(double* p, double* q, V8 carried, CV8 x) {
    const CPairs8 pairs = Pairs(x);
    StoreHalves(p, q, __builtin_shufflevector(carried, pairs.even, 2, 3, 8, 9, 6, 7, 12, 13));
    StoreHalves(p + 4, q + 4, __builtin_shufflevector(pairs.odd, pairs.even, 0, 1, 10, 11, 4, 5, 14, 15));
    return pairs.odd;
}

// Reads the split slots 1..3 of a block and slot 0 of the next one: an unaligned load and a
// broadcast of the missing lane, without a shuffle across the halves.
[[gnu::always_inline]] inline CV LoadBlockShifted(const double* block) {
    return {__builtin_shufflevector(Load(block + 1), Splat(block[8]), 0, 1, 2, 7),
            __builtin_shufflevector(Load(block + 5), Splat(block[12]), 0, 1, 2, 7)};
}

[[gnu::always_inline]] inline V8 Load8(const double* p) {
    V8 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// LoadBlockShifted for a block at p (lower halves) and one at q (upper): two unaligned loads from
// each, which hold slots 1..3 and slot 0 of the next block in lanes 0..2 and 7, and one
// shuffle per part.
[[gnu::always_inline]] inline CV8 LoadBlocksShifted(const double* p, const double* q) {
    return {__builtin_shufflevector(Load8(p + 1), Load8(q + 1), 0, 1, 2, 7, 8, 9, 10, 15),
            __builtin_shufflevector(Load8(p + 5), Load8(q + 5), 0, 1, 2, 7, 8, 9, 10, 15)};
}

// The blocks at p (lower halves) and q (upper), each reversed: a load of each and one shuffle
// per part.
[[gnu::always_inline]] inline CV8 LoadBlocksReversed(const double* p, const double* q) {
    const V8 x = Load8(p);
    const V8 y = Load8(q);
    return {__builtin_shufflevector(x, y, 3, 2, 1, 0, 11, 10, 9, 8),
            __builtin_shufflevector(x, y, 7, 6, 5, 4, 15, 14, 13, 12)};
}

template <class L> [[gnu::always_inline]] inline TComplex<L> Add(TComplex<L> a, TComplex<L> b) {
    return {a.re + b.re, a.im + b.im};
}
template <class L> [[gnu::always_inline]] inline TComplex<L> Sub(TComplex<L> a, TComplex<L> b) {
    return {a.re - b.re, a.im - b.im};
}
template <class L> [[gnu::always_inline]] inline TComplex<L> Mul(TComplex<L> a, TComplex<L> w) {
    return {a.re * w.re - a.im * w.im, a.re * w.im + a.im * w.re};
}
// a times the conjugate of w.
template <class L> [[gnu::always_inline]] inline TComplex<L> MulConj(TComplex<L> a, TComplex<L> w) {
    return {a.re * w.re + a.im * w.im, a.im * w.re - a.re * w.im};
}
// a times -i.
template <class L> [[gnu::always_inline]] inline TComplex<L> MulMinusI(TComplex<L> a) { return {a.im, -a.re}; }

[[gnu::always_inline]] inline V4 Reverse(V4 a) { return __builtin_shufflevector(a, a, 3, 2, 1, 0); }
[[gnu::always_inline]] inline CV Reverse(CV a) { return {Reverse(a.re), Reverse(a.im)}; }

// Transposes the 4x4 matrix whose rows are r0..r3.
[[gnu::always_inline]] inline void Transpose(V4& r0, V4& r1, V4& r2, V4& r3) {
    const V4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6);
    const V4 t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
    const V4 t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6);
    const V4 t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
    r0 = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    r1 = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    r2 = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    r3 = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Transposes the 4x4 matrices in the lower and in the upper halves of r0..r3, each on its own.
[[gnu::always_inline]] inline void Transpose(V8& r0, V8& r1, V8& r2, V8& r3) {
    const V8 t0 = __builtin_shufflevector(r0, r1, 0, 8, 2, 10, 4, 12, 6, 14);
    const V8 t1 = __builtin_shufflevector(r0, r1, 1, 9, 3, 11, 5, 13, 7, 15);
    const V8 t2 = __builtin_shufflevector(r2, r3, 0, 8, 2, 10, 4, 12, 6, 14);
    const V8 t3 = __builtin_shufflevector(r2, r3, 1, 9, 3, 11, 5, 13, 7, 15);
    r0 = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    r1 = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    r2 = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    r3 = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
}

// In-place four-point transform (negative exponent) of x[0..3], lane by lane.
template <class C> [[gnu::always_inline]] inline void Dft4(C& x0, C& x1, C& x2, C& x3) {
    const C t0 = Add(x0, x2);
    const C t1 = Sub(x0, x2);
    const C t2 = Add(x1, x3);
    const C t3 = MulMinusI(Sub(x1, x3));
    x0 = Add(t0, t2);
    x2 = Sub(t0, t2);
    x1 = Add(t1, t3);
    x3 = Sub(t1, t3);
}

// Pass 1 for one group: the four blocks of slots h*m/4 + 4*group + l (h = 0..3), read
// interleaved; returns, for each quarter of the array, the block that bit reversal puts at
// position `group` of the reversed group there, already turned into the four-point transform of its
// slots. Slot l of a group goes to quarter rev2(l); the lanes are read in exactly that order, so
// after the transposition row q belongs to quarter q. `groups` reads one group (four lanes) or,
// paired, two (one per half of eight lanes).
template <class C, class Groups>
[[gnu::always_inline]] inline void GatherDft4(int quarterBlocks, const Groups& groups, C out[4]) {
    C x0 = groups(0);
    C x1 = groups(8 * quarterBlocks);
    C x2 = groups(16 * quarterBlocks);
    C x3 = groups(24 * quarterBlocks);
    Dft4(x0, x1, x2, x3);
    Transpose(x0.re, x1.re, x2.re, x3.re);
    Transpose(x0.im, x1.im, x2.im, x3.im);
    out[0] = x0;
    out[1] = x1;
    out[2] = x2;
    out[3] = x3;
}

[[gnu::always_inline]] inline void GatherDft4(const double* a, int quarterBlocks, int group, CV out[4]) {
    GatherDft4(
        quarterBlocks, [&](int offset) { return LoadInterleavedPairwise(a + 8 * group + offset); }, out);
}

[[gnu::always_inline]] inline void ScatterGroup(double* a, int quarterBlocks, int group, const CV in[4]) {
    for (int quarter = 0; quarter < 4; ++quarter)
        StoreBlock(a + 8 * (quarter * quarterBlocks + group), in[quarter]);
}

// Pass 1 for two groups at once: reads both, then writes the first's blocks to position
// `firstTo` and the second's to `secondTo`.
[[gnu::always_inline]] inline void GatherScatterPair(double* a, int quarterBlocks, int first, int second, int firstTo,
                                                     int secondTo) {
    CV8 out[4];
    GatherDft4(
        quarterBlocks,
        [&](int offset) { return LoadInterleavedPairwise(a + 8 * first + offset, a + 8 * second + offset); }, out);
    for (int quarter = 0; quarter < 4; ++quarter) {
        StoreBlock(a + 8 * (quarter * quarterBlocks + firstTo), LowHalf(out[quarter]));
        StoreBlock(a + 8 * (quarter * quarterBlocks + secondTo), HighHalf(out[quarter]));
    }
}

inline unsigned ReverseBits(unsigned value, int bits) {
    if (bits <= 0)
        return 0;
    value = ((value >> 1) & 0x55555555u) | ((value & 0x55555555u) << 1);
    value = ((value >> 2) & 0x33333333u) | ((value & 0x33333333u) << 2);
    value = ((value >> 4) & 0x0F0F0F0Fu) | ((value & 0x0F0F0F0Fu) << 4);
    value = ((value >> 8) & 0x00FF00FFu) | ((value & 0x00FF00FFu) << 8);
    value = (value >> 16) | (value << 16);
    return value >> (32 - bits);
}

// Pass 1. Slot s = h*m/4 + 4*group + l moves to rev(s) = rev2(l)*m/4 + 4*rev(group) + rev2(h), so
// the four blocks of a group go, transposed, to the four blocks of the reversed group; the
// four-point transforms over h are the first two decimation-in-time stages. Paired, a group and
// its reversed one share the vectors, and the groups that are their own reversal go two by two.
inline void BitReverseDft4(double* a, int m) {
    const int quarterBlocks = m / 16;
    const int groupBits = __builtin_ctz(static_cast<unsigned>(quarterBlocks));
    int waitingPalindrome = -1;
    for (int group = 0; group < quarterBlocks; ++group) {
        const int reversed = static_cast<int>(ReverseBits(static_cast<unsigned>(group), groupBits));
        if (reversed < group)
            continue;
        if constexpr (kPairsBlocks) {
            if (reversed != group) {
                GatherScatterPair(a, quarterBlocks, group, reversed, reversed, group);
            } else if (waitingPalindrome < 0) {
                waitingPalindrome = group;
            } else {
                GatherScatterPair(a, quarterBlocks, waitingPalindrome, group, waitingPalindrome, group);
                waitingPalindrome = -1;
            }
            continue;
        }
        CV first[4];
        GatherDft4(a, quarterBlocks, group, first);
        if (reversed == group) {
            ScatterGroup(a, quarterBlocks, group, first);
        } else {
            CV second[4];
            GatherDft4(a, quarterBlocks, reversed, second);
            ScatterGroup(a, quarterBlocks, reversed, first);
            ScatterGroup(a, quarterBlocks, group, second);
        }
    }
    // Groups that are their own reversal come in an even number from two groups up; a single group
    // is left without a partner.
    if (waitingPalindrome >= 0) {
        CV alone[4];
        GatherDft4(a, quarterBlocks, waitingPalindrome, alone);
        ScatterGroup(a, quarterBlocks, waitingPalindrome, alone);
    }
}

[[gnu::always_inline]] inline CV LoadTwiddle(const double* t, int j) { return {Load(t + 8 * j), Load(t + 8 * j + 4)}; }

// The blocks of one butterfly, four lanes per vector, addressed in doubles from its first block.
struct CSingleBlocks {
    double* p;
    [[gnu::always_inline]] CV Read(int offset) const { return LoadBlock(p + offset); }
    [[gnu::always_inline]] void Write(int offset, CV x) const { StoreBlock(p + offset, x); }
    [[gnu::always_inline]] static CV Twiddle(const double* t, int j) { return LoadTwiddle(t, j); }
};

// The blocks of two butterflies at the same place of two groups, which share their twiddles: the
// first group's in the lower halves of eight-lane vectors, the second's in the upper.
struct CPairedBlocks {
    double* p;
    double* q;
    [[gnu::always_inline]] CV8 Read(int offset) const { return Join(LoadBlock(p + offset), LoadBlock(q + offset)); }
    [[gnu::always_inline]] void Write(int offset, CV8 x) const {
        StoreBlock(p + offset, LowHalf(x));
        StoreBlock(q + offset, HighHalf(x));
    }
    [[gnu::always_inline]] static CV8 Twiddle(const double* t, int j) {
        const CV w = LoadTwiddle(t, j);
        return Join(w, w);
    }
};

// Runs butterfly(blocks, legStride, t) for every step of a radix-4 or radix-8 stage that makes
// transforms of `length` slots over `count` slots: blocks reach the first block of a step in its
// group (or, paired, in two groups), legStride is the distance in doubles between its legs, t its
// twiddles. The stages pair groups only before the last radix-2 stage, so there are at least two
// groups, an even number.
template <int Radix, class Butterfly>
[[gnu::always_inline]] inline void ForEachButterfly(double* a, int count, int length, const double* twiddles,
                                                    Butterfly&& butterfly) {
    constexpr int stepDoubles = Radix == 8 ? kRadix8TwiddleDoubles : kRadix4TwiddleDoubles;
    constexpr int groupsPerCall = kPairsBlocks ? 2 : 1;
    const int legBlocks = length / (4 * Radix);
    const int legStride = 8 * legBlocks;
    for (int start = 0; start < count; start += groupsPerCall * length) {
        double* group = a + 2 * start;
        const double* t = twiddles;
        for (int c = 0; c < legBlocks; ++c, t += stepDoubles) {
            if constexpr (kPairsBlocks)
                butterfly(CPairedBlocks{group + 8 * c, group + 2 * length + 8 * c}, legStride, t);
            else
                butterfly(CSingleBlocks{group + 8 * c}, legStride, t);
        }
    }
}

// One radix-4 decimation-in-time stage: combines four transforms of L/4 slots into one of L slots.
// The bit reversal leaves the four input transforms of a group in the order of the reversed
// residues (0, 2, 1, 3); the output is in natural order.
inline void Radix4Stage(double* a, int count, int length, const double* twiddles) {
    ForEachButterfly<4>(a, count, length, twiddles, [](auto blocks, int legStride, const double* t) {
        auto x0 = blocks.Read(0);
        auto x1 = Mul(blocks.Read(2 * legStride), blocks.Twiddle(t, 0));
        auto x2 = Mul(blocks.Read(legStride), blocks.Twiddle(t, 1));
        auto x3 = Mul(blocks.Read(3 * legStride), blocks.Twiddle(t, 2));
        Dft4(x0, x1, x2, x3);
        blocks.Write(0, x0);
        blocks.Write(legStride, x1);
        blocks.Write(2 * legStride, x2);
        blocks.Write(3 * legStride, x3);
    });
}

// One radix-8 decimation-in-time stage: eight transforms of L/8 slots into one of L slots, the
// inputs in the order of the reversed residues (0, 4, 2, 6, 1, 5, 3, 7).
inline void Radix8Stage(double* a, int count, int length, const double* twiddles) {
    ForEachButterfly<8>(a, count, length, twiddles, [](auto blocks, int legStride, const double* t) {
        using C = decltype(blocks.Read(0));
        using Lane = decltype(C{}.re);
        const Lane half = Lane{} + 0.70710678118654752440; // sqrt(1/2)
        C x0 = blocks.Read(0);
        C x1 = Mul(blocks.Read(4 * legStride), blocks.Twiddle(t, 0));
        C x2 = Mul(blocks.Read(2 * legStride), blocks.Twiddle(t, 1));
        C x3 = Mul(blocks.Read(6 * legStride), blocks.Twiddle(t, 2));
        C x4 = Mul(blocks.Read(legStride), blocks.Twiddle(t, 3));
        C x5 = Mul(blocks.Read(5 * legStride), blocks.Twiddle(t, 4));
        C x6 = Mul(blocks.Read(3 * legStride), blocks.Twiddle(t, 5));
        C x7 = Mul(blocks.Read(7 * legStride), blocks.Twiddle(t, 6));
        // Even and odd legs, then their combination with the eighth roots of unity.
        Dft4(x0, x2, x4, x6);
        Dft4(x1, x3, x5, x7);
        const C o1 = C{(x3.re + x3.im) * half, (x3.im - x3.re) * half};  // times (1 - i)/sqrt(2)
        const C o2 = MulMinusI(x5);                                      // times -i
        const C o3 = C{(x7.im - x7.re) * half, -(x7.re + x7.im) * half}; // times -(1 + i)/sqrt(2)
        blocks.Write(0, Add(x0, x1));
        blocks.Write(4 * legStride, Sub(x0, x1));
        blocks.Write(legStride, Add(x2, o1));
        blocks.Write(5 * legStride, Sub(x2, o1));
        blocks.Write(2 * legStride, Add(x4, o2));
        blocks.Write(6 * legStride, Sub(x4, o2));
        blocks.Write(3 * legStride, Add(x6, o3));
        blocks.Write(7 * legStride, Sub(x6, o3));
    });
}

// The split of one pair of complex spectrum values Z[s] (p) and Z[m-s] (r) into the packed real
// spectrum at s and m-s, with c = -i/2 e^(-2 pi i s/n). The packed values are the conjugates of
// the usual spectrum (positive sine).
template <class L>
[[gnu::always_inline]] inline void SplitPair(TComplex<L> p, TComplex<L> r, TComplex<L> c, TComplex<L>& atS,
                                             TComplex<L>& atMirror) {
    const L halfValue = L{} + 0.5;
    const TComplex<L> sum = {(p.re + r.re) * halfValue, (p.im - r.im) * halfValue};
    const TComplex<L> difference = {p.re - r.re, p.im + r.im};
    const TComplex<L> t = Mul(difference, c);
    atS = {sum.re + t.re, -(sum.im + t.im)};
    atMirror = {sum.re - t.re, sum.im - t.im};
}

// Pass 3. The two halves hold the transforms A (slots 0..M-1) and B (slots M..m-1) of the even
// and odd slots, M = m/2. Slots k, M-k, M+k and m-k depend only on each other: the radix-2 stage
// gives Z at the four, and the split pairs Z[k] with Z[m-k] and Z[M-k] with Z[M+k]. Lanes run
// over k = 4b+1..4b+4 so that the mirrored slots M-k and m-k fill whole blocks; the rising slots
// straddle two blocks, so each step writes its block with the lane carried from the step before
// and carries its own last lane over.

// The packed values of one step (four lanes, or eight for two steps) at k, m-k, M-k and M+k.
template <class C> struct TSplitStep {
    C atK;
    C atMinusK;
    C atHalfMinusK;
    C atHalfPlusK;
};

// The arithmetic of one step from the rising blocks of A and B (slots k), their mirrored blocks
// reversed (slots M-k), the radix-2 twiddles w and the split coefficients c.
template <class C>
[[gnu::always_inline]] inline TSplitStep<C> SplitStep(C aRising, C bRising, C aMirror, C bMirror, C w, C c) {
    const C wb = Mul(bRising, w);
    const C zK = Add(aRising, wb);         // Z[k]
    const C zHalfPlusK = Sub(aRising, wb); // Z[M+k]
    const C wbMirror = MulConj(bMirror, w);
    const C zHalfMinusK = Sub(aMirror, wbMirror); // Z[M-k]
    const C zMinusK = Add(aMirror, wbMirror);     // Z[m-k]
    TSplitStep<C> out;
    SplitPair(zK, zMinusK, c, out.atK, out.atMinusK);
    // c for M-k is i conj(c_k): its parts swap.
    SplitPair(zHalfMinusK, zHalfPlusK, C{c.im, c.re}, out.atHalfMinusK, out.atHalfPlusK);
    return out;
}

inline void FinalStageAndSplit(double* a, int m, const double* table) {
    const int half = m / 2;
    const int halfBlocks = half / 4;
    const int steps = half / 8;
    double* low = a;
    double* high = a + 2 * half;

    // Slots 0 and M: Z[0] = A0 + B0 gives R[0] and R[n/2]; the packed value at slot M is
    // Z[M] = A0 - B0. They are the first carried lanes.
    const double a0re = low[0], a0im = low[4];
    const double b0re = high[0], b0im = high[4];
    const double z0re = a0re + b0re, z0im = a0im + b0im;
    V4 carriedLow = V4{0.0, 0.0, z0re + z0im, z0re - z0im};
    V4 carriedHigh = V4{0.0, 0.0, a0re - b0re, a0im - b0im};

    if constexpr (kPairsBlocks) {
        // Steps b and b + steps/2 side by side, in two chains of carried lanes. The second chain
        // starts without its carried lanes and writes the first slot of its first blocks wrongly:
        // the first chain's last carried lanes are those slots, written after the loop. That
        // first slot is also what the first chain's last step reads from the next block, so that
        // step reads its rising blocks from a copy taken before the second chain writes.
        const int pairs = steps / 2;
        double savedLow[16], savedHigh[16];
        __builtin_memcpy(savedLow, low + 8 * (pairs - 1), sizeof savedLow);
        __builtin_memcpy(savedHigh, high + 8 * (pairs - 1), sizeof savedHigh);
        // Lanes 2 and 3 of each half carry: the lower halves the first chain's, the upper the second's.
        V8 carriedLows = Join(carriedLow, V4{});
        V8 carriedHighs = Join(carriedHigh, V4{});
        const double* t = table;
        for (int b = 0; b < pairs; ++b, t += kSplitTwiddleDoubles) {
            const int b2 = b + pairs;
            const int mirrorBlock = halfBlocks - b - 1;
            const int mirrorBlock2 = halfBlocks - b2 - 1;
            const bool last = b + 1 == pairs;
            const CV8 aRising = LoadBlocksShifted(last ? savedLow : low + 8 * b, low + 8 * b2);
            const CV8 bRising = LoadBlocksShifted(last ? savedHigh : high + 8 * b, high + 8 * b2);
            const CV8 aMirror = LoadBlocksReversed(low + 8 * mirrorBlock, low + 8 * mirrorBlock2);
            const CV8 bMirror = LoadBlocksReversed(high + 8 * mirrorBlock, high + 8 * mirrorBlock2);
            const double* t2 = t + pairs * kSplitTwiddleDoubles;
            const CV8 w = Join(LoadTwiddle(t, 0), LoadTwiddle(t2, 0));
            const CV8 c = Join(LoadTwiddle(t, 1), LoadTwiddle(t2, 1));
            const TSplitStep<CV8> out = SplitStep(aRising, bRising, aMirror, bMirror, w, c);
            carriedLows = StoreInterleavedAfter(low + 8 * b, low + 8 * b2, carriedLows, out.atK);
            carriedHighs = StoreInterleavedAfter(high + 8 * b, high + 8 * b2, carriedHighs, out.atHalfPlusK);
            StoreInterleavedReversed(low + 8 * mirrorBlock, low + 8 * mirrorBlock2, out.atHalfMinusK);
            StoreInterleavedReversed(high + 8 * mirrorBlock, high + 8 * mirrorBlock2, out.atMinusK);
        }
        low[8 * pairs] = carriedLows[2];
        low[8 * pairs + 1] = carriedLows[3];
        high[8 * pairs] = carriedHighs[2];
        high[8 * pairs + 1] = carriedHighs[3];
    } else {
        const double* t = table;
        for (int b = 0; b < steps; ++b, t += kSplitTwiddleDoubles) {
            const int mirrorBlock = halfBlocks - b - 1;
            const TSplitStep<CV> out =
                SplitStep(LoadBlockShifted(low + 8 * b), LoadBlockShifted(high + 8 * b),
                          Reverse(LoadBlock(low + 8 * mirrorBlock)), Reverse(LoadBlock(high + 8 * mirrorBlock)),
                          LoadTwiddle(t, 0), LoadTwiddle(t, 1));
            carriedLow = StoreInterleavedAfter(low + 8 * b, carriedLow, out.atK);
            carriedHigh = StoreInterleavedAfter(high + 8 * b, carriedHigh, out.atHalfPlusK);
            StoreInterleavedReversed(low + 8 * mirrorBlock, out.atHalfMinusK);
            StoreInterleavedReversed(high + 8 * mirrorBlock, out.atMinusK);
        }
    }
    // The last carried lanes are slots M/2 and 3M/2, which the mirrored side has written.
}

// The whole transform for n >= 64 with the tables built (stage tables first, then the split
// table at `splitTable`).
inline void Transform(double* a, int n, const double* stageTables, const double* splitTable) {
    const int m = n / 2;
    BitReverseDft4(a, m);
    const double* t = stageTables;
    ForEachStage(m, [&](int radix, int length) {
        if (radix == 8)
            Radix8Stage(a, m, length, t);
        else
            Radix4Stage(a, m, length, t);
        t += StageTwiddleDoubles(radix, length);
    });
    FinalStageAndSplit(a, m, splitTable);
}
