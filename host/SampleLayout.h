// The byte layouts of the audio that the host streams: the three sample formats the plug-in
// takes, their format blocks, the channel changes between a file and the plug-in's stereo, and
// the time stamp of a frame.
#pragma once

#include "Platform/Desktop.h"

#include <cstddef>
#include <cstdint>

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

// The start time, in 100-ns units, of frame `position` (0 or more) of a stream at `samplesPerSecond`:
// ceil(position × 10^7 / rate), so that a filter's truncating conversion gives back the position.
REFERENCE_TIME ReferenceTimeOfFrame(std::int64_t position, DWORD samplesPerSecond);

} // namespace SondrelHost
