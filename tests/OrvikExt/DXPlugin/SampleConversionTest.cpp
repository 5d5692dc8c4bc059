// PCM to float and back, and audio passed through by value across sample widths.
#include "OrvikExt/DXPlugin/SampleConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

// Checks the conversion between integer PCM and float against hand-worked values, then the route
// that avoids it. The helpers write 16-bit samples into byte buffers and read them back, because
// the converters address PCM as bytes. Integer samples go to floats first; PassThrough is then
// given both the original bytes and those floats, so that equal widths can keep the bytes exactly
// while unequal widths are converted by value.
std::vector<BYTE> Bytes16(std::initializer_list<std::int16_t> samples) {
    std::vector<BYTE> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.begin(), bytes.size());
    return bytes;
}

// The index counts samples, not bytes, and is not checked: 2 * i + 2 must not exceed the size.
std::int16_t Sample16(const std::vector<BYTE>& bytes, std::size_t i) {
    std::int16_t sample;
    std::memcpy(&sample, bytes.data() + 2 * i, sizeof sample);
    return sample;
}

TEST(SampleConversionTest, ConvertsSixteenBitSamples) {
    // Full scale is 32767 in both directions. -32768 becomes about -1.00003, which is clipped to
    // -1 on the way back and so returns as -32767.
    const struct {
        std::int16_t sample;
        float value;
        std::int16_t back;
    } cases[] = {{32767, 1.0f, 32767}, {0, 0.0f, 0}, {-32767, -1.0f, -32767}, {-32768, -32768.0f / 32767.0f, -32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::vector<BYTE> in = Bytes16({c.sample});
        float value = 99.0f;
        ConvertToFloat(in.data(), 16, 1, &value);
        EXPECT_FLOAT_EQ(value, c.value);
        std::vector<BYTE> out(2);
        ConvertFromFloat(&value, out.data(), 16, 1);
        EXPECT_EQ(Sample16(out, 0), c.back);
    }
}

TEST(SampleConversionTest, ConvertsEightBitSamplesWith128AsZero) {
    // Full scale is 127 steps: 255 gives (255 - 128) / 127 = 1. Sample 0 gives about -1.008, is
    // clipped to -1 and comes back as 1.
    const struct {
        BYTE sample;
        float value;
        BYTE back;
    } cases[] = {{128, 0.0f, 128}, {255, 1.0f, 255}, {1, -1.0f, 1}, {0, -128.0f / 127.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sample));
        float value = 99.0f;
        ConvertToFloat(&c.sample, 8, 1, &value);
        EXPECT_FLOAT_EQ(value, c.value);
        BYTE back = 0;
        ConvertFromFloat(&value, &back, 8, 1);
        EXPECT_EQ(back, c.back);
    }
}

TEST(SampleConversionTest, ClipsOutOfRangeValuesAndLeavesOtherWidthsAlone) {
    // 2 and -3 are clipped to 1 and -1. 0.5 * 32767 is 16383.5, and the expected 16383 shows that
    // the fraction is dropped, not rounded.
    const float values[] = {2.0f, -3.0f, 0.5f};
    std::vector<BYTE> out(6);
    ConvertFromFloat(values, out.data(), 16, 3);
    EXPECT_EQ(Sample16(out, 0), 32767);
    EXPECT_EQ(Sample16(out, 1), -32767);
    EXPECT_EQ(Sample16(out, 2), 16383);
    // Three 24-bit samples would fill nine bytes; all twelve are compared, so a write in a wider
    // format shows too.
    std::vector<BYTE> untouched(12, 0xAB);
    ConvertFromFloat(values, untouched.data(), 24, 3);
    float floats[3] = {7, 7, 7};
    ConvertToFloat(untouched.data(), 24, 3, floats);
    EXPECT_EQ(untouched, std::vector<BYTE>(12, 0xAB));
    EXPECT_EQ(floats[0], 7.0f);
}

// The conversion back is lossy (−32768 and many single-precision values), which is why audio
// that only passes through must never take that way.
TEST(SampleConversionTest, PassesEverySixteenAndEightBitValueThroughUnchanged) {
    for (const int bits : {8, 16}) {
        SCOPED_TRACE(bits);
        const int count = bits == 16 ? 65536 : 256;
        std::vector<BYTE> input(static_cast<std::size_t>(count * bits / 8));
        for (int i = 0; i < count; ++i) {
            if (bits == 16) {
                const auto sample = static_cast<std::int16_t>(i - 32768);
                std::memcpy(input.data() + 2 * i, &sample, 2);
            } else {
                input[static_cast<std::size_t>(i)] = static_cast<BYTE>(i);
            }
        }
        std::vector<float> values(static_cast<std::size_t>(count));
        ConvertToFloat(input.data(), bits, count, values.data());

        std::vector<BYTE> copy(input.size(), 0);
        PassThrough(input.data(), bits, values.data(), copy.data(), bits, count);
        EXPECT_EQ(copy, input);

        // Output and input are the same buffer here, so the expected bytes have to be saved first.
        const std::vector<BYTE> before = input;
        PassThrough(input.data(), bits, values.data(), input.data(), bits, count);
        EXPECT_EQ(input, before);
    }
}

TEST(SampleConversionTest, PassesThroughByValueAcrossWidths) {
    const std::vector<BYTE> in16 = Bytes16({32767, -16384, 0});
    float values16[3];
    ConvertToFloat(in16.data(), 16, 3, values16);

    // Exactly sized outputs: a raw copy of the wider input would run past them.
    std::vector<float> out32(3);
    PassThrough(in16.data(), 16, values16, reinterpret_cast<BYTE*>(out32.data()), 32, 3);
    EXPECT_EQ(out32, std::vector<float>(values16, values16 + 3));

    std::vector<BYTE> out8(3);
    PassThrough(in16.data(), 16, values16, out8.data(), 8, 3);
    // -16384 is about -0.50002, or -63.502 of 127 steps; cut towards zero that is -63, and 128 -
    // 63 = 65.
    EXPECT_EQ(out8, (std::vector<BYTE>{255, 65, 128}));

    const float in32[] = {0.5f, -1.0f};
    std::vector<BYTE> out16(4);
    PassThrough(reinterpret_cast<const BYTE*>(in32), 32, in32, out16.data(), 16, 2);
    EXPECT_EQ(Sample16(out16, 0), 16383);
    EXPECT_EQ(Sample16(out16, 1), -32767);
}

} // namespace
} // namespace OrvikExt::DXPlugin
