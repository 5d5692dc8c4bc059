// Tests of the widget readers of the skin UI reader: what the attributes every widget has do to light
// and native widgets, and the live widget state (mouse over, focus, opacity) a skin refers to.
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/GUI/ContainerWidgets.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/GUITestLightWidget.h"
#include "Orvik/GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Orvik;

// A native widget that remembers whether it was asked to repaint as soon as it is invalidated.
class CAutoUpdateWidget : public GUI::CCustomWidget {
public:
    // Calls the base class first, so the widget behaves as it does in use, then records the
    // request. The parameter hides the field of the same name, hence the "this->".
    void SetAutoUpdate(bool autoUpdate) override {
        CCustomWidget::SetAutoUpdate(autoUpdate);
        this->autoUpdate = autoUpdate;
    }
    // Starts false, so a false value afterwards means either that SetAutoUpdate was never called
    // or that it was last called with false.
    bool autoUpdate = false;
};

// The keywords are matched exactly and in lower case. For "visible", "auto_focus" and "enabled"
// only "false" turns the setting off, so "False", "no" and the empty text turn it on. For
// "buffered" and "anti_flicker" only "true" turns caching on, and "buffered" wins when both are
// given.
TEST(UIWidgetAttributesReaderTest, LightWidgetAttributesApplyOnlyTheirKeywords) {
    struct SCase {
        std::vector<std::pair<const char*, const char*>> attributes;
        // The state expected after the reader has run, not what the attributes ask for.
        bool shown, autoFocus, enabled, cached;
        float opacity;
    };
    // The widget starts hidden, auto-focused, disabled, not cached, at opacity 0.25.
    const std::vector<SCase> cases = {
        {{}, false, true, true, false, 0.25f},
        {{{"visible", "false"}, {"auto_focus", "false"}, {"enabled", "false"}}, false, false, false, false, 0.25f},
        {{{"visible", "False"}, {"auto_focus", "no"}, {"enabled", "False"}}, true, true, true, false, 0.25f},
        {{{"visible", ""}}, true, true, true, false, 0.25f},
        {{{"opacity", "50%"}}, false, true, true, false, 0.5f},
        {{{"opacity", "0.5"}}, false, true, true, false, 0.5f},
        {{{"opacity", "150%"}}, false, true, true, false, 1.0f},
        {{{"opacity", "-1"}}, false, true, true, false, 0.0f},
        {{{"opacity", "abc"}}, false, true, true, false, 1.0f},
        {{{"opacity", "%"}}, false, true, true, false, 1.0f},
        {{{"opacity", "nan"}}, false, true, true, false, 1.0f},
        {{{"opacity", "1e999"}}, false, true, true, false, 1.0f},
        {{{"opacity", ""}}, false, true, true, false, 0.25f},
        {{{"anti_flicker", "true"}}, false, true, true, true, 0.25f},
        {{{"buffered", "true"}, {"anti_flicker", "false"}}, false, true, true, true, 0.25f},
        {{{"buffered", "false"}, {"anti_flicker", "true"}}, false, true, true, false, 0.25f},
        {{{"buffered", "True"}}, false, true, true, false, 0.25f},
    };
    // One reader serves all cases. None of them has an id, so no state param is made that could
    // outlive the widget of its iteration.
    OrvikTest::CUIReaderFixture fixture;
    for (const SCase& test : cases) {
        SCOPED_TRACE(OrvikTest::SortedAttributesText(OrvikTest::MakeAttributeSet(test.attributes)));
        GUITest::CTestLightWidget widget({10, 10});
        // Hidden and disabled are the states that show whether the reader writes a setting whose
        // attribute is absent: without attributes the widget stays hidden but becomes enabled.
        widget.Show(false);
        widget.SetAutoFocus(true);
        widget.SetEnabled(false);
        // A quarter is none of the values the opacity rules produce here, so it shows that the
        // opacity was left alone, as for an absent or empty attribute. Numbers are clamped to 0..1
        // ("150%" gives 1, "-1" gives 0), and text that gives no finite number makes the widget
        // opaque.
        widget.SetOpacity(0.25f);
        // Unreadable values are no failure: "abc" or "nan" as opacity still returns true.
        ASSERT_TRUE(fixture.reader->ReadWidgetAttributes(widget, OrvikTest::MakeAttributeSet(test.attributes)));
        EXPECT_EQ(widget.IsShown(), test.shown);
        EXPECT_EQ(widget.GetAutoFocus(), test.autoFocus);
        EXPECT_EQ(widget.IsEnabled(), test.enabled);
        EXPECT_EQ(widget.IsCached(), test.cached);
        EXPECT_FLOAT_EQ(widget.GetOpacity(), test.opacity);
    }
}

