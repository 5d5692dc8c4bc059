// Tests of the image group box: the layout of the nine parts, which runs on size changes only,
// the transparency rules, the hit test in a part's own coordinates, the drawing part by part with
// its tiling, clipped to the update region, the bounded tiling of a tiny image over a huge box,
// and the hosted widget.
#include "Orvik/DataModel/GUIWidgets/ImageGroupBox.h"

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/Simple2DRegion.h"

#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/DibTestSupport.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"
#include "Orvik/Graphics/RecordingDrawSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CGUIImageGroupBox;
using Orvik::DataModel::GUIWidgets::CImageGroupBoxGraphics;
using Orvik::Graphics::ISharedImage;

namespace {

// A 32-bit image whose pixel (x, y) is pixel(x, y) (0xAARRGGBB, premultiplied).
std::unique_ptr<ISharedImage> MakeImage(const C2DSize& size, const std::function<std::uint32_t(int, int)>& pixel) {
    Orvik::Graphics::CDIBBitmap bitmap(size, 32);
    auto* bits = static_cast<std::uint32_t*>(bitmap.GetBits());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            bits[(size.height - 1 - y) * size.width + x] = pixel(x, y);
    return std::unique_ptr<ISharedImage>(bitmap.CreateSharedImage());
}

std::unique_ptr<ISharedImage> Solid(const C2DSize& size, std::uint32_t colour) {
    return MakeImage(size, [colour](int, int) { return colour; });
}

// A colour of its own for each part.
std::uint32_t PartColour(int part) {
    return 0xFF000000u | static_cast<std::uint32_t>(0x101010 * (part + 1)) | 0x800000u;
}

// Sets all nine parts opaque: 10 x 10 corners, edges 10 thick, a 10 x 10 centre.
void SetNineParts(CImageGroupBoxGraphics& box) {
    for (int part = 0; part < CImageGroupBoxGraphics::kPartCount; ++part)
        box.SetPartImage(part, *Solid({10, 10}, PartColour(part)), nullptr);
}

} // namespace

