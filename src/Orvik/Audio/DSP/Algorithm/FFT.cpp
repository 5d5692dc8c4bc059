// The real FFT's transform: the lazily built tables, the scalar path of the small sizes and the
// choice of the vector passes (FFTKernel.h) for the processor at hand.
#include "Orvik/Audio/DSP/Algorithm/FFT.h"

#include "Orvik/Audio/DSP/Algorithm/InstructionSets.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>

namespace Orvik::Audio::DSP::Algorithm::Detail {

namespace {

// Sizes from this one up take the vector passes; they need at least two steps of the last pass.
constexpr int kSmallestVectorSize = 64;

// Doubles per step of each table (see FFTKernel.h): a radix-4 step holds W^k, W^2k, W^3k for four
// lanes, a radix-8 step W^k .. W^7k, a step of the last pass the radix-2 twiddle W^k and the split
// coefficient c_k, each lane set as four real parts then four imaginary parts.
constexpr int kRadix4TwiddleDoubles = 24;
constexpr int kRadix8TwiddleDoubles = 56;
constexpr int kSplitTwiddleDoubles = 16;

// The butterfly stages between the bit reversal (which leaves transforms of 4 slots) and the last
// radix-2 stage (which takes two transforms of m/2 slots): one radix-8 stage when the number of
// doublings in between is odd, radix-4 stages for the rest. Calls visit(radix, length) with the
// length of the transforms that each stage makes.
template <class Visit> constexpr void ForEachStage(int m, Visit&& visit) {
    const int half = m / 2;
    int length = 4;
    if ((__builtin_ctz(static_cast<unsigned>(half / length)) & 1) != 0) {
        length *= 8;
        visit(8, length);
    }
    while (length < half) {
        length *= 4;
        visit(4, length);
    }
}

constexpr int StageTwiddleDoubles(int radix, int length) {
    return radix == 8 ? (length / 32) * kRadix8TwiddleDoubles : (length / 16) * kRadix4TwiddleDoubles;
}

// Length of the stage tables of the vector passes, the twiddle table.
constexpr int StageTablesLength(int m) {
    int length = 0;
    ForEachStage(m, [&](int radix, int stageLength) { length += StageTwiddleDoubles(radix, stageLength); });
    return length;
}

// Length of the table of the last vector pass, the cosine table: a step per 16 slots.
constexpr int SplitTableLength(int n) { return (n / 32) * kSplitTwiddleDoubles; }

// The vector tables start on a cache line, up to 7 doubles into the n of the table area.
constexpr int kCacheLineDoubles = 8;

constexpr bool VectorTablesFitWithRoomToAlign() {
    for (long long size = kSmallestVectorSize; size <= (1LL << 30); size *= 2) {
        const int n = static_cast<int>(size);
        const long long used = StageTablesLength(n / 2) + SplitTableLength(n);
        if (used + kCacheLineDoubles - 1 > n)
            return false;
    }
    return true;
}
static_assert(VectorTablesFitWithRoomToAlign());

struct CUnitRoot {
    double cosine;
    double sine;
};

// cos and sin of 2 pi t / N for any integer t, N a multiple of 4, from a source of the first
// octant (0 <= u <= N/8). The other octants are exact mirrors of it, so symmetric twiddles agree to
// the last bit and the quarter turns are exact.
template <class Octant> CUnitRoot RootFromOctant(long long t, long long count, const Octant& octant) {
    const long long quarter = count / 4;
    t %= count;
    if (t < 0)
        t += count;
    const long long quadrant = t / quarter;
    const long long u = t % quarter;
    CUnitRoot r;
    if (2 * u <= quarter) {
        r = octant(u);
    } else {
        const CUnitRoot mirrored = octant(quarter - u);
        r = {mirrored.sine, mirrored.cosine};
    }
    switch (quadrant) {
    case 0:
        return r;
    case 1:
        return {-r.sine, r.cosine};
    case 2:
        return {-r.cosine, -r.sine};
    default:
        return {r.sine, -r.cosine};
    }
}

// The first octant computed directly, in long double, for tables that have nothing to read from.
struct CComputedOctant {
    long long count;
    CUnitRoot operator()(long long u) const {
        if (u == 0)
            return {1.0, 0.0};
        const long double angle =
            2.0L * std::numbers::pi_v<long double> * static_cast<long double>(u) / static_cast<long double>(count);
        return {static_cast<double>(std::cos(angle)), static_cast<double>(std::sin(angle))};
    }
};

CUnitRoot UnitRoot(long long t, long long count) { return RootFromOctant(t, count, CComputedOctant{count}); }

// Calls write(u, root) with cos and sin of 2 pi u / n for u = 1..n/8. Rather than a sine and a
// cosine per root, it rotates the roots of a short run by the start of each run, in long double,
// whose extra bits keep the doubles as accurate as direct evaluation.
template <class Write> void ForEachFirstOctantRoot(int n, Write&& write) {
    constexpr int kRun = 64;
    const int last = n / 8;
    const long double turn = 2.0L * std::numbers::pi_v<long double> / static_cast<long double>(n);
    long double runCosine[kRun], runSine[kRun];
    for (int r = 0; r < kRun && r <= last; ++r) {
        runCosine[r] = std::cos(turn * r);
        runSine[r] = std::sin(turn * r);
    }
    for (int start = 0; start <= last; start += kRun) {
        const long double startCosine = std::cos(turn * start);
        const long double startSine = std::sin(turn * start);
        for (int r = 0; r < kRun && start + r <= last; ++r) {
            if (start + r == 0)
                continue;
            const long double cosine = startCosine * runCosine[r] - startSine * runSine[r];
            const long double sine = startSine * runCosine[r] + startCosine * runSine[r];
            write(start + r, CUnitRoot{static_cast<double>(cosine), static_cast<double>(sine)});
        }
    }
}

} // namespace

// The vector passes, once for the baseline instruction set and, on x86-64 with GCC, once more for
// AVX2 and for AVX-512 (chosen at run time; AVX-512 takes two blocks per vector). All compile the
// same operations in the same order without contraction, so they give the same results to the
// last bit. The kernels' vector arguments never cross a call boundary between them, so the note
// about the ABI of wider vectors does not apply; it is silenced for the whole file because
// template instances are emitted at its end.
#pragma GCC diagnostic ignored "-Wpsabi"
namespace Baseline {
constexpr bool kPairsBlocks = false;
#include "Orvik/Audio/DSP/Algorithm/FFTKernel.h"
} // namespace Baseline
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ORVIK_FFT_HAS_X86_VARIANTS 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace Avx2 {
constexpr bool kPairsBlocks = false;
#include "Orvik/Audio/DSP/Algorithm/FFTKernel.h"
} // namespace Avx2
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq,avx512bw,prefer-vector-width=512")
namespace Avx512 {
constexpr bool kPairsBlocks = true;
#include "Orvik/Audio/DSP/Algorithm/FFTKernel.h"
} // namespace Avx512
#pragma GCC pop_options
#endif

namespace {

using TransformFunction = void (*)(double*, int, const double*, const double*);

// The passes of an instruction set, or null where this build or the processor has none.
TransformFunction TransformFor(EInstructionSet instructionSet) {
    switch (instructionSet) {
    case EInstructionSet::Baseline:
        return &Baseline::Transform;
#ifdef ORVIK_FFT_HAS_X86_VARIANTS
    case EInstructionSet::Avx2:
        return __builtin_cpu_supports("avx2") ? &Avx2::Transform : nullptr;
    case EInstructionSet::Avx512:
        return RunsAvx512() ? &Avx512::Transform : nullptr;
#endif
    default:
        return nullptr;
    }
}

// Below this size the passes that pair blocks cost more than they save: at n = 64 the last pass
// has a single step per chain, and its copy and repair of the chains' meeting slot weigh.
constexpr int kSmallestPairedSize = 128;

TransformFunction ChooseFastest(bool pairedPasses) {
    for (EInstructionSet instructionSet : {EInstructionSet::Avx512, EInstructionSet::Avx2}) {
        if (instructionSet == EInstructionSet::Avx512 && !pairedPasses)
            continue;
        if (TransformFunction transform = TransformFor(instructionSet))
            return transform;
    }
    return &Baseline::Transform;
}

// Table of the last vector pass, the cosine table: for lanes k = 4b+1..4b+4 the radix-2 twiddle
// W^k = e^(-2 pi i k/m) and c_k = -i/2 e^(-2 pi i k/n). The c_k cover the first octant of the n-th
// roots of unity, from which every other table entry is read.
class CSplitTable {
public:
    CSplitTable(double* table, int n) : m_table(table), m_n(n) {}

