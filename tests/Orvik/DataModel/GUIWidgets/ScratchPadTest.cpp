// Tests of the scratch pad and of its mouse and keyboard controls: the controls alone over three
// param controls, driven by synthetic events in tables (sequence of events -> values and captures),
// and the pad hosted as a user meets it, with injected drags, clicks, wheel turns and keys.
#include "Orvik/DataModel/GUIWidgets/ParamFineEditDialog.h"
#include "Orvik/DataModel/GUIWidgets/ParamScratchPad.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadKeyboardControl.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadMouseControl.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"

#include "Orvik/DataModel/EventCounter.h"

#include "ScratchPadTestFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using Orvik::Core::C2DPoint;
using Orvik::DataModel::Controls::CParamControl;
using Orvik::DataModel::GUIWidgets::CGUISysParamFineEditDialog;
using Orvik::DataModel::GUIWidgets::CParamScratchPad;
using Orvik::DataModel::GUIWidgets::CScratchPadKeyboardControl;
using Orvik::DataModel::GUIWidgets::CScratchPadMouseControl;
using SkinWidgetsTest::CPadKeyEvent;
using SkinWidgetsTest::CPadMouseEvent;
using SkinWidgetsTest::CPadWheelEvent;
using SkinWidgetsTest::DescribePadParam;
using SkinWidgetsTest::SPadModifiers;
namespace PadObjects = Orvik::DataModel::Objects;
namespace PadGUI = Orvik::GUI;

namespace {

// One param's begin and end captures.
struct SPadCaptureLog {
    // Begins and ends are counted apart, so a capture that was begun but left open shows up as two
    // unequal counts.
    explicit SPadCaptureLog(PadObjects::CCaptureParam& param)
        : begins(param.GetBeginCaptureEvent()), ends(param.GetEndCaptureEvent()) {}
    OrvikTest::CEventCounter begins;
    OrvikTest::CEventCounter ends;
};

// Three params: x a float over [0, 100] (default 50) at 0, y a float over [-10, 10] (default 0) at
// 0, z a float over [0, 1000] (default 500) at 250, with their controls and the two input controls
// over them, as a joystick builds them, on a widget of 101 x 101 outside any window.
class CScratchPadRig {
public:
    // The body runs after the members below are built, so the controls and the capture logs are
    // already attached while the params get their descriptions and values. The rows that expect 0
    // captures therefore also show that this set-up makes none.
    CScratchPadRig() {
        DescribePadParam(x, PadObjects::kParamTypeFloat, 0.0f, 100.0f, 50.0f, 0.0f);
        DescribePadParam(y, PadObjects::kParamTypeFloat, -10.0f, 10.0f, 0.0f, 0.0f);
        DescribePadParam(z, PadObjects::kParamTypeFloat, 0.0f, 1000.0f, 500.0f, 250.0f);
        widget.SetSize({101, 101});
    }

