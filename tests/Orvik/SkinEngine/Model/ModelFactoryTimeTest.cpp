// The time objects of model files: the params that read a curve or a surface, the curve and surface
// that record a history, and the param animator: what is checked before the exposure, defaults,
// paused state, control params, sources found in the link phase, and durations and periods from
// skins that no object could hold.
#include "Orvik/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvik/DataModel/Objects/CaptureSurfaceFromCurveOverTime.h"
#include "Orvik/DataModel/Objects/CurveFromParamOverTime.h"
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Orvik::DataModel::Objects::CCaptureParamAnimation;
using Orvik::DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using Orvik::DataModel::Objects::CCurveFromParamOverTime;
using OrvikTest::CModelFactoryFixture;
using OrvikTest::MakeAttributes;

namespace {

// Writes the body to a model file and runs both passes over it. A failed PreParse short-circuits
// Parse, so true means that both succeeded. With the PreParse pass, elements that nothing refers
// to are built as well, which the Parse-only helper below does not do.
bool TimeReadAll(CModelFactoryFixture& fixture, const std::string& body) {
    const std::string file = fixture.WriteModel(body);
    return fixture.factory.PreParse(file.c_str()) && fixture.factory.Parse(file.c_str());
}

// Parse alone: only what the source refers to is built.
bool TimeReadReferenced(CModelFactoryFixture& fixture, const std::string& body) {
    // With no PreParse before it, an element with an id that nothing names succeeds without
    // leaving an object behind.
    const std::string file = fixture.WriteModel(body);
    return fixture.factory.Parse(file.c_str());
}

// Asks the registered object for its curve, surface and param interface in that order, and casts
// the first one it answers to T. Null means an unknown id, an object with none of the three, or an
// implementation of another class. A failed cast ends the search: the later interfaces are not
// tried.
template <class T> T* TimeObject(CModelFactoryFixture& fixture, const char* id) {
    Orvik::Runtime::IDynamicObject* object = fixture.model.GetObjects()->GetObject(id);
    if (object == nullptr)
        return nullptr;
    if (auto* curve = Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstCurve>(*object); curve != nullptr)
        return dynamic_cast<T*>(curve);
    if (auto* surface = Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstSurface>(*object);
        surface != nullptr)
        return dynamic_cast<T*>(surface);
    // The param animator is reached through this branch, since it is registered as a param.
    if (auto* param = Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstParam>(*object); param != nullptr)
        return dynamic_cast<T*>(param);
    return nullptr;
}

// Values that a conversion to whole milliseconds must not take as they are: NaN, both infinities,
// 1e20, which is far beyond the range of an int, and a negative number.
const float kTimeOddValues[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 1e20f, -1.0f};

} // namespace

TEST(ModelFactoryTime, UnreferencedElementsCheckOnlyTheirIdAndBuildAndQueueNothing) {
    // Apart from its id, each element is incomplete, names something that does not exist or has an
    // unreadable duration. None of that may be noticed, because nothing refers to "t".
    const char* bodies[] = {
        "<SURFACE_VALUE_PARAM id=\"t\"/>",
        "<CURVE_VALUE_PARAM id=\"t\"/>",
        "<CURVE_FROM_PARAM_OVER_TIME id=\"t\" paused=\"true\" duration_ms=\"x\"/>",
        "<SURFACE_FROM_CURVE_OVER_TIME id=\"t\"/>",
        "<PARAM_ANIMATOR id=\"t\" param_id=\"nothing\"/>",
    };
    for (const char* body : bodies) {
        // A new fixture for each body: they all use the id "t", and the link and timer lists must
        // start empty.
        CModelFactoryFixture fixture;
        EXPECT_TRUE(TimeReadReferenced(fixture, body)) << body;
        EXPECT_FALSE(fixture.Has("t")) << body;
        // The streamed text is evaluated only when the expectation fails, so Problems()[0] is not
        // reached while the list is empty.
        EXPECT_TRUE(fixture.Problems().empty()) << body << " " << fixture.Problems()[0];
        EXPECT_TRUE(fixture.model.GetLinks().empty()) << body;
        EXPECT_TRUE(fixture.timers.periods.empty()) << body;
    }
}

