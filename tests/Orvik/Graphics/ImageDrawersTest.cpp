// Tests of the image graphics: the part of the current image or film-strip frame under the update
// rectangle, their sizes and repaint requests, and the single image drawn as it is, tiled in the
// documented order, or stretched once into a cache.
#include "Orvik/Graphics/ImageDrawers.h"

#include "DibTestSupport.h"
#include "GraphicEventsRecorder.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/Simple2DRegion.h"
#include "RecordingDrawSurface.h"
#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace ImageDrawTest;
using namespace Orvik::Graphics;
using GraphicsTest::CGraphicEventsRecorder;
using GraphicsTest::CRecordingDrawSurface;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;

namespace {

// The word of pixel (x, y) of a coordinate image: red x, green y (each times the step, wrapping at
// 256), blue 7, opaque.
std::uint32_t CoordinateWord(int x, int y, int step = 1) {
    return 0xFF000007u | static_cast<std::uint32_t>(x * step & 0xFF) << 16 |
           static_cast<std::uint32_t>(y * step & 0xFF) << 8;
}

std::unique_ptr<ISharedImage> MakeCoordinateImage(int width, int height, int step = 1) {
    std::vector<std::uint32_t> words;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words.push_back(CoordinateWord(x, y, step));
    return MakeTestImage(width, height, words);
}

// A 32-bit mask that is black but for one white pixel.
std::unique_ptr<CDIBBitmap> MakeOnePixelMask(int width, int height, int x, int y) {
    auto mask = std::make_unique<CDIBBitmap>(C2DSize{width, height}, 32);
    mask->Clear();
    static_cast<std::uint32_t*>(mask->GetBits())[(height - 1 - y) * width + x] = 0xFFFFFFFFu;
    return mask;
}

// One strip in position 0, sized.
void LoadStrip(CMultiFilmStripDrawer& drawer, const ISharedImage& strip, const ISharedBitmap* mask, bool vertical,
               int frames) {
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetImage(0, strip, mask);
    drawer.SetVertical(vertical);
    drawer.SetFrameCount(frames);
    drawer.UpdateSize();
}

std::uint32_t WordAt(const CDIBBitmap& bitmap, int x, int y) { return GraphicsTest::ReadDibValue(bitmap, x, y); }

TEST(ImageDrawersTest, TheMultiImageDrawerDrawsTheCurrentImagesPartUnderTheUpdateRectangle) {
    const auto first = MakeTestImage(10, 2, 0xFF0000FFu);
    const auto second = MakeCoordinateImage(3, 8);
    CMultiImageDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, *first, nullptr);
    drawer.GetCatalog().SetAlphaImage(1, *second, nullptr);
    EXPECT_EQ(drawer.GetMaxImageSize(), (C2DSize{10, 8}));
    CGraphicEventsRecorder events(drawer);
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), (C2DSize{10, 8}));
    EXPECT_EQ(events.sizeChanges, 1);

    drawer.SetCurrentImage(1);
    drawer.SetCurrentImage(1);
    EXPECT_EQ(events.redraws, std::vector<C2DRectangle>{C2DRectangle(0, 0, 10, 8)}) << "once, on the change";
    EXPECT_TRUE(drawer.IsTransparent());
    SRecordingTarget target(12, 12);
    const CSimple2DRegion region(C2DRectangle{1, 2, 2, 3});
    drawer.Draw(*target.surface, &region);
    EXPECT_EQ(
        target.surface->calls,
        (std::vector<SDrawCall>{{SDrawCall::EKind::Image, second->GetHandle(), {1, 2, 2, 3}, {1, 2, 2, 3}, 255}}));
    EXPECT_EQ(WordAt(target.bitmap, 1, 2), 0xFF010207u);
    EXPECT_EQ(WordAt(target.bitmap, 2, 4), 0xFF020407u);
    EXPECT_EQ(WordAt(target.bitmap, 0, 2), 0u);
    EXPECT_EQ(WordAt(target.bitmap, 1, 5), 0u);
    EXPECT_TRUE(drawer.HitTest({2, 7}));
    EXPECT_FALSE(drawer.HitTest({3, 0})) << "the current image is 3 wide";

    drawer.SetCurrentImage(2);
    EXPECT_TRUE(drawer.IsTransparent()) << "an empty position";
    EXPECT_FALSE(drawer.HitTest({0, 0}));
    target.surface->calls.clear();
    drawer.Draw(*target.surface, nullptr);
    EXPECT_TRUE(target.surface->calls.empty());
    drawer.SetCurrentImage(0);
    EXPECT_FALSE(drawer.IsTransparent());
    drawer.Draw(*target.surface, nullptr);
    EXPECT_EQ(target.surface->calls,
              (std::vector<SDrawCall>{{SDrawCall::EKind::Image, first->GetHandle(), {0, 0, 10, 2}, {0, 0, 10, 2}, -1}}))
        << "the whole area, clipped to the image";
}