    // The order of the members matters: C++ builds them as declared and destroys them in reverse.
    // The params come first because the controls take them by reference, and the two input
    // controls come after the widget and param controls they are given.
    PadObjects::CCaptureParam x;
    PadObjects::CCaptureParam y;
    PadObjects::CCaptureParam z;
    CParamControl xControl{x};
    CParamControl yControl{y};
    CParamControl zControl{z};
    PadGUI::LightWidgets::CTextLightWidget widget{false};
    // The mouse and keyboard controls work on the same three param controls, so state kept there,
    // such as fine mode, is common to both. The null first argument means that no further target
    // follows; other tests pass one there.
    CScratchPadMouseControl mouse{nullptr, widget, xControl, yControl, zControl};
    CScratchPadKeyboardControl keyboard{nullptr, widget, xControl, yControl, zControl};
    SPadCaptureLog xLog{x};
    SPadCaptureLog yLog{y};
    SPadCaptureLog zLog{z};
};

// A sequence of events on the rig, the values it leaves and the captures it made.
struct SPadCase {
    const char* name;
    // Runs on a freshly built rig and may also prepare it, for example by setting a pixel range or
    // a value, before it sends events.
    std::function<void(CScratchPadRig&)> events;
    float x;
    float y;
    float z;
    int xCaptures; // begun and ended, as many of each
    int yCaptures;
    int zCaptures;
};

// Builds a new rig for each row, so that a changed pixel range, a reversed control or an open
// capture cannot leak into the next row. The values get a tolerance because they come out of float
// scaling.
void RunPadCases(const std::vector<SPadCase>& cases) {
    for (const SPadCase& row : cases) {
        SCOPED_TRACE(row.name);
        CScratchPadRig rig;
        row.events(rig);
        EXPECT_NEAR(rig.x.GetValue(), row.x, 1e-3f);
        EXPECT_NEAR(rig.y.GetValue(), row.y, 1e-3f);
        EXPECT_NEAR(rig.z.GetValue(), row.z, 1e-3f);
        EXPECT_EQ(rig.xLog.begins.count, row.xCaptures);
        EXPECT_EQ(rig.xLog.ends.count, row.xCaptures);
        EXPECT_EQ(rig.yLog.begins.count, row.yCaptures);
        EXPECT_EQ(rig.yLog.ends.count, row.yCaptures);
        EXPECT_EQ(rig.zLog.begins.count, row.zCaptures);
        EXPECT_EQ(rig.zLog.ends.count, row.zCaptures);
        // Asks the params themselves as well as the counters: whatever the row did, no gesture may
        // still be open when its events are over.
        EXPECT_FALSE(rig.x.IsCapturing() || rig.y.IsCapturing() || rig.z.IsCapturing());
    }
}

// Left down at `from`, a drag through each point, left up at the last.
void PadDrag(CScratchPadRig& rig, const C2DPoint& from, const std::vector<C2DPoint>& through,
             SPadModifiers modifiers = {}) {
    // The points are absolute positions in the widget, not distances from the point before. With
    // no points the release falls on `from`, which makes a plain click.
    rig.mouse.OnLeftButtonDown(CPadMouseEvent(from, modifiers));
    for (const C2DPoint& point : through)
        rig.mouse.OnMouseDrag(CPadMouseEvent(point, modifiers));
    rig.mouse.OnLeftButtonUp(CPadMouseEvent(through.empty() ? from : through.back(), modifiers));
}

// The key-up carries the same event as the key-down, repeat count included. The release must end
// the capture without stepping again: three Downs leave y at -1.5, not at -3.
void PadKey(CScratchPadRig& rig, const CPadKeyEvent& event) {
    rig.keyboard.OnKeyDown(event);
    rig.keyboard.OnKeyUp(event);
}

} // namespace

// In these rows a press opens a capture on both x and y, even when one of them does not move, and
// z stays out of it. The expected counts are thus 1, 1, 0 wherever there was a press.
TEST(ScratchPadMouseControl, DragsMoveXAndYByTheirPixelRangesInsideOneCaptureEach) {
    const SPadModifiers shift{true, false};
    RunPadCases({
        // 20 pixels right of 40: half the x range; 10 up: a quarter of y's 20 up from the middle.
        {"right and up",
         [](CScratchPadRig& rig) {
             PadDrag(rig, {10, 50}, {{30, 40}});
         },
         50.0f, 5.0f, 250.0f, 1, 1, 0},
        {"left and down clamp",
         [](CScratchPadRig& rig) {
             // 50 pixels left would take x from 0 to -125, and 50 down would take y from 0 to -25.
             // Both stop at the ends of their ranges, 0 and -10.
             PadDrag(rig, {50, 50}, {{0, 100}});
         },
         0.0f, -10.0f, 250.0f, 1, 1, 0},
        {"each step from the start",
         [](CScratchPadRig& rig) {
             // 80 pixels ask for 200 and clamp x to 100; the next point lies 20 pixels from the
             // press and gives 50. Had the motion been added up from the clamped value, going back
             // 60 pixels would have taken off 150 and left 0.
             PadDrag(rig, {0, 50}, {{80, 50}, {20, 50}});
         },
         50.0f, 0.0f, 250.0f, 1, 1, 0},
        {"x range 0 keeps x",
         [](CScratchPadRig& rig) {
             // A range of 0 cannot be divided by, so x keeps its value. It is still captured, and
             // y moves as usual.
             rig.mouse.SetXPixelRange(0);
             PadDrag(rig, {10, 50}, {{30, 40}});
         },
         0.0f, 5.0f, 250.0f, 1, 1, 0},
        {"y range 80",
         [](CScratchPadRig& rig) {
             // 20 pixels of 80 are a quarter of y's span of 20, hence 5. At the range of 40 the
             // same drag would reach 10.
             rig.mouse.SetYPixelRange(80);
             PadDrag(rig, {10, 50}, {{10, 30}});
         },
         0.0f, 5.0f, 250.0f, 1, 1, 0},
        // Shift from the press: a tenth of the motion (the default fine ratio).
        {"fine",
         [shift](CScratchPadRig& rig) {
             // 40 pixels would normally cross the whole range of 100; a tenth of that leaves 10.
             PadDrag(rig, {0, 50}, {{40, 50}}, shift);
         },
         10.0f, 0.0f, 250.0f, 1, 1, 0},
        {"moves without a press",
         [](CScratchPadRig& rig) {
             rig.mouse.OnMouseDrag(CPadMouseEvent({40, 0}, {}));
         },
         0.0f, 0.0f, 250.0f, 0, 0, 0},
        {"a release without a press",
         [](CScratchPadRig& rig) {
             // With no capture begun there is none to end, so the release must not raise an end
             // event of its own.
             rig.mouse.OnLeftButtonUp(CPadMouseEvent({40, 0}, {}));
         },
         0.0f, 0.0f, 250.0f, 0, 0, 0},
    });
}

