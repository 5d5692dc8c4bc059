// The FFT analyzer's passes: the loops of SpectrumPassesKernel.h for the baseline instruction set,
// for AVX2 and for AVX-512, the fastest the processor runs chosen once at run time.
#include "Orvik/Audio/DSP/Algorithm/SpectrumPasses.h"

#include "Orvik/Audio/DSP/Algorithm/InstructionSets.h"
#include "Orvik/Audio/DSP/Algorithm/PowerTodB.h"
#include "Orvik/Audio/DSP/Algorithm/Underflow.h"

#include <cstdint>
#include <cstring>

namespace Orvik::Audio::DSP::Algorithm {

namespace Detail {
namespace {

// All compile the same operations in the same order without contraction, so they give the same
// results to the last bit; the wider vectors only take more bins or samples per instruction. The
// curve points take their decibels from PowersTodB's vector pass, compiled alongside with the
// lanes PowerTodB.cpp gives it for each instruction set (no vector crosses a call between them).
#pragma GCC diagnostic ignored "-Wpsabi"
namespace BaselinePasses {
constexpr int kLanes = 8;
#include "Orvik/Audio/DSP/Algorithm/PowerTodBKernel.h"
#include "Orvik/Audio/DSP/Algorithm/SpectrumPassesKernel.h"
} // namespace BaselinePasses
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ORVIK_SPECTRUM_PASSES_HAVE_X86_VARIANTS 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace Avx2Passes {
constexpr int kLanes = 8;
#include "Orvik/Audio/DSP/Algorithm/PowerTodBKernel.h"
#include "Orvik/Audio/DSP/Algorithm/SpectrumPassesKernel.h"
} // namespace Avx2Passes
#pragma GCC pop_options
// Whole 512-bit vectors: the loops' double-precision halves (the fold, the windowing) take eight
// values per instruction instead of four.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq,avx512bw,prefer-vector-width=512")
namespace Avx512Passes {
constexpr int kLanes = 16;
#include "Orvik/Audio/DSP/Algorithm/PowerTodBKernel.h"
#include "Orvik/Audio/DSP/Algorithm/SpectrumPassesKernel.h"
} // namespace Avx512Passes
#pragma GCC pop_options
#endif

// The passes the processor runs, from the baseline's to the fastest.
struct SVariants {
    const SSpectrumPasses* passes[3];
    int count = 0;
};

SVariants FindVariants() {
    SVariants variants;
    variants.passes[variants.count++] = &BaselinePasses::kPasses;
#ifdef ORVIK_SPECTRUM_PASSES_HAVE_X86_VARIANTS
    if (__builtin_cpu_supports("avx2"))
        variants.passes[variants.count++] = &Avx2Passes::kPasses;
    if (RunsAvx512())
        variants.passes[variants.count++] = &Avx512Passes::kPasses;
#endif
    return variants;
}

const SVariants& Variants() {
    static const SVariants variants = FindVariants();
    return variants;
}

} // namespace

int GetSpectrumPassesVariantCount() { return Variants().count; }

const SSpectrumPasses& GetSpectrumPassesVariant(int index) { return *Variants().passes[index]; }

} // namespace Detail

const SSpectrumPasses& GetSpectrumPasses() {
    return Detail::GetSpectrumPassesVariant(Detail::GetSpectrumPassesVariantCount() - 1);
}

} // namespace Orvik::Audio::DSP::Algorithm