TEST(ImageGroupBoxGraphics, LaysTheEdgesAndCentreOutBetweenTheCorners) {
    const struct {
        const char* name;
        C2DSize box;
        int part;
        C2DRectangle expected;
    } cases[] = {
        {"top edge", {100, 60}, CImageGroupBoxGraphics::kTop, {10, 0, 80, 10}},
        {"centre", {100, 60}, CImageGroupBoxGraphics::kCenter, {10, 10, 80, 40}},
        {"right edge", {100, 60}, CImageGroupBoxGraphics::kRight, {90, 10, 10, 40}},
        {"bottom edge", {100, 60}, CImageGroupBoxGraphics::kBottom, {10, 50, 80, 10}},
        {"bottom-right corner", {100, 60}, CImageGroupBoxGraphics::kBottomRight, {90, 50, 10, 10}},
        {"narrow: no top edge", {15, 60}, CImageGroupBoxGraphics::kTop, {10, 0, 0, 10}},
        {"narrow: the corners overlap", {15, 60}, CImageGroupBoxGraphics::kTopRight, {5, 0, 10, 10}},
        {"low: no centre height", {100, 12}, CImageGroupBoxGraphics::kCenter, {10, 10, 80, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CImageGroupBoxGraphics box;
        SetNineParts(box);
        box.SetSize(test.box);
        EXPECT_EQ(box.GetPartRectangle(test.part), test.expected);
    }
}

// A missing image counts as 0 x 0: a lone centre covers the whole box.
TEST(ImageGroupBoxGraphics, LetsALoneCentreCoverTheBox) {
    CImageGroupBoxGraphics box;
    box.SetPartImage(CImageGroupBoxGraphics::kCenter, *Solid({3, 2}, 0xFF102030u), nullptr);
    box.SetSize({100, 60});
    EXPECT_EQ(box.GetPartRectangle(CImageGroupBoxGraphics::kCenter), C2DRectangle(0, 0, 100, 60));
    EXPECT_FALSE(box.IsTransparent());
}

// Setting an image repaints but lays nothing out: the next size change does.
TEST(ImageGroupBoxGraphics, LaysOutOnSizeChangesOnly) {
    CImageGroupBoxGraphics box;
    box.SetSize({100, 60});
    GraphicsTest::CGraphicEventsRecorder events(box);
    SetNineParts(box);
    EXPECT_EQ(events.redraws.size(), 9u);
    EXPECT_EQ(events.redraws.back(), C2DRectangle(0, 0, 100, 60));
    EXPECT_EQ(box.GetPartRectangle(CImageGroupBoxGraphics::kTop), C2DRectangle(0, 0, 100, 0));
    box.SetSize({100, 61});
    box.SetSize({100, 60});
    EXPECT_EQ(box.GetPartRectangle(CImageGroupBoxGraphics::kTop), C2DRectangle(10, 0, 80, 10));
}

TEST(ImageGroupBoxGraphics, IsOpaqueOnlyForWholeRowsAndColumnsOfOpaqueImages) {
    enum EFill { kEmpty, kOpaque, kAlpha };
    const struct {
        const char* name;
        EFill parts[9];
        bool transparent;
    } cases[] = {
        {"all empty", {}, true},
        {"a lone opaque centre", {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kOpaque}, false},
        {"a lone alpha centre", {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kAlpha}, true},
        {"all nine opaque", {kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque}, false},
        {"one corner missing", {kEmpty, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque}, true},
        {"one edge with alpha", {kOpaque, kOpaque, kOpaque, kOpaque, kAlpha, kOpaque, kOpaque, kOpaque, kOpaque}, true},
        {"a frame without centre",
         {kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kOpaque, kEmpty},
         true},
        {"top row and centre column only",
         {kOpaque, kOpaque, kEmpty, kEmpty, kOpaque, kEmpty, kEmpty, kOpaque, kOpaque},
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CImageGroupBoxGraphics box;
        for (int part = 0; part < CImageGroupBoxGraphics::kPartCount; ++part) {
            if (test.parts[part] == kOpaque)
                box.SetPartImage(part, *Solid({4, 4}, 0xFF808080u), nullptr);
            else if (test.parts[part] == kAlpha)
                box.SetPartAlphaImage(part, *Solid({4, 4}, 0xFF808080u), nullptr);
        }
        box.SetSize({40, 40});
        EXPECT_EQ(box.IsTransparent(), test.transparent);
    }
}

// A point in the bottom-right corner asks that corner's image at the point minus its position:
// its hit mask is white on its left half only.
TEST(ImageGroupBoxGraphics, HitTestsAPartInItsOwnCoordinates) {
    CImageGroupBoxGraphics box;
    Orvik::Graphics::CDIBBitmap mask({10, 10}, 32);
    auto* bits = static_cast<std::uint32_t*>(mask.GetBits());
    for (int i = 0; i < 100; ++i)
        bits[i] = i % 10 < 5 ? 0xFFFFFFFFu : 0xFF000000u;
    box.SetPartImage(CImageGroupBoxGraphics::kBottomRight, *Solid({10, 10}, 0xFF0000FFu), &mask);
    box.SetSize({100, 60});
    EXPECT_TRUE(box.HitTest({92, 55}));
    EXPECT_FALSE(box.HitTest({97, 55}));
    EXPECT_FALSE(box.HitTest({50, 30})); // the empty centre
    EXPECT_FALSE(box.HitTest({100, 60}));
}

// Each part shows its image where the layout puts it; the centre tiles its 3 x 2 pattern from its
// own corner across the whole box, past the tiling block.
TEST(ImageGroupBoxGraphics, DrawsEachPartWhereItLiesAndTilesFromItsCorner) {
    CImageGroupBoxGraphics box;
    SetNineParts(box);
    const auto pattern = [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(0x30 * (x + 1) + 0x60 * y);
    };
    box.SetPartImage(CImageGroupBoxGraphics::kCenter, *MakeImage({3, 2}, pattern), nullptr);
    box.SetSize({300, 200});
    GraphicsTest::SDibTarget target(300, 200, 32);
    box.Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "ImageGroupBox", 2);
    const auto at = [&](int x, int y) { return GraphicsTest::ReadDibValue(target.bitmap, x, y); };
    EXPECT_EQ(at(5, 5), PartColour(CImageGroupBoxGraphics::kTopLeft));
    EXPECT_EQ(at(150, 5), PartColour(CImageGroupBoxGraphics::kTop));
    EXPECT_EQ(at(295, 5), PartColour(CImageGroupBoxGraphics::kTopRight));
    EXPECT_EQ(at(5, 100), PartColour(CImageGroupBoxGraphics::kLeft));
    EXPECT_EQ(at(295, 100), PartColour(CImageGroupBoxGraphics::kRight));
    EXPECT_EQ(at(5, 195), PartColour(CImageGroupBoxGraphics::kBottomLeft));
    EXPECT_EQ(at(150, 195), PartColour(CImageGroupBoxGraphics::kBottom));
    EXPECT_EQ(at(295, 195), PartColour(CImageGroupBoxGraphics::kBottomRight));
    for (int y = 10; y < 190; y += 7)
        for (int x = 10; x < 290; x += 5)
            ASSERT_EQ(at(x, y), pattern((x - 10) % 3, (y - 10) % 2)) << x << ", " << y;
}

// Alpha images blend as they did before tiling went through blocks: a half-covering centre over a
// background keeps the background's share.
TEST(ImageGroupBoxGraphics, BlendsAlphaTilesAsTheImageDoes) {
    CImageGroupBoxGraphics box;
    box.SetPartAlphaImage(CImageGroupBoxGraphics::kCenter, *Solid({1, 1}, 0x80400000u), nullptr);
    box.SetSize({200, 150});
    GraphicsTest::SDibTarget target(200, 150, 32);
    target.surface->SetFillColor({0, 0, 254});
    target.surface->FillRectangle({0, 0, 200, 150});
    box.Draw(*target.surface, nullptr);
    Orvik::Graphics::CImageGraphics reference;
    reference.SetAlphaImage(*Solid({1, 1}, 0x80400000u), nullptr);
    reference.SetSize({1, 1});
    GraphicsTest::SDibTarget expected(1, 1, 32);
    expected.surface->SetFillColor({0, 0, 254});
    expected.surface->FillRectangle({0, 0, 1, 1});
    reference.Draw(*expected.surface, nullptr);
    for (int y : {0, 77, 149})
        for (int x : {0, 130, 199})
            EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, x, y),
                      GraphicsTest::ReadDibValue(expected.bitmap, 0, 0));
}

