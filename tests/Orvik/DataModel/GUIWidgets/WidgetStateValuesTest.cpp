// Tests of the skin widgets' state values: the pushable state's table (disabled over pushed over
// hover over focus), the inactive state, their first value, one notification per real change, and
// the listener each takes off the widget when it goes.
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"

#include "Orvik/GUI/LightWidget.h"
#include "Orvik/GUI/Win32Events.h"
#include "Orvik/Graphics/2DEmptyGraphics.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/GUITestLightWidget.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::DataModel::GUIWidgets;
using OrvikTest::CEventCounter;

namespace {

// A light widget whose mouse-over, focus and enabled flags the test sets as the host would: through
// its light targets, which update its own state value.
class CStateTestWidget : public Orvik::GUI::CLightWidget {
public:
    // There is no host, just an input manager, which is enough for the widget to learn who has the
    // focus.
    CStateTestWidget() {
        m_graphics.SetSize({10, 10});
        ConnectGraphics();
        SetHost(nullptr, &m_manager);
    }
    // Undoes the constructor in reverse. The manager and the graphics are members and die before
    // the base class, so the base must hold neither of them by then.
    ~CStateTestWidget() override {
        SetHost(nullptr, nullptr);
        DisconnectGraphics();
    }
    Orvik::Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }

    // Goes through the widget's mouse target, as real input would, so the widget's own state value
    // changes and tells its listeners. The enter call needs a mouse event wrapped around the
    // native one, the leave call takes the native one as it is.
    void SetMouseOver(bool over) {
        Orvik::GUI::CWin32NativeEvent native(nullptr, WM_MOUSEMOVE, 0, 0);
        if (over)
            GetMouseTarget().OnMouseEnter(Orvik::GUI::CWin32MouseEvent(native));
        else
            GetMouseTarget().OnMouseLeave(native);
    }
    void SetFocused(bool focused) {
        // The manager is told first, so that whoever asks it for the focus during the event below
        // already gets the new answer.
        m_manager.SetFocusWidget(focused ? this : nullptr);
        Orvik::GUI::Private::CDummyEvent event;
        if (focused)
            GetKeyboardTarget().OnSetFocus(event);
        else
            GetKeyboardTarget().OnKillFocus(event);
    }

private:
    Orvik::Graphics::C2DEmptyGraphics m_graphics;
    GUITest::CStoringInputManager m_manager; // the focus without a host
};

} // namespace

TEST(PushableWidgetState, ChoosesDisabledThenPushedThenHoverThenFocus) {
    struct SCase {
        bool enabled;
        bool pushed;
        bool mouseOver;
        bool focused;
        PushableWidget::EStateValue expected;
    };
    // The rows with several flags set are the ones that prove the order: over and focused gives
    // hover, all four flags give pushed, and a disabled widget stays disabled whatever else is
    // set.
    const SCase cases[] = {
        {true, false, false, false, PushableWidget::kStateNormal},
        {true, false, false, true, PushableWidget::kStateFocus},
        {true, false, true, false, PushableWidget::kStateHover},
        {true, false, true, true, PushableWidget::kStateHover},
        {true, true, false, false, PushableWidget::kStatePushed},
        {true, true, true, true, PushableWidget::kStatePushed},
        {false, false, false, false, PushableWidget::kStateDisabled},
        {false, true, true, true, PushableWidget::kStateDisabled},
        {false, false, true, false, PushableWidget::kStateDisabled},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << test.enabled << ", pushed " << test.pushed << ", over "
                                        << test.mouseOver << ", focused " << test.focused);
        CStateTestWidget widget;
        // Declared after the widget, so it is destroyed first and can still take its listener off.
        CPushableWidgetState state(widget);
        widget.SetMouseOver(test.mouseOver);
        widget.SetFocused(test.focused);
        state.SetPushed(test.pushed);
        widget.SetEnabled(test.enabled);
        EXPECT_EQ(state.GetValue(), test.expected);
        // The pushed flag is kept apart from the resulting value: in the row with everything set
        // but enabled, the value is disabled while IsPushed still says true.
        EXPECT_EQ(state.IsPushed(), test.pushed);
    }
}

