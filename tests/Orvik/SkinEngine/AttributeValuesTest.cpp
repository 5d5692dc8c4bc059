// The typed attribute values of the skin language: numbers in the classic locale that never leave
// the int or float range, colours, keywords and file paths.
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/SkinReaderTestSupport.h"
#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik::SkinEngine;
using OrvikTest::MakeAttributes;

TEST(AttributeValuesTest, GetIntAttributeReadsDecimalIntegersSaturating) {
    struct {
        const char* text;
        // The default is -1, so that value marks texts without a leading number. Numbers out of
        // range are clamped: -2147483649 lies one below INT_MIN and gives INT_MIN. In "0x10"
        // reading stops at the x, which leaves 0.
        int expected;
    } const cases[] = {
        {"42", 42},
        {"  17", 17},
        {"-5", -5},
        {"+8", 8},
        {"3kHz", 3},
        {"kHz", -1},
        {"", -1},
        {"0x10", 0},
        {"1.9", 1},
        {"99999999999", INT_MAX},
        {"-2147483649", INT_MIN},
        {"2147483647", INT_MAX},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(GetIntAttribute(MakeAttributes({{"n", testCase.text}}), "n", -1), testCase.expected) << testCase.text;
    // A missing attribute gives the caller's default, just as a text without digits does.
    EXPECT_EQ(GetIntAttribute(MakeAttributes({}), "n", 77), 77);
}

// A float holds none of "nan", "inf" or 1e39: each leaves the default, as a text without digits.
void ExpectParseFloatTable() {
    struct {
        const char* text;
        // An exponent without digits is dropped, so "1e" gives 1. 3.4e38 lies just below the
        // largest float and is kept, while 1e39 lies above it and gives the default. In "1,5" the
        // comma ends the number.
        float expected;
    } const cases[] = {
        {"1.5dB", 1.5f}, {"-2e3", -2000.0f}, {" .25", 0.25f}, {"0x10", 0.0f}, {"1e", 1.0f},
        {"nan", 9.0f},   {"inf", 9.0f},      {"-inf", 9.0f},  {"1e39", 9.0f}, {"-1e39", 9.0f},
        {"1e999", 9.0f}, {"abc", 9.0f},      {"", 9.0f},      {"1,5", 1.0f},  {"3.4e38", 3.4e38f},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(ParseFloat(9.0f, testCase.text), testCase.expected) << testCase.text;
    // A null text is allowed and counts as one without a number.
    EXPECT_EQ(ParseFloat(9.0f, nullptr), 9.0f);
}

TEST(AttributeValuesTest, ParseFloatReadsTheDecimalFormOnly) { ExpectParseFloatTable(); }

TEST(AttributeValuesTest, ParseFloatReadsAPointUnderACommaDecimalLocale) {
    // If the locale were followed, "1,5" would give 1.5 and "1.5dB" would stop at the point and
    // give 1, so the same table fails in both directions.
    const OrvikTest::CCommaDecimalLocale locale;
    ASSERT_TRUE(locale.IsActive());
    ExpectParseFloatTable();
}

TEST(AttributeValuesTest, ParseColorReadsTheNumberAfterTheFirstHash) {
    struct {
        const char* text;
        // The text after the first '#' is read as one hexadecimal number whose bytes are red,
        // green and blue. "#F80" is therefore 0x000F80, that is 0, 15, 128, and its digits are not
        // doubled. Reading stops at the first character that is no digit, so a second '#' has no
        // effect.
        unsigned char red, green, blue;
    } const cases[] = {
        {"#FF8000", 255, 128, 0},
        {"#F80", 0, 15, 128},
        {"#00ff00", 0, 255, 0},
        {" #FF0000", 255, 0, 0},
        {"#", 0, 0, 0},
        {"#GGGGGG", 0, 0, 0},
        {"#FFFFFFFFFFFF", 255, 255, 255},
        {"red#0000FF#FF0000", 0, 0, 255},
        {"#0x123456", 0x12, 0x34, 0x56},
        {"#-1", 255, 255, 255},
    };
    for (const auto& testCase : cases) {
        // No row expects a 7, so the checks show that all three bytes are written, also when the
        // text after '#' has no digits and gives black.
        unsigned char rgb[3] = {7, 7, 7};
        ParseColor(rgb, testCase.text);
        EXPECT_EQ(rgb[0], testCase.red) << testCase.text;
        EXPECT_EQ(rgb[1], testCase.green) << testCase.text;
        EXPECT_EQ(rgb[2], testCase.blue) << testCase.text;
    }
    unsigned char unchanged[3] = {1, 2, 3};
    // Without a '#' there is no colour, and the caller's bytes stay as they were; the same holds
    // for null.
    ParseColor(unchanged, "00FF00");
    ParseColor(unchanged, nullptr);
    // The three bytes are packed into one number, so a single check covers them: 1, 2, 3 give
    // 10000 + 200 + 3.
    EXPECT_EQ(unchanged[0] * 10000 + unchanged[1] * 100 + unchanged[2], 10203);
}

TEST(AttributeValuesTest, KeywordAttributes) {
    const auto attributes = MakeAttributes({{"on", "true"},
                                            {"caps", "True"},
                                            {"b", "boolean"},
                                            {"i", "integer"},
                                            {"e", "enumeration"},
                                            {"f", "float"},
                                            {"up", "Boolean"},
                                            {"curve", "log"},
                                            {"loud", "LOG"},
                                            {"fast", "exp3"}});
    EXPECT_TRUE(IsAttributeEqual(attributes, "on", "true"));
    // The comparison respects case and takes the whole text, so neither "True" nor the prefix
    // "tru" matches.
    EXPECT_FALSE(IsAttributeEqual(attributes, "caps", "true"));
    EXPECT_FALSE(IsAttributeEqual(attributes, "missing", "true"));
    EXPECT_FALSE(IsAttributeEqual(attributes, "on", "tru"));

    // 2 is both the code of "float" and the fallback. "Boolean" with a capital is not recognised
    // and ends there, as does a missing attribute.
    const std::pair<const char*, int> paramTypes[] = {{"b", 0}, {"i", 1}, {"e", 1}, {"f", 2}, {"up", 2}, {"none", 2}};
    for (const auto& [name, code] : paramTypes)
        EXPECT_EQ(ParseParamTypeAttribute(attributes, name), code) << name;

    // The fallback is 6, given for a missing attribute and for "LOG", since keywords respect case;
    // the lower-case "log" gives 5.
    const std::pair<const char*, int> curves[] = {{"curve", 5}, {"loud", 6}, {"fast", 12}, {"none", 6}};
    for (const auto& [name, code] : curves)
        EXPECT_EQ(ParseResponseCurveAttribute(attributes, name), code) << name;
}

TEST(AttributeValuesTest, FormatNumberWritesIntegersOrElevenSignificantDigits) {
    struct {
        // 2147483648 no longer fits an int but has only ten digits, so it is still written without
        // an exponent. 1e30f needs one, and the zero at the end of its eleven digits is dropped.
        // 0.1f shows the digits of the nearest float.
        float value;
        const char* expected;
    } const cases[] = {
        {3.0f, "3"},
        {-12.0f, "-12"},
        {0.25f, "0.25"},
        {0.5f, "0.5"},
        {0.1f, "0.10000000149"},
        {1.0f / 3.0f, "0.33333334327"},
        {-2147483648.0f, "-2147483648"},
        {2147483648.0f, "2147483648"},
        {1e30f, "1.000000015e+30"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& testCase : cases) {
        Orvik::Core::CCharString text;
        FormatNumber(testCase.value, text);
        EXPECT_STREQ(text.GetText(), testCase.expected) << testCase.expected;
    }
}

TEST(AttributeValuesTest, FormatNumberUsesAPointUnderACommaDecimalLocale) {
    const OrvikTest::CCommaDecimalLocale locale;
    ASSERT_TRUE(locale.IsActive());
    Orvik::Core::CCharString text;
    FormatNumber(0.5f, text);
    EXPECT_STREQ(text.GetText(), "0.5");
}

TEST(AttributeValuesTest, GetFileAttributeAppendsAndNormalises) {
    const auto attributes = MakeAttributes({{"image", "img//knob.png"}, {"back", "a\\b.png"}});
    struct {
        const char* name;
        // A separator is added only where the base lacks one, so both forms of /skins/one give the
        // same path. An empty base adds none, which keeps the path relative.
        const char* base;
        const char* expected;
    } const cases[] = {
        {"image", "/skins/one", "/skins/one/img/knob.png"},
        {"image", "/skins/one/", "/skins/one/img/knob.png"},
        {"image", "", "img/knob.png"},
        {"back", "/root", "/root/a/b.png"},
    };
    for (const auto& testCase : cases) {
        // The caller owns the returned array and must free it with delete[].
        const std::unique_ptr<char[]> path(GetFileAttribute(attributes, testCase.name, testCase.base));
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path.get(), testCase.expected);
    }
    // A missing attribute gives null and not the bare base path, so callers have to test the
    // result before using it.
    EXPECT_EQ(GetFileAttribute(attributes, "missing", "/root"), nullptr);
}

using AttributePairs = std::vector<std::pair<const char*, const char*>>;

// Every message of the log as "type:text", first to last.
std::vector<std::string> LoggedAttributeMessages(const Orvik::CoreUtilities::CMemMessageLog& log) {
    std::vector<std::string> texts;
    for (const auto& message : log.GetMessages())
        texts.push_back(std::to_string(message.type) + ":" + message.text.GetText());
    return texts;
}

TEST(AttributeValuesTest, ReadElementIdLogsTheElementsTextWhenTheIdIsMissingOrEmpty) {
    // The expected messages use the "type:text" form of LoggedAttributeMessages, so a message
    // logged with another type fails the comparison as well.
    const std::string error = std::to_string(Orvik::Core::IMessageLog::kError) + ":";
    struct {
        AttributePairs attributes;
        // Doubles as the switch for logging: the last row passes null and expects no message
        // although the id is missing.
        const char* emptyIdText;
        const char* expected; // null: no id
        std::vector<std::string> messages;
    } const cases[] = {
        {{{"id", "gain"}}, "no id", "gain", {}},
        {{{"id", ""}}, "no id", nullptr, {error + "no id"}},
        {{{"name", "gain"}}, "no id", nullptr, {error + "no id"}},
        {{}, nullptr, nullptr, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(::testing::PrintToString(testCase.attributes));
        const Orvik::Containers::CNamedAttributes attributes = OrvikTest::MakeAttributeSet(testCase.attributes);
        Orvik::CoreUtilities::CMemMessageLog log;
        const char* id = ReadElementId(attributes, &log, testCase.emptyIdText);
        EXPECT_STREQ(id, testCase.expected);
        EXPECT_EQ(LoggedAttributeMessages(log), testCase.messages);
        // This compares addresses, not texts: the second call must return the very same pointer,
        // or null again, so a fresh copy on each call would fail. It also shows that the log may
        // be null without changing the result.
        EXPECT_EQ(ReadElementId(attributes, nullptr, testCase.emptyIdText), id);
    }
}

TEST(AttributeValuesTest, ReadRequiredAttributePairNamesTheMissingOneInTheFile) {
    // The first text is used in the message only; the other two are the names of the attributes to
    // look up.
    constexpr SRequiredAttributePair kEnds = {"link", "from", "to"};
    const std::string error = std::to_string(Orvik::Core::IMessageLog::kError) + ":";
    struct {
        AttributePairs attributes;
        bool read;
        const char* first;
        const char* second;
        // At most one message is logged. When both attributes are missing it names the second,
        // "to", and an attribute that is present but empty counts as missing.
        std::vector<std::string> messages;
    } const cases[] = {
        {{{"from", "a"}, {"to", "b"}}, true, "a", "b", {}},
        {{{"from", "a"}}, false, "a", "", {error + "/m.xml: invalid link, missing to attribute."}},
        {{{"to", "b"}}, false, "", "b", {error + "/m.xml: invalid link, missing from attribute."}},
        {{{"from", ""}, {"to", "b"}}, false, "", "b", {error + "/m.xml: invalid link, missing from attribute."}},
        {{}, false, "", "", {error + "/m.xml: invalid link, missing to attribute."}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(::testing::PrintToString(testCase.attributes));
        const Orvik::Containers::CNamedAttributes attributes = OrvikTest::MakeAttributeSet(testCase.attributes);
        Orvik::CoreUtilities::CMemMessageLog log;
        // Both outputs start with an old text, so the rows show that a missing attribute clears
        // its output, while the one that was found is still handed out on failure.
        Orvik::Core::CCharString first("old");
        Orvik::Core::CCharString second("old");
        EXPECT_EQ(ReadRequiredAttributePair(attributes, &log, "/m.xml", kEnds, first, second), testCase.read);
        EXPECT_STREQ(first.GetText(), testCase.first);
        EXPECT_STREQ(second.GetText(), testCase.second);
        EXPECT_EQ(LoggedAttributeMessages(log), testCase.messages);
        EXPECT_EQ(ReadRequiredAttributePair(attributes, nullptr, "/m.xml", kEnds, first, second), testCase.read);
    }
}

} // namespace
