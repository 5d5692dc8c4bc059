// Powers to decibels: the vector pass for the baseline instruction set, AVX2 and AVX-512, the
// fastest the processor runs chosen once at run time, and the exact logarithm for the few values
// the pass does not answer.
#include "Orvik/Audio/DSP/Algorithm/PowerTodB.h"

#include "Orvik/Audio/DSP/Algorithm/InstructionSets.h"

#include <cmath>

namespace Orvik::Audio::DSP::Algorithm {

namespace Detail {
namespace {

// Both compile the same operations in the same order without contraction, so they give the same
// results to the last bit; the vectors never cross a call boundary between the two.
#pragma GCC diagnostic ignored "-Wpsabi"
namespace Baseline {
constexpr int kLanes = 8;
#include "Orvik/Audio/DSP/Algorithm/PowerTodBKernel.h"
} // namespace Baseline
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ORVIK_DB_HAS_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace Avx2 {
constexpr int kLanes = 8;
#include "Orvik/Audio/DSP/Algorithm/PowerTodBKernel.h"
} // namespace Avx2
#pragma GCC pop_options
// Sixteen lanes in one 512-bit vector: the same operations per lane.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq,avx512bw")
namespace Avx512 {
constexpr int kLanes = 16;
#include "Orvik/Audio/DSP/Algorithm/PowerTodBKernel.h"
} // namespace Avx512
#pragma GCC pop_options
#endif

using PassFunction = bool (*)(const float*, float*, int, float, float);

// The passes the processor runs, from the baseline's to the fastest.
struct SPasses {
    PassFunction passes[3];
    int count = 0;
};

SPasses FindPasses() {
    SPasses found;
    found.passes[found.count++] = &Baseline::PowersTodBPass;
#ifdef ORVIK_DB_HAS_AVX2
    if (__builtin_cpu_supports("avx2"))
        found.passes[found.count++] = &Avx2::PowersTodBPass;
    if (RunsAvx512())
        found.passes[found.count++] = &Avx512::PowersTodBPass;
#endif
    return found;
}

const SPasses& Passes() {
    static const SPasses passes = FindPasses();
    return passes;
}

void Run(PassFunction pass, const float* powers, float* dB, int count, float threshold, float floor) {
    if (count <= 0)
        return;
    if (pass(powers, dB, count, threshold, floor))
        FixUnusualdB(powers, dB, count, threshold);
}

} // namespace

int GetPowersTodBVariantCount() { return Passes().count; }

void FixUnusualdB(const float* powers, float* dB, int count, float threshold) {
    for (int i = 0; i < count; ++i) {
        const float x = powers[i];
        if (x >= threshold && !std::isnormal(x) && !std::isinf(x))
            dB[i] = 10.0f * std::log10(x);
    }
}

void PowersTodBVariant(int index, const float* powers, float* dB, int count, float threshold, float floor) {
    Run(Passes().passes[index], powers, dB, count, threshold, floor);
}

} // namespace Detail

void PowersTodB(const float* powers, float* dB, int count, float threshold, float floor) {
    static const Detail::PassFunction pass = Detail::Passes().passes[Detail::Passes().count - 1];
    Detail::Run(pass, powers, dB, count, threshold, floor);
}

} // namespace Orvik::Audio::DSP::Algorithm
