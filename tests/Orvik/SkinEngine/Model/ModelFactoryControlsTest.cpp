// Control params of the model reader: the settings of objects published as params named after the
// element's id, their descriptions, and what writes through them do to the objects.
#include "Orvik/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"

#include <cmath>
#include <limits>

using Orvik::SkinEngine::CSkinModelFactory;
using OrvikTest::CModelFactoryFixture;
using OrvikTest::MakeAttributes;

namespace {

// Stands in for a reversible object. It starts reversed, the opposite of what an absent attribute
// must give, so a test that finds it not reversed knows the factory really wrote to it.
class CControlsTestReverse : public Orvik::DataModel::IReverse {
public:
    void SetReversed(bool reversed) override {
        // A write of the value already held returns before Notify, so listeners hear real changes
        // only. For a real change the new value is stored first, and a listener that calls
        // IsReversed already reads it.
        if (reversed == m_reversed)
            return;
        m_reversed = reversed;
        m_changed.Notify();
    }
    bool IsReversed() const override { return m_reversed; }
    Orvik::Core::IEventProvider& GetReversedChangedEvent() override { return m_changed; }

private:
    bool m_reversed = true;
    Orvik::Core::CEventProvider m_changed;
};

// Stores whatever period it is given, with no range check, so a test sees the exact integer that
// the factory or a param passed on.
class CControlsTestRefreshTime : public Orvik::Core::IRefreshTime {
public:
    void SetRefreshTime(int milliseconds) override { period = milliseconds; }
    int GetRefreshTime() const override { return period; }
    // Text without digits must leave this 50 untouched, and the description test expects the same
    // 50 as the param's default.
    int period = 50;
};

// Counts the notifications of one event. It registers itself on construction and removes itself on
// destruction, so the event must outlive it; the tests declare it after the fixture that holds the
// param, which makes it go first.
class CControlsTestListener : public Orvik::Core::ICommand {
public:
    explicit CControlsTestListener(Orvik::Core::IEventProvider& event) : m_event(event) { m_event.AddListener(this); }
    ~CControlsTestListener() override { m_event.RemoveListener(this); }
    void Execute() override { ++count; }
    int count = 0;

private:
    Orvik::Core::IEventProvider& m_event;
};

} // namespace

TEST(ModelFactoryControls, TheEnabledAttributeIsOffOnlyForExactlyFalse) {
    // A null text stands for an attribute that is not there at all. The comparison is exact and
    // case-sensitive: "False", "0" and "no" all leave the object enabled.
    const std::pair<const char*, bool> cases[] = {
        {nullptr, true}, {"false", false}, {"False", true}, {"FALSE", true}, {"0", true}, {"no", true}, {"true", true},
    };
    for (const auto& [text, enabled] : cases) {
        CModelFactoryFixture fixture;
        // The object starts in the opposite state to the expected one, so a case passes only if
        // the factory writes to it. For "false" it starts enabled and must end disabled.
        Orvik::Core::CEnable object(!enabled);
        Orvik::Containers::CNamedAttributes attributes = MakeAttributes({{"id", "link"}});
        if (text != nullptr)
            attributes.SetAttribute("enabled", text);
        EXPECT_TRUE(fixture.factory.CreateEnabledParam(object, attributes, nullptr));
        EXPECT_EQ(object.IsEnabled(), enabled) << (text != nullptr ? text : "absent");
        EXPECT_FALSE(fixture.Has("link.enabled")); // nothing refers to it
    }
}

TEST(ModelFactoryControls, TheReverseAttributeIsOnOnlyForExactlyTrueAndAnAbsentOneResets) {
    // The rule mirrors that of the enabled attribute: here only the exact text "true" switches on,
    // and everything else, a missing attribute included, writes false over the stub's initial
    // true.
    const std::pair<const char*, bool> cases[] = {{nullptr, false}, {"true", true}, {"yes", false}, {"TRUE", false}};
    for (const auto& [text, reversed] : cases) {
        CModelFactoryFixture fixture;
        CControlsTestReverse object;
        Orvik::Containers::CNamedAttributes attributes;
        if (text != nullptr)
            attributes.SetAttribute("x_reverse", text);
        EXPECT_TRUE(fixture.factory.CreateReverseParam(object, attributes, "x_")); // no id: no param
        EXPECT_EQ(object.IsReversed(), reversed) << (text != nullptr ? text : "absent");
    }
}

TEST(ModelFactoryControls, RefreshTimeAttributeReadsLeadingDigitsOrKeepsThePeriod) {
    // Reading stops at the first character that is no digit, so "25ms" gives 25, while a leading
    // space and a minus sign are accepted, so " -3" gives -3. Without digits the old period stays.
    // A number too large for int ends at 2147483647 instead of wrapping.
    const std::pair<const char*, int> cases[] = {
        {"20", 20}, {"25ms", 25}, {" -3", -3}, {"abc", 50}, {"", 50}, {"99999999999999", 2147483647},
    };
    for (const auto& [text, period] : cases) {
        CModelFactoryFixture fixture;
        CControlsTestRefreshTime object;
        EXPECT_TRUE(fixture.factory.CreateRefreshTimeParam(object, MakeAttributes({{"refresh_time_ms", text}})));
        EXPECT_EQ(object.period, period) << text;
    }
}

