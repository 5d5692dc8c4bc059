// Tests of the host's audio files: the encodings the plug-in takes round-trip bit for bit
// through its byte layout, every other encoding is decoded to float, 24-bit PCM goes back from
// float exactly, and the delivered audio keeps the input's format only when it converts back.
#include "AudioFile.h"
#include "AudioEncoding.h"

#include "Support/FileSizeLimit.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using SondrelHost::CAudioFileReader;
using SondrelHost::CAudioFileWriter;
using SondrelHost::ESampleFormat;

// Runs the host's writer and reader against real files in temporary folders. A writer goes through
// Create, one or more calls of Write and then Commit, without which the destination keeps its
// earlier content. A reader is opened and then read in blocks counted in frames, not bytes, until
// it returns 0. Where a result must not rest on the host's code alone, libsndfile makes the input
// or reads the output directly. Folder counts and first lines show whether a writer left files
// behind or touched those of others.
int FilesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// A missing or empty file gives an empty string, so a comparison with the expected text fails for
// a deleted file as well.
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
    // Counts samples, not frames: the channels are interleaved, so each simply gets the next
    // values of the pattern.
    for (std::size_t i = 0; i < bytes.size() / static_cast<std::size_t>(size); ++i) {
        if (format == ESampleFormat::Float32) {
            // A ramp from -0.999 to 0.999 that repeats after 2001 samples; sample 500 is -500 /
            // 1000 * 0.999 = -0.4995. Real numbers are used because arbitrary bytes could form
            // NaNs.
            const float value = static_cast<float>(static_cast<int>(i % 2001) - 1000) / 1000.0f * 0.999f;
            std::memcpy(bytes.data() + 4 * i, &value, 4);
        } else {
            // The factor 37 is odd, so each byte position runs through all 256 values in 256
            // samples. Sample 7 gets 259 & 0xFF = 3 in its first byte and 360 & 0xFF = 104 in its
            // second.
            for (int b = 0; b < size; ++b)
                bytes[i * static_cast<std::size_t>(size) + static_cast<std::size_t>(b)] =
                    static_cast<BYTE>((i * 37 + static_cast<std::size_t>(b) * 101) & 0xFF);
        }
    }
    return bytes;
}

// The 1500 frames are written as 1000 and 500 but read as 700 and 800, so a position lost between
// calls of either class shows up as differing bytes.
TEST(AudioFileTest, EverySupportedFormatRoundTripsBitForBit) {
    const struct {
        const char* name;
        int fileFormat;
        // Unsigned 8-bit WAV and signed 8-bit AIFF and FLAC share Pcm8, so the caller's bytes look
        // the same for both kinds of file.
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
        ASSERT_TRUE(writer.Create(path, testCase.fileFormat, testCase.format, testCase.channels, 22050, error))
            << error;
        ASSERT_TRUE(writer.Write(written.data(), 1000, error)) << error;
        // Two thirds of the bytes are the 1000 frames already written: 16-bit stereo has 6000
        // bytes, and the offset 4000 is 1000 frames of 4 bytes.
        ASSERT_TRUE(writer.Write(written.data() + written.size() * 2 / 3, 500, error)) << error;
        // The reader below opens the same path, so the file has to be in place first.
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
        // Asks for more than is left: only 800 frames remain, and the short count says so.
        EXPECT_EQ(reader.Read(read.data() + read.size() * 700 / frames, 1000), 800);
        // At the end of the file the call must also leave the buffer alone, since its start is
        // compared on the next line.
        EXPECT_EQ(reader.Read(read.data(), 10), 0);
        EXPECT_EQ(read, written);
    }
}

