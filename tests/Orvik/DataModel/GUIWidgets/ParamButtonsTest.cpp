// Tests of the param buttons and their user control: the user's gestures on a hosted button as one
// table of scripts (each step with the captures, values and pushed flag it leaves), positions counts
// that skins may give, the keys the button takes, a push made while the widget was disabled, and the
// image button's picture as the user sees it.
#include "Orvik/DataModel/GUIWidgets/ImageParamButton.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamButton.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamToggleSwitch.h"

#include "FilmStripFixtures.h"
#include "PushWidgetScripts.h"
#include "ScratchPadTestFixture.h"

#include <gtest/gtest.h>

#include <climits>

// Its own scope: the unity build puts the widget tests in one file, and their step enums share names.
namespace ParamButtonsTestScope {

using Orvik::DataModel::GUIWidgets::CButtonUserControl;
using Orvik::DataModel::GUIWidgets::CGUIImageParamButton;
using Orvik::DataModel::GUIWidgets::CGUIInvisibleParamButton;
using PushWidgetTest::EUser;
using PushWidgetTest::SScript;
namespace ButtonGUI = Orvik::GUI;

namespace {

class ParamButtonScripts : public PushWidgetTest::TPushWidgetFixture<CGUIInvisibleParamButton>,
                           public testing::WithParamInterface<SScript> {};

using enum EUser;

// A count far beyond any skin's frames: a million positions.
constexpr int kButtonHugeCount = 1000000;

// The fixture's param runs from 0 to 100 (default 50), so a value is a hundred times its position.
const SScript kButtonScripts[] = {
    {"TwoPositionsLoopBetweenTheEnds",
     2,
     true,
     0.0f,
     {{Enter, ""}, {Click, "[ P 100 ] p"}, {Click, "[ P 0 ] p"}, {Click, "[ P 100 ] p"}, {Click, "[ P 0 ] p"}}},
    {"ThreePositionsWalkAndWrap",
     3,
     true,
     0.0f,
     {{Enter, ""}, {Click, "[ P 50 ] p"}, {Click, "[ P 100 ] p"}, {Click, "[ P 0 ] p"}}},
    {"LoopOffStopsOnTheLastPosition", 3, false, 100.0f, {{Enter, ""}, {Click, "[ P ] p"}, {Click, "[ P ] p"}}},
    {"BetweenPositionsStepsFromTheNearest", 3, true, 30.0f, {{Enter, ""}, {Click, "[ P 100 ] p"}}},
    {"AContinuousParamOnlyCaptures", -1, true, 30.0f, {{Enter, ""}, {Click, "[ P ] p"}, {Click, "[ P ] p"}}},
    {"ReleasedOutsideTheCaptureEndedOnLeaving",
     2,
     true,
     0.0f,
     {{Enter, ""}, {Press, "[ P"}, {Leave, "] p"}, {Release, ""}}},
    {"OutAndBackInStepsOnce",
     2,
     true,
     0.0f,
     {{Enter, ""}, {Press, "[ P"}, {Leave, "] p"}, {Enter, "[ P"}, {Release, "100 ] p"}}},
    {"ReleasedOutsideThenBackInDoesNothing",
     2,
     true,
     0.0f,
     {{Enter, ""}, {Press, "[ P"}, {Leave, "] p"}, {Release, ""}, {Enter, ""}, {Release, ""}}},
    {"AltClickResetsInACaptureOfItsOwn", 2, true, 100.0f, {{Enter, ""}, {AltClick, "[ 50 ]"}}},
    {"TheRightButtonResetsInACaptureHeldWhileDown",
     2,
     true,
     100.0f,
     {{Enter, ""}, {RightPress, "[ 50"}, {RightRelease, "]"}}},
    {"LowerCaseDResetsWithoutACapture", 2, true, 100.0f, {{Enter, ""}, {TypeLowerD, "50"}}},
    {"UpperCaseDIsNotTaken", 2, true, 100.0f, {{Enter, ""}, {TypeUpperD, ""}}},
    {"EnterPushesOnKeyDownAndStepsOnKeyUp", 2, true, 0.0f, {{Enter, ""}, {EnterDown, "[ P"}, {EnterUp, "100 ] p"}}},
    {"AutoRepeatStepsOnce", 3, true, 0.0f, {{Enter, ""}, {EnterDown, "[ P"}, {EnterRepeat, ""}, {EnterUp, "50 ] p"}}},
    {"ArrowAndPageKeysEachStepOnce",
     2,
     true,
     0.0f,
     {{Enter, ""},
      {UpKey, "[ P 100 ] p"},
      {DownKey, "[ P 0 ] p"},
      {LeftKey, "[ P 100 ] p"},
      {RightKey, "[ P 0 ] p"},
      {PageUpKey, "[ P 100 ] p"},
      {PageDownKey, "[ P 0 ] p"}}},
    {"ADoubleClickStepsTwice", 3, true, 0.0f, {{Enter, ""}, {DoubleClick, "[ P 50 ] p [ P 100 ] p"}}},
    {"SpaceAndTheWheelAreNotTaken", 2, true, 0.0f, {{Enter, ""}, {SpaceKey, ""}, {Wheel, ""}}},
    {"ShiftRefinesThePositionsOfAFloatParam", 2, true, 0.0f, {{Enter, ""}, {ShiftClick, "[ P 10 ] p"}}},
    // Positions counts that skins may give: 0 acts as one position, which never moves.
    {"NoPositionsNeverMoves", 0, true, 0.0f, {{Enter, ""}, {Click, "[ P ] p"}}},
    {"OnePositionNeverMoves", 1, true, 100.0f, {{Enter, ""}, {Click, "[ P ] p"}}},
    {"AHugeCountWrapsFromTheEnd", kButtonHugeCount, true, 100.0f, {{Enter, ""}, {Click, "[ P 0 ] p"}}},
    {"AHugeCountWithoutLoopStaysAtTheEnd", kButtonHugeCount, false, 100.0f, {{Enter, ""}, {Click, "[ P ] p"}}},
};

} // namespace

TEST_P(ParamButtonScripts, LeaveTheirLogs) {
    widget->SetLoop(GetParam().loop);
    RunScript(GetParam());
    EXPECT_FALSE(widget->GetPushableState().IsPushed()) << "never left pushed";
}

INSTANTIATE_TEST_SUITE_P(Gestures, ParamButtonScripts, testing::ValuesIn(kButtonScripts), PushWidgetTest::ScriptName);

TEST(ParamButton, TakesTheResetCharacterAndThePushKeysElseAsksTheNextTarget) {
    using SkinWidgetsTest::CPadKeyEvent;
    class CWantsSpace : public ButtonGUI::CKeyboardTarget {
    public:
        bool WantsKey(const ButtonGUI::IKeyEvent& event) override { return event.GetKey() == ButtonGUI::kKeySpace; }
    } next;
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIInvisibleParamButton button(param);
    CButtonUserControl withNext(nullptr, &next, button, button.GetParamControl(), button.GetPushableState());
    CButtonUserControl& alone = button.GetButtonControl();
    for (const int key : {ButtonGUI::kKeyReturn, ButtonGUI::kKeyUp, ButtonGUI::kKeyDown, ButtonGUI::kKeyLeft,
                          ButtonGUI::kKeyRight, ButtonGUI::kKeyPageUp, ButtonGUI::kKeyPageDown})
        EXPECT_TRUE(alone.WantsKey(CPadKeyEvent::Key(key))) << key;
    EXPECT_TRUE(alone.WantsKey(CPadKeyEvent::Character('d')));
    for (const char character : {'D', 'e', '+', ' '})
        EXPECT_FALSE(alone.WantsKey(CPadKeyEvent::Character(character))) << character;
    for (const int key : {ButtonGUI::kKeySpace, ButtonGUI::kKeyShift, ButtonGUI::kKeyEscape, ButtonGUI::kKeyOther})
        EXPECT_FALSE(alone.WantsKey(CPadKeyEvent::Key(key))) << key;
    EXPECT_TRUE(withNext.WantsKey(CPadKeyEvent::Key(ButtonGUI::kKeySpace))) << "the next target's answer";
}

TEST(ParamButton, BothWidgetsTakeTheFocusAndAnswerWithTheirButtonControl) {
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIImageParamButton image(param);
    CGUIInvisibleParamButton invisible(param);
    EXPECT_TRUE(image.GetAutoFocus());
    EXPECT_TRUE(invisible.GetAutoFocus());
    EXPECT_EQ(&image.GetUserMouseTarget(), &image.GetButtonControl());
    EXPECT_EQ(&image.GetUserKeyboardTarget(), &image.GetButtonControl());
    EXPECT_EQ(&invisible.GetUserMouseTarget(), &invisible.GetButtonControl());
    EXPECT_TRUE(image.GetButtonControl().IsLoop());
    image.SetLoop(false);
    invisible.SetLoop(false);
    EXPECT_FALSE(image.GetButtonControl().IsLoop());
    EXPECT_FALSE(invisible.GetButtonControl().IsLoop());
    EXPECT_TRUE(invisible.IsTransparent());
    invisible.SetSize({30, 10});
    EXPECT_TRUE(invisible.HitTest({29, 9}));
    EXPECT_FALSE(invisible.HitTest({30, 9}));
}

// A widget disabled in the middle of a press (it then shows state 0, never pushed) still ends the
// capture the press began and clears its pushed flag, without a step.
TEST(ParamButton, APushMadeWhileDisabledLeavesNoCaptureOpen) {
    using SkinWidgetsTest::CPadKeyEvent;
    using SkinWidgetsTest::CPadMouseEvent;
    Orvik::DataModel::Objects::CCaptureParam param;
    SkinWidgetsTest::DescribePadParam(param, Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 100.0f, 50.0f, 0.0f);
    CGUIInvisibleParamButton button(param);
    button.GetParamControl().SetPositionsCount(2);
    button.GetMouseTarget().OnLeftButtonDown(CPadMouseEvent({1, 1}));
    button.SetEnabled(false);
    EXPECT_FALSE(button.GetButtonControl().IsPushed());
    button.GetMouseTarget().OnLeftButtonUp(CPadMouseEvent({1, 1}));
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_FALSE(button.GetPushableState().IsPushed());

    button.GetKeyboardTarget().OnKeyDown(CPadKeyEvent::Key(ButtonGUI::kKeyReturn));
    EXPECT_TRUE(param.IsCapturing());
    button.GetKeyboardTarget().OnKeyUp(CPadKeyEvent::Key(ButtonGUI::kKeyReturn));
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_FALSE(button.GetPushableState().IsPushed());
    EXPECT_EQ(param.GetValue(), 0.0f) << "a disabled button steps nothing";
    button.SetEnabled(true);
    EXPECT_FALSE(button.GetButtonControl().IsPushed()) << "not pushed once enabled again";
}

namespace {

// The image button hosted in a window on the fixture's param (0 to 100, holding 0): 3 frames of
// 30 x 30, one strip per state, and the param quantised to the three frames.
class ImageParamButtonHosted : public GUITest::CLightWidgetFixture {
protected:
    ImageParamButtonHosted() {
        auto* made = new CGUIImageParamButton(param);
        for (const int state : {0, 1, 2, 3, 4})
            made->GetKnobGraphics().SetImage(state, *FilmStripTest::MakeStrip(10 + state, 3, 30, 30), nullptr);
        made->GetKnobGraphics().SetFramesCount(3);
        made->GetKnobGraphics().UpdateSize();
        button = &Host(made);
    }

