// Tests of the forwarding defaults of the events, mouse and keyboard targets.
#include "Orvik/GUI/ForwardingTargets.h"

#include "Orvik/GUI/Win32Events.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Orvik::GUI;

namespace {

// Which operation received which event object.
typedef std::vector<std::pair<std::string, const IEvent*>> TargetCalls;

// Notes the name and address of each event and copies nothing. The event objects must therefore
// outlive the comparison, and a match means the very same object was passed on, not an equal one.
class CRecordingEventsTarget : public virtual IWidgetEventsTarget {
public:
    void OnSize(const ISizeEvent& event) override { calls.emplace_back("OnSize", &event); }
    void OnMove(const IPositionEvent& event) override { calls.emplace_back("OnMove", &event); }
    void OnEnable(const IEnableEvent& event) override { calls.emplace_back("OnEnable", &event); }
    void OnExtraEvent(const IEvent& event) override { calls.emplace_back("OnExtraEvent", &event); }
    bool OnCreate(const IWindowCreateEvent& event) override {
        calls.emplace_back("OnCreate", &event);
        // The recorder's own answer, which a forwarding target has to return unchanged.
        return createAnswer;
    }
    void OnDestroy(const IEvent& event) override { calls.emplace_back("OnDestroy", &event); }
    void OnExtraWidgetEvent(const IEvent& event) override { calls.emplace_back("OnExtraWidgetEvent", &event); }

    // In order of arrival, so comparing it with an expected list also checks the order and that
    // nothing was called twice.
    TargetCalls calls;
    // Creation is allowed unless a test changes this.
    bool createAnswer = true;
};

// The mouse counterpart of the recorder above. No mouse operation returns a value, so the list of
// calls is all there is to check.
class CRecordingMouseTarget : public virtual IMouseTarget {
public:
    void OnLeftButtonDown(const IMouseEvent& event) override { calls.emplace_back("OnLeftButtonDown", &event); }
    void OnLeftButtonUp(const IMouseEvent& event) override { calls.emplace_back("OnLeftButtonUp", &event); }
    void OnLeftClick(const IMouseEvent& event) override { calls.emplace_back("OnLeftClick", &event); }
    void OnLeftDoubleClick(const IMouseEvent& event) override { calls.emplace_back("OnLeftDoubleClick", &event); }
    void OnRightButtonDown(const IMouseEvent& event) override { calls.emplace_back("OnRightButtonDown", &event); }
    void OnRightButtonUp(const IMouseEvent& event) override { calls.emplace_back("OnRightButtonUp", &event); }
    void OnRightClick(const IMouseEvent& event) override { calls.emplace_back("OnRightClick", &event); }
    void OnRightDoubleClick(const IMouseEvent& event) override { calls.emplace_back("OnRightDoubleClick", &event); }
    void OnMouseEnter(const IMouseEvent& event) override { calls.emplace_back("OnMouseEnter", &event); }
    void OnMouseMove(const IMouseEvent& event) override { calls.emplace_back("OnMouseMove", &event); }
    void OnMouseHover(const IMouseEvent& event) override { calls.emplace_back("OnMouseHover", &event); }
    // Takes a plain event, unlike its neighbours, so the tests pass a different object here than
    // to the other operations.
    void OnMouseLeave(const IEvent& event) override { calls.emplace_back("OnMouseLeave", &event); }
    void OnMouseDrag(const IMouseEvent& event) override { calls.emplace_back("OnMouseDrag", &event); }
    void OnMouseWheel(const IMouseWheelEvent& event) override { calls.emplace_back("OnMouseWheel", &event); }

    TargetCalls calls;
};

// The keyboard recorder. WantsKey is its only operation with an answer.
class CRecordingKeyboardTarget : public virtual IKeyboardTarget {
public:
    void OnKeyDown(const IKeyEvent& event) override { calls.emplace_back("OnKeyDown", &event); }
    void OnKeyUp(const IKeyEvent& event) override { calls.emplace_back("OnKeyUp", &event); }
    void OnHotKey(const IHotKeyEvent& event) override { calls.emplace_back("OnHotKey", &event); }
    bool WantsKey(const IKeyEvent& event) override {
        // The question itself is recorded too, so a target that answered without asking the next
        // one would leave a gap in the list.
        calls.emplace_back("WantsKey", &event);
        return wantsKeys;
    }
    void OnSetFocus(const IEvent& event) override { calls.emplace_back("OnSetFocus", &event); }
    void OnKillFocus(const IEvent& event) override { calls.emplace_back("OnKillFocus", &event); }

