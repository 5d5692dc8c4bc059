// Tests of the host's audio files: every supported container and encoding round-trips bit for
// bit through the plug-in's byte layout, and other encodings are refused with the reason.
#include "AudioFile.h"

#include "Support/FileSizeLimit.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using SondrelHost::CAudioFileReader;
using SondrelHost::CAudioFileWriter;
using SondrelHost::ESampleFormat;

int FilesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// Every byte pattern a sample can take in the format, frame after frame.
std::vector<BYTE> PatternBytes(ESampleFormat format, int channels, int frames) {
    const int size = SondrelHost::BytesPerSample(format);
    std::vector<BYTE> bytes(static_cast<std::size_t>(frames * channels * size));
    for (std::size_t i = 0; i < bytes.size() / static_cast<std::size_t>(size); ++i) {
        if (format == ESampleFormat::Float32) {
            const float value = static_cast<float>(static_cast<int>(i % 2001) - 1000) / 1000.0f * 0.999f;
            std::memcpy(bytes.data() + 4 * i, &value, 4);
        } else {
            for (int b = 0; b < size; ++b)
                bytes[i * static_cast<std::size_t>(size) + static_cast<std::size_t>(b)] =
                    static_cast<BYTE>((i * 37 + static_cast<std::size_t>(b) * 101) & 0xFF);
        }
    }
    return bytes;
}

TEST(AudioFileTest, EverySupportedFormatRoundTripsBitForBit) {
    const struct {
        const char* name;
        int fileFormat;
        ESampleFormat format;
        int channels;
    } cases[] = {
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, ESampleFormat::Pcm8, 2},
        {"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, ESampleFormat::Pcm16, 2},
        {"f32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, ESampleFormat::Float32, 2},
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, ESampleFormat::Pcm16, 1},
        {"s8.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, ESampleFormat::Pcm8, 2},
        {"s16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, ESampleFormat::Pcm16, 1},
        {"f32.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, ESampleFormat::Float32, 2},
        {"s16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ESampleFormat::Pcm16, 2},
        {"s8.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, ESampleFormat::Pcm8, 1},
    };
    OrvikTest::CTemporaryFolder folder;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string path = folder.File(testCase.name);
        const int frames = 1500;
        const std::vector<BYTE> written = PatternBytes(testCase.format, testCase.channels, frames);
        CAudioFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Create(path, testCase.fileFormat, testCase.format, testCase.channels, 22050, error)) << error;
        ASSERT_TRUE(writer.Write(written.data(), 1000, error)) << error;
        ASSERT_TRUE(writer.Write(written.data() + written.size() * 2 / 3, 500, error)) << error;
        ASSERT_TRUE(writer.Commit(error)) << error;

        CAudioFileReader reader;
        ASSERT_TRUE(reader.Open(path, error)) << error;
        EXPECT_EQ(reader.GetChannels(), testCase.channels);
        EXPECT_EQ(reader.GetSampleRate(), 22050);
        EXPECT_EQ(reader.GetFrames(), frames);
        EXPECT_EQ(reader.GetSampleFormat(), testCase.format);
        EXPECT_EQ(reader.GetFileFormat(), testCase.fileFormat);
        std::vector<BYTE> read(written.size());
        EXPECT_EQ(reader.Read(read.data(), 700), 700);
        EXPECT_EQ(reader.Read(read.data() + read.size() * 700 / frames, 1000), 800);
        EXPECT_EQ(reader.Read(read.data(), 10), 0);
        EXPECT_EQ(read, written);
    }
}

TEST(AudioFileTest, RefusesOtherEncodingsByName) {
    OrvikTest::CTemporaryFolder folder;
    const struct {
        const char* name;
        int fileFormat;
        const char* reason;
    } cases[] = {
        {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, "24-bit PCM"},
        {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, "32-bit PCM"},
        {"f64.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, "64-bit float"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string path = folder.File(testCase.name);
        SF_INFO info{};
        info.format = testCase.fileFormat;
        info.channels = 2;
        info.samplerate = 44100;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        const short silence[4] = {};
        sf_writef_short(file, silence, 2);
        sf_close(file);

        CAudioFileReader reader;
        std::string error;
        EXPECT_FALSE(reader.Open(path, error));
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

TEST(AudioFileTest, MissingAndMalformedFilesAreReported) {
    OrvikTest::CTemporaryFolder folder;
    std::ofstream(folder.File("text.wav")) << "not a sound file";
    for (const std::string& path : {folder.File("absent.wav"), folder.File("text.wav")}) {
        SCOPED_TRACE(path);
        CAudioFileReader reader;
        std::string error;
        EXPECT_FALSE(reader.Open(path, error));
        EXPECT_NE(error.find("cannot read '" + path + "'"), std::string::npos) << error;
    }
}

TEST(AudioFileTest, AnUncommittedFileLeavesNothingBehind) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("out.wav");
    std::ofstream(path) << "previous";
    {
        CAudioFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Create(path, CAudioFileWriter::FloatWaveFormat(), ESampleFormat::Float32, 2, 8000, error));
        const std::vector<BYTE> frames(8 * 10);
        ASSERT_TRUE(writer.Write(frames.data(), 10, error));
    }
    EXPECT_EQ(FirstLine(path), "previous");
    EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(AudioFileTest, TheWriterLeavesOtherFilesAloneAndWritesThroughLinks) {
    OrvikTest::CTemporaryFolder folder;
    const std::string target = folder.File("real.wav");
    const std::string link = folder.File("link.wav");
    std::ofstream(target) << "previous";
    std::ofstream(link + ".partial") << "user file";
    ASSERT_EQ(symlink("real.wav", link.c_str()), 0);
    CAudioFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(link, CAudioFileWriter::FloatWaveFormat(), ESampleFormat::Float32, 2, 8000, error));
    const std::vector<BYTE> frames(8 * 10);
    ASSERT_TRUE(writer.Write(frames.data(), 10, error));
    ASSERT_TRUE(writer.Commit(error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    CAudioFileReader reader;
    ASSERT_TRUE(reader.Open(target, error)) << error;
    EXPECT_EQ(reader.GetFrames(), 10);
    EXPECT_EQ(FirstLine(link + ".partial"), "user file");
    EXPECT_EQ(FilesIn(folder.Path()), 3);
}

TEST(AudioFileTest, AFullDiskBeforeTheHeaderLeavesNothingBehind) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("out.wav");
    CAudioFileWriter writer;
    std::string error;
    bool created = true;
    {
        const OrvikTest::CFileSizeLimit fullDisk(0);
        ASSERT_TRUE(fullDisk.IsSet());
        created = writer.Create(path, CAudioFileWriter::FloatWaveFormat(), ESampleFormat::Float32, 2, 8000, error);
    }
    EXPECT_FALSE(created);
    EXPECT_NE(error.find("cannot write '" + path + "'"), std::string::npos) << error;
    EXPECT_EQ(FilesIn(folder.Path()), 0);
}

TEST(AudioFileTest, TheWriterWritesADeviceNodeInPlace) {
    OrvikTest::CTemporaryFolder folder;
    // The null device's numbers, in a node of the test's own.
    const std::string device = folder.File("null");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "device nodes need root";
    CAudioFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(device, CAudioFileWriter::FloatWaveFormat(), ESampleFormat::Float32, 2, 8000, error))
        << error;
    const std::vector<BYTE> frames(8 * 10);
    ASSERT_TRUE(writer.Write(frames.data(), 10, error));
    ASSERT_TRUE(writer.Commit(error)) << error;
    struct stat status {};
    ASSERT_EQ(lstat(device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(FilesIn(folder.Path()), 1);
}

} // namespace
