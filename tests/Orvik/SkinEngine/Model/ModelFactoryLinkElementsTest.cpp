// The link elements of the model reader: the "from"/"to" check, the settings each element writes
// into its link, the lookups of the link phase, and what the links then do across a read model.
#include "Orvik/DataModel/Objects/CaptureParamTimeLink.h"
#include "Orvik/Math/Function.h"
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

using OrvikTest::CModelFactoryFixture;
using OrvikTest::MakeAttributes;

namespace {

// A null text is returned as empty, so callers can compare strings directly. The id must name a
// readable string, because the result of the lookup is used without a check.
std::string LinkElementsText(CModelFactoryFixture& fixture, const char* id) {
    const char* text = fixture.Object<Orvik::SkinEngine::IConstString>(id)->GetValue();
    return text != nullptr ? text : "";
}

const char* const kLinkElementNames[] = {"PARAM_LINK",       "PARAM_TO_STRING_LINK", "CURVE_LINK",
                                         "STRING_LINK",      "PARAM_ANIMATED_LINK",  "PARAM_MULTI_LINK",
                                         "CURVE_MULTI_LINK", "STRING_MULTI_LINK"};

// The answer comes from the element's name alone, so a new entry in the list above is classed
// correctly only if "MULTI" appears in the names of multi links and nowhere else.
bool IsMultiLinkElement(const std::string& element) { return element.find("MULTI") != std::string::npos; }

} // namespace

// With both ends missing the message names "to", so that end is checked first. An empty "from" is
// reported just like an absent one.
TEST(ModelFactoryLinkElements, MissingEndsAreReportedWithTheFileAndCreateOnlyMultiLinks) {
    struct SCase {
        const char* attributes;
        const char* missing;
    };
    const SCase cases[] = {{"", "to"}, {" from=\"a\"", "to"}, {" to=\"a\"", "from"}, {" from=\"\" to=\"a\"", "from"}};
    for (const char* element : kLinkElementNames) {
        for (const SCase& item : cases) {
            CModelFactoryFixture fixture;
            const std::string body = std::string("<") + element + " id=\"L\"" + item.attributes + "/>";
            const std::string file = fixture.WriteModel(body);
            // The pre-parse is there for its references. Its result is ignored and the log is
            // cleared afterwards, so the problems compared below come from Parse alone.
            fixture.factory.PreParse(file.c_str());
            fixture.log.ClearAllMessages();
            EXPECT_FALSE(fixture.factory.Parse(file.c_str())) << body;
            const std::string expected = "E " + file + ": invalid link, missing " + item.missing + " attribute.";
            const std::vector<std::string> problems = fixture.Problems();
            ASSERT_FALSE(problems.empty()) << body;
            EXPECT_EQ(problems[0], expected) << body;
            // A multi link is already in the model's list when its ends are checked and stays
            // there after the failure; a one-to-one link is not added until the check has passed.
            EXPECT_EQ(fixture.model.GetLinks().size(), IsMultiLinkElement(element) ? 1u : 0u) << body;
            EXPECT_FALSE(fixture.Has("L.enabled")) << body; // everything is exposed, yet none
        }
    }
}

// With source 2.5, normalized gives 2.5 / 10 * 100 = 25, reverse gives 100 - 2.5 = 97.5, and both
// give (1 - 0.25) * 100 = 75. In diff mode the step is added to the destination's 40: 42.5, or 65
// when normalized.
TEST(ModelFactoryLinkElements, ParamLinksMapTheirSourceAsTheirSettingsSay) {
    struct SCase {
        const char* attributes;
        float sourceValue;
        float expected;
    };
    // Source 0..10 (default 0), destination 0..100 (default 40).
    const SCase cases[] = {
        {"", 2.5f, 2.5f},
        {" normalized=\"true\"", 2.5f, 25.0f},
        {" reverse=\"true\"", 2.5f, 97.5f},
        {" normalized=\"true\" reverse=\"true\"", 2.5f, 75.0f},
        {" formula=\"2*x\"", 2.5f, 5.0f},
        {" formula=\"3*v\" variable=\"v\" response_curve=\"log\"", 2.0f, 6.0f},
        {" mode=\"diff\"", 2.5f, 42.5f},
        {" mode=\"diff\" normalized=\"true\"", 2.5f, 65.0f},
        {" mode=\"Diff\"", 2.5f, 2.5f},
        {" enabled=\"false\"", 2.5f, 40.0f},
    };
    // Two rows pin the less obvious rules: a formula wins over a response curve, since 3 * 2 gives
    // exactly 6, and "Diff" with a capital is not recognised, so the link copies the value as in
    // normal mode.
    for (const SCase& item : cases) {
        CModelFactoryFixture fixture;
        const std::string body = std::string("<PARAM id=\"s\" max=\"10\"/><PARAM id=\"d\" max=\"100\" default=\"40\"/>"
                                             "<PARAM_LINK from=\"s\" to=\"d\"") +
                                 item.attributes + "/>";
        ASSERT_TRUE(fixture.ReadExposingAll(body)) << ::testing::PrintToString(fixture.Problems());
        // The source is changed after the link is connected, because in diff mode only a change of
        // the source moves the destination.
        fixture.Param("s")->SetValue(item.sourceValue);
        EXPECT_FLOAT_EQ(fixture.Param("d")->GetValue(), item.expected) << item.attributes;
    }
}