TEST(ImageDrawersTest, AHorizontalFilmStripShowsOneFrameOfItsWidth) {
    const auto strip = MakeCoordinateImage(500, 40);
    const auto mask = MakeOnePixelMask(500, 40, 310, 10);
    CMultiFilmStripDrawer drawer;
    LoadStrip(drawer, *strip, mask.get(), false, 5);
    EXPECT_EQ(drawer.GetSize(), (C2DSize{100, 40}));
    CGraphicEventsRecorder events(drawer);
    drawer.SetFrame(3);
    drawer.SetFrame(3);
    EXPECT_EQ(events.redraws.size(), 1u);
    SRecordingTarget target(100, 40);
    drawer.Draw(*target.surface, nullptr);
    EXPECT_EQ(target.surface->calls,
              (std::vector<SDrawCall>{
                  {SDrawCall::EKind::Image, strip->GetHandle(), {300, 0, 100, 40}, {0, 0, 100, 40}, -1}}));
    EXPECT_EQ(WordAt(target.bitmap, 0, 0), 0xFF2C0007u) << "column 300 (red 300 & 255)";
    EXPECT_EQ(WordAt(target.bitmap, 99, 39), 0xFF8F2707u) << "column 399, row 39";
    EXPECT_TRUE(drawer.HitTest({10, 10})) << "image point (310, 10)";
    EXPECT_FALSE(drawer.HitTest({11, 10}));
    drawer.SetFrame(0);
    EXPECT_FALSE(drawer.HitTest({10, 10}));
}

TEST(ImageDrawersTest, AFilmStripFrameStartsAtItsShareOfTheStrip) {
    struct SCase {
        const char* name;
        C2DSize image;
        bool vertical;
        int frames;
        int frame;
        C2DSize size;
        const char* draw;
    };
    const SCase cases[] = {
        {"stacked", {30, 122}, true, 4, 2, {30, 30}, "DrawImage(0, 61, 0, 0, 30, 30)"},
        // 60000 x 49999 passes the int range.
        {"many frames", {60000, 1}, false, 50000, 49999, {1, 1}, "DrawImage(59998, 0, 0, 0, 1, 1)"},
        // A skin's frame count of 0 (or less) counts as 1.
        {"no frames", {60, 10}, false, 0, 0, {60, 10}, "DrawImage(0, 0, 0, 0, 60, 10)"},
        {"negative frames", {60, 10}, true, -3, 1, {60, 10}, "DrawImage(0, 10, 0, 0, 60, 0)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto strip = MakeCoordinateImage(c.image.width, c.image.height);
        CMultiFilmStripDrawer drawer;
        LoadStrip(drawer, *strip, nullptr, c.vertical, c.frames);
        EXPECT_EQ(drawer.GetFrameCount(), c.frames < 1 ? 1 : c.frames);
        EXPECT_EQ(drawer.GetSize(), c.size);
        drawer.SetFrame(c.frame);
        CRecordingDrawSurface surface;
        drawer.Draw(surface, nullptr);
        EXPECT_EQ(surface.GetLog(), std::vector<std::string>{c.draw});
    }
}

TEST(ImageDrawersTest, AFilmStripRepaintsOnlyWhenTheShownBitmapChanges) {
    const auto strip = MakeCoordinateImage(20, 10);
    const std::unique_ptr<ISharedImage> sameStrip(strip->CreateSharedCopy());
    const auto other = MakeCoordinateImage(20, 10);
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, *strip, nullptr);
    drawer.GetCatalog().SetAlphaImage(1, *sameStrip, nullptr);
    drawer.GetCatalog().SetImage(2, *other, nullptr);
    CGraphicEventsRecorder events(drawer);
    drawer.SetCurrentImage(1);
    EXPECT_EQ(drawer.GetCurrentImage(), 1);
    EXPECT_TRUE(events.redraws.empty()) << "the same bitmap";
    drawer.SetCurrentImage(2);
    EXPECT_EQ(events.redraws.size(), 1u);
    drawer.SetCurrentImage(5);
    EXPECT_EQ(events.redraws.size(), 2u) << "to an empty position";
}

