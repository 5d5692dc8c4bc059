// Tests of the decimal number reader: exactly the decimal syntax, in the classic locale.
#include "Orvik/Core/ClassicNumbers.h"

#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>

using Orvik::Core::ParseDecimalClassic;

// Compares both results of the number reader, the value and the end pointer, for well-formed,
// partial and rejected texts. It then covers null input, overflow and a process locale with a
// decimal comma.
TEST(ClassicNumbers, ReadsOnlyTheDecimalSyntax) {
    struct SCase {
        const char* text;
        double value;
        int consumed;
    };
    // The consumed count includes leading blanks, so "  -3" gives 4. An exponent without digits is
    // left unread: "1e" stops after 1 character. When no number is found the count is 0, even
    // after a blank as in " +".
    const SCase cases[] = {
        {"12.5 dB", 12.5, 4}, {"  -3", -3.0, 4}, {"+.5", 0.5, 3},       {"7.", 7.0, 2},    {"1e3x", 1000.0, 3},
        {"1E-2", 0.01, 4},    {"1e", 1.0, 1},    {"2e+", 2.0, 1},       {"0x1p3", 0.0, 1}, {"\t\n4", 4.0, 3},
        {"inf", 0.0, 0},      {"nan", 0.0, 0},   {"-infinity", 0.0, 0}, {"", 0.0, 0},      {"-", 0.0, 0},
        {".", 0.0, 0},        {"e5", 0.0, 0},    {" +", 0.0, 0},        {"1,5", 1.0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = nullptr;
        EXPECT_EQ(ParseDecimalClassic(c.text, &end), c.value);
        EXPECT_EQ(end - c.text, c.consumed);
    }
}

TEST(ClassicNumbers, ANullTextReadsNothingAndHugeNumbersSaturate) {
    // Starts non-null so that the check below proves it was overwritten.
    const char* end = "x";
    EXPECT_EQ(ParseDecimalClassic(nullptr, &end), 0.0);
    EXPECT_EQ(end, nullptr);
    // The end pointer is optional and may be null.
    EXPECT_EQ(ParseDecimalClassic("1e999", nullptr), HUGE_VAL);
    EXPECT_EQ(ParseDecimalClassic("-1e999", nullptr), -HUGE_VAL);
}

TEST(ClassicNumbers, ReadsTheDecimalPointWhateverTheProcessLocale) {
    OrvikTest::CCommaDecimalLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    const char* end = nullptr;
    const char* text = "2.25";
    EXPECT_EQ(ParseDecimalClassic(text, &end), 2.25);
    EXPECT_EQ(end, text + 4);
}
