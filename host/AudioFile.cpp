// Audio files of the host through libsndfile. 8-bit samples travel through libsndfile's 16-bit
// reads and writes, which shift them by 8 bits exactly, so every sample round-trips unchanged.
#include "AudioFile.h"

#include "AudioEncoding.h"
#include "AudioFileProbe.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace SondrelHost {

namespace {

// 16-bit samples as the plug-in's bytes: unsigned 8-bit or little-endian 16-bit.
void ShortsToBytes(const short* samples, std::size_t count, ESampleFormat format, BYTE* bytes) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<std::uint16_t>(samples[i]);
        if (format == ESampleFormat::Pcm8) {
            // libsndfile's signed sample has its 8 bits in the high byte, and flipping the top bit
            // makes it unsigned: 0 becomes 0x80 and -32768 becomes 0.
            bytes[i] = static_cast<BYTE>((value >> 8) ^ 0x80u);
        } else {
            // Writing the low byte first by hand gives little-endian output whatever the machine's
            // own byte order.
            bytes[2 * i] = static_cast<BYTE>(value & 0xFFu);
            bytes[2 * i + 1] = static_cast<BYTE>(value >> 8);
        }
    }
}

// The inverse of ShortsToBytes. An 8-bit value returns to the high byte with a zero low byte: 0xFF
// becomes 0x7F00 and 0x80 becomes 0.
void BytesToShorts(const BYTE* bytes, std::size_t count, ESampleFormat format, short* samples) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = format == ESampleFormat::Pcm8
                               ? static_cast<std::uint16_t>((bytes[i] ^ 0x80u) << 8)
                               : static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        samples[i] = static_cast<short>(value);
    }
}

} // namespace

CAudioFileReader::~CAudioFileReader() {
    if (m_file != nullptr)
        sf_close(m_file);
}

bool CAudioFileReader::Open(const std::string& path, std::string& error) {
    // libsndfile expects a zeroed format when it opens a file for reading, and fills in the rest.
    SF_INFO info{};
    m_file = sf_open(path.c_str(), SFM_READ, &info);
    if (m_file == nullptr) {
        // No handle exists after a failed open, so the error is taken from the library's global
        // state, before another libsndfile call can replace it.
        error = DescribeUnreadableAudioFile(path, sf_error(nullptr), sf_strerror(nullptr));
        return false;
    }
    // libsndfile reads an AIFF rate of 0 as 1 Hz: the header tells them apart.
    const SAudioHeader header = info.samplerate == 1 ? ReadAudioHeader(path) : SAudioHeader{};
    // A file that really states 1 Hz passes, while an AIFF rate of 0 is refused and the smaller of
    // the two rates puts 0 in the message. If no header was found, libsndfile's rate stands for
    // both.
    if (const double headerRate = header.found ? header.sampleRate : info.samplerate;
        info.samplerate < 1 || headerRate < 1.0) {
        error = InvalidSampleRateMessage(path, std::min<double>(info.samplerate, headerRate));
        return false;
    }
    if (info.channels < 1 || info.frames < 0) {
        error = "'" + path + "' has no valid channel count";
        return false;
    }
    // On false NativeSampleFormat has left the member alone, so the float layout must be set next.
    m_decoded = !NativeSampleFormat(info.format, m_sampleFormat);
    if (m_decoded)
        m_sampleFormat = ESampleFormat::Float32;
    m_channels = info.channels;
    m_sampleRate = info.samplerate;
    m_frames = info.frames;
    m_fileFormat = info.format;
    return true;
}

// Serves the caller from the read-ahead buffer and refills it only once it is empty. With stereo
// or any other channel count, a first call for 20000 frames of a long file copies 16384, refills,
// copies 3616 and leaves 12768 for the next call.
std::int64_t CAudioFileReader::Read(BYTE* bytes, std::int64_t frames) {
    if (m_file == nullptr || frames <= 0)
        return 0;
    const std::size_t frameBytes = static_cast<std::size_t>(m_channels * BytesPerSample(m_sampleFormat));
    std::int64_t done = 0;
    while (done < frames) {
        // After a failure the file is not read again, but frames already buffered are still handed
        // out first.
        if (m_aheadFrames == 0 && (m_failed || !ReadAhead()))
            break;
        const std::int64_t count = std::min(frames - done, m_aheadFrames);
        const auto first = static_cast<std::size_t>(m_aheadStart * m_channels);
        const auto samples = static_cast<std::size_t>(count * m_channels);
        BYTE* to = bytes + static_cast<std::size_t>(done) * frameBytes;
        if (m_sampleFormat == ESampleFormat::Float32)
            std::memcpy(to, m_floats.data() + first, samples * sizeof(float));
        else
            ShortsToBytes(m_shorts.data() + first, samples, m_sampleFormat, to);
        m_aheadStart += count;
        m_aheadFrames -= count;
        done += count;
    }
    // An error is reported only by a call that delivered nothing. If some frames came before it,
    // this call returns their count and the next one returns -1.
    return done == 0 && m_failed ? -1 : done;
}

