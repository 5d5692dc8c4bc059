// Tests of the skin UI reader's shared attribute readers: font attributes over a root font of
// height 12 and width 0, text colours, system cursor names and cursor files, pen and draw styles.
#include "Orvik/SkinEngine/UIAttributeValues.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/Graphics/FontDescription.h"
#include "Orvik/SkinEngine/SkinReaderTestSupport.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Orvik;
using namespace Orvik::SkinEngine;
using Attributes = std::vector<std::pair<const char*, const char*>>;

// One row of the size table: the attributes to read, and the height and width they must leave in a
// font that starts as RootFont().
struct SFontCase {
    Attributes attributes;
    int height;
    int width;
};

// Each row takes a fresh font, because ReadFontAttributes changes the font it is given and
// relative sizes build on what is already there. Weight 400 is also the value the word tests
// expect when the weight is left alone.
Graphics::CFontDescription RootFont() {
    Graphics::CFontDescription font;
    font.SetHeight(12);
    font.SetWidth(0);
    font.SetWeight(400);
    return font;
}

// Percentages and signed numbers work from the height of 12: 150% gives 12 x 150 / 100 = 18 and +3
// gives 15. Text that is no number leaves the height at 12. Numbers too big for an int are cut to
// its limits, and font_size stops at 0, so -20 gives 0 where 12 - 20 would be -8. In the last row
// font_size sets 10 before font_height adds 1, which gives 11.
TEST(UIFontAttributes, SizesAreAbsoluteRelativeByPercentOrBySign) {
    const SFontCase cases[] = {
        {{{"font_size", "150%"}}, 18, 0},
        {{{"font_size", "20"}}, 20, 0},
        {{{"font_size", "+3"}}, 15, 0},
        {{{"font_size", "-20"}}, 0, 0},
        {{{"font_size", "+10%"}}, 22, 0}, // the sign wins over '%'
        {{{"font_size", "big"}}, 12, 0},
        {{{"font_size", "99999999999"}}, INT_MAX, 0},
        {{{"font_size", "99999999999%"}}, 257698037, 0}, // 12 x INT_MAX / 100
        {{{"font_size", "+99999999999"}}, INT_MAX, 0},
        {{{"font_size", "-2147483649"}}, 0, 0},
        {{{"font_height", "-2"}}, 10, 0},
        {{{"font_height", "-20"}}, -8, 0}, // no lower bound
        {{{"font_height", "50%"}}, 6, 0},
        {{{"font_height", "7"}}, 7, 0},
        {{{"font_height", "nan"}}, 12, 0},
        {{{"font_height", "-99999999999"}}, INT_MIN + 12, 0},
        {{{"font_width", "5"}}, 12, 5},
        {{{"font_width", "+4"}}, 12, 4},
        {{{"font_width", "200%"}}, 12, 0},
        {{{"font_size", "10"}, {"font_height", "+1"}, {"font_width", "3"}}, 11, 3},
    };
    for (const SFontCase& test : cases) {
        SCOPED_TRACE(OrvikTest::SortedAttributesText(OrvikTest::MakeAttributeSet(test.attributes)));
        Graphics::CFontDescription font = RootFont();
        ReadFontAttributes(OrvikTest::MakeAttributeSet(test.attributes), font);
        EXPECT_EQ(font.GetHeight(), test.height);
        EXPECT_EQ(font.GetWidth(), test.width);
    }
}

// A width of 0 hides scaling, so this starts at 10: 150% gives 15. The second read works on the
// font the first one left, so +5 gives 20 and not 15.
TEST(UIFontAttributes, PercentSizesScaleTheWidthToo) {
    Graphics::CFontDescription font = RootFont();
    font.SetWidth(10);
    ReadFontAttributes(OrvikTest::MakeAttributes({{"font_size", "150%"}}), font);
    EXPECT_EQ(font.GetWidth(), 15);
    ReadFontAttributes(OrvikTest::MakeAttributes({{"font_width", "+5"}}), font);
    EXPECT_EQ(font.GetWidth(), 20);
}

