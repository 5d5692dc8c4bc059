// Tests of the load driver's two passes over a skin file: one pre-parse serves one parse, a failed
// pre-parse ends the parse with the fatal error, and the messages each pass logs.
#include "Orvik/SkinEngine/SkinWindow.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Orvik;

// Runs the skin loader on small files written to a temporary folder and judges it by its return
// values, its pre-parsed flag and the window's message log. A successful pre-parse sets the flag
// and the next parse uses it up. A parse that finds no flag pre-parses first and stops if that
// fails.
class UILoadDriverTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = folder.File(name);
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(path) << content;
        return path;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : window.GetMessageLog().GetMessages())
            texts.emplace_back(message.text.GetText());
        return texts;
    }
    int Count(const std::string& text) const {
        int count = 0;
        // Compares whole texts, so a message that merely contains the text is not counted.
        for (const std::string& each : Texts())
            count += each == text ? 1 : 0;
        return count;
    }

    OrvikTest::CTemporaryFolder folder;
    SkinEngine::CGUISkinWindow window;
    // Refers into the window, so it must be declared after it.
    SkinEngine::CSkinUIFactory& loader = window.GetLoader();
};

TEST_F(UILoadDriverTest, OnePreParseServesExactlyOneParse) {
    const std::string path = Write("skin.xml", "<SKIN/>");
    ASSERT_TRUE(loader.PreParse(path.c_str()));
    EXPECT_TRUE(loader.IsPreParsed());
    ASSERT_TRUE(loader.Parse(path.c_str()));
    EXPECT_FALSE(loader.IsPreParsed());
    EXPECT_EQ(Count("Pre-Parsing the model..."), 1);
    // The first skin is reset and unloaded before the same window parses again.
    loader.ResetState();
    window.UnloadSkin();
    // The second parse pre-parses again by itself.
    ASSERT_TRUE(loader.Parse(path.c_str()));
    EXPECT_EQ(Count("Pre-Parsing the model..."), 2);
    EXPECT_EQ(Count("Parsing the skin..."), 2);
    EXPECT_EQ(Count("Building widgets..."), 2);
    EXPECT_EQ(window.GetMessageLog().CountMessages(Core::IMessageLog::kError), 0);
    loader.ResetState();
}

TEST_F(UILoadDriverTest, AFailedPreParseEndsTheParseWithTheFatalError) {
    // ROW and SKIN are left open, so the pre-parse fails and the parsing message is not logged.
    const std::string path = Write("broken.xml", "<SKIN><ROW>");
    EXPECT_FALSE(loader.Parse(path.c_str()));
    EXPECT_FALSE(loader.IsPreParsed());
    EXPECT_EQ(Count("Pre-Parsing the model..."), 1);
    EXPECT_EQ(Count("Parsing the skin..."), 0);
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), "Fatal error: skin parsing failed");
    EXPECT_EQ(window.GetMessageLog().GetMessages().back().type, Core::IMessageLog::kError);
}

TEST_F(UILoadDriverTest, ARootOtherThanSkinFailsBothPasses) {
    const std::string path = Write("other.xml", "<MODEL/>");
    EXPECT_FALSE(loader.PreParse(path.c_str()));
    EXPECT_FALSE(loader.IsPreParsed());
    EXPECT_FALSE(loader.Parse(path.c_str()));
    // Two calls failed but only one message was logged: a lone pre-parse reports failure just by
    // its result.
    EXPECT_EQ(Count("Fatal error: skin parsing failed"), 1);
}

TEST(UILoadDriverRefreshPriority, TheTextsOfThePriority) {
    EXPECT_EQ(SkinEngine::ParseRefreshPriority("normal"), 1);
    EXPECT_EQ(SkinEngine::ParseRefreshPriority("high"), 2);
    // Matching is by exact case. Other texts, the empty text and null all give 0.
    EXPECT_EQ(SkinEngine::ParseRefreshPriority("High"), 0);
    EXPECT_EQ(SkinEngine::ParseRefreshPriority(""), 0);
    EXPECT_EQ(SkinEngine::ParseRefreshPriority(nullptr), 0);
}

} // namespace
