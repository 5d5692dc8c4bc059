// Powers to decibels: the vector pass for the baseline instruction set and for AVX2, chosen once
// at run time, and the exact logarithm for the few values the pass does not answer.
#include "Orvik/Audio/DSP/Algorithm/PowerTodB.h"

#include <cmath>

namespace Orvik::Audio::DSP::Algorithm {

namespace Detail {
namespace {

// Both compile the same operations in the same order without contraction, so they give the same
// results to the last bit; the vectors never cross a call boundary between the two.
#pragma GCC diagnostic ignored "-Wpsabi"
namespace Baseline {
#include "Orvik/Audio/DSP/Algorithm/PowerTodBKernel.h"
} // namespace Baseline
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ORVIK_DB_HAS_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace Avx2 {
#include "Orvik/Audio/DSP/Algorithm/PowerTodBKernel.h"
} // namespace Avx2
#pragma GCC pop_options
#endif

using PassFunction = bool (*)(const float*, float*, int, float, float);

PassFunction ChoosePass() {
#ifdef ORVIK_DB_HAS_AVX2
    if (__builtin_cpu_supports("avx2"))
        return &Avx2::PowersTodBPass;
#endif
    return &Baseline::PowersTodBPass;
}

// Zero and subnormal powers at or above the threshold, through the exact logarithm.
void FixUnusual(const float* powers, float* dB, int count, float threshold) {
    for (int i = 0; i < count; ++i) {
        const float x = powers[i];
        if (x >= threshold && !std::isnormal(x) && !std::isinf(x))
            dB[i] = 10.0f * std::log10(x);
    }
}

void Run(PassFunction pass, const float* powers, float* dB, int count, float threshold, float floor) {
    if (count <= 0)
        return;
    if (pass(powers, dB, count, threshold, floor))
        FixUnusual(powers, dB, count, threshold);
}

} // namespace

void PowersTodBBaseline(const float* powers, float* dB, int count, float threshold, float floor) {
    Run(&Baseline::PowersTodBPass, powers, dB, count, threshold, floor);
}

} // namespace Detail

void PowersTodB(const float* powers, float* dB, int count, float threshold, float floor) {
    static const Detail::PassFunction pass = Detail::ChoosePass();
    Detail::Run(pass, powers, dB, count, threshold, floor);
}

} // namespace Orvik::Audio::DSP::Algorithm
