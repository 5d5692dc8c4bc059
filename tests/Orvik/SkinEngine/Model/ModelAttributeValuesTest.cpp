// The model language's description readers: a param description's type, range, texts and
// enumeration read from prefixed attributes, and the name and comment of any object.
#include "Orvik/SkinEngine/ModelAttributeValues.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/SkinEngine/SkinReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Orvik::DataModel::Objects::CParamInfo;
using Orvik::SkinEngine::ReadNameAndComment;
using Orvik::SkinEngine::ReadParamInfo;

using DescriptionAttributes = std::vector<std::pair<const char*, const char*>>;

// A std::string cannot be built from null, so an absent text is compared as an empty one.
std::string DescriptionText(const char* text) { return text != nullptr ? text : ""; }

// An enumeration is read as type 1, the same as an integer, and its maximum follows from the
// texts: minimum + number of texts - 1. "off;low;high" gives 0 + 3 - 1 = 2, and "a;b" with min=1
// gives 2. A given max that disagrees, such as 5 for two texts from 0, is overruled with a
// warning; a matching one passes silently. Other types ignore enum_values and return null.
TEST(ModelAttributeValues, ReadParamInfoSpansEnumerationsAndHandsBackTheirTexts) {
    struct {
        DescriptionAttributes attributes;
        const char* prefix;
        int type;
        float min;
        float max;
        const char* texts; // the result; null: none
        bool warned;
    } const cases[] = {
        {{{"type", "enumeration"}, {"enum_values", "off;low;high"}}, nullptr, 1, 0.0f, 2.0f, "off;low;high", false},
        {{{"type", "enumeration"}, {"min", "1"}, {"enum_values", "a;b"}}, nullptr, 1, 1.0f, 2.0f, "a;b", false},
        {{{"type", "enumeration"}, {"max", "5"}, {"enum_values", "a;b"}}, nullptr, 1, 0.0f, 1.0f, "a;b", true},
        {{{"type", "enumeration"}, {"max", "1"}, {"enum_values", "a;b"}}, nullptr, 1, 0.0f, 1.0f, "a;b", false},
        {{{"type", "enumeration"}}, nullptr, 1, 0.0f, 0.0f, nullptr, false},
        {{{"type", "integer"}, {"max", "9"}, {"enum_values", "a;b"}}, nullptr, 1, 0.0f, 9.0f, nullptr, false},
        {{{"y_type", "enumeration"}, {"y_enum_values", "a;b;c;d"}}, "y_", 1, 0.0f, 3.0f, "a;b;c;d", false},
        {{{"y_type", "enumeration"}, {"enum_values", "a;b"}}, "y_", 1, 0.0f, 0.0f, nullptr, false},
        {{{"type", "boolean"}, {"min", "-1"}}, nullptr, 0, -1.0f, 1.0f, nullptr, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(::testing::PrintToString(testCase.attributes));
        const Orvik::Containers::CNamedAttributes attributes = OrvikTest::MakeAttributeSet(testCase.attributes);
        Orvik::CoreUtilities::CMemMessageLog log;
        CParamInfo info;
        const char* texts = ReadParamInfo(attributes, &log, info, testCase.prefix);
        // EXPECT_STREQ takes null on both sides and tells it from "", so "no texts" cannot pass as
        // an empty list.
        EXPECT_STREQ(texts, testCase.texts);
        EXPECT_EQ(info.GetType(), testCase.type);
        EXPECT_EQ(info.GetMin(), testCase.min);
        EXPECT_EQ(info.GetMax(), testCase.max);
        EXPECT_EQ(log.CountMessages(Orvik::Core::IMessageLog::kWarning), testCase.warned ? 1 : 0);
        // Without a log the description is read all the same.
        CParamInfo unlogged;
        EXPECT_STREQ(ReadParamInfo(attributes, nullptr, unlogged, testCase.prefix), testCase.texts);
        // The maximum is the value a warning goes with, so it shows that the correction to 1 is
        // made without a log too.
        EXPECT_EQ(unlogged.GetMax(), testCase.max);
    }
}

// With a prefix the plain attribute is no fallback: under "x_" the name is "Time", and the comment
// is empty because there is no x_comment.
TEST(ModelAttributeValues, ReadNameAndCommentReadsThePrefixedTextsAndClearsAbsentOnes) {
    struct {
        DescriptionAttributes attributes;
        const char* prefix;
        const char* name;
        const char* comment;
    } const cases[] = {
        {{{"name", "Gain"}, {"comment", "in dB"}}, nullptr, "Gain", "in dB"},
        {{{"name", "Gain"}}, nullptr, "Gain", ""},
        {{{"x_name", "Time"}, {"name", "Gain"}}, "x_", "Time", ""},
        {{}, nullptr, "", ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(::testing::PrintToString(testCase.attributes));
        Orvik::DataModel::Objects::CStringInfo info;
        // Old texts are put in first, so that an absent attribute has to clear its field and not
        // merely leave it alone.
        info.SetName("old name");
        info.SetComment("old comment");
        ReadNameAndComment(OrvikTest::MakeAttributeSet(testCase.attributes), info, testCase.prefix);
        EXPECT_EQ(DescriptionText(info.GetName()), testCase.name);
        EXPECT_EQ(DescriptionText(info.GetComment()), testCase.comment);
    }
}

} // namespace