TEST(ScratchPadMouseControl, ShiftInMidDragRestartsTheSegmentWhereThePointerWasWithoutAJump) {
    CScratchPadRig rig;
    rig.mouse.OnLeftButtonDown(CPadMouseEvent({0, 50}, {}));
    rig.mouse.OnMouseDrag(CPadMouseEvent({20, 50}, {}));
    EXPECT_FLOAT_EQ(rig.x.GetValue(), 50.0f);
    // The change of scale starts a new segment at this point and value. If the drag were still
    // measured from the press, its 20 pixels at a tenth of the scale would give 5, and x would
    // jump down from 50.
    rig.mouse.OnMouseDrag(CPadMouseEvent({20, 50}, {true, false})); // Shift pressed, pointer still
    EXPECT_FLOAT_EQ(rig.x.GetValue(), 50.0f) << "no jump";
    rig.mouse.OnMouseDrag(CPadMouseEvent({40, 50}, {true, false}));
    EXPECT_FLOAT_EQ(rig.x.GetValue(), 55.0f) << "20 pixels at a tenth of the scale";
    // Letting go of Shift starts another segment, now at pixel 40 and value 55. The event has the
    // pointer where it was, so it changes the scale and not the value.
    rig.mouse.OnMouseDrag(CPadMouseEvent({40, 50}, {}));
    // 8 pixels of 40 are a fifth of the range: 55 + 20 = 75.
    rig.mouse.OnMouseDrag(CPadMouseEvent({48, 50}, {}));
    EXPECT_FLOAT_EQ(rig.x.GetValue(), 75.0f) << "full scale again from 55";
    rig.mouse.OnLeftButtonUp(CPadMouseEvent({48, 50}, {}));
    EXPECT_FALSE(rig.xControl.IsFineMode());
    // The new segments stay inside the gesture: the capture begun at the press runs through both
    // changes of Shift and ends once, at the release.
    EXPECT_EQ(rig.xLog.begins.count, 1);
    EXPECT_EQ(rig.xLog.ends.count, 1);
}

