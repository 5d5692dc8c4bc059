// Tests of the GDI draw surface on a memory DC with a DIB section, read straight from its memory:
// lines and shapes, colours, line styles, blits, save and restore, and the device context's life.
#include "Orvik/Graphics/DrawSurface.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using GraphicsTest::CDibCanvas;
using GraphicsTest::CTestBitmap;
using GraphicsTest::CTestOffscreen;
using GraphicsTest::PixelsOf;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CDrawSurface;
using Platform::Desktop::CountGdiObjects;

namespace {

// All three channels are equal, so a test that paints with this colour gives the same result
// whatever the channel order; only the colour tests use values that tell red from blue.
const CColor kSurfaceWhite(255, 255, 255);

// Asks GDI for the pen now selected into the device context, so the tests check what will be drawn
// with and not what the surface remembers. If GetObject fails, the zeroed struct comes back, which
// reads as PS_SOLID and black.
LOGPEN SelectedPenOf(HDC dc) {
    LOGPEN pen{};
    GetObject(GetCurrentObject(dc, OBJ_PEN), sizeof(pen), &pen);
    return pen;
}

} // namespace

// Each case draws on a fresh canvas and the whole set of inked pixels is compared, so a stray
// pixel fails a case just as a missing one does.
TEST(DrawSurface, LinesAndShapesInkExactlyTheirPixels) {
    using Pixels = std::set<std::pair<int, int>>;
    struct SShapeCase {
        const char* name;
        std::function<void(CDrawSurface&)> draw;
        Pixels expected;
    };
    // The 3 x 3 block at (2, 2) covers columns and rows 2 to 4; taking out its centre (3, 3)
    // leaves the eight border pixels of a one-pixel outline.
    Pixels outline = PixelsOf(2, 2, 3, 3);
    outline.erase({3, 3});
    const SShapeCase cases[] = {
        {"integer line leaves out its end", [](CDrawSurface& s) { s.DrawLine(C2DPoint(0, 0), C2DPoint(3, 0)); },
         PixelsOf(0, 0, 3, 1)},
        {"integer point", [](CDrawSurface& s) { s.DrawPoint(C2DPoint(5, 5)); }, PixelsOf(5, 5, 1, 1)},
        {"integer points",
         [](CDrawSurface& s) {
             const C2DPoint points[] = {{1, 1}, {7, 9}};
             s.DrawPoints(points, 2);
         },
         Pixels{{1, 1}, {7, 9}}},
        {"integer polyline",
         [](CDrawSurface& s) {
             // The corner (3, 4) belongs to both segments but the last point (3, 7) is left out,
             // as with a single line: three pixels along row 4, then (3, 4), (3, 5) and (3, 6).
             const C2DPoint points[] = {{0, 4}, {3, 4}, {3, 7}};
             s.DrawPolyline(points, 3);
         },
         Pixels{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {3, 5}, {3, 6}}},
        {"rectangle outline",
         [](CDrawSurface& s) {
             s.DrawRectangle({2, 2, 3, 3});
         },
         outline},
        {"fill without a fill colour",
         [](CDrawSurface& s) {
             // Only the line colour is set at this point, so the empty result shows that a fill
             // does not fall back to the pen's colour.
             s.FillRectangle({2, 2, 3, 3});
         },
         Pixels{}},
        {"fill",
         [](CDrawSurface& s) {
             s.SetFillColor(kSurfaceWhite);
             s.FillRectangle({2, 2, 3, 3});
         },
         PixelsOf(2, 2, 3, 3)},
    };
    for (const SShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDibCanvas canvas;
        CDrawSurface surface(canvas.ReleaseDc());
        surface.SetColor(kSurfaceWhite);
        // The brush selected before the draw must be selected again after it, so a shape that
        // needs another brush for a moment has to put the old one back.
        HGDIOBJ brushBefore = GetCurrentObject(surface.GetHandle(), OBJ_BRUSH);
        c.draw(surface);
        EXPECT_EQ(GetCurrentObject(surface.GetHandle(), OBJ_BRUSH), brushBefore);
        EXPECT_EQ(canvas.Inked(), c.expected);
    }
}