TEST(ImageDrawersTest, ANormalImageDrawsThePartUnderTheUpdateRectangle) {
    const auto image = MakeCoordinateImage(10, 10);
    CImageGraphics graphic;
    CGraphicEventsRecorder events(graphic);
    graphic.SetImage(*image, nullptr);
    EXPECT_TRUE(events.redraws.empty()) << "SetImage does not invalidate";
    graphic.UpdateSize();
    EXPECT_EQ(graphic.GetSize(), (C2DSize{10, 10}));
    EXPECT_FALSE(graphic.IsTransparent());
    const CSimple2DRegion region(C2DRectangle{4, 5, 3, 2});
    SRecordingTarget target(10, 10);
    graphic.Draw(*target.surface, &region);
    EXPECT_EQ(target.surface->calls,
              (std::vector<SDrawCall>{{SDrawCall::EKind::Image, image->GetHandle(), {4, 5, 3, 2}, {4, 5, 3, 2}, -1}}));
    EXPECT_EQ(WordAt(target.bitmap, 4, 5), 0xFF040507u);
    EXPECT_EQ(WordAt(target.bitmap, 6, 6), 0xFF060607u);
    EXPECT_EQ(WordAt(target.bitmap, 7, 6), 0u);
    EXPECT_TRUE(graphic.HitTest({9, 9}));
    EXPECT_FALSE(graphic.HitTest({10, 9}));

    graphic.SetAlphaImage(*image, nullptr);
    EXPECT_TRUE(graphic.IsTransparent());
    EXPECT_TRUE(events.redraws.empty()) << "SetAlphaImage does not invalidate";
    graphic.SetDisplayMode(CImageGraphics::Repeat);
    graphic.SetDisplayMode(CImageGraphics::Repeat);
    EXPECT_EQ(events.redraws, std::vector<C2DRectangle>{C2DRectangle(0, 0, 10, 10)});
}

