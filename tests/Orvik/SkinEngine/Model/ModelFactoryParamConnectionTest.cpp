// PARAM_CONNECTION in model files: the attribute check in both passes, the settings, the two ends
// found in the link phase, the mode control param, and chains of changes that must come to an end.
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

#include <cmath>
#include <limits>

using OrvikTest::CModelFactoryFixture;

namespace {

// Reads `body` after a pre-parse of its own, so that every object is built.
bool ConnectionsReadAll(CModelFactoryFixture& fixture, const std::string& body) {
    const std::string file = fixture.WriteModel(body);
    return fixture.factory.PreParse(file.c_str()) && fixture.factory.Parse(file.c_str());
}

// A missing param reads as NaN, which equals nothing, lies near nothing and is inside no range.
// The value checks below therefore fail when a param was not built, and no null pointer is
// followed.
float ConnectionsValue(CModelFactoryFixture& fixture, const char* id) {
    Orvik::SkinEngine::IParam* param = fixture.Param(id);
    return param != nullptr ? param->GetValue() : std::numeric_limits<float>::quiet_NaN();
}

// ASSERT_NE may only stand in a function returning void. When it fails it leaves just this helper,
// so the calling test runs on and its later value checks meet the NaN of ConnectionsValue.
void ConnectionsSet(CModelFactoryFixture& fixture, const char* id, float value) {
    Orvik::SkinEngine::IParam* param = fixture.Param(id);
    ASSERT_NE(param, nullptr) << id;
    param->SetValue(value);
}

// The ranges are equal, so a value passes between the ends unchanged, and the defaults differ, so
// a test can tell a connected b (3) from one left alone (7).
const std::string kConnectionsTwoParams = "<PARAM id=\"a\" min=\"0\" max=\"10\" default=\"3\"/>"
                                          "<PARAM id=\"b\" min=\"0\" max=\"10\" default=\"7\"/>";

} // namespace

TEST(ModelFactoryConnections, AMissingIdIsReportedInBothPassesAndBuildsNothing) {
    // Each pair holds the attributes of the element and the id the message must name. With both
    // ids missing id2 is named, and an empty id2 counts as a missing one.
    const std::pair<const char*, const char*> cases[] = {
        {"", "id2"},
        {" id1=\"a\"", "id2"},
        {" id2=\"b\"", "id1"},
        {" id1=\"a\" id2=\"\"", "id2"},
    };
    for (const auto& [attributes, named] : cases) {
        CModelFactoryFixture fixture;
        const std::string file = fixture.WriteModel(kConnectionsTwoParams + "<PARAM_CONNECTION" + attributes + "/>");
        EXPECT_FALSE(fixture.factory.Parse(file.c_str())) << attributes; // runs the pre-parse too
        const std::string expected = "E " + file + ": invalid connection, missing " + named + " attribute.";
        // Parse alone runs both passes and each one reports the element, so the same text, with
        // the path as given to Parse, must appear exactly twice.
        EXPECT_EQ(fixture.MessagesWith("invalid connection"), std::vector<std::string>(2, expected)) << attributes;
    }
    // With the ends present but one id missing, the params stay apart.
    CModelFactoryFixture fixture;
    // The missing id does not fail the pre-parse, so Parse still runs and builds a and b before
    // the read ends in false. Without a connection b keeps its default 7 while a goes to 9.
    EXPECT_FALSE(ConnectionsReadAll(fixture, kConnectionsTwoParams + "<PARAM_CONNECTION id1=\"a\"/>"));
    ConnectionsSet(fixture, "a", 9.0f);
    EXPECT_EQ(ConnectionsValue(fixture, "b"), 7.0f);
}

TEST(ModelFactoryConnections, TheSecondEndTakesTheFirstsValueAndBothFollowEachOther) {
    CModelFactoryFixture fixture;
    // The element stands ahead of both params, so neither end exists when it is read; they can
    // only be looked up after the whole file is through.
    ASSERT_TRUE(ConnectionsReadAll(fixture, "<PARAM_CONNECTION id1=\"a\" id2=\"b\"/>" + kConnectionsTwoParams));
    EXPECT_EQ(ConnectionsValue(fixture, "a"), 3.0f);
    // Connecting alone copies a's default 3 over b's default 7; nothing has been set yet.
    EXPECT_EQ(ConnectionsValue(fixture, "b"), 3.0f);
    ConnectionsSet(fixture, "b", 6.0f);
    EXPECT_EQ(ConnectionsValue(fixture, "a"), 6.0f);
    ConnectionsSet(fixture, "a", 1.0f);
    EXPECT_EQ(ConnectionsValue(fixture, "b"), 1.0f);
}

