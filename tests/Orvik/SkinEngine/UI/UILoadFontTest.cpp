// Tests of LOAD_FONT through the real parser (the font file kept and undone with the skin, its
// errors) and of the font and text colour that every element pushes and inherits.
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using Reader = SkinEngine::CSkinUIElementsHandler;
using OrvikTest::MakeAttributes;

// Installed with the build's packages (fonts-dejavu-core).
constexpr const char* kSystemFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Puts a real font into the temporary skin folder, so a relative "fonts/Skin.ttf" in a skin
// resolves to a path that the tests can count in the platform's list.
class UILoadFontTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    UILoadFontTest() {
        // Has to come before the copy: copy_file does not create missing directories and would
        // throw.
        std::filesystem::create_directories(folder.File("fonts"));
        std::filesystem::copy_file(kSystemFontFile, folder.File("fonts/Skin.ttf"));
    }
    // Counts entries rather than testing for presence, so two skins that hold the same file give
    // 2. The comparison is by exact path string.
    int Loaded() const {
        const std::vector<std::string> files = Platform::GetPrivateFontFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), folder.File("fonts/Skin.ttf")));
    }
};

TEST_F(UILoadFontTest, ALoadedFontStaysWhileTheSkinIsLoadedAndLeavesWithIt) {
    EXPECT_TRUE(ParseSkin("<LOAD_FONT file=\"fonts/Skin.ttf\"/><LOAD_FONT file=\"fonts/Skin.ttf\"/>"));
    EXPECT_TRUE(MessagesWith("E ").empty());
    EXPECT_EQ(Loaded(), 1); // loaded again each time, this skin's earlier load undone first
    data.Clear();
    EXPECT_EQ(Loaded(), 0);
}

TEST_F(UILoadFontTest, AnotherSkinKeepsItsLoadOfTheSameFile) {
    SkinEngine::CGUISkinData other(nullptr, nullptr, nullptr);
    // The other skin's load bypasses the parser, so the fixture's own skin cannot take it for an
    // earlier load of its own.
    ASSERT_TRUE(other.AddFontFile(folder.File("fonts/Skin.ttf").c_str()));
    EXPECT_TRUE(ParseSkin("<LOAD_FONT file=\"fonts/Skin.ttf\"/>"));
    EXPECT_EQ(Loaded(), 2);
    // Each Clear takes away one load, its own skin's: 2, then 1, then 0.
    data.Clear();
    EXPECT_EQ(Loaded(), 1);
    other.Clear();
    EXPECT_EQ(Loaded(), 0);
}

TEST_F(UILoadFontTest, MissingAttributeAndFilesThatGiveNoFontAreErrors) {
    // These two files exist but hold no font, while "fonts" in the last case is the directory made
    // by the fixture. The error names the full path in all of them.
    Write("fonts/empty.ttf", "");
    Write("fonts/text.ttf", "not a font");
    const struct {
        const char* element;
        std::string error;
    } cases[] = {
        {"<LOAD_FONT/>", "E Cannot load font. \"file\" attribute missing."},
        {"<LOAD_FONT file=\"fonts/missing.ttf\"/>", "E Could not load font " + folder.File("fonts/missing.ttf")},
        {"<LOAD_FONT file=\"fonts/empty.ttf\"/>", "E Could not load font " + folder.File("fonts/empty.ttf")},
        {"<LOAD_FONT file=\"fonts/text.ttf\"/>", "E Could not load font " + folder.File("fonts/text.ttf")},
        {"<LOAD_FONT file=\"fonts\"/>", "E Could not load font " + folder.File("fonts")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.element);
        // Drops the messages of the case before, so the count of exactly one error below is this
        // element's alone.
        log.ClearAllMessages();
        EXPECT_FALSE(ParseSkin(test.element));
        const std::vector<std::string> errors = MessagesWith("E ");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], test.error);
        // No font or colour was pushed.
        EXPECT_EQ(reader->GetCurrentFont().GetHeight(), reader->GetWritableRootState().font.GetHeight());
    }
    data.Clear();
}

class UITextColorTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    // A known root font makes the relative sizes below exact: 150% of 12 is 18.
    UITextColorTest() {
        reader->GetWritableRootState().font.SetHeight(12);
        reader->GetWritableRootState().font.SetWidth(0);
    }
};

TEST_F(UITextColorTest, NestedElementsInheritTheEnclosingFontAndColour) {
    // Height is 12 * 150% = 18. The colour is held with red in the lowest byte, so #FF8000 becomes
    // 0x000080FF.
    reader->ReadTextColor(MakeAttributes({{"font_size", "150%"}, {"text_color", "#FF8000"}})); // a ROW
    EXPECT_EQ(reader->GetCurrentFont().GetHeight(), 18);
    EXPECT_EQ(reader->GetCurrentFont().GetWidth(), 0);
    EXPECT_EQ(reader->GetCurrentTextColor(), 0x000080FFu);

    // A negative height is taken off the enclosing one, 18 - 2 = 16. With no colour given, the
    // row's stays in force.
    reader->ReadTextColor(MakeAttributes({{"font_height", "-2"}})); // a TEXT inside it
    EXPECT_EQ(reader->GetCurrentFont().GetHeight(), 16);
    EXPECT_EQ(reader->GetCurrentTextColor(), 0x000080FFu);
    // Every ReadTextColor here is matched by one end call, which drops what it pushed.
    reader->OnWidgetEnd();

    // "red" is not read as a colour, so the row's remains. The height is 18 again, not 16, which
    // shows that the TEXT's font was dropped.
    reader->ReadTextColor(MakeAttributes({{"text_color", "red"}, {"font_weight", "bold"}}));
    EXPECT_EQ(reader->GetCurrentTextColor(), 0x000080FFu);
    EXPECT_EQ(reader->GetCurrentFont().GetHeight(), 18);
    EXPECT_EQ(reader->GetCurrentFont().GetWeight(), 700);
    reader->OnTableRowEnd();

    // Ends the row itself, leaving the root font and the root's colour 0 in force.
    reader->OnRowEnd();
    EXPECT_EQ(reader->GetCurrentFont().GetHeight(), 12);
    EXPECT_EQ(reader->GetCurrentTextColor(), 0u);
    EXPECT_EQ(reader->GetWritableRootState().font.GetHeight(), 12); // the root font is never changed
}

} // namespace