TEST(ImageDrawersTest, ARepeatedImageIsTiledFromTheOriginRowByRow) {
    // Steps of 25, so that a person looking at the saved picture sees each tile's gradient.
    const auto image = MakeCoordinateImage(10, 10, 25);
    CImageGraphics graphic;
    graphic.SetImage(*image, nullptr);
    graphic.SetDisplayMode(CImageGraphics::Repeat);
    graphic.SetSize({40, 20});
    const CSimple2DRegion region(C2DRectangle{15, 5, 20, 10});
    CRecordingDrawSurface surface;
    graphic.Draw(surface, &region);
    // A tile this small is drawn from a block of 13 x 13 tiles, which covers the whole update area.
    EXPECT_EQ(surface.GetLog(), (std::vector<std::string>{"DrawImage(15, 5, 15, 5, 20, 10)"}));
    // The pixels: every point shows the image point of its coordinates modulo 10.
    SRecordingTarget target(40, 20);
    graphic.Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "image-graphics-repeat", 8);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{13, 4}, std::pair{29, 19}, std::pair{39, 10}})
        EXPECT_EQ(WordAt(target.bitmap, x, y), CoordinateWord(x % 10, y % 10, 25)) << x << ", " << y;

    // The hit test takes the point modulo the image size.
    const auto mask = MakeOnePixelMask(10, 10, 3, 4);
    graphic.SetImage(*image, mask.get());
    EXPECT_TRUE(graphic.HitTest({23, 14}));
    EXPECT_TRUE(graphic.HitTest({3, 4}));
    EXPECT_FALSE(graphic.HitTest({24, 14}));
    EXPECT_TRUE(graphic.HitTest({-7, -6})) << "tiles continue before the origin";
}

TEST(ImageDrawersTest, AStretchedImageIsDrawnIntoTheCacheOnlyWhenTheImageOrTheSizeChanges) {
    CDIBBitmap pixels({2, 2}, 32);
    const auto Fill = [&pixels](std::uint32_t word) {
        for (int index = 0; index < 4; ++index)
            static_cast<std::uint32_t*>(pixels.GetBits())[index] = word;
    };
    Fill(0xFF112233u);
    const std::unique_ptr<ISharedImage> image(pixels.CreateSharedImage());
    CImageGraphics graphic;
    graphic.SetImage(*image, nullptr);
    graphic.SetDisplayMode(CImageGraphics::Stretch);
    graphic.SetSize({8, 6});
    SRecordingTarget target(8, 6);
    graphic.Draw(*target.surface, nullptr);
    EXPECT_EQ(WordAt(target.bitmap, 7, 5), 0xFF112233u);
    ASSERT_EQ(target.surface->calls.size(), 1u);
    EXPECT_EQ(target.surface->calls[0].opacity, -1) << "an opaque image is copied";
    EXPECT_EQ(target.surface->calls[0].source, (C2DRectangle{0, 0, 8, 6}));

    // Pixels changed behind the cache's back stay unseen until SetImage or a new size.
    Fill(0xFF445566u);
    graphic.Draw(*target.surface, nullptr);
    EXPECT_EQ(WordAt(target.bitmap, 7, 5), 0xFF112233u);
    graphic.SetImage(*image, nullptr);
    graphic.Draw(*target.surface, nullptr);
    EXPECT_EQ(WordAt(target.bitmap, 7, 5), 0xFF445566u);
    Fill(0xFF778899u);
    graphic.SetSize({8, 5});
    graphic.Draw(*target.surface, nullptr);
    EXPECT_EQ(WordAt(target.bitmap, 7, 4), 0xFF778899u);

    // An image with alpha is blended; the update rectangle's part only.
    graphic.SetAlphaImage(*image, nullptr);
    target.surface->calls.clear();
    const CSimple2DRegion region(C2DRectangle{1, 2, 3, 1});
    graphic.Draw(*target.surface, &region);
    ASSERT_EQ(target.surface->calls.size(), 1u);
    EXPECT_EQ(target.surface->calls[0].opacity, 255);
    EXPECT_EQ(target.surface->calls[0].source, (C2DRectangle{1, 2, 3, 1}));
    EXPECT_EQ(target.surface->calls[0].destination, (C2DRectangle{1, 2, 3, 1}));
    EXPECT_TRUE(graphic.HitTest({100, -100})) << "the whole area hits";

    // An update rectangle reaching past the graphic blends the part that lies on it.
    Fill(0x80402010u);
    graphic.SetAlphaImage(*image, nullptr);
    for (int index = 0; index < 48; ++index)
        static_cast<std::uint32_t*>(target.bitmap.GetBits())[index] = 0;
    const CSimple2DRegion wide(C2DRectangle{-2, -2, 20, 20});
    graphic.Draw(*target.surface, &wide);
    EXPECT_EQ(WordAt(target.bitmap, 0, 0), 0x80402010u);
    EXPECT_EQ(WordAt(target.bitmap, 7, 4), 0x80402010u);
    EXPECT_EQ(WordAt(target.bitmap, 7, 5), 0u) << "below the graphic";
}

