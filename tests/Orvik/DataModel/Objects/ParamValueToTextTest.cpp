// Tests of the template formatter: content expansion, value formats, SI letters and significant
// digits, all in the classic locale.
#include "Orvik/DataModel/Objects/ParamValueToText.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using Orvik::DataModel::Objects::CParamValueToText;
using Orvik::DataModel::Objects::IsSafeValueFormat;
using Orvik::DataModel::Objects::RoundToSignificantDigits;
using OrvikTest::CEventCounter;
using OrvikTest::FormatWith;

namespace {
// One single byte, not the two-byte UTF-8 form of the micro sign. The expected texts below match
// only this byte.
const std::string kValueTextMicro = "\xB5";
constexpr float kValueTextInf = std::numeric_limits<float>::infinity();
constexpr float kValueTextNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(ParamValueToText, ExpandsTheContentTemplate) {
    struct SCase {
        const char* content;
        std::string expected;
    };
    // A doubled opening brace stands for one literal brace, but a doubled closing brace is not
    // shortened: "{{value}}" gives "{value}}". A placeholder runs to the next closing brace, so in
    // "{a{value}" the unknown name is "a{value" and the whole text stays. An opening brace with no
    // closing one is plain text.
    const SCase cases[] = {
        {"{value}", "3.60"},
        {"{value} {unit}", "3.60 {unit}"},
        {"a{{b{value}c", "a{b3.60c"},
        {"a{b", "a{b"},
        {"{x}{value}", "{x}3.60"},
        {"{a{value}", "{a{value}"},
        {"{{value}}", "{value}}"},
        {"x}{value}{", "x}3.60{"},
        {"", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(FormatWith(CParamValueToText("%.2f", c.content), 3.6f), c.expected);
    }
    // Null content behaves like an empty template.
    EXPECT_EQ(FormatWith(CParamValueToText("%.2f", nullptr), 3.6f), "");
}

TEST(ParamValueToText, ScalesToSILettersWithExponentsRoundedDown) {
    struct SCase {
        float value;
        std::string expected;
    };
    // The power of 1000 is rounded down, so 0.5 becomes "500.0m" and 999 gets no letter. The
    // letters end at T and n, and beyond them the number itself grows or shrinks: 4e15 is
    // "4000.0T" and 5e-10 is "0.5n". Zero, negative numbers, infinity and NaN are printed
    // unscaled.
    const SCase cases[] = {
        {1500.0f, "1.5k"},
        {999.0f, "999.0"},
        {2.5e9f, "2.5G"},
        {3e12f, "3.0T"},
        {4e15f, "4000.0T"},
        {0.002f, "2.0m"},
        {0.0005f, "500.0" + kValueTextMicro},
        {0.5f, "500.0m"},
        {5e-10f, "0.5n"},
        {2e-6f, "2.0" + kValueTextMicro},
        {1.0f, "1.0"},
        {1000.0f, "1.0k"},
        {-1500.0f, "-1500.0"},
        {0.0f, "0.0"},
        {kValueTextInf, "inf"},
        {kValueTextNaN, "nan"},
        {3e-9f, "3.0n"},
    };
    CParamValueToText formatter("%.1f", "{value}");
    formatter.SetValueSuffix(true);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatWith(formatter, c.value), c.expected);
    }
}

TEST(ParamValueToText, RoundsToSignificantDigitsFromTheFirstNonZeroDigit) {
    struct SCase {
        float value;
        int digits;
        float expected;
    };
    // Leading zeros do not count, so 0.0123 keeps 0.012. A carry may add a digit: 999.6 becomes
    // 1000. The rows 5e-45 and 3.4e38 sit at the two ends of the float range, where a scale factor
    // held in a float could underflow or overflow. The expected 5.6e-45 is the float nearest to
    // 6e-45.
    const SCase cases[] = {
        {1234.5f, 2, 1200.0f},
        {-1234.5f, 2, -1200.0f},
        {0.0123f, 2, 0.012f},
        {0.00123f, 2, 0.0012f},
        {0.0f, 2, 0.0f},
        {999.6f, 3, 1000.0f},
        {0.1f, 1, 0.1f},
        {123456789.0f, 12, 123456792.0f},
        {1.23456789f, 12, 1.23456788f},
        {5e-45f, 1, 5.6e-45f},
        {3.4e38f, 1, 3e38f},
        {1.25f, 1, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.digits);
        EXPECT_FLOAT_EQ(RoundToSignificantDigits(c.value, c.digits), c.expected);
    }
    EXPECT_EQ(RoundToSignificantDigits(kValueTextInf, 3), kValueTextInf);
    EXPECT_EQ(RoundToSignificantDigits(-kValueTextInf, 3), -kValueTextInf);
    // NaN never compares equal, so it needs its own check.
    EXPECT_TRUE(std::isnan(RoundToSignificantDigits(kValueTextNaN, 3)));
}

TEST(ParamValueToText, MoreThanNineSignificantDigitsActAsNine) {
    // Nine significant decimal digits are enough to identify any float, so more of them cannot add
    // anything. The results must be identical, hence no tolerance.
    EXPECT_EQ(RoundToSignificantDigits(0.123456789123f, 15), RoundToSignificantDigits(0.123456789123f, 9));
}

TEST(ParamValueToText, AppliesSignificantDigitsBeforeTheFormat) {
    CParamValueToText formatter("%.0f", "{value}");
    formatter.SetSignificantDigits(2);
    // Rounding comes first: 1234.5 becomes 1200, and "%.0f" then prints it. Formatting alone could
    // not remove the digits before the decimal point.
    EXPECT_EQ(FormatWith(formatter, 1234.5f), "1200");
    // -1 switches the rounding off. "%.0f" then meets the exact tie 1234.5 and goes to the even
    // neighbour, 1234.
    formatter.SetSignificantDigits(-1);
    EXPECT_EQ(FormatWith(formatter, 1234.5f), "1234");
}

