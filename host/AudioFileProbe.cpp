// The reasons an audio file cannot be read, read from the file system and the file's header.
#include "AudioFileProbe.h"

#include "Orvik/Core/ClassicNumbers.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace SondrelHost {

namespace {

// Enough of a file's start for the chunks that precede the format chunk in ordinary files.
constexpr std::size_t kHeaderBytes = 1 << 16;
// The highest rate the filter takes: its format block holds the rate as a positive 32-bit value.
constexpr double kMaxFilterRate = std::numeric_limits<std::int32_t>::max();

constexpr std::uint16_t kWavePcm = 0x0001;
constexpr std::uint16_t kWaveFloat = 0x0003;
// This tag says that the real one stands further on in the format chunk; ReadWaveChunks fetches
// it.
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

// Starts at the last byte, the most significant: 44 AC 00 00 gives 0xAC44, which is 44100. `count`
// may be at most 4, or the upper bytes are shifted out.
std::uint32_t Little(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

std::uint32_t Big(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// An 80-bit IEEE extended number, as AIFF stores its rate.
double Extended(const unsigned char* bytes) {
    // The top bit is the sign and the other 15 the exponent, biased by 16383. The mantissa is a
    // 64-bit integer whose top bit stands for 1, hence the further 63 in the scaling. For 44100
    // the exponent is 0x400E (16398) and the mantissa 44100 × 2^48, and scaling by 2^(15 - 63)
    // gives 44100 again.
    const int exponent = static_cast<int>(Big(bytes, 2) & 0x7FFFu);
    const double mantissa = static_cast<double>(Big(bytes + 2, 4)) * 4294967296.0 + Big(bytes + 6, 4);
    if (exponent == 0 && mantissa == 0.0)
        return 0.0;
    const double value = std::ldexp(mantissa, exponent - 16383 - 63);
    return (bytes[0] & 0x80u) != 0 ? -value : value;
}

// Calls `read` with the data of the first chunk `id` of at least `minimum` bytes of a RIFF-style
// file (chunks from byte 12, sizes little- or big-endian) that lies whole in `data`.
template <class FRead>
void ReadChunk(const std::vector<unsigned char>& data, bool bigEndian, const char* id, std::uint32_t minimum,
               FRead read) {
    // Each turn moves on by at least the 8 bytes of a chunk's id and size, so the loop ends even
    // when sizes are 0.
    for (std::size_t at = 12; at + 8 <= data.size();) {
        const std::uint32_t size = bigEndian ? Big(&data[at + 4], 4) : Little(&data[at + 4], 4);
        // Only the first `minimum` bytes are sure to be present. The chunk may run past the data,
        // so `read` gets the length that is really there and must test it before touching later
        // fields.
        if (std::memcmp(&data[at], id, 4) == 0 && size >= minimum && at + 8 + minimum <= data.size()) {
            read(&data[at + 8], std::min<std::size_t>(size, data.size() - at - 8));
            return;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: 17 bytes of
        // data advance by 8 + 17 + 1 = 26.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
}

void ReadWaveChunks(const std::vector<unsigned char>& data, SAudioHeader& header) {
    // The 16 bytes cover the fields of a plain format chunk: the tag at 0, the channel count at 2
    // and the rate at 4.
    ReadChunk(data, false, "fmt ", 16, [&header](const unsigned char* fmt, std::size_t size) {
        header.found = true;
        header.formatTag = Little(fmt, 2);
        header.sampleRate = Little(fmt + 4, 4);
        // An extensible chunk has its sub-format identifier at byte 24, and the first two bytes of
        // that are the real tag, hence 26. A shorter chunk keeps the extensible tag.
        if (header.formatTag == kWaveExtensible && size >= 26)
            header.formatTag = Little(fmt + 24, 2);
    });
}

void ReadAiffChunks(const std::vector<unsigned char>& data, SAudioHeader& header) {
    // The 10-byte rate at offset 8 ends at 18, the minimum asked for. The compression code follows
    // it in AIFF-C only, so `container` must be set before this call.
    ReadChunk(data, true, "COMM", 18, [&header](const unsigned char* comm, std::size_t size) {
        header.found = true;
        header.sampleRate = Extended(comm + 8);
        if (header.container == "AIFF-C" && size >= 22)
            header.compression.assign(reinterpret_cast<const char*>(comm + 18), 4);
    });
}

// The names of the WAV encodings a user meets most, for files libsndfile cannot decode.
const char* WaveEncodingName(std::uint32_t tag) {
    static constexpr struct {
        std::uint32_t tag;
        const char* name;
    } kNames[] = {{0x0050, "MPEG audio"},
                  {0x0055, "MPEG Layer III (MP3) audio"},
                  {0x0092, "AC-3 audio"},
                  {0x00FF, "AAC audio"},
                  {0x0160, "Windows Media Audio"},
                  {0x0161, "Windows Media Audio"},
                  {0x0162, "Windows Media Audio Professional"},
                  {0x0163, "Windows Media Audio Lossless"},
                  {0x1610, "AAC audio"},
                  {0x2000, "AC-3 audio"},
                  {0x2001, "DTS audio"}};
    for (const auto& entry : kNames) {
        if (entry.tag == tag)
            return entry.name;
    }
    // Null tells the caller to describe the encoding by its tag alone.
    return nullptr;
}

std::string HexTag(std::uint32_t tag) {
    char text[16];
    // Four digits are the least, so 0x55 prints as 0x0055; even eight digits fit the buffer.
    Orvik::Core::FormatClassic(text, sizeof text, "0x%04X", static_cast<unsigned>(tag));
    return text;
}

// libsndfile's own text without its "System error : " style prefix and final period, lower-case
// first.
std::string PlainLibraryText(std::string text) {
    // Cuts through the first separator only, so "System error : No such file." ends up as "no such
    // file".
    if (const std::size_t colon = text.find(" : "); colon != std::string::npos)
        text.erase(0, colon + 3);
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    // A second capital marks an abbreviation, which keeps its case: a text starting with "AIFF" is
    // not changed to "aIFF".
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

} // namespace

SAudioHeader ReadAudioHeader(const std::string& path) {
    SAudioHeader header;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return header;
    std::vector<unsigned char> data(kHeaderBytes);
    // Shrinks the buffer to what was read, so the chunk search cannot run into the zeros after a
    // short file's end.
    data.resize(std::fread(data.data(), 1, data.size(), file));
    std::fclose(file);
    // The container's id, its size and the form type take 12 bytes, and the comparisons below read
    // all of them.
    if (data.size() < 12)
        return header;
    const bool riff = std::memcmp(data.data(), "RIFF", 4) == 0 || std::memcmp(data.data(), "RF64", 4) == 0;
    if (riff && std::memcmp(&data[8], "WAVE", 4) == 0) {
        header.container = "WAV";
        ReadWaveChunks(data, header);
    } else if (std::memcmp(data.data(), "FORM", 4) == 0 &&
               (std::memcmp(&data[8], "AIFF", 4) == 0 || std::memcmp(&data[8], "AIFC", 4) == 0)) {
        // `container` can be set while `found` stays false, when no usable chunk lies within the
        // bytes read.
        header.container = std::memcmp(&data[8], "AIFC", 4) == 0 ? "AIFF-C" : "AIFF";
        ReadAiffChunks(data, header);
    }
    return header;
}

std::string InvalidSampleRateMessage(const std::string& path, double rate) {
    char text[64];
    Orvik::Core::FormatClassic(text, sizeof text, "%.0f", rate);
    return "'" + path + "' has an invalid sample rate (" + text + " Hz)";
}

std::string DescribeUnreadableAudioFile(const std::string& path, int libraryError, const std::string& libraryText) {
    // The checks run from the file system through the header to libsndfile's own error, so the
    // most specific reason wins.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return "cannot open '" + path + "': " + std::strerror(errno);
    if (S_ISDIR(status.st_mode))
        return "'" + path + "' is a folder, not an audio file";
    // stat succeeds on a file that the user may not read; only opening it shows that.
    if (std::FILE* file = std::fopen(path.c_str(), "rb"); file == nullptr)
        return "cannot open '" + path + "': " + std::strerror(errno);
    else
        std::fclose(file);
    // Only a regular file's size says that it is empty, as a pipe can report 0 and still deliver
    // data.
    if (S_ISREG(status.st_mode) && status.st_size == 0)
        return "'" + path + "' is empty, not an audio file";

    const SAudioHeader header = ReadAudioHeader(path);
    if (header.found) {
        // Written as a negated range so that NaN is refused as well. A rate of 0 or one above
        // 2147483647 ends here.
        if (!(header.sampleRate >= 1.0 && header.sampleRate <= kMaxFilterRate))
            return InvalidSampleRateMessage(path, header.sampleRate);
        // An extensible file is judged by the tag that ReadWaveChunks put in its place.
        if (header.container == "WAV" && header.formatTag != kWavePcm && header.formatTag != kWaveFloat) {
            const char* name = WaveEncodingName(header.formatTag);
            if (name != nullptr)
                return "'" + path + "' holds " + name + " (WAV format tag " + HexTag(header.formatTag) +
                       "), an encoding the host cannot decode";
            return "'" + path + "' holds audio in an encoding the host does not know (WAV format tag " +
                   HexTag(header.formatTag) + ") and cannot decode";
        }
        // These four codes mark samples stored uncompressed, so the compression is not the reason
        // and libsndfile's error decides below.
        if (!header.compression.empty() && header.compression != "NONE" && header.compression != "sowt" &&
            header.compression != "fl32" && header.compression != "FL32")
            return "'" + path + "' holds AIFF-C audio compressed as '" + header.compression +
                   "', an encoding the host cannot decode";
    }
    // Reached also by a file whose header was understood, if neither its rate nor its encoding
    // explained the failure.
    if (libraryError == SF_ERR_UNRECOGNISED_FORMAT)
        return "cannot read '" + path + "': it is not an audio file in a format the host knows";
    return "cannot read '" + path + "': " + PlainLibraryText(libraryText);
}

} // namespace SondrelHost