// The file is read ahead of the caller in large pieces: blocks of any size, across those pieces,
// read the file's frames in order, and the last call ends with the file.
TEST(AudioFileTest, BlocksOfAnySizeReadEveryFrameInOrderAcrossTheReadAhead) {
    const struct {
        ESampleFormat format;
        int fileFormat;
        int channels;
    } files[] = {
        {ESampleFormat::Pcm16, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
        {ESampleFormat::Pcm8, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},
        {ESampleFormat::Float32, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 3},
    };
    const int frames = 40000; // more than two pieces read ahead
    OrvikTest::CTemporaryFolder folder;
    for (const auto& file : files) {
        const std::string path = folder.File("long.wav");
        const std::vector<BYTE> written = PatternBytes(file.format, file.channels, frames);
        CAudioFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Create(path, file.fileFormat, file.format, file.channels, 44100, error)) << error;
        ASSERT_TRUE(writer.Write(written.data(), frames, error)) << error;
        ASSERT_TRUE(writer.Commit(error)) << error;
        // 4 bytes for 16-bit stereo, 1 for 8-bit mono and 12 for three float channels.
        const std::size_t frameBytes = written.size() / frames;
        // The sizes cover blocks that divide the file evenly (1000), that leave a rest (256 leaves
        // 64 frames), that lie on and just past a power of two, and one larger than the whole
        // file.
        for (const int block : {256, 1000, 16384, 16385, 50000}) {
            SCOPED_TRACE(std::to_string(file.channels) + " channels, blocks of " + std::to_string(block));
            CAudioFileReader reader;
            ASSERT_TRUE(reader.Open(path, error)) << error;
            // One spare block at the end gives each call room for all it asks for, including the
            // last one, which starts at the end of the file.
            std::vector<BYTE> read(written.size() + frameBytes * static_cast<std::size_t>(block));
            std::int64_t position = 0;
            for (std::int64_t count; (count = reader.Read(read.data() + position * frameBytes, block)) != 0;) {
                // A negative count would move the position backwards and could keep the loop
                // running, so it stops the test.
                ASSERT_GT(count, 0);
                // Only the block that meets the end may be short: blocks of 16384 return 16384,
                // 16384 and 7232 frames.
                EXPECT_EQ(count, std::min<std::int64_t>(block, frames - position)) << "at frame " << position;
                position += count;
            }
            EXPECT_EQ(position, frames);
            // Drops the spare block, which is not part of the file, before the comparison.
            read.resize(written.size());
            EXPECT_EQ(read, written);
        }
    }
}

constexpr double kPi = 3.14159265358979323846;

// A file of `frames` frames of a 1 kHz sine at half scale in every channel, written from floats.
std::string WriteSine(OrvikTest::CTemporaryFolder& folder, const char* name, int fileFormat, int channels, int rate,
                      int frames) {
    const std::string path = folder.File(name);
    SF_INFO info{};
    info.format = fileFormat;
    info.channels = channels;
    info.samplerate = rate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        // All channels carry the same value, so a test may check one of them for all.
        for (int c = 0; c < channels; ++c)
            samples.push_back(0.5f * static_cast<float>(std::sin(2.0 * kPi * 1000.0 * i / rate)));
    }
    // Counts frames; the vector holds `channels` times as many values.
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return path;
}

