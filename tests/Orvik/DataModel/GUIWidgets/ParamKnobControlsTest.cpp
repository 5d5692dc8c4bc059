// Tests of the knob's mouse and keyboard controls over one param control, driven by synthetic
// events in tables: a script of events -> the position it leaves, the captures it began and ended,
// and whether the widget showed as pushed.
#include "Orvik/DataModel/GUIWidgets/ParamKnobKeyboardControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamKnobMouseControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/Win32Events.h"

#include "Orvik/DataModel/EventCounter.h"

#include "ScratchPadTestFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

using Orvik::Core::C2DPoint;
using Orvik::DataModel::Controls::CParamControl;
using Orvik::DataModel::GUIWidgets::CParamKnobKeyboardControl;
using Orvik::DataModel::GUIWidgets::CParamKnobMouseControl;
using Orvik::DataModel::GUIWidgets::CPushableWidgetState;
using SkinWidgetsTest::CPadKeyEvent;
using SkinWidgetsTest::CPadMouseEvent;
using SkinWidgetsTest::CPadWheelEvent;
using SkinWidgetsTest::DescribePadParam;
using SkinWidgetsTest::SPadModifiers;
namespace KnobObjects = Orvik::DataModel::Objects;
namespace KnobGUI = Orvik::GUI;

namespace {

constexpr SPadModifiers kKnobNoKeys{};
// The first flag is Shift and the second Alt, given by position. Swapping them would turn the fine
// drags below into resets.
constexpr SPadModifiers kKnobShift{true, false};
constexpr SPadModifiers kKnobAlt{false, true};

// A float param over [0, 1] (default 0.5) at 0, so that its value is its position, with its control,
// a widget of 60 x 60 outside any window with its pushable state, and both knob controls on them.
class CKnobRig {
public:
    // The members are already built when this body runs, so the control and the counters are
    // attached before the param gets its range and value.
    CKnobRig() {
        // The last two arguments are the default and then the starting value. They differ so that
        // a reset, which lands on 0.5, can't be mistaken for a param still at 0.
        DescribePadParam(param, KnobObjects::kParamTypeFloat, 0.0f, 1.0f, 0.5f, 0.0f);
        widget.SetSize({60, 60});
    }

    // Left down at `from`, a drag through each point, left up at the last, all with `keys`.
    void Drag(const C2DPoint& from, const std::vector<C2DPoint>& through, SPadModifiers keys = kKnobNoKeys) {
        mouse.OnLeftButtonDown(CPadMouseEvent(from, keys));
        for (const C2DPoint& point : through)
            mouse.OnMouseDrag(CPadMouseEvent(point, keys));
        // With no points the release falls at `from`, since back() on an empty vector is
        // undefined.
        mouse.OnLeftButtonUp(CPadMouseEvent(through.empty() ? from : through.back(), keys));
    }
    // One call is one wheel event however many notches it carries, so it counts as one gesture.
    // Negative notches turn back.
    void Wheel(int notches, SPadModifiers keys = kKnobNoKeys) { mouse.OnMouseWheel(CPadWheelEvent(notches, keys)); }
    // The key pressed `repeat` times over and released.
    void Key(int key, int repeat = 1, SPadModifiers keys = kKnobNoKeys) {
        // The repeat count travels inside a single key-down event. Held-key auto-repeat, which is
        // several key-downs before one release, has to be sent by hand.
        keyboard.OnKeyDown(CPadKeyEvent::Key(key, repeat, keys));
        keyboard.OnKeyUp(CPadKeyEvent::Key(key, 1, keys));
    }
    // The character typed; its release comes, as from the platform, as a key of no character.
    void Character(char character, int repeat = 1) {
        keyboard.OnKeyDown(CPadKeyEvent::Character(character, repeat));
        keyboard.OnKeyUp(CPadKeyEvent::Key(KnobGUI::kKeyOther));
    }
    float Position() const { return control.GetPosition(); }

