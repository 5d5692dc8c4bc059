// Tests of the BMP reader behind LoadImageA: small files of every depth and header generated here,
// and damaged files that must give no bitmap.
#include "GdiTestSupport.h"

#include "Platform/Desktop.h"
#include "Support/TemporaryFolder.h"

#include <fstream>
#include <string>

using namespace PlatformTest;

namespace {

// A 3 x 2 picture in colours every format holds exactly.
const COLORREF Picture[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 0)}};
// Only the 32-bit files store these, as the fourth byte of each pixel. The load test reads two of
// them back, 0x10 and 0x30 from the top row, to see that the byte survives loading.
const BYTE Alphas[2][3] = {{0x10, 0x20, 0x30}, {0x40, 0x50, 0xFF}};

// One file layout for MakeFile to build. A headerSize of 12 selects the core header, which has
// 16-bit width and height, three-byte palette entries and no compression field; every other size
// is written with the 40-byte field layout at its front.
struct SFormat {
    const char* name;
    DWORD headerSize;
    int bitsPerPixel;
    DWORD compression;
    // Needed for every 16-bit format, even with BI_RGB where they are not written to the file:
    // MakeFile packs the pixels with them and the load test compares them with the section's bit
    // fields. At 32 bits the pixel bytes are placed in fixed order, so only the standard masks
    // describe them truly.
    DWORD masks[3];
    // Written as a negative height and as reversed row order. The core header gets no sign from
    // MakeFile, so keep this false with a headerSize of 12 or the picture would be stored upside
    // down.
    bool topDown;
};