TEST(UIWidgetAttributesReaderTest, TheWidgetKeepsItsOwnCopyOfTheCursor) {
    OrvikTest::CUIReaderFixture fixture;
    GUITest::CTestLightWidget widget;
    // The part before "::" picks the system cursors and the rest is the cursor's name, which is
    // why the message below quotes only 'nothing'.
    ASSERT_TRUE(fixture.reader->ReadWidgetAttributes(widget, OrvikTest::MakeAttributes({{"cursor", "system::hand"}})));
    ASSERT_NE(widget.GetCursor(), nullptr);
    // An unknown cursor is reported and leaves the widget's cursor as it was.
    ASSERT_TRUE(
        fixture.reader->ReadWidgetAttributes(widget, OrvikTest::MakeAttributes({{"cursor", "system::nothing"}})));
    EXPECT_NE(widget.GetCursor(), nullptr);
    // The whole log is compared, so this also shows that "system::hand" was read without a
    // message.
    EXPECT_EQ(fixture.Messages(),
              std::vector<std::string>{"W 'nothing': unknown system cursor. Using default cursor instead."});
}

// For native widgets a flag can only take buffering away: a flag that is present with a text other
// than "true" gives 0 whatever the offscreen type says. "card" alone gives 1, with anti_flicker
// "false" it gives 0, and with both flags "true" it stays 1. An absent or unknown type, such as
// "Card", gives 2.
TEST(UIWidgetAttributesReaderTest, NativeWidgetBufferingFollowsTheOffscreenTypeAndTheFlags) {
    struct SCase {
        std::vector<std::pair<const char*, const char*>> attributes;
        int offscreenType;
    };
    const std::vector<SCase> cases = {
        {{}, 2},
        {{{"offscreen_type", "card"}}, 1},
        {{{"offscreen_type", "none"}}, 0},
        {{{"offscreen_type", "Card"}}, 2},
        {{{"offscreen_type", "card"}, {"anti_flicker", "false"}}, 0},
        {{{"offscreen_type", "card"}, {"buffered", "true"}, {"anti_flicker", "true"}}, 1},
        {{{"buffered", "yes"}}, 0},
        {{{"anti_flicker", ""}}, 0},
    };
    OrvikTest::CUIReaderFixture fixture;
    for (const SCase& test : cases) {
        SCOPED_TRACE(OrvikTest::SortedAttributesText(OrvikTest::MakeAttributeSet(test.attributes)));
        CAutoUpdateWidget widget;
        // Starts from a value outside the 0 to 2 that the cases expect.
        widget.SetDoubleBuffered(-1);
        ASSERT_TRUE(fixture.reader->ReadWindowWidgetAttributes(widget, OrvikTest::MakeAttributeSet(test.attributes)));
        EXPECT_EQ(widget.GetOffscreenType(), test.offscreenType);
        // No case sets the refresh option, and neither the type nor the flags ask for immediate
        // repainting.
        EXPECT_FALSE(widget.autoUpdate);
    }
}

TEST(UIWidgetAttributesReaderTest, NativeWidgetsRepaintAtOnceOnlyUnderTheHighRefreshPriority) {
    OrvikTest::CUIReaderFixture fixture;
    for (const int priority : {0, 1, 2}) {
        // Must be set before the reader runs, which takes the priority into account while it reads
        // the attributes. The widget is new in each round, so a flag recorded for one priority
        // can't carry over to the next.
        fixture.data.SetIntOption(priority);
        CAutoUpdateWidget widget;
        ASSERT_TRUE(fixture.reader->ReadWindowWidgetAttributes(
            widget, OrvikTest::MakeAttributes({{"visible", "false"}, {"enabled", "false"}, {"opacity", "20%"}})));
        EXPECT_EQ(widget.autoUpdate, priority == 2) << priority;
        // The steps every widget has run for native widgets too.
        EXPECT_FALSE(widget.IsShown());
        EXPECT_FALSE(widget.IsEnabled());
        EXPECT_FLOAT_EQ(widget.GetOpacity(), 0.2f);
    }
}

// A light widget hosted in a window, read by a reader whose pre-parse saw the skin refer to the
// state params of the id "w".
class UIWidgetAttributesTest : public GUITest::CLightWidgetFixture, public OrvikTest::CUIReaderFixture {
protected:
    // The reader makes a state param only when the skin refers to it, so without these references
    // the lookups in the tests would find nothing. The elements are only pre-parsed, never parsed,
    // so they make no widgets themselves.
    static constexpr const char* kReferences =
        R"(<PARAM_TEXT param_id="w.mouse_over"/><PARAM_TEXT param_id="w.focus"/>
<PARAM_TEXT param_id="w.opacity"/><PARAM_TEXT param_id="w.enabled"/>)";

    void SetUp() override { ASSERT_TRUE(PreParseSkin(kReferences)); }
    // The model lets go of the widgets before they go.
    ~UIWidgetAttributesTest() override { data.Clear(); }

    // Finds writable params only, so it returns null for "w.mouse_over". ReadOnlyParam finds both
    // kinds and is the one to use when checking that a param doesn't exist at all.
    SkinEngine::IParam* Param(const char* id) { return Model().GetObjects()->FindParam(id); }
    SkinEngine::IConstParam* ReadOnlyParam(const char* id) { return Model().GetObjects()->FindReadOnlyParam(id); }

    // Members rather than locals of a test, because the params made for them stay in the model
    // until the destructor's body clears it. Members are destroyed after that body, locals would
    // be gone before it.
    GUITest::CTestLightWidget first;
    GUITest::CTestLightWidget second;
    CAutoUpdateWidget native;
};

