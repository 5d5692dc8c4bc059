// Tests of DrawTextA's layout: alignment in the rectangle, line and word breaks, DT_CALCRECT against
// the ink of the same call, clipping and prefixes. In OPAQUE mode a text writes exactly its lines'
// cells, so where those land is judged exactly; glyph ink only structurally.
#include "TextTestSupport.h"

#include <string>
#include <vector>

using namespace PlatformTest;

namespace {

const LOGFONTA kDrawTextFont = FontDescription("DejaVu Sans", -14);

struct SDrawTextResult {
    int height = 0;
    TextPixelSet changed;
};

SDrawTextResult DrawTextOn(CCanvas& canvas, const std::string& text, RECT rect, UINT format, int mode = OPAQUE) {
    canvas.Fill(kUntouched);
    CSelectedFont selected(canvas.Dc(), kDrawTextFont);
    SetBkMode(canvas.Dc(), mode);
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    SDrawTextResult result;
    result.height = DrawTextA(canvas.Dc(), text.c_str(), -1, &rect, format);
    result.changed = ChangedPixels(canvas);
    return result;
}

RECT CalcRect(const std::string& text, RECT rect, UINT format) {
    CCanvas canvas(1, 1, 32);
    CSelectedFont selected(canvas.Dc(), kDrawTextFont);
    EXPECT_GT(DrawTextA(canvas.Dc(), text.data(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT), 0);
    return rect;
}

} // namespace

TEST(DrawText, PlacesASingleLineByTheAlignmentFlags) {
    // Capitals without overhang: in OPAQUE mode the line's cell is all the call writes.
    const RECT box{10, 10, 190, 90};
    const SIZE extent = ExtentIn(kDrawTextFont, "HOLD");
    const LONG left = box.left;
    const LONG centre = box.left + (box.right - box.left - extent.cx) / 2;
    const LONG right = box.right - extent.cx;
    const LONG top = box.top;
    const LONG middle = box.top + (box.bottom - box.top - extent.cy) / 2;
    const LONG bottom = box.bottom - extent.cy;
    struct SCase {
        UINT format;
        LONG x;
        LONG y;
    };
    const std::vector<SCase> cases = {
        {DT_SINGLELINE | DT_LEFT | DT_TOP, left, top},
        {DT_SINGLELINE | DT_CENTER | DT_TOP, centre, top},
        {DT_SINGLELINE | DT_RIGHT | DT_TOP, right, top},
        {DT_SINGLELINE | DT_LEFT | DT_VCENTER, left, middle},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, centre, middle},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, right, bottom},
        {DT_SINGLELINE | DT_CENTER | DT_BOTTOM, centre, bottom},
        // Vertical alignment needs DT_SINGLELINE.
        {DT_CENTER | DT_VCENTER, centre, top},
        {DT_RIGHT | DT_BOTTOM, right, top},
    };
    for (const SCase& item : cases) {
        SCOPED_TRACE(item.format);
        CCanvas canvas(200, 100, 32);
        const SDrawTextResult drawn = DrawTextOn(canvas, "HOLD", box, item.format);
        EXPECT_EQ(drawn.height, extent.cy);
        EXPECT_EQ(Describe(BoxOf(drawn.changed)),
                  Describe(RECT{item.x, item.y, item.x + extent.cx, item.y + extent.cy}));
        // The glyphs alone lie inside the same cell.
        const SDrawTextResult ink = DrawTextOn(canvas, "HOLD", box, item.format, TRANSPARENT);
        EXPECT_TRUE(Inside(BoxOf(ink.changed), BoxOf(drawn.changed)));
    }
}

