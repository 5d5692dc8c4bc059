// Tests of the param menu buttons and the invisible action button: the menu of a quantised param
// through the scripted responder (its items, check mark, choice, dismissal, captures and screen
// point, one position, a continuous param, no host, a request while the menu is open), the reset
// input of the menu buttons, and the invisible action button's gestures and enabled flag.
#include "Orvik/DataModel/GUIWidgets/DropDownListButtonAction.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleActionButton.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleParamDropDownList.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Platform/Desktop/Modal.h"

#include "ActionButtonTestObjects.h"

#include "../../GUI/LightWidgetFixture.h"
#include "../../Graphics/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Its own scope: the unity build puts the widget tests in one file, and their step enums share names.
namespace ParamMenuButtonTestScope {

using namespace Orvik::DataModel::GUIWidgets;
using ActionButtonTest::CButtonDriver;
using ActionButtonTest::CCountingAction;
using ActionButtonTest::EStep;
using ActionButtonTest::SSequence;
using ActionButtonTest::SStep;
using namespace ActionButtonTest::States;
using enum EStep;
using Orvik::Core::C2DPoint;
namespace Desktop = Platform::Desktop;

// Each row gets a fresh action and button, so no pushed or hover state carries over from the row
// before. The state is compared after each step, the number of executions once at the end of the
// row.
TEST(InvisibleActionButton, RunsTheActionOnlyForAReleaseOverThePushedButton) {
    // A row holds its name, the steps with the state expected after each, and the expected runs.
    // In the third row the second Enter gives kPushed, not kHover: the press is remembered while
    // the pointer is outside. In the fourth, DoubleClick takes the place of a second Down, and the
    // total is still 2. In the fifth, two ReturnDown steps, as a held key sends them, end in one
    // run.
    const SSequence sequences[] = {
        {"click", {{Enter, kHover}, {Down, kPushed}, {Up, kHover}}, 1},
        {"press inside, release outside", {{Enter, kHover}, {Down, kPushed}, {Leave, kNormal}, {Up, kNormal}}, 0},
        {"out and back in, release inside",
         {{Enter, kHover}, {Down, kPushed}, {Leave, kNormal}, {Enter, kPushed}, {Up, kHover}},
         1},
        {"a double click runs it twice",
         {{Enter, kHover}, {Down, kPushed}, {Up, kHover}, {DoubleClick, kHover}, {Up, kHover}},
         2},
        {"return runs on key-up", {{ReturnDown, kPushed}, {ReturnDown, kPushed}, {ReturnUp, kNormal}}, 1},
        {"space is not taken", {{SpaceDown, kNormal}, {SpaceUp, kNormal}}, 0},
    };
    for (const SSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        CCountingAction action;
        // Built after the action and so destroyed before it: the button listens to the action it
        // is connected to.
        CGUIInvisibleActionButton button(action);
        CButtonDriver user(button);
        for (const SStep& step : sequence.steps) {
            user.Do(step.step);
            EXPECT_EQ(button.GetPushableState().GetValue(), step.stateAfter);
        }
        EXPECT_EQ(action.executions, sequence.executions);
    }
}

// The connection is moved from one action to another and then to none, and at each stage only the
// action connected at that moment may decide whether the button is enabled.
TEST(InvisibleActionButton, FollowsTheEnabledFlagOfTheConnectedActionOnly) {
    CCountingAction placeholder;
    CGUIInvisibleActionButton button(placeholder);
    EXPECT_TRUE(button.GetAutoFocus());
    EXPECT_TRUE(button.GetGraphics()->IsTransparent());

    CCountingAction model;
    model.SetEnabled(false);
    button.GetActionHolder().Connect(&model);
    EXPECT_FALSE(button.IsEnabled()) << "a disabled action disables the widget at connection";
    EXPECT_EQ(button.GetPushableState().GetValue(), kDisabled);
    EXPECT_EQ(placeholder.GetListenerCount(), 0) << "no listener left on the old action";

    // The toggle ends on true on purpose. If the button still listened to the placeholder, this
    // last call would enable it, although its connected action is disabled.
    placeholder.SetEnabled(false);
    placeholder.SetEnabled(true);
    EXPECT_FALSE(button.IsEnabled()) << "the old action no longer reaches the widget";
    model.SetEnabled(true);
    EXPECT_TRUE(button.IsEnabled());

    // The model is enabled at this point, so the disabled state checked next can only come from
    // having no action at all.
    button.GetActionHolder().Connect(nullptr);
    EXPECT_FALSE(button.IsEnabled());
    CButtonDriver user(button);
    // A whole click and a whole press of Return, the two gestures that run a connected action,
    // must pass without effect. One sum covers both actions, as neither count goes below zero.
    for (EStep step : {Enter, Down, Up, ReturnDown, ReturnUp})
        user.Do(step);
    EXPECT_EQ(model.executions + placeholder.executions, 0);
    // The placeholder was built before the button and outlives it. The model was built after it
    // and dies first, so the button must not be connected to the model when the test ends; the
    // null connection has already released it.
    button.GetActionHolder().Connect(&placeholder);
}

TEST(InvisibleActionButton, IsHitInsideItsSizeOnly) {
    CCountingAction action;
    CGUIInvisibleActionButton button(action);
    button.SetSize({30, 20});
    EXPECT_TRUE(button.HitTest({0, 0}));
    EXPECT_TRUE(button.HitTest({29, 19}));
    // The far edges are exclusive: a width of 30 covers x from 0 to 29, a height of 20 covers y
    // from 0 to 19. Each miss lies outside on one axis only, so a fault on either axis shows by
    // itself.
    EXPECT_FALSE(button.HitTest({30, 5}));
    EXPECT_FALSE(button.HitTest({5, 20}));
}

namespace {

// A menu button hosted in a window, its menus answered by a scripted responder; the param is a
// float over [0, 100] with the default 50.
class ParamMenuButton : public GUITest::CLightWidgetFixture {
protected:
    static constexpr int kWidth = 30;
    static constexpr int kHeight = 20;