TEST(ModelFactoryControls, DescriptionsOfTheControlParams) {
    // The objects outlive the model, whose params refer to them until it closes.
    Orvik::Core::CEnable enabled;
    CControlsTestReverse reverse;
    CControlsTestRefreshTime refresh;
    CModelFactoryFixture fixture;
    // Params are built only for names that something refers to; the wildcard counts as a reference
    // to every name, so all three params below come into being.
    fixture.model.GetExposure()->Expose("*");
    CSkinModelFactory& factory = fixture.factory;
    // The prefix "x_" is passed only for the enabled param, where it becomes part of both the
    // attribute and the param name. The reverse param gets a null prefix and finds no attribute,
    // yet it is still built.
    const Orvik::Containers::CNamedAttributes attributes =
        MakeAttributes({{"id", "pad"}, {"x_enabled", "false"}, {"refresh_time_ms", "20"}});
    ASSERT_TRUE(factory.CreateEnabledParam(enabled, attributes, "x_"));
    ASSERT_TRUE(factory.CreateReverseParam(reverse, attributes, nullptr));
    ASSERT_TRUE(factory.CreateRefreshTimeParam(refresh, attributes));

    struct SDescription {
        const char* name;
        int type;
        float max;
        float defaultValue;
        const char* unit;
        const char* text0;
        const char* text1;
    };
    // The default of the period is 50, the stub's period before the call, and not the 20 from the
    // attribute. Type 1 shows its value as a number with two decimals, whereas the two switches
    // show a word for 0 and for 1.
    const SDescription descriptions[] = {
        {"pad.x_enabled", 0, 1.0f, 0.0f, "", "disabled", "enabled"},
        {"pad.reverse", 0, 1.0f, 0.0f, "", "normal", "reverse"},
        {"pad.refresh_time_ms", 1, 1000000.0f, 50.0f, "ms", "0.00", "1.00"},
    };
    for (const SDescription& expected : descriptions) {
        Orvik::SkinEngine::IParam* param = fixture.Param(expected.name);
        ASSERT_NE(param, nullptr) << expected.name;
        const Orvik::DataModel::Objects::IConstParamInfo& info = param->GetInfo();
        EXPECT_STREQ(info.GetName(), expected.name);
        EXPECT_EQ(info.GetType(), expected.type) << expected.name;
        EXPECT_EQ(info.GetMin(), 0.0f) << expected.name;
        EXPECT_EQ(info.GetMax(), expected.max) << expected.name;
        EXPECT_EQ(info.GetDefault(), expected.defaultValue) << expected.name;
        // Unit and comment may be null or empty, and both mean none. EXPECT_STREQ tells null from
        // "", so null is mapped to "" before comparing.
        EXPECT_STREQ(info.GetUnit() != nullptr ? info.GetUnit() : "", expected.unit) << expected.name;
        EXPECT_STREQ(info.GetComment() != nullptr ? info.GetComment() : "", "") << expected.name;
        EXPECT_EQ(OrvikTest::ModelParamValueText(*param, 0.0f), expected.text0) << expected.name;
        EXPECT_EQ(OrvikTest::ModelParamValueText(*param, 1.0f), expected.text1) << expected.name;
        // Each param brings a companion object named after it with ".default" added.
        EXPECT_TRUE(fixture.Has((std::string(expected.name) + ".default").c_str()));
    }
    EXPECT_EQ(refresh.period, 20);
    EXPECT_EQ(fixture.Param("pad.refresh_time_ms")->GetValue(), 20.0f);
}

TEST(ModelFactoryControls, WritesReachTheObjectConvertedAndAnnouncedAsTheirEventsSay) {
    Orvik::Core::CEnable enabled;
    CControlsTestRefreshTime refresh;
    CModelFactoryFixture fixture;
    fixture.model.GetExposure()->Expose("*");
    const auto attributes = MakeAttributes({{"id", "l"}, {"refresh_time_ms", "1999"}});
    ASSERT_TRUE(fixture.factory.CreateEnabledParam(enabled, attributes, nullptr));
    ASSERT_TRUE(fixture.factory.CreateRefreshTimeParam(refresh, attributes));
    Orvik::SkinEngine::IParam& enabledParam = *fixture.Param("l.enabled");
    Orvik::SkinEngine::IParam& refreshParam = *fixture.Param("l.refresh_time_ms");
    CControlsTestListener enabledChanges(enabledParam.GetValueChangedEvent());
    CControlsTestListener refreshChanges(refreshParam.GetValueChangedEvent());

    // Any nonzero number switches on without rounding, so 0.4 gives true, and so does -1; NaN
    // counts as off. The values alternate between off and on, starting from an enabled object, so
    // that every write is a change.
    const std::pair<float, bool> enabledWrites[] = {
        {0.0f, false}, {0.4f, true}, {0.0f, false}, {-1.0f, true}, {std::nanf(""), false}, {0.5f, true},
    };
    for (const auto& [value, expected] : enabledWrites) {
        enabledParam.SetValue(value);
        EXPECT_EQ(enabled.IsEnabled(), expected) << value;
        // The param reads back the state of the object, not the number written: after 0.4 it
        // returns 1.
        EXPECT_EQ(enabledParam.GetValue(), expected ? 1.0f : 0.0f);
    }
    EXPECT_EQ(enabledChanges.count, 6); // each write above was a change

    // The fraction is cut off towards zero: 49.9 becomes 49 and -0.5 becomes 0. The last two
    // writes both give 1999, so the fourth notification comes without a new period.
    const std::pair<float, int> refreshWrites[] = {{49.9f, 49}, {-0.5f, 0}, {1999.9f, 1999}, {1999.0f, 1999}};
    for (const auto& [value, expected] : refreshWrites) {
        refreshParam.SetValue(value);
        EXPECT_EQ(refresh.period, expected) << value;
    }
    EXPECT_EQ(refreshChanges.count, 4); // announced also when unchanged

    CControlsTestListener begins(refreshParam.GetBeginCaptureEvent());
    CControlsTestListener ends(refreshParam.GetEndCaptureEvent());
    // Two begins followed by two ends make a single gesture, with one begin event and one end
    // event.
    refreshParam.BeginCapture();
    refreshParam.BeginCapture();
    EXPECT_TRUE(refreshParam.IsCapturing());
    refreshParam.EndCapture();
    refreshParam.EndCapture();
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
}