TEST(ParamValueToText, PrintsOnlyFormatsOfOneFloatConversion) {
    struct SCase {
        const char* format;
        bool safe;
        std::string printed; // of 3.25
    };
    // A format may hold at most one conversion, and it must take a double, since just one number
    // is passed to it. Literal text and "%%" are fine. Anything else, such as "%s", "%*f" or a
    // second "%f", would read arguments that are not there or of another type, so the number is
    // printed plainly as "3.25". Width and precision may have three digits: 999 is accepted and
    // 1000 is not. Accepted ones can still exceed the 511 characters kept, so "%999.1f" shows only
    // its leading spaces.
    const SCase cases[] = {
        {"%.1f", true, "3.2"},
        {"%+08.3e", true, "+3.250e+00"},
        {"%-6g|", true, "3.25  |"},
        {"%#.0F", true, "3."},
        {"%a", true, "0x1.ap+1"},
        {"%G dB 100%%", true, "3.25 dB 100%"},
        {"level", true, "level"},
        {"%%", true, "%"},
        {"", true, ""},
        {"%n", false, "3.25"},
        {"%s", false, "3.25"},
        {"%d", false, "3.25"},
        {"%c", false, "3.25"},
        {"%p", false, "3.25"},
        {"%*f", false, "3.25"},
        {"%.*f", false, "3.25"},
        {"%Lf", false, "3.25"},
        {"%lf", false, "3.25"},
        {"%f %f", false, "3.25"},
        {"100%", false, "3.25"},
        {"%1$f", false, "3.25"},
        {"%'f", false, "3.25"},
        {"%999.1f", true, std::string(511, ' ')},
        {"%.999f", true, "3.25" + std::string(507, '0')},
        {"%1000f", false, "3.25"},
        {"%.2000000000f", false, "3.25"},
        {"%2000000000.1f", false, "3.25"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.format);
        // The check and the formatter are tested with the same text, so the two cannot drift apart
        // unnoticed.
        EXPECT_EQ(IsSafeValueFormat(c.format), c.safe);
        CParamValueToText formatter(c.format, "{value}");
        EXPECT_EQ(FormatWith(formatter, 3.25f), c.printed);
        EXPECT_STREQ(formatter.GetValueFormat(), c.format); // the stored text is kept
    }
}

TEST(ParamValueToText, AnEmptyFormatLeavesOnlyTheLetter) {
    CParamValueToText formatter("", "[{value}]");
    EXPECT_EQ(FormatWith(formatter, 3.0f), "[]");
    formatter.SetValueSuffix(true);
    // 3000 is scaled to 3 with the letter k. The empty format prints no digits, but the letter is
    // added after it all the same.
    EXPECT_EQ(FormatWith(formatter, 3000.0f), "[k]");
}

TEST(ParamValueToText, CutsANumberTextAt511Characters) {
    CParamValueToText formatter("%-600.1f", "<{value}>");
    // The limit applies to the number text alone: 3 characters of "1.0" and 508 of the 597 padding
    // spaces make 511. The angle brackets belong to the content and are added outside that limit.
    EXPECT_EQ(FormatWith(formatter, 1.0f), "<1.0" + std::string(508, ' ') + ">");
}

TEST(ParamValueToText, FormatsInTheClassicLocale) {
    OrvikTest::CCommaDecimalLocale comma;
    // Without such a locale the test would pass even if the formatter followed the global locale,
    // so it is skipped instead of reporting a hollow success.
    if (!comma.IsActive())
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    EXPECT_EQ(FormatWith(CParamValueToText("%.2f", "{value}"), 3.6f), "3.60");
}

TEST(ParamValueToText, SettersAnnounceRealChangesOnly) {
    // A null format counts as an empty one, which makes the first setter call below a call without
    // change.
    CParamValueToText formatter(nullptr, "{value}");
    CEventCounter counter(formatter.GetChangedEvent());
    formatter.SetValueFormat("");     // null and "" are the same text
    formatter.SetValueFormat("%.1f"); // 1
    formatter.SetValueFormat("%.1f");
    formatter.SetContent("{value}");
    formatter.SetContent("{value}!"); // 2
    // The suffix is off and the digits are -1 from the start, so setting these values again fires
    // nothing.
    formatter.SetValueSuffix(false);
    formatter.SetValueSuffix(true); // 3
    formatter.SetSignificantDigits(-1);
    formatter.SetSignificantDigits(3); // 4
    EXPECT_EQ(counter.count, 4);
}

TEST(ParamValueToText, ACloneHasTheSettingsButNotTheListeners) {
    CParamValueToText formatter("%.3f", "<{value}>");
    formatter.SetSignificantDigits(2);
    formatter.SetValueSuffix(true);
    CEventCounter counter(formatter.GetChangedEvent());
    std::unique_ptr<Orvik::DataModel::Objects::IParamValueToText> clone(formatter.Clone());
    // All the settings show in this text: two digits turn 1234.5 into 1200, the suffix scales it
    // to 1.2 with k, and "%.3f" writes 1.200.
    EXPECT_EQ(FormatWith(*clone, 1234.5f), "<1.200k>");
    // Clone returns the interface, so the cast is needed to reach SetContent. The change must
    // neither fire the original's event nor alter its text, as the next two lines check.
    static_cast<CParamValueToText&>(*clone).SetContent("other");
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(FormatWith(formatter, 1234.5f), "<1.200k>");
}