TEST(ModelFactoryConnections, NormalizedEndsFollowEachOtherProportionallyAndReversed) {
    struct SNormalizedCase {
        const char* attributes;
        float a;
        float expectedB;
    };
    // With normalized the fraction of one range is carried to the other, and reverse turns it into
    // one minus the fraction. Half of a's 0 to 1 gives b 20 + 19980 * 0.5 = 10010; a at 0.25
    // reversed gives 20 + 19980 * 0.75 = 15005.
    const SNormalizedCase cases[] = {
        {" normalized=\"true\"", 0.5f, 10010.0f},
        {" normalized=\"true\"", 1.0f, 20000.0f},
        {" normalized=\"true\" reverse=\"true\"", 0.25f, 20.0f + 19980.0f * 0.75f},
        {" normalized=\"true\" reverse=\"true\"", 1.0f, 20.0f},
    };
    for (const SNormalizedCase& item : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(ConnectionsReadAll(fixture, std::string("<PARAM id=\"a\" min=\"0\" max=\"1\"/>"
                                                            "<PARAM id=\"b\" min=\"20\" max=\"20000\"/>"
                                                            "<PARAM_CONNECTION id1=\"a\" id2=\"b\"") +
                                                    item.attributes + "/>"));
        ConnectionsSet(fixture, "a", item.a);
        EXPECT_NEAR(ConnectionsValue(fixture, "b"), item.expectedB, 0.01f) << item.attributes << " " << item.a;
        EXPECT_NEAR(ConnectionsValue(fixture, "a"), item.a, 1e-5f);
        // And back: b moved by the user moves a.
        ConnectionsSet(fixture, "b", item.expectedB);
        // b already sits at about expectedB, so the set before this one hardly moves it; this one
        // is the real change. The fraction is 4990 / 19980, about 0.25, so a ends near 0.25, or
        // near 0.75 when reversed.
        ConnectionsSet(fixture, "b", 5010.0f);
        const float fraction = (5010.0f - 20.0f) / 19980.0f;
        const bool reversed = std::string(item.attributes).find("reverse") != std::string::npos;
        EXPECT_NEAR(ConnectionsValue(fixture, "a"), reversed ? 1.0f - fraction : fraction, 1e-4f) << item.attributes;
    }
}

TEST(ModelFactoryConnections, TheConstraintCarriesAClampedValueBackUnlessExactlyFalse) {
    // Only the exact text false turns the constraint off. A missing attribute and False with a
    // capital both leave it on.
    const std::pair<const char*, float> cases[] = {
        {"", 5.0f}, {" constraint=\"true\"", 5.0f}, {" constraint=\"False\"", 5.0f}, {" constraint=\"false\"", 8.0f}};
    for (const auto& [attributes, expectedA] : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(ConnectionsReadAll(fixture, std::string("<PARAM id=\"a\" min=\"0\" max=\"10\"/>"
                                                            "<PARAM id=\"b\" min=\"0\" max=\"5\"/>"
                                                            "<PARAM_CONNECTION id1=\"a\" id2=\"b\"") +
                                                    attributes + "/>"));
        // 8 is beyond b's maximum, so b stops at 5. With the constraint that 5 travels back and a
        // drops from 8 to 5; without it the two ends stay at 8 and 5.
        ConnectionsSet(fixture, "a", 8.0f);
        EXPECT_EQ(ConnectionsValue(fixture, "b"), 5.0f) << attributes;
        EXPECT_EQ(ConnectionsValue(fixture, "a"), expectedA) << attributes;
    }
}

TEST(ModelFactoryConnections, DiffModeMovesByTheMappedStepAndCarriesNothingBack) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(ConnectionsReadAll(fixture,
                                   "<PARAM id=\"a\" min=\"0\" max=\"10\" default=\"2\"/>"
                                   "<PARAM id=\"b\" min=\"0\" max=\"100\" default=\"50\"/>"
                                   "<PARAM_CONNECTION id1=\"a\" id2=\"b\" mode=\"diff\" normalized=\"true\"/>"));
    EXPECT_EQ(ConnectionsValue(fixture, "a"), 2.0f); // connecting moves nothing in diff mode
    EXPECT_EQ(ConnectionsValue(fixture, "b"), 50.0f);
    ConnectionsSet(fixture, "a", 3.0f);
    // a moved by 1, a tenth of its range, so b moves by a tenth of its own: 50 + 10. Carrying the
    // value instead of the step would give 30 here.
    EXPECT_NEAR(ConnectionsValue(fixture, "b"), 60.0f, 1e-4f);
    EXPECT_EQ(ConnectionsValue(fixture, "a"), 3.0f);
    ConnectionsSet(fixture, "b", 40.0f);
    EXPECT_NEAR(ConnectionsValue(fixture, "a"), 1.0f, 1e-4f);
    // A step the other end cannot take whole is not carried back.
    ConnectionsSet(fixture, "a", 10.0f);
    // a went from 1 to 10, nine tenths of its range, so b would need 40 + 90 = 130 and stops at
    // its maximum 100.
    EXPECT_EQ(ConnectionsValue(fixture, "b"), 100.0f);
    EXPECT_EQ(ConnectionsValue(fixture, "a"), 10.0f);
}

