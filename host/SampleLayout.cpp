// The byte layouts of the host's audio: format blocks, channel changes and frame times.
#include "SampleLayout.h"

#include <cstring>
#include <limits>

namespace SondrelHost {

// Gives sizes, names and wave format blocks for the sample formats, copies samples between mono
// and multichannel buffers, and turns frame positions into 100-ns times. The size in bytes drives
// the rest: the format block multiplies it by 8 to get its bits, and the two copying functions
// take it as a parameter, so they move whole samples without interpreting them. Nothing is
// remembered between calls, and the caller must provide output buffers large enough for the frames
// it asks for.
int BytesPerSample(ESampleFormat format) {
    switch (format) {
    case ESampleFormat::Pcm8:
        return 1;
    case ESampleFormat::Pcm16:
        return 2;
    case ESampleFormat::Float32:
        return 4;
    }
    return 0;
}

const char* SampleFormatName(ESampleFormat format) {
    switch (format) {
    case ESampleFormat::Pcm8:
        return "8-bit PCM";
    case ESampleFormat::Pcm16:
        return "16-bit PCM";
    case ESampleFormat::Float32:
        return "32-bit float";
    }
    return "";
}

WAVEFORMATEX MakeWaveFormat(ESampleFormat format, int channels, int sampleRate) {
    // Both PCM formats share one tag and are told apart by the bit count alone: 2 bytes give 16
    // bits.
    const WORD tag = format == ESampleFormat::Float32 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
    return Platform::MakeWaveFormat(tag, static_cast<WORD>(channels), static_cast<DWORD>(sampleRate),
                                    static_cast<WORD>(8 * BytesPerSample(format)));
}

void DuplicateMonoToStereo(const BYTE* mono, std::size_t frames, int bytesPerSample, BYTE* stereo) {
    const auto size = static_cast<std::size_t>(bytesPerSample);
    for (std::size_t i = 0; i < frames; ++i) {
        // With 2-byte samples, frame 3 is read at byte 6 and written at bytes 12 and 14.
        std::memcpy(stereo + 2 * i * size, mono + i * size, size);
        std::memcpy(stereo + (2 * i + 1) * size, mono + i * size, size);
    }
}

void TakeFirstChannel(const BYTE* interleaved, std::size_t frames, int channels, int bytesPerSample, BYTE* mono) {
    const auto size = static_cast<std::size_t>(bytesPerSample);
    for (std::size_t i = 0; i < frames; ++i)
        std::memcpy(mono + i * size, interleaved + i * static_cast<std::size_t>(channels) * size, size);
}

REFERENCE_TIME ReferenceTimeOfFrame(std::int64_t position, DWORD samplesPerSecond) {
    constexpr std::uint64_t kUnitsPerSecond = 10000000;
    // Every block pays this division: 64 bits hold the product for the first 9 × 10^11 frames
    // (240 days at 44.1 kHz), 128 bits beyond.
    constexpr std::uint64_t kLast64BitPosition = std::numeric_limits<std::uint64_t>::max() / 2 / kUnitsPerSecond;
    const auto frame = static_cast<std::uint64_t>(position);
    if (frame <= kLast64BitPosition) {
        const std::uint64_t rate = samplesPerSecond;
        // Adding rate - 1 rounds up. At 44100 Hz frame 1 starts at 226.76 units and becomes 227,
        // which converts back to frame 1; 226 would truncate to frame 0.
        return static_cast<REFERENCE_TIME>((frame * kUnitsPerSecond + rate - 1) / rate);
    }
    const auto rate = static_cast<unsigned __int128>(samplesPerSecond);
    // The cast comes before the multiplication so that the product itself is formed in 128 bits.
    const auto scaled = static_cast<unsigned __int128>(frame) * kUnitsPerSecond;
    return static_cast<REFERENCE_TIME>((scaled + rate - 1) / rate);
}

} // namespace SondrelHost