TEST(PushableWidgetState, APushedWidgetDisabledAndEnabledAgainIsPushedAgain) {
    CStateTestWidget widget;
    CPushableWidgetState state(widget);
    state.SetPushed(true);
    // Disabling hides the pushed flag without clearing it, which is why enabling alone brings the
    // pushed value back, with no second SetPushed.
    widget.SetEnabled(false);
    EXPECT_EQ(state.GetValue(), PushableWidget::kStateDisabled);
    EXPECT_TRUE(state.IsPushed());
    widget.SetEnabled(true);
    EXPECT_EQ(state.GetValue(), PushableWidget::kStatePushed);
    state.SetPushed(false);
    EXPECT_EQ(state.GetValue(), PushableWidget::kStateNormal);
}

TEST(PushableWidgetState, NotifiesOnlyRealChanges) {
    CStateTestWidget widget;
    CPushableWidgetState state(widget);
    // Attached after construction, so the first value isn't counted as a change.
    CEventCounter changes(state.GetValueChangedEvent());
    state.Update();
    state.Update();
    state.SetPushed(false); // the flag it already has
    EXPECT_EQ(changes.count, 0);
    widget.SetMouseOver(true);
    // The mouse-over has already updated the value through the widget's listener, so this explicit
    // update finds nothing new and the count stays at 1.
    state.Update();
    EXPECT_EQ(changes.count, 1);
    widget.SetFocused(true); // hover still wins
    EXPECT_EQ(changes.count, 1);
    state.SetPushed(true);
    // The first call goes from hover to pushed and notifies; the repeat has no effect, so the
    // count rises from 1 to 2 and not to 3.
    state.SetPushed(true);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(state.GetValue(), PushableWidget::kStatePushed);
}

TEST(WidgetStateValues, BothStartFromTheWidgetsEnabledFlag) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        CStateTestWidget widget;
        // Set before the two states exist, so no change event can reach them: their constructors
        // have to read the flag themselves.
        widget.SetEnabled(enabled);
        const CPushableWidgetState pushable(widget);
        const CInactiveWidgetState inactive(widget);
        EXPECT_EQ(pushable.GetValue(), enabled ? PushableWidget::kStateNormal : PushableWidget::kStateDisabled);
        EXPECT_EQ(inactive.GetValue(), enabled ? InactiveWidget::kStateEnabled : InactiveWidget::kStateDisabled);
    }
}

TEST(InactiveWidgetState, FollowsOnlyTheEnabledFlag) {
    CStateTestWidget widget;
    CInactiveWidgetState state(widget);
    CEventCounter changes(state.GetValueChangedEvent());
    widget.SetMouseOver(true);
    widget.SetFocused(true);
    EXPECT_EQ(state.GetValue(), InactiveWidget::kStateEnabled);
    EXPECT_EQ(changes.count, 0);
    widget.SetEnabled(false);
    EXPECT_EQ(state.GetValue(), InactiveWidget::kStateDisabled);
    widget.SetEnabled(true);
    EXPECT_EQ(state.GetValue(), InactiveWidget::kStateEnabled);
    // One notification for disabling and one for enabling; the mouse-over and the focus before
    // them added none.
    EXPECT_EQ(changes.count, 2);
}

// Under ASan, a listener left on the widget's state value would run on freed memory here.
TEST(WidgetStateValues, LeaveTheWidgetsStateValueWhenTheyGo) {
    CStateTestWidget widget;
    auto pushable = std::make_unique<CPushableWidgetState>(widget);
    auto inactive = std::make_unique<CInactiveWidgetState>(widget);
    // Both are gone before the widget changes again. The two calls that follow make the widget's
    // state value notify whatever is still attached to it.
    pushable.reset();
    inactive.reset();
    widget.SetEnabled(false);
    widget.SetMouseOver(true);
    // The widget's own value still works without them, and disabled wins over the mouse-over that
    // came after it.
    EXPECT_EQ(widget.GetState().GetValue(), Orvik::GUI::IWidgetBase::kStateDisabled);
}
