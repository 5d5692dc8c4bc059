// Tests of the bitmap draw surfaces: which surface a bitmap gets, the colour words of the four
// formats, the drawing colour across saved states, the device state the rasteriser follows, the
// bitmap's life around its surface, and the opaque pass of what GDI draws on 32 bits.
#include "Orvik/Graphics/BitmapSurface.h"

#include "DibTestSupport.h"
#include "Orvik/Graphics/Image.h"
#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

using GraphicsTest::NonZeroDibValues;
using GraphicsTest::ReadDibValue;
using GraphicsTest::SDibTarget;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Graphics::CBitmapSurface;
using Orvik::Graphics::CDIBBitmap;
using Orvik::Graphics::CFloatPoint;
using Orvik::Graphics::IDrawSurface;
using Platform::Desktop::CountGdiObjects;

namespace {

using CSurfaceValues = std::map<std::pair<int, int>, std::uint32_t>;

// Fills the 32-bit bitmap's memory with one word.
void FillDibWords(CDIBBitmap& bitmap, std::uint32_t word) {
    auto* words = static_cast<std::uint32_t*>(bitmap.GetBits());
    const auto size = bitmap.GetSize();
    std::fill(words, words + size.width * size.height, word);
}

// A clip region that is not a rectangle: the union of two, in device coordinates.
void SelectClipOfTwoRectangles(HDC dc, const RECT& first, const RECT& second) {
    HRGN a = CreateRectRgn(first.left, first.top, first.right, first.bottom);
    HRGN b = CreateRectRgn(second.left, second.top, second.right, second.bottom);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    DeleteObject(a);
    DeleteObject(b);
}

} // namespace

TEST(BitmapSurface, EachBitmapGetsTheSurfaceOfItsFormat) {
    struct SKindCase {
        int bits;
        const std::type_info& type;
    };
    const SKindCase cases[] = {
        {8, typeid(Orvik::Graphics::TDIBSurface<Orvik::Graphics::CDIB8MonoIterator>)},
        {16, typeid(Orvik::Graphics::TDIBSurface<Orvik::Graphics::CDIB16BGRIterator>)},
        {24, typeid(Orvik::Graphics::TDIBSurface<Orvik::Graphics::CDIB24BGRIterator>)},
        {32, typeid(Orvik::Graphics::TDIBSurface<Orvik::Graphics::CDIB32BGRIterator>)},
        {1, typeid(CBitmapSurface)},
        {4, typeid(CBitmapSurface)},
    };
    for (const SKindCase& c : cases) {
        SCOPED_TRACE(c.bits);
        CDIBBitmap bitmap({4, 4}, c.bits);
        std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
        ASSERT_NE(surface, nullptr);
        const IDrawSurface& view = *surface;
        EXPECT_EQ(typeid(view), c.type);
        ASSERT_NE(surface->GetBitmap(), nullptr);
        EXPECT_EQ(surface->GetBitmap()->GetHandle(), bitmap.GetHandle());
        // With a reference surface too.
        surface.reset();
        std::unique_ptr<IDrawSurface> reference(bitmap.CreateDrawSurface(nullptr));
        CDIBBitmap other({2, 2}, c.bits);
        std::unique_ptr<IDrawSurface> second(other.CreateDrawSurface(reference.get()));
        EXPECT_NE(second, nullptr);
    }
}

