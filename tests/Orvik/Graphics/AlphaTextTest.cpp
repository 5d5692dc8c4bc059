// Tests of text on 32-bit bitmap surfaces: the text lands on the pixels where a 24-bit surface puts
// it, with the same colours, and with an alpha that keeps every pixel a valid premultiplied colour
// (transparent where untouched, opaque on an opaque bitmap), cut at the bitmap's edges and clip.
#include "Orvik/Graphics/AlphaTextRenderer.h"
#include "Orvik/Graphics/Font.h"

#include "DibTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using GraphicsTest::ReadDibValue;
using GraphicsTest::SDibTarget;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Graphics::CFont;
using Orvik::Graphics::CTextFormat;
using Orvik::Graphics::IDrawSurface;
using Platform::Desktop::CountGdiObjects;

namespace {

// Draws the same text on a 32-bit and a 24-bit bitmap of this size and uses the 24-bit result as
// the reference for position and colour. A shared checker walks both bitmaps pixel by pixel, tests
// the alpha of the 32-bit one and returns how many pixels the text touched. Further tests cover
// rotated text, a bitmap that is opaque beforehand, text wholly outside the bitmap, and the GDI
// objects left after drawing.
constexpr int kAlphaTextWidth = 48;
constexpr int kAlphaTextHeight = 28;

std::unique_ptr<CFont> MakeAlphaTextFont(float angle = 0.0f) {
    Orvik::Graphics::CFontDescription description;
    description.SetName("DejaVu Sans");
    description.SetHeight(-14);
    description.SetAngle(angle);
    return std::make_unique<CFont>(description);
}

using CTextDraw = std::function<void(IDrawSurface&)>;

// The same text drawn in white on a cleared 32-bit and a cleared 24-bit bitmap.
struct STextPair {
    explicit STextPair(const CTextDraw& draw, bool transparentBackground = true)
        : wide(kAlphaTextWidth, kAlphaTextHeight, 32), narrow(kAlphaTextWidth, kAlphaTextHeight, 24) {
        // Both surfaces get identical settings and the same draw call, so any difference comes
        // from the bitmap depth.
        for (SDibTarget* target : {&wide, &narrow}) {
            target->surface->SelectFont(*font);
            target->surface->SetColor({255, 255, 255});
            target->surface->SetTextBackgroundTransparent(transparentBackground);
            draw(*target->surface);
        }
    }
    // Declared before the targets: it is ready when the constructor selects it and is destroyed
    // after the surfaces that use it.
    std::unique_ptr<CFont> font = MakeAlphaTextFont();
    SDibTarget wide;
    SDibTarget narrow;
};

// Every pixel has the 24-bit colour; untouched ones stay transparent, touched ones carry an alpha
// of at least the coverage (the 24-bit grey) and at least every channel.
int ExpectSameTextWithValidAlpha(const STextPair& pair) {
    int touched = 0;
    for (int y = 0; y < kAlphaTextHeight; ++y)
        for (int x = 0; x < kAlphaTextWidth; ++x) {
            const std::uint32_t wide = ReadDibValue(pair.wide.bitmap, x, y);
            const std::uint32_t narrow = ReadDibValue(pair.narrow.bitmap, x, y);
            EXPECT_EQ(wide & 0xFFFFFF, narrow) << x << ", " << y;
            const std::uint32_t alpha = wide >> 24;
            // A weighted mean, red + 2 x green + blue over 4. For a grey of 128 this is (128 + 256
            // + 128) >> 2 = 128. The text is white on black, so the grey is the coverage itself.
            const std::uint32_t coverage = ((narrow >> 16) + 2 * ((narrow >> 8) & 0xFF) + (narrow & 0xFF)) >> 2;
            // Black in the reference means that no text reached the pixel, so its alpha must still
            // be 0.
            if (narrow == 0) {
                EXPECT_EQ(alpha, 0u) << x << ", " << y;
                continue;
            }
            ++touched;
            EXPECT_GE(alpha, coverage) << x << ", " << y;
            // In a premultiplied colour no channel can exceed the alpha: with an alpha of 128, a
            // red of 200 would be invalid.
            EXPECT_GE(alpha, std::max({(wide >> 16) & 0xFF, (wide >> 8) & 0xFF, wide & 0xFF})) << x << ", " << y;
        }
    return touched;
}

} // namespace

