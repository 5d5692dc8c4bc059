// The text-format attributes: which value formats are accepted, the warning for the others, the
// change events, and hostile formats and digit counts through a param-to-string link.
#include "Orvik/SkinEngine/ModelValueFormat.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/ParamDataToText.h"
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

#include <cstring>
#include <string>

using Orvik::DataModel::Objects::CParamDataToText;
using Orvik::SkinEngine::ReadValueFormatAttributes;
using OrvikTest::CEventCounter;
using OrvikTest::MakeAttributes;

TEST(ModelValueFormat, FormatsOfFlagsWidthAndPrecisionAreAcceptedOthersWarned) {
    struct SCase {
        const char* text;
        const char* format; // null: rejected
    };
    // An accepted text gets a percent sign in front and an f behind, so "- 8.3" becomes "%- 8.3f".
    // The text must hold only flags, width and precision: ".2f" is refused because it brings its
    // own conversion letter, and an empty text is refused too.
    const SCase cases[] = {{".2", "%.2f"}, {"+.1", "%+.1f"}, {"2", "%2f"},    {"- 8.3", "%- 8.3f"},
                           {"", nullptr},  {"a.1", nullptr}, {"1a", nullptr}, {".2f", nullptr}};
    for (const SCase& item : cases) {
        Orvik::CoreUtilities::CMemMessageLog log;
        CParamDataToText target;
        // The format of a new target. A refused text must leave exactly this in place.
        const char* before = "%.1f";
        ASSERT_STREQ(target.GetValueFormat(), before);
        // True is returned for refused texts as well: a bad format is a matter for a warning and
        // does not fail the element.
        EXPECT_TRUE(ReadValueFormatAttributes(target, MakeAttributes({{"value_format", item.text}}), "skin.xml", &log));
        EXPECT_STREQ(target.GetValueFormat(), item.format != nullptr ? item.format : before) << item.text;
        if (item.format != nullptr) {
            EXPECT_TRUE(log.GetMessages().empty()) << item.text;
        } else {
            // Asserted, since the lines below index the first message.
            ASSERT_EQ(log.GetMessages().size(), 1u) << item.text;
            EXPECT_EQ(log.GetMessages()[0].type, Orvik::Core::IMessageLog::kWarning);
            EXPECT_STREQ(log.GetMessages()[0].text.GetText(),
                         ("skin.xml, '" + std::string(item.text) + "' : Invalid value format. Using default.").c_str());
        }
    }
}

TEST(ModelValueFormat, ContentSuffixAndDigitsAreReadAndAnnouncedOnlyOnAChange) {
    CParamDataToText target;
    CEventCounter changes(target.GetChangedEvent());
    // The file name and the log may both be null.
    ReadValueFormatAttributes(target, MakeAttributes({}), nullptr, nullptr);
    EXPECT_EQ(changes.count, 0); // the defaults stay: suffix off, digits -1
    EXPECT_STREQ(target.GetContent(), "{text_value} {unit}");

    const auto attributes =
        MakeAttributes({{"content", "{value}"}, {"value_suffix", "true"}, {"significant_digits", "3"}});
    ReadValueFormatAttributes(target, attributes, nullptr, nullptr);
    // One event for each of the three attributes that changed something.
    EXPECT_EQ(changes.count, 3);
    EXPECT_STREQ(target.GetContent(), "{value}");
    EXPECT_TRUE(target.GetValueSuffix());
    EXPECT_EQ(target.GetSignificantDigits(), 3);
    // Reading the same attributes again sets equal values, so the count stays at 3.
    ReadValueFormatAttributes(target, attributes, nullptr, nullptr);
    EXPECT_EQ(changes.count, 3);

    // "True" is not exactly "true" and turns the suffix off, and "x" has no digits and gives -1
    // again. These are two changes, from 3 to 5. The absent content attribute raises no event, so
    // the content read before is kept.
    ReadValueFormatAttributes(target, MakeAttributes({{"value_suffix", "True"}, {"significant_digits", "x"}}), nullptr,
                              nullptr);
    EXPECT_FALSE(target.GetValueSuffix());
    EXPECT_EQ(target.GetSignificantDigits(), -1);
    EXPECT_EQ(changes.count, 5);
}

TEST(ModelValueFormat, HostileFormatsAndDigitCountsGiveBoundedTexts) {
    // Whole attribute texts that are pasted into the link element. Some break the format grammar,
    // others fit it but ask for enormous widths, precisions or digit counts.
    const char* const cases[] = {
        "value_format=\"1.2.3\"",
        "value_format=\"-----\"",
        "value_format=\"99999999999\"",
        "value_format=\".999999999\"",
        "value_format=\"  \"",
        "value_format=\"999.999\"",
        "significant_digits=\"1000000000\"",
        "significant_digits=\"-1000000000\"",
        "value_format=\"+.99\" significant_digits=\"99\" value_suffix=\"true\"",
    };
    for (const char* attributes : cases) {
        for (const char* value : {"1e30", "-3.25", "0"}) {
            OrvikTest::CModelFactoryFixture fixture;
            // The wide range keeps 1e30 from being limited, so the longest number really reaches
            // the formatter. With "+.99" it would need 132 characters: the sign, 31 digits, the
            // point and 99 decimals.
            const std::string body = std::string("<PARAM id=\"p\" min=\"-1e38\" max=\"1e38\" default=\"") + value +
                                     "\"/><STRING id=\"s\"/><PARAM_TO_STRING_LINK from=\"p\" to=\"s\" "
                                     "content=\"{value}\" " +
                                     attributes + "/>";
            ASSERT_TRUE(fixture.ReadExposingAll(body)) << body;
            const char* text = fixture.Object<Orvik::SkinEngine::IConstString>("s")->GetValue();
            ASSERT_NE(text, nullptr);
            EXPECT_GT(std::strlen(text), 0u) << body;
            // A format like "999.999" taken literally would give at least 999 characters, so this
            // limit shows that the text is cut or the format refused.
            EXPECT_LE(std::strlen(text), 511u) << body;
        }
    }
}

TEST(ModelValueFormat, TheModelReaderWarnsWithTheFileBeingRead) {
    OrvikTest::CModelFactoryFixture fixture;
    const std::string file = fixture.WriteModel("<PARAM id=\"p\" max=\"9\" default=\"2\"/><STRING id=\"s\"/>"
                                                "<PARAM_TO_STRING_LINK from=\"p\" to=\"s\" value_format=\"1a\""
                                                " content=\"{value}\"/>");
    ASSERT_TRUE(fixture.factory.PreParse(file.c_str()));
    EXPECT_TRUE(fixture.factory.Parse(file.c_str())); // a warning only
    // The warning starts with the path that was given to Parse. It appears once, although the file
    // went through both passes.
    EXPECT_EQ(fixture.Problems(),
              std::vector<std::string>{"W " + file + ", '1a' : Invalid value format. Using default."});
    // The refused "1a" leaves the default "%.1f", which writes 2 as "2.0".
    EXPECT_STREQ(fixture.Object<Orvik::SkinEngine::IConstString>("s")->GetValue(), "2.0");
}