    // Declaration order matters from here on: members are built top to bottom and destroyed bottom
    // to top, so whatever refers to the param, the control, the widget or the state is built after
    // it and gone before it.
    KnobObjects::CCaptureParam param;
    CParamControl control{param};
    KnobGUI::LightWidgets::CTextLightWidget widget{false};
    CPushableWidgetState state{widget};
    // A null next target ends the chain here. Tests of forwarding build a second control on the
    // same rig with a target of their own.
    CParamKnobMouseControl mouse{nullptr, widget, state, control};
    CParamKnobKeyboardControl keyboard{nullptr, widget, control};
    // The counters listen to the param, not to a control, so they count captures begun by the
    // mouse and by the keyboard alike.
    OrvikTest::CEventCounter begins{param.GetBeginCaptureEvent()};
    OrvikTest::CEventCounter ends{param.GetEndCaptureEvent()};
    // Whether the state showed the widget pushed at some time.
    bool wasPushed = false;
    // The lambda holds `this`, so a rig must stay where it was built; pass it by reference. It
    // also writes wasPushed, which is therefore declared above it.
    OrvikTest::CEventCounter stateChanges{
        state.GetValueChangedEvent(), [this] {
            // Or-ing with the old value latches the flag, so a push that is over by the end of the
            // script still counts.
            wasPushed = wasPushed || state.GetValue() == Orvik::DataModel::GUIWidgets::PushableWidget::kStatePushed;
        }};
};

// A script of events on a fresh rig and what it must leave.
struct SKnobCase {
    const char* name;
    // Runs once on a rig that starts at 0 with no capture. It may change the controls' settings
    // first and may hold expectations of its own.
    std::function<void(CKnobRig&)> events;
    // Compared with the control's position, not with the param's value; the two part once the
    // control is reversed.
    float position;
    int begins;
    int ends;
    bool pushed; // shown pushed at some time
};

// Each row gets a new rig, so counts start at zero and no setting leaks from one row into the
// next. The trace names the row in a failure.
void RunKnobCases(const std::vector<SKnobCase>& cases) {
    for (const SKnobCase& row : cases) {
        SCOPED_TRACE(row.name);
        CKnobRig rig;
        row.events(rig);
        // The tolerance absorbs float rounding yet still tells a fine step of 1/600, about
        // 0.00167, from no step at all.
        EXPECT_NEAR(rig.Position(), row.position, 1e-5f);
        EXPECT_EQ(rig.begins.count, row.begins);
        EXPECT_EQ(rig.ends.count, row.ends);
        EXPECT_EQ(rig.wasPushed, row.pushed);
        EXPECT_FALSE(rig.state.IsPushed()) << "never left pushed";
        // A capture must be open just when one more was begun than ended. The rows in these tables
        // balance, so the param must be free after each script.
        EXPECT_EQ(rig.param.IsCapturing(), row.begins > row.ends);
    }
}

} // namespace

