// Why an audio file cannot be read, in words that name the problem: a missing or unreadable
// path, a folder, a sample rate of 0 or beyond what the filter takes, an encoding nothing here
// decodes. libsndfile reports most of these with texts of its own internals ("SF_INFO struct
// incomplete", "Malformed 'fmt ' chunk"), so the header of the file is looked at directly.
#pragma once

#include <cstdint>
#include <string>

namespace SondrelHost {

// What the header of a WAV or AIFF file says, as far as it was found.
struct SAudioHeader {
    bool found = false;          // a WAV "fmt " or AIFF "COMM" chunk was read
    std::string container;       // "WAV", "AIFF" or "AIFF-C"
    std::uint32_t formatTag = 0; // WAV: the format tag (of the sub-format, for extensible files)
    std::string compression;     // AIFF-C: the compression type
    double sampleRate = 0.0;     // as the header states it
};

// Reads the header of a WAV (RIFF, RF64) or AIFF/AIFF-C file from its first bytes.
SAudioHeader ReadAudioHeader(const std::string& path);

// The one-line reason for a file that libsndfile did not open, given libsndfile's error number
// and text.
std::string DescribeUnreadableAudioFile(const std::string& path, int libraryError, const std::string& libraryText);

// "'x' has an invalid sample rate (0 Hz)".
std::string InvalidSampleRateMessage(const std::string& path, double rate);

} // namespace SondrelHost
