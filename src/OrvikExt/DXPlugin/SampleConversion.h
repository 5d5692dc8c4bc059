// PCM samples to floating point and back (16-bit signed, 8-bit unsigned with 128 as zero), and
// the pass-through of audio that the filter only listens to.
#pragma once

#include "Platform/Win32.h"

namespace OrvikExt::DXPlugin {

// 16 bits: value / 32767; 8 bits: (value - 128) / 127. Other widths leave `values` untouched.
void ConvertToFloat(const BYTE* samples, int bits, int count, float* values);
// Each value clipped to [-1, 1], scaled by 32767 or 127 and truncated toward zero (8 bits then
// offset by 128). Other widths leave `samples` untouched.
void ConvertFromFloat(const float* values, BYTE* samples, int bits, int count);

// Passes `count` values of audio through unchanged in value: a raw copy when both sides have the
// same width, else the input's float values (`inputValues`, the input itself when it is 32-bit)
// written in the output's width. Nothing is written when both sides are the same buffer.
void PassThrough(const BYTE* input, int inputBits, const float* inputValues, BYTE* output, int outputBits, int count);

// Writes `count` silent values of `bits` (8 bits: 128; 16 and 32 bits: 0).
void FillSilence(BYTE* samples, int bits, int count);

} // namespace OrvikExt::DXPlugin