// Little-endian, as BMP fields are. Bits above the sixteenth are dropped, and the vector must
// already reach past at + 1 because nothing here grows it.
void Put16(std::vector<BYTE>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<BYTE>(value);
    bytes[at + 1] = static_cast<BYTE>(value >> 8);
}
void Put32(std::vector<BYTE>& bytes, std::size_t at, DWORD value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// Scales an 8-bit channel to the width of its mask, rounding to nearest, and moves it into place.
// With mask 0x07E0 the shift is 5 and the maximum 63, so 255 gives (255 * 63 + 127) / 255 = 63 and
// the result is 0x07E0. The mask must be one unbroken run of bits and not zero, since the loop
// ends only at a set bit.
unsigned Masked(BYTE channel, DWORD mask) {
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned maximum = mask >> shift;
    return ((channel * maximum + 127) / 255) << shift;
}

// The palette of the indexed formats: the picture's six colours in order, then zeroes.
std::vector<BYTE> MakeFile(const SFormat& format) {
    const int width = 3;
    const int height = 2;
    const int bits = format.bitsPerPixel;
    const bool core = format.headerSize == 12;
    // The palette always has its full 2^bits entries, so the colour count in the header can stay
    // zero, which stands for exactly that.
    const std::size_t entries = bits <= 8 ? (std::size_t{1} << bits) : 0;
    const std::size_t entrySize = core ? 3 : 4;
    // Only the 40-byte header has its masks behind it. Larger headers contain them, at the same
    // file offset 54, so one write further down serves both layouts and only the space reserved
    // here differs.
    const std::size_t masksAfter = format.headerSize == 40 && format.compression == BI_BITFIELDS ? 12 : 0;
    const std::size_t pixelOffset = 14 + format.headerSize + masksAfter + entries * entrySize;
    // Rows are padded to whole four-byte units: three pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 units, so 12 bytes for 9 bytes of colour.
    const std::size_t stride = (width * bits + 31) / 32 * 4;
    // The zero fill matters: header fields not set below, unused palette entries and row padding
    // rely on it, and the 1-bit and 4-bit pixels are ORed into it.
    std::vector<BYTE> bytes(pixelOffset + stride * height);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<DWORD>(bytes.size()));
    Put32(bytes, 10, static_cast<DWORD>(pixelOffset));
    Put32(bytes, 14, format.headerSize);
    if (core) {
        Put16(bytes, 18, width);
        Put16(bytes, 20, height);
        Put16(bytes, 22, 1);
        Put16(bytes, 24, static_cast<unsigned>(bits));
    } else {
        Put32(bytes, 18, width);
        // A negative height marks a file whose first stored row is the top one.
        Put32(bytes, 22, static_cast<DWORD>(format.topDown ? -height : height));
        Put16(bytes, 26, 1);
        Put16(bytes, 28, static_cast<unsigned>(bits));
        Put32(bytes, 30, format.compression);
        if (format.compression == BI_BITFIELDS)
            for (int index = 0; index < 3; ++index)
                Put32(bytes, 14 + 40 + static_cast<std::size_t>(index) * 4, format.masks[index]);
    }
    const std::size_t palette = 14 + format.headerSize + masksAfter;
    // A 1-bit file has room for two entries only, so it gets just the picture's first two colours.
    for (std::size_t index = 0; index < entries && index < 6; ++index) {
        const COLORREF colour = Picture[index / 3][index % 3];
        // Palette entries run blue, green, red. In the four-byte form the last byte stays zero.
        bytes[palette + index * entrySize] = GetBValue(colour);
        bytes[palette + index * entrySize + 1] = GetGValue(colour);
        bytes[palette + index * entrySize + 2] = GetRValue(colour);
    }
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last picture row first, so y = 0 lands in stored row 1 of this
        // two-row picture.
        BYTE* row = bytes.data() + pixelOffset + stride * static_cast<std::size_t>(format.topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = Picture[y][x];
            const unsigned index = static_cast<unsigned>(y * 3 + x);
            switch (bits) {
            case 1:
                row[0] |= static_cast<BYTE>((index & 1) << (7 - x)); // two entries only: see the 1-bit case
                break;
            case 4:
                // The left pixel of each pair takes the high half of the byte: the top row's
                // indices 0, 1, 2 become 0x01, 0x20.
                row[x / 2] |= static_cast<BYTE>(index << (x % 2 == 0 ? 4 : 0));
                break;
            case 8:
                row[x] = static_cast<BYTE>(index);
                break;
            case 16: {
                const unsigned value = Masked(GetRValue(colour), format.masks[0]) |
                                       Masked(GetGValue(colour), format.masks[1]) |
                                       Masked(GetBValue(colour), format.masks[2]);
                row[x * 2] = static_cast<BYTE>(value);
                row[x * 2 + 1] = static_cast<BYTE>(value >> 8);
                break;
            }
            default:
                row[x * (bits / 8)] = GetBValue(colour);
                row[x * (bits / 8) + 1] = GetGValue(colour);
                row[x * (bits / 8) + 2] = GetRValue(colour);
                if (bits == 32)
                    row[x * 4 + 3] = Alphas[y][x];
            }
        }
    }
    return bytes;
}

