// Tests of the toggle switches and their user control: the user's gestures on a hosted switch as
// one table of scripts (each step with the captures, values and pushed flag it leaves), positions
// counts that skins may give, the keys the switch takes, and the image switch's picture, which
// follows the press and not the param.
#include "Orvik/DataModel/GUIWidgets/ImageParamToggleSwitch.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamToggleSwitch.h"

#include "PushWidgetScripts.h"
#include "ScratchPadTestFixture.h"

#include "../../Graphics/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cstdint>

// Its own scope: the unity build puts the widget tests in one file, and their step enums share names.
namespace ToggleSwitchesTestScope {

using Orvik::DataModel::GUIWidgets::CGUIImageParamToggleSwitch;
using Orvik::DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch;
using Orvik::DataModel::GUIWidgets::CToggleSwitchUserControl;
using PushWidgetTest::EUser;
using PushWidgetTest::SScript;

namespace {

class ToggleSwitchScripts : public PushWidgetTest::TPushWidgetFixture<CGUIInvisibleParamToggleSwitch>,
                            public testing::WithParamInterface<SScript> {};

using enum EUser;

// A count far beyond any skin's frames: a million positions.
constexpr int kSwitchHugeCount = 1000000;

// The fixture's param runs from 0 to 100 (default 50): position 1 is 100, position 0 is 0. The
// switch's own two positions unless a count is given.
const SScript kSwitchScripts[] = {
    {"HeldAtOneWhilePressed", std::nullopt, true, 0.0f, {{Enter, ""}, {Press, "[ 100 P"}, {Release, "0 ] p"}}},
    {"DraggedOutLetsGoAndBackInPressesAgain",
     std::nullopt,
     true,
     0.0f,
     {{Enter, ""}, {Press, "[ 100 P"}, {Leave, "0 ] p"}, {Enter, "[ 100 P"}, {Leave, "0 ] p"}, {Release, ""}}},
    {"ReleasedOutsideThenBackInDoesNothing",
     std::nullopt,
     true,
     0.0f,
     {{Enter, ""}, {Press, "[ 100 P"}, {Leave, "0 ] p"}, {Release, ""}, {Enter, ""}}},
    {"AHeldEnterHoldsOneUntilReleased",
     std::nullopt,
     true,
     0.0f,
     {{Enter, ""}, {EnterDown, "[ 100 P"}, {EnterRepeat, ""}, {EnterUp, "0 ] p"}}},
    {"ArrowAndPageKeysPressWhileDown",
     std::nullopt,
     true,
     0.0f,
     {{Enter, ""},
      {UpKey, "[ 100 P 0 ] p"},
      {DownKey, "[ 100 P 0 ] p"},
      {LeftKey, "[ 100 P 0 ] p"},
      {RightKey, "[ 100 P 0 ] p"},
      {PageUpKey, "[ 100 P 0 ] p"},
      {PageDownKey, "[ 100 P 0 ] p"}}},
    {"ADoubleClickPressesTwice", std::nullopt, true, 0.0f, {{Enter, ""}, {DoubleClick, "[ 100 P 0 ] p [ 100 P 0 ] p"}}},
    {"TheRightButtonTheWheelSpaceAndDMeanNothing",
     std::nullopt,
     true,
     30.0f,
     {{Enter, ""}, {RightPress, ""}, {RightRelease, ""}, {Wheel, ""}, {SpaceKey, ""}, {TypeLowerD, ""}}},
    {"AltAndShiftChangeNothing",
     std::nullopt,
     true,
     0.0f,
     {{Enter, ""}, {AltClick, "[ 100 P 0 ] p"}, {ShiftClick, "[ 100 P 0 ] p"}}},
    {"FromAValueBetweenReleasedGoesToZero", std::nullopt, true, 30.0f, {{Enter, ""}, {Click, "[ 100 P 0 ] p"}}},
    // Positions counts that skins may give: one position (0 acts as one) holds the param at its
    // start, a continuous or huge count still reaches both ends.
    {"NoPositionsStaysAtTheStart", 0, true, 0.0f, {{Enter, ""}, {Click, "[ P ] p"}}},
    {"OnePositionStaysAtTheStart", 1, true, 0.0f, {{Enter, ""}, {Click, "[ P ] p"}}},
    {"ContinuousReachesBothEnds", -1, true, 0.0f, {{Enter, ""}, {Click, "[ 100 P 0 ] p"}}},
    {"AHugeCountReachesBothEnds", kSwitchHugeCount, true, 0.0f, {{Enter, ""}, {Click, "[ 100 P 0 ] p"}}},
};

} // namespace

TEST_P(ToggleSwitchScripts, LeaveTheirLogs) {
    RunScript(GetParam());
    EXPECT_FALSE(widget->GetSwitchControl().IsPressed());
    EXPECT_FALSE(widget->GetPushableState().IsPushed()) << "never left pushed";
    EXPECT_FALSE(param.IsCapturing());
}

INSTANTIATE_TEST_SUITE_P(Gestures, ToggleSwitchScripts, testing::ValuesIn(kSwitchScripts), PushWidgetTest::ScriptName);

TEST(ToggleSwitch, BothWidgetsStartWithTwoPositionsWhichAGivenCountReplaces) {
    Orvik::DataModel::Objects::CCaptureParam param;
    param.GetWritableInfo().SetMax(1.0f);
    CGUIImageParamToggleSwitch image(param);
    CGUIInvisibleParamToggleSwitch invisible(param);
    EXPECT_EQ(image.GetParamControl().GetPositionsCount(), 2);
    EXPECT_EQ(invisible.GetParamControl().GetPositionsCount(), 2);
    image.GetParamControl().SetPositionsCount(5);
    EXPECT_EQ(image.GetParamControl().GetPositionsCount(), 5);
    EXPECT_TRUE(image.GetAutoFocus());
    EXPECT_TRUE(invisible.GetAutoFocus());
    EXPECT_EQ(&image.GetUserMouseTarget(), &image.GetSwitchControl());
    EXPECT_EQ(&invisible.GetUserKeyboardTarget(), &invisible.GetSwitchControl());
    EXPECT_EQ(&image.GetSwitchControl().GetWidget(), &image);
}

TEST(ToggleSwitch, TakesThePressKeysElseAsksTheNextTarget) {
    using SkinWidgetsTest::CPadKeyEvent;
    namespace SwitchGUI = Orvik::GUI;
    class CWantsSpace : public SwitchGUI::CKeyboardTarget {
    public:
        bool WantsKey(const SwitchGUI::IKeyEvent& event) override { return event.GetKey() == SwitchGUI::kKeySpace; }
    } next;
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIInvisibleParamToggleSwitch toggle(param);
    CToggleSwitchUserControl withNext(nullptr, &next, toggle, toggle.GetParamControl(), toggle.GetPushableState());
    CToggleSwitchUserControl& alone = toggle.GetSwitchControl();
    for (const int key : {SwitchGUI::kKeyReturn, SwitchGUI::kKeyUp, SwitchGUI::kKeyDown, SwitchGUI::kKeyLeft,
                          SwitchGUI::kKeyRight, SwitchGUI::kKeyPageUp, SwitchGUI::kKeyPageDown})
        EXPECT_TRUE(alone.WantsKey(CPadKeyEvent::Key(key))) << key;
    for (const char character : {'d', 'D'})
        EXPECT_FALSE(alone.WantsKey(CPadKeyEvent::Character(character))) << character;
    for (const int key : {SwitchGUI::kKeySpace, SwitchGUI::kKeyShift, SwitchGUI::kKeyOther})
        EXPECT_FALSE(alone.WantsKey(CPadKeyEvent::Key(key))) << key;
    EXPECT_TRUE(withNext.WantsKey(CPadKeyEvent::Key(SwitchGUI::kKeySpace))) << "the next target's answer";
}

namespace {

// The five state images, solid colours the user tells apart: disabled, normal, focus, hover, pushed.
constexpr std::uint32_t kSwitchColours[] = {0xFF808080u, 0xFF2850C8u, 0xFF28B43Cu, 0xFFE6C828u, 0xFFC82828u};

COLORREF SeenSwitchColour(std::uint32_t word) { return RGB(word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF); }

class ImageParamToggleSwitchHosted : public GUITest::CLightWidgetFixture {
protected:
    ImageParamToggleSwitchHosted() {
        auto* made = new CGUIImageParamToggleSwitch(param);
        for (int state = 0; state < 5; ++state)
            made->GetImageGraphics().SetImage(state, *ImageDrawTest::MakeTestImage(24, 16, kSwitchColours[state]),
                                              nullptr);
        made->GetImageGraphics().FitToImages();
        toggle = &Host(made);
    }

    CGUIImageParamToggleSwitch* toggle = nullptr; // owned by the adapter
};

} // namespace

TEST_F(ImageParamToggleSwitchHosted, ThePictureFollowsThePressNotTheParam) {
    MoveTo({-10, 5});
    param.SetValue(100.0f); // automation puts the param at position 1
    EXPECT_EQ(PixelAt({12, 8}), SeenSwitchColour(kSwitchColours[1])) << "still the normal image";
    Press({12, 8});
    Capture("ImageParamToggleSwitchPushed");
    EXPECT_EQ(PixelAt({0, 0}), SeenSwitchColour(kSwitchColours[4]));
    EXPECT_TRUE(param.IsCapturing());
    Release();
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_EQ(PixelAt({23, 15}), SeenSwitchColour(kSwitchColours[3])) << "hover after the release";
}

} // namespace ToggleSwitchesTestScope
