// The "$" substitution of attribute values.
#include "Orvik/SkinEngine/VariableSubstitution.h"
#include "Orvik/SkinEngine/ParserLimits.h"

#include "Orvik/SkinEngine/SkinReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using Orvik::Containers::CNamedAttributes;
using Orvik::Core::CCharString;
using Orvik::SkinEngine::ESubstitution;

TEST(VariableSubstitution, ReplacesReferencesByTheTable) {
    const CNamedAttributes variables = OrvikTest::MakeAttributes({{"w", "10"}, {"h", "20"}, {"loop", "$h$"}});
    const struct {
        const char* text;
        const char* expected;
        bool replaced;
    } kCases[] = {
        {"$w$x$h$", "10x20", true},
        {"$w$$h$", "1020", true},
        {"5$ and $w$", "5$ and 10", true}, // a lone '$' does not hide the reference behind it
        {"$u$", "$u$", false},
        {"$W$px", "$W$px", false}, // names are case-sensitive
        {"$loop$", "$h$", true},   // values are inserted as they are, never expanded again
        {"$w", "$w", false},       // an unterminated reference stays
        {"a$u$w$b", "a$u10b", true},
        {"$$", "$$", false}, // no variable "" here
        {"", "", false},
        {"no reference", "no reference", false},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.text);
        CCharString text(testCase.text);
        EXPECT_EQ(Orvik::SkinEngine::ReplaceVariables(variables, text), testCase.replaced);
        EXPECT_STREQ(text.GetText(), testCase.expected);
    }
}

TEST(VariableSubstitution, EmptyNameReferencesTheEmptyVariable) {
    const CNamedAttributes variables = OrvikTest::MakeAttributes({{"", "E"}, {"w", "10"}});
    CCharString text("a$$b$w$");
    EXPECT_TRUE(Orvik::SkinEngine::ReplaceVariables(variables, text));
    EXPECT_STREQ(text.GetText(), "aEb10");
}

TEST(VariableSubstitution, RefusesToBuildTextsAboveTheBound) {
    // A text that doubles per element is what a skin can ask for; past the bound the text stays.
    constexpr int kBound = Orvik::SkinEngine::kMaximumSubstitutedTextBytes;
    const std::string half(kBound / 2, 'x');
    CNamedAttributes variables;
    variables.SetAttribute("v", half.c_str());
    variables.SetAttribute("one", "y");
    const struct {
        std::string text;
        ESubstitution expected;
        std::size_t length;
    } kCases[] = {
        {"$v$$v$", ESubstitution::kReplaced, kBound},        // exactly the bound
        {"$v$$v$$one$", ESubstitution::kTooLong, 0},         // one byte over, through a value
        {"$v$$v$.", ESubstitution::kTooLong, 0},             // one byte over, through the tail
        {"." + half + "$v$", ESubstitution::kTooLong, 0},    // one byte over, through the head
        {half + half + "z", ESubstitution::kUnchanged, 0},   // nothing to build: left alone
        {half + half + "$one$", ESubstitution::kTooLong, 0}, // a long text stays long, unchanged
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.text.substr(0, 16));
        CCharString text(testCase.text.c_str());
        EXPECT_EQ(Orvik::SkinEngine::SubstituteVariables(variables, text), testCase.expected);
        if (testCase.expected == ESubstitution::kReplaced)
            EXPECT_EQ(static_cast<std::size_t>(text.GetLength()), testCase.length);
        else
            EXPECT_EQ(text.GetText(), testCase.text);
    }
}

TEST(VariableSubstitution, AttributesChangeValuesNeverNames) {
    const CNamedAttributes variables =
        OrvikTest::MakeAttributes({{"w", "10"}, {"big", std::string(700000, 'b').c_str()}});
    CNamedAttributes attributes =
        OrvikTest::MakeAttributes({{"$w$", "$w$px"}, {"plain", "$u$"}, {"huge", "$big$$big$"}});
    std::vector<CCharString> oversized;
    EXPECT_TRUE(Orvik::SkinEngine::ReplaceAttributeVariables(variables, attributes, &oversized));
    EXPECT_STREQ(attributes.GetAttribute("$w$"), "10px");
    EXPECT_STREQ(attributes.GetAttribute("plain"), "$u$");
    EXPECT_STREQ(attributes.GetAttribute("huge"), "$big$$big$");
    EXPECT_EQ(attributes.GetAttribute("10"), nullptr);
    ASSERT_EQ(oversized.size(), 1u);
    EXPECT_STREQ(oversized[0].GetText(), "huge");

    CNamedAttributes unchanged = OrvikTest::MakeAttributes({{"a", "$u$"}});
    EXPECT_FALSE(Orvik::SkinEngine::ReplaceAttributeVariables(variables, unchanged));
}

TEST(VariableSubstitution, AttributesMayBeTheirOwnVariables) {
    CNamedAttributes attributes = OrvikTest::MakeAttributes({{"a", "1"}, {"b", "$a$$c$"}, {"c", "$b$"}});
    EXPECT_TRUE(Orvik::SkinEngine::ReplaceAttributeVariables(attributes, attributes));
    // Every value is substituted from the set as it was before the call.
    EXPECT_STREQ(attributes.GetAttribute("b"), "1$b$");
    EXPECT_STREQ(attributes.GetAttribute("c"), "$a$$c$");
}