TEST(ImageDrawersTest, AStretchedGraphicWithoutImageOrCacheDrawsNothingOfAnImage) {
    // No image: nothing of an image reaches the target, and every point hits.
    CImageGraphics empty;
    empty.SetDisplayMode(CImageGraphics::Stretch);
    empty.SetSize({4, 4});
    SRecordingTarget target(4, 4);
    for (int index = 0; index < 16; ++index)
        static_cast<std::uint32_t*>(target.bitmap.GetBits())[index] = 0xFF0000FFu;
    empty.Draw(*target.surface, nullptr);
    EXPECT_EQ(GraphicsTest::NonZeroDibValues(target.bitmap).size(), 16u);
    EXPECT_EQ(WordAt(target.bitmap, 2, 2), 0xFF0000FFu);
    EXPECT_TRUE(empty.HitTest({1, 1}));

    // An image but a 0 x 0 graphic: the cache has no pixels and no surface; nothing is drawn, and
    // the cache is made as soon as there is a size.
    const auto image = MakeTestImage(2, 2, 0xFF445566u);
    CImageGraphics graphic;
    graphic.SetImage(*image, nullptr);
    graphic.SetDisplayMode(CImageGraphics::Stretch);
    target.surface->calls.clear();
    graphic.Draw(*target.surface, nullptr);
    EXPECT_TRUE(graphic.HitTest({0, 0}));
    EXPECT_TRUE(target.surface->calls.empty());
    graphic.SetSize({4, 4});
    graphic.Draw(*target.surface, nullptr);
    EXPECT_EQ(WordAt(target.bitmap, 3, 3), 0xFF445566u);
}

// The old way of tiling, one draw of the whole image per tile, as the reference for the pixels.
void DrawEveryTile(IDrawSurface& surface, const ISharedImage& image, bool blended, const C2DSize& area) {
    const C2DSize tile = image.GetSize();
    for (int y = 0; y < area.height; y += tile.height)
        for (int x = 0; x < area.width; x += tile.width) {
            if (blended)
                surface.DrawImage(image, {0, 0}, {x, y}, tile, 255);
            else
                surface.DrawImage(image, {0, 0}, {x, y}, tile);
        }
}

void FillWords(CDIBBitmap& bitmap, std::uint32_t word) {
    const C2DSize size = bitmap.GetSize();
    auto* pixels = static_cast<std::uint32_t*>(bitmap.GetBits());
    std::fill(pixels, pixels + static_cast<std::size_t>(size.width) * size.height, word);
}

