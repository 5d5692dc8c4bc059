// Fast gain-to-decibel conversions for level reports on the audio path: one process-wide lookup
// table instead of a logarithm per value. The gain reductions of the limiter and the compressor
// are reported through FastTodB.
#pragma once

namespace Orvik::Audio::DSP::Algorithm {

// 20 log10(gain) with the gain held within [0.001, 1], so -60 dB to 0 dB (NaN counts as 0.001),
// read linearly between the 2048 points of a table spread evenly over that range. The table is
// built on the first call; WarmUpFastTodB makes that call outside the audio path.
float FastTodB(float gain);
void WarmUpFastTodB();

} // namespace Orvik::Audio::DSP::Algorithm