// Unless a row changes the pixel range, 60 pixels cover the whole range, so a move of n pixels is
// worth n/60. A press begins the capture and the pushed look even when the value then doesn't
// move.
TEST(ParamKnobMouseControl, DragScriptsMoveTheParamInsideOnePushedCapture) {
    RunKnobCases({
        {"60 px up from 0",
         [](CKnobRig& rig) {
             // Up means a falling y: 70 to 40 is 30 pixels, or 0.5, and 70 to 10 is 60 pixels, or
             // 1.
             rig.Drag({10, 70}, {{10, 40}, {10, 10}});
         },
         1.0f, 1, 1, true},
        {"60 px up with Shift: a tenth",
         [](CKnobRig& rig) {
             // The default fine ratio divides the rate by ten: 60/60/10 = 0.1.
             rig.Drag({10, 70}, {{10, 10}}, kKnobShift);
         },
         0.1f, 1, 1, true},
        {"each step from the start",
         [](CKnobRig& rig) {
             // The last point lies 15 pixels above the press, and 15/60 = 0.25, although the point
             // before it had reached 1.
             rig.Drag({10, 70}, {{10, 10}, {10, 55}});
         },
         0.25f, 1, 1, true},
        {"down and off the range clamps",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.5f);
             // 190 pixels down is about -3.17 of the range, so 0.5 would become -2.67 and is held
             // at 0.
             rig.Drag({10, 10}, {{10, 200}});
         },
         0.0f, 1, 1, true},
        {"sideways moves a vertical knob nowhere",
         [](CKnobRig& rig) {
             // Only y counts by default: the 40 pixels in x add nothing, while the capture and the
             // pushed look still happen.
             rig.Drag({10, 10}, {{50, 10}});
         },
         0.0f, 1, 1, true},
        {"horizontal: right increases, up nothing",
         [](CKnobRig& rig) {
             rig.mouse.SetHorizontal(true);
             // The 30 pixels to the right give 30/60 = 0.5; the 50 pixels up that follow are
             // ignored in this mode.
             rig.Drag({10, 50}, {{40, 50}, {40, 0}});
         },
         0.5f, 1, 1, true},
        {"pixel range 120",
         [](CKnobRig& rig) {
             rig.mouse.SetPixelRange(120);
             // Twice the pixel range halves the rate: 60/120 = 0.5.
             rig.Drag({10, 70}, {{10, 10}});
         },
         0.5f, 1, 1, true},
        {"pixel range 0 changes nothing",
         [](CKnobRig& rig) {
             // A range of 0 can't be divided by, so the drag must leave 0.3 as it is, while the
             // gesture itself still begins and ends.
             rig.mouse.SetPixelRange(0);
             rig.param.SetValue(0.3f);
             rig.Drag({10, 70}, {{10, 10}, {10, 90}});
         },
         0.3f, 1, 1, true},
        {"pixel range -1 turns round: a pixel down is the whole range",
         [](CKnobRig& rig) {
             rig.mouse.SetPixelRange(-1);
             // One pixel down is -1 upwards, and -1 / -1 = 1, the whole range.
             rig.Drag({10, 10}, {{10, 11}});
         },
         1.0f, 1, 1, true},
        {"pixel range INT_MAX barely moves",
         [](CKnobRig& rig) {
             rig.mouse.SetPixelRange(INT_MAX);
             // 60/INT_MAX is about 0.00000003, well inside the tolerance around 0.
             rig.Drag({10, 70}, {{10, 10}});
         },
         0.0f, 1, 1, true},
        {"fine ratio 0 acts as 1",
         [](CKnobRig& rig) {
             rig.control.SetFineRatio(0);
             // A ratio of 1 makes Shift change nothing: 30/60 = 0.5, the same as a drag without
             // it.
             rig.Drag({10, 70}, {{10, 40}}, kKnobShift);
         },
         0.5f, 1, 1, true},
        {"fine ratio 4",
         [](CKnobRig& rig) {
             rig.control.SetFineRatio(4);
             // 60/60/4 = 0.25, so the ratio belongs to the param control and the mouse control
             // follows it.
             rig.Drag({10, 70}, {{10, 10}}, kKnobShift);
         },
         0.25f, 1, 1, true},
        {"from one end of the int range to the other",
         [](CKnobRig& rig) {
             // The distance is 4294967295 pixels, more than a 32-bit int holds. Subtracting in int
             // would overflow, so this row needs a wider type before the clamp to 1.
             rig.Drag({10, INT_MAX}, {{10, INT_MIN}});
         },
         1.0f, 1, 1, true},
        {"drag events without a press",
         [](CKnobRig& rig) {
             // Without a press there is no starting point to measure from, so the event must begin
             // no capture and move nothing.
             rig.mouse.OnMouseDrag(CPadMouseEvent({10, 0}));
         },
         0.0f, 0, 0, false},
    });
}

// One drag crosses from the whole rate to the fine one and back. At each change the drag must
// start measuring again from the present pointer and position, or the pixels already covered would
// be valued at the new rate.
TEST(ParamKnobMouseControl, ShiftInMidDragChangesTheRateFromThereWithoutAJump) {
    CKnobRig rig;
    rig.mouse.OnLeftButtonDown(CPadMouseEvent({10, 70}));
    rig.mouse.OnMouseDrag(CPadMouseEvent({10, 40}));
    EXPECT_NEAR(rig.Position(), 0.5f, 1e-5f);
    EXPECT_TRUE(rig.state.IsPushed());
    // Valued afresh at the fine rate, the 30 pixels so far would give 0.05, and the knob would
    // drop from 0.5.
    rig.mouse.OnMouseDrag(CPadMouseEvent({10, 40}, kKnobShift)); // Shift pressed, pointer still
    EXPECT_NEAR(rig.Position(), 0.5f, 1e-5f) << "no jump";
    // 30/60/10 = 0.05 on top of 0.5.
    rig.mouse.OnMouseDrag(CPadMouseEvent({10, 10}, kKnobShift));
    EXPECT_NEAR(rig.Position(), 0.55f, 1e-5f) << "30 pixels at a tenth of the rate";
    // Counted from the press at the whole rate, these 60 pixels would give 1 instead of 0.55.
    rig.mouse.OnMouseDrag(CPadMouseEvent({10, 10}));
    EXPECT_NEAR(rig.Position(), 0.55f, 1e-5f) << "no jump at the release of Shift either";
    // Six pixels at the whole rate: 6/60 = 0.1, added to 0.55.
    rig.mouse.OnMouseDrag(CPadMouseEvent({10, 4}));
    EXPECT_NEAR(rig.Position(), 0.65f, 1e-5f) << "the whole rate again from 0.55";
    rig.mouse.OnLeftButtonUp(CPadMouseEvent({10, 4}));
    EXPECT_FALSE(rig.mouse.IsDragging());
    EXPECT_FALSE(rig.state.IsPushed());
    EXPECT_FALSE(rig.control.IsFineMode());
    // Changing the rate must not split the gesture: the whole drag stays one capture.
    EXPECT_EQ(rig.begins.count, 1);
    EXPECT_EQ(rig.ends.count, 1);
}

