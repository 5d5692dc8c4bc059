// Tests of the image action button, its user control and its binding: the press, release, leave,
// enter and double-click sequences and the Return key as tables, the enabled flag that follows the
// held action (also across re-binding and a holder connected to null), the destruction through any
// interface with every listener taken off the action, and, hosted in a window, what a user's clicks
// run and which image the user sees in each state.
#include "Orvik/DataModel/GUIWidgets/ImageActionButton.h"

#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/RefHolder.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/DataModel/Objects/ActionInfo.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/Win32Events.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Support/DeletionCounter.h"

#include "ActionButtonTestObjects.h"

#include "../../GUI/LightWidgetFixture.h"
#include "../../Graphics/RecordingSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Its own scope: the unity build puts the widget tests in one file, and their step enums share names.
namespace ImageActionButtonTestScope {

using namespace Orvik::DataModel::GUIWidgets;
using ActionButtonTest::CButtonDriver;
using ActionButtonTest::CCountingAction;
using ActionButtonTest::EStep;
using ActionButtonTest::SSequence;
using ActionButtonTest::SStep;
using Orvik::Core::C2DPoint;
using namespace ActionButtonTest::States;
using enum EStep;
using Orvik::DataModel::Objects::IConstAction;

namespace {

// The five state images, solid colours the user tells apart: disabled, normal, focus, hover, pushed.
constexpr std::array<COLORREF, CPushableImageWidgetGraphics::kImageCount> kStateColors{
    RGB(128, 128, 128), RGB(40, 80, 200), RGB(40, 180, 60), RGB(230, 200, 40), RGB(200, 40, 40)};
const Orvik::Core::C2DSize kButtonSize{24, 16};

// Fills the button's five images and fits it to them.
void LoadStateImages(CGUIImageActionButton& button) {
    CPushableImageWidgetGraphics& graphics = button.GetImageGraphics();
    for (int index = 0; index < CPushableImageWidgetGraphics::kImageCount; ++index) {
        const COLORREF color = kStateColors[index];
        const std::uint32_t word = 0xFF000000u | std::uint32_t{GetRValue(color)} << 16 |
                                   std::uint32_t{GetGValue(color)} << 8 | GetBValue(color);
        graphics.SetImage(index, *ImageDrawTest::MakeTestImage(kButtonSize.width, kButtonSize.height, word), nullptr);
    }
    graphics.FitToImages();
}

class ImageActionButton : public testing::Test {
protected:
    ImageActionButton() { LoadStateImages(button); }