TEST(ModelFactoryTime, ElementsWithoutTheirIdsFailWithTheirMessages) {
    // A null message marks the element that fails without a line of its own, leaving only the
    // reader's closing error. An empty id counts like an absent one, and the animator uses the
    // same message for a missing param_id as for a missing id.
    const std::pair<const char*, const char*> cases[] = {
        {"<SURFACE_VALUE_PARAM surface_id=\"s\"/>", "Cannot create surface, id field is empty."},
        {"<CURVE_VALUE_PARAM id=\"\"/>", "Cannot create curve, id field is empty."},
        {"<CURVE_FROM_PARAM_OVER_TIME param_id=\"p\"/>", "Cannot create curve, id field is empty."},
        {"<SURFACE_FROM_CURVE_OVER_TIME curve_id=\"c\"/>", nullptr},
        {"<PARAM_ANIMATOR param_id=\"p\"/>", "Cannot create parameter animator, id field is empty."},
        {"<PARAM_ANIMATOR id=\"t\"/>", "Cannot create parameter animator, id field is empty."},
        {"<CURVE_VALUE_PARAM id=\"t\" x_param_id=\"p\"/>", "Cannot create curve, an id field is missing."},
        {"<CURVE_VALUE_PARAM id=\"t\" curve_id=\"c\"/>", "Cannot create curve, an id field is missing."},
    };
    for (const auto& [body, message] : cases) {
        CModelFactoryFixture fixture;
        // "p" and "c" exist in each body, so the missing attribute is the only cause of failure.
        EXPECT_FALSE(TimeReadAll(fixture, std::string("<PARAM id=\"p\"/><CURVE id=\"c\"/>") + body)) << body;
        std::vector<std::string> expected;
        if (message != nullptr)
            expected.push_back(std::string("E ") + message);
        expected.push_back("E Fatal error: model parsing failed");
        // The whole list is compared: a second message from the same element would fail the test
        // too.
        EXPECT_EQ(fixture.Problems(), expected) << body;
    }
}

TEST(ModelFactoryTime, HistoriesRecordTheirDurationFromTheLeadingDigits) {
    // Leading space and a plus sign are skipped and reading stops at the first character that is
    // no digit, so " +750" gives 750 and "2500ms" gives 2500. Without any digit the default of
    // 5000 stays.
    const std::pair<const char*, int> cases[] = {
        {"", 5000},
        {" duration_ms=\"abc\"", 5000},
        {" duration_ms=\"2500ms\"", 2500},
        {" duration_ms=\" +750\"", 750},
        {" duration_ms=\"\"", 5000},
    };
    for (const auto& [attribute, duration] : cases) {
        CModelFactoryFixture fixture;
        // The same attribute text goes to the curve and to the surface, so one row checks both
        // readers.
        ASSERT_TRUE(TimeReadAll(fixture, std::string("<PARAM id=\"p\"/><CURVE id=\"c\"/>"
                                                     "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"p\"") +
                                             attribute + "/><SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"c\"" +
                                             attribute + "/>"));
        auto* curve = TimeObject<CCurveFromParamOverTime>(fixture, "h");
        auto* surface = TimeObject<CCaptureSurfaceFromCurveOverTime>(fixture, "s");
        ASSERT_NE(curve, nullptr);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(curve->GetDuration(), duration) << attribute;
        EXPECT_EQ(surface->GetDuration(), duration) << attribute;
        // After the link phase the source is the param "p" itself and no longer the model's
        // placeholder.
        EXPECT_EQ(curve->GetSource(), fixture.ConstParam("p"));
    }
}

TEST(ModelFactoryTime, AnimatorsKeepTheirDurationForMinusOneOrNoDigits) {
    // Only -1 means "keep the default", just like a text without digits. Other negative numbers
    // are limited to 0, so "-5" gives 0 and not 250.
    const std::pair<const char*, int> cases[] = {
        {"", 250},
        {" duration_ms=\"-1\"", 250},
        {" duration_ms=\"x\"", 250},
        {" duration_ms=\"100\"", 100},
        {" duration_ms=\"0\"", 0},
        {" duration_ms=\"-5\"", 0},
    };
    for (const auto& [attribute, duration] : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(TimeReadAll(fixture, std::string("<PARAM id=\"p\" max=\"10\"/><PARAM_ANIMATOR id=\"an\" "
                                                     "param_id=\"p\"") +
                                             attribute + "/>"));
        auto* animation = TimeObject<CCaptureParamAnimation>(fixture, "an");
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetDuration(), duration) << attribute;
    }
}