TEST(BitmapSurface, ACompatibleBitmapGetsNoSurfaceAndNothingLeaks) {
    const int objects = CountGdiObjects();
    HDC screen = GetDC(nullptr);
    HBITMAP compatible = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    {
        Orvik::Graphics::CBitmap bitmap(compatible);
        EXPECT_EQ(bitmap.CreateDrawSurface(nullptr), nullptr);
        // The bitmap was selected back out: another device context can take it.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, compatible);
        EXPECT_NE(previous, nullptr);
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    EXPECT_EQ(CountGdiObjects(), objects);
    EXPECT_EQ(Orvik::Graphics::CreateBitmapDrawSurface(nullptr), nullptr);
}

TEST(BitmapSurface, ADestroyedSurfaceLeavesItsBitmapAliveAndFree) {
    CDIBBitmap bitmap({4, 4}, 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    // Selected into one device context at a time: a second surface cannot be made meanwhile.
    EXPECT_EQ(bitmap.CreateDrawSurface(nullptr), nullptr);
    surface.reset();
    EXPECT_EQ(GetObjectType(bitmap.GetHandle()), static_cast<DWORD>(OBJ_BITMAP));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
    EXPECT_NE(previous, nullptr);
    SelectObject(dc, previous);
    DeleteDC(dc);
}

TEST(BitmapSurface, IntegerPointsWriteTheColourWordOfTheFormat) {
    struct SWordCase {
        int bits;
        Orvik::Graphics::CColor color;
        std::uint32_t word;
    };
    const SWordCase cases[] = {
        {32, {255, 0, 0}, 0xFFFF0000},
        {24, {1, 2, 3}, 0x010203},
        {16, {255, 128, 8}, 31u << 10 | 16u << 5 | 1u},
        {8, {100, 50, 10}, 52},
    };
    for (const SWordCase& c : cases) {
        SCOPED_TRACE(c.bits);
        SDibTarget target(3, 3, c.bits);
        target.surface->SetColor(c.color);
        target.surface->DrawPoint(C2DPoint{1, 2});
        EXPECT_EQ(NonZeroDibValues(target.bitmap), (CSurfaceValues{{{1, 2}, c.word}}));
    }
}

TEST(BitmapSurface, RestoreStateBringsTheColourOfBefore) {
    SDibTarget target(4, 2, 32);
    IDrawSurface& s = *target.surface;
    s.SaveState();
    s.SetColor({0, 0, 255});
    s.RestoreState();
    s.DrawPoint(C2DPoint{0, 0}); // no pen yet: black, opaque
    s.SetColor({0, 255, 0});
    s.SaveState();
    s.SetColor({0, 0, 255});
    s.DrawPoint(C2DPoint{1, 0});
    s.RestoreState();
    s.DrawPoint(C2DPoint{2, 0});
    EXPECT_EQ(ReadDibValue(target.bitmap, 0, 0), 0xFF000000u);
    EXPECT_EQ(ReadDibValue(target.bitmap, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(ReadDibValue(target.bitmap, 2, 0), 0xFF00FF00u);
}

TEST(BitmapSurface, TheRasteriserFollowsOriginClipAndDetach) {
    SDibTarget target(10, 10, 24);
    IDrawSurface& s = *target.surface;
    s.SetColor({255, 255, 255});
    s.OffsetOrigin({2, 3});
    s.DrawPoint(C2DPoint{0, 0});
    s.DrawPoint(CFloatPoint{0.0f, 0.0f}); // lights the pixel below right of (2, 3)
    EXPECT_EQ(NonZeroDibValues(target.bitmap), (CSurfaceValues{{{2, 3}, 0xFFFFFF}, {{3, 4}, 0xFEFEFE}}));

    s.IntersectClipRectangle({0, 0, 2, 1}); // device columns 2..3 of row 3
    s.DrawLine(C2DPoint{-2, 0}, C2DPoint{7, 0});
    EXPECT_EQ(NonZeroDibValues(target.bitmap),
              (CSurfaceValues{{{2, 3}, 0xFFFFFF}, {{3, 3}, 0xFFFFFF}, {{3, 4}, 0xFEFEFE}}));

    auto* dibSurface = dynamic_cast<Orvik::Graphics::IAdaptedDrawSurface*>(target.surface.get());
    HDC dc = dibSurface->DetachHandle();
    s.DrawLine(C2DPoint{-2, 0}, C2DPoint{7, 7});
    s.DrawPoint(C2DPoint{1, 1});
    EXPECT_EQ(NonZeroDibValues(target.bitmap).size(), 3u);
    DeleteDC(dc);
}

TEST(BitmapSurface, AClipRegionClipsTheRasteriserToItsBoundingBox) {
    SDibTarget target(10, 10, 32);
    HRGN a = CreateRectRgn(1, 1, 3, 3);
    HRGN b = CreateRectRgn(5, 5, 7, 7);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(target.surface->GetHandle(), a);
    DeleteObject(a);
    DeleteObject(b);
    target.surface->SetColor({255, 255, 255});
    target.surface->DrawLine(C2DPoint{0, 4}, C2DPoint{9, 4});
    EXPECT_EQ(NonZeroDibValues(target.bitmap).size(), 6u); // x = 1 to 6, across the gap between the parts
    EXPECT_EQ(ReadDibValue(target.bitmap, 1, 4), 0xFFFFFFFFu);
    EXPECT_EQ(ReadDibValue(target.bitmap, 6, 4), 0xFFFFFFFFu);
}

TEST(BitmapSurface, BlendingKeepsPremultipliedPixelsValid) {
    // An anti-aliased edge over an opaque pixel stays opaque; over a translucent one the alpha grows
    // and never falls below a colour channel.
    SDibTarget target(10, 10, 32);
    FillDibWords(target.bitmap, 0xFF000000);
    target.surface->SetColor({255, 255, 255});
    target.surface->DrawLine(CFloatPoint{2.0f, 5.0f}, CFloatPoint{8.0f, 5.0f});
    EXPECT_EQ(ReadDibValue(target.bitmap, 2, 5), 0xFF7E7E7Eu);

    FillDibWords(target.bitmap, 0x40404040);
    target.surface->DrawPoint(CFloatPoint{5.0f, 5.0f + 0.5f});
    const std::uint32_t blended = ReadDibValue(target.bitmap, 6, 6);
    EXPECT_EQ(blended >> 24, 127u + 64u - 64u * 127u / 255u);
    EXPECT_GE(blended >> 24, (blended >> 16) & 0xFF);
}

TEST(BitmapSurface, WhatGdiDrawsOnThirtyTwoBitsBecomesOpaque) {
    // A fill under a clip region that is not a rectangle, a dashed transparent-mode rectangle and
    // a copy of a 24-bit image: exactly the pixels drawn get alpha 255, the others stay 0.
    SDibTarget target(20, 20, 32);
    IDrawSurface& s = *target.surface;
    HDC dc = s.GetHandle();

    s.SaveState();
    SelectClipOfTwoRectangles(dc, {0, 0, 4, 4}, {6, 0, 8, 2});
    s.SetFillColor({0, 0, 200});
    s.FillRectangle({0, 0, 10, 4});
    s.RestoreState();

    s.SetTextBackgroundTransparent(true);
    s.SetLineStyle(1);
    s.SetColor({200, 0, 0});
    s.DrawRectangle({0, 8, 12, 5});

    CDIBBitmap source({3, 2}, 24);
    source.Clear(); // black is drawn too: GDI writes it
    std::unique_ptr<Orvik::Graphics::ISharedImage> shared(source.CreateSharedImage());
    s.DrawImage(*shared, {0, 0}, {15, 15}, {3, 2});

    GraphicsTest::SaveDibForViewing(target.bitmap, "opaque-pass", 8);
    int drawn = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const std::uint32_t value = ReadDibValue(target.bitmap, x, y);
            const bool filled = (x < 4 && y < 4) || (x >= 6 && x < 8 && y < 2);
            const bool copied = x >= 15 && x < 18 && y >= 15 && y < 17;
            const bool outline = (value & 0xFFFFFF) == 0xC80000;
            if (filled)
                EXPECT_EQ(value, 0xFF0000C8u) << x << ", " << y;
            else if (copied)
                EXPECT_EQ(value, 0xFF000000u) << x << ", " << y;
            else if (outline)
                EXPECT_EQ(value >> 24, 0xFFu) << x << ", " << y;
            else
                EXPECT_EQ(value, 0u) << x << ", " << y;
            drawn += outline ? 1 : 0;
        }
    EXPECT_GT(drawn, 10); // the dashes
    EXPECT_LT(drawn, 2 * (12 + 5));

    // Blended over white at constant alpha 128: half-way where drawn, white elsewhere.
    CDIBBitmap white({20, 20}, 32);
    FillDibWords(white, 0xFFFFFFFF);
    target.surface.reset();
    std::unique_ptr<IDrawSurface> over(white.CreateDrawSurface(nullptr));
    over->DrawBitmap(target.bitmap, {0, 0}, {0, 0}, {20, 20}, 128);
    EXPECT_EQ(ReadDibValue(white, 16, 16) & 0xFFFFFF, 0x7F7F7Fu);
    EXPECT_EQ(ReadDibValue(white, 10, 2) & 0xFFFFFF, 0xFFFFFFu);
    const std::uint32_t fill = ReadDibValue(white, 1, 1) & 0xFFFFFF;
    EXPECT_NEAR(static_cast<int>(fill & 0xFF), (200 + 255) / 2, 2);
    EXPECT_NEAR(static_cast<int>(fill >> 16), 255 / 2, 2);
}

TEST(BitmapSurface, AFillOverTranslucentPixelsKeepsEveryAlphaItDoesNotDraw) {
    // Pixels of alpha 0, 0x40 and 0x80 under a shifted origin and a clip region that is not a
    // rectangle: the filled ones become opaque, every other pixel (the ring of one pixel the pass
    // takes in around the area, the parts the region cuts away) keeps its word to the bit.
    SDibTarget target(12, 10, 32);
    const auto original = [](int x, int y) {
        return static_cast<std::uint32_t>((x + y) % 3) * 0x40000000u | static_cast<std::uint32_t>(x << 8 | y);
    };
    auto* words = static_cast<std::uint32_t*>(target.bitmap.GetBits());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            words[(9 - y) * 12 + x] = original(x, y);
    IDrawSurface& s = *target.surface;
    HDC dc = s.GetHandle();
    s.SaveState();
    SetViewportOrgEx(dc, 3, 2, nullptr);
    SelectClipOfTwoRectangles(dc, {3, 2, 6, 5}, {7, 2, 8, 4});
    s.SetFillColor({0, 0, 200});
    s.FillRectangle({0, 0, 5, 4}); // device 3..7 x 2..5
    s.RestoreState();

    GraphicsTest::SaveDibForViewing(target.bitmap, "fill-over-translucent", 8);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool filled = (x >= 3 && x < 6 && y >= 2 && y < 5) || (x == 7 && y >= 2 && y < 4);
            EXPECT_EQ(ReadDibValue(target.bitmap, x, y), filled ? 0xFF0000C8u : original(x, y)) << x << ", " << y;
        }
}

TEST(BitmapSurface, BlitsFromSourcesWithoutAlphaBecomeOpaqueAndOthersKeepTheirs) {
    // Blits of a bitmap take it out of its own surface first: a bitmap is selected into one DC at a time.
    using CBlit = std::function<void(IDrawSurface&, SDibTarget&)>;
    struct SBlitCase {
        const char* name;
        int sourceBits;
        CBlit blit;
        std::uint32_t expected; // the word of each destination pixel of {2, 2, 3, 2}
    };
    const SBlitCase cases[] = {
        {"copy of a 24-bit bitmap", 24,
         [](IDrawSurface& s, SDibTarget& source) {
             source.surface.reset();
             s.DrawBitmap(source.bitmap, {0, 0}, {2, 2}, {3, 2});
         },
         0xFF102030},
        {"stretch of a 24-bit bitmap", 24,
         [](IDrawSurface& s, SDibTarget& source) {
             source.surface.reset();
             s.StretchBitmap(source.bitmap, {0, 0, 1, 1}, {2, 2, 3, 2});
         },
         0xFF102030},
        {"copy of a 24-bit surface", 24,
         [](IDrawSurface& s, SDibTarget& source) {
             s.CopySurface(*source.surface, {0, 0}, {2, 2}, {3, 2});
         },
         0xFF102030},
        {"copy of a 32-bit bitmap keeps the source's alpha", 32,
         [](IDrawSurface& s, SDibTarget& source) {
             source.surface.reset();
             s.DrawBitmap(source.bitmap, {0, 0}, {2, 2}, {3, 2});
         },
         0x00102030},
    };
    for (const SBlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDibTarget source(4, 4, c.sourceBits);
        source.surface->SetFillColor({0x10, 0x20, 0x30});
        source.surface->FillRectangle({0, 0, 4, 4});
        if (c.sourceBits == 32) // transparent colour, as GDI leaves it without the opaque pass
            FillDibWords(source.bitmap, 0x00102030);
        SDibTarget target(8, 6, 32);
        c.blit(*target.surface, source);
        CSurfaceValues expected;
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 5; ++x)
                expected[{x, y}] = c.expected;
        EXPECT_EQ(NonZeroDibValues(target.bitmap), expected);
    }
}