TEST(ScratchPadMouseControl, ResetsAndWheelStepsInsideTheirCaptures) {
    const SPadModifiers alt{false, true};
    const SPadModifiers shift{true, false};
    RunPadCases({
        {"Alt + left click",
         [alt](CScratchPadRig& rig) {
             rig.x.SetValue(10.0f);
             rig.y.SetValue(3.0f);
             // The press itself puts all three params at their defaults, 50, 0 and 500, and closes
             // their captures again, unlike the right button below, which holds them until it is
             // released.
             rig.mouse.OnLeftButtonDown(CPadMouseEvent({5, 5}, alt));
             EXPECT_FALSE(rig.x.IsCapturing()) << "ended at the press";
             // The drag that follows a reset must do nothing. 45 pixels would otherwise push x
             // from 50 to its maximum of 100, and a second capture would show in the counts.
             rig.mouse.OnMouseDrag(CPadMouseEvent({50, 5}, alt));
             rig.mouse.OnLeftButtonUp(CPadMouseEvent({50, 5}, alt));
         },
         50.0f, 0.0f, 500.0f, 1, 1, 1},
        {"right click",
         [](CScratchPadRig& rig) {
             // y already stands at its default here and still gets its capture: the reset is a
             // gesture on all three params, whether or not a value changes.
             rig.mouse.OnRightButtonDown(CPadMouseEvent({5, 5}, {}));
             EXPECT_TRUE(rig.x.IsCapturing() && rig.y.IsCapturing() && rig.z.IsCapturing());
             rig.mouse.OnRightButtonUp(CPadMouseEvent({5, 5}, {}));
         },
         50.0f, 0.0f, 500.0f, 1, 1, 1},
        // 1 / 40 of z's range per notch, a tenth of it with Shift.
        {"wheel up", [](CScratchPadRig& rig) { rig.mouse.OnMouseWheel(CPadWheelEvent(1, {})); }, 0.0f, 0.0f, 275.0f, 0,
         0, 1},
        {"wheel down two", [](CScratchPadRig& rig) { rig.mouse.OnMouseWheel(CPadWheelEvent(-2, {})); }, 0.0f, 0.0f,
         200.0f, 0, 0, 1},
        {"wheel fine", [shift](CScratchPadRig& rig) { rig.mouse.OnMouseWheel(CPadWheelEvent(1, shift)); }, 0.0f, 0.0f,
         252.5f, 0, 0, 1},
        {"wheel with range 0",
         [](CScratchPadRig& rig) {
             // With a range of 0 the notches move nothing, yet the wheel event still begins and
             // ends one capture on z.
             rig.mouse.SetZPixelRange(0);
             rig.mouse.OnMouseWheel(CPadWheelEvent(3, {}));
         },
         0.0f, 0.0f, 250.0f, 0, 0, 1},
        // An integer z over [0, 4]: one position per notch, whatever the pixel range.
        {"wheel over positions",
         [](CScratchPadRig& rig) {
             DescribePadParam(rig.z, PadObjects::kParamTypeInteger, 0.0f, 4.0f, 0.0f, 1.0f);
             // A range of 7 would make two notches worth 2 / 7 of the span of 4, about 1.1, and
             // leave z near 2. Stepping by positions takes it from 1 to 3.
             rig.mouse.SetZPixelRange(7);
             rig.mouse.OnMouseWheel(CPadWheelEvent(2, {}));
         },
         0.0f, 0.0f, 3.0f, 0, 0, 1},
        // A single position: no step (and no division by zero).
        {"wheel over one position",
         [](CScratchPadRig& rig) {
             rig.zControl.SetPositionsCount(1);
             rig.mouse.OnMouseWheel(CPadWheelEvent(1, {}));
         },
         0.0f, 0.0f, 250.0f, 0, 0, 1},
    });
}

TEST(ScratchPadMouseControl, TheWheelLeavesFineModeOffAndEveryEventGoesOn) {
    // Stands behind the mouse control and notes each event passed on to it, so that one comparison
    // checks both which events arrive and in what order.
    class CCountingTarget : public PadGUI::CMouseTarget {
    public:
        void OnLeftButtonDown(const PadGUI::IMouseEvent&) override { calls.push_back("down"); }
        void OnLeftButtonUp(const PadGUI::IMouseEvent&) override { calls.push_back("up"); }
        void OnLeftDoubleClick(const PadGUI::IMouseEvent&) override { calls.push_back("double"); }
        void OnRightButtonDown(const PadGUI::IMouseEvent&) override { calls.push_back("right down"); }
        void OnRightButtonUp(const PadGUI::IMouseEvent&) override { calls.push_back("right up"); }
        void OnMouseDrag(const PadGUI::IMouseEvent&) override { calls.push_back("drag"); }
        void OnMouseWheel(const PadGUI::IMouseWheelEvent&) override { calls.push_back("wheel"); }
        std::vector<std::string> calls;
    } next;
    CScratchPadRig rig;
    // A second mouse control over the rig's param controls, this one with a next target. The rig's
    // own mouse control gets no events in this test.
    CScratchPadMouseControl mouse(&next, rig.widget, rig.xControl, rig.yControl, rig.zControl);
    // Keeps the double click from opening a dialog; the event must reach the next target all the
    // same.
    mouse.DisableFineEdit();
    mouse.OnLeftButtonDown(CPadMouseEvent({1, 1}, {}));
    mouse.OnMouseDrag(CPadMouseEvent({2, 1}, {}));
    mouse.OnLeftButtonUp(CPadMouseEvent({2, 1}, {}));
    mouse.OnLeftDoubleClick(CPadMouseEvent({2, 1}, {}));
    mouse.OnRightButtonDown(CPadMouseEvent({2, 1}, {}));
    mouse.OnRightButtonUp(CPadMouseEvent({2, 1}, {}));
    mouse.OnMouseWheel(CPadWheelEvent(1, {true, false}));
    EXPECT_EQ(next.calls,
              (std::vector<std::string>{"down", "drag", "up", "double", "right down", "right up", "wheel"}));
    EXPECT_EQ(mouse.GetDialog(), nullptr);
    // The wheel event above came with Shift. The fine mode it needs must not outlast it, because
    // the keyboard control steps the same zControl.
    EXPECT_FALSE(rig.zControl.IsFineMode());
}

