// Tests of the free text functions: wildcard matching, number parsing and the small searches.
#include "Orvik/CoreUtilities/TextUtilities.h"

#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace Orvik::CoreUtilities;

namespace {

// A plain recursive matcher: '*' is any run, every other character itself.
bool ReferenceMatch(const char* text, const char* pattern) {
    // The whole text has to be used up, so "ab" does not match "abc".
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern == '*') {
        // Lets the '*' take nothing, then one character more each time. The rest is tried at the
        // closing NUL too before giving up, which is how "*" matches an empty text.
        for (const char* rest = text;; ++rest) {
            if (ReferenceMatch(rest, pattern + 1))
                return true;
            if (*rest == '\0')
                return false;
        }
    }
    // A '*' in the text has no special meaning; it is matched like any other character.
    return *text != '\0' && *text == *pattern && ReferenceMatch(text + 1, pattern + 1);
}

// Builds all texts over the alphabet up to the maximum length, shortest first, by adding each
// character to texts already in the list. For "ab" and length 2 that is "", a, b, aa, ab, ba, bb.
std::vector<std::string> AllTexts(const std::string& alphabet, std::size_t maximumLength) {
    std::vector<std::string> texts{""};
    // The list grows while it is walked, so it is read by index: push_back may move the elements
    // and leave iterators or references dangling.
    for (std::size_t first = 0; first < texts.size(); ++first) {
        if (texts[first].size() == maximumLength)
            continue;
        for (char c : alphabet)
            texts.push_back(texts[first] + c);
    }
    return texts;
}

} // namespace

TEST(TextUtilities, MatchWildcardFollowsTheTable) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // '?' stands for itself only. "aaab" against "*aab" needs a second try: with an empty '*' the
    // pattern's 'b' meets the third 'a', so the '*' has to take one character.
    const Case cases[] = {
        {"abc", "*", true},       {"abc", "a*", true},       {"abc", "*c", true},
        {"abc", "a*c", true},     {"abc", "abc", true},      {"abc", "ab", false},
        {"abc", "b*", false},     {"abc", "", false},        {"", "", true},
        {"", "*", true},          {"a*b", "a*b", true},      {"aXbYb", "a*b", true},
        {"abc", "a?c", false},    {"a?c", "a?c", true},      {"ABC", "abc", false},
        {"", "a", false},         {"ab", "a**b", true},      {"abab", "*ab", true},
        {"aaab", "*aab", true},   {"ab", "*b*", true},       {"dsp.input0.default", "dsp.*", true},
        {"x.max", "*.max", true}, {"x.min", "*.max", false}, {"*a", "*", true},
        {"a*b", "a*", true},      {"a*", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "' pattern '" + c.pattern + "'");
        EXPECT_EQ(MatchWildcard(c.text, c.pattern), c.matches);
    }
}

TEST(TextUtilities, MatchWildcardAgreesWithARecursiveMatcherOnEveryShortText) {
    // Covers texts holding '*' too: a '*' of the pattern stays a wildcard against them.
    const std::vector<std::string> texts = AllTexts("ab*", 6);
    // 364 patterns against 1093 texts, close to 400,000 pairs; raising a length by one makes its
    // list about three times as long.
    const std::vector<std::string> patterns = AllTexts("ab*", 5);
    for (const std::string& text : texts)
        for (const std::string& pattern : patterns)
            ASSERT_EQ(MatchWildcard(text.c_str(), pattern.c_str()), ReferenceMatch(text.c_str(), pattern.c_str()))
                << "text '" << text << "' pattern '" << pattern << "'";
}

TEST(TextUtilities, HasWildcardLooksForAStar) {
    EXPECT_TRUE(HasWildcard("dsp.*"));
    EXPECT_FALSE(HasWildcard("dsp.input0"));
    EXPECT_FALSE(HasWildcard(nullptr));
}

TEST(TextUtilities, ParseDoubleCountsTheConsumedCharacters) {
    struct Case {
        const char* text;
        int consumed;
        double value;
    };
    // The count includes leading blanks: " 12.5dB" uses 1 + 4 = 5 characters. Without a number it
    // is 0 and the value becomes 0.0, not left as it was.
    const Case cases[] = {
        {" 12.5dB", 5, 12.5}, {"dB", 0, 0.0}, {"", 0, 0.0}, {"-3e2x", 4, -300.0}, {"0.25", 4, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects 99.0, so a value that was never written would be noticed.
        double value = 99.0;
        EXPECT_EQ(ParseDouble(c.text, value), c.consumed);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(TextUtilities, ParseDoubleReadsAFullStopUnderACommaLocale) {
    OrvikTest::CCommaDecimalLocale locale;
    ASSERT_TRUE(locale.IsActive()) << "no comma-decimal locale could be made";
    double value = 0.0;
    // A parser that followed the locale would stop at the full stop, with 1 character used and the
    // value 1.
    EXPECT_EQ(ParseDouble("1.5", value), 3);
    EXPECT_DOUBLE_EQ(value, 1.5);
}

TEST(TextUtilities, ParseIntCountsTheConsumedCharactersAndClampsToTheIntRange) {
    struct Case {
        const char* text;
        int consumed;
        int value;
    };
    // Digits beyond the int range are still consumed: all 11 characters count although the value
    // stops at INT_MAX. "1.9" ends at the full stop.
    const Case cases[] = {
        {" 42px", 3, 42},
        {"px", 0, 0},
        {"-7", 2, -7},
        {"1.9", 1, 1},
        {"99999999999", 11, INT_MAX},
        {"-99999999999", 12, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int value = 99;
        EXPECT_EQ(ParseInt(c.text, value), c.consumed);
        EXPECT_EQ(value, c.value);
    }
}

TEST(TextUtilities, TextEqualsAndTextLengthAcceptNull) {
    EXPECT_TRUE(TextEquals(nullptr, nullptr));
    // Null equals only null and differs from the empty text, although TextLength gives 0 for null.
    EXPECT_FALSE(TextEquals(nullptr, ""));
    EXPECT_FALSE(TextEquals("", nullptr));
    EXPECT_TRUE(TextEquals("abc", "abc"));
    EXPECT_FALSE(TextEquals("abc", "ABC"));
    EXPECT_EQ(TextLength(nullptr), 0);
    EXPECT_EQ(TextLength("abc"), 3);
}

TEST(TextUtilities, SearchesGiveTheListedIndexes) {
    EXPECT_EQ(FindNumberStart("width50"), 5);
    // Without a number the result is the text's length, while an empty or null text gives -1;
    // callers have to handle both.
    EXPECT_EQ(FindNumberStart("abc"), 3);
    EXPECT_EQ(FindNumberStart(""), -1);
    EXPECT_EQ(FindNumberStart(nullptr), -1);
    // The blank before "-1" counts as part of the number, so the index is 1 and not 2.
    EXPECT_EQ(FindNumberStart("x -1"), 1);
    EXPECT_EQ(FindLastPercent("50%"), 2);
    EXPECT_EQ(FindLastPercent("5%0%x"), 3);
    EXPECT_EQ(FindLastPercent("50"), -1);
    EXPECT_EQ(FindLastPercent(nullptr), -1);
    // Searching for NUL finds the terminator, whose index is the text's length.
    EXPECT_EQ(FindChar("abc", '\0'), 3);
    EXPECT_EQ(FindChar("abcb", 'b'), 1);
    EXPECT_EQ(FindChar("abc", 'x'), -1);
    EXPECT_EQ(FindChar(nullptr, 'a'), -1);
}