TEST(ModelFactoryControls, NoIdOrNoReferenceBuildsNothingAndAFailedAddFails) {
    Orvik::Core::CEnable object;
    CModelFactoryFixture fixture;
    // Only this one name is referred to, so the id "other" below gets no param.
    fixture.model.GetExposure()->Expose("taken.enabled");
    // An empty id is treated like a missing one: there is no param to build, and that counts as
    // success.
    EXPECT_TRUE(fixture.factory.CreateEnabledParam(object, MakeAttributes({{"id", ""}}), nullptr));
    EXPECT_TRUE(fixture.factory.CreateEnabledParam(object, MakeAttributes({{"id", "other"}}), nullptr));
    EXPECT_FALSE(fixture.Has("other.enabled"));
    // This call takes the name "taken.enabled". The next one asks for the same name, cannot add
    // its param and therefore returns false.
    EXPECT_TRUE(fixture.factory.CreateEnabledParam(object, MakeAttributes({{"id", "taken"}}), nullptr));
    EXPECT_FALSE(
        fixture.factory.CreateEnabledParam(object, MakeAttributes({{"id", "taken"}, {"enabled", "false"}}), nullptr));
    EXPECT_FALSE(object.IsEnabled()); // configured all the same
}

// Refresh periods from skins and presets never give a timer below one millisecond nor an undefined
// conversion, however they reach the object.
TEST(ModelFactoryControls, OutlandishPeriodsAndWritesKeepTheTimerSound) {
    // NaN, the infinities and 1e20 have no int value, and converting them directly is undefined in
    // C++. -1 and 0 do convert, but are too small for a timer period.
    const float writes[] = {
        std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1e20f, -1.0f,
        0.0f};
    // The starting periods cover zero, a negative number and one far above the param's maximum of
    // 1000000.
    for (const char* attribute : {"0", "-1", "1000000000"}) {
        Orvik::DataModel::Objects::CCaptureParam animated;
        CModelFactoryFixture fixture;
        fixture.model.GetExposure()->Expose("*");
        // The range has to reach 10 for the jumps between 0 and 10 further down.
        animated.GetWritableInfo().SetMax(10.0f);
        auto* animator = new Orvik::DataModel::Objects::CCaptureParamAnimation(&fixture.timers);
        animator->Connect(&animated);
        // kOwned hands the animator over to the model, so the test keeps a plain pointer and never
        // deletes it.
        fixture.model.AddLink(animator, Orvik::SkinEngine::ISkinModel::kOwned);
        const auto attributes = MakeAttributes({{"id", "anim"}, {"refresh_time_ms", attribute}});
        ASSERT_TRUE(fixture.factory.CreateRefreshTimeParam(*animator, attributes));
        ASSERT_TRUE(fixture.factory.CreateEnabledParam(*animator, attributes, nullptr));
        for (float value : writes) {
            fixture.Param("anim.refresh_time_ms")->SetValue(value);
            fixture.Param("anim.enabled")->SetValue(value);
            // The write to the enabled param may just have switched the animator off, as 0 and NaN
            // do, so it is enabled again before the animation starts.
            animator->SetEnabled(true);
            // The target is always the far end: a value below 5 heads for 10, any other for 0.
            // Each round thus has a distance to cover and needs the timer.
            animator->SetValue(animator->GetValue() < 5.0f ? 10.0f : 0.0f); // starts an animation
            for (const auto& [command, period] : fixture.timers.periods)
                EXPECT_GE(period, 1) << attribute << " then " << value;
            fixture.timers.TickAll();
        }
        EXPECT_FALSE(fixture.timers.calls.empty()) << attribute; // the animations did run on the timer
        fixture.model.Clear();                                   // the animator lets go of `animated` first
    }
}