// The repeat count multiplies the step and a page key multiplies it by five, so Page Down twice
// moves y by 2 x 5 x 0.5 = 5 downwards. Left at x = 0 has nowhere to go but still makes its
// capture.
TEST(ScratchPadKeyboardControl, KeysStepTheirAxisByTheRepeatCountInsideCaptures) {
    const SPadModifiers shift{true, false};
    RunPadCases({
        // One step is 1 / 40 of the range: 2.5 of x, 0.5 of y, 25 of z.
        {"Up", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyUp)); }, 0.0f, 0.5f, 250.0f, 0, 1,
         0},
        {"Down three", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyDown, 3)); }, 0.0f, -1.5f,
         250.0f, 0, 1, 0},
        {"Right two", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyRight, 2)); }, 5.0f, 0.0f,
         250.0f, 1, 0, 0},
        {"Left", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyLeft)); }, 0.0f, 0.0f, 250.0f, 1,
         0, 0},
        {"Page Up: five steps", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyPageUp)); }, 0.0f,
         2.5f, 250.0f, 0, 1, 0},
        {"Page Down two", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyPageDown, 2)); }, 0.0f,
         -5.0f, 250.0f, 0, 1, 0},
        {"Up fine", [shift](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyUp, 1, shift)); }, 0.0f,
         0.05f, 250.0f, 0, 1, 0},
        {"plus", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Character('+', 2)); }, 0.0f, 0.0f, 300.0f, 0, 0,
         1},
        {"minus", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Character('-')); }, 0.0f, 0.0f, 225.0f, 0, 0, 1},
        // Reversed, the position runs the other way: "+" still raises the value.
        {"plus on a reversed z",
         [](CScratchPadRig& rig) {
             // A step added to the position without regard to the direction would lower z to 225,
             // which is the result expected of "-" in the next row.
             rig.zControl.SetReversed(true);
             PadKey(rig, CPadKeyEvent::Character('+'));
         },
         0.0f, 0.0f, 275.0f, 0, 0, 1},
        {"minus on a reversed z",
         [](CScratchPadRig& rig) {
             rig.zControl.SetReversed(true);
             PadKey(rig, CPadKeyEvent::Character('-'));
         },
         0.0f, 0.0f, 225.0f, 0, 0, 1},
        {"d resets all three",
         [](CScratchPadRig& rig) {
             rig.x.SetValue(1.0f);
             PadKey(rig, CPadKeyEvent::Character('d'));
         },
         50.0f, 0.0f, 500.0f, 1, 1, 1},
        {"D resets all three", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Character('D')); }, 50.0f, 0.0f,
         500.0f, 1, 1, 1},
        {"range 0 keeps y",
         [](CScratchPadRig& rig) {
             // Four steps of nothing: y stays, but the key press still opens a capture and its
             // release closes it.
             rig.keyboard.SetYPixelRange(0);
             PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyUp, 4));
         },
         0.0f, 0.0f, 250.0f, 0, 1, 0},
        // An integer y over [0, 9]: one position per key, whatever the pixel range.
        {"Up over positions",
         [](CScratchPadRig& rig) {
             DescribePadParam(rig.y, PadObjects::kParamTypeInteger, 0.0f, 9.0f, 0.0f, 4.0f);
             // At 1000 pixels two steps would be 0.018 of an integer param and could not move it.
             // Counted in positions they take y from 4 to 6.
             rig.keyboard.SetYPixelRange(1000);
             PadKey(rig, CPadKeyEvent::Key(PadGUI::kKeyUp, 2));
         },
         0.0f, 6.0f, 250.0f, 0, 1, 0},
        {"plus over one position",
         [](CScratchPadRig& rig) {
             rig.zControl.SetPositionsCount(1);
             PadKey(rig, CPadKeyEvent::Character('+'));
         },
         0.0f, 0.0f, 250.0f, 0, 0, 1},
        {"other keys", [](CScratchPadRig& rig) { PadKey(rig, CPadKeyEvent::Character('x')); }, 0.0f, 0.0f, 250.0f, 0, 0,
         0},
    });
}

