// The encodings of the host's audio files, as libsndfile codes them.
#include "AudioEncoding.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>

namespace SondrelHost {

namespace {

// `code` holds one masked half of a libsndfile format, the encoding or the container, so a whole
// format must be masked before it is compared.
struct SNamedCode {
    int code;
    const char* name;
};

// EncodingName searches this table from the top. Several codes share one name on purpose, so a
// name cannot be turned back into a code.
constexpr SNamedCode kEncodings[] = {
    {SF_FORMAT_PCM_S8, "8-bit PCM"},
    {SF_FORMAT_PCM_U8, "8-bit PCM"},
    {SF_FORMAT_PCM_16, "16-bit PCM"},
    {SF_FORMAT_PCM_24, "24-bit PCM"},
    {SF_FORMAT_PCM_32, "32-bit PCM"},
    {SF_FORMAT_FLOAT, "32-bit float"},
    {SF_FORMAT_DOUBLE, "64-bit float"},
    {SF_FORMAT_ULAW, "\xC2\xB5-law"},
    {SF_FORMAT_ALAW, "A-law"},
    {SF_FORMAT_IMA_ADPCM, "IMA ADPCM"},
    {SF_FORMAT_MS_ADPCM, "Microsoft ADPCM"},
    {SF_FORMAT_GSM610, "GSM 6.10"},
    {SF_FORMAT_VOX_ADPCM, "OKI ADPCM"},
    {SF_FORMAT_NMS_ADPCM_16, "NMS ADPCM"},
    {SF_FORMAT_NMS_ADPCM_24, "NMS ADPCM"},
    {SF_FORMAT_NMS_ADPCM_32, "NMS ADPCM"},
    {SF_FORMAT_G721_32, "G.721 ADPCM"},
    {SF_FORMAT_G723_24, "G.723 ADPCM"},
    {SF_FORMAT_G723_40, "G.723 ADPCM"},
    {SF_FORMAT_DWVW_12, "12-bit DWVW"},
    {SF_FORMAT_DWVW_16, "16-bit DWVW"},
    {SF_FORMAT_DWVW_24, "24-bit DWVW"},
    {SF_FORMAT_DWVW_N, "DWVW"},
    {SF_FORMAT_DPCM_8, "8-bit DPCM"},
    {SF_FORMAT_DPCM_16, "16-bit DPCM"},
    {SF_FORMAT_VORBIS, "Ogg Vorbis"},
    {SF_FORMAT_OPUS, "Opus"},
    {SF_FORMAT_ALAC_16, "16-bit Apple Lossless"},
    {SF_FORMAT_ALAC_20, "20-bit Apple Lossless"},
    {SF_FORMAT_ALAC_24, "24-bit Apple Lossless"},
    {SF_FORMAT_ALAC_32, "32-bit Apple Lossless"},
    {SF_FORMAT_MPEG_LAYER_I, "MPEG Layer I"},
    {SF_FORMAT_MPEG_LAYER_II, "MPEG Layer II"},
    {SF_FORMAT_MPEG_LAYER_III, "MPEG Layer III (MP3)"},
};

// WAV and WAVEX read the same in messages. A container missing here gets the name libsndfile has
// for it.
constexpr SNamedCode kContainers[] = {
    {SF_FORMAT_WAV, "WAV"},   {SF_FORMAT_WAVEX, "WAV"}, {SF_FORMAT_RF64, "RF64"}, {SF_FORMAT_W64, "W64"},
    {SF_FORMAT_AIFF, "AIFF"}, {SF_FORMAT_FLAC, "FLAC"}, {SF_FORMAT_OGG, "Ogg"},   {SF_FORMAT_CAF, "CAF"},
    {SF_FORMAT_AU, "AU"},     {SF_FORMAT_MPEG, "MPEG"}, {SF_FORMAT_RAW, "raw"},
};

// The name libsndfile gives a major format, for the containers the host does not name itself.
std::string LibraryFormatName(int fileFormat) {
    // The container bits alone make this query look up a major format; a code with only encoding
    // bits would look up a subtype. It needs no open file, hence the null handle below.
    SF_FORMAT_INFO info{};
    info.format = fileFormat & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr)
        return "an unnamed format";
    return info.name;
}

bool IsWritable(int fileFormat, int channels, int sampleRate) {
    // Asks libsndfile whether it accepts this combination of format, channels and rate, without
    // creating a file.
    SF_INFO info{};
    info.format = fileFormat;
    info.channels = channels;
    info.samplerate = sampleRate;
    return sf_format_check(&info) != 0;
}

} // namespace