TEST(ModelFactoryLinkElements, TriggerOnModifyIsExactlyModify) {
    for (const char* condition : {"modify", "Modify"}) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll(std::string("<PARAM id=\"s\" max=\"10\" default=\"3\"/>"
                                                        "<PARAM id=\"d\" max=\"10\" default=\"9\"/>"
                                                        "<PARAM_LINK from=\"s\" to=\"d\" trigger_condition=\"") +
                                            condition + "\"/>"));
        // With "modify" the link waits for the source to change, so the destination keeps its 9.
        // Any other spelling falls back to the default, which transfers the source's 3 as soon as
        // the link is connected.
        EXPECT_EQ(fixture.Param("d")->GetValue(), std::string(condition) == "modify" ? 9.0f : 3.0f) << condition;
    }
}

// A bad formula makes the read fail but does not remove the link. It stays in the model and passes
// values through unchanged.
TEST(ModelFactoryLinkElements, AnInvalidLinkFormulaFailsKeepsTheIdentityAndBuildsNoModeParam) {
    CModelFactoryFixture fixture;
    EXPECT_FALSE(fixture.ReadExposingAll("<PARAM id=\"s\" max=\"10\"/><PARAM id=\"d\" max=\"10\"/>"
                                         "<PARAM_LINK id=\"L\" from=\"s\" to=\"d\" formula=\"2*(\"/>"));
    EXPECT_EQ(fixture.Problems(), (std::vector<std::string>{"E Cannot create curve for link, invalid formula.",
                                                            "E Fatal error: model parsing failed"}));
    // Everything is exposed in this read, so the missing mode param is due to the formula error
    // and not to a missing reference; the enabled param is still built.
    EXPECT_FALSE(fixture.Has("L.mode"));
    EXPECT_TRUE(fixture.Has("L.enabled"));
    fixture.Param("s")->SetValue(4.0f); // still connected, through the identity
    EXPECT_EQ(fixture.Param("d")->GetValue(), 4.0f);
}

TEST(ModelFactoryLinkElements, TheModeParamNeedsAnIdAndAReferenceAndDrivesTheMode) {
    {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll("<PARAM id=\"s\" max=\"10\"/><PARAM id=\"d\" max=\"100\"/>"
                                            "<PARAM_LINK id=\"L\" from=\"s\" to=\"d\" mode=\"diff\"/>"));
        Orvik::SkinEngine::IParam* mode = fixture.Param("L.mode");
        ASSERT_NE(mode, nullptr);
        // The param holds the mode as a number: 1 is diff and 0 is normal.
        EXPECT_EQ(mode->GetValue(), 1.0f);
        // The destination is moved to 50 by hand first. The source's step from 0 to 1 then gives
        // 51 in diff mode, where normal mode would have given 1.
        fixture.Param("d")->SetValue(50.0f);
        fixture.Param("s")->SetValue(1.0f);
        EXPECT_EQ(fixture.Param("d")->GetValue(), 51.0f);
        mode->SetValue(0.0f); // normal mode transfers at once
        EXPECT_EQ(fixture.Param("d")->GetValue(), 1.0f);
    }
    {
        CModelFactoryFixture fixture; // read without a pre-parse of its own: nothing refers to L.mode
        const std::string file = fixture.WriteModel("<PARAM id=\"s\" persistent=\"true\"/>"
                                                    "<PARAM id=\"d\" persistent=\"true\"/>"
                                                    "<PARAM_LINK id=\"L\" from=\"s\" to=\"d\"/>");
        ASSERT_TRUE(fixture.factory.Parse(file.c_str()));
        // The read still succeeds; without a reference the link just goes without its mode param.
        EXPECT_FALSE(fixture.Has("L.mode"));
    }
}