// Both resets go to the default of 0.5 inside a capture and never show the widget pushed, but they
// end the capture at different times: Alt-click at the press, the right button at its release.
TEST(ParamKnobMouseControl, AltClickAndTheRightButtonResetInsideOneCapture) {
    RunKnobCases({
        {"Alt-click resets and starts no drag",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.2f);
             rig.mouse.OnLeftButtonDown(CPadMouseEvent({10, 70}, kKnobAlt));
             EXPECT_FALSE(rig.param.IsCapturing()) << "ended at the press";
             EXPECT_FALSE(rig.mouse.IsDragging());
             // Had the press started a drag, these 60 pixels, even at the fine rate, would move
             // the param off 0.5.
             rig.mouse.OnMouseDrag(CPadMouseEvent({10, 10}, kKnobAlt));
             rig.mouse.OnLeftButtonUp(CPadMouseEvent({10, 10}, kKnobAlt));
         },
         0.5f, 1, 1, false},
        {"the right button holds the capture until its release",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.9f);
             rig.mouse.OnRightButtonDown(CPadMouseEvent({10, 10}));
             // The reset has happened at the press already; the release only closes the capture.
             EXPECT_FLOAT_EQ(rig.param.GetValue(), 0.5f);
             EXPECT_TRUE(rig.param.IsCapturing());
             rig.mouse.OnRightButtonUp(CPadMouseEvent({10, 10}));
         },
         0.5f, 1, 1, false},
        {"a disabled control resets nothing",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.9f);
             rig.control.SetEnabled(false);
             // Both gestures still begin and end a capture, hence the counts of 2, and the drag
             // shows the widget pushed. Only the value is kept, at 0.9.
             rig.mouse.OnLeftButtonDown(CPadMouseEvent({10, 70}, kKnobAlt));
             rig.Drag({10, 70}, {{10, 10}});
         },
         0.9f, 2, 2, true},
    });
}

// On a continuous param a notch is worth one pixel of the drag's range; on a param with a
// positions count it is the distance between two positions. Shift divides either by the fine
// ratio. A turn has no release, so its capture begins and ends within the one event.
TEST(ParamKnobMouseControl, EachWheelTurnIsAGestureOfOnePositionOrOnePixelOfTheRange) {
    RunKnobCases({
        {"a notch: 1/60", [](CKnobRig& rig) { rig.Wheel(1); }, 1.0f / 60.0f, 1, 1, false},
        {"a notch with Shift: 1/600", [](CKnobRig& rig) { rig.Wheel(1, kKnobShift); }, 1.0f / 600.0f, 1, 1, false},
        {"three notches back from the middle",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.5f);
             // 0.5 - 3/60 = 0.45.
             rig.Wheel(-3);
         },
         0.45f, 1, 1, false},
        {"two turns, two gestures",
         [](CKnobRig& rig) {
             rig.Wheel(6);
             // 6/60 is added twice, giving 0.2. The turns are not merged into one capture.
             rig.Wheel(6);
         },
         0.2f, 2, 2, false},
        {"pixel range 30",
         [](CKnobRig& rig) {
             rig.mouse.SetPixelRange(30);
             // The pixel range that sets the drag's rate sets the wheel's too: 3/30 = 0.1.
             rig.Wheel(3);
         },
         0.1f, 1, 1, false},
        {"pixel range 0 on a continuous param",
         [](CKnobRig& rig) {
             rig.mouse.SetPixelRange(0);
             // A pixel of an empty range is worth nothing, so the turn is an empty gesture:
             // captured, with no move.
             rig.Wheel(5);
         },
         0.0f, 1, 1, false},
        {"32767 notches", [](CKnobRig& rig) { rig.Wheel(32767); }, 1.0f, 1, 1, false},
        {"-32767 notches",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.5f);
             rig.Wheel(-32767);
         },
         0.0f, 1, 1, false},
        {"5 positions: a notch is one position, the pixel range aside",
         [](CKnobRig& rig) {
             rig.control.SetPositionsCount(5);
             rig.mouse.SetPixelRange(0);
             // Five positions have four gaps, so one notch is 1/4 = 0.25. The pixel range of 0
             // shows that it plays no part here.
             rig.Wheel(1);
         },
         0.25f, 1, 1, false},
        {"5 positions with Shift: the finer positions",
         [](CKnobRig& rig) {
             rig.control.SetPositionsCount(5);
             // 0.25/10 = 0.025, which lies between two of the five positions: fine mode must not
             // snap back to quarters.
             rig.Wheel(1, kKnobShift);
         },
         0.025f, 1, 1, false},
        {"5 positions, 32767 notches back",
         [](CKnobRig& rig) {
             rig.control.SetPositionsCount(5);
             rig.param.SetValue(0.5f);
             // Even at 0.025 a notch this is about -819 ranges, so the result is held at 0.
             rig.Wheel(-32767, kKnobShift);
         },
         0.0f, 1, 1, false},
    });
}

