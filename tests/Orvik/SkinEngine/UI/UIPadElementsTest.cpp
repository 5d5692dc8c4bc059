// Tests of the pad elements of the skin UI reader: the per-axis bindings and the warning of a pad
// that names no param, the scratch pad's pixel ranges and their params, the joystick's axes,
// thumb and margins, the zoom selector's six params and frame colour, the size the skin gives,
// and every user gesture on a pad as exactly one capture of the skin.
#include "Orvik/DataModel/GUIWidgets/ImageParamJoystick.h"
#include "Orvik/DataModel/GUIWidgets/ParamMouseCoordinates.h"
#include "Orvik/DataModel/GUIWidgets/ParamScratchPad.h"
#include "Orvik/DataModel/GUIWidgets/XYZoomSelector.h"
#include "Orvik/GUI/Events.h"
#include "Orvik/SkinEngine/UI/UIWidgetElementFixture.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/GUIWidgets/MouseCoordinatesTestEvents.h"
#include "Orvik/Graphics/ImageFileWriters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using Core::C2DPoint;
using Core::C2DSize;
using DataModel::Controls::CParamControl;
using DataModel::GUIWidgets::CGUIImageParamJoystick;
using DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using DataModel::GUIWidgets::CGUIXYZoomSelector;
using DataModel::GUIWidgets::CParamScratchPad;

// A key event that differs only in its key code: no native event behind it, no modifier held and a
// repeat count of 1.
class CPadElementKeyEvent : public GUI::IKeyEvent {
public:
    explicit CPadElementKeyEvent(int key) : m_key(key) {}
    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    int GetKey() const override { return m_key; }
    char GetCharacter() const override { return '\xFF'; }
    bool IsModifierKeyDown(int) const override { return false; }
    int GetRepeatCount() const override { return 1; }

private:
    int m_key;
};

// Presses at the start, moves through the midpoint and then to the end, and releases there. From
// {10, 60} to {40, 20} the midpoint is {25, 40}. The two moves let a test see that a gesture of
// several steps still counts as one.
void PadElementDrag(GUI::IMouseTarget& mouse, const C2DPoint& from, const C2DPoint& to) {
    mouse.OnLeftButtonDown(PadTest::CPadTestMouseEvent(from));
    mouse.OnMouseDrag(PadTest::CPadTestMouseEvent({(from.x + to.x) / 2, (from.y + to.y) / 2}));
    mouse.OnMouseDrag(PadTest::CPadTestMouseEvent(to));
    mouse.OnLeftButtonUp(PadTest::CPadTestMouseEvent(to));
}

// Sends both halves of the key stroke, because the capture test expects the end of the capture as
// well as its beginning once this returns.
void PadElementKey(GUI::IKeyboardTarget& keyboard, int key) {
    keyboard.OnKeyDown(CPadElementKeyEvent(key));
    keyboard.OnKeyUp(CPadElementKeyEvent(key));
}

// Three params of the skin's model for the pads' axes.
constexpr char kPadParams[] = R"(<PARAM id="a" max="100"/><PARAM id="b" max="100"/><PARAM id="c" max="100"/>)";

// Loads small skins through the element fixture and inspects the widgets built. A control is
// checked by comparing its param pointer with what Param or Placeholder finds in the model.
class UIPadElementsTest : public testing::Test, public OrvikTest::CUIWidgetElementFixture {
protected:
    // The warnings of pads that drive nothing.
    std::vector<std::string> NotConnectedWarnings() const { return MessagesWith(", not connected to any parameter"); }
    // Gives null for an id the model does not have, which the tests of unpublished params rely on.
    SkinEngine::IParam* Param(const char* id) { return Model().GetObjects()->FindParam(id); }
    // The param that an axis holds as long as the skin has not bound it to one of its own.
    SkinEngine::IParam* Placeholder() { return Model().GetNotFoundParam(); }
};