    // The members are initialised before this body runs, so the responder already exists when it
    // is installed. The request list is shared by the whole program and is emptied here, so that a
    // test counts only its own menus.
    ParamMenuButton() {
        m_previous = Desktop::SetModalResponder(responder);
        Desktop::ClearModalRequests();
    }
    // Puts back the responder that was active before, so that a later test does not meet this
    // one's script. The body runs before the members are destroyed, so the scripted responder is
    // still alive while it is being replaced.
    ~ParamMenuButton() override { Desktop::SetModalResponder(m_previous); }

    // The positions split the range evenly with both ends included: 4 positions over [0, 100] are
    // 0, 33.3, 66.7 and 100. Setting the value opens no capture, so the counters still stand at
    // zero when the test starts its own gesture. The host takes over the new button.
    CGUIInvisibleParamDropDownList& HostButton(int positions, float value) {
        auto* button = new CGUIInvisibleParamDropDownList(param);
        button->SetSize({kWidth, kHeight});
        button->GetParamControl().SetPositionsCount(positions);
        param.SetValue(value);
        return Host(button);
    }

    // The item texts of a menu request, the checked ones marked with a leading "*".
    static std::vector<std::string> Items(const Desktop::SMenuRequest& request) {
        std::vector<std::string> items;
        for (const Desktop::SMenuItemSnapshot& item : request.items)
            items.push_back((item.checked ? "*" : "") + item.text);
        return items;
    }

    std::shared_ptr<Desktop::CScriptedResponder> responder = std::make_shared<Desktop::CScriptedResponder>();
    // The counters attach to the param of the base fixture, which is built before these members
    // and destroyed after them.
    OrvikTest::CEventCounter begins{param.GetBeginCaptureEvent()};
    OrvikTest::CEventCounter ends{param.GetEndCaptureEvent()};

private:
    std::shared_ptr<Desktop::IModalResponder> m_previous;
};

} // namespace

TEST_F(ParamMenuButton, ShowsEveryPositionChecksTheNearestAndSetsTheChoiceInOneCapture) {
    CGUIInvisibleParamDropDownList& button = HostButton(4, 34.0f);
    // The answer has to be queued before Execute, because the menu is answered inside that call.
    // The number is the index of the chosen item, counted from 0, so 3 is the last of the four.
    responder->QueueMenu(std::vector<UINT>{3});
    button.GetDropDownAction().Execute();

    const std::vector<Desktop::SMenuRequest> requests = Desktop::GetMenuRequests();
    ASSERT_EQ(requests.size(), 1u);
    const std::vector<std::string> items = Items(requests[0]);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0][0], '0') << items[0];
    EXPECT_EQ(items[1][0], '*') << "0.34 * 3 + 0.5 = 1.52: the second item";
    // The mark added by Items takes character 0 of a checked item, so its number begins at
    // character 1. Position 1 of 4 is 1/3 of the range, 33.3.
    EXPECT_EQ(items[1].substr(1, 2), "33") << items[1];
    EXPECT_EQ(items[3].substr(0, 3), "100") << items[3];
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& text) { return text[0] == '*'; }), 1);

    // ClientToScreen converts the point in place. The button starts at the client area's origin,
    // so its top-right corner is (30, 0) before the conversion.
    POINT corner{kWidth, 0};
    ClientToScreen(Adapter().GetHandle(), &corner);
    EXPECT_EQ(requests[0].point.x, corner.x) << "the widget's top-right corner on the screen";
    EXPECT_EQ(requests[0].point.y, corner.y);
    EXPECT_EQ(requests[0].window, Adapter().GetHandle()) << "owned by the host widget";

    EXPECT_FLOAT_EQ(param.GetValue(), 100.0f);
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
}

