// Tests of the memory stream: reading, writing, seeking, sizes, clones and a full medium.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Releases a stream at the end of a test.
struct SStreamHolder {
    IStream* stream;
    // A failed ASSERT returns from the test early, and the destructor still releases the stream.
    // The holder owns one reference; copying a holder would release that reference twice.
    ~SStreamHolder() {
        if (stream != nullptr)
            stream->Release();
    }
};

LARGE_INTEGER Offset(LONGLONG value) {
    LARGE_INTEGER offset;
    offset.QuadPart = value;
    return offset;
}

ULONGLONG SizeOf(IStream* stream) {
    STATSTG statistics;
    // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
    EXPECT_EQ(stream->Stat(&statistics, STATFLAG_NONAME), S_OK);
    return statistics.cbSize.QuadPart;
}

TEST(MemoryStream, StartsAtTheBeginningOfItsInitialBytes) {
    const BYTE initial[] = {1, 2, 3};
    SStreamHolder holder{SHCreateMemStream(initial, 3)};
    ASSERT_NE(holder.stream, nullptr);
    BYTE read[4] = {};
    ULONG count = 0;
    // The stream holds three bytes and four are asked for: the three arrive, and the short count
    // is reported as S_FALSE rather than as a failure.
    EXPECT_EQ(holder.stream->Read(read, 4, &count), S_FALSE); // fewer than asked
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(read[2], 3);
    // The position is now at the end, so even a one-byte read gives S_FALSE and a count of 0.
    EXPECT_EQ(holder.stream->Read(read, 1, &count), S_FALSE);
    EXPECT_EQ(count, 0u);
}

TEST(MemoryStream, WritesOverwriteAndExtendAndSeekingFillsGapsWithZeros) {
    SStreamHolder holder{SHCreateMemStream(nullptr, 0)};
    IStream* stream = holder.stream;
    ULONG written = 0;
    ASSERT_EQ(stream->Write("abcd", 4, &written), S_OK);
    EXPECT_EQ(written, 4u);
    ULARGE_INTEGER position;
    // From position 4, going back 2 gives 2, so "XY" replaces "cd" and the size stays 4.
    ASSERT_EQ(stream->Seek(Offset(-2), STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 2u);
    ASSERT_EQ(stream->Write("XY", 2, nullptr), S_OK);
    // Two past the end of four bytes is position 6. Writing "z" there makes the size 7 and leaves
    // bytes 4 and 5 as the zeros checked below.
    ASSERT_EQ(stream->Seek(Offset(2), STREAM_SEEK_END, nullptr), S_OK);
    ASSERT_EQ(stream->Write("z", 1, nullptr), S_OK);
    EXPECT_EQ(SizeOf(stream), 7u);

    char content[7];
    ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Read(content, 7, nullptr), S_OK);
    EXPECT_EQ(std::memcmp(content, "abXY\0\0z", 7), 0);

    EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    // 7 is none of the three seek origins, so the call fails although the offset itself is valid.
    EXPECT_EQ(stream->Seek(Offset(0), 7, nullptr), STG_E_INVALIDFUNCTION);
}

TEST(MemoryStream, ClonesShareBytesButNotThePosition) {
    SStreamHolder holder{SHCreateMemStream(reinterpret_cast<const BYTE*>("0123"), 4)};
    IStream* clone = nullptr;
    // The seek comes before the clone because the clone starts at the position the original has at
    // that moment, here 1.
    ASSERT_EQ(holder.stream->Seek(Offset(1), STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(holder.stream->Clone(&clone), S_OK);
    SStreamHolder cloneHolder{clone};
    // The shared bytes become "0x23" and only the original moves on to 2. The clone still reads
    // from 1 and gets "x2", which shows both the shared content and the separate position.
    ASSERT_EQ(holder.stream->Write("x", 1, nullptr), S_OK);
    char read[3] = {};
    ASSERT_EQ(clone->Read(read, 2, nullptr), S_OK);
    EXPECT_EQ(std::string(read, 2), "x2");
}

TEST(MemoryStream, FullMediumKeepsWhatFitsAndFails) {
    SStreamHolder holder{Platform::CreateLimitedMemoryStream(nullptr, 0, 5)};
    ULONG written = 0;
    EXPECT_EQ(holder.stream->Write("abc", 3, &written), S_OK);
    // Three of the five bytes are used, so "de" is stored and "fg" is not. The count must be right
    // on failure too, since it tells the caller how much was kept.
    EXPECT_EQ(holder.stream->Write("defg", 4, &written), STG_E_MEDIUMFULL);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(SizeOf(holder.stream), 5u);
}

TEST(MemoryStream, CopyToMovesTheRemainingBytes) {
    SStreamHolder source{SHCreateMemStream(reinterpret_cast<const BYTE*>("hello"), 5)};
    SStreamHolder target{SHCreateMemStream(nullptr, 0)};
    ASSERT_EQ(source.stream->Seek(Offset(1), STREAM_SEEK_SET, nullptr), S_OK);
    ULARGE_INTEGER wanted, read, written;
    // More is asked for than the four bytes left after the seek. Unlike a short Read, reaching the
    // end here still gives S_OK, and the two counts tell how much was copied.
    wanted.QuadPart = 100;
    ASSERT_EQ(source.stream->CopyTo(target.stream, wanted, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 4u);
    EXPECT_EQ(written.QuadPart, 4u);
    EXPECT_EQ(SizeOf(target.stream), 4u);
}

} // namespace