// Comparisons hold only if each neighbouring pair does: 1 <= 1 <= 2 gives 1, but 1;2;1 gives 0. A
// missing or unknown function gives the mean, so "MAX" over 1;5;3 yields 9 / 3 = 3 and not 5.
TEST(ModelFactoryLinkElements, ParamMultiLinksCombineTheirSourcesByTheMuxFunction) {
    struct SCase {
        const char* mux;
        const char* values; // of p1, p2, p3
        float expected;
    };
    const SCase cases[] = {
        {"&lt;=", "1;1;2", 1.0f}, {"&lt;=", "1;2;1", 0.0f}, {"&lt;", "1;1;2", 0.0f}, {"&gt;=", "3;2;2", 1.0f},
        {"max", "1;5;2", 5.0f},   {"MAX", "1;5;3", 3.0f},   {"min", "4;5;2", 2.0f},  {"-min", "4;5;2", -2.0f},
        {"", "1;2;6", 3.0f},      {"=", "2;2;2", 1.0f},     {"=", "2;2;3", 0.0f},
    };
    for (const SCase& item : cases) {
        // The text is split at its first and last semicolon, so each row must hold exactly three
        // values.
        const std::string values(item.values);
        const auto first = values.find(';');
        const auto second = values.rfind(';');
        CModelFactoryFixture fixture;
        // The range reaches down to -9 so that the result of "-min" is not clamped at zero. The
        // destination starts at 7, which no row expects, so a link that writes nothing is noticed.
        const std::string body = "<PARAM id=\"p1\" min=\"-9\" max=\"9\" default=\"" + values.substr(0, first) +
                                 "\"/><PARAM id=\"p2\" min=\"-9\" max=\"9\" default=\"" +
                                 values.substr(first + 1, second - first - 1) +
                                 "\"/><PARAM id=\"p3\" min=\"-9\" max=\"9\" default=\"" + values.substr(second + 1) +
                                 "\"/><PARAM id=\"d\" min=\"-9\" max=\"9\" default=\"7\"/>"
                                 "<PARAM_MULTI_LINK from=\"p1;p2;p3\" to=\"d\"" +
                                 (item.mux[0] != '\0' ? std::string(" mux_function=\"") + item.mux + "\"" : "") + "/>";
        ASSERT_TRUE(fixture.ReadExposingAll(body.c_str())) << body;
        EXPECT_EQ(fixture.Param("d")->GetValue(), item.expected) << item.mux << " " << item.values;
    }
}

TEST(ModelFactoryLinkElements, EqualityCountsANotANumberAsEqual) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll("<FORMULA_PARAM id=\"n\" formula=\"0/0\"/>"
                                        "<PARAM id=\"p\" max=\"9\" default=\"2\"/><PARAM id=\"d\" max=\"9\"/>"
                                        "<PARAM_MULTI_LINK from=\"n;p\" to=\"d\" mux_function=\"=\"/>"));
    // A NaN differs even from itself, so it has to be checked with isnan. The link still reports 1
    // for NaN and 2, which a plain == between the two would not give.
    EXPECT_TRUE(std::isnan(fixture.ConstParam("n")->GetValue()));
    EXPECT_EQ(fixture.Param("d")->GetValue(), 1.0f);
}

// A bound of "nan" acts as 0, just like the unparsable text: as a maximum it blocks 0.5 and lets
// -0.25 pass.
TEST(ModelFactoryLinkElements, TriggerBoundsBlockSourceChangesOutsideThem) {
    struct SCase {
        const char* bound;
        float blocked;
        float passing;
    };
    const SCase cases[] = {{" trigger_min=\"0.5\"", 0.3f, 0.75f},
                           {" trigger_min=\"abc\"", -0.5f, 0.25f}, // an unparsable bound is 0
                           {" trigger_max=\"nan\"", 0.5f, -0.25f},
                           {" trigger_min=\"0.2\" trigger_max=\"0.4\"", 0.5f, 0.3f}};
    for (const SCase& item : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll(std::string("<PARAM id=\"s\" min=\"-1\" max=\"1\"/>"
                                                        "<PARAM id=\"d\" min=\"-1\" max=\"1\"/>"
                                                        "<PARAM_MULTI_LINK from=\"s\" to=\"d\"") +
                                            item.bound + "/>"));
        // The destination is moved away from the source after connecting, so a blocked change
        // shows as an untouched 0.9.
        fixture.Param("d")->SetValue(0.9f);
        fixture.Param("s")->SetValue(item.blocked);
        EXPECT_EQ(fixture.Param("d")->GetValue(), 0.9f) << item.bound;
        fixture.Param("s")->SetValue(item.passing);
        EXPECT_EQ(fixture.Param("d")->GetValue(), item.passing) << item.bound;
    }
}

