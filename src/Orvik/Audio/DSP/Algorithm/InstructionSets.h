// Which of the wider instruction sets the processor runs, for the passes built once per
// instruction set and chosen at run time.
#pragma once

namespace Orvik::Audio::DSP::Algorithm::Detail {

// Whether the processor runs the AVX-512 subsets the passes are built for (foundation, vector
// lengths, doublewords and quadwords, bytes and words), AVX2 included. False off x86-64 and with
// compilers other than GCC, which build no such passes.
inline bool RunsAvx512() {
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
#else
    return false;
#endif
}

} // namespace Orvik::Audio::DSP::Algorithm::Detail