TEST(DrawText, BreaksLinesAtLineBreaksAndWordsAtTheWidth) {
    const int cell = ExtentIn(kDrawTextFont, "x").cy;
    // Line breaks of every kind, each line aligned on its own.
    RECT lines = CalcRect("one\r\ntwo\nthree\rfour", RECT{0, 0, 500, 0}, DT_LEFT);
    EXPECT_EQ(lines.bottom, 4 * cell);
    EXPECT_EQ(lines.right, ExtentIn(kDrawTextFont, "three").cx);
    RECT single = CalcRect("one\ntwo", RECT{0, 0, 500, 0}, DT_SINGLELINE);
    EXPECT_EQ(single.bottom, cell);
    // Word breaks: no line passes the width; the spaces at a break are dropped.
    const LONG first = ExtentIn(kDrawTextFont, "alpha beta").cx;
    const LONG second = ExtentIn(kDrawTextFont, "gamma delta").cx;
    const LONG width = std::max(first, second);
    RECT wrapped = CalcRect("alpha beta   gamma delta", RECT{5, 7, 5 + width, 7}, DT_WORDBREAK);
    EXPECT_EQ(Describe(wrapped), Describe(RECT{5, 7, 5 + width, 7 + 2 * cell}));
    // A word wider than the rectangle stays whole on its own line; a zero width breaks at every word.
    RECT longWord = CalcRect("a incomprehensibilities b", RECT{0, 0, 20, 0}, DT_WORDBREAK);
    EXPECT_EQ(Describe(longWord), Describe(RECT{0, 0, ExtentIn(kDrawTextFont, "incomprehensibilities").cx, 3 * cell}));
    RECT everyWord = CalcRect("Output gain level", RECT{0, 0, 0, 0}, DT_WORDBREAK);
    EXPECT_EQ(everyWord.bottom, 3 * cell);
    EXPECT_EQ(everyWord.right, ExtentIn(kDrawTextFont, "Output").cx);
    // Without DT_WORDBREAK a long line stays one line.
    EXPECT_EQ(CalcRect("alpha beta gamma delta", RECT{0, 0, 20, 0}, DT_LEFT).bottom, cell);
}

TEST(DrawText, CalcRectHoldsExactlyWhatTheSameCallDraws) {
    const std::string text = "Threshold sets the level above which the compressor acts";
    const RECT box{4, 6, 124, 200};
    const RECT computed = CalcRect(text, box, DT_WORDBREAK);
    CCanvas canvas(220, 220, 32);
    const SDrawTextResult drawn = DrawTextOn(canvas, text, box, DT_WORDBREAK);
    EXPECT_EQ(Describe(BoxOf(drawn.changed)), Describe(computed));
    EXPECT_EQ(drawn.height, computed.bottom - computed.top);
    // DT_CALCRECT draws nothing; an empty text is one cell high and no wide.
    RECT rect = box;
    canvas.Fill(kUntouched);
    CSelectedFont selected(canvas.Dc(), kDrawTextFont);
    EXPECT_EQ(DrawTextA(canvas.Dc(), text.c_str(), -1, &rect, DT_WORDBREAK | DT_CALCRECT), computed.bottom - box.top);
    EXPECT_TRUE(ChangedPixels(canvas).empty());
    rect = box;
    const int cell = ExtentIn(kDrawTextFont, "x").cy;
    EXPECT_EQ(DrawTextA(canvas.Dc(), "", -1, &rect, DT_CALCRECT), cell);
    EXPECT_EQ(Describe(rect), Describe(RECT{box.left, box.top, box.left, box.top + cell}));
}

TEST(DrawText, ClipsToTheRectangleUnlessAskedNotTo) {
    const RECT box{20, 10, 60, 40};
    CCanvas canvas(200, 60, 32);
    const SDrawTextResult clipped = DrawTextOn(canvas, "A text far wider than its box", box, DT_LEFT, TRANSPARENT);
    ASSERT_FALSE(clipped.changed.empty());
    EXPECT_TRUE(Inside(BoxOf(clipped.changed), box)) << Describe(BoxOf(clipped.changed));
    const SDrawTextResult free = DrawTextOn(canvas, "A text far wider than its box", box, DT_NOCLIP, TRANSPARENT);
    EXPECT_GT(BoxOf(free.changed).right, box.right);
    // The visible part is the same either way.
    TextPixelSet inside;
    for (const auto& pixel : free.changed)
        if (pixel.first < box.right)
            inside.insert(pixel);
    EXPECT_EQ(inside, clipped.changed);
}

