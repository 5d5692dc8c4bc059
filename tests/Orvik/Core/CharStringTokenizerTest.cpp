// Tests of the tokenizer that splits framework strings at a separator.
#include "Orvik/Core/CharStringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::Core;

namespace {

// Walks a tokenizer with First, IsAtEnd and Next and copies the tokens into a vector, which the
// tests compare with the expected lists. The tokenizer is given the address of its source, so the
// tests keep the source in a named variable declared before it. Because the walk begins with
// First, the same tokenizer can be passed in again.
std::vector<std::string> TokensOf(CCharStringTokenizer& tokenizer) {
    std::vector<std::string> tokens;
    for (tokenizer.First(); !tokenizer.IsAtEnd(); tokenizer.Next())
        tokens.emplace_back(tokenizer.GetToken().GetText());
    return tokens;
}

} // namespace

TEST(CharStringTokenizer, SplitsAtEverySeparator) {
    struct Case {
        const char* source;
        std::vector<std::string> tokens;
    };
    // A non-empty source gives one token more than it has separators, so ";;" yields three empty
    // ones. An empty source yields none at all, not a single empty token.
    const Case cases[] = {
        {"a;b", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {";a", {"", "a"}},
        {"a;", {"a", ""}},   {";", {"", ""}},          {"", {}},
        {"abc", {"abc"}},    {";;", {"", "", ""}},     {"id1;id2;id3", {"id1", "id2", "id3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const CCharString source(c.source);
        CCharStringTokenizer tokenizer(&source);
        EXPECT_EQ(TokensOf(tokenizer), c.tokens);
    }
}

TEST(CharStringTokenizer, EndsWithAnEmptyTokenAndCanStartAgain) {
    const CCharString source("x;y");
    CCharStringTokenizer tokenizer(&source);
    EXPECT_EQ(TokensOf(tokenizer), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(tokenizer.IsAtEnd());
    EXPECT_STREQ(tokenizer.GetToken().GetText(), "");
    tokenizer.Next(); // further steps stay at the end
    EXPECT_TRUE(tokenizer.IsAtEnd());
    // First rewinds from the end position, so the second walk sees the full list again.
    EXPECT_EQ(TokensOf(tokenizer), (std::vector<std::string>{"x", "y"}));
}

TEST(CharStringTokenizer, SplitsAtAnotherSeparatorWhenSet) {
    const CCharString source("Off|On||Auto");
    CCharStringTokenizer tokenizer(&source);
    tokenizer.SetSeparator('|');
    EXPECT_EQ(TokensOf(tokenizer), (std::vector<std::string>{"Off", "On", "", "Auto"}));
}

TEST(CharStringTokenizer, ANullSourceGivesNoToken) {
    CCharStringTokenizer tokenizer(nullptr);
    // With no source the tokenizer is at its end right after First, so the loop body never runs.
    EXPECT_TRUE(TokensOf(tokenizer).empty());
}
