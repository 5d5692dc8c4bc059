// The encodings of the audio files the host reads: their names, which ones the plug-in takes as
// they are and which are decoded to 32-bit float first, and the file format in which the audio
// the plug-in delivered is written back.
#pragma once

#include "SampleLayout.h"

#include <cstddef>
#include <string>

namespace SondrelHost {

// The encoding of a libsndfile format code as a person names it: "24-bit PCM", "Ogg Vorbis"...
std::string EncodingName(int fileFormat);
// The container of a libsndfile format code: "WAV", "AIFF", "FLAC"...
std::string ContainerName(int fileFormat);

// The plug-in's layout of a file's samples when it takes them as they are (8- and 16-bit PCM,
// 32-bit float); false for every encoding that is decoded to 32-bit float to be streamed.
bool NativeSampleFormat(int fileFormat, ESampleFormat& format);

// The significant bits of a PCM encoding whose samples travel through 32-bit float and back
// unchanged (8, 16 or 24), 0 for every other encoding.
int ExactPcmBits(int fileFormat);

// Where the delivered audio of an input goes: its file format, and whether that is the input's own.
struct SDeliveredFileFormat {
    int fileFormat = 0;
    bool isInputFormat = false;
    bool convertsBack = false; // the streamed samples convert back to the input's encoding exactly
};

// The input's own container and encoding when the streamed samples convert back to it exactly
// and libsndfile writes it with these channels and rate; otherwise 32-bit float WAV.
SDeliveredFileFormat ChooseDeliveredFileFormat(int inputFileFormat, ESampleFormat streamed, int channels,
                                               int sampleRate);

// How the report names where the delivered audio went: "in the input's format (FLAC, 24-bit
// PCM)" or "as 32-bit float WAV, as ..." with the reason; `fromFile` false for a generated input.
std::string DescribeDeliveredFileFormat(const SDeliveredFileFormat& delivered, int inputFileFormat, bool fromFile);

// Samples in [-1, 1) as libsndfile's left-aligned 32-bit integers of `bits` significant bits:
// rounded to the nearest step of 2^(1 - bits) and clipped, so a sample that was read from such
// an encoding goes back to exactly its value.
void FloatsToLeftAlignedIntegers(const float* samples, std::size_t count, int bits, int* integers);

} // namespace SondrelHost