    // The strip and frame the user sees at the point.
    FilmStripTest::SShownFrame SeenAt(const Orvik::Core::C2DPoint& point) {
        return FilmStripTest::DecodeSeenColour(PixelAt(point));
    }

    CGUIImageParamButton* button = nullptr; // owned by the adapter
};

using ButtonFrame = FilmStripTest::SShownFrame;

} // namespace

TEST_F(ImageParamButtonHosted, ShowsTheFrameOfItsPositionInTheImageOfItsState) {
    EXPECT_EQ(button->GetSize(), (Orvik::Core::C2DSize{30, 30}));
    EXPECT_EQ(button->GetParamControl().GetPositionsCount(), 3);
    Capture("ImageParamButtonNormal");
    EXPECT_EQ(SeenAt({15, 15}), (ButtonFrame{11, 0})) << "normal, first frame";

    Press({15, 15});
    Capture("ImageParamButtonPushed");
    EXPECT_EQ(SeenAt({0, 0}), (ButtonFrame{14, 0})) << "pushed, not stepped yet";
    Release();
    EXPECT_EQ(param.GetValue(), 50.0f);
    Capture("ImageParamButtonHover");
    EXPECT_EQ(SeenAt({29, 29}), (ButtonFrame{13, 1})) << "hover, the middle frame";

    param.SetValue(100.0f); // automation moves the frame too
    button->SetEnabled(false);
    Capture("ImageParamButtonDisabled");
    EXPECT_EQ(SeenAt({15, 15}), (ButtonFrame{10, 2}));
}

// Positions counts at the ends of the int range, as a skin may write them: a click and Enter on
// the button and on the switch begin and end their captures and leave the param in its range.
TEST(ParamButton, ExtremePositionsCountsEndEveryGestureInsideTheRange) {
    using SkinWidgetsTest::CPadKeyEvent;
    using SkinWidgetsTest::CPadMouseEvent;
    for (const int count : {INT_MAX, INT_MIN, INT_MAX - 1}) {
        SCOPED_TRACE(count);
        Orvik::DataModel::Objects::CCaptureParam param;
        SkinWidgetsTest::DescribePadParam(param, Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 100.0f, 50.0f,
                                          100.0f);
        CGUIInvisibleParamButton button(param);
        Orvik::DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch toggle(param);
        button.GetParamControl().SetPositionsCount(count);
        toggle.GetParamControl().SetPositionsCount(count);
        for (ButtonGUI::ILightWidget* widget :
             {static_cast<ButtonGUI::ILightWidget*>(&button), static_cast<ButtonGUI::ILightWidget*>(&toggle)}) {
            widget->GetMouseTarget().OnMouseEnter(CPadMouseEvent({1, 1}));
            widget->GetMouseTarget().OnLeftButtonDown(CPadMouseEvent({1, 1}));
            widget->GetMouseTarget().OnLeftButtonUp(CPadMouseEvent({1, 1}));
            widget->GetKeyboardTarget().OnKeyDown(CPadKeyEvent::Key(ButtonGUI::kKeyReturn));
            widget->GetKeyboardTarget().OnKeyUp(CPadKeyEvent::Key(ButtonGUI::kKeyReturn));
            EXPECT_FALSE(param.IsCapturing());
            EXPECT_GE(param.GetValue(), 0.0f);
            EXPECT_LE(param.GetValue(), 100.0f);
        }
        EXPECT_FALSE(button.GetPushableState().IsPushed());
        EXPECT_FALSE(toggle.GetPushableState().IsPushed());
    }
}

} // namespace ParamButtonsTestScope
