// Tests of TextOutA's pixels: which pixels a text writes in each background mode and quality, the
// alpha it leaves on 32-bit surfaces, the same pixels on 24 bits, turned text and its cell, clipping,
// the text's encoding, and two threads drawing at once.
#include "Platform/Win32.h"
#include "TextTestSupport.h"

#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace PlatformTest;

namespace {

// Draws short texts into memory canvases and judges them by the pixels that differ from a uniform
// fill. DrawOn does one such round: it fills the canvas, selects the font, draws, and returns the
// changed pixels with the text's measured extent. The tests then compare those pixels, or their
// bounding box, with the cell that the extent and the escapement predict, or with another drawing.
// Each DrawOn wipes the canvas, so pixel values needed later must be copied out before the next
// call.
constexpr COLORREF kTextOutInk = RGB(0, 0, 0);
// Blue differs from both the ink and the white fill, so filled background can be told from either.
// As a pixel value it reads 0x0000FF, because a bitmap pixel holds blue in its low byte where a
// COLORREF holds red.
constexpr COLORREF kTextOutBack = RGB(0, 0, 255);

struct SDrawnText {
    TextPixelSet changed;
    SIZE extent{};
};

SDrawnText DrawOn(CCanvas& canvas, const LOGFONTA& font, int mode, int x, int y, const std::string& text) {
    canvas.Fill(kUntouched);
    CSelectedFont selected(canvas.Dc(), font);
    SetBkMode(canvas.Dc(), mode);
    SetTextColor(canvas.Dc(), kTextOutInk);
    SetBkColor(canvas.Dc(), kTextOutBack);
    EXPECT_TRUE(TextOutA(canvas.Dc(), x, y, text.data(), static_cast<int>(text.size())));
    // The extent is measured while the font is still selected; the selection ends only after the
    // return value is built.
    return SDrawnText{ChangedPixels(canvas), Extent(canvas.Dc(), text)};
}

// The bounding box of the text's cell turned about (x, y) by the escapement, as TextOutA turns it.
RECT TurnedCell(int x, int y, SIZE extent, int escapement) {
    // The escapement is in tenths of a degree, so 1800 is half a turn, or pi.
    const double angle = escapement * 3.14159265358979323846 / 1800;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double corners[4][2] = {
        {0, 0}, {1.0 * extent.cx, 0}, {1.0 * extent.cx, 1.0 * extent.cy}, {0, 1.0 * extent.cy}};
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& corner : corners) {
        // Rows count downwards, so a positive angle turns the text anticlockwise. At 900 the sine
        // is 1 and the cosine 0: the corner at the text's end goes from (width, 0) to straight
        // above the start, and the lower left corner goes to the start's right.
        const double px = x + corner[0] * c + corner[1] * s;
        const double py = y - corner[0] * s + corner[1] * c;
        left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
    }
    // The small margin absorbs rounding in the sine and cosine. Without it, an edge that should be
    // 80 but came out a hair above would be rounded up to 81.
    return RECT{static_cast<LONG>(std::floor(left + 1e-9)), static_cast<LONG>(std::floor(top + 1e-9)),
                static_cast<LONG>(std::ceil(right - 1e-9)), static_cast<LONG>(std::ceil(bottom - 1e-9))};
}

} // namespace

// The alpha rule for text, by background mode and quality.
TEST(TextOut, WritesAlphaZeroOnExactlyTheTextsPixels) {
    struct SCase {
        int mode;
        BYTE quality;
    };
    for (const SCase& item : {SCase{TRANSPARENT, DEFAULT_QUALITY}, SCase{TRANSPARENT, ANTIALIASED_QUALITY},
                              SCase{TRANSPARENT, CLEARTYPE_QUALITY}, SCase{TRANSPARENT, NONANTIALIASED_QUALITY},
                              SCase{OPAQUE, DEFAULT_QUALITY}, SCase{OPAQUE, NONANTIALIASED_QUALITY}}) {
        SCOPED_TRACE("mode " + std::to_string(item.mode) + ", quality " + std::to_string(item.quality));
        CCanvas canvas(80, 30, 32);
        const SDrawnText drawn =
            DrawOn(canvas, FontDescription("DejaVu Sans", -16, FW_NORMAL, 0, item.quality), item.mode, 5, 4, "Wave&y");
        const RECT cell{5, 4, 5 + drawn.extent.cx, 4 + drawn.extent.cy};
        ASSERT_FALSE(drawn.changed.empty());
        // Becomes true once a pixel is neither ink, background nor white, which only blending at
        // glyph edges produces.
        bool intermediate = false;
        for (const auto& [x, y] : drawn.changed) {
            const std::uint32_t pixel = canvas.At(x, y);
            EXPECT_EQ(pixel >> 24, 0u) << x << "," << y;
            const std::uint32_t colour = pixel & 0xFFFFFF;
            // Black ink on white: every written pixel left white only where the cell is filled.
            if (item.mode == TRANSPARENT) {
                EXPECT_NE(colour, 0xFFFFFFu) << x << "," << y;
            }
            if (item.quality == NONANTIALIASED_QUALITY) {
                EXPECT_TRUE(colour == 0 || (item.mode == OPAQUE && colour == 0x0000FF)) << x << "," << y;
            }
            intermediate = intermediate || (colour != 0 && colour != 0x0000FF && colour != 0xFFFFFF);
        }
        // Checks both directions: smoothed qualities must show at least one blended pixel, the
        // non-antialiased one none.
        EXPECT_EQ(intermediate, item.quality != NONANTIALIASED_QUALITY);
        if (item.mode == OPAQUE) {
            // As many pixels as the cell has, together with a bounding box equal to the cell, mean
            // that the cell is filled without gaps.
            EXPECT_EQ(drawn.changed.size(), static_cast<std::size_t>(drawn.extent.cx * drawn.extent.cy));
            EXPECT_EQ(Describe(BoxOf(drawn.changed)), Describe(cell));
        } else {
            EXPECT_TRUE(Inside(BoxOf(drawn.changed), cell)) << Describe(BoxOf(drawn.changed));
        }
    }
}