TEST(ModelFactoryTime, OnlyExactlyTrueStartsPausedAndGivesThePausedParamItsDefault) {
    // The comparison is exact: another case or a trailing space leaves the history running, and no
    // message is expected for it.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {" paused=\"true\"", true},
        {" paused=\"TRUE\"", false},
        {" paused=\"true \"", false},
        {" paused=\"false\"", false},
    };
    for (const auto& [attribute, paused] : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(TimeReadAll(fixture, std::string("<PARAM id=\"p\"/><CURVE_FROM_PARAM_OVER_TIME id=\"h\" "
                                                     "param_id=\"p\"") +
                                             attribute + "/>"));
        auto* curve = TimeObject<CCurveFromParamOverTime>(fixture, "h");
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->IsPaused(), paused) << attribute;
        // The control param is registered under the id of its object with ".paused" appended.
        Orvik::SkinEngine::IParam* control = fixture.Param("h.paused");
        ASSERT_NE(control, nullptr);
        // The default and the current value both follow the attribute, so the param agrees with
        // the curve from the start.
        EXPECT_EQ(control->GetInfo().GetDefault(), paused ? 1.0f : 0.0f) << attribute;
        EXPECT_EQ(control->GetValue(), paused ? 1.0f : 0.0f) << attribute;
        EXPECT_EQ(OrvikTest::ModelParamValueText(*control, 1.0f), "paused");
        EXPECT_EQ(OrvikTest::ModelParamValueText(*control, 0.0f), "running");
        // Writes the opposite of the starting state. The curve must follow, which shows that the
        // param drives the object and does not merely mirror it.
        control->SetValue(paused ? 0.0f : 1.0f);
        EXPECT_EQ(curve->IsPaused(), !paused);
    }
}

TEST(ModelFactoryTime, ThePausedParamNeedsTheRefreshTimeParamAndAReference) {
    CModelFactoryFixture fixture;
    // "h.refresh_time_ms" is taken, so the refresh-time step fails.
    EXPECT_FALSE(TimeReadAll(fixture, "<PARAM id=\"p\"/><PARAM id=\"h.refresh_time_ms\"/>"
                                      "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"p\"/>"));
    // The curve was registered before the step that failed, so it stays in the model. The paused
    // param comes after that step and is never made.
    EXPECT_TRUE(fixture.Has("h"));
    EXPECT_FALSE(fixture.Has("h.paused"));

    CModelFactoryFixture referenced;
    // Parse alone builds "s" because PERSISTENT_OBJECTS names it. Its control params have ids of
    // their own that nothing names, so they are left out and the read still succeeds. The curve
    // may stand after the surface, since sources are looked up in the link phase.
    EXPECT_TRUE(TimeReadReferenced(referenced, "<SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"c\"/>"
                                               "<CURVE id=\"c\"/><PERSISTENT_OBJECTS object_ids=\"s\"/>"));
    EXPECT_TRUE(referenced.Has("s"));
    EXPECT_FALSE(referenced.Has("s.paused"));
    EXPECT_FALSE(referenced.Has("s.refresh_time_ms"));
}

TEST(ModelFactoryTime, ASurfaceValueParamWithoutItsYParamStillConnectsWhatItQueued) {
    CModelFactoryFixture fixture;
    EXPECT_FALSE(
        TimeReadAll(fixture, "<SURFACE_VALUE_PARAM id=\"sv\" surface_id=\"no_surface\" x_param_id=\"no_x\"/>"));
    EXPECT_TRUE(fixture.Has("sv"));
    // The object was registered and its two sources queued before the missing one was noticed:
    // the link phase looks both up.
    const std::vector<std::string> expected = {
        "E Cannot create surface, an id field is missing.",
        "E no_surface: Unknown identifier (object does not exist).",
        "E no_x: Unknown identifier (object does not exist).",
        "E Fatal error: model parsing failed",
    };
    EXPECT_EQ(fixture.Problems(), expected);
}

TEST(ModelFactoryTime, ValueParamsReadTheirPlaceholdersUntilLinked) {
    CModelFactoryFixture fixture;
    // The handlers are called directly here, without a pass that collects references. Exposing
    // everything is what gets the three objects built.
    fixture.model.GetExposure()->Expose("*");
    ASSERT_TRUE(fixture.factory.OnParam(MakeAttributes({{"id", "x"}, {"max", "10"}, {"default", "2"}})));
    ASSERT_TRUE(fixture.factory.OnCurve(MakeAttributes({{"id", "c"}, {"y_max", "10"}, {"y_default", "7"}})));
    // This only queues the lookups of "c" and "x", although both are already registered. They are
    // resolved in OnModelEnd.
    ASSERT_TRUE(
        fixture.factory.OnCurveValueParam(MakeAttributes({{"id", "v"}, {"curve_id", "c"}, {"x_param_id", "x"}})));
    Orvik::SkinEngine::IConstParam* value = fixture.ConstParam("v");
    ASSERT_NE(value, nullptr);
    // An unlinked value param reads the model's not-found curve at the value of the not-found
    // param, so the expected number is computed the same way.
    const float placeholder =
        fixture.model.GetNotFoundCurve()->GetValue().GetValue(fixture.model.GetNotFoundParam()->GetValue());
    EXPECT_EQ(value->GetValue(), placeholder);
    // Runs the link phase. From here on "v" reads the curve "c" at x = 2, which gives the curve's
    // default of 7.
    ASSERT_TRUE(fixture.factory.OnModelEnd());
    EXPECT_EQ(value->GetValue(), 7.0f);
}