// The control acts on an event and also hands it on, so a next target must see each one exactly
// once, whether or not it changed the param.
TEST(ParamKnobMouseControl, FineModeIsOffAfterAWheelTurnAndEveryEventGoesOn) {
    struct CCountingTarget : KnobGUI::CMouseTarget {
        void OnLeftButtonDown(const KnobGUI::IMouseEvent&) override { ++count; }
        void OnLeftButtonUp(const KnobGUI::IMouseEvent&) override { ++count; }
        // No double click is sent below, so this override adds nothing to the expected count.
        void OnLeftDoubleClick(const KnobGUI::IMouseEvent&) override { ++count; }
        void OnRightButtonDown(const KnobGUI::IMouseEvent&) override { ++count; }
        void OnRightButtonUp(const KnobGUI::IMouseEvent&) override { ++count; }
        void OnMouseDrag(const KnobGUI::IMouseEvent&) override { ++count; }
        void OnMouseWheel(const KnobGUI::IMouseWheelEvent&) override { ++count; }
        int count = 0;
    } next;
    CKnobRig rig;
    // It shares the rig's widget, state and control but takes `next` as its next target, which is
    // declared first and so outlives it.
    CParamKnobMouseControl mouse(&next, rig.widget, rig.state, rig.control);
    mouse.OnMouseWheel(CPadWheelEvent(1, kKnobShift));
    // A wheel turn has no later event that could clear fine mode, so the control must clear it
    // before returning.
    EXPECT_FALSE(rig.control.IsFineMode());
    mouse.OnLeftButtonDown(CPadMouseEvent({0, 0}, kKnobShift));
    EXPECT_TRUE(rig.control.IsFineMode()) << "Shift held from the press";
    mouse.OnMouseDrag(CPadMouseEvent({0, 0}));
    mouse.OnLeftButtonUp(CPadMouseEvent({0, 0}));
    mouse.OnRightButtonDown(CPadMouseEvent({0, 0}));
    mouse.OnRightButtonUp(CPadMouseEvent({0, 0}));
    // The wheel, left down, drag, left up, right down and right up make 6.
    EXPECT_EQ(next.count, 6);
    EXPECT_EQ(mouse.GetPixelRange(), CParamKnobMouseControl::kDefaultPixelRange);
    EXPECT_FALSE(mouse.IsHorizontal());
}