    CCountingAction action;
    CGUIImageActionButton button{action};
    CButtonDriver user{button};
};

void RunSequences(const std::vector<SSequence>& sequences) {
    for (const SSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        CCountingAction action;
        CGUIImageActionButton button(action);
        CButtonDriver user(button);
        int stepIndex = 0;
        for (const SStep& step : sequence.steps) {
            SCOPED_TRACE(stepIndex++);
            user.Do(step.step);
            EXPECT_EQ(button.GetPushableState().GetValue(), step.stateAfter);
            EXPECT_EQ(button.GetImageGraphics().GetCurrentImage(), step.stateAfter);
        }
        EXPECT_EQ(action.executions, sequence.executions);
    }
}

} // namespace

TEST_F(ImageActionButton, ATurnsAutoFocusOnAndStartsOnItsActionsImages) {
    EXPECT_TRUE(button.GetAutoFocus());
    EXPECT_TRUE(button.IsEnabled());
    EXPECT_EQ(button.GetImageGraphics().GetCurrentImage(), kNormal);
    EXPECT_EQ(button.GetSize(), kButtonSize);
    EXPECT_EQ(action.GetListenerCount(), 1);
}

TEST(ImageActionButtonMouse, RunsTheActionOnlyForAReleaseOverThePushedButton) {
    RunSequences({
        {"click", {{Enter, kHover}, {Down, kPushed}, {Up, kHover}}, 1},
        {"press without release", {{Enter, kHover}, {Down, kPushed}}, 0},
        {"out and back in before the release",
         {{Enter, kHover}, {Down, kPushed}, {Leave, kNormal}, {Enter, kPushed}, {Up, kHover}},
         1},
        {"released outside", {{Enter, kHover}, {Down, kPushed}, {Leave, kNormal}, {Up, kNormal}}, 0},
        {"released outside, then back in",
         {{Enter, kHover}, {Down, kPushed}, {Leave, kNormal}, {Up, kNormal}, {Enter, kHover}},
         0},
        {"double click", {{Enter, kHover}, {Down, kPushed}, {Up, kHover}, {DoubleClick, kHover}, {Up, kHover}}, 2},
        {"a release without its press", {{Enter, kHover}, {Up, kHover}}, 0},
    });
}

TEST(ImageActionButtonKeyboard, ReturnPushesAndItsReleaseRunsTheActionOnce) {
    RunSequences({
        {"return", {{ReturnDown, kPushed}, {ReturnUp, kNormal}}, 1},
        {"return held with key repeats",
         {{ReturnDown, kPushed}, {ReturnDown, kPushed}, {ReturnDown, kPushed}, {ReturnUp, kNormal}},
         1},
        {"another key", {{SpaceDown, kNormal}, {SpaceUp, kNormal}}, 0},
        {"return up alone", {{ReturnUp, kNormal}}, 0},
        {"return held while the mouse leaves and comes back",
         {{ReturnDown, kPushed}, {Leave, kNormal}, {Enter, kPushed}, {ReturnUp, kHover}},
         1},
        {"return released while the mouse is away",
         {{ReturnDown, kPushed}, {Leave, kNormal}, {ReturnUp, kNormal}, {Enter, kHover}},
         0},
        {"a stray button-up leaves a push by return", {{ReturnDown, kPushed}, {Up, kPushed}, {ReturnUp, kNormal}}, 1},
    });
}

TEST_F(ImageActionButton, WantsReturnAndWhatTheNextKeyboardTargetWants) {
    Orvik::GUI::IKeyboardTarget& keyboard = button.GetKeyboardTarget();
    EXPECT_TRUE(keyboard.WantsKey(user.KeyEvent(WM_KEYDOWN, VK_RETURN)));
    EXPECT_FALSE(keyboard.WantsKey(user.KeyEvent(WM_KEYDOWN, VK_SPACE))) << "the light widget's inert default";

    struct SWantingTarget : Orvik::GUI::CKeyboardTarget {
        bool WantsKey(const Orvik::GUI::IKeyEvent&) override { return true; }
    } wanting;
    CActionButtonUserControl withNext(nullptr, &wanting, button, button.GetActionHolder(), button.GetPushableState());
    EXPECT_TRUE(withNext.WantsKey(user.KeyEvent(WM_KEYDOWN, VK_SPACE)));
    CActionButtonUserControl withoutNext(nullptr, nullptr, button, button.GetActionHolder(), button.GetPushableState());
    EXPECT_FALSE(withoutNext.WantsKey(user.KeyEvent(WM_KEYDOWN, VK_SPACE)));
    EXPECT_TRUE(withoutNext.WantsKey(user.KeyEvent(WM_KEYDOWN, VK_RETURN)));
}

namespace {

// The pushed test and setter as a derived control (a menu button's) uses them.
class CDerivedActionControl : public CActionButtonUserControl {
public:
    using CActionButtonUserControl::CActionButtonUserControl;
    using CActionButtonUserControl::IsPushed;
    using CActionButtonUserControl::SetPushed;
};

} // namespace

TEST_F(ImageActionButton, OffersThePushedTestAndSetterToDerivedControls) {
    CDerivedActionControl control(nullptr, nullptr, button, button.GetActionHolder(), button.GetPushableState());
    OrvikTest::CEventCounter stateChanges(button.GetPushableState().GetValueChangedEvent());
    struct SCall {
        bool pushed;
        bool execute;
        bool pushedAfter;
        int executionsAfter;
    };
    const SCall calls[] = {
        {false, true, false, 0},                           // not pushed: no release, nothing runs
        {true, true, true, 0},                             // pushing runs nothing
        {true, false, true, 0},  {false, false, false, 0}, // a release without running
        {true, false, true, 0},  {false, true, false, 1},  // a release that runs
    };
    for (const SCall& call : calls) {
        control.SetPushed(call.pushed, call.execute);
        EXPECT_EQ(control.IsPushed(), call.pushedAfter);
        EXPECT_EQ(button.GetPushableState().IsPushed(), call.pushedAfter);
        EXPECT_EQ(action.executions, call.executionsAfter);
    }
    EXPECT_EQ(stateChanges.count, 4) << "only the real changes";
}

TEST_F(ImageActionButton, FollowsTheEnabledFlagOfItsAction) {
    action.SetEnabled(false);
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_EQ(button.GetImageGraphics().GetCurrentImage(), kDisabled);
    for (EStep step : {Enter, Down, Up, DoubleClick, Up, ReturnDown, ReturnUp})
        user.Do(step);
    EXPECT_EQ(action.executions, 0);

    action.SetEnabled(true);
    EXPECT_TRUE(button.IsEnabled());
    EXPECT_EQ(button.GetPushableState().GetValue(), kHover);
}

// A press while disabled sets no lasting push: once enabled again the button is not shown pushed
// and its next release runs nothing it was not pressed for.
TEST_F(ImageActionButton, APressOnTheDisabledButtonLeavesNoPushBehind) {
    action.SetEnabled(false);
    for (EStep step : {Enter, Down, Up, ReturnDown, ReturnUp})
        user.Do(step);
    EXPECT_FALSE(button.GetPushableState().IsPushed());
    action.SetEnabled(true);
    EXPECT_EQ(button.GetPushableState().GetValue(), kHover);
    user.Do(Up);
    EXPECT_EQ(action.executions, 0);
}

TEST_F(ImageActionButton, ReBindingMovesTheEnabledTrackingToTheNewAction) {
    CCountingAction second;
    second.SetEnabled(false);
    button.GetActionHolder().Connect(&second);
    EXPECT_FALSE(button.IsEnabled()) << "takes the new action's flag at once";
    EXPECT_EQ(action.GetListenerCount(), 0);
    EXPECT_EQ(second.GetListenerCount(), 1);

    action.SetEnabled(false);
    action.SetEnabled(true);
    EXPECT_FALSE(button.IsEnabled()) << "the old action no longer reaches the button";
    second.SetEnabled(true);
    EXPECT_TRUE(button.IsEnabled());

    for (EStep step : {Enter, Down, Up})
        user.Do(step);
    EXPECT_EQ(second.executions, 1);
    EXPECT_EQ(action.executions, 0);
    button.GetActionHolder().Connect(&action); // back on the action that outlives the button
    EXPECT_EQ(second.GetListenerCount(), 0);
}

TEST_F(ImageActionButton, WithoutAnActionItIsDisabledAndRunsNothing) {
    button.GetActionHolder().Connect(nullptr);
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_EQ(action.GetListenerCount(), 0);
    for (EStep step : {Enter, Down, Up, DoubleClick, ReturnDown, ReturnUp})
        user.Do(step);
    EXPECT_EQ(button.GetImageGraphics().GetCurrentImage(), kDisabled);

    button.GetActionHolder().Connect(nullptr); // leaving no action is no change either
    button.GetActionHolder().Connect(&action);
    EXPECT_TRUE(button.IsEnabled());
    EXPECT_EQ(action.GetListenerCount(), 1);
    for (EStep step : {Down, Up})
        user.Do(step);
    EXPECT_EQ(action.executions, 1);
}

// The action outlives the button (the skin model's placeholder, or a model action when the skin
// goes without a reset): under ASan a listener left on it would run freed memory here.
TEST(ImageActionButtonLifetime, AnActionThatOutlivesTheButtonNoLongerReachesIt) {
    int runs = 0;
    struct SRun : Orvik::Core::ICommand {
        explicit SRun(int& runs) : runs(&runs) {}
        void Execute() override { ++*runs; }
        int* runs;
    };
    Orvik::DataModel::Objects::CAction action(new SRun(runs), true);
    auto button = std::make_unique<CGUIImageActionButton>(action);
    CButtonDriver user(*button);
    for (EStep step : {Enter, Down, Up})
        user.Do(step);
    button.reset();
    EXPECT_EQ(runs, 1);
    action.SetEnabled(false);
    action.SetEnabled(true);
    action.Execute();
    EXPECT_EQ(runs, 2);
}

namespace {

// The button with one more part that counts its destruction.
class CCountedImageActionButton : public CGUIImageActionButton {
public:
    CCountedImageActionButton(IConstAction& action, int& deletions)
        : CGUIImageActionButton(action), m_counter(deletions) {}

private:
    OrvikTest::CDeletionCounter m_counter;
};

} // namespace

TEST(ImageActionButtonLifetime, DeletingThroughAnyInterfaceDestroysItWhole) {
    struct SInterface {
        const char* name;
        std::function<void(CGUIImageActionButton*)> deleteThrough;
    };
    const SInterface interfaces[] = {
        {"IObject", [](CGUIImageActionButton* button) { delete static_cast<Orvik::GUI::IObject*>(button); }},
        {"ILightWidget", [](CGUIImageActionButton* button) { delete static_cast<Orvik::GUI::ILightWidget*>(button); }},
        {"IConstEnable", [](CGUIImageActionButton* button) { delete static_cast<Orvik::Core::IConstEnable*>(button); }},
    };
    for (const SInterface& through : interfaces) {
        SCOPED_TRACE(through.name);
        CCountingAction action;
        int deletions = 0;
        through.deleteThrough(new CCountedImageActionButton(action, deletions));
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(action.GetListenerCount(), 0);
        action.SetEnabled(false);
    }
}

namespace {

// The button hosted in a window, for what the user sees and does. The action is held by the first
// base, so it outlives the fixture's adapter, which deletes the button.
class ImageActionButtonHosted : public Orvik::Core::TRefHolder<CCountingAction>, public GUITest::CLightWidgetFixture {
protected:
    ImageActionButtonHosted() {
        auto* made = new CGUIImageActionButton(action);
        LoadStateImages(*made);
        button = &Host(made);
    }

