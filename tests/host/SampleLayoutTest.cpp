// Tests of the host's byte layouts: format blocks, channel changes and frame times.
#include "SampleLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using SondrelHost::ESampleFormat;

TEST(SampleLayoutTest, FormatBlocksDescribeTheLayout) {
    const struct {
        ESampleFormat format;
        WORD tag;
        WORD bits;
    } cases[] = {{ESampleFormat::Pcm8, WAVE_FORMAT_PCM, 8},
                 {ESampleFormat::Pcm16, WAVE_FORMAT_PCM, 16},
                 {ESampleFormat::Float32, WAVE_FORMAT_IEEE_FLOAT, 32}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(SondrelHost::SampleFormatName(testCase.format));
        const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(testCase.format, 2, 48000);
        EXPECT_EQ(format.wFormatTag, testCase.tag);
        EXPECT_EQ(format.nChannels, 2);
        EXPECT_EQ(format.nSamplesPerSec, 48000u);
        EXPECT_EQ(format.wBitsPerSample, testCase.bits);
        EXPECT_EQ(format.nBlockAlign, 2 * testCase.bits / 8);
        EXPECT_EQ(format.nAvgBytesPerSec, 48000u * format.nBlockAlign);
    }
}

TEST(SampleLayoutTest, MonoGoesToBothChannelsAndComesBackFromTheFirst) {
    const std::vector<BYTE> mono = {1, 2, 3, 4, 5, 6};
    std::vector<BYTE> stereo(12);
    SondrelHost::DuplicateMonoToStereo(mono.data(), 3, 2, stereo.data());
    EXPECT_EQ(stereo, (std::vector<BYTE>{1, 2, 1, 2, 3, 4, 3, 4, 5, 6, 5, 6}));
    std::vector<BYTE> back(6);
    SondrelHost::TakeFirstChannel(stereo.data(), 3, 2, 2, back.data());
    EXPECT_EQ(back, mono);
}

// A frame's stamp is the first 100-ns unit at or after it, either side of the position where the
// arithmetic changes from 64 to 128 bits, and truncating it back gives the frame.
TEST(SampleLayoutTest, FrameTimesRoundUpToTheNextUnit) {
    const struct {
        std::int64_t position;
        DWORD rate;
        REFERENCE_TIME expected;
    } cases[] = {{0, 44100, 0},
                 {1, 44100, 227},
                 {44100, 44100, 10'000'000},
                 {922'337'203'685, 44100, 209'146'758'205'216},
                 {922'337'203'686, 44100, 209'146'758'205'443},
                 {922'337'203'685, 48000, 192'153'584'101'042},
                 {922'337'203'686, 48000, 192'153'584'101'250},
                 {922'337'216'030, 96000, 96'076'793'336'459}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.position);
        const REFERENCE_TIME stamp = SondrelHost::ReferenceTimeOfFrame(testCase.position, testCase.rate);
        EXPECT_EQ(stamp, testCase.expected);
        const auto back = static_cast<unsigned __int128>(stamp) * testCase.rate / 10'000'000;
        EXPECT_EQ(static_cast<std::int64_t>(back), testCase.position);
    }
}

} // namespace