// A one-pixel image repeated over the largest cell a skin may give costs a few thousand draws,
// not one per pixel, and still covers everything.
TEST(ImageDrawersTest, ATinyTileRepeatedOverAHugeAreaTakesABoundedNumberOfDraws) {
    const auto image = MakeTestImage(1, 1, 0xFF336699u);
    CImageGraphics graphic;
    graphic.SetImage(*image, nullptr);
    graphic.SetDisplayMode(CImageGraphics::Repeat);
    graphic.SetSize({8192, 8192});
    SRecordingTarget target(300, 200);
    graphic.Draw(*target.surface, nullptr);

    const int perSide = 8192 / CImageGraphics::kMinTileBlock;
    EXPECT_EQ(target.surface->calls.size(), static_cast<std::size_t>(perSide * perSide));
    ASSERT_FALSE(target.surface->calls.empty());
    const HBITMAP block = target.surface->calls.front().handle;
    EXPECT_NE(block, image->GetHandle());
    // Row by row from the origin, each draw a whole block.
    const int side = CImageGraphics::kMinTileBlock;
    EXPECT_EQ(target.surface->calls[0],
              (SDrawCall{SDrawCall::EKind::Image, block, {0, 0, side, side}, {0, 0, side, side}, -1}));
    EXPECT_EQ(target.surface->calls[1].destination, C2DRectangle(side, 0, side, side));
    EXPECT_EQ(target.surface->calls[static_cast<std::size_t>(perSide)].destination, C2DRectangle(0, side, side, side));
    for (const std::uint32_t word : WordsOf(target.bitmap.GetHandle()))
        ASSERT_EQ(word, 0xFF336699u);

    // The block is made once per image: the next paint draws from the same one.
    target.surface->calls.clear();
    graphic.Draw(*target.surface, nullptr);
    EXPECT_EQ(target.surface->calls.front().handle, block);
    graphic.SetImage(*MakeTestImage(1, 1, 0xFF000000u), nullptr);
    target.surface->calls.clear();
    graphic.Draw(*target.surface, nullptr);
    EXPECT_EQ(WordAt(target.bitmap, 299, 199), 0xFF000000u) << "a new image makes a new block";
}

// Tiling from the block paints the pixels that a draw per tile painted, copied or blended over a
// background, also for an update area that starts inside a tile and tiles larger than the block.
TEST(ImageDrawersTest, TilingFromTheBlockPaintsTheSamePixelsAsADrawPerTile) {
    // A 3 x 2 pattern of premultiplied words, half of them translucent.
    const std::vector<std::uint32_t> pattern = {0xFFFF0000u, 0x80400000u, 0xFF00FF00u,
                                                0x40002000u, 0xFF0000FFu, 0x00000000u};
    struct SCase {
        C2DSize tile;
        bool blended;
    };
    for (const SCase& c : {SCase{{3, 2}, false}, SCase{{3, 2}, true}, SCase{{150, 1}, true}}) {
        std::vector<std::uint32_t> words;
        for (int y = 0; y < c.tile.height; ++y)
            for (int x = 0; x < c.tile.width; ++x)
                words.push_back(pattern[static_cast<std::size_t>((y % 2) * 3 + x % 3)]);
        const auto image = MakeTestImage(c.tile.width, c.tile.height, words);
        CImageGraphics graphic;
        if (c.blended)
            graphic.SetAlphaImage(*image, nullptr);
        else
            graphic.SetImage(*image, nullptr);
        graphic.SetDisplayMode(CImageGraphics::Repeat);
        const C2DSize size{400, 300};
        graphic.SetSize(size);
        SRecordingTarget tiled(size.width, size.height);
        SRecordingTarget reference(size.width, size.height);
        FillWords(tiled.bitmap, 0x80402010u);
        FillWords(reference.bitmap, 0x80402010u);
        const C2DRectangle area{7, 5, 380, 290};
        const CSimple2DRegion region(area);
        graphic.Draw(*tiled.surface, &region);
        DrawEveryTile(*reference.surface, *image, c.blended, size);
        if (c.blended && c.tile.width == 3)
            GraphicsTest::SaveDibForViewing(tiled.bitmap, "image-graphics-repeat-block", 2);

        EXPECT_LE(tiled.surface->calls.size(), 16u) << c.tile.width;
        const std::vector<std::uint32_t> painted = WordsOf(tiled.bitmap.GetHandle());
        const std::vector<std::uint32_t> expected = WordsOf(reference.bitmap.GetHandle());
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
                const std::size_t at = static_cast<std::size_t>(y) * size.width + x;
                ASSERT_EQ(painted[at], inside ? expected[at] : 0x80402010u) << c.tile.width << ": " << x << ", " << y;
            }
    }
}

} // namespace