TEST_F(UIWidgetAttributesTest, TheStateParamsAreNamedByTheirWholeIdAndDescribeTheWidget) {
    auto& widget = Host(new GUITest::CTestLightWidget({40, 30}));
    ASSERT_TRUE(reader->ReadWidgetAttributes(widget, OrvikTest::MakeAttributes({{"id", "w"}, {"opacity", "40%"}})));

    struct SCase {
        const char* id;
        int type;
        // The value is expected twice, as the param's current value and as its default: the
        // default is the widget's state at the time of reading, so opacity "40%" gives a default
        // of 0.4, not 1.
        float max, value;
        const char* text; // of the value
    };
    const SCase cases[] = {
        {"w.mouse_over", 0, 1, 0, "0.00"},
        {"w.focus", 0, 1, 0, "0.00"},
        {"w.opacity", 2, 1, 0.4f, "0.40"},
        {"w.enabled", 0, 1, 1, "enabled"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.id);
        // Looked up as read-only because the list includes "w.mouse_over".
        SkinEngine::IConstParam* param = ReadOnlyParam(test.id);
        ASSERT_NE(param, nullptr);
        const DataModel::Objects::IConstParamInfo& info = param->GetInfo();
        EXPECT_STREQ(info.GetName(), test.id);
        EXPECT_EQ(info.GetType(), test.type);
        EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
        EXPECT_FLOAT_EQ(info.GetMax(), test.max);
        EXPECT_FLOAT_EQ(info.GetDefault(), test.value);
        EXPECT_FLOAT_EQ(param->GetValue(), test.value);
        char* text = nullptr;
        // The converter hands back an array that the caller has to release with delete[].
        info.GetValueToText().ValueToText(test.value, &text);
        EXPECT_STREQ(text, test.text);
        delete[] text;
    }
    // Whether the mouse is over the widget is only read.
    EXPECT_EQ(Param("w.mouse_over"), nullptr);
    EXPECT_NE(Param("w.focus"), nullptr);
}

TEST_F(UIWidgetAttributesTest, TheMouseOverParamFollowsTheMouse) {
    auto& widget = Host(new GUITest::CTestLightWidget({40, 30}));
    widget.content.hits = {{5, 5}};
    ASSERT_TRUE(reader->ReadWidgetAttributes(widget, OrvikTest::MakeAttributes({{"id", "w"}})));
    SkinEngine::IConstParam* mouseOver = ReadOnlyParam("w.mouse_over");
    ASSERT_NE(mouseOver, nullptr);
    // Connected after the reading and before the first move, so only changes caused by the mouse
    // are counted.
    OrvikTest::CEventCounter changes(mouseOver->GetValueChangedEvent());
    MoveTo({5, 5});
    EXPECT_FLOAT_EQ(mouseOver->GetValue(), 1.0f);
    EXPECT_GE(changes.count, 1);
    // The number of announcements per move is left open, so leaving is checked against the count
    // reached on entering instead of a fixed number.
    const int entered = changes.count;
    MoveTo({-10, -10});
    EXPECT_FLOAT_EQ(mouseOver->GetValue(), 0.0f);
    EXPECT_GT(changes.count, entered);
}

TEST_F(UIWidgetAttributesTest, WritingTheFocusParamGivesTheWidgetTheKeyboardFocus) {
    auto& widget = Host(new GUITest::CTestLightWidget({40, 30}));
    ASSERT_TRUE(reader->ReadWidgetAttributes(widget, OrvikTest::MakeAttributes({{"id", "w"}})));
    SkinEngine::IParam* focus = Param("w.focus");
    ASSERT_NE(focus, nullptr);
    OrvikTest::CEventCounter changes(focus->GetValueChangedEvent());
    focus->SetValue(1.0f);
    // The focus is checked only once the pending window messages are handled, so the write needn't
    // take effect within SetValue.
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_FLOAT_EQ(focus->GetValue(), 1.0f);
    EXPECT_GE(changes.count, 1);
}