TEST(AudioFileTest, EveryOtherEncodingIsDecodedToFloat) {
    OrvikTest::CTemporaryFolder folder;
    // Lossless encodings read back within their quantisation step; the lossy ones within what a
    // codec changes of a plain sine.
    const struct {
        const char* name;
        int fileFormat;
        double tolerance;
    } cases[] = {
        {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1e-6}, {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1e-6},
        {"f64.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1e-7}, {"s24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1e-6},
        {"alaw.wav", SF_FORMAT_WAV | SF_FORMAT_ALAW, 0.02},  {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.1},
        {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 0.1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const int frames = 9600;
        // 48 kHz is one of the few rates that Opus accepts. It also gives the sine 48 samples a
        // cycle, so a sample falls exactly on the crest of 0.5.
        const std::string path = WriteSine(folder, testCase.name, testCase.fileFormat, 2, 48000, frames);
        CAudioFileReader reader;
        std::string error;
        ASSERT_TRUE(reader.Open(path, error)) << error;
        EXPECT_TRUE(reader.IsDecoded());
        EXPECT_EQ(reader.GetSampleFormat(), ESampleFormat::Float32);
        EXPECT_EQ(reader.GetFileFormat(), testCase.fileFormat);
        std::vector<float> read(static_cast<std::size_t>(2 * reader.GetFrames()));
        // The reader delivers bytes whatever the format; for a decoded file they are floats, so
        // they can be read straight into the float vector.
        ASSERT_EQ(reader.Read(reinterpret_cast<BYTE*>(read.data()), reader.GetFrames()), reader.GetFrames());
        // Codecs may add a little delay; the level of the middle of the file tells the signal.
        double peak = 0.0;
        // The middle half is frames 2400 to 7199 of 9600, away from the start and end, where a
        // codec's delay or padding would show.
        for (std::size_t i = read.size() / 4; i < read.size() * 3 / 4; ++i)
            peak = std::max(peak, static_cast<double>(std::fabs(read[i])));
        EXPECT_NEAR(peak, 0.5, testCase.tolerance + 1e-3);
        // Separates the lossless encodings, with tolerances up to 1e-6, from the lossy ones, which
        // start at 0.02 and may be shifted in time, so that comparing sample by sample would mean
        // nothing.
        if (testCase.tolerance < 1e-3) {
            // Steps over the second channel, so i / 2 is the frame number in the expected sine.
            for (std::size_t i = 0; i < read.size(); i += 2)
                ASSERT_NEAR(read[i], 0.5 * std::sin(2.0 * kPi * 1000.0 * static_cast<double>(i / 2) / 48000),
                            testCase.tolerance)
                    << i;
        }
    }
}

// A float has 24 significant bits, so each 24-bit value survives the way through it, provided both
// directions scale by the same power of two.
TEST(AudioFileTest, TwentyFourBitSamplesGoBackExactlyFromFloat) {
    OrvikTest::CTemporaryFolder folder;
    // Every edge of the range and a spread of values between, as libsndfile's left-aligned ints.
    std::vector<int> values = {-8388608, -8388607, -1, 0, 1, 8388606, 8388607, 4194304, -4194305};
    // The step is odd and the range a power of two, so the 4000 values are all different. For i =
    // 9 the product 18874287 wraps to 2097071 and gives -6291537. The largest product is about 8.4
    // billion, hence the long long.
    for (int i = 0; i < 4000; ++i)
        values.push_back(static_cast<int>(static_cast<long long>(i) * 2097143 % 16777216) - 8388608);
    // Nine edges and 4000 spread values make 4009, an odd number that would leave the last stereo
    // frame incomplete.
    if (values.size() % 2 != 0)
        values.push_back(0);
    std::vector<int> leftAligned;
    // Moves the 24 bits to the top of the int, so 1 becomes 256 and -1 becomes -256. The shift is
    // done unsigned because shifting a negative int left was undefined before C++20.
    for (const int value : values)
        leftAligned.push_back(static_cast<int>(static_cast<unsigned>(value) << 8));
    const int frames = static_cast<int>(values.size() / 2);
    for (const int container : {SF_FORMAT_WAV, SF_FORMAT_FLAC, SF_FORMAT_AIFF}) {
        SCOPED_TRACE(container);
        const std::string input = folder.File("in" + std::to_string(container));
        const std::string output = folder.File("out" + std::to_string(container));
        SF_INFO info{};
        info.format = container | SF_FORMAT_PCM_24;
        info.channels = 2;
        info.samplerate = 44100;
        SNDFILE* file = sf_open(input.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        sf_writef_int(file, leftAligned.data(), frames);
        sf_close(file);

        CAudioFileReader reader;
        std::string error;
        ASSERT_TRUE(reader.Open(input, error)) << error;
        std::vector<BYTE> bytes(values.size() * sizeof(float));
        ASSERT_EQ(reader.Read(bytes.data(), frames), frames);
        CAudioFileWriter writer;
        // The file format comes from the reader while the samples are floats, so the conversion to
        // 24 bits happens inside the writer.
        ASSERT_TRUE(writer.Create(output, reader.GetFileFormat(), ESampleFormat::Float32, 2, 44100, error)) << error;
        ASSERT_TRUE(writer.Write(bytes.data(), frames, error)) << error;
        ASSERT_TRUE(writer.Commit(error)) << error;

        SF_INFO outInfo{};
        file = sf_open(output.c_str(), SFM_READ, &outInfo);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(outInfo.format, info.format);
        std::vector<int> back(leftAligned.size());
        EXPECT_EQ(sf_readf_int(file, back.data(), frames), frames);
        sf_close(file);
        // Compares all bits: a rounding error of one step would appear as a difference of 256.
        EXPECT_EQ(back, leftAligned);
    }
}

// Float holds 24-bit PCM exactly but not all 32-bit integers or doubles, and encoding to a lossy
// format again would change the samples. Those inputs are therefore delivered as float WAV, while
// 16-bit PCM is passed on as it is.
TEST(AudioFileTest, TheDeliveredAudioKeepsTheInputsFormatOnlyWhenItConvertsBackExactly) {
    const struct {
        int input;
        ESampleFormat streamed;
        int expected;
        bool isInputFormat;
    } cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, ESampleFormat::Pcm16, SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ESampleFormat::Float32, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, true},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_24, ESampleFormat::Float32, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, true},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_32, ESampleFormat::Float32, SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
        {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, ESampleFormat::Float32, SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS, ESampleFormat::Float32, SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
        {SF_FORMAT_WAV | SF_FORMAT_ALAW, ESampleFormat::Float32, SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.input);
        const SondrelHost::SDeliveredFileFormat chosen =
            SondrelHost::ChooseDeliveredFileFormat(testCase.input, testCase.streamed, 2, 44100);
        EXPECT_EQ(chosen.fileFormat, testCase.expected);
        EXPECT_EQ(chosen.isInputFormat, testCase.isInputFormat);
    }
    // The text gives a reason only when the format differs from the input's, and it names the
    // input's encoding in that reason.
    EXPECT_EQ(SondrelHost::DescribeDeliveredFileFormat({SF_FORMAT_WAV | SF_FORMAT_FLOAT, false, false},
                                                       SF_FORMAT_OGG | SF_FORMAT_VORBIS, true),
              "as 32-bit float WAV, as the delivered samples do not convert back to Ogg Vorbis exactly");
    EXPECT_EQ(SondrelHost::DescribeDeliveredFileFormat({SF_FORMAT_FLAC | SF_FORMAT_PCM_24, true, true},
                                                       SF_FORMAT_FLAC | SF_FORMAT_PCM_24, true),
              "in the input's format (FLAC, 24-bit PCM)");
}

