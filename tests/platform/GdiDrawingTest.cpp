// Tests of drawing and blits on DIB sections of a few pixels: the alpha rule, lines, rectangles,
// dash patterns, palette conversion, BitBlt, StretchBlt and AlphaBlend.
#include "GdiTestSupport.h"

#include <functional>
#include <set>
#include <string>
#include <utility>

using namespace PlatformTest;

namespace {

// Pixels as (x, y) pairs, in canvas coordinates.
typedef std::set<std::pair<int, int>> PixelSet;

// The test prepares the canvas, runs draw on its device context, then compares every pixel: those
// in written must have changed as expected and all others must be untouched. The two tests using
// this start from different canvases, so a case cannot be moved between them unchanged.
struct SDrawCase {
    const char* name;
    std::function<void(HDC)> draw;
    PixelSet written;
};

// The caller owns the pen and must select another one before deleting it, because a selected pen
// cannot be deleted. The previous pen is not returned; callers select the stock BLACK_PEN instead.
HPEN SelectNewPen(HDC dc, int style, COLORREF colour) {
    HPEN pen = CreatePen(style, 1, colour);
    SelectObject(dc, pen);
    return pen;
}

// Every drawing call writes alpha 0 into exactly the pixels it writes, even where the colour stays.
TEST(GdiDrawing, EachOperationWritesAlphaZeroOnExactlyItsPixels) {
    const std::vector<SDrawCase> cases = {
        {"FillRect in the colour already there",
         [](HDC dc) {
             // The right and bottom edges are exclusive, so 1 to 3 covers columns and rows 1 and
             // 2.
             const RECT rect{1, 1, 3, 3};
             FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
         },
         {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"LineTo",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(WHITE_PEN));
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 3, 0);
         },
         {{0, 0}, {1, 0}, {2, 0}}},
        {"Rectangle outline",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(WHITE_PEN));
             // Without a brush the inside is not written, so pixel (1, 1) must keep its alpha.
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 0, 0, 3, 3);
         },
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"SetPixel", [](HDC dc) { SetPixel(dc, 4, 3, RGB(255, 255, 255)); }, {{4, 3}}},
        {"BitBlt from a 24-bit source",
         [](HDC dc) {
             CCanvas source(2, 2, 24);
             // Two 24-bit pixels take 6 bytes; the rest of the row is padding. The source has no
             // alpha to carry over, so the target must receive 0.
             std::memset(source.Row(0), 0xFF, 6);
             std::memset(source.Row(1), 0xFF, 6);
             BitBlt(dc, 4, 0, 2, 2, source.Dc(), 0, 0, SRCCOPY);
         },
         {{4, 0}, {5, 0}, {4, 1}, {5, 1}}},
    };
    for (const SDrawCase& drawCase : cases) {
        SCOPED_TRACE(drawCase.name);
        CCanvas canvas(6, 4, 32);
        // Opaque white, and every case draws in white: the colour never changes, so the alpha byte
        // alone shows which pixels were written.
        canvas.Fill(0xFFFFFFFF);
        drawCase.draw(canvas.Dc());
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool written = drawCase.written.contains({x, y});
                EXPECT_EQ(canvas.At(x, y), written ? 0x00FFFFFFu : 0xFFFFFFFFu) << x << ", " << y;
            }
        }
    }
}