TEST(ModelFactoryTime, TheAnimatorIsAParamAndALinkAndAnimatesItsParamOnTicks) {
    CModelFactoryFixture fixture;
    // With a duration of 0 there are no steps in between: one tick must bring "p" to the target.
    ASSERT_TRUE(TimeReadAll(fixture, "<PARAM id=\"p\" max=\"10\"/>"
                                     "<PARAM_ANIMATOR id=\"an\" param_id=\"p\" duration_ms=\"0\"/>"));
    auto* animation = TimeObject<CCaptureParamAnimation>(fixture, "an");
    ASSERT_NE(animation, nullptr);
    const auto& links = fixture.model.GetLinks();
    // The object that answers as the param "an" is also the one kept in the model's list of links.
    EXPECT_NE(std::find(links.begin(), links.end(), animation), links.end());
    // Writing to the animator sets the target, and the tick carries it over to "p".
    fixture.Param("an")->SetValue(6.0f);
    fixture.timers.TickAll();
    EXPECT_EQ(fixture.Param("p")->GetValue(), 6.0f);
    ASSERT_NE(fixture.Param("an.enabled"), nullptr);
    ASSERT_NE(fixture.Param("an.refresh_time_ms"), nullptr);
}

TEST(ModelFactoryTime, SourcesOfTheWrongKindAreReportedWithTheLookupsKindWord) {
    // The kind word tells which lookup was used. A history only reads its source, so it asks for a
    // read only param or curve. The animator writes to its param, and therefore refuses "ro", a
    // curve value param that can only be read.
    const std::pair<const char*, const char*> cases[] = {
        {"<CURVE id=\"c\"/><CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"c\"/>",
         "E c: Unknown read only parameter identifier (wrong object type)."},
        {"<CURVE id=\"c\"/><PARAM id=\"x\"/><CURVE_VALUE_PARAM id=\"ro\" curve_id=\"c\" x_param_id=\"x\"/>"
         "<PARAM_ANIMATOR id=\"an\" param_id=\"ro\"/>",
         "E ro: Unknown parameter identifier (wrong object type)."},
        {"<PARAM id=\"p\"/><SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"p\"/>",
         "E p: Unknown read only curve identifier (wrong object type)."},
    };
    for (const auto& [body, message] : cases) {
        CModelFactoryFixture fixture;
        EXPECT_FALSE(TimeReadAll(fixture, body)) << body;
        const std::vector<std::string> problems = fixture.Problems();
        // Searched for instead of comparing the whole list, because the failed read adds further
        // lines such as the closing error.
        EXPECT_NE(std::find(problems.begin(), problems.end(), message), problems.end()) << body;
    }
}

TEST(ModelFactoryTime, ExtremeDurationsAndPeriodsStayBoundedForManyTicks) {
    // Each duration is combined with each period, twenty pairs in all. They cover zero, negative
    // numbers, the largest int and a number that no int can hold.
    const char* durations[] = {"0", "-5", "-1", "2147483647", "99999999999"};
    const char* periods[] = {"0", "-1", "1000000000", "1"};
    for (const char* duration : durations) {
        for (const char* period : periods) {
            CModelFactoryFixture fixture;
            const std::string settings =
                std::string(" duration_ms=\"") + duration + "\" refresh_time_ms=\"" + period + "\"";
            ASSERT_TRUE(TimeReadAll(fixture, "<PARAM id=\"p\" max=\"10\"/><CURVE id=\"c\"/>"
                                             "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"p\"" +
                                                 settings + "/><SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"c\"" +
                                                 settings + "/><PARAM_ANIMATOR id=\"an\" param_id=\"p\"" + settings +
                                                 "/>"));
            // Zero and negative periods must have been raised before the timer sees them: nothing
            // is registered with less than 1.
            for (const auto& [command, registered] : fixture.timers.periods)
                EXPECT_GE(registered, 1) << settings;
            Orvik::SkinEngine::IParam* animator = fixture.Param("an");
            for (int tick = 0; tick < 300; ++tick) {
                // The two cycles have different lengths, so the animator gets new targets while
                // "p" is also written directly. At tick 12, for example, the animator is given 1
                // and "p" is given 5.
                animator->SetValue(static_cast<float>(tick % 11));
                fixture.Param("p")->SetValue(static_cast<float>(tick % 7));
                fixture.timers.TickAll();
            }
            auto* curve = TimeObject<CCurveFromParamOverTime>(fixture, "h");
            auto* surface = TimeObject<CCaptureSurfaceFromCurveOverTime>(fixture, "s");
            ASSERT_NE(curve, nullptr);
            ASSERT_NE(surface, nullptr);
            // The number of recorded samples must not grow with the settings. The largest int as
            // duration with a period of 1 would otherwise ask for more than two billion of them.
            EXPECT_LE(curve->GetHistory().GetCapacity(), 16384) << settings;
            EXPECT_LE(surface->GetHistory().GetCapacity(), 16384) << settings;
            EXPECT_GE(curve->GetDuration(), 0) << settings;
            // Reading the recorded curve must give a number for each pair, including those with a
            // duration of 0.
            const float sample = curve->GetValue().GetValue(-0.5f);
            EXPECT_FALSE(std::isnan(sample)) << settings;
        }
    }
}

