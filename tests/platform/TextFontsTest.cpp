// Tests of logical fonts and text extents: descriptions kept and given back, the stock fonts, the
// sizes fonts are realised at, and absurd descriptions and texts measured without harm.
#include "TextTestSupport.h"

#include <random>
#include <string>
#include <vector>

using namespace PlatformTest;

namespace {

// DejaVu Sans's Windows ascent and descent and its em, in font units.
constexpr double kDejaVuCellUnits = 1901 + 483;
constexpr double kDejaVuUnitsPerEm = 2048;

bool SameDescription(const LOGFONTA& first, const LOGFONTA& second) {
    return std::memcmp(&first, &second, sizeof(LOGFONTA)) == 0;
}

LOGFONTA DescriptionOf(HGDIOBJ font) {
    LOGFONTA description{};
    EXPECT_EQ(GetObjectA(font, sizeof(description), &description), static_cast<int>(sizeof(LOGFONTA)));
    return description;
}

} // namespace

TEST(TextFonts, DescriptionComesBackExactlyWithTheFaceNameCutTo31Characters) {
    LOGFONTA given{-13,
                   7,
                   450,
                   450,
                   600,
                   1,
                   1,
                   1,
                   DEFAULT_CHARSET,
                   OUT_TT_PRECIS,
                   2,
                   ANTIALIASED_QUALITY,
                   VARIABLE_PITCH | FF_SWISS,
                   {}};
    const std::string longName(40, 'x');
    std::memcpy(given.lfFaceName, longName.data(), LF_FACESIZE); // no terminator within the 32 bytes
    HFONT font = CreateFontIndirectA(&given);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
    LOGFONTA expected = given;
    expected.lfFaceName[LF_FACESIZE - 1] = '\0';
    const LOGFONTA back = DescriptionOf(font);
    EXPECT_TRUE(SameDescription(back, expected));
    EXPECT_EQ(std::string(back.lfFaceName), std::string(31, 'x'));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST(TextFonts, SelectingAFontReportsItAsTheCurrentOneAndANewDcHasTheSystemFont) {
    CCanvas canvas(4, 4, 32);
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    const LOGFONTA description = FontDescription("DejaVu Sans", -12);
    HFONT font = CreateFontIndirectA(&description);
    EXPECT_EQ(SelectObject(canvas.Dc(), font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_FONT), font);
    EXPECT_FALSE(DeleteObject(font)); // still selected
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(font));
}

TEST(TextFonts, StockFontsAreOneHandleEachWithAFixedDescriptionThatSurvivesDeletion) {
    LOGFONTA gui{};
    gui.lfHeight = -11;
    gui.lfWeight = FW_NORMAL;
    gui.lfQuality = DEFAULT_QUALITY;
    std::strcpy(gui.lfFaceName, "DejaVu Sans");
    LOGFONTA system{};
    system.lfHeight = 16;
    system.lfWeight = FW_BOLD;
    std::strcpy(system.lfFaceName, "DejaVu Sans");
    for (const auto& [index, expected] : {std::make_pair(DEFAULT_GUI_FONT, gui), std::make_pair(SYSTEM_FONT, system)}) {
        SCOPED_TRACE(index);
        HGDIOBJ font = GetStockObject(index);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(GetStockObject(index), font);
        EXPECT_TRUE(SameDescription(DescriptionOf(font), expected));
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
        EXPECT_TRUE(SameDescription(DescriptionOf(font), expected));
    }
    // The system font measures a new DC's text: a cell height of 16.
    CCanvas canvas(1, 1, 32);
    EXPECT_EQ(Extent(canvas.Dc(), "Ag").cy, 16);
}

TEST(TextFonts, ExtentsFollowTheTextAndTheSize) {
    const LOGFONTA font = FontDescription("DejaVu Sans", -20);
    const SIZE empty = ExtentIn(font, "");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, ExtentIn(font, "x").cy);
    EXPECT_LT(ExtentIn(font, "iiii").cx, ExtentIn(font, "WWWW").cx);
    // Negative heights are the em, positive ones the cell.
    EXPECT_EQ(ExtentIn(font, "Ag").cy, static_cast<LONG>(std::lround(20 * kDejaVuCellUnits / kDejaVuUnitsPerEm)));
    EXPECT_EQ(ExtentIn(FontDescription("DejaVu Sans", 20), "Ag").cy, 20);
    EXPECT_EQ(ExtentIn(FontDescription("DejaVu Sans", 0), "Ag").cy, 16);
    // Twice the em gives about twice the width.
    const double ratio = static_cast<double>(ExtentIn(FontDescription("DejaVu Sans", -40), "Hamburgefonts").cx) /
                         ExtentIn(font, "Hamburgefonts").cx;
    EXPECT_NEAR(ratio, 2.0, 0.1);
    // The width is the sum of the advances of the characters.
    EXPECT_EQ(ExtentIn(font, "AVAV").cx, 2 * ExtentIn(font, "AV").cx);
}

