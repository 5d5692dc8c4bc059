// The DIB rasteriser pixel for pixel: one table of lines and points drawn in white on tiny DIBs of
// the four formats, read straight from memory, and coordinates that must draw nothing.
#include "Orvik/Graphics/BitmapSurface.h"

#include "DibTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

using GraphicsTest::NonZeroDibValues;
using GraphicsTest::SDibTarget;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Graphics::CFloatPoint;
using Orvik::Graphics::IDrawSurface;

namespace {

using CDibPixels = std::map<std::pair<int, int>, std::uint32_t>;

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

// White blended once with coverage a over transparent black: channels 255 x a / 256, alpha a.
constexpr std::uint32_t WhiteAt(std::uint32_t a) { return a << 24 | ((255 * a) >> 8) * 0x010101u; }

// One drawing and the complete picture it must give: pixels left out of expected have to be zero
// after the draw, so a stray pixel fails the case as much as a missing one.
struct SRasterCase {
    const char* name;
    int bits;
    std::optional<C2DRectangle> clip;
    std::function<void(IDrawSurface&)> draw;
    CDibPixels expected;
};

// Both ends are included. The row is written over a copy of pixels, so calls can be nested to
// stack rows and single pixels; where they overlap, the outer row wins.
CDibPixels Row(int y, int fromX, int toX, std::uint32_t value, CDibPixels pixels = {}) {
    for (int x = fromX; x <= toX; ++x)
        pixels[{x, y}] = value;
    return pixels;
}

// The parameter types settle the overload: braced pairs at the calls become CFloatPoints and reach
// the anti-aliased line, not the integer one.
void DrawFloatLine(IDrawSurface& surface, CFloatPoint from, CFloatPoint to) { surface.DrawLine(from, to); }

std::vector<SRasterCase> RasterCases() {
    std::vector<SRasterCase> cases;
    // White as each format stores it: alpha and three full channels, three channels, five bits a
    // channel (0x7FFF), and grey index 255.
    for (const auto& [bits, white] :
         {std::pair{32, kOpaqueWhite}, std::pair{24, 0xFFFFFFu}, std::pair{16, 0x7FFFu}, std::pair{8, 0xFFu}}) {
        // GDI's own LineTo leaves out the end pixel; here x = 3 is lit as well.
        cases.push_back({"integer line takes both ends", bits, std::nullopt,
                         [](IDrawSurface& s) {
                             s.DrawLine(C2DPoint{0, 0}, C2DPoint{3, 0});
                         },
                         Row(0, 0, 3, white)});
        // The heights at x = 0 to 3 are 0, 1/3, 2/3 and 1, which round to 0, 0, 1 and 1.
        cases.push_back({"integer line of slope 1/3",
                         bits,
                         std::nullopt,
                         [](IDrawSurface& s) {
                             s.DrawLine(C2DPoint{0, 0}, C2DPoint{3, 1});
                         },
                         {{{0, 0}, white}, {{1, 0}, white}, {{2, 1}, white}, {{3, 1}, white}}});
        cases.push_back({"integer line left of the clip",
                         bits,
                         C2DRectangle{2, 2, 4, 4},
                         [](IDrawSurface& s) {
                             s.DrawLine(C2DPoint{0, 0}, C2DPoint{1, 9});
                         },
                         {}});
        cases.push_back({"integer line cut at the clip, cut ends included", bits, C2DRectangle{2, 2, 4, 4},
                         [](IDrawSurface& s) {
                             s.DrawLine(C2DPoint{0, 3}, C2DPoint{9, 3});
                         },
                         Row(3, 2, 5, white)});
        // The outer points miss the clip by one column each; (5, 5) is its last pixel, as 2 + 4 is
        // the first column outside.
        cases.push_back({"integer points inside the clip only",
                         bits,
                         C2DRectangle{2, 2, 4, 4},
                         [](IDrawSurface& s) {
                             const C2DPoint points[] = {{1, 3}, {2, 3}, {5, 5}, {6, 5}};
                             s.DrawPoints(points, 4);
                         },
                         {{{2, 3}, white}, {{5, 5}, white}}});
    }
    // End pixels get half weight, coverage 127: alpha 0x7F and channels 255 x 127 / 256 = 126, or
    // 0x7E.
    cases.push_back({"AA horizontal line on whole pixels", 32, std::nullopt,
                     [](IDrawSurface& s) {
                         DrawFloatLine(s, {2.0f, 5.0f}, {8.0f, 5.0f});
                     },
                     Row(5, 3, 7, kOpaqueWhite, {{{2, 5}, 0x7F7E7E7E}, {{8, 5}, 0x7F7E7E7E}})});
    // At 5.5 the coverage is shared as 128 for row 5 and 127 for row 6, together 255. At the ends
    // both shares are halved again, to 63.
    cases.push_back(
        {"AA horizontal line between two rows", 32, std::nullopt,
         [](IDrawSurface& s) {
             DrawFloatLine(s, {2.0f, 5.5f}, {8.0f, 5.5f});
         },
         Row(6, 3, 7, WhiteAt(127),
             Row(5, 3, 7, WhiteAt(128),
                 {{{2, 5}, WhiteAt(63)}, {{2, 6}, WhiteAt(63)}, {{8, 5}, WhiteAt(63)}, {{8, 6}, WhiteAt(63)}}))});
    // Both ends blend at 127 on the same pixel. The second blend gives alpha 127 + 127 - 127 x 127
    // / 255 = 191 (0xBF) and channels 126 + (255 - 126) x 127 / 256 = 189 (0xBD).
    cases.push_back({"AA line with both ends on one pixel",
                     32,
                     std::nullopt,
                     [](IDrawSurface& s) {
                         DrawFloatLine(s, {5.0f, 5.0f}, {5.0f, 5.0f});
                     },
                     {{{5, 5}, 0xBFBDBDBD}}});
    // Here y is the stepping axis: x moves 2 / 8 = 0.25 a row, and each inner row shares 255
    // between two neighbours. Row 2 has x = 3.25, so 192 for column 3 and 63 for column 4; in row
    // 5 x is whole and column 4 takes it all.
    cases.push_back({"AA steep line",
                     32,
                     std::nullopt,
                     [](IDrawSurface& s) {
                         DrawFloatLine(s, {3.0f, 1.0f}, {5.0f, 9.0f});
                     },
                     {{{3, 1}, WhiteAt(127)},
                      {{4, 2}, WhiteAt(63)},
                      {{3, 2}, WhiteAt(192)},
                      {{4, 3}, WhiteAt(127)},
                      {{3, 3}, WhiteAt(128)},
                      {{4, 4}, WhiteAt(191)},
                      {{3, 4}, WhiteAt(64)},
                      {{4, 5}, WhiteAt(255)},
                      {{5, 6}, WhiteAt(63)},
                      {{4, 6}, WhiteAt(192)},
                      {{5, 7}, WhiteAt(127)},
                      {{4, 7}, WhiteAt(128)},
                      {{5, 8}, WhiteAt(191)},
                      {{4, 8}, WhiteAt(64)},
                      {{5, 9}, WhiteAt(127)}}});
    // The clip covers columns 2 to 7. The clipped line gets new ends there, drawn at half weight
    // like real ends although the line runs on beyond them.
    cases.push_back({"AA line cut by the float clipper", 32, C2DRectangle{2, 2, 6, 6},
                     [](IDrawSurface& s) {
                         DrawFloatLine(s, {0.0f, 4.0f}, {11.0f, 4.0f});
                     },
                     Row(4, 3, 6, kOpaqueWhite, {{{2, 4}, WhiteAt(127)}, {{7, 4}, WhiteAt(127)}})});
    // The fractions of the point set the shares: 0.25 x 255 = 63 for column 5 and 0.75 x 255 = 191
    // for column 6. The row fraction is 0, which puts all of it in row 6.
    cases.push_back({"AA point a quarter right of a pixel",
                     32,
                     std::nullopt,
                     [](IDrawSurface& s) {
                         s.DrawPoint(CFloatPoint{5.25f, 5.0f});
                     },
                     {{{5, 6}, WhiteAt(63)}, {{6, 6}, WhiteAt(191)}}});
    cases.push_back({"AA point above the bitmap gives no pixel more than its whole weight",
                     32,
                     std::nullopt,
                     [](IDrawSurface& s) {
                         s.DrawPoint(CFloatPoint{5.25f, -0.5f});
                     },
                     {{{5, 1}, WhiteAt(63)}, {{6, 1}, WhiteAt(191)}}});
    cases.push_back({"AA point at whole coordinates lights the pixel below right",
                     32,
                     std::nullopt,
                     [](IDrawSurface& s) {
                         s.DrawPoint(CFloatPoint{5.0f, 5.0f});
                     },
                     {{{6, 6}, WhiteAt(255)}}});
    cases.push_back({"AA point on the clip's first column",
                     32,
                     C2DRectangle{4, 2, 6, 6},
                     [](IDrawSurface& s) {
                         s.DrawPoint(CFloatPoint{4.5f, 5.5f});
                     },
                     {{{5, 5}, WhiteAt(63)}, {{5, 6}, WhiteAt(63)}}});
    cases.push_back({"AA point on the clip's last row",
                     32,
                     C2DRectangle{2, 2, 6, 6},
                     [](IDrawSurface& s) {
                         s.DrawPoint(CFloatPoint{4.5f, 6.5f});
                     },
                     {{{4, 6}, WhiteAt(63)}, {{5, 6}, WhiteAt(63)}}});
    cases.push_back({"polyline of one point",
                     32,
                     std::nullopt,
                     [](IDrawSurface& s) {
                         const CFloatPoint point{3.0f, 3.0f};
                         s.DrawPolyline(&point, 1);
                     },
                     {}});
    // Each segment is drawn with its own two half-weight ends. The vertex (6, 2) ends one and
    // starts the next, which gives the twice blended value of the one-pixel line above; the outer
    // ends are blended once.
    cases.push_back({"polyline blends its inner vertex twice", 32, std::nullopt,
                     [](IDrawSurface& s) {
                         const CFloatPoint points[] = {{2.0f, 2.0f}, {6.0f, 2.0f}, {6.0f, 6.0f}};
                         s.DrawPolyline(points, 3);
                     },
                     Row(2, 3, 5, kOpaqueWhite,
                         {{{2, 2}, WhiteAt(127)},
                          {{6, 2}, 0xBFBDBDBD},
                          {{6, 3}, kOpaqueWhite},
                          {{6, 4}, kOpaqueWhite},
                          {{6, 5}, kOpaqueWhite},
                          {{6, 6}, WhiteAt(127)}})});
    // The same coverage 127 in formats without alpha: 126 in 8-bit channels, and 31 x 127 / 256 =
    // 15 in five-bit ones, so 15 << 10 | 15 << 5 | 15 = 0x3DEF.
    for (const auto& [bits, end, inner] :
         {std::tuple{24, 0x7E7E7Eu, 0xFFFFFFu}, std::tuple{16, 0x3DEFu, 0x7FFFu}, std::tuple{8, 126u, 255u}})
        cases.push_back({"AA end pixels in the format's channels", bits, std::nullopt,
                         [](IDrawSurface& s) {
                             DrawFloatLine(s, {2.0f, 5.0f}, {8.0f, 5.0f});
                         },
                         Row(5, 3, 7, inner, {{{2, 5}, end}, {{8, 5}, end}})});
    return cases;
}

} // namespace

