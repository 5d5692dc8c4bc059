// The host's consumer of the delivered audio.
#include "DeliveredAudio.h"

#include <algorithm>
#include <cstring>

namespace SondrelHost {

// `count` is in samples across all channels, not in frames or bytes. A count of 0 passes as silent
// in the three formats handled here.
bool IsSilence(const BYTE* bytes, std::size_t count, ESampleFormat format) {
    switch (format) {
    case ESampleFormat::Pcm8:
        return std::all_of(bytes, bytes + count, [](BYTE b) { return b == 0x80; });
    case ESampleFormat::Pcm16:
        return std::all_of(bytes, bytes + 2 * count, [](BYTE b) { return b == 0; });
    case ESampleFormat::Float32:
        for (std::size_t i = 0; i < count; ++i) {
            float value = 0.0f;
            // The copy reads the float without requiring an aligned address. Comparing values
            // rather than bytes lets -0.0 pass as silence, though its bytes are not all zero.
            std::memcpy(&value, bytes + 4 * i, sizeof value);
            if (value != 0.0f)
                return false;
        }
        return true;
    }
    return false;
}

CDeliveredAudio::CDeliveredAudio(ESampleFormat format, int streamChannels, std::int64_t inputFrames,
                                 CAudioFileWriter* writer, int fileChannels)
    : m_format(format), m_frameBytes(streamChannels * BytesPerSample(format)), m_inputFrames(inputFrames),
      m_writer(writer), m_fileChannels(fileChannels), m_streamChannels(streamChannels) {}

void CDeliveredAudio::OnBlock(const BYTE* bytes, LONG length) {
    const std::int64_t frames = length / m_frameBytes;
    // A block may straddle the end of the input. With 1000 input frames, 900 already received and
    // a block of 256, 100 frames go to the file and 156 count as tail.
    const std::int64_t inputPart = std::clamp<std::int64_t>(m_inputFrames - m_inputFramesReceived, 0, frames);
    // The first write error ends the writing but not the counting, so the frame totals stay right.
    if (inputPart > 0 && m_writer != nullptr && m_error.empty()) {
        const BYTE* frameBytes = bytes;
        if (m_fileChannels == 1 && m_streamChannels != 1) {
            m_mono.resize(static_cast<std::size_t>(inputPart * BytesPerSample(m_format)));
            TakeFirstChannel(bytes, static_cast<std::size_t>(inputPart), m_streamChannels, BytesPerSample(m_format),
                             m_mono.data());
            frameBytes = m_mono.data();
        }
        m_writer->Write(frameBytes, inputPart, m_error);
    }
    m_inputFramesReceived += inputPart;
    const std::int64_t tail = frames - inputPart;
    if (tail > 0) {
        m_tailFrames += tail;
        const std::size_t samples = static_cast<std::size_t>(tail * m_streamChannels);
        // Once a sound is found the flag stays false and later blocks are no longer scanned.
        m_tailSilent = m_tailSilent && IsSilence(bytes + inputPart * m_frameBytes, samples, m_format);
    }
}

} // namespace SondrelHost