TEST(ScratchPadKeyboardControl, AStepsCaptureLastsUntilTheKeyIsReleased) {
    CScratchPadRig rig;
    rig.keyboard.OnKeyDown(CPadKeyEvent::Key(PadGUI::kKeyUp, 1));
    // The second key-down arrives with the capture still open and must not begin another; it adds
    // its step of 0.5 to the first, which makes 1.
    rig.keyboard.OnKeyDown(CPadKeyEvent::Key(PadGUI::kKeyUp, 1)); // auto-repeat
    EXPECT_TRUE(rig.y.IsCapturing());
    EXPECT_FLOAT_EQ(rig.y.GetValue(), 1.0f);
    rig.keyboard.OnKeyUp(CPadKeyEvent::Key(PadGUI::kKeyOther, 1));
    EXPECT_TRUE(rig.y.IsCapturing()) << "not a key of the pad";
    rig.keyboard.OnKeyUp(CPadKeyEvent::Key(PadGUI::kKeyUp, 1));
    EXPECT_FALSE(rig.y.IsCapturing());
    EXPECT_EQ(rig.yLog.begins.count, 1);
    EXPECT_EQ(rig.yLog.ends.count, 1);
}

TEST(ScratchPadKeyboardControl, WantsItsCharactersAndTheArrowAndPageKeysElseAsksTheNextTarget) {
    // A next target that wants just the space key, which the pad does not handle itself, so a yes
    // for space can come from nowhere else.
    class CWantsSpace : public PadGUI::CKeyboardTarget {
    public:
        bool WantsKey(const PadGUI::IKeyEvent& event) override { return event.GetKey() == PadGUI::kKeySpace; }
    } next;
    CScratchPadRig rig;
    CScratchPadKeyboardControl keyboard(&next, rig.widget, rig.xControl, rig.yControl, rig.zControl);
    for (const char character : std::string("+-DEde"))
        EXPECT_TRUE(keyboard.WantsKey(CPadKeyEvent::Character(character))) << character;
    // Neighbours of the wanted characters: "=" and "_" share their keys with "+" and "-" on a US
    // keyboard, but it is the character that counts, not the key.
    for (const char character : std::string("xX=_f\n"))
        EXPECT_FALSE(keyboard.WantsKey(CPadKeyEvent::Character(character))) << character;
    // Checked by itself because a std::string made from a literal stops at the first zero
    // character, so the loop above could not contain it.
    EXPECT_FALSE(keyboard.WantsKey(CPadKeyEvent::Character('\0')));
    // Walks the key codes by number, so it relies on the arrow and page keys lying together
    // between these two. A code added among them would be expected to be wanted as well.
    for (int key = PadGUI::kKeyUp; key <= PadGUI::kKeyPageDown; ++key)
        EXPECT_TRUE(keyboard.WantsKey(CPadKeyEvent::Key(key))) << key;
    for (const int key : {PadGUI::kKeyReturn, PadGUI::kKeyAlt, PadGUI::kKeyDelete, PadGUI::kKeyOther})
        EXPECT_FALSE(keyboard.WantsKey(CPadKeyEvent::Key(key))) << key;
    EXPECT_TRUE(keyboard.WantsKey(CPadKeyEvent::Key(PadGUI::kKeySpace))) << "the next target's answer";
    EXPECT_FALSE(rig.keyboard.WantsKey(CPadKeyEvent::Key(PadGUI::kKeySpace))) << "none without one";
}