std::string EncodingName(int fileFormat) {
    // The mask drops the container and byte-order bits: WAV with 24-bit PCM is 0x010003, which
    // leaves 0x0003.
    const int encoding = fileFormat & SF_FORMAT_SUBMASK;
    for (const SNamedCode& entry : kEncodings) {
        if (entry.code == encoding)
            return entry.name;
    }
    return "an unnamed encoding";
}

std::string ContainerName(int fileFormat) {
    const int container = fileFormat & SF_FORMAT_TYPEMASK;
    for (const SNamedCode& entry : kContainers) {
        if (entry.code == container)
            return entry.name;
    }
    return LibraryFormatName(fileFormat);
}

// `format` is written only when the result is true, so a caller must not read it after false.
bool NativeSampleFormat(int fileFormat, ESampleFormat& format) {
    switch (fileFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
        format = ESampleFormat::Pcm8;
        return true;
    case SF_FORMAT_PCM_16:
        format = ESampleFormat::Pcm16;
        return true;
    case SF_FORMAT_FLOAT:
        format = ESampleFormat::Float32;
        return true;
    default:
        return false;
    }
}

// A 32-bit float has 24 significant bits, so 24-bit PCM is the widest that fits. A 32-bit sample
// such as 16777217 (2^24 + 1) would be rounded, which is why that encoding gives 0.
int ExactPcmBits(int fileFormat) {
    switch (fileFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    default:
        return 0;
    }
}

SDeliveredFileFormat ChooseDeliveredFileFormat(int inputFileFormat, ESampleFormat streamed, int channels,
                                               int sampleRate) {
    ESampleFormat native{};
    // Either the stream has the file's own layout, or it is float and the file is PCM of up to 24
    // bits. A 24-bit FLAC streamed as float passes by the second test; an 8-bit file streamed as
    // 16-bit passes neither.
    const bool convertsBack = (NativeSampleFormat(inputFileFormat, native) && native == streamed) ||
                              (streamed == ESampleFormat::Float32 && ExactPcmBits(inputFileFormat) != 0);
    if (convertsBack && IsWritable(inputFileFormat, channels, sampleRate))
        return {inputFileFormat, true, true};
    // A WAV file of the streamed layout holds every sample as it was delivered.
    const int encoding = streamed == ESampleFormat::Pcm8    ? SF_FORMAT_PCM_U8
                         : streamed == ESampleFormat::Pcm16 ? SF_FORMAT_PCM_16
                                                            : SF_FORMAT_FLOAT;
    // `convertsBack` is kept although the format changes: it tells DescribeDeliveredFileFormat
    // whether libsndfile or the sample conversion ruled out the input's format.
    return {SF_FORMAT_WAV | encoding, false, convertsBack};
}

std::string DescribeDeliveredFileFormat(const SDeliveredFileFormat& delivered, int inputFileFormat, bool fromFile) {
    const std::string written = EncodingName(delivered.fileFormat) + " " + ContainerName(delivered.fileFormat);
    // Tested first, because a generated input has no file format of its own to compare with or
    // name.
    if (!fromFile)
        return "as " + written;
    if (delivered.isInputFormat)
        return "in the input's format (" + ContainerName(delivered.fileFormat) + ", " +
               EncodingName(delivered.fileFormat) + ")";
    if (delivered.convertsBack)
        return "as " + written + ", as libsndfile cannot write " + ContainerName(inputFileFormat) + " files of " +
               EncodingName(inputFileFormat) + " with these channels and rate";
    return "as " + written + ", as the delivered samples do not convert back to " + EncodingName(inputFileFormat) +
           " exactly";
}

void FloatsToLeftAlignedIntegers(const float* samples, std::size_t count, int bits, int* integers) {
    // For 16 bits the scale is 32768 and the highest step 32767: 0.5 becomes step 16384, and 1.0
    // is clipped from 32768 to 32767.
    const double scale = std::ldexp(1.0, bits - 1);
    const double highest = scale - 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        double step = std::nearbyint(static_cast<double>(samples[i]) * scale);
        // NaN needs its own test, since fmax would return the other operand and turn it into the
        // lowest step.
        step = std::isnan(step) ? 0.0 : std::fmin(std::fmax(step, -scale), highest);
        // Multiplying moves the step into the top bits without left-shifting a negative number. At
        // 16 bits the factor is 65536, so step -32768 becomes -2147483648, the lowest int.
        integers[i] = static_cast<int>(static_cast<std::int64_t>(step) * (std::int64_t{1} << (32 - bits)));
    }
}

} // namespace SondrelHost