TEST(DibRasterizer, DrawsEveryCasePixelExactly) {
    const std::vector<SRasterCase> cases = RasterCases();
    for (const SRasterCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bits) + " bits");
        SDibTarget target(12, 12, c.bits);
        ASSERT_NE(target.surface, nullptr);
        if (c.clip)
            target.surface->IntersectClipRectangle(*c.clip);
        target.surface->SetColor({255, 255, 255});
        c.draw(*target.surface);
        // c refers into the vector, so its address gives the case's index, which tells the saved
        // pictures apart.
        GraphicsTest::SaveDibForViewing(target.bitmap, "raster-" + std::to_string(&c - cases.data()), 16);
        EXPECT_EQ(NonZeroDibValues(target.bitmap), c.expected);
    }
}

TEST(DibRasterizer, AbsurdCoordinatesDrawNothingOutsideTheBitmap) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (int bits : {32, 24, 16, 8}) {
        SCOPED_TRACE(bits);
        // Exactly the size of its pixels: ASan sees any stray write.
        SDibTarget target(7, 5, bits);
        IDrawSurface& s = *target.surface;
        s.SetColor({255, 255, 255});
        s.DrawLine(C2DPoint{-(1 << 30), 0}, C2DPoint{1 << 30, 5});
        s.DrawLine(C2DPoint{INT32_MIN, INT32_MIN}, C2DPoint{INT32_MAX, INT32_MAX});
        // NaN makes every ordered comparison false, and 1e30 is finite but far outside int, where
        // a conversion is undefined. Lines to 1e30 may cross the bitmap, so the pixels drawn are
        // not compared one by one.
        for (float bad : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
            s.DrawLine(CFloatPoint{1.0f, 1.0f}, CFloatPoint{bad, 3.0f});
            s.DrawLine(CFloatPoint{bad, bad}, CFloatPoint{2.0f, 2.0f});
            s.DrawPoint(CFloatPoint{bad, 2.0f});
        }
        // The huge integer line crosses the bitmap; the float ones with a non-finite end draw nothing.
        const auto drawn = NonZeroDibValues(target.bitmap);
        EXPECT_FALSE(drawn.empty());
    }
}