TEST(TextOut, TouchesTheSamePixelsOn24And32Bits) {
    const LOGFONTA font = FontDescription("DejaVu Sans", -15);
    CCanvas deep(70, 24, 32);
    const SDrawnText drawn = DrawOn(deep, font, TRANSPARENT, 3, 2, "Gain -3 dB");
    CCanvas shallow(70, 24, 24);
    // White is written by hand, three bytes to a pixel, since this format has no alpha byte.
    for (int y = 0; y < shallow.Height(); ++y)
        std::memset(shallow.Row(y), 0xFF, static_cast<std::size_t>(shallow.Width()) * 3);
    {
        CSelectedFont selected(shallow.Dc(), font);
        SetBkMode(shallow.Dc(), TRANSPARENT);
        SetTextColor(shallow.Dc(), kTextOutInk);
        ASSERT_TRUE(TextOutA(shallow.Dc(), 3, 2, "Gain -3 dB", 10));
    }
    TextPixelSet changed;
    for (int y = 0; y < shallow.Height(); ++y) {
        for (int x = 0; x < shallow.Width(); ++x) {
            const BYTE* pixel = shallow.Row(y) + x * 3;
            if (pixel[0] != 0xFF || pixel[1] != 0xFF || pixel[2] != 0xFF) {
                changed.insert({x, y});
                // Blue, green and red are joined in the order of the 32-bit pixel, whose alpha is
                // masked off before comparing.
                EXPECT_EQ(pixel[0] | (pixel[1] << 8) | (pixel[2] << 16), static_cast<int>(deep.At(x, y) & 0xFFFFFF));
            }
        }
    }
    // Comparing the sets also catches a pixel that only the 32-bit canvas changed.
    EXPECT_EQ(changed, drawn.changed);
}

TEST(TextOut, TurnedTextStaysInsideItsTurnedCell) {
    for (int escapement : {0, 450, 900, 1800, 2700}) {
        SCOPED_TRACE(escapement);
        // The start point is the middle of the canvas, which leaves room for the text in whichever
        // direction it turns.
        CCanvas canvas(160, 160, 32);
        const LOGFONTA font = FontDescription("DejaVu Sans", -18, FW_NORMAL, escapement);
        const SDrawnText ink = DrawOn(canvas, font, TRANSPARENT, 80, 80, "Level");
        const RECT cell = TurnedCell(80, 80, ink.extent, escapement);
        ASSERT_FALSE(ink.changed.empty());
        const RECT box = BoxOf(ink.changed);
        // Anti-aliased edges of a slanted cell may reach into the pixel the cell's edge crosses.
        const RECT allowed{cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1};
        EXPECT_TRUE(Inside(box, escapement % 900 == 0 ? cell : allowed)) << Describe(box) << " in " << Describe(cell);
        if (escapement % 900 == 0) {
            // The whole cell is filled in OPAQUE mode, exactly where it turned to.
            const SDrawnText filled = DrawOn(canvas, font, OPAQUE, 80, 80, "Level");
            EXPECT_EQ(Describe(BoxOf(filled.changed)), Describe(cell));
            // A quarter turn may swap width and height but keeps their product, so the unturned
            // extent gives the count.
            EXPECT_EQ(filled.changed.size(), static_cast<std::size_t>(ink.extent.cx * ink.extent.cy));
        }
    }
}