TEST(ModelFactoryConnections, NonLinearCurvesWithTheConstraintComeToAnEnd) {
    const char* curves[] = {"log3", "log", "square_root", "exp", "exp3", "square"};
    // What is tested here is mainly that SetValue returns: with the constraint on by default, each
    // end answers a change of the other, and a curve and its inverse need not round back to the
    // same number.
    for (const char* curve : curves) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(ConnectionsReadAll(fixture, std::string("<PARAM id=\"a\" min=\"0\" max=\"1\"/>"
                                                            "<PARAM id=\"b\" min=\"0\" max=\"0.5\"/>"
                                                            "<PARAM_CONNECTION id1=\"a\" id2=\"b\" normalized=\"true\" "
                                                            "response_curve=\"") +
                                                    curve + "\"/>"));
        for (const float value : {0.1f, 0.5f, 0.9f, 1.0f, 0.0f, 0.33f}) {
            ConnectionsSet(fixture, "a", value);
            const float a = ConnectionsValue(fixture, "a");
            const float b = ConnectionsValue(fixture, "b");
            EXPECT_TRUE(a >= 0.0f && a <= 1.0f) << curve << " " << value;
            EXPECT_TRUE(b >= 0.0f && b <= 0.5f) << curve << " " << value;
            ConnectionsSet(fixture, "b", value * 0.5f);
            EXPECT_NEAR(ConnectionsValue(fixture, "b"), value * 0.5f, 1e-3f) << curve;
        }
    }
}

TEST(ModelFactoryConnections, LoopsBetweenTheEndsComeToAnEnd) {
    const char* bodies[] = {
        // One param at both ends, mapped onto itself reversed.
        "<PARAM id=\"a\" min=\"0\" max=\"10\" default=\"2\"/>"
        "<PARAM_CONNECTION id1=\"a\" id2=\"a\" reverse=\"true\"/>",
        "<PARAM id=\"a\" min=\"0\" max=\"10\" default=\"2\"/>"
        "<PARAM_CONNECTION id1=\"a\" id2=\"a\" mode=\"diff\" reverse=\"true\"/>",
        // Two connections between the same ends that disagree.
        "<PARAM id=\"a\" min=\"0\" max=\"10\" default=\"2\"/><PARAM id=\"b\" min=\"0\" max=\"10\"/>"
        "<PARAM_CONNECTION id1=\"a\" id2=\"b\"/><PARAM_CONNECTION id1=\"b\" id2=\"a\" reverse=\"true\"/>",
        "<PARAM id=\"a\" min=\"0\" max=\"10\" default=\"2\"/><PARAM id=\"b\" min=\"0\" max=\"10\"/>"
        "<PARAM_CONNECTION id1=\"a\" id2=\"b\" response_curve=\"exp3\" normalized=\"true\"/>"
        "<PARAM_CONNECTION id1=\"b\" id2=\"a\" response_curve=\"log1\" normalized=\"true\" reverse=\"true\"/>",
    };
    for (const char* body : bodies) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(ConnectionsReadAll(fixture, body)) << body;
        // Each set has to return although its change comes round to a again. The connections may
        // ask for different values, so where a settles is left open and only its range is checked.
        for (const float value : {7.0f, 0.0f, 10.0f, 4.5f}) {
            ConnectionsSet(fixture, "a", value);
            const float a = ConnectionsValue(fixture, "a");
            EXPECT_TRUE(a >= 0.0f && a <= 10.0f) << body;
        }
    }
}