TEST_F(UIWidgetAttributesTest, TheOpacityParamDrivesAndFollowsTheWidget) {
    auto& widget = Host(new GUITest::CTestLightWidget({40, 30}));
    ASSERT_TRUE(reader->ReadWidgetAttributes(widget, OrvikTest::MakeAttributes({{"id", "w"}})));
    SkinEngine::IParam* opacity = Param("w.opacity");
    ASSERT_NE(opacity, nullptr);
    opacity->SetValue(0.25f);
    EXPECT_FLOAT_EQ(widget.GetOpacity(), 0.25f);
    // A change made by other code is announced through the widget's own event.
    OrvikTest::CEventCounter changes(opacity->GetValueChangedEvent());
    // The counter is created after the write through the param above, so the count of exactly 1
    // belongs to this call alone.
    widget.SetOpacity(0.75f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.75f);
}

TEST_F(UIWidgetAttributesTest, WritingTheFocusParamFocusesANativeWidget) {
    HWND window = TopLevel();
    // The widget needs a window of its own before the param is written, since the keyboard focus
    // belongs to a window.
    ASSERT_TRUE(native.Create(*GUI::WidgetFromHandle(window)));
    ASSERT_TRUE(reader->ReadWindowWidgetAttributes(native, OrvikTest::MakeAttributes({{"id", "w"}})));
    SkinEngine::IParam* focus = Param("w.focus");
    ASSERT_NE(focus, nullptr);
    focus->SetValue(1.0f);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(native.HasFocus());
    EXPECT_FLOAT_EQ(focus->GetValue(), 1.0f);
    ASSERT_NE(ReadOnlyParam("w.mouse_over"), nullptr);
    ASSERT_NE(Param("w.opacity"), nullptr);
}

TEST_F(UIWidgetAttributesTest, ARefusedMouseOverParamStopsTheReader) {
    ASSERT_TRUE(reader->ReadWidgetAttributes(first, OrvikTest::MakeAttributes({{"id", "w"}})));
    // Kept to show below that the refused reading didn't replace the first widget's param by
    // another one under the same name.
    const SkinEngine::IConstParam* focus = ReadOnlyParam("w.focus");
    // The second widget of the same id: its first state param is refused.
    EXPECT_FALSE(reader->ReadWidgetAttributes(second, OrvikTest::MakeAttributes({{"id", "w"}, {"opacity", "0.5"}})));
    // What came before the params is applied all the same; the first widget keeps its params.
    EXPECT_FLOAT_EQ(second.GetOpacity(), 0.5f);
    EXPECT_EQ(ReadOnlyParam("w.focus"), focus);
    SkinEngine::IParam* opacity = Param("w.opacity");
    ASSERT_NE(opacity, nullptr);
    // The write shows which widget the param is bound to: the first goes to 0.3, while the second
    // keeps the 0.5 from its own attribute.
    opacity->SetValue(0.3f);
    EXPECT_FLOAT_EQ(first.GetOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(second.GetOpacity(), 0.5f);
}

TEST_F(UIWidgetAttributesTest, ARefusedFocusParamSkipsTheOpacityParam) {
    // The skin's model holds "w.focus" already; "w.opacity" is referred to but never made.
    ASSERT_TRUE(PreParseSkin(std::string(kReferences) + R"(<PARAM id="w.focus"/>)"));
    // Makes the skin's own "w.focus" before the widget is read, so the name is taken when the
    // reader gets to it. The params are made in the order mouse over, focus, opacity, and the
    // reader stops at the first refusal without taking back those already made.
    ASSERT_TRUE(ParseSkin(R"(<PARAM id="w.focus"/>)"));
    ASSERT_NE(Param("w.focus"), nullptr);
    EXPECT_FALSE(reader->ReadWidgetAttributes(first, OrvikTest::MakeAttributes({{"id", "w"}})));
    EXPECT_NE(ReadOnlyParam("w.mouse_over"), nullptr);
    EXPECT_EQ(ReadOnlyParam("w.opacity"), nullptr);
}

TEST_F(UIWidgetAttributesTest, WidgetsWithoutIdOrWithoutReferencesPublishNothing) {
    // Having nothing to publish is a success. An empty id counts as none, so no param named
    // ".focus" or the like appears.
    ASSERT_TRUE(reader->ReadWidgetAttributes(first, OrvikTest::MakeAttributes({{"id", ""}})));
    ASSERT_TRUE(reader->ReadWidgetAttributes(first, OrvikTest::MakeAttributes({})));
    // This id is valid, but the pre-parsed skin refers only to params of "w".
    ASSERT_TRUE(reader->ReadWidgetAttributes(first, OrvikTest::MakeAttributes({{"id", "other"}})));
    for (const char* id : {".mouse_over", ".focus", ".opacity", "other.mouse_over", "other.focus", "other.opacity"})
        EXPECT_EQ(ReadOnlyParam(id), nullptr) << id;
}

} // namespace
