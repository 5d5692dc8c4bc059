// Tests of the stored number texts: formats with their precisions in the classic locale, parsing
// as an input stream does, and the indexed names of list items.
#include "Orvik/Serialization/ValueText.h"

#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace Orvik::Serialization;

TEST(ValueText, FormatsEachKindWithItsPrecision) {
    EXPECT_STREQ(FormatBoolText(true).GetText(), "1");
    EXPECT_STREQ(FormatBoolText(false).GetText(), "0");
    EXPECT_STREQ(FormatIntText(-3).GetText(), "-3");
    EXPECT_STREQ(FormatIntText(INT_MIN).GetText(), "-2147483648");
    // Floats are written with 11 significant digits, which is enough to show that 0.1f is not
    // exactly 0.1. Doubles get 20, as the text for 0.1 below shows. Trailing zeros are dropped, so
    // 0.5 stays short.
    EXPECT_STREQ(FormatFloatText(0.1f).GetText(), "0.10000000149");
    EXPECT_STREQ(FormatFloatText(0.5f).GetText(), "0.5");
    EXPECT_STREQ(FormatDoubleText(44100.0).GetText(), "44100");
    EXPECT_STREQ(FormatDoubleText(0.1).GetText(), "0.10000000000000000555");
    EXPECT_STREQ(FormatDoubleText(-1.7976931348623157e308).GetText(), "-1.7976931348623157081e+308");
}

TEST(ValueText, FormatsWithAPointInACommaDecimalLocale) {
    OrvikTest::CCommaDecimalLocale comma;
    // Without this check the test would pass without proving anything on a machine where the comma
    // locale could not be set.
    ASSERT_TRUE(comma.IsActive());
    EXPECT_STREQ(FormatFloatText(0.5f).GetText(), "0.5");
    EXPECT_STREQ(FormatDoubleText(2.25).GetText(), "2.25");
    double value = 0.0;
    EXPECT_TRUE(ParseDoubleText("2.25", value));
    EXPECT_EQ(value, 2.25);
}

TEST(ValueText, ParsesTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        bool parsed;
        double value;
    };
    // Parsing takes the longest valid decimal prefix and ignores the rest. "1e+" has no exponent
    // digits and gives 1, and "0x1p3" ends at the x and gives 0. The range limits differ by side:
    // 1e-400 is too small and reads as 0, while 1e400 is too large and fails.
    const Case cases[] = {
        {"1.5", true, 1.5},    {" \t\n-2e3xyz", true, -2000.0},
        {"+.5", true, 0.5},    {"5.", true, 5.0},
        {"1e", true, 1.0},     {"1e+", true, 1.0},
        {"0x1p3", true, 0.0},  {"1e-400", true, 0.0},
        {".", false, 0.0},     {"-", false, 0.0},
        {"inf", false, 0.0},   {"nan", false, 0.0},
        {"1e400", false, 0.0}, {"", false, 0.0},
        {"e5", false, 0.0},    {nullptr, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        // No row has 99 as its result, so finding it afterwards proves that a failed parse left
        // the caller's value untouched.
        double value = 99.0;
        EXPECT_EQ(ParseDoubleText(c.text, value), c.parsed);
        EXPECT_EQ(value, c.parsed ? c.value : 99.0);
    }
}

TEST(ValueText, ParsesIntsWithinRangeOnly) {
    struct Case {
        const char* text;
        bool parsed;
        int value;
    };
    // Numbers outside the int range are refused, not clamped: 2147483648 is one above INT_MAX and
    // fails. As with doubles, parsing ends at the first character that does not fit, so "1.9"
    // gives 1 and "0x10" gives 0. A sign must be followed directly by a digit, which rules out "-
    // 1".
    const Case cases[] = {
        {"12abc", true, 12},
        {" -7", true, -7},
        {"+3", true, 3},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"1.9", true, 1},
        {"abc", false, 0},
        {"- 1", false, 0},
        {"0x10", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int value = 99;
        EXPECT_EQ(ParseIntText(c.text, value), c.parsed);
        EXPECT_EQ(value, c.parsed ? c.value : 99);
    }
}

TEST(ValueText, ParsesBoolsAsTheNumbersZeroAndOne) {
    struct Case {
        const char* text;
        bool parsed;
        bool value;
    };
    // The text is read as a number, so "01" counts as 1, while 2 and -1 are numbers but not bools.
    // The failing rows list true because that is the starting value below, which a failed parse
    // must keep.
    const Case cases[] = {{"0", true, false}, {"1", true, true},     {" 1x", true, true}, {"01", true, true},
                          {"2", false, true}, {"true", false, true}, {"-1", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool value = true;
        EXPECT_EQ(ParseBoolText(c.text, value), c.parsed);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ValueText, FloatsBeyondTheFloatRangeDoNotParse) {
    float value = 1.0f;
    // 3.5e38 is a normal double but lies above the largest float, about 3.4028235e38, so the range
    // check has to be made for float and not just for double.
    EXPECT_FALSE(ParseFloatText("3.5e38", value));
    EXPECT_FALSE(ParseFloatText("-1e39", value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(ParseFloatText("3.4028235e38", value));
    EXPECT_EQ(value, 3.4028235e38f);
    // 1e-45f rounds to the smallest positive float. It must survive formatting and parsing without
    // turning into 0 or being refused as out of range.
    EXPECT_TRUE(ParseFloatText(FormatFloatText(1e-45f).GetText(), value));
    EXPECT_EQ(value, 1e-45f);
}

TEST(ValueText, BuildsIndexedAndCountNames) {
    // A null prefix leaves the bare index or the plain word "Count", as used by lists stored
    // without a prefix.
    EXPECT_STREQ(MakeIndexedName(nullptr, 0).GetText(), "0");
    EXPECT_STREQ(MakeIndexedName("Item", 12).GetText(), "Item12");
    EXPECT_STREQ(MakeCountName(nullptr).GetText(), "Count");
    EXPECT_STREQ(MakeCountName("Point").GetText(), "PointCount");
}

TEST(ValueText, DecodesStoredDataTexts) {
    // A made-up non-null address that is never followed or freed. It shows that an empty text sets
    // the pointer to null and the size to 0, instead of succeeding with the outputs left alone.
    void* data = reinterpret_cast<void*>(0x1);
    int size = 5;
    EXPECT_TRUE(DecodeDataText("", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(DecodeDataText("AQ==", data, size));
    ASSERT_EQ(size, 1);
    EXPECT_EQ(static_cast<unsigned char*>(data)[0], 1);
    // The decoded buffer belongs to the caller and is freed with delete[].
    delete[] static_cast<unsigned char*>(data);
    void* kept = &size;
    // Base64 comes in groups of four characters, and this text has three. On failure neither
    // output changes: the pointer keeps its marker and the size is still 1 from the decoding
    // before.
    EXPECT_FALSE(DecodeDataText("AQ=", kept, size));
    EXPECT_EQ(kept, &size);
    EXPECT_EQ(size, 1);
}
