// The byte layouts of the audio that the host streams: the three sample formats the plug-in
// takes, their format blocks, and the channel changes between a file and the plug-in's stereo.
#pragma once

#include "Platform/Desktop.h"

#include <cstddef>

namespace SondrelHost {

// 8-bit PCM is unsigned (0x80 is silence), 16-bit PCM little-endian signed, float 32-bit IEEE.
enum class ESampleFormat { Pcm8, Pcm16, Float32 };

int BytesPerSample(ESampleFormat format);
const char* SampleFormatName(ESampleFormat format);
WAVEFORMATEX MakeWaveFormat(ESampleFormat format, int channels, int sampleRate);

// Interleaved stereo from mono: every sample of `mono` twice, `frames` frames.
void DuplicateMonoToStereo(const BYTE* mono, std::size_t frames, int bytesPerSample, BYTE* stereo);
// The first channel of interleaved frames of `channels` channels.
void TakeFirstChannel(const BYTE* interleaved, std::size_t frames, int channels, int bytesPerSample, BYTE* mono);

} // namespace SondrelHost