TEST(ModelFactoryConnections, AReadOnlySecondEndIsReportedAndNothingEverChanges) {
    CModelFactoryFixture fixture;
    // A curve value param is found under its id but cannot be set, so it is no valid second end
    // and the read fails.
    EXPECT_FALSE(ConnectionsReadAll(fixture, "<PARAM id=\"a\" min=\"0\" max=\"10\" default=\"4\"/>"
                                             "<CURVE id=\"c\"/><PARAM id=\"x\"/>"
                                             "<CURVE_VALUE_PARAM id=\"ro\" curve_id=\"c\" x_param_id=\"x\"/>"
                                             "<PARAM_CONNECTION id1=\"a\" id2=\"ro\"/>"));
    EXPECT_EQ(fixture.MessagesWith("ro:"),
              std::vector<std::string>{"E ro: Unknown parameter identifier (wrong object type)."});
    EXPECT_EQ(ConnectionsValue(fixture, "a"), 4.0f);
    ConnectionsSet(fixture, "a", 9.0f);
    EXPECT_EQ(ConnectionsValue(fixture, "a"), 9.0f);
    EXPECT_EQ(fixture.ConstParam("ro")->GetValue(), 0.0f);
}

TEST(ModelFactoryConnections, TheModeParamNeedsAnIdBothCreatorsAndAReference) {
    struct SModeCase {
        const char* body;
        bool read;
        bool built;
        float defaultValue;
    };
    const SModeCase cases[] = {
        {"<PARAM_CONNECTION id=\"c\" id1=\"a\" id2=\"b\"/>", true, true, 0.0f},
        {"<PARAM_CONNECTION id=\"c\" id1=\"a\" id2=\"b\" mode=\"diff\"/>", true, true, 1.0f},
        {"<PARAM_CONNECTION id1=\"a\" id2=\"b\" mode=\"diff\"/>", true, false, 0.0f},
        // "c.enabled" is taken, so the enabled creator fails and the mode param is not made.
        {"<PARAM id=\"c.enabled\"/><PARAM_CONNECTION id=\"c\" id1=\"a\" id2=\"b\"/>", false, false, 0.0f},
    };
    for (const SModeCase& item : cases) {
        CModelFactoryFixture fixture;
        EXPECT_EQ(ConnectionsReadAll(fixture, kConnectionsTwoParams + item.body), item.read) << item.body;
        Orvik::SkinEngine::IParam* mode = fixture.Param("c.mode");
        EXPECT_EQ(mode != nullptr, item.built) << item.body;
        if (mode == nullptr)
            continue;
        // The mode attribute becomes the default: none gives 0, diff gives 1. The param also
        // starts out at that value.
        EXPECT_EQ(mode->GetInfo().GetDefault(), item.defaultValue);
        EXPECT_EQ(mode->GetValue(), item.defaultValue);
        EXPECT_STREQ(mode->GetInfo().GetName(), "c.mode");
    }
    // Without a pre-parse of its own, only a referenced mode param is built.
    CModelFactoryFixture fixture;
    const std::string file =
        fixture.WriteModel(kConnectionsTwoParams + "<PARAM_CONNECTION id=\"c\" id1=\"a\" id2=\"b\"/>");
    // The pre-parse inside Parse exposes a and b, which the element names, but nothing names
    // c.mode. Leaving it out is no failure, so the read still succeeds.
    EXPECT_TRUE(fixture.factory.Parse(file.c_str()));
    EXPECT_FALSE(fixture.Has("c.mode"));
}

TEST(ModelFactoryConnections, TheModeParamSwitchesTheModeAndTakesAnyNumber) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(
        ConnectionsReadAll(fixture, kConnectionsTwoParams + "<PARAM_CONNECTION id=\"c\" id1=\"a\" id2=\"b\"/>"));
    Orvik::SkinEngine::IParam* mode = fixture.Param("c.mode");
    ASSERT_NE(mode, nullptr);
    mode->SetValue(1.0f); // diff
    // Connecting in normal mode had set b to 3, so that is where the diff step starts, not at b's
    // default 7.
    ConnectionsSet(fixture, "a", 5.0f);
    EXPECT_EQ(ConnectionsValue(fixture, "b"), 5.0f); // 3 + (5 - 3)
    ConnectionsSet(fixture, "b", 10.0f);
    mode->SetValue(0.0f); // back to normal: a carried to b again
    EXPECT_EQ(ConnectionsValue(fixture, "b"), ConnectionsValue(fixture, "a"));
    // Converting NaN, an infinity or 1e20 straight to an int is undefined in C++, so the control
    // must bring a value into range first. After each one it has to read as one of the two modes.
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1e20f, -1.0f}) {
        mode->SetValue(value);
        EXPECT_TRUE(mode->GetValue() == 0.0f || mode->GetValue() == 1.0f);
    }
    // The other two controls get the same numbers. Nothing is read back, the point being that each
    // set returns.
    for (const char* control : {"c.enabled", "c.reverse"}) {
        Orvik::SkinEngine::IParam* param = fixture.Param(control);
        ASSERT_NE(param, nullptr) << control;
        for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), 1e20f, -1.0f})
            param->SetValue(value);
    }
}
