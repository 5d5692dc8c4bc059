// The byte layouts of the host's audio: format blocks and channel changes.
#include "SampleLayout.h"

#include <cstring>

namespace SondrelHost {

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
    const WORD tag = format == ESampleFormat::Float32 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
    return Platform::MakeWaveFormat(tag, static_cast<WORD>(channels), static_cast<DWORD>(sampleRate),
                                    static_cast<WORD>(8 * BytesPerSample(format)));
}

void DuplicateMonoToStereo(const BYTE* mono, std::size_t frames, int bytesPerSample, BYTE* stereo) {
    const auto size = static_cast<std::size_t>(bytesPerSample);
    for (std::size_t i = 0; i < frames; ++i) {
        std::memcpy(stereo + 2 * i * size, mono + i * size, size);
        std::memcpy(stereo + (2 * i + 1) * size, mono + i * size, size);
    }
}

void TakeFirstChannel(const BYTE* interleaved, std::size_t frames, int channels, int bytesPerSample, BYTE* mono) {
    const auto size = static_cast<std::size_t>(bytesPerSample);
    for (std::size_t i = 0; i < frames; ++i)
        std::memcpy(mono + i * size, interleaved + i * static_cast<std::size_t>(channels) * size, size);
}

} // namespace SondrelHost