// A COLORREF holds red in its lowest byte: 0x12 | 0x34 << 8 | 0x56 << 16 is 0x563412. Three
// different bytes in each colour make a swap of channels visible.
TEST(DrawSurface, ColoursBecomeRedGreenShiftedBlueShifted) {
    CDibCanvas canvas;
    CDrawSurface surface(canvas.ReleaseDc());
    surface.SetColor(CColor(0x12, 0x34, 0x56));
    // One SetColor has to reach both the text colour and the pen, just as SetFillColor below
    // reaches both the background colour and the fill.
    EXPECT_EQ(GetTextColor(surface.GetHandle()), 0x563412u);
    EXPECT_EQ(SelectedPenOf(surface.GetHandle()).lopnColor, 0x563412u);
    surface.SetFillColor(CColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(GetBkColor(surface.GetHandle()), 0xEFCDABu);
    surface.FillRectangle({0, 0, 1, 1});
    EXPECT_EQ(canvas.Pixel(0, 0), 0xEFCDABu);
}

TEST(DrawSurface, LineStylesMapToPenStylesAndOnlyAChangeMakesAPen) {
    CDibCanvas canvas;
    CDrawSurface surface(canvas.ReleaseDc());
    // Indexed by the surface's style code, so code 3 is expected to select PS_DASHDOT.
    const UINT styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    surface.SetColor(kSurfaceWhite);
    // Every code from 0 to 4 comes up, and solid is reached by a change from another style. The
    // closing 3 leaves dash-dot selected, which the loop over the other codes below relies on.
    for (int style : {1, 2, 3, 4, 0, 3}) {
        SCOPED_TRACE(style);
        surface.SetLineStyle(style);
        EXPECT_EQ(SelectedPenOf(surface.GetHandle()).lopnStyle, styles[style]);
        // Counted after the style is in place: setting the same style once more must leave the
        // number of live pens unchanged.
        const int pens = CountGdiObjects(OBJ_PEN);
        surface.SetLineStyle(style);
        EXPECT_EQ(CountGdiObjects(OBJ_PEN), pens);
    }
    // Other codes keep the style in use.
    for (int other : {-1, 5, 6, 100}) {
        surface.SetLineStyle(other);
        EXPECT_EQ(SelectedPenOf(surface.GetHandle()).lopnStyle, PS_DASHDOT);
    }
}

TEST(DrawSurface, LineStyleNamesSelectThePenStylesOfTheirName) {
    namespace LineStyle = Orvik::Graphics::LineStyle;
    struct SNamedStyleCase {
        LineStyle::ELineStyle style;
        UINT penStyle;
    };
    // Solid stands last so that it is reached by a change from dash-dot-dot. A new memory DC
    // already has a solid pen, so in first place the check would hold even if the call did
    // nothing.
    const SNamedStyleCase cases[] = {{LineStyle::kDash, PS_DASH},
                                     {LineStyle::kDot, PS_DOT},
                                     {LineStyle::kDashDot, PS_DASHDOT},
                                     {LineStyle::kDashDotDot, PS_DASHDOTDOT},
                                     {LineStyle::kSolid, PS_SOLID}};
    CDibCanvas canvas;
    CDrawSurface surface(canvas.ReleaseDc());
    for (const SNamedStyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        surface.SetLineStyle(c.style);
        EXPECT_EQ(SelectedPenOf(surface.GetHandle()).lopnStyle, c.penStyle);
    }
}

TEST(DrawSurface, BlitsCopyBlendAndStretchFromTheSourceHandle) {
    CDibCanvas source(4, 4);
    // The source is red but for a black pixel at (0, 0) and a white one at (1, 0); the blits below
    // tell by these which source pixel they really read.
    source.Fill(RGB(200, 0, 0));
    source.SetPixelValue(0, 0, 0);
    source.SetPixelValue(1, 0, 0xFFFFFF);
    // GDI lets a bitmap be selected into only one memory DC at a time, so the canvas has to let go
    // of it before a blit can select it elsewhere.
    source.DropDc();
    CTestBitmap bitmap(source.GetBitmap());

    {
        CDibCanvas target;
        CDrawSurface surface(target.ReleaseDc());
        // The arguments are source point, target point and size. Columns 1 to 2 and rows 1 to 3 of
        // the source are all red, so every one of the 2 x 3 target pixels must be inked.
        surface.DrawBitmap(bitmap, C2DPoint(1, 1), C2DPoint(5, 6), C2DSize(2, 3));
        EXPECT_EQ(target.Inked(), PixelsOf(5, 6, 2, 3));
        surface.DrawImage(bitmap, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(1, 1));
        EXPECT_EQ(target.Pixel(0, 0), 0u);
        // Only the source point differs from the call before, so the change from black to white at
        // the same target pixel shows that it is honoured.
        surface.DrawImage(bitmap, C2DPoint(1, 0), C2DPoint(0, 0), C2DSize(1, 1));
        EXPECT_EQ(target.Pixel(0, 0), RGB(255, 255, 255));
    }
    {
        // Stretch averages under HALFTONE (black and white give grey) and puts the mode back.
        CDibCanvas target;
        CDrawSurface surface(target.ReleaseDc());
        // COLORONCOLOR drops pixels instead of averaging them. Setting it first shows both that
        // the stretch switches the mode for itself and that it restores the caller's.
        SetStretchBltMode(surface.GetHandle(), COLORONCOLOR);
        // One black and one white pixel are squeezed into one, so the average lies near 127; the
        // bounds 90 and 165 leave room for rounding but exclude a plain copy of either pixel.
        surface.StretchBitmap(bitmap, {0, 0, 2, 1}, {3, 3, 1, 1});
        EXPECT_GT(target.Red(3, 3), 90);
        EXPECT_LT(target.Red(3, 3), 165);
        EXPECT_EQ(GetStretchBltMode(surface.GetHandle()), COLORONCOLOR);
        surface.StretchImage(bitmap, {1, 1, 2, 2}, {8, 8, 4, 4});
        // One grey pixel from the first stretch and 4 x 4 red ones from the second, whose source
        // area (1, 1) to (2, 2) avoids the black pixel.
        EXPECT_EQ(target.Inked().size(), 1u + 16u);
    }
    {
        // The offscreen forms take {0, 0, GetSize}.
        CDibCanvas target;
        CDrawSurface surface(target.ReleaseDc());
        CDibCanvas offscreenPixels(8, 8);
        offscreenPixels.Fill(RGB(0, 0, 99));
        offscreenPixels.DropDc();
        // The offscreen reports 3 x 2 although its bitmap is 8 x 8, so a blit that took the
        // bitmap's size would ink too many pixels and fail the check below.
        CTestOffscreen offscreen(offscreenPixels.GetBitmap(), {3, 2});
        surface.DrawOffscreen(offscreen, C2DPoint(1, 1));
        EXPECT_EQ(target.Inked(), PixelsOf(1, 1, 3, 2));
        surface.StretchOffscreen(offscreen, {10, 10, 6, 4});
        // The target {10, 10, 6, 4} ends at column 10 + 6 - 1 = 15 and row 10 + 4 - 1 = 13, so
        // this is the last pixel the stretch has to reach.
        EXPECT_EQ(target.Pixel(15, 13), RGB(0, 0, 99));
        surface.DrawOffscreen(offscreen, C2DPoint(10, 0), 255);
        EXPECT_EQ(target.Pixel(12, 1), RGB(0, 0, 99));
    }
}

TEST(DrawSurface, AlphaBlendUsesSourceAlphaExactlyForThirtyTwoBitSources) {
    // A 32-bit source holding premultiplied red 100 with alpha 100, over grey 200.
    CDibCanvas source32(1, 1);
    source32.SetPixelValue(0, 0, 0x64640000);
    source32.DropDc();
    void* pixels24 = nullptr;
    // A 24-bit source has no alpha byte, so only the constant alpha can decide its blend, unlike
    // the 32-bit source above.
    HBITMAP source24 = GraphicsTest::CreateTestDib(1, 1, 24, &pixels24);
    BYTE* bytes24 = static_cast<BYTE*>(pixels24); // blue, green, red of the one pixel
    bytes24[0] = 0;
    bytes24[1] = 0;
    bytes24[2] = 100;

    CDibCanvas target;
    target.Fill(RGB(200, 200, 200));
    CDrawSurface surface(target.ReleaseDc());
    surface.DrawBitmap(CTestBitmap(source32.GetBitmap()), C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(1, 1), 255);
    // Per-pixel: 100 + 200 x (255 - 100) / 255 for red, 200 x 155 / 255 for green.
    EXPECT_NEAR(target.Red(0, 0), 222, 2);
    // 200 x 155 / 255 is about 121.6, and adding the premultiplied 100 gives about 221.6 for red;
    // the tolerance of 2 allows for rounding inside the blend.
    EXPECT_NEAR(GetGValue(target.Pixel(0, 0)), 122, 2);
    // The constant alpha is opacity & 0xFF: 256 + 128 blends by half.
    surface.DrawImage(CTestBitmap(source24), C2DPoint(0, 0), C2DPoint(1, 0), C2DSize(1, 1), 256 + 128);
    // With alpha 128, red is 100 x 128 / 255 + 200 x 127 / 255, about 50.2 + 99.6 = 149.8. Green
    // has nothing in the source and keeps the 99.6.
    EXPECT_NEAR(target.Red(1, 0), 150, 2);
    EXPECT_NEAR(GetGValue(target.Pixel(1, 0)), 100, 2);
    DeleteObject(source24);
}

TEST(DrawSurface, BlitsWithoutDeviceContextSourceOrSizeDrawNothing) {
    CDibCanvas sourceCanvas(4, 4);
    sourceCanvas.Fill(RGB(255, 255, 255));
    sourceCanvas.DropDc();
    CTestBitmap bitmap(sourceCanvas.GetBitmap());
    CTestBitmap nullBitmap(nullptr);
    // The bitmap behind it is valid, but the width of 0 leaves no area to copy, so the size alone
    // must stop the blit.
    CTestOffscreen emptyOffscreen(sourceCanvas.GetBitmap(), {0, 4});
    struct SNothingCase {
        const char* name;
        std::function<void(CDrawSurface&)> draw;
    };
    const SNothingCase cases[] = {
        {"null source",
         [&](CDrawSurface& s) {
             s.DrawBitmap(nullBitmap, {0, 0}, {0, 0}, {4, 4});
         }},
        {"null source blend",
         [&](CDrawSurface& s) {
             s.DrawImage(nullBitmap, {0, 0}, {0, 0}, {4, 4}, 255);
         }},
        {"empty size",
         [&](CDrawSurface& s) {
             s.DrawBitmap(bitmap, {0, 0}, {0, 0}, {0, 4});
         }},
        {"negative size",
         [&](CDrawSurface& s) {
             s.DrawImage(bitmap, {0, 0}, {0, 0}, {4, -1}, 255);
         }},
        {"empty stretch",
         [&](CDrawSurface& s) {
             s.StretchBitmap(bitmap, {0, 0, 4, 4}, {0, 0, 4, 0});
         }},
        {"empty offscreen",
         [&](CDrawSurface& s) {
             s.DrawOffscreen(emptyOffscreen, {0, 0});
         }},
    };
    for (const SNothingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDibCanvas target;
        CDrawSurface surface(target.ReleaseDc());
        c.draw(surface);
        EXPECT_TRUE(target.Inked().empty());
    }
    // A surface without a device context: nothing to draw on, and nothing made or leaked.
    const int objects = CountGdiObjects();
    {
        CDrawSurface detached(nullptr);
        // The bitmap and the sizes are valid here, so the missing device context is the only
        // reason for these calls to do nothing.
        detached.DrawBitmap(bitmap, {0, 0}, {0, 0}, {4, 4});
        detached.StretchBitmap(bitmap, {0, 0, 4, 4}, {0, 0, 8, 8});
        detached.CopySurface(detached, {0, 0}, {0, 0}, {4, 4});
    }
    EXPECT_EQ(CountGdiObjects(), objects);
}

TEST(DrawSurface, CopySurfaceBlitsFromTheOtherSurfacesDeviceContext) {
    CDibCanvas sourceCanvas;
    CDrawSurface source(sourceCanvas.ReleaseDc());
    source.SetFillColor(kSurfaceWhite);
    source.FillRectangle({0, 0, 16, 16});
    CDibCanvas target;
    CDrawSurface surface(target.ReleaseDc());
    // The source is white all over, so the inked pixels depend on the target point and the size
    // alone: columns 10 to 13 and rows 12 to 13.
    surface.CopySurface(source, {3, 3}, {10, 12}, {4, 2});
    EXPECT_EQ(target.Inked(), PixelsOf(10, 12, 4, 2));
}

TEST(DrawSurface, SavedStatesNestAndComeBackInnerFirst) {
    CDibCanvas canvas;
    CDrawSurface surface(canvas.ReleaseDc());
    const C2DRectangle wholeClip = surface.GetClipRectangle();
    EXPECT_EQ(wholeClip, C2DRectangle(0, 0, 16, 16));

    surface.SaveState();
    surface.OffsetOrigin({10, 10});
    // The clip is given relative to the moved origin: (-5, -5) with the origin at (10, 10) is the
    // device area from (5, 5) to (8, 8).
    surface.IntersectClipRectangle({-5, -5, 4, 4});
    EXPECT_EQ(surface.GetOrigin(), C2DPoint(10, 10));
    EXPECT_EQ(surface.GetClipRectangle(), C2DRectangle(-5, -5, 4, 4));
    surface.SaveState();
    surface.OffsetOrigin({1, 2});
    // The origin is now (11, 12) while the device clip still starts at (5, 5), so it reads as 5 -
    // 11 = -6 and 5 - 12 = -7 with its size unchanged.
    EXPECT_EQ(surface.GetClipRectangle(), C2DRectangle(-6, -7, 4, 4));
    surface.RestoreState();
    EXPECT_EQ(surface.GetOrigin(), C2DPoint(10, 10));
    EXPECT_EQ(surface.GetClipRectangle(), C2DRectangle(-5, -5, 4, 4));
    surface.RestoreState();
    EXPECT_EQ(surface.GetOrigin(), C2DPoint(0, 0));
    EXPECT_EQ(surface.GetClipRectangle(), wholeClip);

    // A restore without a save leaves the device context as it was, and the level stays at 0:
    // the next pair still works.
    surface.OffsetOrigin({3, 3});
    surface.RestoreState();
    surface.RestoreState();
    EXPECT_EQ(surface.GetOrigin(), C2DPoint(3, 3));
    surface.SaveState();
    surface.OffsetOrigin({1, 1});
    surface.RestoreState();
    EXPECT_EQ(surface.GetOrigin(), C2DPoint(3, 3));
}

TEST(DrawSurface, RestoreGivesBackFontColoursAndBackgroundButNotTheFillBrush) {
    CDibCanvas canvas;
    CDrawSurface surface(canvas.ReleaseDc());
    HDC dc = surface.GetHandle();
    surface.SetColor(CColor(1, 2, 3));
    surface.SetFillColor(CColor(4, 5, 6));
    surface.SetTextBackgroundTransparent(true);
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    surface.SaveState();
    // The font is selected through GDI, past the surface, so its return below has to come from the
    // saved state of the device context.
    HFONT guiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SelectObject(dc, guiFont);
    surface.SetColor(CColor(7, 8, 9));
    surface.SetFillColor(CColor(10, 11, 12));
    surface.SetTextBackgroundTransparent(false);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    surface.RestoreState();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    // A deleted pen would read as colour 0, so this also shows that the pen from before the save
    // outlived the SetColor made after it.
    EXPECT_EQ(SelectedPenOf(dc).lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // The fill brush is the surface's, not the device context's: it keeps the last colour.
    surface.FillRectangle({0, 0, 1, 1});
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(10, 11, 12));
}

TEST(DrawSurface, BalancedStatesWithColoursLeaveNoGdiObjectBehind) {
    CDibCanvas canvas;
    // The canvas still holds its memory DC here, so the count includes the one that the surface
    // takes over and deletes.
    const int objects = CountGdiObjects();
    {
        CDrawSurface surface(canvas.ReleaseDc());
        surface.SetColor(CColor(9, 9, 9));
        // The rounds multiply any leak: a single pen left behind in each would raise the count by
        // 200. The index ends at 199 and so fits the eight-bit colour channel.
        for (int i = 0; i < 200; ++i) {
            surface.SaveState();
            surface.SetColor(CColor(static_cast<std::uint8_t>(i), 0, 0));
            surface.SaveState();
            surface.SetLineStyle(i % 5);
            surface.SetColor(CColor(0, static_cast<std::uint8_t>(i), 0));
            surface.RestoreState();
            surface.RestoreState();
        }
        EXPECT_EQ(SelectedPenOf(surface.GetHandle()).lopnColor, RGB(9, 9, 9));
        // Gives the surface a fill brush too, so that the count after the scope covers its
        // deletion as well.
        surface.SetFillColor(kSurfaceWhite);
    }
    // The memory DC, the pen and the brush are gone with the surface.
    EXPECT_EQ(CountGdiObjects(), objects - 1);
}

TEST(DrawSurface, DetachHandleLeavesTheDeviceContextWithItsOwner) {
    CDibCanvas canvas;
    // GetDc, unlike the ReleaseDc of the other tests, leaves the device context with the canvas,
    // which is why the surface must detach it before it goes.
    HDC dc = canvas.GetDc();
    HPEN ownersPen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ defaultPen = SelectObject(dc, ownersPen);
    const int objects = CountGdiObjects();
    {
        CDrawSurface surface(dc);
        surface.SetColor(kSurfaceWhite);
        surface.SetFillColor(kSurfaceWhite);
        surface.SaveState();
        surface.SetColor(CColor(0, 255, 0));
        surface.RestoreState();
        // Makes one more pen after the restore, so the surface's own pen is the selected one at
        // the moment of detaching.
        surface.SetColor(CColor(0, 0, 255));
        EXPECT_EQ(surface.DetachHandle(), dc);
        EXPECT_EQ(surface.GetHandle(), nullptr);
    }
    // Brush and pens are deleted (the surface's pen, though selected, is swapped for the owner's
    // first); the DC lives on and draws with the owner's pen.
    EXPECT_EQ(CountGdiObjects(), objects);
    // GetObjectType returns 0 for a dead handle, so this fails if the surface deleted the device
    // context after all.
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), ownersPen);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 4, 1);
    // LineTo leaves out its end point, so the line from (0, 1) to (4, 1) inks columns 0 to 3.
    EXPECT_EQ(canvas.Inked(), PixelsOf(0, 1, 4, 1));
    EXPECT_EQ(canvas.Pixel(0, 1), RGB(255, 0, 0));
    // GDI will not delete a pen that is still selected, so the default pen goes back in before the
    // owner's is deleted.
    SelectObject(dc, defaultPen);
    EXPECT_TRUE(DeleteObject(ownersPen));
}