// Overwrites the whole buffer, so it may run only when no frames are left in it. Both 8- and
// 16-bit layouts use the short buffer; Read narrows them afterwards.
bool CAudioFileReader::ReadAhead() {
    // Into a buffer of the reader's own: libsndfile clears the part of its buffer that it had no
    // frames for, which must not reach the caller's bytes past the frames read.
    sf_count_t read = 0;
    if (m_sampleFormat == ESampleFormat::Float32) {
        m_floats.resize(static_cast<std::size_t>(kReadAheadFrames * m_channels));
        read = sf_readf_float(m_file, m_floats.data(), kReadAheadFrames);
    } else {
        m_shorts.resize(static_cast<std::size_t>(kReadAheadFrames * m_channels));
        read = sf_readf_short(m_file, m_shorts.data(), kReadAheadFrames);
    }
    // The frames read before an error still reach the caller; the error comes after them.
    m_failed = sf_error(m_file) != SF_ERR_NO_ERROR;
    m_aheadStart = 0;
    // A negative count is treated as no frames, so Read's arithmetic never goes backwards.
    m_aheadFrames = std::max<sf_count_t>(read, 0);
    return m_aheadFrames > 0;
}

CAudioFileWriter::~CAudioFileWriter() { Abandon(); }

int CAudioFileWriter::FloatWaveFormat() { return SF_FORMAT_WAV | SF_FORMAT_FLOAT; }

bool CAudioFileWriter::Create(const std::string& path, int fileFormat, ESampleFormat sampleFormat, int channels,
                              int sampleRate, std::string& error) {
    // Lets one writer be used again: a file still open from an earlier Create is discarded, not
    // committed.
    Abandon();
    SF_INFO info{};
    info.format = fileFormat;
    info.channels = channels;
    info.samplerate = sampleRate;
    m_path = path;
    if (!m_save.Open(path.c_str())) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    // SF_FALSE leaves the descriptor with m_save, so sf_close does not close it and Commit can
    // still complete the save.
    m_file = sf_open_fd(m_save.GetDescriptor(), SFM_WRITE, &info, SF_FALSE);
    if (m_file == nullptr) {
        error = "cannot write '" + path + "': " + sf_strerror(nullptr);
        m_save.Abandon();
        return false;
    }
    m_sampleFormat = sampleFormat;
    m_channels = channels;
    // Nonzero only for float frames going into 8-, 16- or 24-bit PCM; Write chooses its integer
    // path by it.
    m_exactPcmBits = sampleFormat == ESampleFormat::Float32 ? ExactPcmBits(fileFormat) : 0;
    return true;
}

bool CAudioFileWriter::Write(const BYTE* bytes, std::int64_t frames, std::string& error) {
    if (m_file == nullptr) {
        error = "no audio file is open for writing";
        return false;
    }
    sf_count_t written = 0;
    if (m_exactPcmBits != 0) {
        // Converting here keeps the scale at exactly 2^(bits - 1). sf_writef_int takes the sample
        // from the top bits of each int, where FloatsToLeftAlignedIntegers puts it.
        m_integers.resize(static_cast<std::size_t>(frames * m_channels));
        std::vector<float> samples(m_integers.size());
        std::memcpy(samples.data(), bytes, samples.size() * sizeof(float));
        FloatsToLeftAlignedIntegers(samples.data(), samples.size(), m_exactPcmBits, m_integers.data());
        written = sf_writef_int(m_file, m_integers.data(), frames);
    } else if (m_sampleFormat == ESampleFormat::Float32) {
        // Copied out, as the bytes need not be aligned for float.
        std::vector<float> samples(static_cast<std::size_t>(frames * m_channels));
        std::memcpy(samples.data(), bytes, samples.size() * sizeof(float));
        written = sf_writef_float(m_file, samples.data(), frames);
    } else {
        m_shorts.resize(static_cast<std::size_t>(frames * m_channels));
        BytesToShorts(bytes, m_shorts.size(), m_sampleFormat, m_shorts.data());
        written = sf_writef_short(m_file, m_shorts.data(), frames);
    }
    // A partial write counts as a failure, and the handle is still open to give the reason.
    if (written != frames) {
        error = "cannot write '" + m_path + "': " + sf_strerror(m_file);
        return false;
    }
    return true;
}

bool CAudioFileWriter::Commit(std::string& error) {
    if (m_file == nullptr) {
        error = "no audio file is open for writing";
        return false;
    }
    // Closing comes first because libsndfile finishes the header and flushes its data then.
    // Clearing the handle whatever the result keeps Abandon from closing it twice.
    const int closed = sf_close(m_file);
    m_file = nullptr;
    // If closing failed, the save is not committed, so an incomplete file does not replace the
    // target.
    if (closed != 0 || !m_save.Commit()) {
        error = "cannot complete '" + m_path + "'";
        m_save.Abandon();
        return false;
    }
    return true;
}

// The handle is closed before the save is dropped, as sf_close may still write through the
// descriptor that m_save owns. After a Commit the handle is already null and only the save is
// told.
void CAudioFileWriter::Abandon() {
    if (m_file != nullptr)
        sf_close(m_file);
    m_file = nullptr;
    m_save.Abandon();
}

} // namespace SondrelHost
