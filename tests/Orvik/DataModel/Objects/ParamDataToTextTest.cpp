// Tests of the description-aware template formatter.
#include "Orvik/DataModel/Objects/ParamDataToText.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/EnumToText.h"

#include <gtest/gtest.h>

#include <memory>

using Orvik::DataModel::Objects::CEnumToText;
using Orvik::DataModel::Objects::CParamDataToText;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::CParamValueToText;
using OrvikTest::FormatWith;

// The formatter's own "%.1f" would give "-12.4". The expected "-12" comes from the description's
// "%.0f", because the default content uses {text_value} and not {value}.
TEST(ParamDataToText, ShowsTheDescriptionsOwnTextAndUnitByDefault) {
    CParamDataToText formatter;
    EXPECT_STREQ(formatter.GetValueFormat(), "%.1f");
    EXPECT_STREQ(formatter.GetContent(), "{text_value} {unit}");
    // The description passed in is a temporary that is gone after this statement. CopyFrom clones
    // its value formatter, so nothing here points back into it.
    formatter.GetDescription().CopyFrom(
        CParamInfo(2, -60.0f, 6.0f, 0.0f, "Gain", "dB", "", new CParamValueToText("%.0f", "{value}")));
    EXPECT_EQ(FormatWith(formatter, -12.4f), "-12 dB");
}

TEST(ParamDataToText, ReplacesEveryDescriptionPlaceholder) {
    struct SCase {
        const char* content;
        const char* expected;
    };
    // {value}, {min}, {max} and {default} go through this formatter's settings, so 20000 shows as
    // "20.0k". {text_value} ignores them and prints "1250" with the description's own formatter.
    // An unknown placeholder such as {x} stays as written.
    const SCase cases[] = {
        {"{value}", "1.3k"}, {"{unit}", "Hz"},         {"{min}", "20.0"},
        {"{max}", "20.0k"},  {"{default}", "1.0k"},    {"{comment}", "Cutoff"},
        {"{name}", "Freq"},  {"{text_value}", "1250"}, {"{name}: {value}{unit} ({x})", "Freq: 1.3kHz ({x})"},
    };
    CParamDataToText formatter;
    formatter.SetValueSuffix(true);
    // Needed for the expected "1.3k": 1250 has the tie 1.25, which "%.1f" alone would print as
    // "1.2". Rounding to two digits first makes it 1.3.
    formatter.SetSignificantDigits(2);
    formatter.GetDescription().CopyFrom(
        CParamInfo(2, 20.0f, 20000.0f, 1000.0f, "Freq", "Hz", "Cutoff", new CParamValueToText("%.0f", "{value}")));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.content);
        formatter.SetContent(c.content);
        EXPECT_EQ(FormatWith(formatter, 1250.0f), c.expected);
    }
}

TEST(ParamDataToText, NullTextsOfTheDescriptionShowNothing) {
    CParamDataToText formatter;
    // The brackets and bars prove that each placeholder was replaced by nothing, and not left in
    // the text.
    formatter.SetContent("[{unit}|{name}|{comment}]");
    formatter.GetDescription().CopyFrom(CParamInfo(2, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr));
    EXPECT_EQ(FormatWith(formatter, 0.5f), "[||]");
}

TEST(ParamDataToText, TextValueUsesAnEnumerationFormatter) {
    CParamDataToText formatter;
    formatter.GetDescription().CopyFrom(
        CParamInfo(1, 0.0f, 2.0f, 0.0f, "Mode", nullptr, nullptr, new CEnumToText("Stereo;Mono;Mid-Side", 0)));
    formatter.SetContent("{text_value}");
    EXPECT_EQ(FormatWith(formatter, 1.0f), "Mono");
}

TEST(ParamDataToText, ACloneHasTheSettingsAndABlankDescription) {
    CParamDataToText formatter;
    formatter.SetContent("{value}{unit}");
    // Only the original gets a unit. The clone has the same content template but an empty {unit},
    // so whoever clones a formatter must fill in the description again.
    formatter.GetDescription().SetUnit("dB");
    std::unique_ptr<Orvik::DataModel::Objects::IParamValueToText> clone(formatter.Clone());
    EXPECT_EQ(FormatWith(*clone, 1.0f), "1.0");
    EXPECT_EQ(FormatWith(formatter, 1.0f), "1.0dB");
}
