// Tests of the cursors: the shared system cursors, cursor files (the open hand the toolkit writes,
// other depths, damaged files) and the current cursor.
#include "Support/TemporaryFolder.h"
#include "WindowTestSupport.h"

#include <cstdio>
#include <set>

namespace Desktop = Platform::Desktop;
using OrvikTest::CTemporaryFolder;

namespace {

// Builds cursor files byte by byte in memory and checks what the cursor functions make of them. A
// small generator writes a valid file for a given size and depth; the tests load it from a
// temporary folder or hand the bytes straight to the reader, sometimes after spoiling one field.
// Numbers are stored with the low byte first. Other tests cover the shared system cursors and the
// current cursor, each read back through DescribeCursor.
void PutCursorWord(std::vector<BYTE>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<BYTE>(value);
    bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

// Low word first: 0xFFFFFF becomes FF FF FF 00, which as a palette entry is white with its
// reserved byte at zero.
void PutCursorDword(std::vector<BYTE>& bytes, std::size_t at, unsigned value) {
    PutCursorWord(bytes, at, value & 0xFFFF);
    PutCursorWord(bytes, at + 2, value >> 16);
}

// A cursor file with one bitmap image of `side` pixels and `bits` bits, `extra` bytes after it.
std::vector<BYTE> CursorFileBytes(int side, int bits, POINT hotSpot, std::size_t extra = 0) {
    // Only depths up to 8 bits have a palette, with four bytes a colour: 8 bytes for 1 bit, 1024
    // for 8 bits.
    const std::size_t palette = bits <= 8 ? (std::size_t{1} << bits) * 4 : 0;
    // Rows are padded to whole 32-bit units. A side of 16 at 24 bits needs 384 bits, so 48 bytes a
    // row and 768 in all.
    const std::size_t colourMask = static_cast<std::size_t>((side * bits + 31) / 32 * 4 * side);
    const std::size_t andMask = static_cast<std::size_t>((side + 31) / 32 * 4 * side);
    const std::size_t image = 40 + palette + colourMask + andMask;
    // A 6-byte header and one 16-byte directory entry precede the image. For side 32 at 1 bit the
    // image is 40 + 8 + 128 + 128 = 304 bytes, so it ends at 326.
    std::vector<BYTE> bytes(6 + 16 + image + extra, 0);
    PutCursorWord(bytes, 2, 2); // a cursor
    PutCursorWord(bytes, 4, 1); // one image
    bytes[6] = static_cast<BYTE>(side);
    bytes[7] = static_cast<BYTE>(side);
    // In a cursor's directory entry these two words hold the hot spot.
    PutCursorWord(bytes, 10, static_cast<unsigned>(hotSpot.x));
    PutCursorWord(bytes, 12, static_cast<unsigned>(hotSpot.y));
    PutCursorDword(bytes, 14, static_cast<unsigned>(image));
    // The image starts right behind header and entry: 6 + 16 = 22.
    PutCursorDword(bytes, 18, 22);
    PutCursorDword(bytes, 22, 40);
    PutCursorDword(bytes, 26, static_cast<unsigned>(side));
    // The height covers the colour rows and the mask rows together, hence twice the side.
    PutCursorDword(bytes, 30, static_cast<unsigned>(side * 2));
    PutCursorWord(bytes, 34, 1);
    PutCursorWord(bytes, 36, static_cast<unsigned>(bits));
    // The first palette entry is black already, as the buffer starts zeroed; only the second needs
    // writing.
    if (bits == 1)
        PutCursorDword(bytes, 22 + 40 + 4, 0xFFFFFF); // black, white
    // The transparency mask all set: nothing shows (the reader does not look at the picture).
    for (std::size_t at = 22 + 40 + palette + colourMask; at < 22 + image; ++at)
        bytes[at] = 0xFF;
    return bytes;
}

// The two extra bytes after the image bring the file to 328 bytes, so a reader must accept data
// behind the image.
std::vector<BYTE> OpenHandBytes() { return CursorFileBytes(32, 1, {15, 15}, 2); }

std::string WriteCursorFile(const CTemporaryFolder& folder, const std::string& name, const std::vector<BYTE>& bytes) {
    const std::string path = folder.File(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing before returning puts all the bytes in the file by the time a test loads the path.
    std::fclose(file);
    return path;
}

TEST(Cursors, ThirteenSystemCursorsHaveDistinctStableHandles) {
    const LPCSTR identifiers[] = {IDC_ARROW,   IDC_HAND,        IDC_CROSS,  IDC_WAIT,     IDC_UPARROW,
                                  IDC_SIZEALL, IDC_SIZEWE,      IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW,
                                  IDC_NO,      IDC_APPSTARTING, IDC_IBEAM};
    // A set drops duplicates, so a size of 13 at the end proves that no two identifiers share a
    // handle.
    std::set<HCURSOR> handles;
    for (LPCSTR identifier : identifiers) {
        HCURSOR cursor = LoadCursorA(nullptr, identifier);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(LoadCursorA(nullptr, identifier), cursor);
        EXPECT_TRUE(DestroyCursor(cursor));
        EXPECT_EQ(LoadCursorA(nullptr, identifier), cursor) << "a shared cursor survives DestroyCursor";
        const std::optional<Desktop::SCursorInfo> info = Desktop::DescribeCursor(cursor);
        ASSERT_TRUE(info);
        // The system identifiers are small numbers carried in a pointer type, not strings, so they
        // can be cast back and compared.
        EXPECT_EQ(info->systemIdentifier, static_cast<int>(reinterpret_cast<std::uintptr_t>(identifier)));
        handles.insert(cursor);
    }
    EXPECT_EQ(handles.size(), 13U);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32600)), nullptr) << "an unknown identifier";
    EXPECT_EQ(LoadCursorA(nullptr, "arrow"), nullptr);
}