TEST(AudioFileTest, MissingAndMalformedFilesAreReported) {
    OrvikTest::CTemporaryFolder folder;
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the reader looks for it.
    std::ofstream(folder.File("text.wav")) << "not a sound file";
    const std::string absent = folder.File("absent.wav");
    const std::string text = folder.File("text.wav");
    const std::string empty = folder.File("empty.wav");
    // The braces matter: with parentheses this would declare a new stream named `empty` instead of
    // creating the file.
    std::ofstream{empty};
    // An AIFF file whose header states a rate of 0 Hz (its 80-bit rate cleared).
    const std::string rateless = WriteSine(folder, "rateless.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 8000, 100);
    {
        // Opening for both reading and writing keeps the content, where writing alone would
        // truncate it.
        std::fstream file(rateless, std::ios::in | std::ios::out | std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const std::size_t comm = bytes.find("COMM");
        ASSERT_NE(comm, std::string::npos);
        file.clear();
        // Skips the chunk's 4-byte name and 4-byte size, then 8 bytes of channel count, frame
        // count and sample size, to reach the ten bytes of the rate.
        file.seekp(static_cast<std::streamoff>(comm + 8 + 8));
        file.write(std::string(10, '\0').data(), 10);
    }
    // The full texts are compared, so each cause must keep its own message, with the path in it.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {absent, "cannot open '" + absent + "': No such file or directory"},
        {text, "cannot read '" + text + "': it is not an audio file in a format the host knows"},
        {empty, "'" + empty + "' is empty, not an audio file"},
        {rateless, "'" + rateless + "' has an invalid sample rate (0 Hz)"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.path);
        CAudioFileReader reader;
        std::string error;
        EXPECT_FALSE(reader.Open(testCase.path, error));
        EXPECT_EQ(error, testCase.reason);
    }
}

TEST(AudioFileTest, AnUncommittedFileLeavesNothingBehind) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("out.wav");
    std::ofstream(path) << "previous";
    {
        // The inner block destroys the writer without a Commit, before the folder is examined.
        CAudioFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Create(path, CAudioFileWriter::FloatWaveFormat(), ESampleFormat::Float32, 2, 8000, error));
        // Ten frames of silence, each of two channels of 4 bytes.
        const std::vector<BYTE> frames(8 * 10);
        ASSERT_TRUE(writer.Write(frames.data(), 10, error));
    }
    EXPECT_EQ(FirstLine(path), "previous");
    // The one entry is the old file itself, so no working file has stayed beside it.
    EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(AudioFileTest, TheWriterLeavesOtherFilesAloneAndWritesThroughLinks) {
    OrvikTest::CTemporaryFolder folder;
    const std::string target = folder.File("real.wav");
    const std::string link = folder.File("link.wav");
    std::ofstream(target) << "previous";
    // A file with such a name may belong to the user, so the writer must neither use it as its
    // working file nor delete it.
    std::ofstream(link + ".partial") << "user file";
    // The link's target is relative and so resolves inside the temporary folder.
    ASSERT_EQ(symlink("real.wav", link.c_str()), 0);
    CAudioFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(link, CAudioFileWriter::FloatWaveFormat(), ESampleFormat::Float32, 2, 8000, error));
    const std::vector<BYTE> frames(8 * 10);
    ASSERT_TRUE(writer.Write(frames.data(), 10, error));
    ASSERT_TRUE(writer.Commit(error)) << error;
    // Renaming a finished file onto the link's path would have replaced the link and left the
    // target with its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    CAudioFileReader reader;
    ASSERT_TRUE(reader.Open(target, error)) << error;
    EXPECT_EQ(reader.GetFrames(), 10);
    EXPECT_EQ(FirstLine(link + ".partial"), "user file");
    // The target, the link and the user's file.
    EXPECT_EQ(FilesIn(folder.Path()), 3);
}