TEST(DrawText, PrefixesUnderlineTheNextCharacterAndDoubleAmpersandsShowOne) {
    const RECT box{2, 2, 150, 30};
    CCanvas canvas(160, 34, 32);
    // "R&&D" shows "R&D".
    const SDrawTextResult doubled = DrawTextOn(canvas, "R&&D", box, DT_SINGLELINE, TRANSPARENT);
    EXPECT_EQ(doubled.changed, DrawTextOn(canvas, "R&D", box, DT_SINGLELINE | DT_NOPREFIX, TRANSPARENT).changed);
    EXPECT_EQ(CalcRect("R&&D", box, DT_SINGLELINE).right, box.left + ExtentIn(kDrawTextFont, "R&D").cx);
    // "&File" shows "File" with a bar under the "F" only.
    const SDrawTextResult marked = DrawTextOn(canvas, "&File", box, DT_SINGLELINE, TRANSPARENT);
    const SDrawTextResult plain = DrawTextOn(canvas, "File", box, DT_SINGLELINE, TRANSPARENT);
    const TextPixelSet extra = AddedPixels(marked.changed, plain.changed);
    ASSERT_FALSE(extra.empty());
    const RECT bar = BoxOf(extra);
    EXPECT_GE(bar.left, box.left);
    EXPECT_LE(bar.right, box.left + ExtentIn(kDrawTextFont, "F").cx);
    EXPECT_GT(bar.top, BoxOf(plain.changed).top + ExtentIn(kDrawTextFont, "F").cy / 2);
    for (const auto& pixel : plain.changed)
        EXPECT_EQ(marked.changed.count(pixel), 1u);
    // With DT_NOPREFIX the ampersand is a character.
    EXPECT_GT(CalcRect("&File", box, DT_SINGLELINE | DT_NOPREFIX).right, CalcRect("&File", box, DT_SINGLELINE).right);
}

TEST(DrawText, RefusesBadArgumentsAndDrawsAnyBytes) {
    CCanvas canvas(40, 20, 32);
    RECT rect{0, 0, 40, 20};
    EXPECT_EQ(DrawTextA(canvas.Dc(), "a", 1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(canvas.Dc(), "a", -2, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(canvas.Dc(), nullptr, -1, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(nullptr, "a", 1, &rect, 0), 0);
    const char bytes[] = {'\xFF', '\0', '&', '\r', '\xC3', ' ', '\xE9'};
    const int cell = ExtentIn(kDrawTextFont, "x").cy;
    CSelectedFont selected(canvas.Dc(), kDrawTextFont);
    EXPECT_EQ(DrawTextA(canvas.Dc(), bytes, sizeof(bytes), &rect, DT_WORDBREAK), 2 * cell);
    // A million bytes with spaces among them, wrapped, then drawn turned in one line.
    std::string noise(1000000, ' ');
    for (std::size_t index = 0; index < noise.size(); ++index)
        if (index % 7 != 0)
            noise[index] = static_cast<char>(index * 2654435761u >> 13);
    EXPECT_GT(DrawTextA(canvas.Dc(), noise.data(), static_cast<int>(noise.size()), &rect, DT_WORDBREAK), cell);
    CSelectedFont turned(canvas.Dc(), FontDescription("DejaVu Sans", -14, FW_NORMAL, 450));
    SetBkMode(canvas.Dc(), OPAQUE);
    EXPECT_TRUE(TextOutA(canvas.Dc(), 0, 10, noise.data(), static_cast<int>(noise.size())));
}