// The graphics layer writes turned text into a rectangle from a start point chosen so that the
// turned text begins at the rectangle's top-left corner; the text must land inside the rectangle.
TEST(TextOut, TurnedTextPlacedByTheStartPointRuleLandsInItsRectangle) {
    const RECT target{40, 40, 160, 160};
    for (int escapement : {0, 450, 900, 2700, 3150}) {
        SCOPED_TRACE(escapement);
        CCanvas canvas(200, 200, 32);
        const LOGFONTA font = FontDescription("DejaVu Sans", -16, FW_NORMAL, escapement);
        // The extent is that of the unturned text; the offsets below turn it themselves.
        const SIZE extent = ExtentIn(font, "Meter");
        const double angle = escapement / 10.0 * 0.017453292519943295;
        const double s = std::sin(angle);
        const double c = std::cos(angle);
        // Adding a half and truncating rounds correctly only for values that are not negative,
        // which holds for both uses below.
        const auto round = [](double value) { return static_cast<int>(value + 0.5); };
        int x = target.left;
        int y = target.top;
        // The text climbs from its start, so the start moves down by the climb. At 900 a width of
        // 50 starts at y 90 and ends at the top edge, 40.
        if (s > 0) {
            y += round(extent.cx * s);
        } else if (s < 0 && c > 0) {
            // The lower left corner swings to the left of the start by the height times the sine,
            // so x moves right by that much. At 3150 a height of 19 gives 13.
            x += round(std::fabs(s) * extent.cy);
        } else if (s < 0 && c < 0) {
            // Here the products are negative, so a half is subtracted before truncating, and
            // subtracting the result moves the start right and down. At 2700 the cosine is zero
            // but for rounding; this branch and the one above then both shift x by the height.
            y -= static_cast<int>(extent.cy * c - 0.5);
            x -= static_cast<int>(extent.cx * c + extent.cy * s - 0.5);
        }
        const SDrawnText drawn = DrawOn(canvas, font, TRANSPARENT, x, y, "Meter");
        ASSERT_FALSE(drawn.changed.empty());
        EXPECT_TRUE(Inside(BoxOf(drawn.changed), target)) << Describe(BoxOf(drawn.changed));
    }
}

// Underline and strike-out are bars across the whole text, the trailing space's advance included:
// the underline below the baseline, the strike-out through the capitals' middle.
TEST(TextOut, UnderlineAndStrikeOutAreBarsAcrossTheText) {
    CCanvas canvas(90, 30, 32);
    const LOGFONTA plain = FontDescription("DejaVu Sans", -16);
    const SDrawnText glyphs = DrawOn(canvas, plain, TRANSPARENT, 5, 3, "HOLD ");
    // "H" sits on the baseline without overshoot.
    const RECT capital = BoxOf(DrawOn(canvas, plain, TRANSPARENT, 5, 3, "H").changed);
    for (bool strikeOut : {false, true}) {
        SCOPED_TRACE(strikeOut ? "strike-out" : "underline");
        LOGFONTA font = plain;
        (strikeOut ? font.lfStrikeOut : font.lfUnderline) = TRUE;
        const SDrawnText drawn = DrawOn(canvas, font, TRANSPARENT, 5, 3, "HOLD ");
        // Removing the pixels of the plain drawing leaves the bar alone, without those it shares
        // with the letters.
        const TextPixelSet bar = AddedPixels(drawn.changed, glyphs.changed);
        ASSERT_FALSE(bar.empty());
        const RECT box = BoxOf(bar);
        EXPECT_EQ(box.left, 5);
        // The trailing space has an advance but no ink, so only a bar that runs on under it
        // reaches this edge.
        EXPECT_EQ(box.right, 5 + drawn.extent.cx);
        if (strikeOut) {
            EXPECT_GT(box.top, capital.top);
            EXPECT_LT(box.bottom, capital.bottom);
        } else {
            // A box's bottom is one past its last row, so equality means the bar starts directly
            // below the capital.
            EXPECT_GE(box.top, capital.bottom);
            EXPECT_LE(box.bottom, 3 + drawn.extent.cy);
        }
    }
}

TEST(TextOut, DrawsOnlyInsideTheClipRegionAndTheOrigin) {
    CCanvas canvas(80, 30, 32);
    canvas.Fill(kUntouched);
    CSelectedFont selected(canvas.Dc(), FontDescription("DejaVu Sans", -16));
    // With the cell filled, the box depends on the clipping alone and not on the shapes of the
    // letters.
    SetBkMode(canvas.Dc(), OPAQUE);
    SetViewportOrgEx(canvas.Dc(), 10, 0, nullptr);
    IntersectClipRect(canvas.Dc(), 0, 0, 20, 10);
    ASSERT_TRUE(TextOutA(canvas.Dc(), -5, 2, "Clipped", 7));
    // The origin shifts the clip's columns 0 to 20 to 10 to 30, and the text's start from -5 to 5.
    // The left, right and bottom edges thus come from the clip, and the top, 2, from the text.
    EXPECT_EQ(Describe(BoxOf(ChangedPixels(canvas))), Describe(RECT{10, 2, 30, 10}));
}

