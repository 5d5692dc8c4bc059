// Tests of the control-behaviour readers of the skin UI reader: how a control's configuration is
// set from its attributes, and the zoom, offset, positions-count, value and pushed params that a
// skin refers to.
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/DataModel/RangedParam.h"
#include "Orvik/GUI/GUITestLightWidget.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Orvik;
using DataModel::Controls::CParamViewerConfig;

using AttributeList = std::vector<std::pair<const char*, const char*>>;

// Pairs go in as listed and the set is returned by value. An empty list gives a set with nothing
// in it, which is how the tables below write an element without attributes.
Containers::CNamedAttributes MakeAttributes(const AttributeList& list) {
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : list)
        attributes.SetAttribute(name, value);
    return attributes;
}

// A configuration with every setting away from what a control without attributes gets.
void MoveAwayFromDefaults(CParamViewerConfig& config) {
    // The rows below without a usable positions_count expect 5, the same number as set here. The
    // other settings must differ from the expected results of such rows, or a reader that leaves
    // them untouched would pass.
    config.SetPositionsCount(5);
    config.SetZoom(7.0f);
    config.SetOffset(0.5f);
    config.SetZoomPositions(false);
    config.SetLogScale(true);
    config.SetReversed(true);
}

// The test element KNOB reads the control behaviour of a fresh configuration (its "test_prefix"
// the prefix), the value param of a control over a param at 5 of 0 .. 10, and the pushed param of
// a button's state.
struct SControlTargets {
    // Members are built in this order and destroyed in reverse. The control is built on param and
    // the state on button, so each of those two must stay declared before its user.
    DataModel::Objects::CParamInfo description{DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    // Params published for a KNOB drive its configuration directly, so the configurations must not
    // move. A deque keeps references to its elements valid when emplace_back adds more, which a
    // vector would not.
    std::deque<CParamViewerConfig> configs;
    std::vector<bool> results;
    OrvikTest::CRangedParam param{0.0f, 10.0f, 5.0f};
    DataModel::Controls::CParamControl control{param};
    GUITest::CTestLightWidget button;
    DataModel::GUIWidgets::CPushableWidgetState state{button};
};

// The targets are a base before the reader's fixture: the skin's model lets go of them first.
class UIControlBehaviourTest : public testing::Test, protected SControlTargets, public OrvikTest::CUIReaderFixture {
protected:
    // The references go through the pre-parse first, because a setting becomes a param only if the
    // skin refers to it. The result is that of the body's parse alone; the outcome of the
    // pre-parse is not checked here.
    bool Read(const std::string& references, const std::string& body) {
        PreParseSkin(references);
        parser.RegisterBeginElementHandler("KNOB", this, &UIControlBehaviourTest::OnKnob);
        return ParseSkin(body);
    }
    // Builds one PARAM_TEXT element per id, back to back. The ids are pasted in without escaping,
    // so they must not contain quotes, ampersands or angle brackets.
    std::string Refer(const std::vector<const char*>& ids) {
        std::string text;
        for (const char* id : ids)
            text += std::string("<PARAM_TEXT param_id=\"") + id + "\"/>";
        return text;
    }
    SkinEngine::IParam* Param(const char* id) { return Model().GetObjects()->FindParam(id); }
    // Needed for params that a skin may not write, such as "b1.pushed": the lookup in Param gives
    // null for those.
    SkinEngine::IConstParam* ReadOnlyParam(const char* id) { return Model().GetObjects()->FindReadOnlyParam(id); }

private:
    // Each KNOB adds one entry to configs and one to results, so the same index in both belongs to
    // the same element in skin order.
    bool OnKnob(const Containers::IConstNamedAttributes& attributes) {
        CParamViewerConfig& config = configs.emplace_back(description);
        MoveAwayFromDefaults(config);
        const bool read = reader->ReadControlBehaviour(&config, attributes, attributes.GetAttribute("test_prefix"));
        // Recorded apart from the handler's return value, so that a test can tell a refusal by the
        // control behaviour from one by the value or pushed param.
        results.push_back(read);
        const bool value =
            reader->ExposeControlValueParam(&control, attributes, attributes.GetAttribute("test_prefix"));
        // All three calls run before their results are combined, so a failure of the first does
        // not keep the others from being made. The pushed param takes no prefix.
        const bool pushed = reader->ExposePushedParam(&state, attributes);
        return read && value && pushed;
    }
};

// Each row starts from the moved-away settings and lists the complete configuration expected after
// the read, including the settings that its attributes do not mention.
TEST(UIControlBehaviourReaderTest, AttributesSetEveryPartOfTheMapping) {
    struct SCase {
        AttributeList attributes;
        const char* prefix;
        float zoom, offset;
        bool zoomPositions, logScale, reversed;
        int positionsCount;
    };
    // An unreadable value acts like a missing one: zoom "big" ends at 1 and offset "nan" at 0, not
    // at the 7 and 0.5 set beforehand. Words are matched by case, so "LOG" leaves the scale linear
    // and "False" leaves the zoom positions on.
    const std::vector<SCase> cases = {
        {{}, nullptr, 1.0f, 0.0f, true, false, false, 5},
        {{{"positions_count", "-1"}}, nullptr, 1.0f, 0.0f, true, false, false, 5},
        {{{"positions_count", "many"}}, nullptr, 1.0f, 0.0f, true, false, false, 5},
        {{{"positions_count", "0"}}, nullptr, 1.0f, 0.0f, true, false, false, 1}, // stored as 1
        {{{"positions_count", "12"}}, nullptr, 1.0f, 0.0f, true, false, false, 12},
        {{{"zoom", "2.5"}, {"offset", "0.25"}}, nullptr, 2.5f, 0.25f, true, false, false, 5},
        {{{"zoom", "big"}, {"offset", "nan"}}, nullptr, 1.0f, 0.0f, true, false, false, 5},
        {{{"zoom_positions", "false"}, {"scale", "log"}, {"reverse", "true"}},
         nullptr,
         1.0f,
         0.0f,
         false,
         true,
         true,
         5},
        {{{"zoom_positions", "False"}, {"scale", "LOG"}, {"reverse", "True"}},
         nullptr,
         1.0f,
         0.0f,
         true,
         false,
         false,
         5},
        // With a prefix only the prefixed names count.
        {{{"x_zoom", "3"}, {"zoom", "5"}, {"x_scale", "log"}, {"x_positions_count", "8"}},
         "x_",
         3.0f,
         0.0f,
         true,
         true,
         false,
         8},
        {{{"zoom", "5"}, {"scale", "log"}, {"reverse", "true"}}, "y_", 1.0f, 0.0f, true, false, false, 5},
    };
    OrvikTest::CUIReaderFixture fixture;
    DataModel::Objects::CParamInfo description(DataModel::Objects::kParamTypeFloat, 1.0f, 100.0f, 1.0f);
    for (const SCase& test : cases) {
        // The trace shows just the first attribute's name, so rows that begin alike, such as the
        // four for positions_count, cannot be told apart by it.
        SCOPED_TRACE(test.attributes.empty() ? "none" : test.attributes[0].first);
        CParamViewerConfig config(description);
        MoveAwayFromDefaults(config);
        // Unreadable values are not a failure: the reader must return true for them as well. The
        // assertion ends the whole test, so the rows after a refused one are not run.
        ASSERT_TRUE(fixture.reader->ReadControlBehaviour(&config, MakeAttributes(test.attributes), test.prefix));
        EXPECT_FLOAT_EQ(config.GetZoom(), test.zoom);
        EXPECT_FLOAT_EQ(config.GetOffset(), test.offset);
        EXPECT_EQ(config.GetZoomPositions(), test.zoomPositions);
        EXPECT_EQ(config.IsReversed(), test.reversed);
        EXPECT_EQ(config.GetPositionsCount(), test.positionsCount);
        // The scale shows in the mapping only: a log scale over 1 .. 100 maps apart from a linear one.
        CParamViewerConfig reference(description);
        // The reference starts fresh and gets every expected setting through the setters. If the
        // two configurations then map 0.3 to different values although the getters above agreed,
        // the scale is what remains to differ.
        reference.SetLogScale(test.logScale);
        reference.SetZoom(test.zoom);
        reference.SetOffset(test.offset);
        reference.SetZoomPositions(test.zoomPositions);
        reference.SetReversed(test.reversed);
        reference.SetPositionsCount(test.positionsCount);
        EXPECT_FLOAT_EQ(config.PositionToValue(0.3f), reference.PositionToValue(0.3f));
    }
}

TEST(UIControlBehaviourReaderTest, ResponseCurvesComeFromTheirNames) {
    // The number is the EParamValueCurve value that the reference is given. The last two rows are
    // fallbacks: "Log3" in the wrong case and the empty name both end at 6, the code of "linear".
    // Codes 3 and 9 have no row here.
    const std::pair<const char*, int> cases[] = {
        {"log3", 0},   {"log2", 1},  {"log1", 2},  {"square_root", 4}, {"log", 5},  {"linear", 6}, {"exp", 7},
        {"square", 8}, {"exp1", 10}, {"exp2", 11}, {"exp3", 12},       {"Log3", 6}, {"", 6},
    };
    OrvikTest::CUIReaderFixture fixture;
    DataModel::Objects::CParamInfo description(DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f);
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        CParamViewerConfig config(description);
        ASSERT_TRUE(fixture.reader->ReadControlBehaviour(&config, MakeAttributes({{"x_response_curve", name}}), "x_"));
        // The reference differs from a fresh configuration in its curve alone, so the attribute
        // must not disturb any other part of the mapping.
        CParamViewerConfig reference(description);
        reference.SetResponseCurve(static_cast<DataModel::Objects::EParamValueCurve>(code));
        // Two positions are compared because different curves could agree at a single one.
        for (const float position : {0.2f, 0.7f})
            EXPECT_FLOAT_EQ(config.PositionToValue(position), reference.PositionToValue(position));
    }
}

