// The filter's audio format checks and the sample arithmetic that follows from a format.
#include "OrvikExt/DXPlugin/MediaFormat.h"

#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace OrvikExt::DXPlugin {
namespace {

// Block alignment is left to the helper; tests that need a wrong one overwrite the field
// afterwards.
WAVEFORMATEX Format(WORD tag, WORD channels, DWORD rate, WORD bits) {
    return Platform::MakeWaveFormat(tag, channels, rate, bits);
}

struct SFormatCase {
    const char* name;
    WAVEFORMATEX format;
    HRESULT expected;
};

TEST(MediaFormat, AcceptsOnlyUncompressedEightSixteenBitPcmAndFloatOfOneOrTwoChannels) {
    // Takes the format by value, so the override changes a copy and leaves the other fields as
    // they were.
    auto withAlign = [](WAVEFORMATEX format, WORD align) {
        format.nBlockAlign = align;
        return format;
    };
    // The alignment has to be exactly channels times bytes per sample. 16-bit stereo needs 2 × 2 =
    // 4, so 0 and 2 are refused; float stereo needs 2 × 4 = 8, so 16 is refused although it is
    // larger. Extensible formats pass at the PCM depths of 8 and 16 bits but not at 32. The
    // highest rate accepted is the largest signed 32-bit number.
    const SFormatCase cases[] = {
        {"PCM 16 stereo", Format(WAVE_FORMAT_PCM, 2, 44100, 16), S_OK},
        {"PCM 8 stereo", Format(WAVE_FORMAT_PCM, 2, 44100, 8), S_OK},
        {"PCM 16 mono", Format(WAVE_FORMAT_PCM, 1, 22050, 16), S_OK},
        {"extensible 16", Format(WAVE_FORMAT_EXTENSIBLE, 2, 48000, 16), S_OK},
        {"extensible 8", Format(WAVE_FORMAT_EXTENSIBLE, 2, 48000, 8), S_OK},
        {"float 32", Format(WAVE_FORMAT_IEEE_FLOAT, 2, 96000, 32), S_OK},
        {"PCM 24", Format(WAVE_FORMAT_PCM, 2, 44100, 24), VFW_E_TYPE_NOT_ACCEPTED},
        {"PCM 32", Format(WAVE_FORMAT_PCM, 2, 44100, 32), VFW_E_TYPE_NOT_ACCEPTED},
        {"float 64", Format(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 64), VFW_E_TYPE_NOT_ACCEPTED},
        {"extensible float", Format(WAVE_FORMAT_EXTENSIBLE, 2, 44100, 32), VFW_E_TYPE_NOT_ACCEPTED},
        {"six channels", Format(WAVE_FORMAT_PCM, 6, 44100, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"no channels", Format(WAVE_FORMAT_PCM, 0, 44100, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"zero rate", Format(WAVE_FORMAT_PCM, 2, 0, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"rate 2^31 - 1", Format(WAVE_FORMAT_PCM, 2, 0x7FFFFFFF, 16), S_OK},
        {"rate 2^31", Format(WAVE_FORMAT_PCM, 2, 0x80000000u, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"zero block alignment", withAlign(Format(WAVE_FORMAT_PCM, 2, 44100, 16), 0), VFW_E_TYPE_NOT_ACCEPTED},
        {"block alignment of one channel", withAlign(Format(WAVE_FORMAT_PCM, 2, 44100, 16), 2),
         VFW_E_TYPE_NOT_ACCEPTED},
        {"padded block alignment", withAlign(Format(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32), 16),
         VFW_E_TYPE_NOT_ACCEPTED},
    };
    for (const SFormatCase& test : cases) {
        SCOPED_TRACE(test.name);
        const CMediaType type = Platform::MakeAudioMediaType(test.format);
        EXPECT_EQ(test.expected, CheckAudioMediaType(&type));
    }
}

TEST(MediaFormat, RefusesOtherMajorTypesCompressionAndShortFormatBlocks) {
    const WAVEFORMATEX format = Format(WAVE_FORMAT_PCM, 2, 44100, 16);
    EXPECT_EQ(E_POINTER, CheckAudioMediaType(nullptr));

    CMediaType video = Platform::MakeAudioMediaType(format);
    // A subtype GUID stands in for some major type other than audio; the format block stays valid,
    // so only this field can cause the refusal.
    video.majortype = MEDIASUBTYPE_PCM;
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, CheckAudioMediaType(&video));

    CMediaType compressed = Platform::MakeAudioMediaType(format);
    compressed.SetTemporalCompression(TRUE);
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, CheckAudioMediaType(&compressed));

    CMediaType shortBlock = Platform::MakeAudioMediaType(format);
    // WAVEFORMATEX is 18 bytes long, so 17 cuts off the last byte of cbSize.
    shortBlock.SetFormat(reinterpret_cast<const BYTE*>(&format), 17);
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, CheckAudioMediaType(&shortBlock));

    CMediaType noBlock = Platform::MakeAudioMediaType(format);
    // Without a block there is no format to read, so the check has to refuse before looking at its
    // fields.
    noBlock.ResetFormatBuffer();
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, CheckAudioMediaType(&noBlock));
}

TEST(MediaFormat, FormatsAgreeOnlyWhenAllSevenFieldsAgree) {
    const WAVEFORMATEX base = Format(WAVE_FORMAT_PCM, 2, 44100, 16);
    EXPECT_TRUE(SameWaveFormat(base, base));
    WAVEFORMATEX other = base;
    other.cbSize = 22;
    EXPECT_FALSE(SameWaveFormat(base, other));
    // Back to the base format, so that one field differs at a time.
    other = base;
    other.nAvgBytesPerSec += 1;
    EXPECT_FALSE(SameWaveFormat(base, other));
    EXPECT_FALSE(SameWaveFormat(base, Format(WAVE_FORMAT_EXTENSIBLE, 2, 44100, 16)));
}

TEST(MediaFormat, SamplePositionOfTimeTruncatesAndNeverOverflows) {
    // Results are held within ±2^62, or 4611686018427387904, instead of overflowing.
    constexpr std::int64_t limit = std::int64_t{1} << 62;
    struct SCase {
        REFERENCE_TIME time;
        DWORD rate;
        std::int64_t expected;
    };
    // Times are in units of 100 ns, so the position is time × rate / 10^7, cut toward zero for
    // both signs. At 2^30 seconds and the highest rate it is 2^30 × (2^32 - 1) = 2^62 - 2^30,
    // still below the limit. One unit earlier takes off about 429.5 samples, which needs an exact
    // intermediate product. Twice that time passes the limit and is held there. The largest time
    // at rate 1 stays far below it.
    const SCase cases[] = {
        {0, 44100, 0},
        {10'000'000, 44100, 44100},
        {1, 44100, 0},
        {226, 44100, 0}, // 0.9966 samples
        {227, 44100, 1}, // ceil(1 × 10^7 / 44100): the stamp a host gives sample 1
        {-10'000'000, 48000, -48000},
        {std::numeric_limits<REFERENCE_TIME>::max(), 0x7FFFFFFF, limit},
        {std::numeric_limits<REFERENCE_TIME>::min(), 0x7FFFFFFF, -limit},
        {std::numeric_limits<REFERENCE_TIME>::max(), 1, std::numeric_limits<REFERENCE_TIME>::max() / 10'000'000},
        // Either side of 2^30 seconds at the highest rate, where the product nears the limit.
        {10'737'418'239'999'999, 0xFFFFFFFF, 4'611'686'017'353'645'650},
        {-10'737'418'239'999'999, 0xFFFFFFFF, -4'611'686'017'353'645'650},
        {10'737'418'240'000'000, 0xFFFFFFFF, 4'611'686'017'353'646'080},
        {2 * 10'737'418'240'000'000, 0xFFFFFFFF, limit},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.time);
        EXPECT_EQ(test.expected, SamplePositionOfTime(test.time, test.rate));
    }
}

TEST(MediaFormat, StampedPositionsComeBackExactly) {
    for (const DWORD rate : {8000u, 32000u, 44100u, 96000u, 192000u}) {
        for (const std::int64_t position :
             {std::int64_t{0}, std::int64_t{1}, std::int64_t{4095}, std::int64_t{123456789}}) {
            // Adding rate - 1 rounds the division up. Sample 1 at 44100 gives 10044099 / 44100 =
            // 227, which maps back to 1, whereas a stamp rounded down to 226 would map to 0.
            // Rounding up adds less than one time unit, which is less than one sample at these
            // rates, so the truncation recovers the position.
            const REFERENCE_TIME stamp = (position * 10'000'000 + rate - 1) / rate;
            EXPECT_EQ(position, SamplePositionOfTime(stamp, rate)) << rate << " " << position;
        }
    }
}

TEST(MediaFormat, FramesOfBufferUseTheSmallerOfLengthAndSize) {
    struct SCase {
        LONG actual;
        LONG size;
        WORD align;
        int expected;
    };
    // The smaller of the two lengths is divided by the alignment and a partial frame is dropped:
    // 1023 / 4 gives 255. A negative length or an alignment of 0 gives no frames instead of a
    // negative count or a division by zero.
    const SCase cases[] = {
        {4096, 4096, 4, 1024}, {4096, 1024, 4, 256}, {1023, 4096, 4, 255},
        {-4, 4096, 4, 0},      {4096, 4096, 0, 0},   {0, 4096, 4, 0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.actual << " " << test.size << " " << test.align);
        EXPECT_EQ(test.expected, FramesOfBuffer(test.actual, test.size, test.align));
    }
}

// The second argument is the alignment of the given bytes, the third that of the result: 4096 / 2
// × 4 = 8192. Partial frames round up here, while FramesOfBuffer drops them: 4095 / 4 becomes 1024
// frames, then 4096 bytes.
TEST(MediaFormat, BufferBytesScaleByTheBlockAlignments) {
    LONG bytes = 0;
    ASSERT_TRUE(ScaleBufferBytes(4096, 2, 4, bytes)); // 8-bit stereo to 16-bit stereo
    EXPECT_EQ(8192, bytes);
    ASSERT_TRUE(ScaleBufferBytes(4096, 8, 4, bytes)); // float to 16-bit
    EXPECT_EQ(2048, bytes);
    ASSERT_TRUE(ScaleBufferBytes(4095, 4, 4, bytes)); // a partial frame counts whole
    EXPECT_EQ(4096, bytes);
    ASSERT_TRUE(ScaleBufferBytes(1000, 2, 4, bytes)); // mono to stereo doubles
    EXPECT_EQ(2000, bytes);
    // Eight times the largest LONG does not fit the result, so the call returns false.
    EXPECT_FALSE(ScaleBufferBytes(std::numeric_limits<LONG>::max(), 1, 8, bytes));
    // An alignment of 0 is refused on either side.
    EXPECT_FALSE(ScaleBufferBytes(4096, 0, 4, bytes));
    EXPECT_FALSE(ScaleBufferBytes(4096, 4, 0, bytes));
}

} // namespace
} // namespace OrvikExt::DXPlugin