// Every pad is built without any id: the three that bind params say so once, the zoom selector
// keeps quiet; each is mouse sensitive, and without "width" and "height" it has a 0 x 0 graphics
// and a cell that follows the layout.
TEST_F(UIPadElementsTest, APadThatNamesNoParamIsBuiltAndWarnedAbout) {
    struct SCase {
        const char* element;
        const char* warning; // null: none
        // A plain function pointer is enough because the lambdas below capture nothing. Each
        // accepts a null widget, since dynamic_cast of null gives null.
        bool (*isBuilt)(GUI::ILightWidget*);
    };
    const SCase cases[] = {
        {"XY_PARAM_PAD", ", not connected to any parameter (x or y)",
         [](GUI::ILightWidget* w) { return dynamic_cast<CGUIParamMouseCoordinates*>(w) != nullptr; }},
        {"XYZ_PARAM_SCRATCH_PAD", ", not connected to any parameter (x, y or z)",
         [](GUI::ILightWidget* w) { return dynamic_cast<CParamScratchPad*>(w) != nullptr; }},
        {"XYZ_IMAGE_PARAM_JOYSTICK", ", not connected to any parameter (x, y or z)",
         [](GUI::ILightWidget* w) { return dynamic_cast<CGUIImageParamJoystick*>(w) != nullptr; }},
        {"XY_ZOOM_SELECT_PAD", nullptr,
         [](GUI::ILightWidget* w) { return dynamic_cast<CGUIXYZoomSelector*>(w) != nullptr; }},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.element);
        // Messages pile up across loads, so they are dropped to leave only this element's warnings
        // for the comparison below.
        log.ClearAllMessages();
        // The missing binding is no more than a warning: the load itself still succeeds.
        EXPECT_TRUE(Load(std::string("<") + test.element + "/>"));
        GUI::ILightWidget* widget = Last<GUI::ILightWidget>();
        // Also stops the test when no widget was built, before the pointer is used below.
        ASSERT_TRUE(test.isBuilt(widget));
        if (test.warning != nullptr)
            EXPECT_EQ(NotConnectedWarnings(), std::vector<std::string>{"W " + folder.File("skin.xml") + test.warning});
        else
            EXPECT_TRUE(NotConnectedWarnings().empty());
        EXPECT_TRUE(widget->IsMouseSensitive());
        EXPECT_EQ(widget->GetGraphics()->GetSize(), C2DSize(0, 0));
        EXPECT_TRUE(LastCell()->IsAutoWidth());
        EXPECT_TRUE(LastCell()->IsAutoHeight());
    }
}

TEST_F(UIPadElementsTest, ThePadsSizeIsTheSkinsWithTheMissingDimensionFollowingTheLayout) {
    ASSERT_TRUE(Load(std::string(kPadParams) + R"(<XY_PARAM_PAD x_param_id="a" width="120"/>)"));
    auto* pad = Last<CGUIParamMouseCoordinates>();
    ASSERT_NE(pad, nullptr);
    // The dimension that is not given is 0 in the graphics, and only that dimension of the cell is
    // automatic.
    EXPECT_EQ(pad->GetGraphics()->GetSize(), C2DSize(120, 0));
    EXPECT_FALSE(LastCell()->IsAutoWidth());
    EXPECT_TRUE(LastCell()->IsAutoHeight());
    ASSERT_TRUE(
        Load(std::string(kPadParams) + R"(<XY_PARAM_PAD x_param_id="a" height="30" mouse_sensitive="false"/>)"));
    // The pointer is fetched again because the old one belongs to the skin loaded before.
    pad = Last<CGUIParamMouseCoordinates>();
    EXPECT_EQ(pad->GetGraphics()->GetSize(), C2DSize(0, 30));
    EXPECT_TRUE(LastCell()->IsAutoWidth());
    EXPECT_FALSE(LastCell()->IsAutoHeight());
    EXPECT_FALSE(pad->IsMouseSensitive());
}

