// Tests of the image catalog: positions that are set, grown, shrunk, empty or outside, the two kinds
// of elements, the same-image test and hit tests through masks and image rectangles.
#include "Orvik/Graphics/ImageCatalog.h"

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace ImageDrawTest;
using namespace Orvik::Graphics;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;

namespace {

// A 32-bit mask whose pixels are the given greys, top row first.
std::unique_ptr<CDIBBitmap> MakeGreyMask(int width, int height, const std::vector<std::uint32_t>& greys) {
    // The mask is created at 32 bits per pixel, so each pixel is one 32-bit word and the rows need
    // no padding; the plain width can serve as the row stride below.
    auto mask = std::make_unique<CDIBBitmap>(Orvik::Core::C2DSize{width, height}, 32);
    auto* pixels = static_cast<std::uint32_t*>(mask->GetBits());
    // Rows are stored bottom row first, so row y of the list goes to row height - 1 - y in memory.
    // The multiplication repeats the grey in all three colour bytes: 51 is 0x33 and gives
    // 0xFF333333.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[(height - 1 - y) * width + x] = 0xFF000000u | greys[y * width + x] * 0x010101u;
    return mask;
}

// The image's reference count shows whether the catalog holds it: 1 is the test's own reference,
// and every element made from the image adds one.
TEST(ImageCatalogTest, OnlyPositionsInsideTheCatalogAreFilled) {
    const auto image = MakeTestImage(4, 3, 0xFF112233u);
    CImageCatalog catalog(3);
    catalog.SetImage(3, *image, nullptr);
    EXPECT_EQ(image->GetReferenceCount(), 1) << "position 3 does not exist";
    EXPECT_EQ(catalog.GetImageSize(3), C2DSize());
    catalog.SetCount(4);
    catalog.SetImage(3, *image, nullptr);
    EXPECT_EQ(catalog.GetImageSize(3), (C2DSize{4, 3}));
    EXPECT_EQ(image->GetReferenceCount(), 2);
    // The alpha setter gets the position before the first one, so both setters and both ends of
    // the range are tried.
    catalog.SetAlphaImage(-1, *image, nullptr);
    EXPECT_EQ(image->GetReferenceCount(), 2);

    // Shrinking deletes the elements from the new count on, and growing again gives empty positions.
    catalog.SetImage(1, *image, nullptr);
    // Three holders now: the test, position 3 and position 1.
    EXPECT_EQ(image->GetReferenceCount(), 3);
    catalog.SetCount(2);
    // Position 3 is gone and has given up its reference, while position 1 lies below the new count
    // and keeps its own.
    EXPECT_EQ(image->GetReferenceCount(), 2);
    catalog.SetCount(5);
    EXPECT_EQ(catalog.GetImageSize(3), C2DSize());
    EXPECT_EQ(catalog.GetImageSize(1), (C2DSize{4, 3}));
    // Replacing an element deletes the old one.
    catalog.SetAlphaImage(1, *image, nullptr);
    // The new element adds a reference and the old one drops its own, so the sum stays at 2; a
    // leaked element would leave 3.
    EXPECT_EQ(image->GetReferenceCount(), 2);
}

TEST(ImageCatalogTest, EmptyAndOutsidePositionsAreTransparentAndDrawAndHitNothing) {
    const auto image = MakeTestImage(4, 4, 0xFF112233u);
    CImageCatalog catalog(2);
    catalog.SetImage(0, *image, nullptr);
    SRecordingTarget target(8, 8);
    // With a count of 2, position 1 exists but was never set, 2 is just past the end and -1 lies
    // before the start.
    for (const int index : {1, 2, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(catalog.GetImageSize(index), C2DSize());
        EXPECT_TRUE(catalog.IsTransparent(index));
        catalog.DrawPart(index, *target.surface, {0, 0, 4, 4}, {0, 0});
        EXPECT_FALSE(catalog.HitTest(index, {1, 1}, {0, 0}));
        EXPECT_FALSE(catalog.IsSameImage(0, index));
    }
    EXPECT_TRUE(target.surface->calls.empty());
}

TEST(ImageCatalogTest, NormalElementsCopyAndAlphaElementsBlend) {
    const auto image = MakeTestImage(4, 4, 0xFF112233u);
    CImageCatalog catalog(2);
    catalog.SetImage(0, *image, nullptr);
    catalog.SetAlphaImage(1, *image, nullptr);
    EXPECT_FALSE(catalog.IsTransparent(0));
    EXPECT_TRUE(catalog.IsTransparent(1));
    SRecordingTarget target(8, 8);
    catalog.DrawPart(0, *target.surface, {1, 1, 2, 2}, {5, 6});
    catalog.DrawPart(1, *target.surface, {1, 1, 2, 2}, {5, 6});
    const HBITMAP handle = image->GetHandle();
    // The destination takes its size from the source part, here 2 x 2 at (5, 6). Opacity -1 marks
    // the draw without blending, 255 the blended one at full strength.
    EXPECT_EQ(target.surface->calls,
              (std::vector<SDrawCall>{{SDrawCall::EKind::Image, handle, {1, 1, 2, 2}, {5, 6, 2, 2}, -1},
                                      {SDrawCall::EKind::Image, handle, {1, 1, 2, 2}, {5, 6, 2, 2}, 255}}));
    target.surface->calls.clear();
    // Drawn through the element itself, the whole 4 x 4 image goes to the given point.
    catalog.GetElement(0)->Draw(*target.surface, {2, 3});
    catalog.GetElement(1)->Draw(*target.surface, {2, 3});
    EXPECT_EQ(target.surface->calls,
              (std::vector<SDrawCall>{{SDrawCall::EKind::Image, handle, {0, 0, 4, 4}, {2, 3, 4, 4}, -1},
                                      {SDrawCall::EKind::Image, handle, {0, 0, 4, 4}, {2, 3, 4, 4}, 255}}));
}

TEST(ImageCatalogTest, TheSameImageIsTheSameBitmapHandle) {
    const auto image = MakeTestImage(4, 4, 0xFF112233u);
    const std::unique_ptr<ISharedImage> copy(image->CreateSharedCopy());
    const auto twin = MakeTestImage(4, 4, 0xFF112233u);
    CImageCatalog catalog(3);
    catalog.SetImage(0, *image, nullptr);
    // The copy goes in as an alpha element, so the comparison also has to hold across the two
    // kinds.
    catalog.SetAlphaImage(1, *copy, nullptr);
    catalog.SetImage(2, *twin, nullptr);
    EXPECT_TRUE(catalog.IsSameImage(0, 1));
    EXPECT_FALSE(catalog.IsSameImage(0, 2)) << "equal pixels, another bitmap";
}

TEST(ImageCatalogTest, AMaskHitsFromBrightness51AndOnlyInsideItself) {
    const auto image = MakeTestImage(10, 10, 0xFF112233u);
    // Greys 51 and 50, and a pixel whose brightness (50 + 2 x 52 + 50) / 4 is 51.
    const auto mask = MakeGreyMask(3, 1, {51, 50, 0});
    // Green counts twice: (50 + 104 + 50) / 4 = 51 just hits, whereas a plain average of 50, 52
    // and 50 stays below 51.
    static_cast<std::uint32_t*>(mask->GetBits())[2] = 0xFF323432u;
    CImageCatalog catalog(2);
    catalog.SetImage(0, *image, mask.get());
    EXPECT_TRUE(catalog.HitTest(0, {0, 0}, {0, 0}));
    EXPECT_FALSE(catalog.HitTest(0, {1, 0}, {0, 0}));
    EXPECT_TRUE(catalog.HitTest(0, {2, 0}, {0, 0}));
    EXPECT_FALSE(catalog.HitTest(0, {5, 5}, {0, 0})) << "inside the image, outside the mask";
    EXPECT_TRUE(catalog.HitTest(0, {10, 20}, {10, 20})) << "the point is taken from the origin";
    EXPECT_FALSE(catalog.HitTest(0, {-1, 0}, {0, 0}));

    // Without a mask, the image's rectangle.
    catalog.SetImage(1, *image, nullptr);
    // The last column and row are 9; x = 10 is the first one outside.
    EXPECT_TRUE(catalog.HitTest(1, {9, 9}, {0, 0}));
    EXPECT_FALSE(catalog.HitTest(1, {10, 9}, {0, 0}));
    // 100 - 91 = 9 is still inside, and in the next check 0 - 1 = -1 is not.
    EXPECT_TRUE(catalog.HitTest(1, {100, 100}, {91, 91}));
    EXPECT_FALSE(catalog.HitTest(1, {0, 0}, {1, 0}));
    // The true distance is 4294967295, too large for a 32-bit int and far to the right of the ten
    // columns.
    EXPECT_FALSE(catalog.HitTest(1, {INT32_MAX, 0}, {INT32_MIN, 0})) << "no wrap-around";
}

} // namespace
