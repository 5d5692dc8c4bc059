// Audio files of the host (WAV, AIFF, FLAC through libsndfile): reading a file's frames in the
// byte layout the plug-in takes, and writing frames back in the same file format.
#pragma once

#include "SampleLayout.h"

#include "Orvik/CoreUtilities/AtomicFile.h"

#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

namespace SondrelHost {

class CAudioFileReader {
public:
    CAudioFileReader() = default;
    ~CAudioFileReader();
    CAudioFileReader(const CAudioFileReader&) = delete;
    CAudioFileReader& operator=(const CAudioFileReader&) = delete;

    // Opens a file of 8- or 16-bit PCM or 32-bit float samples; false with a one-line reason for
    // a missing or unreadable file and for any other sample format.
    bool Open(const std::string& path, std::string& error);

    int GetChannels() const { return m_channels; }
    int GetSampleRate() const { return m_sampleRate; }
    std::int64_t GetFrames() const { return m_frames; }
    ESampleFormat GetSampleFormat() const { return m_sampleFormat; }
    // The libsndfile format code (container and encoding) that a writer repeats.
    int GetFileFormat() const { return m_fileFormat; }

    // Reads up to `frames` frames into `bytes` (frames × channels × bytes per sample) in the
    // plug-in's layout; returns the frames read, 0 at the end, -1 on a read error.
    std::int64_t Read(BYTE* bytes, std::int64_t frames);

private:
    sf_private_tag* m_file = nullptr;
    int m_channels = 0;
    int m_sampleRate = 0;
    std::int64_t m_frames = 0;
    ESampleFormat m_sampleFormat = ESampleFormat::Pcm16;
    int m_fileFormat = 0;
    std::vector<short> m_shorts;
    std::vector<float> m_floats;
};

// Writes the file through a CFileSave: a new file beside the target, renamed over it only when
// Commit succeeds, so a failed run never leaves a half-written file under the asked name (a
// device or FIFO is written directly).
class CAudioFileWriter {
public:
    CAudioFileWriter() = default;
    ~CAudioFileWriter(); // abandons an uncommitted file
    CAudioFileWriter(const CAudioFileWriter&) = delete;
    CAudioFileWriter& operator=(const CAudioFileWriter&) = delete;

    bool Create(const std::string& path, int fileFormat, ESampleFormat sampleFormat, int channels, int sampleRate,
                std::string& error);
    // Writes frames in the plug-in's layout.
    bool Write(const BYTE* bytes, std::int64_t frames, std::string& error);
    bool Commit(std::string& error);

    // The libsndfile format of a 32-bit float WAV file, for audio that comes from no file.
    static int FloatWaveFormat();

private:
    void Abandon();

    sf_private_tag* m_file = nullptr;
    Orvik::CoreUtilities::CFileSave m_save;
    std::string m_path;
    ESampleFormat m_sampleFormat = ESampleFormat::Pcm16;
    int m_channels = 0;
    std::vector<short> m_shorts;
};

} // namespace SondrelHost
