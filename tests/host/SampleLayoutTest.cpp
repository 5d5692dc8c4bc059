// Tests of the host's byte layouts: format blocks and channel changes.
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

} // namespace
