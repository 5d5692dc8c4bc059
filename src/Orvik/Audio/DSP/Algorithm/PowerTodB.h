// Powers to decibels for whole spectra: 10·log10 of every value at or above a threshold, the floor
// for the others, with a logarithm computed eight or sixteen values at a time. The analyzer's curves go
// through it at every update, where a logarithm per point would dominate the large transforms.
#pragma once

namespace Orvik::Audio::DSP::Algorithm {

// dB[i] := 10·log10(powers[i]) when powers[i] >= threshold, else `floor` (so a NaN gives the
// floor). For positive normal finite powers the logarithm is a polynomial of the mantissa plus the
// exponent, within 0.0001 dB of 10·log10f (docs/porting.md has the measured bound); +inf gives
// +inf, and zero or subnormal powers at or above the threshold take 10·log10f itself. The
// processor's widest vectors are used when it has them; the results are the same to the bit.
void PowersTodB(const float* powers, float* dB, int count, float threshold, float floor);

namespace Detail {
// The same with each instruction set the processor runs, for the tests: index 0 is the baseline
// and the last (count - 1) the fastest; the count is at least 1.
int GetPowersTodBVariantCount();
void PowersTodBVariant(int index, const float* powers, float* dB, int count, float threshold, float floor);
// Rewrites dB[i] with 10·log10f(powers[i]) itself for the zero and subnormal powers at or above the
// threshold: what the vector pass (PowerTodBKernel.h) leaves to the exact logarithm when it reports
// such values. The passes that run that kernel inside their own loops call it likewise.
void FixUnusualdB(const float* powers, float* dB, int count, float threshold);
} // namespace Detail

} // namespace Orvik::Audio::DSP::Algorithm