// A continuous param moves 1/60 a step by default, a param with positions moves one gap. Page keys
// take five steps, Shift a tenth, and the repeat count multiplies the result before the clamp.
TEST(ParamKnobKeyboardControl, KeysStepByOnePositionOrOneStepOfTheRangeTimesTheRepeatCount) {
    // Five positions make a step of 1/4 = 0.25.
    const auto quantised = [](CKnobRig& rig) { rig.control.SetPositionsCount(5); };
    RunKnobCases({
        {"Up: 1/60", [](CKnobRig& rig) { rig.Key(KnobGUI::kKeyUp); }, 1.0f / 60.0f, 1, 1, false},
        {"Right with Shift: 1/600", [](CKnobRig& rig) { rig.Key(KnobGUI::kKeyRight, 1, kKnobShift); }, 1.0f / 600.0f, 1,
         1, false},
        {"Down three from the middle",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.5f);
             rig.Key(KnobGUI::kKeyDown, 3);
         },
         0.45f, 1, 1, false},
        {"Page Up: five steps", [](CKnobRig& rig) { rig.Key(KnobGUI::kKeyPageUp); }, 5.0f / 60.0f, 1, 1, false},
        {"10 steps per range",
         [](CKnobRig& rig) {
             rig.keyboard.SetStepsPerRange(10);
             // Two repeats of 1/10 make 0.2.
             rig.Key(KnobGUI::kKeyUp, 2);
         },
         0.2f, 1, 1, false},
        {"0 steps per range",
         [](CKnobRig& rig) {
             rig.keyboard.SetStepsPerRange(0);
             // No steps per range must mean no move rather than a division by zero; the key still
             // begins and ends a capture.
             rig.Key(KnobGUI::kKeyPageUp);
         },
         0.0f, 1, 1, false},
        {"5 positions: Up one position",
         [quantised](CKnobRig& rig) {
             quantised(rig);
             rig.Key(KnobGUI::kKeyUp);
         },
         0.25f, 1, 1, false},
        {"5 positions: Page Up clamps 1.25",
         [quantised](CKnobRig& rig) {
             quantised(rig);
             rig.Key(KnobGUI::kKeyPageUp);
         },
         1.0f, 1, 1, false},
        {"5 positions: Left from the middle",
         [quantised](CKnobRig& rig) {
             quantised(rig);
             rig.param.SetValue(0.5f);
             rig.Key(KnobGUI::kKeyLeft);
         },
         0.25f, 1, 1, false},
        {"5 positions with Shift: a tenth",
         [quantised](CKnobRig& rig) {
             quantised(rig);
             rig.Key(KnobGUI::kKeyUp, 1, kKnobShift);
         },
         0.025f, 1, 1, false},
        {"5 positions with Shift: a page of a tenth",
         [quantised](CKnobRig& rig) {
             quantised(rig);
             // Five steps of 0.25/10 = 0.025 make 0.125.
             rig.Key(KnobGUI::kKeyPageUp, 1, kKnobShift);
         },
         0.125f, 1, 1, false},
        {"repeat 65535 up", [](CKnobRig& rig) { rig.Key(KnobGUI::kKeyPageUp, 65535); }, 1.0f, 1, 1, false},
        {"repeat 65535 down",
         [quantised](CKnobRig& rig) {
             quantised(rig);
             rig.param.SetValue(0.5f);
             // 65535 * 5 * 0.025 is over 8000 ranges, so the position ends at 0.
             rig.Key(KnobGUI::kKeyPageDown, 65535, kKnobShift);
         },
         0.0f, 1, 1, false},
        {"plus two", [](CKnobRig& rig) { rig.Character('+', 2); }, 2.0f / 60.0f, 1, 1, false},
        {"minus from the middle",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.5f);
             // 0.5 - 6/60 = 0.4.
             rig.Character('-', 6);
         },
         0.4f, 1, 1, false},
        {"D resets without a capture",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.2f);
             // Unlike the mouse resets, this one leaves both capture counts at 0.
             rig.Character('D');
         },
         0.5f, 0, 0, false},
        {"d too",
         [](CKnobRig& rig) {
             rig.param.SetValue(0.2f);
             rig.Character('d');
         },
         0.5f, 0, 0, false},
        {"other characters and keys do nothing",
         [](CKnobRig& rig) {
             // Neither a character without a meaning here nor a key such as Space may begin a
             // capture, so the counts stay 0.
             rig.Character('x');
             rig.Key(KnobGUI::kKeySpace);
             rig.Key(KnobGUI::kKeyOther);
         },
         0.0f, 0, 0, false},
    });
}