// The capture surrounds the showing of the menu, not just the writing of a value, so begin and end
// must both be counted even when nothing is chosen.
TEST_F(ParamMenuButton, ADismissedMenuLeavesTheValueButStillMakesOneGesture) {
    CGUIInvisibleParamDropDownList& button = HostButton(4, 34.0f);
    responder->QueueMenu(std::nullopt);
    button.GetDropDownAction().Execute();
    EXPECT_EQ(Desktop::GetMenuRequests().size(), 1u);
    EXPECT_FLOAT_EQ(param.GetValue(), 34.0f);
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
}

// Counts the menu might be asked for: none for a continuous param (-1) or one too large to build
// and read; a single position (a count of 0 is taken as 1) is one item, position 0, checked.
TEST_F(ParamMenuButton, PositionsCountsWithoutAStepGiveOneItemOrNoMenu) {
    CGUIInvisibleParamDropDownList& button = HostButton(1, 70.0f);
    for (int count : {1, 0}) {
        SCOPED_TRACE(count);
        Desktop::ClearModalRequests();
        button.GetParamControl().SetPositionsCount(count);
        // The value is moved away from 0 again on each pass; otherwise the check that choosing
        // position 0 writes 0 would hold without any write.
        param.SetValue(70.0f);
        responder->QueueMenu(std::vector<UINT>{0});
        button.GetDropDownAction().Execute();
        const std::vector<Desktop::SMenuRequest> requests = Desktop::GetMenuRequests();
        ASSERT_EQ(requests.size(), 1u);
        ASSERT_EQ(Items(requests[0]).size(), 1u);
        EXPECT_EQ(Items(requests[0])[0].substr(0, 2), "*0");
        EXPECT_FLOAT_EQ(param.GetValue(), 0.0f) << "choosing the single item sets position 0";
    }

    // No answer is queued, since no menu may be asked for. The second count is the first one
    // beyond the limit, and 1 << 30 would mean over a thousand million items if the limit were
    // tested only after building them.
    for (int count : {-1, CDropDownListButtonAction::kMaxItems + 1, 1 << 30}) {
        SCOPED_TRACE(count);
        Desktop::ClearModalRequests();
        button.GetParamControl().SetPositionsCount(count);
        param.SetValue(70.0f);
        // The menus of the loop above have already raised this counter, so the check compares with
        // its value just before the call, not with zero.
        const int beginsBefore = begins.count;
        button.GetDropDownAction().Execute();
        EXPECT_TRUE(Desktop::GetMenuRequests().empty());
        EXPECT_FLOAT_EQ(param.GetValue(), 70.0f);
        EXPECT_EQ(begins.count, beginsBefore) << "no gesture without a menu";
    }
}

// A second request while the menu is open (a double click's second click reaching the button) is
// refused at once: no second menu, no nesting, and the first menu's choice still applies.
TEST_F(ParamMenuButton, ARequestWhileTheMenuIsOpenIsRefused) {
    CGUIInvisibleParamDropDownList& button = HostButton(3, 0.0f);
    CDropDownListButtonAction& action = button.GetDropDownAction();
    bool openDuringRequest = false;
    // The callback runs while the first menu waits for its answer, so its Execute is a nested call
    // on the same action. With one answer queued, a second menu would show up as a second request.
    // Choice 2 of 3 positions is 2/2 of the range, 100.
    responder->QueueMenu(std::vector<UINT>{2}, [&] {
        openDuringRequest = action.IsMenuOpen();
        action.Execute();
    });
    action.Execute();
    EXPECT_TRUE(openDuringRequest);
    EXPECT_FALSE(action.IsMenuOpen());
    EXPECT_EQ(Desktop::GetMenuRequests().size(), 1u);
    EXPECT_EQ(responder->Pending(), 0u);
    EXPECT_FLOAT_EQ(param.GetValue(), 100.0f);
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
}