// The stream is a temporary, closed at the end of its statement, so the file is complete on disk
// before the path is returned. Binary mode keeps bytes that look like line ends unchanged.
std::string Save(const OrvikTest::CTemporaryFolder& folder, const std::string& name, const std::vector<BYTE>& bytes) {
    const std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

constexpr UINT LoadFlags = LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE;

TEST(GdiBitmapFiles, EveryDepthAndHeaderLoadsWithItsPixels) {
    const SFormat formats[] = {
        {"4 bits, core header", 12, 4, BI_RGB, {}, false},
        {"8 bits, 124-byte header", 124, 8, BI_RGB, {}, false},
        {"8 bits, top-down", 40, 8, BI_RGB, {}, true},
        {"16 bits 5-5-5", 40, 16, BI_RGB, {0x7C00, 0x03E0, 0x001F}, false},
        {"16 bits 5-6-5 after the header", 40, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, false},
        {"16 bits 5-6-5 in a 108-byte header", 108, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, true},
        {"24 bits top-down", 40, 24, BI_RGB, {}, true},
        {"24 bits, 52-byte header", 52, 24, BI_RGB, {}, false},
        {"32 bits", 40, 32, BI_RGB, {}, false},
        {"32 bits with standard masks, 56-byte header", 56, 32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}, true},
    };
    // Each format overwrites the same image.bmp; the folder has to outlive the loop.
    OrvikTest::CTemporaryFolder folder;
    for (const SFormat& format : formats) {
        SCOPED_TRACE(format.name);
        const std::string path = Save(folder, "image.bmp", MakeFile(format));
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LoadFlags));
        ASSERT_NE(bitmap, nullptr);
        DIBSECTION section{};
        // GetObject fills a whole DIBSECTION only for a DIB section, so the returned size also
        // proves what kind of bitmap was made.
        ASSERT_EQ(GetObject(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
        EXPECT_EQ(section.dsBm.bmBitsPixel, format.bitsPerPixel);
        // Top-down files must come out bottom-up as well, so the height is positive for every
        // format.
        EXPECT_EQ(section.dsBmih.biHeight, 2) << "bottom-up";
        if (format.bitsPerPixel == 16) {
            for (int index = 0; index < 3; ++index)
                EXPECT_EQ(section.dsBitfields[index], format.masks[index]);
        }
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(GetPixel(dc, x, y), Picture[y][x]) << x << ", " << y;
        if (format.bitsPerPixel == 32) {
            // Bottom-up: the top row is the second in memory.
            const BYTE* top = static_cast<const BYTE*>(section.dsBm.bmBits) + section.dsBm.bmWidthBytes;
            // Alpha is the fourth byte of a pixel: byte 3 belongs to the first pixel of the row
            // and byte 2 * 4 + 3 = 11 to the third.
            EXPECT_EQ(top[3], Alphas[0][0]);
            EXPECT_EQ(top[11], Alphas[0][2]);
        }
        // A bitmap has to leave the device context before it can be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST(GdiBitmapFiles, OneBitFilesKeepTheirTwoColoursAndDeviceBitmapsAreThirtyTwoBits) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = Save(folder, "mono.bmp", MakeFile({"1 bit", 40, 1, BI_RGB, {}, false}));
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LoadFlags));
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Entries 0 and 1 are the picture's first two colours; odd pixels take entry 1.
    const COLORREF expected[2][3] = {{Picture[0][0], Picture[0][1], Picture[0][0]},
                                     {Picture[0][1], Picture[0][0], Picture[0][1]}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), expected[y][x]) << x << ", " << y;
    SelectObject(dc, old);
    DeleteObject(bitmap);

    const std::string colourPath = Save(folder, "colour.bmp", MakeFile({"24 bits", 40, 24, BI_RGB, {}, false}));
    // Without LR_CREATEDIBSECTION the 24-bit file becomes a device bitmap: it has the display's 32
    // bits and no pixel pointer, so its colours can be checked only through GetPixel.
    HBITMAP device = static_cast<HBITMAP>(LoadImageA(nullptr, colourPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(device, nullptr);
    BITMAP info{};
    GetObject(device, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmBits, nullptr);
    old = SelectObject(dc, device);
    EXPECT_EQ(GetPixel(dc, 2, 1), Picture[1][2]);
    SelectObject(dc, old);
    DeleteObject(device);
    DeleteDC(dc);

    EXPECT_EQ(LoadImageA(nullptr, folder.File("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LoadFlags), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// The damage is a plain function pointer, so the lambdas in the table cannot capture. Each edits a
// copy of a good file in place and may change its length.
struct SDamage {
    const char* name;
    void (*damage)(std::vector<BYTE>& bytes);
};

TEST(GdiBitmapFiles, DamagedFilesGiveNoBitmap) {
    // Offsets refer to the 8-bit file built below, with a 40-byte header: 10 is the pixel offset,
    // 14 the header size, 18 and 22 width and height, 26 planes, 28 depth, 30 compression and 46
    // the number of palette colours. That file has 14 + 40 + 1024 + 2 * 4 = 1086 bytes.
    const SDamage damages[] = {
        {"empty", [](std::vector<BYTE>& b) { b.clear(); }},
        {"cut inside the header", [](std::vector<BYTE>& b) { b.resize(30); }},
        {"cut inside the pixels", [](std::vector<BYTE>& b) { b.erase(b.end() - 2, b.end()); }},
        {"wrong signature", [](std::vector<BYTE>& b) { b[0] = 'X'; }},
        {"pixel offset beyond the file", [](std::vector<BYTE>& b) { Put32(b, 10, 0xFFFFFFF0); }},
        {"pixel offset inside the header", [](std::vector<BYTE>& b) { Put32(b, 10, 20); }},
        {"unknown header size", [](std::vector<BYTE>& b) { Put32(b, 14, 20); }},
        {"header size beyond the file", [](std::vector<BYTE>& b) { Put32(b, 14, 124); }},
        {"palette larger than 2^bits", [](std::vector<BYTE>& b) { Put32(b, 46, 300); }},
        {"palette beyond the file", [](std::vector<BYTE>& b) { Put32(b, 46, 256), b.resize(14 + 40 + 100); }},
        {"width 0", [](std::vector<BYTE>& b) { Put32(b, 18, 0); }},
        {"height 0", [](std::vector<BYTE>& b) { Put32(b, 22, 0); }},
        {"negative width", [](std::vector<BYTE>& b) { Put32(b, 18, static_cast<DWORD>(-3)); }},
        {"smallest height", [](std::vector<BYTE>& b) { Put32(b, 22, 0x80000000); }},
        {"more pixels than a bitmap may have",
         [](std::vector<BYTE>& b) { Put32(b, 18, 1 << 15), Put32(b, 22, 1 << 14); }},
        {"sizes whose product overflows",
         [](std::vector<BYTE>& b) { Put32(b, 18, 0x7FFFFFFF), Put32(b, 22, 0x7FFFFFFF); }},
        {"RLE compression", [](std::vector<BYTE>& b) { Put32(b, 30, BI_RLE8); }},
        {"embedded PNG", [](std::vector<BYTE>& b) { Put32(b, 30, BI_PNG); }},
        {"bit fields on 8 bits", [](std::vector<BYTE>& b) { Put32(b, 30, BI_BITFIELDS); }},
        {"two planes", [](std::vector<BYTE>& b) { Put16(b, 26, 2); }},
        {"depth 7", [](std::vector<BYTE>& b) { Put16(b, 28, 7); }},
    };
    const int start = Platform::Desktop::CountGdiObjects();
    const std::vector<BYTE> good = MakeFile({"8 bits", 40, 8, BI_RGB, {}, false});
    // The undamaged file must load first; otherwise the null results below would say nothing about
    // the damage.
    HBITMAP control = Platform::Testing::ReadBitmapFile(good.data(), good.size());
    ASSERT_NE(control, nullptr);
    DeleteObject(control);
    for (const SDamage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Every case starts from the good bytes, so damages never add up.
        std::vector<BYTE> bytes = good;
        damage.damage(bytes);
        // An exact copy, so that the sanitizers see any read past the end.
        std::unique_ptr<BYTE[]> exact(new BYTE[bytes.size()]);
        // For the empty case this copies nothing, and the reader gets a non-null pointer with size
        // 0.
        std::copy(bytes.begin(), bytes.end(), exact.get());
        EXPECT_EQ(Platform::Testing::ReadBitmapFile(exact.get(), bytes.size()), nullptr);
    }
    // The control bitmap is already deleted, so a higher count means that a refused file left an
    // object behind.
    EXPECT_EQ(Platform::Desktop::CountGdiObjects(), start);
}

} // namespace
