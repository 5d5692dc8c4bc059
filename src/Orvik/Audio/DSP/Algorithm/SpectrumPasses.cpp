// The FFT analyzer's passes: the loops of SpectrumPassesKernel.h for the baseline instruction set
// and for AVX2, chosen once at run time.
#include "Orvik/Audio/DSP/Algorithm/SpectrumPasses.h"

#include "Orvik/Audio/DSP/Algorithm/Underflow.h"

#include <cstdint>
#include <cstring>

namespace Orvik::Audio::DSP::Algorithm {

namespace Detail {
namespace {

// Both compile the same operations in the same order without contraction, so they give the same
// results to the last bit.
namespace BaselinePasses {
#include "Orvik/Audio/DSP/Algorithm/SpectrumPassesKernel.h"
} // namespace BaselinePasses
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ORVIK_SPECTRUM_PASSES_HAVE_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace Avx2Passes {
#include "Orvik/Audio/DSP/Algorithm/SpectrumPassesKernel.h"
} // namespace Avx2Passes
#pragma GCC pop_options
#endif

const SSpectrumPasses& ChooseSpectrumPasses() {
#ifdef ORVIK_SPECTRUM_PASSES_HAVE_AVX2
    if (__builtin_cpu_supports("avx2"))
        return Avx2Passes::kPasses;
#endif
    return BaselinePasses::kPasses;
}

} // namespace

const SSpectrumPasses& GetSpectrumPasses(EInstructionSet instructionSet) {
    static const SSpectrumPasses& fastest = ChooseSpectrumPasses();
    return instructionSet == EInstructionSet::Baseline ? BaselinePasses::kPasses : fastest;
}

} // namespace Detail

const SSpectrumPasses& GetSpectrumPasses() { return Detail::GetSpectrumPasses(Detail::EInstructionSet::Fastest); }

} // namespace Orvik::Audio::DSP::Algorithm