// Only the axes the skin names leave the placeholder; one named axis is enough to keep quiet.
TEST_F(UIPadElementsTest, EachAxisIsBoundOnlyWhenItsIdIsGiven) {
    struct SCase {
        const char* attributes;
        const char* x; // the id bound, null: the placeholder
        const char* y;
        const char* z;
    };
    // The cases name one, two and three axes. The last one gives the ids in a different order from
    // the axes, so a mix-up of two axes cannot pass unnoticed.
    const SCase cases[] = {
        {R"(y_param_id="b")", nullptr, "b", nullptr},
        {R"(x_param_id="a" z_param_id="c")", "a", nullptr, "c"},
        {R"(x_param_id="c" y_param_id="a" z_param_id="b")", "c", "a", "b"},
    };
    // Compares param pointers, not values. The lookup happens at each call because every Load
    // declares the params again, so a pointer kept from an earlier skin would not do.
    const auto expectBound = [this](CParamControl& control, const char* id) {
        EXPECT_EQ(control.GetParam(), id != nullptr ? Param(id) : Placeholder()) << (id != nullptr ? id : "none");
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        log.ClearAllMessages();
        ASSERT_TRUE(Load(std::string(kPadParams) + "<XYZ_PARAM_SCRATCH_PAD " + test.attributes + "/>"));
        auto* pad = Last<CParamScratchPad>();
        ASSERT_NE(pad, nullptr);
        expectBound(pad->GetXControl(), test.x);
        expectBound(pad->GetYControl(), test.y);
        expectBound(pad->GetZControl(), test.z);
        // The joystick takes the same three binding attributes, so the same row of the table is
        // run through it.
        ASSERT_TRUE(Load(std::string(kPadParams) + "<XYZ_IMAGE_PARAM_JOYSTICK " + test.attributes + "/>"));
        auto* joystick = Last<CGUIImageParamJoystick>();
        ASSERT_NE(joystick, nullptr);
        expectBound(joystick->GetXControl(), test.x);
        expectBound(joystick->GetYControl(), test.y);
        expectBound(joystick->GetZControl(), test.z);
        EXPECT_TRUE(NotConnectedWarnings().empty());
    }
    // The two-axis pad has no z control and is checked apart from the table. Here x is the axis
    // left on the placeholder.
    ASSERT_TRUE(Load(std::string(kPadParams) + R"(<XY_PARAM_PAD y_param_id="b"/>)"));
    auto* pad = Last<CGUIParamMouseCoordinates>();
    ASSERT_NE(pad, nullptr);
    expectBound(pad->GetXControl(), nullptr);
    expectBound(pad->GetYControl(), "b");
    EXPECT_TRUE(NotConnectedWarnings().empty());
}

// The control attributes of a single control, behind each axis's prefix, also on an unnamed axis.
TEST_F(UIPadElementsTest, EachAxisReadsTheControlAttributesBehindItsPrefix) {
    // Three things are mixed in one element: x has a param and its own ratio, y has no param but a
    // positions count, and "fine_ratio" carries no prefix.
    ASSERT_TRUE(Load(std::string(kPadParams) +
                     R"(<XY_PARAM_PAD x_param_id="a" x_fine_ratio="4" y_positions_count="5" fine_ratio="7"/>)"));
    auto* pad = Last<CGUIParamMouseCoordinates>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetXControl().GetFineRatio(), 4);
    // Still the control's own 10: neither the 4 meant for x nor the unprefixed 7 reaches the y
    // axis.
    EXPECT_EQ(pad->GetYControl().GetFineRatio(), 10);
    EXPECT_EQ(pad->GetYControl().GetPositionsCount(), 5);
}

TEST_F(UIPadElementsTest, TheScratchPadsPixelRangesReachBothInputControls) {
    struct SCase {
        const char* attributes;
        int x, y, z;
    };
    // The default is 40. A negative or unreadable range falls back to it, while 0 is accepted as
    // given, and "pixel_range" without a prefix changes no axis.
    const SCase cases[] = {
        {"", 40, 40, 40},
        {R"(x_pixel_range="-1" y_pixel_range="0" z_pixel_range="55")", 40, 0, 55},
        {R"(x_pixel_range="abc" y_pixel_range="200" pixel_range="7")", 40, 200, 40},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(
            Load(std::string(kPadParams) + R"(<XYZ_PARAM_SCRATCH_PAD x_param_id="a" )" + test.attributes + "/>"));
        auto* pad = Last<CParamScratchPad>();
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->GetXPixelRange(), test.x);
        EXPECT_EQ(pad->GetYPixelRange(), test.y);
        EXPECT_EQ(pad->GetZPixelRange(), test.z);
        // The keyboard control is asked separately, so a range that reached only the mouse side
        // would be noticed.
        EXPECT_EQ(pad->GetKeyboardControl().GetXPixelRange(), test.x);
        EXPECT_EQ(pad->GetKeyboardControl().GetYPixelRange(), test.y);
        EXPECT_EQ(pad->GetKeyboardControl().GetZPixelRange(), test.z);
    }
}

