// Tests of the image file readers: the reader chosen by extension, every kind of PNG written here
// by libpng, BMP files of a few header bytes, and damaged files that must give nothing and leak
// nothing.
#include "Orvik/Graphics/ImageFiles.h"

#include "DibTestSupport.h"
#include "ImageFileWriters.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Platform/Desktop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace ImageFilesTest;
using Orvik::Graphics::CBitmap;
using Orvik::Graphics::ConvertTo32BitDIB;
using Orvik::Graphics::CreateDIB;
using Orvik::Graphics::LoadImageFile;
using Platform::Desktop::CountGdiObjects;

namespace {

// The loaded bitmap as a bottom-up 32-bit DIB; its words read top row first.
std::vector<std::uint32_t> ReadTopDownWords(HBITMAP bitmap) {
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION and returns its size just for a DIB section. A
    // device-dependent bitmap gives the shorter BITMAP part, so this check also proves that the
    // fields read below are set.
    EXPECT_EQ(GetObject(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    // A positive height in the header means that the first row in memory is the bottom one. The
    // loop below therefore reads by coordinates, with y = 0 as the top row, instead of walking
    // through the memory.
    EXPECT_GT(section.dsBmih.biHeight, 0) << "bottom-up";
    CBitmap view(bitmap);
    std::vector<std::uint32_t> words;
    for (int y = 0; y < section.dsBm.bmHeight; ++y)
        for (int x = 0; x < section.dsBm.bmWidth; ++x)
            words.push_back(GraphicsTest::ReadDibValue(view, x, y));
    return words;
}

// One PNG to write and what loading it must give. The name labels the failure trace and also
// becomes the file name, so two kinds must not share one.
struct SPngKind {
    const char* name;
    SPngPlan plan;
    std::vector<std::uint32_t> expected; // premultiplied words, top row first
    // The flag the loader must report: true for the kinds with an alpha channel, alpha values for
    // the palette or a transparent colour, false for the others.
    bool hasAlpha;
};

// Fills in what all kinds need and leaves palette, transparency and interlacing at the defaults of
// SPngPlan; callers set those on the result. Rows hold packed PNG bytes, not pixels: at depth 2
// four pixels share a byte, at depth 16 a sample takes two bytes, high byte first.
SPngPlan PngPlanOf(int width, int height, int depth, int type, std::vector<std::vector<std::uint8_t>> rows) {
    SPngPlan plan;
    plan.width = width;
    plan.height = height;
    plan.bitDepth = depth;
    plan.colorType = type;
    plan.rows = std::move(rows);
    return plan;
}

std::vector<SPngKind> PngKinds() {
    std::vector<SPngKind> kinds;
    kinds.push_back({"grey8",
                     PngPlanOf(2, 2, 8, PNG_COLOR_TYPE_GRAY, {{0, 100}, {200, 255}}),
                     {0xFF000000, 0xFF646464, 0xFFC8C8C8, 0xFFFFFFFF},
                     false});
    // 0x1B is 00 01 10 11 in bits, so the four pixels have the values 0, 1, 2 and 3. Scaling by 85
    // spreads them over the full range: 0x00, 0x55, 0xAA, 0xFF.
    kinds.push_back({"grey2",
                     PngPlanOf(4, 1, 2, PNG_COLOR_TYPE_GRAY, {{0x1B}}),
                     {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF},
                     false});
    // Premultiplying takes grey 200 at alpha 128 to 200 * 128 / 255 = 100 (0x64). Grey 50 is
    // opaque and stays 0x32, and grey 10 at alpha 0 leaves no trace of its colour.
    kinds.push_back({"greyAlpha",
                     PngPlanOf(3, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{200, 128, 50, 255, 10, 0}}),
                     {0x80646464, 0xFF323232, 0x00000000},
                     true});
    kinds.push_back(
        {"rgb", PngPlanOf(1, 2, 8, PNG_COLOR_TYPE_RGB, {{200, 100, 50}, {1, 2, 3}}), {0xFFC86432, 0xFF010203}, false});
    // At alpha 128 the colours 200, 100 and 50 become 100, 50 and 25, which is 0x64, 0x32 and
    // 0x19. The opaque second pixel keeps its values.
    kinds.push_back({"rgba",
                     PngPlanOf(2, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {{200, 100, 50, 128, 10, 20, 30, 255}}),
                     {0x80643219, 0xFF0A141E},
                     true});
    // Alpha 254 is the smallest step away from opaque. It must still count as alpha and still
    // scale the colours: 255 * 254 / 255 = 254 (0xFE).
    kinds.push_back({"rgbaOne254",
                     PngPlanOf(2, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {{255, 255, 255, 254, 9, 9, 9, 255}}),
                     {0xFEFEFEFE, 0xFF090909},
                     true});
    SPngPlan paletted = PngPlanOf(2, 1, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1}});
    paletted.palette = {{255, 0, 0}, {0, 0, 255}};
    kinds.push_back({"palette", paletted, {0xFFFF0000, 0xFF0000FF}, false});
    // The earlier kind holds its own copy of the plan, so this change affects just the next one.
    // One alpha value for two colours is allowed: index 0 gets 128, which turns red 255 into 0x80,
    // and index 1 stays opaque.
    paletted.paletteAlpha = {128};
    kinds.push_back({"paletteTrns", paletted, {0x80800000, 0xFF0000FF}, true});
    // Samples of 16 bits come down to their high bytes: 0xC8FF gives 0xC8, 0x6400 gives 0x64 and
    // 0x3280 gives 0x32.
    kinds.push_back({"rgb16",
                     PngPlanOf(1, 1, 16, PNG_COLOR_TYPE_RGB, {{0xC8, 0xFF, 0x64, 0x00, 0x32, 0x80}}),
                     {0xFFC86432},
                     false});
    kinds.push_back({"rgba16",
                     PngPlanOf(1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, {{0xC8, 0x00, 0x64, 0x00, 0x32, 0x00, 0x80, 0x00}}),
                     {0x80643219},
                     true});
    // The first pixel equals the transparent colour in all three channels and becomes a zero word,
    // colours included. The second differs and stays opaque.
    SPngPlan keyed = PngPlanOf(2, 1, 8, PNG_COLOR_TYPE_RGB, {{200, 100, 50, 1, 2, 3}});
    keyed.hasTransparentColor = true;
    keyed.transparentColor.red = 200;
    keyed.transparentColor.green = 100;
    keyed.transparentColor.blue = 50;
    kinds.push_back({"rgbTrnsColour", keyed, {0x00000000, 0xFF010203}, true});
    // The nine greys all differ, so a pixel put in the wrong place by the interlace passes shows
    // up. The rows are given in plain order, and grey 5 in the centre is expected as 0xFF050505.
    SPngPlan interlaced = PngPlanOf(3, 3, 8, PNG_COLOR_TYPE_GRAY, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    interlaced.interlaced = true;
    std::vector<std::uint32_t> greys;
    for (std::uint32_t grey = 1; grey <= 9; ++grey)
        greys.push_back(0xFF000000 | grey * 0x010101);
    kinds.push_back({"interlaced", interlaced, greys, false});
    return kinds;
}

TEST(ImageFilesTest, EveryKindOfPngLoadsAsPremultipliedWordsTopRowFirst) {
    const OrvikTest::CTemporaryFolder folder;
    for (const SPngKind& kind : PngKinds()) {
        SCOPED_TRACE(kind.name);
        const std::string path = folder.File(std::string(kind.name) + ".png");
        ASSERT_TRUE(WritePng(path, kind.plan));
        // Starting from the opposite of the expected value makes the test fail if the loader
        // leaves the flag unwritten.
        bool hasAlpha = !kind.hasAlpha;
        HBITMAP bitmap = LoadImageFile(path.c_str(), &hasAlpha);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(ReadTopDownWords(bitmap), kind.expected);
        EXPECT_EQ(hasAlpha, kind.hasAlpha);
    }
}

// Writes a PNG and then a BMP to the same path for each name. The content changes while the name
// stays, so a bitmap comes out just when the reader chosen by the name fits the content.
TEST(ImageFilesTest, TheExtensionOfTheWholePathChoosesTheReader) {
    const OrvikTest::CTemporaryFolder folder;
    // The folder has a dot in its name, so "skin.v2/knob" has a dot in its path but none in its
    // file name. It must exist before a file can be written into it.
    std::filesystem::create_directory(folder.File("skin.v2"));
    struct SCase {
        const char* name;
        bool readAsPng;
    };
    // Upper and lower case make no difference, and the last extension decides: "a.png.bak" goes to
    // the BMP reader, as does a name without an extension.
    const SCase cases[] = {{"a.PNG", true},      {"a.png", true},         {"b.Png", true},
                           {"a.png.bak", false}, {"skin.v2/knob", false}, {"knob", false}};
    // The same picture as PNG and as a 24-bit BMP: only the chosen reader gives a bitmap.
    const std::vector<std::uint8_t> bmp = MakeBmp(1, 1, 24, {1, 2, 3, 0});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.name);
        ASSERT_TRUE(WriteRgbaPng(path, 1, 1, {1, 2, 3, 255}));
        HBITMAP bitmap = LoadImageFile(path.c_str(), nullptr);
        EXPECT_EQ(bitmap != nullptr, c.readAsPng);
        // One of the two loads of each case gives null, so one of the two deletions gets a null
        // handle, which DeleteObject merely refuses.
        DeleteObject(bitmap);
        WriteBytes(path, bmp);
        bitmap = LoadImageFile(path.c_str(), nullptr);
        EXPECT_EQ(bitmap != nullptr, !c.readAsPng);
        DeleteObject(bitmap);
    }
    // A null or empty path is turned down before the flag is touched. A path that names a missing
    // or damaged file is different: there the flag is set to false.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        bool flag = true;
        EXPECT_EQ(LoadImageFile(empty, &flag), nullptr);
        EXPECT_TRUE(flag) << "the flag is not written";
    }
}

