// Tests of the host's consumer of delivered audio: the input's frames go to the file (one channel
// for a mono input), the tail after them is counted and checked for silence.
#include "DeliveredAudio.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using SondrelHost::CAudioFileReader;
using SondrelHost::CAudioFileWriter;
using SondrelHost::CDeliveredAudio;
using SondrelHost::ESampleFormat;

// Streams three blocks through a consumer told to expect three stereo input frames, then checks
// its counters and reads the written file back. The block boundaries deliberately do not match the
// end of the input, so one block has to be split between file and tail.
TEST(DeliveredAudioTest, WritesTheInputFramesAndChecksTheTail) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("out.wav");
    CAudioFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(path, CAudioFileWriter::FloatWaveFormat(), ESampleFormat::Float32, 1, 8000, error));
    CDeliveredAudio delivered(ESampleFormat::Float32, 2, 3, &writer, 1);
    // Two frames, then a block with the third input frame and one tail frame, then a silent tail.
    const std::vector<float> first = {0.5f, 0.5f, -0.25f, -0.25f};
    // A stereo float frame takes 8 bytes, so these 16 bytes hold two frames: 0.125 completes the
    // three input frames and the zeros start the tail.
    const std::vector<float> second = {0.125f, 0.125f, 0.0f, 0.0f};
    const std::vector<float> silent(8, 0.0f);
    delivered.OnBlock(reinterpret_cast<const BYTE*>(first.data()), 16);
    delivered.OnBlock(reinterpret_cast<const BYTE*>(second.data()), 16);
    delivered.OnBlock(reinterpret_cast<const BYTE*>(silent.data()), 32);
    delivered.OnEndOfStream();
    // The file is committed before the reader below opens the same path.
    ASSERT_TRUE(writer.Commit(error)) << error;

    EXPECT_EQ(delivered.GetInputFramesReceived(), 3);
    // One frame from the second block plus the four in the 32 silent bytes.
    EXPECT_EQ(delivered.GetTailFrames(), 5);
    EXPECT_TRUE(delivered.IsTailSilent());
    EXPECT_EQ(delivered.GetEndsOfStream(), 1);
    EXPECT_TRUE(delivered.GetError().empty());

    CAudioFileReader reader;
    ASSERT_TRUE(reader.Open(path, error)) << error;
    ASSERT_EQ(reader.GetFrames(), 3);
    std::vector<float> read(3);
    EXPECT_EQ(reader.Read(reinterpret_cast<BYTE*>(read.data()), 3), 3);
    // Each pair of equal samples comes back as one, and no tail frame follows.
    EXPECT_EQ(read, (std::vector<float>{0.5f, -0.25f, 0.125f}));
}

TEST(DeliveredAudioTest, ANonSilentTailIsNoticed) {
    CDeliveredAudio delivered(ESampleFormat::Pcm16, 2, 1, nullptr, 2);
    // At 4 bytes a frame, the first frame (samples 1 and 2) is input and must not count against
    // the silence. The tail frame is 0 and 256, non-zero only in its last high byte.
    const std::vector<BYTE> block = {1, 0, 2, 0, 0, 0, 0, 1};
    delivered.OnBlock(block.data(), 8);
    EXPECT_EQ(delivered.GetTailFrames(), 1);
    EXPECT_FALSE(delivered.IsTailSilent());
}

TEST(DeliveredAudioTest, SilenceDependsOnTheFormat) {
    // Unsigned 8-bit samples rest at 128, so zero bytes are full negative swing there. The length
    // argument counts samples, not bytes: the same four bytes are 4, 2 or 1 of them.
    const std::vector<BYTE> midpoint(4, 0x80);
    const std::vector<BYTE> zeros(4, 0);
    EXPECT_TRUE(SondrelHost::IsSilence(midpoint.data(), 4, ESampleFormat::Pcm8));
    EXPECT_FALSE(SondrelHost::IsSilence(zeros.data(), 4, ESampleFormat::Pcm8));
    EXPECT_TRUE(SondrelHost::IsSilence(zeros.data(), 2, ESampleFormat::Pcm16));
    EXPECT_FALSE(SondrelHost::IsSilence(midpoint.data(), 2, ESampleFormat::Pcm16));
    EXPECT_TRUE(SondrelHost::IsSilence(zeros.data(), 1, ESampleFormat::Float32));
    // Little-endian bytes of -0.0f, which equals zero although its sign bit is set; a bytewise
    // test for zero would reject it.
    const std::vector<BYTE> negativeZero = {0, 0, 0, 0x80};
    EXPECT_TRUE(SondrelHost::IsSilence(negativeZero.data(), 1, ESampleFormat::Float32));
}

} // namespace