TEST(UIFontAttributes, WordsAreComparedExactly) {
    struct SWordCase {
        const char* name;
        const char* value;
        int weight;
        bool underline;
        bool italic;
        int quality;
    };
    // Starting from weight 400, no underline, no italics, quality 5.
    const SWordCase cases[] = {
        {"font_weight", "bold", 700, false, false, 5},          {"font_weight", "BOLD", 400, false, false, 5},
        {"font_weight", "normal", 400, false, false, 5},        {"text_decoration", "underline", 400, true, false, 5},
        {"text_decoration", "Underline", 400, false, false, 5}, {"font_style", "italic", 400, false, true, 5},
        {"font_style", "oblique", 400, false, false, 5},        {"font_quality", "cleartype", 400, false, false, 2},
        {"font_quality", "anti_alias", 400, false, false, 1},   {"font_quality", "no_anti_alias", 400, false, false, 3},
        {"font_quality", "default", 400, false, false, 0},      {"font_quality", "best", 400, false, false, 5},
    };
    for (const SWordCase& test : cases) {
        SCOPED_TRACE(std::string(test.name) + "=" + test.value);
        Graphics::CFontDescription font = RootFont();
        // 5 is a quality none of the accepted words sets, so a word that is refused shows up as an
        // unchanged 5.
        font.SetQuality(5);
        ReadFontAttributes(OrvikTest::MakeAttributes({{test.name, test.value}}), font);
        EXPECT_EQ(font.GetWeight(), test.weight);
        EXPECT_EQ(font.IsUnderline(), test.underline);
        EXPECT_EQ(font.IsItalic(), test.italic);
        EXPECT_EQ(font.GetQuality(), test.quality);
    }
}

TEST(UIFontAttributes, ClearingWordsFaceAndEscapement) {
    Graphics::CFontDescription font = RootFont();
    // Bold, underline and italics are set first so that the words that clear them have something
    // to undo; from RootFont() alone an ignored "normal" would pass too.
    font.SetWeight(700);
    font.SetUnderline(true);
    font.SetItalic(true);
    ReadFontAttributes(OrvikTest::MakeAttributes({{"font_weight", "normal"},
                                                  {"text_decoration", "none"},
                                                  {"font_style", "normal"},
                                                  {"font_face", " My Face "},
                                                  {"font_escapement", "45.5"}}),
                       font);
    EXPECT_EQ(font.GetWeight(), 400);
    EXPECT_FALSE(font.IsUnderline());
    EXPECT_FALSE(font.IsItalic());
    EXPECT_STREQ(font.GetName(), " My Face ");
    EXPECT_FLOAT_EQ(font.GetAngle(), 45.5f);
    // The font still has the angle 45.5 when "up" is read, so a result of 0 shows that a bad
    // escapement resets the angle, unlike a bad font_height, which keeps the old value. The other
    // three cover overflow and words that a float parser may accept.
    for (const char* escapement : {"up", "1e999", "nan", "inf"}) {
        SCOPED_TRACE(escapement);
        ReadFontAttributes(OrvikTest::MakeAttributes({{"font_escapement", escapement}}), font);
        EXPECT_EQ(font.GetAngle(), 0.0f);
    }
}

// The result holds red in the low byte, then green, then blue: #FF8000 becomes 0x000080FF and
// #000001 becomes 0x00010000. The '#' decides whether the inherited colour is replaced, so "#" and
// "#GGGGGG" give black while "red" keeps 0x00123456.
TEST(UITextColorAttribute, HashColoursElseTheInheritedOne) {
    const struct {
        const char* text;
        unsigned expected;
    } cases[] = {
        {"#FF8000", 0x000080FFu}, {"red", 0x00123456u},           {"#", 0x00000000u},
        {"#GGGGGG", 0x00000000u}, {"#FFFFFFFFFFFF", 0x00FFFFFFu}, {"#000001", 0x00010000u},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(ReadTextColorAttribute(OrvikTest::MakeAttributes({{"text_color", test.text}}), 0x00123456u),
                  test.expected);
    }
    EXPECT_EQ(ReadTextColorAttribute(OrvikTest::MakeAttributes({}), 0x00123456u), 0x00123456u);
}