TEST_F(ParamMenuButton, AClickOpensTheMenuAndADoubleClickAsksTwice) {
    HostButton(3, 0.0f);
    // Position 1 of 3 is 1/2 of the range, which gives the 50 expected after the click.
    responder->QueueMenu(std::vector<UINT>{1});
    Press({5, 5});
    Release();
    EXPECT_EQ(Desktop::GetMenuRequests().size(), 1u);
    EXPECT_FLOAT_EQ(param.GetValue(), 50.0f);

    Desktop::ClearModalRequests();
    // Two answers are needed, one for each click. The first menu has been answered and closed by
    // the time the second click arrives, so that click is not refused as a nested request would
    // be.
    responder->QueueMenu(std::nullopt);
    responder->QueueMenu(std::nullopt);
    DoubleClick({5, 5});
    EXPECT_EQ(Desktop::GetMenuRequests().size(), 2u);
}

// Without a host there is no window to own the menu, so the action must stop before it opens a
// capture; one begun here would have no menu whose closing could end it.
TEST(ParamMenuButtonUnhosted, AWidgetOutsideAHostShowsNoMenu) {
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIInvisibleParamDropDownList button(param);
    button.GetParamControl().SetPositionsCount(3);
    Desktop::ClearModalRequests();
    button.GetDropDownAction().Execute();
    EXPECT_TRUE(Desktop::GetMenuRequests().empty());
    EXPECT_FALSE(param.IsCapturing());
}

// The reset input in front of the action button: a right click resets inside a capture, "d" and
// "D" without one; none of them opens a menu.
TEST_F(ParamMenuButton, ARightClickOrDResetsTheParamWithoutAMenu) {
    struct SCase {
        EStep step;
        int captures;
    };
    const SCase cases[] = {{RightClick, 1}, {LowerD, 0}, {UpperD, 0}};
    CGUIInvisibleParamDropDownList& button = HostButton(5, 0.0f);
    CButtonDriver user(button);
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(static_cast<int>(testCase.step));
        // Each case starts from 100, away from the default of 50, so the reset is visible every
        // time, and the counters are set back to zero to count this case alone.
        param.SetValue(100.0f);
        begins.count = 0;
        ends.count = 0;
        user.Do(testCase.step);
        EXPECT_FLOAT_EQ(param.GetValue(), 50.0f);
        EXPECT_EQ(begins.count, testCase.captures);
        EXPECT_EQ(ends.count, testCase.captures);
    }
    EXPECT_TRUE(Desktop::GetMenuRequests().empty());
    // One keyboard target serves both inputs: it must accept the reset's characters as well as the
    // Return key of the action button, and still leave the space key alone.
    Orvik::GUI::IKeyboardTarget& keyboard = button.GetKeyboardTarget();
    EXPECT_TRUE(keyboard.WantsKey(user.KeyEvent(WM_CHAR, 'd')));
    EXPECT_TRUE(keyboard.WantsKey(user.KeyEvent(WM_CHAR, 'D')));
    EXPECT_TRUE(keyboard.WantsKey(user.KeyEvent(WM_KEYDOWN, VK_RETURN))) << "the action button's key";
    EXPECT_FALSE(keyboard.WantsKey(user.KeyEvent(WM_KEYDOWN, VK_SPACE)));
}

TEST_F(ParamMenuButton, TheImageButtonRunsTheSameMenuAndReset) {
    auto* button = new CGUIImageParamDropDownList(param);
    const std::uint32_t blue = 0xFF2850C8u;
    for (int index = 0; index < CPushableImageWidgetGraphics::kImageCount; ++index)
        button->GetImageGraphics().SetImage(index, *ImageDrawTest::MakeTestImage(kWidth, kHeight, blue), nullptr);
    // The button takes its size from the images, 30 x 20, so no SetSize is needed and the press at
    // (5, 5) falls inside it.
    button->GetImageGraphics().FitToImages();
    button->GetParamControl().SetPositionsCount(2);
    Host(button);
    responder->QueueMenu(std::vector<UINT>{1});
    Press({5, 5});
    Release();
    ASSERT_EQ(Desktop::GetMenuRequests().size(), 1u);
    EXPECT_EQ(Items(Desktop::GetMenuRequests()[0]).size(), 2u);
    EXPECT_FLOAT_EQ(param.GetValue(), 100.0f);

    CButtonDriver user(*button);
    // With 2 positions the menu offers only 0 and 100, yet the reset gives 50: it writes the
    // param's default without rounding it to a position.
    user.Do(RightClick);
    EXPECT_FLOAT_EQ(param.GetValue(), 50.0f);
    EXPECT_EQ(Desktop::GetMenuRequests().size(), 1u);
}

} // namespace ParamMenuButtonTestScope
