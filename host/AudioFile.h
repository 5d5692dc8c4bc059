// Audio files of the host (every file libsndfile decodes): reading a file's frames in the byte
// layout the plug-in takes, and writing frames back in the file format chosen for them.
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

    // Opens a file of any encoding libsndfile decodes: 8- and 16-bit PCM and 32-bit float are
    // read as they are, every other encoding is decoded to 32-bit float. False with a one-line
    // reason that names the problem (see DescribeUnreadableAudioFile).
    bool Open(const std::string& path, std::string& error);

    int GetChannels() const { return m_channels; }
    int GetSampleRate() const { return m_sampleRate; }
    std::int64_t GetFrames() const { return m_frames; }
    // The layout of the frames that Read returns.
    ESampleFormat GetSampleFormat() const { return m_sampleFormat; }
    // Whether the file's encoding is decoded to 32-bit float rather than read as it is.
    bool IsDecoded() const { return m_decoded; }
    // The libsndfile format code (container and encoding) that a writer repeats.
    int GetFileFormat() const { return m_fileFormat; }

    // Reads up to `frames` frames into `bytes` (frames × channels × bytes per sample) in the
    // plug-in's layout; returns the frames read, 0 at the end, -1 on a read error (after the
    // frames that were read before it).
    std::int64_t Read(BYTE* bytes, std::int64_t frames);

private:
    // The file is read this many frames at a time, ahead of the caller: a host that streams small
    // blocks then makes one read of the system per 16384 frames rather than one per block.
    static constexpr std::int64_t kReadAheadFrames = 16384;

    // Reads the next frames ahead; false at the end of the file or on an error.
    bool ReadAhead();

    sf_private_tag* m_file = nullptr;
    int m_channels = 0;
    int m_sampleRate = 0;
    std::int64_t m_frames = 0;
    ESampleFormat m_sampleFormat = ESampleFormat::Pcm16;
    int m_fileFormat = 0;
    bool m_decoded = false;
    std::vector<short> m_shorts; // the frames read ahead, in the file's own samples
    std::vector<float> m_floats;
    std::int64_t m_aheadStart = 0;  // the first of them not yet returned
    std::int64_t m_aheadFrames = 0; // how many are left
    bool m_failed = false;          // a read failed after them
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

    // 32-bit float frames go into a file of 8-, 16- or 24-bit PCM exactly: each sample that was
    // read from such a file is written back as the value it was read from.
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
    int m_exactPcmBits = 0; // of a PCM file written from float frames, else 0
    std::vector<short> m_shorts;
    std::vector<int> m_integers;
};

} // namespace SondrelHost