TEST(ModelFactoryTime, ControlParamsTakeAnyNumberWritten) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(TimeReadAll(fixture, "<PARAM id=\"p\" max=\"10\"/><CURVE id=\"c\"/>"
                                     "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"p\"/>"
                                     "<SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"c\"/>"
                                     "<PARAM_ANIMATOR id=\"an\" param_id=\"p\"/>"));
    // The histories have a paused param, while the animator has an enabled param in its place.
    const char* controls[] = {"h.refresh_time_ms", "h.paused",           "s.refresh_time_ms",
                              "s.paused",          "an.refresh_time_ms", "an.enabled"};
    for (const char* id : controls) {
        Orvik::SkinEngine::IParam* control = fixture.Param(id);
        ASSERT_NE(control, nullptr) << id;
        for (const float value : kTimeOddValues) {
            control->SetValue(value);
            // The tick comes between writing and reading, so the timers run with the odd value in
            // force before the param is read back.
            fixture.timers.TickAll();
            // NaN itself is among the values written, so the param must have replaced it.
            EXPECT_FALSE(std::isnan(control->GetValue())) << id;
        }
    }
    // The refresh times were also given infinities and a negative number. The periods that reached
    // the timers must still be at least 1.
    for (const auto& [command, registered] : fixture.timers.periods)
        EXPECT_GE(registered, 1);
}

TEST(ModelFactoryTime, ObjectsThatReadThemselvesComeToAnEnd) {
    // The loops, in order: a value param that is its own x, two that read each other, a surface
    // value whose y is itself, an animator that targets itself, and a history recording a value
    // that is read from that same history. Each body names the object to read "v".
    const char* bodies[] = {
        "<CURVE id=\"c\"/><CURVE_VALUE_PARAM id=\"v\" curve_id=\"c\" x_param_id=\"v\"/>",
        "<CURVE id=\"c\"/><CURVE_VALUE_PARAM id=\"v\" curve_id=\"c\" x_param_id=\"w\"/>"
        "<CURVE_VALUE_PARAM id=\"w\" curve_id=\"c\" x_param_id=\"v\"/>",
        "<PARAM id=\"p\"/><CURVE id=\"c\"/><SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"c\"/>"
        "<SURFACE_VALUE_PARAM id=\"v\" surface_id=\"s\" x_param_id=\"p\" y_param_id=\"v\"/>",
        "<PARAM_ANIMATOR id=\"v\" param_id=\"v\" duration_ms=\"10\"/>",
        "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"v\"/><CURVE_VALUE_PARAM id=\"v\" curve_id=\"h\" "
        "x_param_id=\"v\"/>",
    };
    for (const char* body : bodies) {
        CModelFactoryFixture fixture;
        // The result is left unchecked: what matters is that "v" exists afterwards and that
        // reading it returns.
        TimeReadAll(fixture, body);
        Orvik::SkinEngine::IConstParam* value = fixture.ConstParam("v");
        ASSERT_NE(value, nullptr) << body;
        for (int tick = 0; tick < 20; ++tick) {
            // Only the animator can be written. For the value params this lookup gives null, and
            // the loop just ticks and reads.
            if (Orvik::SkinEngine::IParam* writable = fixture.Param("v"); writable != nullptr)
                writable->SetValue(static_cast<float>(tick));
            fixture.timers.TickAll();
            // The number is of no interest. An endless recursion would show here, or in the tick
            // before, as a crash or a hang.
            value->GetValue();
        }
    }
}