// The empty id between two semicolons and the one after a trailing semicolon are both kept, which
// makes two failed lookups. They fail the read, but the link still takes the maximum of 2 and 4.
TEST(ModelFactoryLinkElements, EmptyIdsInListsAreQueuedAndFailWithTheLookupsMessage) {
    CModelFactoryFixture fixture;
    EXPECT_FALSE(fixture.ReadExposingAll("<PARAM id=\"a\" max=\"9\" default=\"2\"/>"
                                         "<PARAM id=\"b\" max=\"9\" default=\"4\"/><PARAM id=\"d\" max=\"9\"/>"
                                         "<PARAM_MULTI_LINK from=\"a;;b\" to=\"d;\" mux_function=\"max\"/>"));
    const std::vector<std::string> problems = fixture.Problems();
    EXPECT_EQ(std::count(problems.begin(), problems.end(), "E : Unknown identifier (object does not exist)."), 2)
        << ::testing::PrintToString(problems);
    EXPECT_EQ(fixture.Param("d")->GetValue(), 4.0f); // the other ids are connected
}

TEST(ModelFactoryLinkElements, AParamInBothListsIsNotWrittenByItsOwnChange) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll("<PARAM id=\"a\" max=\"9\"/><PARAM id=\"b\" max=\"9\"/>"
                                        "<PARAM_MULTI_LINK from=\"a;b\" to=\"a;b\" mux_function=\"max\"/>"));
    // Setting a to 3 gives a maximum of 3 against b's 0, and that is written to b.
    fixture.Param("a")->SetValue(3.0f);
    EXPECT_EQ(fixture.Param("a")->GetValue(), 3.0f);
    EXPECT_EQ(fixture.Param("b")->GetValue(), 3.0f);
    fixture.Param("a")->SetValue(1.0f); // the max is b's 3, written to b only
    EXPECT_EQ(fixture.Param("a")->GetValue(), 1.0f);
    EXPECT_EQ(fixture.Param("b")->GetValue(), 3.0f);
}

// The separator goes only between texts, not after the last one; without the attribute the texts
// are joined directly.
TEST(ModelFactoryLinkElements, StringMultiLinksJoinWithTheirSeparator) {
    for (const auto& [separator, expected] : {std::pair<std::string, std::string>{" separator=\", \"", "x, y"},
                                              std::pair<std::string, std::string>{"", "xy"}}) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll("<STRING id=\"a\" default=\"x\"/><STRING id=\"b\" default=\"y\"/>"
                                            "<STRING id=\"d\"/><STRING_MULTI_LINK from=\"a;b\" to=\"d\"" +
                                            separator + "/>"));
        EXPECT_EQ(LinkElementsText(fixture, "d"), expected);
    }
}

// The operations run from left to right: 12 - 3 - 2 = 7 and 12 / 3 / 2 = 2, where grouping from
// the right would give 11 and 8. An unknown function falls back to the sum, 17.
TEST(ModelFactoryLinkElements, CurveMultiLinksComposeTheirSourcesInOrder) {
    struct SCase {
        const char* mux;
        float expected;
    };
    // a = 12, b = 3, c = 2 (constant curves)
    const SCase cases[] = {{"-", 7.0f}, {"/", 2.0f}, {"*", 72.0f}, {"+", 17.0f}, {"?", 17.0f}};
    for (const SCase& item : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll(std::string("<CURVE id=\"a\" y_default=\"12\"/>"
                                                        "<CURVE id=\"b\" y_default=\"3\"/>"
                                                        "<CURVE id=\"c\" y_default=\"2\"/><CURVE id=\"d\"/>"
                                                        "<CURVE_MULTI_LINK from=\"a;b;c\" to=\"d\" mux_function=\"") +
                                            item.mux + "\"/>"));
        // The sources are constant, so the position at which the result is sampled does not
        // matter.
        EXPECT_EQ(fixture.Object<Orvik::SkinEngine::IConstCurve>("d")->GetValue().GetValue(0.5f), item.expected)
            << item.mux;
    }
    CModelFactoryFixture fixture; // a zero divisor gives the float result
    ASSERT_TRUE(fixture.ReadExposingAll("<CURVE id=\"a\" y_default=\"1\"/><CURVE id=\"z\"/><CURVE id=\"d\"/>"
                                        "<CURVE_MULTI_LINK from=\"a;z\" to=\"d\" mux_function=\"/\"/>"));
    // A curve without y_default is 0 here, so 1 / 0 gives infinity and the read still succeeds.
    EXPECT_TRUE(std::isinf(fixture.Object<Orvik::SkinEngine::IConstCurve>("d")->GetValue().GetValue(0.5f)));
}