TEST(DrawSurface, WindowDeviceContextsAreReleasedAndMemoryOnesDeleted) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "OrvikDrawSurfaceTestWindow";
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    // Going on without a window would test something else: GetDC on a null window gives the device
    // context of the whole screen.
    ASSERT_NE(window, nullptr);
    const int objects = CountGdiObjects();
    {
        // A context from GetDC must go back through ReleaseDC, while one from CreateCompatibleDC,
        // as below, must go to DeleteDC. The surface has to tell the two apart by itself.
        CDrawSurface surface(GetDC(window));
        surface.SetColor(kSurfaceWhite);
        surface.DrawLine(C2DPoint(0, 0), C2DPoint(5, 5));
    }
    EXPECT_EQ(CountGdiObjects(), objects);
    const int memoryDcs = CountGdiObjects(OBJ_MEMDC);
    {
        CDrawSurface surface(CreateCompatibleDC(nullptr));
        EXPECT_EQ(CountGdiObjects(OBJ_MEMDC), memoryDcs + 1);
    }
    EXPECT_EQ(CountGdiObjects(), objects);
    DestroyWindow(window);
}

TEST(DrawSurface, StyledLinesFillTheirGapsOnlyInOpaqueMode) {
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        CDibCanvas canvas(64, 8);
        CDrawSurface surface(canvas.ReleaseDc());
        // GDI paints the gaps of a styled line with the background colour, which SetFillColor sets
        // along with the fill.
        surface.SetFillColor(CColor(0, 0, 200));
        surface.SetTextBackgroundTransparent(transparent);
        surface.SetColor(kSurfaceWhite);
        surface.SetLineStyle(1);
        // The end point is left out, so a line to x = 64 spans exactly the 64 columns counted
        // below.
        surface.DrawLine(C2DPoint(0, 3), C2DPoint(64, 3));
        int white = 0;
        int background = 0;
        for (int x = 0; x < 64; ++x) {
            white += canvas.Pixel(x, 3) == RGB(255, 255, 255) ? 1 : 0;
            background += canvas.Pixel(x, 3) == RGB(0, 0, 200) ? 1 : 0;
        }
        EXPECT_GT(white, 0);
        EXPECT_LT(white, 64);
        // In opaque mode each pixel that is not white must be a filled gap, hence 64 - white; in
        // transparent mode the gaps stay untouched and none has the background colour.
        EXPECT_EQ(background, transparent ? 0 : 64 - white);
    }
}

TEST(DrawSurface, RestoreWithoutSaveKeepsTheSelectedPenUsable) {
    CDibCanvas canvas;
    const int objects = CountGdiObjects();
    {
        CDrawSurface surface(canvas.ReleaseDc());
        surface.SetColor(kSurfaceWhite);
        HGDIOBJ pen = GetCurrentObject(surface.GetHandle(), OBJ_PEN);
        surface.RestoreState();
        // GDI cannot delete a selected pen: it stays the surface's own and keeps drawing.
        EXPECT_EQ(GetCurrentObject(surface.GetHandle(), OBJ_PEN), pen);
        EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
        surface.DrawLine(C2DPoint(0, 1), C2DPoint(4, 1));
        EXPECT_EQ(canvas.Inked(), PixelsOf(0, 1, 4, 1));
    }
    EXPECT_EQ(CountGdiObjects(), objects - 1); // the memory DC went with the surface, and its pen
}