TEST(UIStyleWords, PenAndDrawStyles) {
    // The words must match exactly: other case, a trailing space, an empty text and a null pointer
    // fall back to solid, 0.
    const std::pair<const char*, int> pens[] = {{"dash", 1},         {"dot", 2},  {"dash_dot", 3}, {"dash_dot_dot", 4},
                                                {"solid", 0},        {"DASH", 0}, {"", 0},         {nullptr, 0},
                                                {"dash_dot_dot ", 0}};
    for (const auto& [text, style] : pens) {
        SCOPED_TRACE(text != nullptr ? text : "(null)");
        EXPECT_EQ(ParsePenStyle(text), style);
    }
    // The fallback here is solid as well, but its number is 2, so "Points" and a missing attribute
    // give 2 and not 0.
    const std::pair<const char*, int> draws[] = {{"points", 0}, {"wireframe", 1}, {"solid", 2}, {"Points", 2}};
    for (const auto& [text, style] : draws) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadDrawStyle(OrvikTest::MakeAttributes({{"draw_style", text}})), style);
    }
    EXPECT_EQ(ReadDrawStyle(OrvikTest::MakeAttributes({})), 2);
}

class UICursorAttributeTest : public testing::Test {
protected:
    // Puts the cursor in a unique_ptr at once, so the test owns it and it is deleted even when a
    // check fails.
    std::unique_ptr<GUI::CCursor> Read(const char* value) {
        return std::unique_ptr<GUI::CCursor>(
            ReadCursorAttribute(OrvikTest::MakeAttributes({{"cursor", value}}), parser, &log));
    }

    OrvikTest::CTemporaryFolder folder;
    CoreUtilities::CMemMessageLog log;
    // Takes the address of log, so log has to stay declared above it.
    CSkinParser parser{&log};
};

TEST_F(UICursorAttributeTest, SystemNamesGiveTheToolkitsCursorsAlsoBehindAFolder) {
    // The position of a name is the index given to LoadSystemCursor below, so the order matters:
    // "hand" must give the cursor of index 1. The loop's 14 is the length of this list and has to
    // change with it.
    const char* names[] = {"normal", "hand",         "cross",         "wait", "up",      "size",  "size_h",
                           "size_v", "size_up_left", "size_up_right", "no",   "working", "Ibeam", "open_hand"};
    for (int index = 0; index < 14; ++index) {
        for (const std::string& text :
             {std::string("system::") + names[index], std::string("skins/folder/system::") + names[index]}) {
            SCOPED_TRACE(text);
            const std::unique_ptr<GUI::CCursor> cursor = Read(text.c_str());
            ASSERT_NE(cursor, nullptr);
            // Comparing handles works because the system cursors are shared, so loading one twice
            // gives the same handle.
            EXPECT_EQ(cursor->GetHandle(), GUI::CCursor::LoadSystemCursor(index));
        }
    }
    EXPECT_EQ(log.CountAllMessages(), 0);
}

TEST_F(UICursorAttributeTest, UnknownNamesAndUnreadableFilesWarnAndGiveNoCursor) {
    const std::string junk = folder.File("junk.cur");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the reader opens it.
    std::ofstream(junk, std::ios::binary) << "not a cursor";
    const std::string empty = folder.File("empty.cur");
    std::ofstream(empty, std::ios::binary).flush();
    const std::string missing = folder.File("missing.cur");
    const struct {
        std::string value;
        std::string warning;
    } cases[] = {
        {"system::Hand", "'Hand': unknown system cursor. Using default cursor instead."},
        {"system::", "'': unknown system cursor. Using default cursor instead."},
        {junk, "'" + junk + "': could not load cursor. Using default cursor instead."},
        {empty, "'" + empty + "': could not load cursor. Using default cursor instead."},
        {missing, "'" + missing + "': could not load cursor. Using default cursor instead."},
        {folder.Path(), "'" + folder.Path() + "': could not load cursor. Using default cursor instead."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        log.ClearAllMessages();
        EXPECT_EQ(Read(test.value.c_str()), nullptr);
        ASSERT_EQ(log.GetMessages().size(), 1u);
        EXPECT_EQ(log.GetMessages()[0].type, Core::IMessageLog::kWarning);
        EXPECT_STREQ(log.GetMessages()[0].text.GetText(), test.warning.c_str());
    }
}

// An empty value counts as no cursor at all and stays silent, whereas "system::" with nothing
// behind it is an unknown name and warns.
TEST_F(UICursorAttributeTest, NoCursorAttributeOrAnEmptyOneIsTheDefaultWithoutAWord) {
    EXPECT_EQ(Read(""), nullptr);
    EXPECT_EQ(std::unique_ptr<GUI::CCursor>(ReadCursorAttribute(OrvikTest::MakeAttributes({}), parser, &log)), nullptr);
    EXPECT_EQ(log.CountAllMessages(), 0);
}

} // namespace