// A plain copy, not a blend: the second source pixel has alpha 0 and still replaces the opaque
// white beneath it. The first target pixel lies outside the copied area and stays.
TEST(GdiDrawing, BitBltFrom32BitsInto32BitsCarriesAlpha) {
    CCanvas source(2, 1, 32);
    source.Set(0, 0, 0x80112233);
    source.Set(1, 0, 0x00445566);
    CCanvas target(3, 1, 32);
    target.Fill(0xFFFFFFFF);
    ASSERT_TRUE(BitBlt(target.Dc(), 1, 0, 2, 1, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(target.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target.At(1, 0), 0x80112233u);
    EXPECT_EQ(target.At(2, 0), 0x00445566u);
}

TEST(GdiDrawing, HalftoneHalvingGivesTheRoundedMeansOfAllFourChannels) {
    CCanvas source(4, 4, 32);
    // Four different gradients, one for each channel, so that swapped or mixed channels show up.
    // Their largest values are 144, 195, 255 and 154, so none spills into its neighbour.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.Set(x, y,
                       static_cast<std::uint32_t>((x * 37 + y * 11) | (x * 5 + y * 60) << 8 |
                                                  (255 - x * 20 - y * 3) << 16 | (x * y * 17 + 1) << 24));
    CCanvas target(2, 2, 32);
    SetStretchBltMode(target.Dc(), HALFTONE);
    ASSERT_TRUE(StretchBlt(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 4, 4, SRCCOPY));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            std::uint32_t expected = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                unsigned sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += (source.At(x * 2 + dx, y * 2 + dy) >> shift) & 0xFF;
                // Adding 2 before dividing rounds halves up. The top left block has the
                // second-lowest bytes 0, 5, 60 and 65, with sum 130 and mean 32.5, which gives 132
                // / 4 = 33.
                expected |= ((sum + 2) / 4) << shift;
            }
            EXPECT_EQ(target.At(x, y), expected) << x << ", " << y;
        }
    }
    // One to one is an exact copy; the other modes take the pixel under each centre.
    CCanvas copy(4, 4, 32);
    SetStretchBltMode(copy.Dc(), HALFTONE);
    ASSERT_TRUE(StretchBlt(copy.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 4, 4, SRCCOPY));
    // Sixteen pixels of four bytes; 32-bit rows have no padding, so the whole surface can be
    // compared in one go.
    EXPECT_EQ(std::memcmp(copy.Row(0), source.Row(0), 64), 0);
    // The call returns the mode it replaces, which confirms that HALFTONE was in force for the
    // means above.
    EXPECT_EQ(SetStretchBltMode(target.Dc(), COLORONCOLOR), HALFTONE);
    ASSERT_TRUE(StretchBlt(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 4, 4, SRCCOPY));
    // At half size the centre of target pixel 0 lies at 0.5 * 2 = 1 in the source and that of
    // pixel 1 at 1.5 * 2 = 3, hence the odd source coordinates.
    EXPECT_EQ(target.At(0, 0), source.At(1, 1));
    EXPECT_EQ(target.At(1, 1), source.At(3, 3));
    // A raster operation other than SRCCOPY must be refused.
    EXPECT_FALSE(StretchBlt(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 4, 4, 0x00EE0086));
}

// Pixels are written as 0xAARRGGBB. With AC_SRC_ALPHA the source colours are already multiplied by
// their alpha; with format 0 the source alpha is no weight, and only constantAlpha decides the
// mix.
struct SBlendCase {
    const char* name;
    std::uint32_t source;
    std::uint32_t destination;
    BYTE constantAlpha;
    BYTE format;
    std::uint32_t expected;
};

// Divides by 255, rounding to nearest, which is how the expected values turn a product of two
// bytes back into a byte: 255 * 127 gives 127, and 128 * 128 = 16384 gives 64.
std::uint32_t T(std::uint32_t value) { return (value + 127) / 255; }

TEST(GdiDrawing, AlphaBlendFollowsItsFormulasExactly) {
    // The half over white works out as 0x40 + T(255 * 127) = 64 + 127 = 191 in each colour, with
    // alpha 128 + 127 = 255, so 0xFFBFBFBF. In the last case the source weighs 64 and the target
    // 255 - 64 = 191 in all four channels, alpha included, which gives 0xBF4000BF.
    const std::vector<SBlendCase> cases = {
        {"opaque source replaces", 0xFF102030, 0xFF405060, 255, AC_SRC_ALPHA, 0xFF102030},
        {"premultiplied half over white", 0x80404040, 0xFFFFFFFF, 255, AC_SRC_ALPHA,
         0xFF000000u | (std::min(255u, 0x40 + T(0xFF * 127)) * 0x010101u)},
        {"cleared target reads the alpha out", 0x5A000000, 0x00000000, 255, AC_SRC_ALPHA, 0x5A000000},
        {"constant alpha scales the source", 0xFF804020, 0x00000000, 128, AC_SRC_ALPHA,
         (T(255 * 128) << 24) | (T(0x80 * 128) << 16) | (T(0x40 * 128) << 8) | T(0x20 * 128)},
        {"zero source alpha keeps the destination", 0x00000000, 0x7F123456, 255, AC_SRC_ALPHA, 0x7F123456},
        {"format 0 mixes every channel", 0x00FF0000, 0xFF0000FF, 64, 0,
         (T(255 * 191) << 24) | (T(255 * 64) << 16) | T(255 * 191)},
    };
    for (const SBlendCase& blendCase : cases) {
        SCOPED_TRACE(blendCase.name);
        CCanvas source(1, 1, 32);
        CCanvas target(1, 1, 32);
        source.Set(0, 0, blendCase.source);
        target.Set(0, 0, blendCase.destination);
        ASSERT_TRUE(AlphaBlend(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 1, 1,
                               BLENDFUNCTION{AC_SRC_OVER, 0, blendCase.constantAlpha, blendCase.format}));
        EXPECT_EQ(target.At(0, 0), blendCase.expected);
    }
}