TEST(AlphaText, LandsWhereA24BitSurfacePutsItWithAValidAlpha) {
    struct SPlacementCase {
        const char* name;
        CTextDraw draw;
    };
    const SPlacementCase cases[] = {
        {"at a point",
         [](IDrawSurface& s) {
             s.DrawText("Ag-4", C2DPoint{4, 5});
         }},
        {"left of and above the bitmap",
         [](IDrawSurface& s) {
             s.DrawText("Ag-4", C2DPoint{-5, -6});
         }},
        {"past the right edge",
         [](IDrawSurface& s) {
             s.DrawText("Ag-42.5 dB", C2DPoint{20, 12});
         }},
        {"in a rectangle, centred",
         [](IDrawSurface& s) {
             s.DrawText("dB", C2DRectangle{-4, 2, 40, 20}, CTextFormat(1, 1, 1));
         }},
        {"after an origin offset",
         [](IDrawSurface& s) {
             // The offset moves the text from (10, 0) to (7, 4) on the bitmap.
             s.OffsetOrigin({-3, 4});
             s.DrawText("Ag", C2DPoint{10, 0});
         }},
        {"under a clip rectangle",
         [](IDrawSurface& s) {
             // Leaves columns 22 to 30 and rows 12 to 17. The text starts two pixels further left
             // and up, so it is cut there as well.
             s.IntersectClipRectangle({22, 12, 9, 6});
             s.DrawText("MMM", C2DPoint{20, 10});
         }},
    };
    for (const SPlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const STextPair pair(c.draw);
        GraphicsTest::SaveDibForViewing(pair.wide.bitmap, std::string("alpha-text-") + c.name, 6);
        // Two blank bitmaps would agree everywhere, so a minimum of touched pixels proves that
        // text was drawn.
        EXPECT_GT(ExpectSameTextWithValidAlpha(pair), 5);
    }
}

TEST(AlphaText, RotatedTextInARectangleMatchesToo) {
    const STextPair pair([](IDrawSurface& s) {
        // The draw function runs once per surface, so each drawing makes its own turned font in
        // place of the pair's.
        auto turned = MakeAlphaTextFont(90.0f);
        s.SelectFont(*turned);
        s.DrawText("Ab", C2DRectangle{10, 2, 20, 24}, CTextFormat(1, 0, 0));
        s.SelectFont(*MakeAlphaTextFont());
    });
    EXPECT_GT(ExpectSameTextWithValidAlpha(pair), 5);
}

TEST(AlphaText, OnAnOpaqueBitmapAlphaStaysOpaque) {
    SDibTarget target(kAlphaTextWidth, kAlphaTextHeight, 32);
    auto* words = static_cast<std::uint32_t*>(target.bitmap.GetBits());
    // Fills the pixels directly with an alpha of 0xFF over a dark colour that differs from the
    // text's.
    std::fill(words, words + kAlphaTextWidth * kAlphaTextHeight, 0xFF203040u);
    auto font = MakeAlphaTextFont();
    target.surface->SelectFont(*font);
    target.surface->SetColor({250, 250, 0});
    target.surface->SetTextBackgroundTransparent(false); // background cells too
    target.surface->DrawText("Ag", C2DPoint{3, 3});
    int changed = 0;
    for (int i = 0; i < kAlphaTextWidth * kAlphaTextHeight; ++i) {
        // Plain GDI text output clears the alpha byte of the pixels it writes, which would leave
        // holes in an opaque bitmap.
        EXPECT_EQ(words[i] >> 24, 0xFFu) << i;
        // Counted so that the alpha check cannot pass merely because nothing was drawn.
        changed += words[i] != 0xFF203040u ? 1 : 0;
    }
    EXPECT_GT(changed, 10);
}

TEST(AlphaText, TextOutsideTheBitmapDrawsNothingAndEverythingIsFreed) {
    SDibTarget target(kAlphaTextWidth, kAlphaTextHeight, 32);
    auto font = MakeAlphaTextFont();
    target.surface->SelectFont(*font);
    target.surface->SetColor({255, 255, 255});
    HDC dc = target.surface->GetHandle();
    // Taken once the surface and font exist, so a later difference can only come from the drawing
    // calls.
    const int objects = CountGdiObjects();
    // Column 48 is the first one past the right edge, as the last is 47; the next call starts at
    // row 31, below the last row, 27.
    target.surface->DrawText("Ag", C2DPoint{kAlphaTextWidth, 0});
    target.surface->DrawText("Ag", C2DPoint{0, kAlphaTextHeight + 3});
    target.surface->DrawText("", C2DPoint{2, 2});
    EXPECT_TRUE(GraphicsTest::NonZeroDibValues(target.bitmap).empty());
    // Visible text follows, at a point and in a rectangle, so that the object count also covers
    // calls that really draw.
    target.surface->DrawText("Ag", C2DPoint{2, 2});
    target.surface->DrawText("Ag", C2DRectangle{2, 2, 30, 20}, CTextFormat(1, 0, 0));
    EXPECT_FALSE(GraphicsTest::NonZeroDibValues(target.bitmap).empty());
    EXPECT_EQ(CountGdiObjects(), objects);
    // Drawing must leave the caller's font selected in the device context.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), static_cast<HGDIOBJ>(font->GetHandle()));
}
