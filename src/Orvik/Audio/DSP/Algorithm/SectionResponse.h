// What the frequency responses of recursive filter sections share: the mapping of a frequency in
// Hz to the angle of the unit circle where the transfer function is read, and angles in turns.
#pragma once

namespace Orvik::Audio::DSP::Algorithm {

// The angle w = 2 pi t in radians per sample of a frequency in Hz, with t = frequency *
// invSampleRate in double precision. False above half the sampling rate (t > 0.5), where sections
// answer 0; exactly half the rate is still evaluated. A rate of 0 (invSampleRate 0) maps every
// frequency to w = 0, the response at DC.
bool AngleOfFrequency(float frequency, double invSampleRate, double& w);

// w rounded to single precision: the phase curves and the first-order gain take their sines and
// cosines of that angle.
inline double RoundedToFloat(double w) { return static_cast<double>(static_cast<float>(w)); }

// The angle of the point (re, im) in turns, in [0, 1): 0 for the origin, counted from the positive
// real axis towards positive imaginary values.
double AngleInTurns(double re, double im);

} // namespace Orvik::Audio::DSP::Algorithm
