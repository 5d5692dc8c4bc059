// What the host does with the audio the plug-in delivers: the frames that belong to the input go
// to the output file (in the input's channel layout), the tail after them is counted and checked
// for silence.
#pragma once

#include "AudioFile.h"
#include "StreamSink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SondrelHost {

class CDeliveredAudio final : public IStreamConsumer {
public:
    // The stream carries `streamChannels` channels of `format`; the first `inputFrames` frames are
    // the input's. `writer` (not owned, may be null) takes them with `fileChannels` channels: 1
    // keeps the first channel of a mono input that was sent to both inputs.
    CDeliveredAudio(ESampleFormat format, int streamChannels, std::int64_t inputFrames, CAudioFileWriter* writer,
                    int fileChannels);

    void OnBlock(const BYTE* bytes, LONG length) override;
    void OnEndOfStream() override { ++m_endsOfStream; }

    std::int64_t GetInputFramesReceived() const { return m_inputFramesReceived; }
    std::int64_t GetTailFrames() const { return m_tailFrames; }
    bool IsTailSilent() const { return m_tailSilent; }
    int GetEndsOfStream() const { return m_endsOfStream; }
    // The first write error, empty when none.
    const std::string& GetError() const { return m_error; }

private:
    ESampleFormat m_format;
    int m_frameBytes;
    std::int64_t m_inputFrames;
    CAudioFileWriter* m_writer;
    int m_fileChannels;
    int m_streamChannels;
    std::int64_t m_inputFramesReceived = 0;
    std::int64_t m_tailFrames = 0;
    bool m_tailSilent = true;
    int m_endsOfStream = 0;
    std::string m_error;
    std::vector<BYTE> m_mono;
};

// Whether `count` samples of `format` are all silence (0x80 for 8-bit PCM, zero otherwise).
bool IsSilence(const BYTE* bytes, std::size_t count, ESampleFormat format);

} // namespace SondrelHost