TEST(TextFonts, BoldIsWiderAndTheWidthFieldScalesHorizontally) {
    const std::string text = "Hamburgefonts";
    EXPECT_GT(ExtentIn(FontDescription("DejaVu Sans", -20, FW_BOLD), text).cx,
              ExtentIn(FontDescription("DejaVu Sans", -20, FW_NORMAL), text).cx);
    LOGFONTA font = FontDescription("DejaVu Sans", -20);
    const double natural = ExtentIn(font, text).cx;
    font.lfWidth = 10;
    const double atTen = ExtentIn(font, text).cx;
    // The face's natural average width, found from the linear scaling; twice that doubles the width.
    const double average = 10 * natural / atTen;
    font.lfWidth = static_cast<LONG>(std::lround(2 * average));
    EXPECT_NEAR(ExtentIn(font, text).cx / natural, 2.0, 0.1);
    EXPECT_EQ(ExtentIn(font, text).cy, ExtentIn(FontDescription("DejaVu Sans", -20), text).cy);
}

TEST(TextFonts, AbsurdDescriptionsAreClampedOrReduced) {
    const LOGFONTA plain = FontDescription("DejaVu Sans", -14);
    const SIZE expected = ExtentIn(plain, "Level 42");
    struct SCase {
        const char* name;
        LONG escapement;
        LONG weight;
    };
    for (const SCase& item : {SCase{"turned", 900, FW_NORMAL}, SCase{"turned back", -900, FW_NORMAL},
                              SCase{"many turns", 3600 * 1000 + 450, FW_NORMAL}, SCase{"lowest", INT_MIN, 0},
                              SCase{"negative weight", 0, -5}}) {
        SCOPED_TRACE(item.name);
        LOGFONTA font = plain;
        font.lfEscapement = item.escapement;
        font.lfWeight = item.weight;
        const SIZE size = ExtentIn(font, "Level 42");
        EXPECT_EQ(size.cx, expected.cx);
        EXPECT_EQ(size.cy, expected.cy);
    }
    // Beyond the largest size the size stays the largest.
    EXPECT_EQ(ExtentIn(FontDescription("DejaVu Sans", 1000000), "W").cy, MaxFontPixels);
    EXPECT_EQ(ExtentIn(FontDescription("DejaVu Sans", -1000000), "W").cx,
              ExtentIn(FontDescription("DejaVu Sans", -MaxFontPixels), "W").cx);
    LOGFONTA extreme = FontDescription("DejaVu Sans", INT_MIN, 1000000);
    extreme.lfWidth = INT_MIN;
    const SIZE size = ExtentIn(extreme, "W");
    EXPECT_GT(size.cx, 0);
    EXPECT_LE(size.cx, 2 * MaxFontPixels);
    // Drawn at the largest size into a small bitmap: a part of one glyph.
    CCanvas canvas(16, 16, 32);
    canvas.Fill(kUntouched);
    CSelectedFont selected(canvas.Dc(), FontDescription("DejaVu Sans", -1000000));
    SetBkMode(canvas.Dc(), TRANSPARENT);
    EXPECT_TRUE(TextOutA(canvas.Dc(), -500, -1500, "W", 1));
    EXPECT_FALSE(ChangedPixels(canvas).empty());
}

TEST(TextFonts, AnyBytesMeasureWithinTheirCount) {
    CCanvas canvas(1, 1, 32);
    CSelectedFont selected(canvas.Dc(), FontDescription("DejaVu Sans", -12));
    HDC dc = canvas.Dc();
    // A NUL inside a counted text is a character; the count is in bytes, never read past.
    const char withNul[] = {'a', '\0', 'b'};
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, withNul, 3, &size));
    EXPECT_GT(size.cx, Extent(dc, "ab").cx);
    const std::string text = "ab";
    ASSERT_TRUE(GetTextExtentPoint32A(dc, text.data(), 1, &size));
    EXPECT_EQ(size.cx, Extent(dc, "a").cx);
    EXPECT_TRUE(GetTextExtentPoint32A(dc, nullptr, 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "a", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, nullptr, 1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "a", 1, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "a", 1, &size));
    // A million random bytes, a truncated sequence at the end included.
    std::mt19937 random(7);
    std::string noise(1000000, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    noise.back() = '\xE2';
    ASSERT_TRUE(GetTextExtentPoint32A(dc, noise.data(), static_cast<int>(noise.size()), &size));
    EXPECT_GT(size.cx, 0);
}

TEST(TextFonts, LoneWindows1252BytesMeasureAsTheirCharacters) {
    CCanvas canvas(1, 1, 32);
    CSelectedFont selected(canvas.Dc(), FontDescription("DejaVu Sans", -16));
    HDC dc = canvas.Dc();
    EXPECT_EQ(Extent(dc, "\xC3\xA9").cx, Extent(dc, "\xE9").cx);     // é
    EXPECT_EQ(Extent(dc, "\xE2\x82\xAC").cx, Extent(dc, "\x80").cx); // €
    EXPECT_NE(Extent(dc, "\xC3\xA9").cx, Extent(dc, "\xC3").cx * 2); // one character, not two
    EXPECT_EQ(Extent(dc, "\xC3").cx, Extent(dc, "\xC3\x83").cx);     // a lone lead byte is Ã
}