// With an id and a reference, each axis's pixel range is an integer param of 0 .. 2^31 that starts
// at the range and sets it in both controls; the top of its range reaches the pad saturated.
TEST_F(UIPadElementsTest, TheScratchPadPublishesItsPixelRangesAsParams) {
    // The two PARAM_TEXT elements are the references that bring the x and y range params into
    // being. Nothing refers to z, so its param is expected to be missing.
    ASSERT_TRUE(Load(std::string(kPadParams) + R"(<XYZ_PARAM_SCRATCH_PAD id="pad" x_param_id="a" y_pixel_range="25"/>
<PARAM_TEXT param_id="pad.x_pixel_range"/><PARAM_TEXT param_id="pad.y_pixel_range"/>)"));
    // Taken as the first widget of its class, since the texts follow it in the skin.
    auto* pad = First<CParamScratchPad>();
    ASSERT_NE(pad, nullptr);
    SkinEngine::IParam* x = Param("pad.x_pixel_range");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetInfo().GetType(), 1);
    EXPECT_EQ(x->GetInfo().GetMin(), 0.0f);
    // 2^31 is exact as a float. INT_MAX, which is 2^31 - 1, is not and would round up to this same
    // value.
    EXPECT_EQ(x->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_EQ(x->GetValue(), 40.0f);
    EXPECT_EQ(ParamValue("pad.y_pixel_range"), 25.0f);
    EXPECT_EQ(Param("pad.z_pixel_range"), nullptr) << "not referred to";

    // One write to the param has to arrive in the mouse and the keyboard control alike.
    x->SetValue(55.0f);
    EXPECT_EQ(pad->GetMouseControl().GetXPixelRange(), 55);
    EXPECT_EQ(pad->GetKeyboardControl().GetXPixelRange(), 55);
    EXPECT_EQ(x->GetValue(), 55.0f);
    // 2147483648 is one more than an int can hold, so both controls get INT_MAX, 2147483647. The
    // param itself keeps the value that was written.
    x->SetValue(2147483648.0f);
    EXPECT_EQ(pad->GetMouseControl().GetXPixelRange(), INT_MAX);
    EXPECT_EQ(pad->GetKeyboardControl().GetXPixelRange(), INT_MAX);
    EXPECT_EQ(x->GetValue(), 2147483648.0f);
}

TEST_F(UIPadElementsTest, APadWithoutIdPublishesNoPixelRange) {
    // The text's link finds nothing of that name.
    EXPECT_FALSE(Load(std::string(kPadParams) + R"(<XYZ_PARAM_SCRATCH_PAD x_param_id="a"/>
<PARAM_TEXT param_id="pad.x_pixel_range"/>)"));
    // The load reports failure because of the unresolved text, yet the widgets have been built.
    ASSERT_NE(Last<GUI::ILightWidget>(), nullptr);
    EXPECT_EQ(Param("pad.x_pixel_range"), nullptr);
    // An absent id must not be treated as an empty one, which would publish the range under a bare
    // ".x_pixel_range".
    EXPECT_EQ(Param(".x_pixel_range"), nullptr);
}

// The z dialog opens on a double click only when the skin names a z param.
TEST_F(UIPadElementsTest, APadWithoutZOpensNoFineEditDialog) {
    // Runs the same skin without and with a z param, so the only difference between the two passes
    // is that binding.
    for (const bool withZ : {false, true}) {
        SCOPED_TRACE(withZ);
        ASSERT_TRUE(Load(std::string(kPadParams) +
                         "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"a\" width=\"50\" height=\"50\"" +
                         (withZ ? " z_param_id=\"c\"" : "") + "/>" +
                         "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id=\"a\" width=\"50\" height=\"50\"" +
                         (withZ ? " z_param_id=\"c\"" : "") + "/>"));
        auto* pad = First<CParamScratchPad>();
        auto* joystick = Last<CGUIImageParamJoystick>();
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(joystick, nullptr);
        // The point lies inside the 50 x 50 pad. The dialog pointer stays null after the double
        // click when there is no z to edit.
        pad->GetMouseControl().OnLeftDoubleClick(PadTest::CPadTestMouseEvent({10, 10}));
        EXPECT_EQ(pad->GetMouseControl().GetDialog() != nullptr, withZ);
        joystick->GetMouseControl().OnLeftDoubleClick(PadTest::CPadTestMouseEvent({10, 10}));
        EXPECT_EQ(joystick->GetMouseControl().GetDialog() != nullptr, withZ);
    }
}

// An axis the skin does not name is switched off; a named one only by "<prefix>enabled" "false",
// which the skin may drive as a param.
TEST_F(UIPadElementsTest, TheJoystickSwitchesOffTheAxesItDoesNotDrive) {
    // Covers three situations at once: x is named and on by default, y is named but switched off,
    // and z is not named. The PARAM_TEXT refers to "joy.x_enabled" and so makes it a param.
    ASSERT_TRUE(Load(std::string(kPadParams) + R"(<XYZ_IMAGE_PARAM_JOYSTICK id="joy" x_param_id="a" y_param_id="b"
y_enabled="false"/><PARAM_TEXT param_id="joy.x_enabled"/>)"));
    auto* joystick = First<CGUIImageParamJoystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_TRUE(joystick->GetXControl().IsEnabled());
    EXPECT_FALSE(joystick->GetYControl().IsEnabled());
    EXPECT_FALSE(joystick->GetZControl().IsEnabled());
    SkinEngine::IParam* enabled = Param("joy.x_enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->GetValue(), 1.0f);
    // The param starts at 1 for an enabled axis, and writing 0 switches off the axis in the live
    // control.
    enabled->SetValue(0.0f);
    EXPECT_FALSE(joystick->GetXControl().IsEnabled());
}

// The thumb pictures at their state indices, the margins, and the skin's size: the thumb then
// travels inside the margins.
TEST_F(UIPadElementsTest, TheJoystickReadsItsThumbAndMargins) {
    // Builds an opaque 20 x 20 picture, four bytes a pixel in red, green, blue, alpha order: 1600
    // bytes in all.
    std::vector<std::uint8_t> thumb;
    for (int pixel = 0; pixel < 20 * 20; ++pixel)
        thumb.insert(thumb.end(), {0, 0, 200, 255});
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(folder.File("thumb.png"), 20, 20, thumb));
    ASSERT_TRUE(Load(std::string(kPadParams) + R"(<XYZ_IMAGE_PARAM_JOYSTICK x_param_id="a" y_param_id="b"
thumb_image="thumb.png" h_margin="10" v_margin="12" width="200" height="100"/>)"));
    auto* joystick = Last<CGUIImageParamJoystick>();
    ASSERT_NE(joystick, nullptr);
    DataModel::GUIWidgets::CImageJoystickGraphics& graphics = joystick->GetJoystickGraphics();
    EXPECT_EQ(graphics.GetThumbSize(), C2DSize(20, 20));
    EXPECT_EQ(graphics.GetHorizontalMargin(), 10);
    EXPECT_EQ(graphics.GetVerticalMargin(), 12);
    EXPECT_EQ(graphics.GetSize(), C2DSize(200, 100));
    EXPECT_FALSE(LastCell()->IsAutoWidth());
    // Puts x at the top of its range and y at the bottom, which is the lower right end of the
    // thumb's travel.
    Param("a")->SetValue(100.0f);
    Param("b")->SetValue(0.0f);
    // The margins bound the thumb's centre, and the position is its top left corner. Across, the
    // centre is at 200 - 10 = 190, less half the thumb gives 180. Down, it is at 100 - 12 = 88,
    // less 10 gives 78.
    EXPECT_EQ(graphics.ComputeThumbPosition(), C2DPoint(180, 78));
    // The drag covers the travel between the margins.
    EXPECT_EQ(joystick->GetMouseControl().GetXPixelRange(), 180);
    // The travel is the size less both margins: 200 - 2 * 10 = 180 across and 100 - 2 * 12 = 76
    // down. The size of the thumb does not enter into it.
    EXPECT_EQ(joystick->GetMouseControl().GetYPixelRange(), 76);
}

TEST_F(UIPadElementsTest, TheZoomSelectorBindsItsSixParamsAndReadsItsFrameColour) {
    // Declared once for both skins below. Each of the six controls gets a param of its own, so a
    // crossed binding would show.
    const std::string params = R"(<PARAM id="x"/><PARAM id="y"/><PARAM id="xz"/><PARAM id="yz"/><PARAM id="xo"/>
<PARAM id="yo"/>)";
    ASSERT_TRUE(Load(params + R"(<XY_ZOOM_SELECT_PAD x_param_id="x" y_param_id="y" x_zoom_param_id="xz"
y_zoom_param_id="yz" x_offset_param_id="xo" y_offset_param_id="yo" color="#FF8000" x_zoom_fine_ratio="3"/>)"));
    auto* selector = Last<CGUIXYZoomSelector>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetXControl().GetParam(), Param("x"));
    EXPECT_EQ(selector->GetYControl().GetParam(), Param("y"));
    EXPECT_EQ(selector->GetXZoomControl().GetParam(), Param("xz"));
    EXPECT_EQ(selector->GetYZoomControl().GetParam(), Param("yz"));
    EXPECT_EQ(selector->GetXOffsetControl().GetParam(), Param("xo"));
    EXPECT_EQ(selector->GetYOffsetControl().GetParam(), Param("yo"));
    // The zoom axes have prefixes of their own, so "x_zoom_fine_ratio" reaches the x zoom control.
    EXPECT_EQ(selector->GetXZoomControl().GetFineRatio(), 3);
    EXPECT_EQ(selector->GetSelectorGraphics().GetFrameColor(), Graphics::CColor(255, 128, 0));

    // Without the leading "#" the colour is not read and the frame is white. The y axis, not named
    // this time, stays on the placeholder.
    ASSERT_TRUE(Load(params + R"(<XY_ZOOM_SELECT_PAD x_param_id="x" color="FF8000"/>)"));
    selector = Last<CGUIXYZoomSelector>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetSelectorGraphics().GetFrameColor(), Graphics::CColor(255, 255, 255));
    EXPECT_EQ(selector->GetYControl().GetParam(), Placeholder());
}

// Drags, wheel steps and key steps on the pads each begin and end the skin's capture once, however
// many of the pad's params the gesture moves.
TEST_F(UIPadElementsTest, EachGestureOnAPadIsOneCaptureOfTheSkin) {
    // The three pads share the params a, b and c, and each is 100 x 100 so that the gesture points
    // below fall inside it. The selector leaves some of its params unnamed, which must not change
    // the count.
    ASSERT_TRUE(Load(std::string(kPadParams) + R"(
<XYZ_PARAM_SCRATCH_PAD x_param_id="a" y_param_id="b" z_param_id="c" width="100" height="100"/>
<XYZ_IMAGE_PARAM_JOYSTICK x_param_id="a" y_param_id="b" z_param_id="c" width="100" height="100"/>
<XY_ZOOM_SELECT_PAD x_param_id="a" y_param_id="b" x_zoom_param_id="c" width="100" height="100"/>)"));
    auto* pad = First<CParamScratchPad>();
    auto* joystick = First<CGUIImageParamJoystick>();
    auto* selector = First<CGUIXYZoomSelector>();
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(joystick, nullptr);
    ASSERT_NE(selector, nullptr);
    struct SGesture {
        const char* name;
        std::function<void()> run;
    };
    const SGesture gestures[] = {
        {"pad drag",
         [&] {
             // Moves x and y together, 30 to the right and 40 up, so two params change within the
             // one capture.
             PadElementDrag(pad->GetMouseControl(), {10, 60}, {40, 20});
         }},
        {"pad wheel", [&] { pad->GetMouseControl().OnMouseWheel(PadTest::CPadTestWheelEvent()); }},
        {"pad key", [&] { PadElementKey(pad->GetKeyboardControl(), GUI::kKeyUp); }},
        {"pad reset",
         [&] {
             // The press and the release of the right button together make up this one gesture.
             pad->GetMouseControl().OnRightButtonDown(PadTest::CPadTestMouseEvent({5, 5}));
             pad->GetMouseControl().OnRightButtonUp(PadTest::CPadTestMouseEvent({5, 5}));
         }},
        {"joystick drag",
         [&] {
             PadElementDrag(joystick->GetMouseControl(), {50, 50}, {70, 30});
         }},
        {"joystick wheel", [&] { joystick->GetMouseControl().OnMouseWheel(PadTest::CPadTestWheelEvent()); }},
        {"joystick key", [&] { PadElementKey(joystick->GetKeyboardControl(), GUI::kKeyRight); }},
        {"selection",
         [&] {
             // Spans a selection 50 wide and 60 high, sent to the selector's own user mouse
             // target.
             PadElementDrag(selector->GetUserMouseTarget(), {10, 10}, {60, 70});
         }},
    };
    for (const SGesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // New counters for each gesture, attached before it runs, so every count covers one
        // gesture only.
        OrvikTest::CEventCounter begins(data.GetBeginCaptureEvent());
        OrvikTest::CEventCounter ends(data.GetEndCaptureEvent());
        gesture.run();
        // A count of 2 or more would mean that the params' own captures came through one by one,
        // and 0 that the gesture went unreported.
        EXPECT_EQ(begins.count, 1);
        EXPECT_EQ(ends.count, 1);
        // The capture has to be closed again here, or the next gesture would start inside it.
        EXPECT_FALSE(data.IsCapturing());
    }
}

} // namespace