namespace {

class ScratchPad : public SkinWidgetsTest::CScratchPadFixture {
protected:
    // Keys go to the focused widget: the pad takes the focus when the mouse is over it.
    void FocusPad() { MoveTo({50, 50}); }
    static void PressPadKey(int virtualKey, int repeat = 1) {
        Platform::Desktop::KeyDown(virtualKey, repeat);
        Platform::Desktop::KeyUp(virtualKey);
        GUITest::PumpTranslatedMessages();
    }
};

} // namespace

TEST_F(ScratchPad, IsAnEmptyFocusTakingAreaWhosePixelRangesReachBothControls) {
    EXPECT_TRUE(Pad().GetAutoFocus());
    EXPECT_TRUE(Pad().IsTransparent());
    EXPECT_EQ(Pad().GetXPixelRange(), 40);
    Pad().SetXPixelRange(64);
    // Zero and negative ranges are stored as given, neither refused nor clamped; coping with them
    // is left to the controls when they step.
    Pad().SetYPixelRange(0);
    Pad().SetZPixelRange(-3);
    EXPECT_EQ(Pad().GetXPixelRange(), 64);
    EXPECT_EQ(Pad().GetYPixelRange(), 0);
    EXPECT_EQ(Pad().GetZPixelRange(), -3);
    EXPECT_EQ(Pad().GetKeyboardControl().GetXPixelRange(), 64);
    EXPECT_EQ(Pad().GetKeyboardControl().GetYPixelRange(), 0);
    EXPECT_EQ(Pad().GetKeyboardControl().GetZPixelRange(), -3);
    // The extremes of int must come back unchanged, so the range may not pass through a float or a
    // narrower type on its way.
    for (const int pixels : {INT_MIN, -1, 1, 2000000, INT_MAX}) {
        Pad().SetXPixelRange(pixels);
        EXPECT_EQ(Pad().GetXPixelRange(), pixels);
    }
    // Addresses are compared to show that the pad gives the user's input to these very controls,
    // the ones its range setters reach.
    EXPECT_EQ(&Pad().GetUserMouseTarget(), &Pad().GetMouseControl());
    EXPECT_EQ(&Pad().GetUserKeyboardTarget(), &Pad().GetKeyboardControl());
}

TEST_F(ScratchPad, TheUsersDragMovesXAndYAsOneGestureEach) {
    SPadCaptureLog xLog(param);
    SPadCaptureLog yLog(y);
    // The same distance as in the "right and up" row, 20 right and 10 up, but from another
    // starting point: x gains 20 / 40 of 100 and y 10 / 40 of 20. The fixture's `param` plays x.
    Drag({10, 60}, {30, 50});
    EXPECT_NEAR(param.GetValue(), 50.0f, 1e-3f);
    EXPECT_NEAR(y.GetValue(), 5.0f, 1e-3f);
    EXPECT_EQ(xLog.begins.count, 1);
    EXPECT_EQ(xLog.ends.count, 1);
    EXPECT_EQ(yLog.begins.count, 1);
    EXPECT_EQ(yLog.ends.count, 1);
    EXPECT_EQ(z.GetValue(), 250.0f);
}

TEST_F(ScratchPad, RightClickAndAltClickResetAllThreeEndingEveryCapture) {
    param.SetValue(10.0f);
    y.SetValue(4.0f);
    // The button calls below take no position, so the pointer has to be over the pad first.
    MoveTo({50, 50});
    Platform::Desktop::PressButton(Platform::Desktop::EButton::Right);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(param.GetValue(), 50.0f);
    EXPECT_EQ(y.GetValue(), 0.0f);
    EXPECT_EQ(z.GetValue(), 500.0f);
    EXPECT_TRUE(z.IsCapturing()) << "until the release";
    Platform::Desktop::ReleaseButton(Platform::Desktop::EButton::Right);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(param.IsCapturing() || y.IsCapturing() || z.IsCapturing());

    param.SetValue(10.0f);
    z.SetValue(1.0f);
    // Alt has to be down before the press, since it is the press that decides between a reset and
    // a drag. It is released at the end so that it does not stay held for later input.
    Platform::Desktop::KeyDown(VK_MENU);
    Press({20, 20});
    Release();
    Platform::Desktop::KeyUp(VK_MENU);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(param.GetValue(), 50.0f);
    EXPECT_EQ(z.GetValue(), 500.0f);
    EXPECT_FALSE(param.IsCapturing() || y.IsCapturing() || z.IsCapturing());
}

