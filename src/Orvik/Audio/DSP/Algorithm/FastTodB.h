// Fast gain-to-decibel conversions for level reports on the audio path: process-wide lookup
// tables instead of a logarithm per value. The gain reductions of the limiter and the compressor
// and the meters of the mixer channel are reported through them.
#pragma once

namespace Orvik::Audio::DSP::Algorithm {

// 20 log10(gain) with the gain held within [0.001, 1], so -60 dB to 0 dB (NaN counts as 0.001),
// read linearly between the 2048 points of a table spread evenly over that range. The table is
// built on the first call; WarmUpFastTodB makes that call outside the audio path.
float FastTodB(float gain);
// The same over [1, 10^0.5], so 0 dB to +10 dB (NaN counts as 1): the levels above full scale.
float FastTodBOverUnity(float gain);
// Builds both tables.
void WarmUpFastTodB();

} // namespace Orvik::Audio::DSP::Algorithm