// The references name settings of knob1, knob2 and pad1, plus "other.zoom", for which no element
// exists and which must therefore stay unpublished.
TEST_F(UIControlBehaviourTest, ReferredSettingsBecomeParamsNamedByTheirIds) {
    ASSERT_TRUE(Read(Refer({"knob1.zoom", "knob1.offset", "knob2.zoom.max", "knob1.positions_count", "knob1.reverse",
                            "pad1.x_zoom", "other.zoom"}),
                     R"(<KNOB id="knob1" max_zoom="4" zoom="2" positions_count="3"/>
<KNOB id="pad1" test_prefix="x_" x_zoom="3" zoom="9"/><KNOB zoom="2"/><KNOB id="" zoom="2"/>
<KNOB id="knob2" max_zoom="6"/>)"));
    struct SCase {
        const char* id;
        int type;
        float min, max, value;
    };
    // The zoom's upper end is max_zoom, 4 for knob1, and 10 for pad1, which has none. The zoom of
    // pad1 is 3 from x_zoom, not 9 from the unprefixed name. The positions count of 3 is kept
    // although the param's range is 0 .. 1.
    const SCase cases[] = {
        {"knob1.zoom", 2, 1, 4, 2},    {"knob1.offset", 2, 0, 1, 0}, {"knob1.positions_count", 1, 0, 1, 3},
        {"knob1.reverse", 0, 0, 1, 0}, {"pad1.x_zoom", 2, 1, 10, 3},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.id);
        SkinEngine::IParam* param = Param(test.id);
        ASSERT_NE(param, nullptr);
        const DataModel::Objects::IConstParamInfo& info = param->GetInfo();
        EXPECT_EQ(info.GetType(), test.type);
        EXPECT_FLOAT_EQ(info.GetMin(), test.min);
        EXPECT_FLOAT_EQ(info.GetMax(), test.max);
        // The value read from the skin is also the param's default, so a zoom of 2 gives default 2
        // rather than 1.
        EXPECT_FLOAT_EQ(info.GetDefault(), test.value);
        EXPECT_FLOAT_EQ(param->GetValue(), test.value);
        if (test.type != 0) { // the reverse param is the model reader's
            EXPECT_STREQ(info.GetName(), test.id);
        }
    }
    // Only what the skin refers to is published.
    for (const char* id : {"knob1.value", "knob1.pushed", "pad1.zoom", "pad1.x_offset", "other.zoom"})
        EXPECT_EQ(Model().GetObjects()->GetObject(id), nullptr) << id;
    // The KNOB without an id and the one with an empty id are counted too: they are read like the
    // rest and do not fail the skin.
    EXPECT_EQ(configs.size(), 5u);
    // A reference to a derived object publishes the param with that flag.
    SkinEngine::IConstParam* max = ReadOnlyParam("knob2.zoom.max");
    // The skin refers to "knob2.zoom.max" but not to "knob2.zoom", and that reference alone must
    // be enough. The 6 is knob2's max_zoom.
    ASSERT_NE(max, nullptr);
    EXPECT_FLOAT_EQ(max->GetValue(), 6.0f);
}