TEST_F(ScratchPad, WheelAndKeysReachTheFocusedPad) {
    FocusPad();
    // One notch is 1000 / 40 = 25, from 250 to 275. A wheel turn has no release to wait for, so
    // its capture must be over as soon as the event is handled.
    Platform::Desktop::TurnWheel(WHEEL_DELTA);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_NEAR(z.GetValue(), 275.0f, 1e-3f);
    EXPECT_FALSE(z.IsCapturing());
    PressPadKey(VK_UP, 2);
    EXPECT_NEAR(y.GetValue(), 1.0f, 1e-3f);
    // VK_PRIOR is Page Up: five steps of 0.5 on top of the 1 that the two Ups left.
    PressPadKey(VK_PRIOR);
    EXPECT_NEAR(y.GetValue(), 3.5f, 1e-3f);
    PressPadKey(VK_RIGHT);
    EXPECT_NEAR(param.GetValue(), 2.5f, 1e-3f);
    EXPECT_FALSE(param.IsCapturing() || y.IsCapturing());
    // A character's release reaches the pad as no character of its own: the step is a whole gesture.
    // "+" is typed with Shift: a tenth of a step.
    SPadCaptureLog zLog(z);
    Platform::Desktop::TypeText("+");
    GUITest::PumpTranslatedMessages();
    // A full step would be 25; typed with Shift it is 2.5, added to the 275 left by the wheel.
    EXPECT_NEAR(z.GetValue(), 277.5f, 1e-3f);
    EXPECT_FALSE(z.IsCapturing());
    EXPECT_EQ(zLog.begins.count, 1);
    EXPECT_EQ(zLog.ends.count, 1);
    Platform::Desktop::TypeText("d");
    GUITest::PumpTranslatedMessages();
    EXPECT_EQ(param.GetValue(), 50.0f);
    EXPECT_EQ(y.GetValue(), 0.0f);
    EXPECT_EQ(z.GetValue(), 500.0f);
}

TEST_F(ScratchPad, EOpensTheZDialogAtTheCentreAndASecondOpeningReplacesTheFirst) {
    FocusPad();
    Platform::Desktop::TypeText("e");
    GUITest::PumpTranslatedMessages();
    // The cast gives null for a missing dialog as well as for one of another type, so the
    // assertion below covers both before the pointer is used.
    auto* dialog = dynamic_cast<CGUISysParamFineEditDialog*>(Pad().GetKeyboardControl().GetDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->HasHandle());
    // The dialog is placed in screen coordinates: the window's corner, plus the margin around the
    // pad, plus 50 to the pad's middle.
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(kWindowCorner.x + kMargin + 50, kWindowCorner.y + kMargin + 50));
    EXPECT_EQ(dialog->GetParamEditBox().GetParamTextControl().GetParam(), &z);
    // The handle is kept rather than the pointer because the second opening replaces the dialog,
    // after which `dialog` must not be used.
    const HWND first = dialog->GetHandle();
    FocusPad();
    // Typed characters go to the window that has the keyboard focus, so it is put back on the
    // pad's window; otherwise the "E" could end up in the open dialog.
    SetFocus(Adapter().GetHandle());
    Platform::Desktop::PumpUntilIdle();
    Platform::Desktop::TypeText("E");
    GUITest::PumpTranslatedMessages();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(Pad().GetKeyboardControl().GetDialog(), nullptr);
}

TEST_F(ScratchPad, WithFineEditDisabledDoubleClickAndEOnlyGoOn) {
    // One call on the pad must reach both controls, which is why the double click and the key are
    // each tried and both dialogs checked.
    Pad().DisableFineEdit();
    DoubleClick({30, 30});
    FocusPad();
    Platform::Desktop::TypeText("e");
    GUITest::PumpTranslatedMessages();
    EXPECT_EQ(Pad().GetMouseControl().GetDialog(), nullptr);
    EXPECT_EQ(Pad().GetKeyboardControl().GetDialog(), nullptr);
}