TEST(DibRasterizer, TheIntegerClipperKeepsHugeLinesOnTheirCourse) {
    // From (-2^30, 0) to (2^30, 5): the 64-bit products put the crossing of x = 0..6 at row 2.
    SDibTarget target(7, 5, 32);
    target.surface->SetColor({255, 255, 255});
    // The product 5 x 2^30 does not fit 32 bits. At x = 0 the height is 5 x 2^30 / 2^31 = 2.5, and
    // the clipper has to settle on row 2 for all seven columns.
    target.surface->DrawLine(C2DPoint{-(1 << 30), 0}, C2DPoint{1 << 30, 5});
    EXPECT_EQ(NonZeroDibValues(target.bitmap), Row(2, 0, 6, kOpaqueWhite));
}

// The two-pixel blend of the 32-bit format against two single blends, over every coverage and
// every alpha before, with channels that run through their range.
TEST(DibRasterizer, TheTwoPixelBlendMatchesTwoSingleBlends) {
    using Orvik::Graphics::CDIB32BGRIterator;
    const std::uint32_t colours[] = {CDIB32BGRIterator::ToValue({255, 255, 255}), CDIB32BGRIterator::ToValue({0, 0, 0}),
                                     CDIB32BGRIterator::ToValue({60, 243, 131})};
    // Mismatches are counted over 3 x 256 x 256 = 196608 pairs and checked once, so one fault does
    // not flood the log.
    int mismatches = 0;
    for (const std::uint32_t colour : colours)
        for (std::uint32_t before = 0; before < 256; ++before)
            for (int coverage = 0; coverage < 256; ++coverage) {
                // Spreads the channels over 0 to 255 as both loops run: before 2 and coverage 3
                // give 74 + 33 = 107.
                const std::uint32_t channels = (before * 37 + static_cast<std::uint32_t>(coverage) * 11) & 0xFF;
                // The two pixels differ in alpha and channels, so a value carried from one into
                // the other shows. With the 107 above, the first has alpha 2 and channels 107, 148
                // and 53; channels may exceed alpha here.
                const std::uint32_t old[2] = {before << 24 | channels << 16 | (255 - channels) << 8 | channels / 2,
                                              (255 - before) << 24 | (channels ^ 0x5A) * 0x010101u};
                std::uint32_t expected[2] = {old[0], old[1]};
                CDIB32BGRIterator::Blend(&expected[0], colour, coverage);
                CDIB32BGRIterator::Blend(&expected[1], colour, 255 - coverage);
                std::uint32_t actual[2] = {old[0], old[1]};
                CDIB32BGRIterator::BlendAdjacent(actual, colour, coverage, 255 - coverage);
                if (actual[0] != expected[0] || actual[1] != expected[1])
                    ++mismatches;
            }
    EXPECT_EQ(mismatches, 0);
}