    void Build() const {
        ForEachFirstOctantRoot(m_n, [this](int u, CUnitRoot v) {
            double* step = m_table + ((u - 1) / 4) * kSplitTwiddleDoubles;
            const int lane = (u - 1) % 4;
            step[8 + lane] = -0.5 * v.sine;
            step[12 + lane] = -0.5 * v.cosine;
        });
        const int steps = m_n / 32;
        for (int b = 0; b < steps; ++b)
            for (int lane = 0; lane < 4; ++lane) {
                const CUnitRoot w = Root(2LL * (4 * b + 1 + lane), m_n);
                double* step = m_table + b * kSplitTwiddleDoubles;
                step[lane] = w.cosine;
                step[4 + lane] = -w.sine;
            }
    }

    // cos and sin of 2 pi t / count for a count that divides n, read from the table.
    CUnitRoot Root(long long t, long long count) const {
        return RootFromOctant(t * (m_n / count), m_n, [this](long long u) -> CUnitRoot {
            if (u == 0)
                return {1.0, 0.0};
            const double* step = m_table + ((u - 1) / 4) * kSplitTwiddleDoubles;
            const long long lane = (u - 1) % 4;
            return {-2.0 * step[12 + lane], -2.0 * step[8 + lane]};
        });
    }

private:
    double* m_table;
    int m_n;
};

// Builds the stage tables of the vector passes from the first octant in the cosine table.
void BuildStageTables(double* table, int m, const CSplitTable& roots) {
    ForEachStage(m, [&](int radix, int length) {
        const int legs = radix - 1;
        const int steps = length / (4 * radix);
        for (int c = 0; c < steps; ++c) {
            double* step = table + c * 8 * legs;
            for (int j = 1; j <= legs; ++j)
                for (int lane = 0; lane < 4; ++lane) {
                    const CUnitRoot w = roots.Root(static_cast<long long>(j) * (4 * c + lane), length);
                    step[8 * (j - 1) + lane] = w.cosine;
                    step[8 * (j - 1) + 4 + lane] = -w.sine;
                }
        }
        table += StageTwiddleDoubles(radix, length);
    });
}

// The small sizes (n <= 32): a scalar radix-2 transform of the m = n/2 slots and the same split.
// Its twiddle table holds W^j = e^(-2 pi i j/m) for j < m/2, its cosine table c_k for 0 < k < m/2,
// both as (real, imaginary) pairs.
namespace Small {

using Complex = Baseline::TComplex<double>;

int TwiddleLength(int m) { return m; }
int CosineLength(int m) { return m >= 2 ? m - 2 : 0; }

void BuildTwiddles(double* table, int m) {
    for (int j = 0; j < m / 2; ++j) {
        const CUnitRoot w = UnitRoot(2LL * j, 2LL * m);
        table[2 * j] = w.cosine;
        table[2 * j + 1] = -w.sine;
    }
}

void BuildCosines(double* table, int m) {
    for (int k = 1; k < m / 2; ++k) {
        const CUnitRoot v = UnitRoot(k, 2LL * m);
        table[2 * (k - 1)] = -0.5 * v.sine;
        table[2 * (k - 1) + 1] = -0.5 * v.cosine;
    }
}

Complex At(const double* a, int slot) { return {a[2 * slot], a[2 * slot + 1]}; }

void Put(double* a, int slot, Complex z) {
    a[2 * slot] = z.re;
    a[2 * slot + 1] = z.im;
}

void Transform(double* a, int m, const double* twiddles, const double* cosines) {
    for (int i = 1, j = 0; i < m; ++i) {
        int bit = m >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j) {
            std::swap(a[2 * i], a[2 * j]);
            std::swap(a[2 * i + 1], a[2 * j + 1]);
        }
    }
    for (int length = 2; length <= m; length *= 2)
        for (int k = 0; k < length / 2; ++k) {
            const Complex w = At(twiddles, k * (m / length));
            for (int start = 0; start < m; start += length) {
                const Complex x = At(a, start + k);
                const Complex y = Baseline::Mul(At(a, start + k + length / 2), w);
                Put(a, start + k, Baseline::Add(x, y));
                Put(a, start + k + length / 2, Baseline::Sub(x, y));
            }
        }
    // Slot 0 gives R[0] and R[n/2]; slot m/2 already holds its packed value.
    const double z0re = a[0];
    a[0] = z0re + a[1];
    a[1] = z0re - a[1];
    for (int k = 1; k < m / 2; ++k) {
        Complex atK, atMirror;
        Baseline::SplitPair(At(a, k), At(a, m - k), At(cosines, k - 1), atK, atMirror);
        Put(a, k, atK);
        Put(a, m - k, atMirror);
    }
}

} // namespace Small

} // namespace