// On a reversed control the arrows and pages move the position, so Up lowers the value: position
// 0.5 goes to 0.75 and the value to 0.25. "+" raises the value itself, which takes the position
// down.
TEST(ParamKnobKeyboardControl, PlusAndMinusFollowTheReversedFlagTheArrowsAndPagesDoNot) {
    struct SRow {
        char character; // or 0 for the key
        int key;
        float value; // from 0.5
    };
    const SRow rows[] = {
        {'+', 0, 0.75f},
        {'-', 0, 0.25f},
        {0, KnobGUI::kKeyUp, 0.25f},
        {0, KnobGUI::kKeyRight, 0.25f},
        {0, KnobGUI::kKeyDown, 0.75f},
        {0, KnobGUI::kKeyPageUp, 0.0f},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.character != 0 ? std::string(1, row.character) : std::to_string(row.key));
        CKnobRig rig;
        // Steps of 0.25 are exact in float, so the values can be compared closely.
        rig.control.SetPositionsCount(5);
        rig.control.SetReversed(true);
        rig.param.SetValue(0.5f);
        if (row.character != 0)
            rig.Character(row.character);
        else
            rig.Key(row.key);
        // The value is checked instead of the position, since it is what sets "+" apart from Up.
        // Page Up asks for 0.5 + 1.25, is held at position 1 and so gives the value 0.
        EXPECT_FLOAT_EQ(rig.param.GetValue(), row.value) << "a reversed position is 1 - value";
    }
}

TEST(ParamKnobKeyboardControl, AKeysCaptureEndsAtTheReleaseOfAWantedKeyOrWhenTheFocusGoes) {
    CKnobRig rig;
    rig.keyboard.OnKeyDown(CPadKeyEvent::Key(KnobGUI::kKeyUp));
    // A second key-down without a release must join the open capture, or the count of begins below
    // would be 2.
    rig.keyboard.OnKeyDown(CPadKeyEvent::Key(KnobGUI::kKeyUp)); // auto-repeat
    rig.keyboard.OnKeyUp(CPadKeyEvent::Key(KnobGUI::kKeyOther));
    EXPECT_TRUE(rig.param.IsCapturing()) << "another key's release";
    rig.keyboard.OnKeyUp(CPadKeyEvent::Key(KnobGUI::kKeyUp));
    EXPECT_FALSE(rig.param.IsCapturing());
    EXPECT_EQ(rig.begins.count, 1);

    // Shift held over "+": its release is wanted and ends the gesture with fine mode.
    rig.keyboard.OnKeyDown(CPadKeyEvent::Key(KnobGUI::kKeyShift, 1, kKnobShift));
    EXPECT_TRUE(rig.control.IsFineMode());
    EXPECT_FALSE(rig.param.IsCapturing()) << "Shift alone begins nothing";
    rig.keyboard.OnKeyDown(CPadKeyEvent(KnobGUI::kKeyCharacter, '+', 1, kKnobShift));
    // This release carries no Shift modifier, so it has to end both the capture and fine mode.
    rig.keyboard.OnKeyUp(CPadKeyEvent::Key(KnobGUI::kKeyShift));
    EXPECT_FALSE(rig.param.IsCapturing());
    EXPECT_FALSE(rig.control.IsFineMode());

    // Focus lost with the key still down: no release will come.
    rig.keyboard.OnKeyDown(CPadKeyEvent::Key(KnobGUI::kKeyPageDown));
    EXPECT_TRUE(rig.param.IsCapturing());
    rig.keyboard.OnKillFocus(KnobGUI::Private::CDummyEvent());
    EXPECT_FALSE(rig.param.IsCapturing());
    // The arrow, the "+" and Page Down make three gestures, each ended in a different way.
    EXPECT_EQ(rig.begins.count, 3);
    EXPECT_EQ(rig.ends.count, 3);
}

