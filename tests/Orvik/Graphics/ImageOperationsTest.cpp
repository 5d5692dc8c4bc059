// Tests of the image operations: drawing all or part of an image copied or blended, reading one
// pixel, the alpha mask and the combination of an image with a mask image.
#include "Orvik/Graphics/ImageOperations.h"

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/IImage.h"
#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace ImageDrawTest;
using namespace Orvik::Graphics;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;

namespace {

// A 10 x 10 image whose every pixel tells its place: red = x, green = y.
std::unique_ptr<ISharedImage> MakePlaceImage() {
    // Coordinates are stored plus one: pixel (0, 0) is 0xFF010107 and pixel (9, 9) is 0xFF0A0A07.
    // No pixel is 0, the value of an untouched target, so drawn and undrawn places can be told
    // apart.
    std::vector<std::uint32_t> words;
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 10; ++x)
            words.push_back(0xFF000000 | (x + 1) << 16 | (y + 1) << 8 | 0x07);
    return MakeTestImage(10, 10, words);
}

std::uint32_t WordOfTarget(const std::vector<std::uint32_t>& words, int width, int x, int y) {
    // The words lie row after row from the top, so width must be that of the bitmap they were read
    // from. The cast comes before the product, which is thus computed as std::size_t.
    return words[static_cast<std::size_t>(y) * width + x];
}

// The part starts 5 pixels outside the image on the left and at the top. Clipping makes it {0, 0,
// 10, 10}, and the destination stays at (7, 8) instead of moving on to (12, 13).
TEST(ImageOperationsTest, APartIsClippedToTheImageWithoutMovingTheDestination) {
    const auto image = MakePlaceImage();
    // -1 stands for the form without an opacity. The same value is expected in the recorded call,
    // so the test also shows that the plain copy was used and not a blend.
    for (const int opacity : {-1, 255}) {
        SCOPED_TRACE(opacity);
        SRecordingTarget target(30, 30);
        if (opacity < 0)
            DrawImagePart(*image, *target.surface, {-5, -5, 20, 20}, {7, 8});
        else
            DrawImagePart(*image, *target.surface, {-5, -5, 20, 20}, {7, 8}, opacity);
        const SDrawCall expected{SDrawCall::EKind::Image, image->GetHandle(), {0, 0, 10, 10}, {7, 8, 10, 10}, opacity};
        EXPECT_EQ(target.surface->calls, std::vector<SDrawCall>{expected});
        const auto words = WordsOf(target.bitmap.GetHandle());
        // The 10 x 10 image covers x from 7 to 16 and y from 8 to 17. The first two checks are its
        // opposite corners, the next two lie one pixel beyond its right and left edges.
        EXPECT_EQ(WordOfTarget(words, 30, 7, 8), 0xFF010107u);
        EXPECT_EQ(WordOfTarget(words, 30, 16, 17), 0xFF0A0A07u);
        EXPECT_EQ(WordOfTarget(words, 30, 17, 17), 0u);
        EXPECT_EQ(WordOfTarget(words, 30, 6, 8), 0u);
    }
}

// The surface forms draw through a surface on the bitmap, as a paint would.
template <class TDraw> void OnSurfaceOf(IBitmap& bitmap, TDraw draw) {
    // The surface is gone when this function returns, so the drawing is finished before the caller
    // reads the words of the bitmap.
    const std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    draw(*surface);
}

TEST(ImageOperationsTest, WholeImagesAreCopiedOrBlendedAtTheOrigin) {
    // Red 64 at alpha 128, premultiplied, over opaque blue.
    const auto image = MakeTestImage(2, 2, 0x80400000u);
    const std::uint32_t blue = 0xFF0000FF;
    const std::uint32_t blended = 0xFF40007F; // alpha 128 + 127, blue 255 x 127 / 255
    struct SCase {
        const char* name;
        void (*draw)(const ISharedImage&, IBitmap&);
        std::uint32_t expected;
    };
    // Without an opacity the words are copied as they are, alpha 128 included, and the blue below
    // is lost. With opacity 255 the image's own alpha still counts: red 0x40 is already
    // premultiplied and is added unscaled to the remaining blue 0x7F.
    const SCase cases[] = {
        {"DrawImageAt copy",
         [](const ISharedImage& i, IBitmap& b) { OnSurfaceOf(b, [&](IDrawSurface& s) { DrawImageAt(i, s); }); },
         0x80400000u},
        {"DrawImageAt blend",
         [](const ISharedImage& i, IBitmap& b) { OnSurfaceOf(b, [&](IDrawSurface& s) { DrawImageAt(i, s, 255); }); },
         blended},
        {"CopyImageToBitmap copy", [](const ISharedImage& i, IBitmap& b) { CopyImageToBitmap(i, b); }, 0x80400000u},
        {"CopyImageToBitmap blend", [](const ISharedImage& i, IBitmap& b) { CopyImageToBitmap(i, b, 255); }, blended},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One pixel larger than the image each way, so that (2, 2) shows whether drawing stays
        // within the image.
        CDIBBitmap bitmap({3, 3}, 32);
        auto* pixels = static_cast<std::uint32_t*>(bitmap.GetBits());
        for (int index = 0; index < 9; ++index)
            pixels[index] = blue;
        c.draw(*image, bitmap);
        const auto words = WordsOf(bitmap.GetHandle());
        EXPECT_EQ(WordOfTarget(words, 3, 0, 0), c.expected);
        EXPECT_EQ(WordOfTarget(words, 3, 1, 1), c.expected);
        EXPECT_EQ(WordOfTarget(words, 3, 2, 2), blue) << "outside the image";
    }
}