TEST(AudioFileTest, AFullDiskBeforeTheHeaderLeavesNothingBehind) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("out.wav");
    CAudioFileWriter writer;
    std::string error;
    bool created = true;
    {
        // The limit holds for the whole process, so it ends with this block and the result is
        // checked outside it, where the test's own output can be written again.
        const OrvikTest::CFileSizeLimit fullDisk(0);
        ASSERT_TRUE(fullDisk.IsSet());
        created = writer.Create(path, CAudioFileWriter::FloatWaveFormat(), ESampleFormat::Float32, 2, 8000, error);
    }
    EXPECT_FALSE(created);
    // Looks only for the start of the message, leaving the stated cause open.
    EXPECT_NE(error.find("cannot write '" + path + "'"), std::string::npos) << error;
    EXPECT_EQ(FilesIn(folder.Path()), 0);
}

TEST(AudioFileTest, TheWriterWritesADeviceNodeInPlace) {
    OrvikTest::CTemporaryFolder folder;
    // The null device's numbers, in a node of the test's own.
    const std::string device = folder.File("null");
    // Creating a device node takes privileges that an ordinary user lacks, so the test is skipped
    // rather than failed.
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
    // lstat looks at the entry itself: it must still be the character device, not a regular file
    // renamed over it.
    ASSERT_EQ(lstat(device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(FilesIn(folder.Path()), 1);
}

} // namespace