    const C2DPoint kInside{12, 8};
    const C2DPoint kOutside{-10, 8}; // in the window's margin, off the button

    CCountingAction& action = GetHeld();
    CGUIImageActionButton* button = nullptr; // owned by the adapter
};

} // namespace

TEST_F(ImageActionButtonHosted, ClicksOfTheUserRunTheActionAsTheyShould) {
    MoveTo(kOutside);
    Press(kInside);
    EXPECT_EQ(button->GetPushableState().GetValue(), kPushed);
    Release();
    EXPECT_EQ(action.executions, 1) << "a click";

    Press(kInside);
    MoveTo(kOutside);
    EXPECT_EQ(button->GetPushableState().GetValue(), PushableWidget::kStateFocus) << "released while out";
    MoveTo(kInside);
    EXPECT_EQ(button->GetPushableState().GetValue(), kPushed) << "pushed again";
    Release();
    EXPECT_EQ(action.executions, 2) << "out and back in, released inside";

    Press(kInside);
    MoveTo(kOutside);
    Release();
    EXPECT_EQ(action.executions, 2) << "released outside";

    MoveTo(kInside);
    DoubleClick(kInside);
    EXPECT_EQ(action.executions, 4) << "a double click runs it twice";
    EXPECT_EQ(button->GetPushableState().GetValue(), kHover);
}

TEST_F(ImageActionButtonHosted, TakesTheFocusWhenTheMouseMovesOverIt) {
    MoveTo(kOutside);
    EXPECT_FALSE(button->HasFocus());
    MoveTo(kInside);
    EXPECT_TRUE(button->HasFocus());
    MoveTo(kOutside);
    EXPECT_EQ(button->GetPushableState().GetValue(), PushableWidget::kStateFocus);
    EXPECT_EQ(action.executions, 0);
}

TEST_F(ImageActionButtonHosted, TheUserSeesTheImageOfEachState) {
    struct SShot {
        const char* name;
        std::function<void()> reach;
        PushableWidget::EStateValue state;
    };
    const SShot shots[] = {
        {"normal", [&] { MoveTo(kOutside); }, kNormal},
        {"hover", [&] { MoveTo(kInside); }, kHover}, // and focused, by auto focus
        {"pushed", [&] { Press(kInside); }, kPushed},
        {"focus",
         [&] {
             Release();
             MoveTo(kOutside);
         },
         PushableWidget::kStateFocus},
        {"disabled", [&] { action.SetEnabled(false); }, kDisabled},
    };
    for (const SShot& shot : shots) {
        SCOPED_TRACE(shot.name);
        shot.reach();
        EXPECT_EQ(button->GetPushableState().GetValue(), shot.state);
        Capture(std::string("image-action-button-") + shot.name);
        EXPECT_EQ(PixelAt({0, 0}), kStateColors[shot.state]);
        EXPECT_EQ(PixelAt({23, 15}), kStateColors[shot.state]);
    }
}

namespace {

using ImageActionButtonWindow = GUITest::CGUIWindowTest;

} // namespace

// The redraw event of the button's graphic, raised while the button is being destroyed (here, as
// its listener leaves the action), no longer reaches the button, so nothing is repainted.
TEST_F(ImageActionButtonWindow, ARedrawWhileBeingDestroyedRepaintsNothing) {
    CCountingAction action;
    OrvikTest::SCallCounter repaints;
    auto* button = new CGUIImageActionButton(action);
    LoadStateImages(*button);
    button->GetRepaintEvent().AddListener(repaints);
    auto adapter = std::make_unique<Orvik::GUI::CLightWidgetAdapter>(button, true);
    const HWND window = TopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    ASSERT_TRUE(adapter->Create(*Orvik::GUI::WidgetFromHandle(window)));
    Platform::Desktop::PumpUntilIdle();

    button->GetImageGraphics().Invalidate();
    ASSERT_EQ(repaints.count, 1) << "hosted and shown, a redraw repaints";
    action.OnListenerRemoved([&] { button->GetImageGraphics().Invalidate(); });
    adapter.reset();
    EXPECT_EQ(repaints.count, 1);
    action.OnListenerRemoved({});
}

} // namespace ImageActionButtonTestScope
