// Underflow on the audio path: filter states, envelopes and outputs whose single-precision value
// has an all-zero exponent field (zero or subnormal) are stored as +0, so that decays end instead
// of lingering in slow denormal arithmetic.
#pragma once

#include <bit>
#include <cstdint>

namespace Orvik::Audio::DSP::Algorithm {

inline bool IsZeroOrSubnormal(float value) { return (std::bit_cast<std::uint32_t>(value) & 0x7f800000u) == 0; }

// +0 for zero and subnormal values, the value itself otherwise.
inline float FlushSubnormal(float value) { return IsZeroOrSubnormal(value) ? 0.0f : value; }

} // namespace Orvik::Audio::DSP::Algorithm