TEST_F(UIControlBehaviourTest, ParamsDriveTheLiveConfigurationUnclamped) {
    // Neither setting has an attribute here: being referred to is enough to publish it.
    ASSERT_TRUE(Read(Refer({"knob1.zoom", "knob1.positions_count"}), R"(<KNOB id="knob1"/>)"));
    CParamViewerConfig& config = configs.front();
    SkinEngine::IParam* zoom = Param("knob1.zoom");
    SkinEngine::IParam* count = Param("knob1.positions_count");
    ASSERT_TRUE(zoom != nullptr && count != nullptr);

    // The count reaches the configuration as written, beyond the param's 0 .. 1 range, and the
    // int range's end saturates instead of overflowing.
    const std::pair<float, int> counts[] = {{12.0f, 12}, {2.9f, 2}, {2147483648.0f, INT_MAX}, {-1.0f, -1}};
    // Writing 2.9 drops the fraction and gives 2. 2147483648 is one more than INT_MAX and must end
    // at INT_MAX. The -1 arrives unchanged.
    for (const auto& [value, expected] : counts) {
        count->SetValue(value);
        EXPECT_EQ(config.GetPositionsCount(), expected) << value;
        // The param reads back the stored count, not the number written: 2 after 2.9. For INT_MAX
        // the cast to float rounds up to 2147483648, so that comparison holds as well.
        EXPECT_FLOAT_EQ(count->GetValue(), static_cast<float>(expected)) << value;
        (void)config.ValueToPosition(0.5f, true);
    }

    // The zoom param follows the configuration's own zoom event.
    OrvikTest::CEventCounter changes(zoom->GetValueChangedEvent());
    config.SetZoom(3.0f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(zoom->GetValue(), 3.0f);
    zoom->SetValue(5.0f);
    EXPECT_FLOAT_EQ(config.GetZoom(), 5.0f);
    // A write through the param raises one event. Should the param report both its own write and
    // the configuration's answer to it, the count would be 3.
    EXPECT_EQ(changes.count, 2);
}

// Both elements use the id knob1, so the second asks for a "knob1.zoom" that the first has already
// published. That refusal must fail the skin.
TEST_F(UIControlBehaviourTest, ARefusedParamFailsTheReaderWithTheSettingsApplied) {
    EXPECT_FALSE(Read(Refer({"knob1.zoom"}), R"(<KNOB id="knob1"/><KNOB id="knob1" zoom="4" scale="log"/>)"));
    // Guards the indexing below. Two entries also show that the first KNOB did not stop the parse.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0]);
    EXPECT_FALSE(results[1]);
    EXPECT_FLOAT_EQ(configs[1].GetZoom(), 4.0f);
    // The offset was moved to 0.5 before the read, so 0 shows that the refused element still had
    // its settings without attributes reset.
    EXPECT_FLOAT_EQ(configs[1].GetOffset(), 0.0f);
    // The first param still drives the first configuration.
    Param("knob1.zoom")->SetValue(2.0f);
    EXPECT_FLOAT_EQ(configs[0].GetZoom(), 2.0f);
}

TEST_F(UIControlBehaviourTest, ControlValueParamIsThePositionWithItsGestures) {
    // The second element shows that the prefix goes between the dot and the name, and the last
    // one, without an id, that a control which cannot be published is no error.
    ASSERT_TRUE(Read(Refer({"k.value", "p.y_value"}), R"(<KNOB id="k"/><KNOB id="p" test_prefix="y_"/><KNOB/>)"));
    SkinEngine::IParam* value = Param("k.value");
    ASSERT_NE(value, nullptr);
    EXPECT_NE(Param("p.y_value"), nullptr);
    const DataModel::Objects::IConstParamInfo& info = value->GetInfo();
    EXPECT_STREQ(info.GetName(), "k.value");
    EXPECT_EQ(info.GetType(), 1);
    EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(info.GetMax(), 1.0f);
    // The control's param stands at 5 of 0 .. 10, which is position 0.5, and that becomes the
    // default.
    EXPECT_FLOAT_EQ(info.GetDefault(), 0.5f);

    OrvikTest::CEventCounter changes(value->GetValueChangedEvent());
    value->SetValue(0.2f);
    // The published value is a position: 0.2 of 0 .. 10 sets the control's own param to 2.
    EXPECT_FLOAT_EQ(param.GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(value->GetValue(), 0.2f);
    EXPECT_EQ(changes.count, 1);
    // A gesture on the widget shows as a capture of the param.
    OrvikTest::SCaptureCounts gestures(*value);
    control.BeginUserCapture();
    EXPECT_TRUE(value->IsCapturing());
    control.EndUserCapture();
    EXPECT_FALSE(value->IsCapturing());
    EXPECT_EQ(gestures.begins.count, 1);
    EXPECT_EQ(gestures.ends.count, 1);
}

TEST_F(UIControlBehaviourTest, PushedParamIsReadOnlyAndFollowsTheButton) {
    ASSERT_TRUE(Read(Refer({"b1.pushed"}), R"(<KNOB id="b1"/>)"));
    // The plain lookup must not find it, or a skin could write the button's state.
    EXPECT_EQ(Param("b1.pushed"), nullptr);
    SkinEngine::IConstParam* pushed = ReadOnlyParam("b1.pushed");
    ASSERT_NE(pushed, nullptr);
    const DataModel::Objects::IConstParamInfo& info = pushed->GetInfo();
    // The name is the fixed text "Pushed" and not the id, unlike the value param, which is named
    // "k.value".
    EXPECT_STREQ(info.GetName(), "Pushed");
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(info.GetMax(), 2.0f);
    // ValueToText hands back an array that the caller owns, hence the delete[] below.
    char* text = nullptr;
    info.GetValueToText().ValueToText(1.0f, &text);
    EXPECT_STREQ(text, "down");
    delete[] text;

    EXPECT_FLOAT_EQ(pushed->GetValue(), 0.0f);
    OrvikTest::CEventCounter changes(pushed->GetValueChangedEvent());
    state.SetPushed(true);
    EXPECT_FLOAT_EQ(pushed->GetValue(), 1.0f);
    // At least one event is required; the test sets no upper limit on how many a single push
    // raises.
    EXPECT_GE(changes.count, 1);
}

} // namespace