void RealForward(int n, double* data, int* lengths, double* table, EInstructionSet instructionSet) {
    static const TransformFunction fastest = ChooseFastest(true);
    static const TransformFunction fastestFourLanes = ChooseFastest(false);
    const int m = n / 2;
    const bool vector = n >= kSmallestVectorSize;
    const int twiddleLength = vector ? StageTablesLength(m) : Small::TwiddleLength(m);
    bool twiddlesStale = 4LL * lengths[kTwiddleLengthEntry] < n;

    // The vector tables start on a cache line. The start is kept with the lengths, so that tables
    // copied to another address with their object are moved into line instead of rebuilt; the
    // small tables start at the beginning.
    int start = 0;
    if (vector) {
        const auto address = reinterpret_cast<std::uintptr_t>(table);
        start =
            static_cast<int>((kCacheLineDoubles - address / sizeof(double) % kCacheLineDoubles) % kCacheLineDoubles);
        const int builtStart = lengths[kTableStartEntry];
        if (!twiddlesStale && builtStart != start) {
            if (builtStart >= 0 && builtStart < kCacheLineDoubles)
                std::memmove(table + start, table + builtStart,
                             sizeof(double) * static_cast<std::size_t>(twiddleLength + SplitTableLength(n)));
            else
                twiddlesStale = true;
        }
    }
    lengths[kTableStartEntry] = start;
    table += start;
    double* const cosineTable = table + twiddleLength;

    // A stale twiddle table takes the cosine table with it; the vector twiddles are read from the
    // cosine table, so it is built first.
    if (twiddlesStale)
        lengths[kCosineLengthEntry] = 1;
    if (4LL * lengths[kCosineLengthEntry] < n) {
        if (vector)
            CSplitTable(cosineTable, n).Build();
        else
            Small::BuildCosines(cosineTable, m);
        lengths[kCosineLengthEntry] = vector ? SplitTableLength(n) : Small::CosineLength(m);
    }
    if (twiddlesStale) {
        if (vector)
            BuildStageTables(table, m, CSplitTable(cosineTable, n));
        else
            Small::BuildTwiddles(table, m);
        lengths[kTwiddleLengthEntry] = twiddleLength;
    }

    if (vector) {
        TransformFunction transform = n >= kSmallestPairedSize ? fastest : fastestFourLanes;
        if (instructionSet != EInstructionSet::Fastest) {
            transform = TransformFor(instructionSet);
            if (transform == nullptr)
                transform = &Baseline::Transform;
        }
        transform(data, n, table, cosineTable);
    } else {
        Small::Transform(data, m, table, cosineTable);
    }
}

bool RunsInstructionSet(EInstructionSet instructionSet) {
    return instructionSet == EInstructionSet::Fastest || TransformFor(instructionSet) != nullptr;
}

} // namespace Orvik::Audio::DSP::Algorithm::Detail