TEST(TextOut, AccentsInUtf8AndAsLoneWindows1252BytesDrawTheSameInk) {
    CCanvas canvas(60, 24, 32);
    const LOGFONTA font = FontDescription("DejaVu Sans", -16);
    const SDrawnText utf8 = DrawOn(canvas, font, TRANSPARENT, 2, 2, "caf\xC3\xA9");
    // Copied now because the next DrawOn overwrites the canvas. Both lists follow the order of
    // their pixel sets, so equal sets make them comparable entry by entry.
    std::vector<std::uint32_t> utf8Pixels;
    for (const auto& [x, y] : utf8.changed)
        utf8Pixels.push_back(canvas.At(x, y));
    const SDrawnText legacy = DrawOn(canvas, font, TRANSPARENT, 2, 2, "caf\xE9");
    std::vector<std::uint32_t> legacyPixels;
    for (const auto& [x, y] : legacy.changed)
        legacyPixels.push_back(canvas.At(x, y));
    EXPECT_EQ(utf8.changed, legacy.changed);
    EXPECT_EQ(utf8Pixels, legacyPixels);
    // The count is in bytes: two bytes of "café" draw "ca".
    const SDrawnText part = DrawOn(canvas, font, TRANSPARENT, 2, 2, "ca");
    canvas.Fill(kUntouched);
    {
        CSelectedFont selected(canvas.Dc(), font);
        SetBkMode(canvas.Dc(), TRANSPARENT);
        // The buffer goes on after the two counted bytes, so reading past the count would add ink.
        ASSERT_TRUE(TextOutA(canvas.Dc(), 2, 2, "caf\xC3\xA9", 2));
    }
    EXPECT_EQ(ChangedPixels(canvas), part.changed);
}

TEST(TextOut, MissingCharactersDrawTheMissingGlyphBoxAndBadArgumentsFail) {
    CCanvas canvas(40, 24, 32);
    const LOGFONTA font = FontDescription("DejaVu Sans", -16);
    // A private-use character no face of the build has: still ink, the missing-glyph box.
    EXPECT_FALSE(DrawOn(canvas, font, TRANSPARENT, 2, 2, "\xEE\x80\x80").changed.empty());
    // A negative count, a null text with a count and a null device context each fail, while a null
    // text of length zero succeeds.
    EXPECT_FALSE(TextOutA(canvas.Dc(), 0, 0, "a", -1));
    EXPECT_FALSE(TextOutA(canvas.Dc(), 0, 0, nullptr, 1));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "a", 1));
    EXPECT_TRUE(TextOutA(canvas.Dc(), 0, 0, nullptr, 0));
}

// Two threads measure and draw at once; each must see what one thread alone sees.
TEST(TextOut, TwoThreadsMeasureAndDrawAtOnce) {
    // The fonts differ in size, weight and angle, so state leaking from one thread to the other
    // would change the pixels.
    const LOGFONTA fonts[] = {FontDescription("DejaVu Sans", -13), FontDescription("DejaVu Sans", -21, FW_BOLD, 900)};
    // Drawn before the threads start and only read by them, so it needs no lock.
    std::vector<SDrawnText> expected;
    for (const LOGFONTA& font : fonts) {
        CCanvas canvas(64, 64, 32);
        expected.push_back(DrawOn(canvas, font, TRANSPARENT, 20, 50, "-42.5 dB"));
    }
    // A manual-reset event stays signalled, so one SetEvent releases both threads.
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready[2] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    // Each thread counts in its own slot, and the slots are read only after the joins.
    int mismatches[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int index = 0; index < 2; ++index) {
        // The index is captured by value because the loop changes it; the other variables are
        // captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, index] {
            CCanvas canvas(64, 64, 32);
            SetEvent(ready[index]);
            WaitForSingleObject(start, INFINITE);
            for (int round = 0; round < 100; ++round) {
                const SDrawnText drawn = DrawOn(canvas, fonts[index], TRANSPARENT, 20, 50, "-42.5 dB");
                if (drawn.changed != expected[static_cast<std::size_t>(index)].changed ||
                    drawn.extent.cx != expected[static_cast<std::size_t>(index)].extent.cx)
                    ++mismatches[index];
            }
        });
    }
    // Waiting until both threads have their canvas lets them start drawing together, so that their
    // work overlaps.
    for (HANDLE event : ready)
        EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    SetEvent(start);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
    // Closed only after the joins, when no thread can still be waiting on them.
    for (HANDLE event : {start, ready[0], ready[1]})
        CloseHandle(event);
}