// The release of a typed character doesn't say which character it was, so while "+" or "-" holds a
// capture any release has to end it. WantsKey must answer yes to any key for that time, or the
// release would not be delivered.
TEST(ParamKnobKeyboardControl, TheReleaseOfAnyKeyEndsTheCaptureThatPlusOrMinusBegan) {
    CKnobRig rig;
    rig.keyboard.OnKeyDown(CPadKeyEvent::Character('-'));
    EXPECT_TRUE(rig.param.IsCapturing());
    EXPECT_TRUE(rig.keyboard.WantsKey(CPadKeyEvent::Key(KnobGUI::kKeyOther))) << "so that the release comes";
    // The character's own release: no character, no wanted key.
    rig.keyboard.OnKeyUp(CPadKeyEvent::Key(KnobGUI::kKeyOther));
    EXPECT_FALSE(rig.param.IsCapturing()) << "the user has finished the gesture";
    // The wider answer must go with the capture, or the control would keep claiming keys that it
    // has no use for.
    EXPECT_FALSE(rig.keyboard.WantsKey(CPadKeyEvent::Key(KnobGUI::kKeyOther)));

    // An arrow's capture is no character's: another key's release leaves it.
    rig.keyboard.OnKeyDown(CPadKeyEvent::Key(KnobGUI::kKeyUp));
    rig.keyboard.OnKeyUp(CPadKeyEvent::Key(KnobGUI::kKeyOther));
    EXPECT_TRUE(rig.param.IsCapturing());
    // "+" typed while the arrow is held joins its gesture and ends it at its release.
    rig.keyboard.OnKeyDown(CPadKeyEvent::Character('+'));
    // The same release that left the arrow's capture open now ends it, because "+" has joined.
    rig.keyboard.OnKeyUp(CPadKeyEvent::Key(KnobGUI::kKeyOther));
    EXPECT_FALSE(rig.param.IsCapturing());
    // One capture for "-" and one shared by the arrow and "+".
    EXPECT_EQ(rig.begins.count, 2);
    EXPECT_EQ(rig.ends.count, 2);
}

// Mouse and keyboard share one param, so the keyboard control must remember whether the open
// capture is its own and end no other.
TEST(ParamKnobKeyboardControl, LosingTheFocusLeavesAMouseGestureAlone) {
    CKnobRig rig;
    rig.mouse.OnLeftButtonDown(CPadMouseEvent({10, 70}));
    rig.keyboard.OnKillFocus(KnobGUI::Private::CDummyEvent());
    EXPECT_TRUE(rig.param.IsCapturing()) << "the keyboard began nothing";
    // The drag goes on after the focus is lost: 30/60 = 0.5.
    rig.mouse.OnMouseDrag(CPadMouseEvent({10, 40}));
    rig.mouse.OnLeftButtonUp(CPadMouseEvent({10, 40}));
    EXPECT_FALSE(rig.param.IsCapturing());
    EXPECT_NEAR(rig.Position(), 0.5f, 1e-5f);
}

TEST(ParamKnobKeyboardControl, WantsItsCharactersShiftTheArrowsAndPagesElseAsksTheNextTarget) {
    // Wants Space alone, a key the knob doesn't use, so a yes for it can only come from this
    // target.
    struct CSpaceTarget : KnobGUI::CKeyboardTarget {
        bool WantsKey(const KnobGUI::IKeyEvent& event) override { return event.GetKey() == KnobGUI::kKeySpace; }
    } next;
    CKnobRig rig;
    CParamKnobKeyboardControl keyboard(&next, rig.widget, rig.control);
    for (const char character : {'+', '-', 'D', 'E', 'd', 'e'})
        EXPECT_TRUE(keyboard.WantsKey(CPadKeyEvent::Character(character))) << character;
    // "=" is not taken for "+", and an event without a character is not wanted.
    for (const char character : {'x', '*', '=', '\0'})
        EXPECT_FALSE(keyboard.WantsKey(CPadKeyEvent::Character(character))) << character;
    for (const int key : {KnobGUI::kKeyShift, KnobGUI::kKeyUp, KnobGUI::kKeyDown, KnobGUI::kKeyLeft, KnobGUI::kKeyRight,
                          KnobGUI::kKeyPageUp, KnobGUI::kKeyPageDown})
        EXPECT_TRUE(keyboard.WantsKey(CPadKeyEvent::Key(key))) << key;
    // kKeyOther is refused here because no "+" or "-" holds a capture.
    for (const int key :
         {KnobGUI::kKeyReturn, KnobGUI::kKeyTab, KnobGUI::kKeyAlt, KnobGUI::kKeyDelete, KnobGUI::kKeyOther})
        EXPECT_FALSE(keyboard.WantsKey(CPadKeyEvent::Key(key))) << key;
    EXPECT_TRUE(keyboard.WantsKey(CPadKeyEvent::Key(KnobGUI::kKeySpace))) << "the next target's answer";
    EXPECT_FALSE(rig.keyboard.WantsKey(CPadKeyEvent::Key(KnobGUI::kKeySpace))) << "none without one";
    EXPECT_EQ(rig.keyboard.GetStepsPerRange(), CParamKnobKeyboardControl::kDefaultStepsPerRange);
}