TEST(ModelFactoryLinkElements, OneToOneCurveStringAndParamToStringLinksCopyTheirSource) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(
        "<CURVE id=\"a\" y_default=\"4\"/><CURVE id=\"b\"/>"
        "<STRING id=\"s\" default=\"hello\"/><STRING id=\"t\"/>"
        "<PARAM id=\"p\" max=\"9\" default=\"1.5\" unit=\"dB\"/>"
        "<STRING id=\"text\"/><STRING id=\"plain\"/>"
        "<CURVE_LINK from=\"a\" to=\"b\"/><STRING_LINK from=\"s\" to=\"t\"/>"
        "<PARAM_TO_STRING_LINK from=\"p\" to=\"text\" value_format=\".3\" content=\"{value}{unit}\"/>"
        "<PARAM_TO_STRING_LINK from=\"p\" to=\"plain\" content=\"{value}\"/>"));
    EXPECT_EQ(fixture.Object<Orvik::SkinEngine::IConstCurve>("b")->GetValue().GetValue(0.0f), 4.0f);
    EXPECT_EQ(LinkElementsText(fixture, "t"), "hello");
    // The format ".3" asks for three decimals, and the content puts the unit right after the
    // value. Without a format the number is written in its short form, 1.5.
    EXPECT_EQ(LinkElementsText(fixture, "text"), "1.500dB");
    EXPECT_EQ(LinkElementsText(fixture, "plain"), "1.5");
}

// A number is read up to the first character that does not fit, so "100ms" is 100 while "ms" has
// none and gives the default of 250. The value -1 also selects the default, but -5 is taken as a
// duration and raised to 0.
TEST(ModelFactoryLinkElements, AnimatedLinksReadTheirDurationAndRefreshTime) {
    struct SCase {
        const char* attributes;
        int duration;
        int refresh;
    };
    const SCase cases[] = {{"", 250, 50},
                           {" duration_ms=\"-1\"", 250, 50},
                           {" duration_ms=\"ms\"", 250, 50},
                           {" duration_ms=\"100ms\" refresh_time_ms=\"20\"", 100, 20},
                           {" duration_ms=\"-5\"", 0, 50}}; // the link jumps for any duration below 1
    for (const SCase& item : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll(std::string("<PARAM id=\"s\" max=\"9\"/><PARAM id=\"d\" max=\"9\"/>"
                                                        "<PARAM_ANIMATED_LINK from=\"s\" to=\"d\"") +
                                            item.attributes + "/>"));
        ASSERT_EQ(fixture.model.GetLinks().size(), 1u);
        // The model lists its links by a general type, so the cast is needed to reach the two
        // times. The size check above keeps the index valid.
        auto* link = dynamic_cast<Orvik::DataModel::Objects::CCaptureParamTimeLink*>(fixture.model.GetLinks()[0]);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetDuration(), item.duration) << item.attributes;
        EXPECT_EQ(link->GetRefreshTime(), item.refresh) << item.attributes;
    }
}

// The "modify" trigger keeps both links quiet while they are connected, so the round starts only
// with the SetValue below. The limit of 1000 is far above the results, so clamping cannot be what
// ends the cycle.
TEST(ModelFactoryLinkElements, LinkCyclesStopAfterOneRound) {
    for (const char* settings : {" formula=\"x+1\"", " mode=\"diff\""}) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll(
            std::string("<PARAM id=\"a\" max=\"1000\"/><PARAM id=\"b\" max=\"1000\"/>"
                        "<PARAM_LINK from=\"a\" to=\"b\" trigger_condition=\"modify\"") +
            settings + "/><PARAM_LINK from=\"b\" to=\"a\" trigger_condition=\"modify\"" + settings + "/>"));
        fixture.Param("a")->SetValue(1.0f);
        const float a = fixture.Param("a")->GetValue();
        const float b = fixture.Param("b")->GetValue();
        // With the formula the values run 1, then 1 + 1 = 2 in b, then 2 + 1 = 3 in a. In diff
        // mode only the step of 1 travels, so b becomes 1 and a becomes 1 + 1 = 2.
        if (std::string(settings) == " mode=\"diff\"") {
            EXPECT_EQ(b, 1.0f); // b follows a's step, a follows b's, and a's change does not re-enter
            EXPECT_EQ(a, 2.0f);
        } else {
            EXPECT_EQ(b, 2.0f); // a -> b once, b -> a once, and a's change does not re-enter
            EXPECT_EQ(a, 3.0f);
        }
    }
}