TEST(Cursors, TheOpenHandLoadsWithItsHotSpotAndAFileCursorIsFreedByDestroyCursor) {
    CTemporaryFolder folder;
    const std::vector<BYTE> bytes = OpenHandBytes();
    ASSERT_EQ(bytes.size(), 328U);
    const std::string path = WriteCursorFile(folder, "hand.cur", bytes);
    HCURSOR fromFile = LoadCursorFromFileA(path.c_str());
    HCURSOR fromImage =
        static_cast<HCURSOR>(LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE));
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromImage, nullptr);
    EXPECT_NE(fromFile, fromImage) << "each call gives a new handle";
    const std::optional<Desktop::SCursorInfo> info = Desktop::DescribeCursor(fromFile);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 32);
    EXPECT_EQ(info->height, 32);
    EXPECT_EQ(info->hotSpot.x, 15);
    EXPECT_EQ(info->hotSpot.y, 15);
    EXPECT_EQ(info->file, path);
    EXPECT_TRUE(DestroyCursor(fromFile));
    // Once destroyed, the handle describes nothing, and a second DestroyCursor fails, unlike with
    // the shared system cursors.
    EXPECT_FALSE(Desktop::DescribeCursor(fromFile));
    EXPECT_FALSE(DestroyCursor(fromFile)) << "freed";
    EXPECT_TRUE(DestroyCursor(fromImage));
    EXPECT_EQ(LoadCursorFromFileA(folder.File("missing.cur").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Cursors, EveryDepthLoadsAndDamagedFilesGiveNull) {
    for (int bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const std::vector<BYTE> bytes = CursorFileBytes(16, bits, {3, 4});
        HCURSOR cursor = Platform::Testing::ReadCursorFile(bytes.data(), bytes.size());
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(Desktop::DescribeCursor(cursor)->width, 16);
        DestroyCursor(cursor);
    }
    const std::vector<BYTE> good = OpenHandBytes();
    // Tries each shorter length from 0 to 325, so a cut in the header, entry, palette or either
    // mask must be noticed.
    for (std::size_t length = 0; length < 326; ++length) // the image ends at 326
        ASSERT_EQ(Platform::Testing::ReadCursorFile(good.data(), length), nullptr) << length << " bytes";
    // One changed field in an otherwise valid file: `at` is its byte offset, and `dword` selects
    // four bytes instead of two. An image offset of 100 would end at 100 + 304 = 404, past the 328
    // bytes; 0xFFFFFFE0 is -32 when read as signed; and 3 palette colours exceed the 2 that 1 bit
    // allows.
    struct SCase {
        const char* what;
        std::size_t at;
        unsigned value;
        bool dword;
    } cases[] = {
        {"reserved not 0", 0, 1, false},
        {"an icon, not a cursor", 2, 1, false},
        {"no entry", 4, 0, false},
        {"the image beyond the file", 18, 100, true},
        {"the image size beyond the file", 14, 0xFFFFFFF0, true},
        {"the image inside the directory", 18, 6, true},
        {"an info header too small", 22, 12, true},
        {"an info header larger than the image", 22, 400, true},
        {"absurd width", 26, 0x7FFFFFFF, true},
        {"negative width", 26, 0xFFFFFFE0, true},
        {"height not twice the width", 30, 32, true},
        {"two planes", 34, 2, false},
        {"2 bits a pixel", 36, 2, false},
        {"compressed", 38, 1, true},
        {"a palette larger than the depth allows", 54, 3, true},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Starts from a fresh copy each time, so a refusal can only come from this case's field.
        std::vector<BYTE> bytes = good;
        if (test.dword)
            PutCursorDword(bytes, test.at, test.value);
        else
            PutCursorWord(bytes, test.at, test.value);
        EXPECT_EQ(Platform::Testing::ReadCursorFile(bytes.data(), bytes.size()), nullptr);
    }
    std::vector<BYTE> png = good;
    const BYTE signature[] = {0x89, 'P', 'N', 'G'};
    // Offset 22 is where the image starts, so the signature takes the place of the info header's
    // size.
    std::copy(std::begin(signature), std::end(signature), png.begin() + 22);
    EXPECT_EQ(Platform::Testing::ReadCursorFile(png.data(), png.size()), nullptr) << "PNG images are refused";
}

TEST(Cursors, SetCursorReturnsThePreviousOneAndTheDesktopReadsTheCurrentOne) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
    // Sets a known cursor first, because the one left by earlier code is unknown and the next call
    // returns its predecessor.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(beam), arrow);
    EXPECT_EQ(GetCursor(), beam);
    ASSERT_TRUE(Desktop::DescribeCursor());
    EXPECT_EQ(Desktop::DescribeCursor()->systemIdentifier, 32513);
    EXPECT_EQ(SetCursor(nullptr), beam);
    EXPECT_EQ(GetCursor(), nullptr) << "hidden";
    // Without an argument DescribeCursor describes the current cursor, so it yields nothing while
    // none is set.
    EXPECT_FALSE(Desktop::DescribeCursor());
}

} // namespace