TEST(ImageOperationsTest, APixelOutsideTheBitmapIsBlack) {
    CDIBBitmap bitmap({4, 2}, 32);
    auto* pixels = static_cast<std::uint32_t*>(bitmap.GetBits());
    for (int index = 0; index < 8; ++index)
        pixels[index] = 0xFF102030;
    EXPECT_EQ(GetImagePixel(bitmap, {3, 1}), CColor(0x10, 0x20, 0x30));
    // Each point lies one step beyond one of the four sides. The check above reads (3, 1), the
    // last pixel inside.
    for (const C2DPoint point : {C2DPoint{4, 0}, C2DPoint{-1, 0}, C2DPoint{0, 2}, C2DPoint{0, -1}})
        EXPECT_EQ(GetImagePixel(bitmap, point), CColor()) << point.x << ", " << point.y;
    // In an empty bitmap even (0, 0) is outside, so no pixel may be read.
    EXPECT_EQ(GetImagePixel(CDIBBitmap({0, 0}, 32), {0, 0}), CColor());
}

TEST(ImageOperationsTest, TheAlphaMaskIsWhiteWhereTheImageIsOpaque) {
    // Alpha 0 on the left half, 255 on the right; the colours must not matter.
    std::vector<std::uint32_t> words;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            words.push_back(x < 4 ? 0x00000000u : 0xFF000000u | static_cast<std::uint32_t>(x * 20));
    // The opaque half has blue values from 80 at x = 4 to 140 at x = 7. All of them must give
    // white, since the mask follows alpha and not brightness.
    const auto image = MakeTestImage(8, 4, words);
    const std::unique_ptr<ISharedBitmap> mask(MakeAlphaMask(*image));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetBitsPerPixel(), 1);
    EXPECT_EQ(mask->GetSize(), (Orvik::Core::C2DSize{8, 4}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(GetImagePixel(*mask, {x, y}), x < 4 ? CColor(0, 0, 0) : CColor(255, 255, 255)) << x << ", " << y;
}

TEST(ImageOperationsTest, TheMaskBrightnessBecomesAlphaAndScalesTheColours) {
    const auto image = MakeTestImage(4, 1, 0xFFC86432u); // red 200, green 100, blue 50
    // The word expected for the image colour at mask brightness d: alpha is d, and each colour is
    // multiplied by d and divided by 255, rounded down. For d = 51 this gives 40, 20 and 10, so
    // the word is 0x3328140A.
    const auto Combined = [](std::uint32_t d) {
        return d << 24 | 200 * d / 255 << 16 | 100 * d / 255 << 8 | 50 * d / 255;
    };
    // Greys of brightness 0, 51, 128 and 255. The two ends must give a zero word and the unchanged
    // image colour.
    const auto mask = MakeTestImage(4, 1, {0xFF000000u, 0xFF333333u, 0xFF808080u, 0xFFFFFFFFu});
    const std::unique_ptr<ISharedImage> result(CombineImageWithMask(*image, *mask));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(WordsOf(result->GetHandle()), (std::vector<std::uint32_t>{0, Combined(51), Combined(128), 0xFFC86432u}));
    EXPECT_EQ(result->GetReferenceCount(), 1) << "only the caller holds the pixels";

    // The brightness weighs green twice: (blue + 2 green + red) / 4.
    const auto tinted = MakeTestImage(1, 1, 0xFF10C840u);
    const std::unique_ptr<ISharedImage> weighed(CombineImageWithMask(*image, *tinted));
    // Red 16, green 200 and blue 64 give (64 + 400 + 16) / 4 = 120. A plain average of the three
    // would give 93, so the weights matter here.
    EXPECT_EQ(WordsOf(weighed->GetHandle()).front(), Combined((0x40 + 2 * 0xC8 + 0x10) >> 2));

    // A smaller mask leaves the rest transparent black; a larger one is cut to the image.
    const auto small = MakeTestImage(2, 1, 0xFFFFFFFFu);
    const std::unique_ptr<ISharedImage> cut(CombineImageWithMask(*image, *small));
    // The white mask covers the first two pixels, which keep their full colour; the other two have
    // no mask and become zero words.
    EXPECT_EQ(WordsOf(cut->GetHandle()), (std::vector<std::uint32_t>{0xFFC86432u, 0xFFC86432u, 0, 0}));
    const auto large = MakeTestImage(6, 3, 0xFF808080u);
    const std::unique_ptr<ISharedImage> cropped(CombineImageWithMask(*image, *large));
    // The result takes its size from the image: of the 6 x 3 mask, the first four pixels of the
    // top row are used.
    EXPECT_EQ(cropped->GetSize(), (Orvik::Core::C2DSize{4, 1}));
    EXPECT_EQ(WordsOf(cropped->GetHandle()), std::vector<std::uint32_t>(4, Combined(128)));
}

} // namespace