    TargetCalls calls;
    bool wantsKeys = true;
};

// One event of every kind, over one message.
struct SForwardedEvents {
    // Must stay the first member: members are initialized in declaration order, and all the events
    // below are built from this one. A null window and WM_NULL are enough, because the tests
    // compare addresses and not contents.
    CWin32NativeEvent native{nullptr, WM_NULL, 0, 0};
    CWin32SizeEvent size{native};
    CWin32PositionEvent position{native};
    CWin32EnableEvent enable{native};
    CWin32OpenEvent open{native};
    CWin32MouseEvent mouse{native};
    CWin32MouseWheelEvent wheel{native};
    CWin32KeyEvent key{native};
    CWin32HotKeyEvent hotKey{native};
    // Serves the operations that take a bare IEvent, such as OnDestroy, OnMouseLeave and
    // OnSetFocus.
    Private::CEvent plain{native};
};

// Calls each operation once and expects the next target to have seen the same names and the same
// event objects in the same order.
TEST(WidgetEventsTarget, ForwardsEveryOperationWithItsEvent) {
    SForwardedEvents events;
    CRecordingEventsTarget next;
    // This target takes its next one by reference, so there is always one. The mouse and keyboard
    // targets take a pointer and can do without.
    CWidgetEventsTarget target(next);
    target.OnSize(events.size);
    target.OnMove(events.position);
    target.OnEnable(events.enable);
    target.OnExtraEvent(events.plain);
    EXPECT_TRUE(target.OnCreate(events.open));
    target.OnDestroy(events.plain);
    target.OnExtraWidgetEvent(events.plain);
    const TargetCalls expected = {{"OnSize", &events.size},
                                  {"OnMove", &events.position},
                                  {"OnEnable", &events.enable},
                                  {"OnExtraEvent", &events.plain},
                                  {"OnCreate", &events.open},
                                  {"OnDestroy", &events.plain},
                                  {"OnExtraWidgetEvent", &events.plain}};
    EXPECT_EQ(next.calls, expected);
    // Flipped after the list has been compared, so the second OnCreate does not disturb it. Seeing
    // both answers rules out a target that returns a fixed value.
    next.createAnswer = false;
    EXPECT_FALSE(target.OnCreate(events.open)) << "the next target's answer";
}

// A handler that refuses creation by itself, without asking the next target.
class CRefusingEventsTarget : public CWidgetEventsTarget {
public:
    using CWidgetEventsTarget::CWidgetEventsTarget;
    // Does not call the base version, and that is what keeps the event from the next target.
    bool OnCreate(const IWindowCreateEvent&) override { return false; }
};

// The recorder would allow creation by default, so the false can only come from the override, and
// the empty list shows the next target was not asked.
TEST(WidgetEventsTarget, AnOverridingHandlerDecidesCreation) {
    SForwardedEvents events;
    CRecordingEventsTarget next;
    CRefusingEventsTarget target(next);
    EXPECT_FALSE(target.OnCreate(events.open));
    EXPECT_TRUE(next.calls.empty());
}

// The order here is the order of the expected list in the test below, and the left press has to
// stay first because that test removes the first entry. The events come by reference, since a copy
// would have other addresses.
void CallEveryMouseOperation(IMouseTarget& target, const SForwardedEvents& events) {
    target.OnLeftButtonDown(events.mouse);
    target.OnLeftButtonUp(events.mouse);
    target.OnLeftClick(events.mouse);
    target.OnLeftDoubleClick(events.mouse);
    target.OnRightButtonDown(events.mouse);
    target.OnRightButtonUp(events.mouse);
    target.OnRightClick(events.mouse);
    target.OnRightDoubleClick(events.mouse);
    target.OnMouseEnter(events.mouse);
    target.OnMouseMove(events.mouse);
    target.OnMouseHover(events.mouse);
    target.OnMouseLeave(events.plain);
    target.OnMouseDrag(events.mouse);
    target.OnMouseWheel(events.wheel);
}

// A control that handles only the left button press itself.
class CLeftPressControl : public CMouseTarget {
public:
    using CMouseTarget::CMouseTarget;
    // Counts the press and stops it here. The other operations keep the base class's forwarding.
    void OnLeftButtonDown(const IMouseEvent&) override { ++ownPresses; }
    int ownPresses = 0;
};

// Checks plain forwarding first, then the same calls on a control with one override.
TEST(MouseTarget, ForwardsEveryOperationWithItsEvent) {
    SForwardedEvents events;
    CRecordingMouseTarget next;
    CMouseTarget target(&next);
    CallEveryMouseOperation(target, events);
    // Converted once to the base pointer type that the recorded calls hold.
    const IEvent* mouse = &events.mouse;
    const TargetCalls expected = {
        {"OnLeftButtonDown", mouse},  {"OnLeftButtonUp", mouse},      {"OnLeftClick", mouse},
        {"OnLeftDoubleClick", mouse}, {"OnRightButtonDown", mouse},   {"OnRightButtonUp", mouse},
        {"OnRightClick", mouse},      {"OnRightDoubleClick", mouse},  {"OnMouseEnter", mouse},
        {"OnMouseMove", mouse},       {"OnMouseHover", mouse},        {"OnMouseLeave", &events.plain},
        {"OnMouseDrag", mouse},       {"OnMouseWheel", &events.wheel}};
    EXPECT_EQ(next.calls, expected);

    CRecordingMouseTarget nextOfControl;
    CLeftPressControl control(&nextOfControl);
    CallEveryMouseOperation(control, events);
    EXPECT_EQ(control.ownPresses, 1);
    TargetCalls expectedOfControl = expected;
    // Drops OnLeftButtonDown, the first of the 14 entries, which the control keeps to itself. The
    // other 13 must still arrive in order.
    expectedOfControl.erase(expectedOfControl.begin());
    EXPECT_EQ(nextOfControl.calls, expectedOfControl) << "everything but the overridden press goes on";
}

// There is nothing to compare: the test passes if all the calls return without following the
// absent pointer.
TEST(MouseTarget, DoesNothingWithoutANextTarget) {
    SForwardedEvents events;
    CMouseTarget target;
    CallEveryMouseOperation(target, events); // must not reach anything
}

// Hands the answer of WantsKey back through wanted, as it is the only one of the six calls with a
// result. Its order must match the expected list in the test below.
void CallEveryKeyboardOperation(IKeyboardTarget& target, const SForwardedEvents& events, bool& wanted) {
    target.OnKeyDown(events.key);
    target.OnKeyUp(events.key);
    target.OnHotKey(events.hotKey);
    wanted = target.WantsKey(events.key);
    target.OnSetFocus(events.plain);
    target.OnKillFocus(events.plain);
}

TEST(KeyboardTarget, ForwardsEveryOperationAndTheNextTargetsWish) {
    SForwardedEvents events;
    // Both answers are tried, each with a fresh recorder so the lists do not add up.
    for (bool nextWants : {true, false}) {
        CRecordingKeyboardTarget next;
        next.wantsKeys = nextWants;
        CKeyboardTarget target(&next);
        // Starts as the opposite of the expected answer, so the check fails if the value is not
        // written.
        bool wanted = !nextWants;
        CallEveryKeyboardOperation(target, events, wanted);
        EXPECT_EQ(wanted, nextWants);
        const TargetCalls expected = {{"OnKeyDown", &events.key},    {"OnKeyUp", &events.key},
                                      {"OnHotKey", &events.hotKey},  {"WantsKey", &events.key},
                                      {"OnSetFocus", &events.plain}, {"OnKillFocus", &events.plain}};
        EXPECT_EQ(next.calls, expected);
    }
}

// With nobody to ask, the answer is no, and the other five calls do nothing that the test can see.
TEST(KeyboardTarget, RefusesEveryKeyWithoutANextTarget) {
    SForwardedEvents events;
    CKeyboardTarget target;
    // Starts true, so the false checked below must come from the target.
    bool wanted = true;
    CallEveryKeyboardOperation(target, events, wanted);
    EXPECT_FALSE(wanted);
}

} // namespace