TEST(ImageGroupBoxGraphics, DrawsOnlyInsideTheUpdateRegion) {
    CImageGroupBoxGraphics box;
    SetNineParts(box);
    box.SetSize({100, 60});
    GraphicsTest::SDibTarget target(100, 60, 32);
    const Orvik::Graphics::CSimple2DRegion region({5, 5, 20, 10});
    box.Draw(*target.surface, &region);
    for (const auto& [point, value] : GraphicsTest::NonZeroDibValues(target.bitmap)) {
        EXPECT_TRUE(C2DRectangle(5, 5, 20, 10).Contains({point.first, point.second}))
            << point.first << ", " << point.second;
    }
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 5, 5), PartColour(CImageGroupBoxGraphics::kTopLeft));
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 24, 14), PartColour(CImageGroupBoxGraphics::kCenter));
}

// A 1 x 1 centre over 8192 x 8192 costs a blit per tiling block, not per pixel.
TEST(ImageGroupBoxGraphics, BoundsTheTilingWorkOfATinyImageOverAHugeBox) {
    CImageGroupBoxGraphics box;
    box.SetPartImage(CImageGroupBoxGraphics::kCenter, *Solid({1, 1}, 0xFF00FF00u), nullptr);
    box.SetSize({8192, 8192});
    GraphicsTest::CRecordingDrawSurface surface;
    box.Draw(surface, nullptr);
    int blits = 0;
    for (const std::string& line : surface.GetLog())
        blits += line.rfind("DrawImage(", 0) == 0 ? 1 : 0;
    const int blocksPerSide = 8192 / CImageGroupBoxGraphics::kTileBlock;
    EXPECT_EQ(blits, blocksPerSide * blocksPerSide);
}

class ImageGroupBoxWidget : public GUITest::CLightWidgetFixture {};

TEST_F(ImageGroupBoxWidget, ShowsTheFrameAndIsNotMouseSensitive) {
    auto* widget = new CGUIImageGroupBox;
    SetNineParts(widget->GetGroupBoxGraphics());
    widget->SetSize({100, 60});
    Host(widget);
    Capture("ImageGroupBoxWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    const auto colourRef = [](std::uint32_t argb) {
        return static_cast<COLORREF>(RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
    };
    EXPECT_EQ(PixelAt({2, 2}), colourRef(PartColour(CImageGroupBoxGraphics::kTopLeft)));
    EXPECT_EQ(PixelAt({50, 30}), colourRef(PartColour(CImageGroupBoxGraphics::kCenter)));
    EXPECT_EQ(PixelAt({97, 57}), colourRef(PartColour(CImageGroupBoxGraphics::kBottomRight)));
}