TEST(ImageFilesTest, BmpFilesKeepTheirDepthOrBecomePremultiplied32Bits) {
    const OrvikTest::CTemporaryFolder folder;
    // 24 bits: 32 bits with alpha 255, no alpha.
    WriteBytes(folder.File("rgb.bmp"), MakeBmp(2, 1, 24, {1, 2, 3, 4, 5, 6, 0, 0}));
    bool hasAlpha = true;
    HBITMAP bitmap = LoadImageFile(folder.File("rgb.bmp").c_str(), &hasAlpha);
    ASSERT_NE(bitmap, nullptr);
    // BMP pixels are stored as blue, green, red, so the bytes 1, 2, 3 become 0xFF030201. The last
    // two zero bytes of the input pad the 6-byte row to a multiple of four.
    EXPECT_EQ(ReadTopDownWords(bitmap), (std::vector<std::uint32_t>{0xFF030201, 0xFF060504}));
    EXPECT_FALSE(hasAlpha);
    DeleteObject(bitmap);

    // Paletted and 16-bit files stay at their depth.
    for (const int bits : {8, 16}) {
        SCOPED_TRACE(bits);
        const std::string path = folder.File("depth" + std::to_string(bits) + ".bmp");
        // The same four bytes make one full row at both depths: two pixels and two bytes of
        // padding at 8 bits, two pixels of two bytes at 16 bits.
        WriteBytes(path, MakeBmp(2, 1, bits, {10, 200, 0, 0}));
        hasAlpha = true;
        bitmap = LoadImageFile(path.c_str(), &hasAlpha);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(Orvik::Graphics::GetBitmapBitsPerPixel(bitmap), bits);
        EXPECT_FALSE(hasAlpha);
        DeleteObject(bitmap);
    }

    // 32 bits: premultiplied in place and always with alpha, even all opaque or all transparent.
    struct SCase {
        const char* name;
        std::vector<std::uint8_t> pixels; // B, G, R, A
        std::vector<std::uint32_t> expected;
    };
    // In "half", blue 50, green 100 and red 200 at alpha 128 become 25, 50 and 100, giving
    // 0x80643219. "clear" loses its colours altogether, because they are multiplied by 0.
    const SCase cases[] = {
        {"half", {50, 100, 200, 128, 30, 20, 10, 255}, {0x80643219, 0xFF0A141E}},
        {"opaque", {50, 100, 200, 255, 30, 20, 10, 255}, {0xFFC86432, 0xFF0A141E}},
        {"clear", {50, 100, 200, 0, 30, 20, 10, 0}, {0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".bmp");
        WriteBytes(path, MakeBmp(2, 1, 32, c.pixels));
        hasAlpha = false;
        bitmap = LoadImageFile(path.c_str(), &hasAlpha);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(ReadTopDownWords(bitmap), c.expected);
        EXPECT_TRUE(hasAlpha);
        DeleteObject(bitmap);
    }
}

// The conversion takes over the handle it is given: a 24-bit bitmap is deleted and replaced,
// another depth comes back as the same handle. Either way the caller ends up with one bitmap to
// delete and must go on with the returned handle.
TEST(ImageFilesTest, OnlyA24BitBitmapIsConvertedTo32Bits) {
    const int objects = CountGdiObjects();
    HBITMAP rgb = CreateDIB({3, 2}, 24);
    HBITMAP converted = ConvertTo32BitDIB(rgb);
    ASSERT_NE(converted, nullptr);
    EXPECT_NE(converted, rgb);
    // GetObjectType gives 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(rgb), 0u) << "the 24-bit bitmap is deleted";
    EXPECT_EQ(Orvik::Graphics::GetBitmapBitsPerPixel(converted), 32);
    EXPECT_EQ(Orvik::Graphics::GetBitmapSize(converted), (Orvik::Core::C2DSize{3, 2}));
    DeleteObject(converted);
    for (int bits : {1, 8, 16, 32}) {
        SCOPED_TRACE(bits);
        HBITMAP other = CreateDIB({3, 2}, bits);
        // Input and result are the same handle here, so one deletion is enough; the object count
        // at the end would show a hidden copy.
        EXPECT_EQ(ConvertTo32BitDIB(other), other);
        DeleteObject(other);
    }
    EXPECT_EQ(ConvertTo32BitDIB(nullptr), nullptr);
    EXPECT_EQ(CountGdiObjects(), objects);
}

TEST(ImageFilesTest, DamagedOrMissingFilesGiveNothingAndLeakNothing) {
    const OrvikTest::CTemporaryFolder folder;
    ASSERT_TRUE(WriteRgbaPng(folder.File("good.png"), 4, 4, std::vector<std::uint8_t>(64, 77)));
    const std::vector<std::uint8_t> good = ReadBytes(folder.File("good.png"));
    std::vector<std::uint8_t> badCrc = good;
    // The 8 signature bytes, the chunk length and the chunk type take up bytes 0 to 15, so the
    // big-endian width fills 16 to 19. Flipping the lowest bit turns width 4 into 5 while the
    // stored CRC still belongs to 4.
    badCrc[16 + 3] ^= 1; // the low byte of the width, under the header's CRC
    std::size_t data = 0;
    // Searches behind the signature for the chunk type IDAT and remembers where its data starts.
    // The cut below keeps three bytes of that data, so the header is intact and the pixels break
    // off.
    for (std::size_t at = 8; at + 4 <= good.size(); ++at)
        if (good[at] == 'I' && good[at + 1] == 'D' && good[at + 2] == 'A' && good[at + 3] == 'T')
            data = at + 4;
    ASSERT_NE(data, 0u);
    const std::vector<std::uint8_t> cutData(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(data + 3));
    std::vector<std::uint8_t> wrongSignature = good;
    wrongSignature[1] = 'Q';
    // Folders with image extensions: the path exists and chooses a reader, but there is no file
    // content to read.
    std::filesystem::create_directory(folder.File("folder.png"));
    std::filesystem::create_directory(folder.File("folder.bmp"));
    struct SCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<std::uint8_t> bmp = MakeBmp(2, 2, 24, std::vector<std::uint8_t>(16, 9));
    // The PNG cases fail at different stages, from a missing signature to pixel data that ends
    // early. With the usual 54 bytes of BMP headers, the cut at 60 leaves 6 of the 16 pixel bytes.
    const SCase cases[] = {
        {"empty.png", {}},
        {"signature.png", wrongSignature},
        {"crc.png", badCrc},
        {"cut.png", cutData},
        {"huge.png", MakeClaimingPng(30000, 30000)},
        {"zero.png", MakeClaimingPng(0, 5)},
        {"small.png", MakeClaimingPng(2, 2)},
        {"empty.bmp", {}},
        {"cut.bmp", std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 60)},
    };
    for (const SCase& c : cases)
        WriteBytes(folder.File(c.name), c.bytes);
    // Counted after the files are written and compared after each load, so a leaked object is
    // reported under the name of the file that caused it.
    const int objects = CountGdiObjects();
    for (const char* name : {"missing.png", "missing.bmp", "folder.png", "folder.bmp", "empty.png", "signature.png",
                             "crc.png", "cut.png", "huge.png", "zero.png", "small.png", "empty.bmp", "cut.bmp"}) {
        SCOPED_TRACE(name);
        bool hasAlpha = true;
        EXPECT_EQ(LoadImageFile(folder.File(name).c_str(), &hasAlpha), nullptr);
        EXPECT_FALSE(hasAlpha);
        EXPECT_EQ(CountGdiObjects(), objects);
    }
}

} // namespace