TEST(GdiDrawing, AlphaBlendIntoA24BitTargetBlendsTheColours) {
    CCanvas source(1, 1, 32);
    source.Set(0, 0, 0x80400000); // premultiplied red 64, alpha 128
    CCanvas target(1, 1, 24);
    target.Row(0)[0] = 200; // blue
    target.Row(0)[1] = 100; // green
    target.Row(0)[2] = 0;   // red
    ASSERT_TRUE(
        AlphaBlend(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
    // The target keeps 255 - 128 = 127 parts of 255: blue 200 falls to 100 and green 100 to 50.
    // Red was 0, so the source's 64 is added unscaled, being premultiplied already.
    EXPECT_EQ(target.Row(0)[0], T(200 * 127));
    EXPECT_EQ(target.Row(0)[1], T(100 * 127));
    EXPECT_EQ(target.Row(0)[2], 64);
}

TEST(GdiDrawing, AlphaBlendRefusesWhatThePlatformRefuses) {
    CCanvas source(4, 4, 32);
    CCanvas target(4, 4, 32);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Columns and rows 3 and 4 are asked of a source that ends at 3. Unlike BitBlt, which skips
    // such pixels, AlphaBlend fails as a whole.
    EXPECT_FALSE(AlphaBlend(target.Dc(), 0, 0, 2, 2, source.Dc(), 3, 3, 2, 2, blend)) << "source outside";
    EXPECT_FALSE(AlphaBlend(target.Dc(), 0, 0, 2, 2, source.Dc(), -1, 0, 2, 2, blend)) << "source outside";
    EXPECT_FALSE(AlphaBlend(target.Dc(), 0, 0, -2, 2, source.Dc(), 0, 0, 2, 2, blend)) << "negative size";
    EXPECT_FALSE(AlphaBlend(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 2, -2, blend)) << "negative size";
    // The source covers pixels 0 and 1 and the target 1 and 2 in each direction, so they share (1,
    // 1). Moved to (2, 2) in the next call they share nothing, and the same surface is accepted.
    EXPECT_FALSE(AlphaBlend(source.Dc(), 1, 1, 2, 2, source.Dc(), 0, 0, 2, 2, blend)) << "overlap on one surface";
    EXPECT_TRUE(AlphaBlend(source.Dc(), 2, 2, 2, 2, source.Dc(), 0, 0, 2, 2, blend));
    EXPECT_TRUE(AlphaBlend(target.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 2, 2, blend)) << "stretched";
}

// The cases the graphics layer's rasteriser checks against the platform.
TEST(GdiDrawing, LinesRectanglesAndPolylinesSetTheirPixels) {
    const std::vector<SDrawCase> cases = {
        {"line to the right leaves the end out",
         [](HDC dc) {
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 3, 0);
         },
         {{0, 0}, {1, 0}, {2, 0}}},
        {"a one-pixel line sets its start",
         [](HDC dc) {
             // The end point is never drawn, so a single pixel needs an end one step further on.
             MoveToEx(dc, 5, 5, nullptr);
             LineTo(dc, 5, 6);
         },
         {{5, 5}}},
        {"diagonal",
         [](HDC dc) {
             MoveToEx(dc, 3, 3, nullptr);
             LineTo(dc, 0, 0);
         },
         {{3, 3}, {2, 2}, {1, 1}}},
        {"rectangle outline",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 2, 2, 5, 5);
         },
         {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
        {"polyline leaves only its last point out",
         [](HDC dc) {
             // The joint at (2, 0) is drawn as the start of the second segment; only (2, 2), the
             // end of the whole polyline, is missing.
             const POINT points[] = {{0, 0}, {2, 0}, {2, 2}};
             Polyline(dc, points, 3);
         },
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
        {"the viewport origin moves drawing",
         [](HDC dc) {
             // The origin is added to every coordinate: (1, 1) + (3, 1) = (4, 2).
             SetViewportOrgEx(dc, 3, 1, nullptr);
             SetPixel(dc, 1, 1, RGB(255, 255, 255));
         },
         {{4, 2}}},
    };
    for (const SDrawCase& drawCase : cases) {
        SCOPED_TRACE(drawCase.name);
        CCanvas canvas(8, 8, 32);
        // The default pen is black and would write 0, which cannot be told from an untouched pixel
        // on this canvas.
        SelectObject(canvas.Dc(), GetStockObject(WHITE_PEN));
        drawCase.draw(canvas.Dc());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(canvas.At(x, y), drawCase.written.contains({x, y}) ? 0x00FFFFFFu : 0u) << x << ", " << y;
    }
}

TEST(GdiDrawing, RectangleFillsItsInsideWithTheBrushAndPolylineKeepsThePosition) {
    CCanvas canvas(5, 5, 32);
    HPEN pen = SelectNewPen(canvas.Dc(), PS_SOLID, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(canvas.Dc(), brush);
    // Sets the position that neither Rectangle nor Polyline may move; the later MoveToEx hands it
    // back for the check.
    MoveToEx(canvas.Dc(), 4, 4, nullptr);
    ASSERT_TRUE(Rectangle(canvas.Dc(), 1, 1, 4, 4));
    // In memory red is the third byte, 0x00FF0000, while in a COLORREF it is the lowest. The
    // rectangle covers pixels 1 to 3, so (2, 2) is its only inside pixel and (4, 4) lies beyond
    // it.
    EXPECT_EQ(canvas.At(1, 1), 0x00FF0000u);
    EXPECT_EQ(canvas.At(2, 2), 0x000000FFu);
    EXPECT_EQ(canvas.At(4, 4), 0u);
    const POINT points[] = {{0, 0}, {0, 2}};
    Polyline(canvas.Dc(), points, 2);
    POINT position{};
    MoveToEx(canvas.Dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 4);
    EXPECT_EQ(position.y, 4);
    // Selecting stock objects releases the pen and brush, so the deletions below can succeed.
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

// 18 on, 6 off: the gaps get the background colour in OPAQUE mode and stay in TRANSPARENT mode.
TEST(GdiDrawing, DashedLinesFillTheirGapsOnlyInOpaqueMode) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        CCanvas canvas(32, 1, 32);
        canvas.Fill(0x0000FF00);
        HPEN pen = SelectNewPen(canvas.Dc(), PS_DASH, RGB(255, 0, 0));
        SetBkMode(canvas.Dc(), mode);
        SetBkColor(canvas.Dc(), RGB(0, 0, 255));
        MoveToEx(canvas.Dc(), 0, 0, nullptr);
        LineTo(canvas.Dc(), 30, 0);
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t gap = mode == OPAQUE ? 0x000000FFu : 0x0000FF00u;
            // Pixels 0 to 17 and 24 to 29 are dash, 18 to 23 gap. The line ends before 30, so the
            // last two pixels keep the fill in both modes.
            const std::uint32_t expected = x >= 30 ? 0x0000FF00u : (x < 18 || x >= 24) ? 0x00FF0000u : gap;
            EXPECT_EQ(canvas.At(x, 0), expected) << x;
        }
        SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

// Dots of 3: the pattern runs on through the segments of one polyline and restarts at MoveToEx.
TEST(GdiDrawing, DashPatternsRunOnThroughAPolylineAndRestartAtMoveTo) {
    CCanvas canvas(10, 2, 32);
    HPEN pen = SelectNewPen(canvas.Dc(), PS_DOT, RGB(255, 255, 255));
    SetBkMode(canvas.Dc(), TRANSPARENT);
    // The joint at x = 4 falls inside the first gap. A restart there would set pixel 4, but the
    // pattern runs on and the next dot begins at 6.
    const POINT points[] = {{0, 0}, {4, 0}, {9, 0}};
    Polyline(canvas.Dc(), points, 3);
    MoveToEx(canvas.Dc(), 0, 1, nullptr);
    LineTo(canvas.Dc(), 4, 1);
    // The position is already (4, 1), so this call moves nothing; it is there only to restart the
    // pattern, and pixels 4 to 6 become a dot.
    MoveToEx(canvas.Dc(), 4, 1, nullptr);
    LineTo(canvas.Dc(), 9, 1);
    const char* expected[] = {"xxx...xxx.", "xxx.xxx..."};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(canvas.At(x, y) != 0, expected[y][x] == 'x') << x << ", " << y;
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(GdiDrawing, PaletteSurfacesAnswerTheirTableColoursAndTakeTheNearestEntry) {
    // RGBQUAD lists blue first, so entry 0 is red and entry 1 is blue.
    CCanvas mono(8, 1, 1, {RGBQUAD{0, 0, 255, 0}, RGBQUAD{255, 0, 0, 0}});
    mono.Row(0)[0] = 0x40; // only pixel 1 is entry 1
    EXPECT_EQ(GetPixel(mono.Dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mono.Dc(), 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(mono.Dc(), 8, 0), CLR_INVALID);
    // The colour is not in the table, so SetPixel takes the nearest entry, blue, and returns that
    // colour instead of the one asked for. Pixel 2 is bit 0x20, which turns 0x40 into 0x60.
    EXPECT_EQ(SetPixel(mono.Dc(), 2, 0, RGB(10, 0, 200)), RGB(0, 0, 255));
    EXPECT_EQ(mono.Row(0)[0], 0x60);

    // A grey ramp splits at the middle between black and white.
    CCanvas ramp(8, 1, 32);
    // The greys are 0, 36, 72, 109, 145, 182, 218 and 255. The first four are nearer to black and
    // the last four nearer to white, so the low four bits of the byte are set: 0x0F.
    for (int x = 0; x < 8; ++x)
        ramp.Set(x, 0, static_cast<std::uint32_t>(x * 255 / 7) * 0x010101u);
    CCanvas bits(8, 1, 1, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}});
    ASSERT_TRUE(BitBlt(bits.Dc(), 0, 0, 8, 1, ramp.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(bits.Row(0)[0], 0x0F);
}

TEST(GdiDrawing, BitBltClipsAndCopiesOverlappingAreasOfOneSurface) {
    CCanvas canvas(6, 1, 32);
    for (int x = 0; x < 6; ++x)
        canvas.Set(x, 0, static_cast<std::uint32_t>(x + 1));
    // Source and target overlap by all but one pixel. Copying from left to right in place would
    // spread the first value over the whole row, giving 1 everywhere.
    ASSERT_TRUE(BitBlt(canvas.Dc(), 1, 0, 5, 1, canvas.Dc(), 0, 0, SRCCOPY));
    const std::uint32_t shifted[] = {1, 1, 2, 3, 4, 5};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(canvas.At(x, 0), shifted[x]) << x;

    // Source pixels outside the source bitmap leave the destination alone; so does the clip.
    CCanvas source(2, 1, 32);
    source.Fill(0x77);
    CCanvas target(6, 1, 32);
    target.Fill(0x11);
    IntersectClipRect(target.Dc(), 0, 0, 5, 1);
    // Target columns 0 to 5 ask for source columns -2 to 3, of which only 0 and 1 exist; they land
    // in target columns 2 and 3. The call still succeeds.
    ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, 6, 1, source.Dc(), -2, 0, SRCCOPY));
    const std::uint32_t copied[] = {0x11, 0x11, 0x77, 0x77, 0x11, 0x11};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(target.At(x, 0), copied[x]) << x;
    EXPECT_FALSE(BitBlt(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 0x00EE0086));
}

} // namespace
