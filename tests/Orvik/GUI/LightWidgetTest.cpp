// Tests of the light widget base: start values, the repaint climb to the host, the state value, the
// object operations, the tree operations and their teardown, and the light input targets.
#include "Orvik/GUI/LightWidget.h"

#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/Window.h"

#include "GUITestLightWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::GUI;
using GUITest::CTestLightWidget;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;

namespace {

// A mouse event at a point, no button or key down.
class CLightTestMouseEvent : public IMouseEvent {
public:
    explicit CLightTestMouseEvent(const C2DPoint& point) : m_point(point) {}
    // There is no native event to hand out, so this object suits handlers that work from the
    // position and the button and key queries.
    INativeEvent* GetNativeEvent() const override { return nullptr; }
    C2DPoint GetPosition() const override { return m_point; }
    bool IsModifierKeyDown(int) const override { return false; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }

private:
    C2DPoint m_point;
};

// Records the rectangles of a widget's repaint-rectangle event.
class CLightRepaintLog {
public:
    // The listener holds this log's address and appends to its vector, so the log has to stay
    // where it was built. Recording starts here: requests made earlier, while a test arranges its
    // tree, are not in the list.
    explicit CLightRepaintLog(CLightWidget& widget)
        : m_widget(&widget), m_listener([this](const C2DRectangle& r) { rectangles.push_back(r); }) {
        widget.GetRepaintRectangleEvent().AddListener(m_listener);
    }
    // The widget is still used here, so a log must be declared after its widget; locals are
    // destroyed in reverse order and the log then goes first.
    ~CLightRepaintLog() { m_widget->GetRepaintRectangleEvent().RemoveListener(&m_listener); }
    // A copy's listener would still write into the first log's vector, and the copy's destructor
    // would try to remove a listener that was not added.
    CLightRepaintLog(const CLightRepaintLog&) = delete;
    CLightRepaintLog& operator=(const CLightRepaintLog&) = delete;
    std::vector<C2DRectangle> rectangles;

private:
    CLightWidget* m_widget;
    GUITest::TArgListener<const C2DRectangle&> m_listener;
};

// A root of 100 x 100 on a visible host window of that size.
class LightWidgets : public GUITest::CGUIWindowTest {
protected:
    // GoogleTest's fatal assertions cannot be used in a constructor, so a failed window creation
    // is reported by EXPECT and the test body still runs. The final clear drops whatever the setup
    // asked to repaint, and tests start with an empty list.
    LightWidgets() : topLevel(TopLevel()), root({100, 100}) {
        host.SetSize({100, 100});
        EXPECT_TRUE(host.CreateIn(topLevel));
        root.SetHost(&host, &inputManager);
        host.repaints.clear();
    }
    // By the time this runs the locals of the test body are gone. Tests with widgets on the stack
    // therefore take them out of the root at their own end; this call covers children that are
    // still there.
    ~LightWidgets() override { root.RemoveAllChildren(); }

    HWND topLevel;
    // The host and the input manager are declared before the root because the root is given
    // pointers to both; in this order the root is destroyed first.
    GUITest::CRecordingHost host;
    GUITest::CStoringInputManager inputManager;
    CTestLightWidget root;
};

// The result is in the order of the iterator, which is the order of adding, first child first. The
// caller of CreateChildrenIterator owns the iterator, hence the unique_ptr.
std::vector<ILightWidget*> ChildrenOf(ILightWidget& widget) {
    std::vector<ILightWidget*> children;
    const std::unique_ptr<Orvik::Containers::I2WaysIterator<ILightWidget>> iterator(widget.CreateChildrenIterator());
    for (iterator->First(); !iterator->IsDone(); iterator->Next())
        children.push_back(iterator->GetCurrent());
    return children;
}

} // namespace

TEST(LightWidget, StartsShownEnabledNormalAndOutsideAnyTree) {
    CTestLightWidget widget({30, 20});
    EXPECT_TRUE(widget.IsShown());
    EXPECT_TRUE(widget.IsEnabled());
    EXPECT_TRUE(widget.IsMouseSensitive());
    EXPECT_EQ(widget.GetPosition(), C2DPoint(0, 0));
    EXPECT_EQ(widget.GetOpacity(), 1.0F);
    EXPECT_EQ(widget.GetState().GetValue(), IWidgetBase::kStateNormal);
    EXPECT_NE(widget.GetCursor(), nullptr);
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_EQ(widget.GetHostWidget(), nullptr);
    EXPECT_EQ(widget.GetInputManager(), nullptr);
    // Shown is the widget's own flag and starts true, while visible also needs a host. A widget
    // without one is therefore shown and not visible at the same time.
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_FALSE(widget.IsCached());
    EXPECT_EQ(widget.GetSize(), C2DSize(30, 20));
    EXPECT_EQ(widget.GetScreenPosition(), C2DPoint(0, 0));
    EXPECT_EQ(widget.GetOwnerWindow(), nullptr);
    EXPECT_TRUE(ChildrenOf(widget).empty());
    // Without a host nothing is repainted and no focus can be had.
    CLightRepaintLog log(widget);
    widget.Invalidate();
    widget.SetFocus(true);
    EXPECT_TRUE(log.rectangles.empty());
    EXPECT_FALSE(widget.HasFocus());
}

// The climb of one repaint request: a child at (10, 10) of 20 x 20 inside a parent of 25 x 25 or of
// 100 x 100 at (0, 0) in the root, with an optional sibling of the child.
TEST_F(LightWidgets, RepaintRequestsClimbClippedAndTrimmedBySiblingsAbove) {
    // One row of the table: the request is in the child's coordinates, the expected rectangles are
    // in the parent's. An empty list means that nothing may arrive at the parent, and so nothing
    // at the host.
    struct SCase {
        const char* name;
        C2DSize parentSize;
        C2DRectangle request;
        enum ESibling { kNone, kOpaqueAbove, kTransparentAbove, kHiddenAbove, kOpaqueBelow, kTranslucentAbove };
        ESibling sibling;
        std::vector<C2DRectangle> expectedAtParent;
    };
    // The sibling lies at (15, 0) with 40 x 100, so it covers x from 15 to 55 over the child's
    // full height. The child spans x from 10 to 30, which leaves 10 to 15 uncovered: {10, 10, 5,
    // 20}. A request at x = 6 of width 10 becomes 16 to 26 in the parent and vanishes entirely.
    // With a parent 25 wide, the child's right edge of 30 is cut to 25, giving a width of 15.
    const SCase cases[] = {
        {"clipped to the parent", {25, 25}, {0, 0, 20, 20}, SCase::kNone, {{10, 10, 15, 15}}},
        {"inside", {100, 100}, {0, 0, 20, 20}, SCase::kNone, {{10, 10, 20, 20}}},
        {"opaque sibling above", {100, 100}, {0, 0, 20, 20}, SCase::kOpaqueAbove, {{10, 10, 5, 20}}},
        {"transparent sibling", {100, 100}, {0, 0, 20, 20}, SCase::kTransparentAbove, {{10, 10, 20, 20}}},
        {"translucent sibling", {100, 100}, {0, 0, 20, 20}, SCase::kTranslucentAbove, {{10, 10, 20, 20}}},
        {"hidden sibling", {100, 100}, {0, 0, 20, 20}, SCase::kHiddenAbove, {{10, 10, 20, 20}}},
        {"earlier sibling", {100, 100}, {0, 0, 20, 20}, SCase::kOpaqueBelow, {{10, 10, 20, 20}}},
        {"covered entirely", {100, 100}, {6, 0, 10, 20}, SCase::kOpaqueAbove, {}},
        {"outside the parent", {25, 25}, {20, 0, 5, 5}, SCase::kNone, {}},
        {"zero width", {100, 100}, {0, 0, 0, 20}, SCase::kNone, {}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestLightWidget parent(test.parentSize);
        CTestLightWidget child({20, 20});
        CTestLightWidget sibling({40, 100});
        sibling.SetPosition({15, 0});
        child.SetPosition({10, 10});
        root.AddChild(&parent, false);
        // The order of adding is the stacking order: a sibling added before the child lies below
        // it and must not trim its requests, one added after lies above.
        if (test.sibling == SCase::kOpaqueBelow)
            parent.AddChild(&sibling, false);
        parent.AddChild(&child, false);
        if (test.sibling != SCase::kNone && test.sibling != SCase::kOpaqueBelow)
            parent.AddChild(&sibling, false);
        // The content is made opaque in the other cases, so a case that expects no trimming owes
        // it to its own reason: the opacity, the hidden flag or the place in the order.
        sibling.content.transparent = test.sibling == SCase::kTransparentAbove;
        if (test.sibling == SCase::kTranslucentAbove)
            sibling.SetOpacity(0.5F);
        if (test.sibling == SCase::kHiddenAbove)
            sibling.Show(false);
        // Adding, moving and hiding above can ask for repaints too. Clearing the host here and
        // creating the logs afterwards leaves just the effect of the single request below.
        host.repaints.clear();
        CLightRepaintLog atChild(child);
        CLightRepaintLog atParent(parent);
        child.InvalidateRectangle(test.request);
        // A request of zero width is refused by the child itself. Any other is reported there as
        // given, neither clipped nor trimmed: {20, 0, 5, 5} lies outside the child's 20 x 20 and
        // still shows up in its log, and is then lost at the parent.
        const bool accepted = test.request.width != 0;
        EXPECT_EQ(atChild.rectangles, accepted ? std::vector<C2DRectangle>{test.request} : std::vector<C2DRectangle>{});
        EXPECT_EQ(atParent.rectangles, test.expectedAtParent);
        // The parent sits at (0, 0) of the root of 100 x 100: the host receives the same area.
        EXPECT_EQ(host.repaints, test.expectedAtParent);
        // The widgets live on the stack of this loop pass and were added as not owned, so they are
        // unlinked before they are destroyed; the next pass builds a new tree under the same root.
        parent.RemoveAllChildren();
        root.RemoveAllChildren();
    }
}

TEST_F(LightWidgets, ARootPassesItsRequestsToTheHostAsGivenAndNothingWhileHidden) {
    // A child's position is added when its request climbs to the parent, but the root's is not
    // added for the host: {1, 2, 3, 4} arrives unchanged in spite of (5, 7).
    root.SetPosition({5, 7});
    host.repaints.clear();
    GUITest::CEventCounter repaints;
    root.GetRepaintEvent().AddListener(repaints);
    root.InvalidateRectangle({1, 2, 3, 4});
    EXPECT_EQ(host.repaints, std::vector<C2DRectangle>{C2DRectangle(1, 2, 3, 4)});
    EXPECT_EQ(repaints.count, 1);
    // Hiding the top-level window makes the host, a window inside it, invisible as well. The
    // root's own shown flag is untouched, and its next request reaches neither the host nor the
    // repaint event.
    ShowWindow(topLevel, SW_HIDE);
    EXPECT_FALSE(root.IsVisible());
    root.InvalidateRectangle({1, 2, 3, 4});
    EXPECT_EQ(host.repaints.size(), 1U);
    EXPECT_EQ(repaints.count, 1);
    // The counter is a local and the root belongs to the fixture and outlives it, so the listener
    // must be removed before the test ends.
    root.GetRepaintEvent().RemoveListener(&repaints);
}

// The two content calls take the same climb as a request made on the widget itself. At (10, 10)
// the first gives {10, 10, 20, 20}; the resize makes the widget follow its content and gives one
// request at the new size, {10, 10, 30, 20}.
TEST_F(LightWidgets, TheContentGraphicsRequestsBecomeTheWidgetsRequests) {
    CTestLightWidget child({20, 20});
    child.SetPosition({10, 10});
    root.AddChild(&child, false);
    host.repaints.clear();
    child.content.Invalidate();      // the content's own request, its whole area
    child.content.SetSize({30, 20}); // repaints the widget at its new size
    EXPECT_EQ(host.repaints, (std::vector<C2DRectangle>{{10, 10, 20, 20}, {10, 10, 30, 20}}));
    root.RemoveChild(&child);
}

TEST_F(LightWidgets, TheStateFollowsEnableMouseOverAndFocus) {
    struct SCase {
        bool enabled;
        bool mouseOver;
        bool focused;
        IWidgetBase::EWidgetState expected;
    };
    // The rows fix the precedence: disabled wins over the mouse, and the mouse over the focus. Two
    // rows have the mouse over the widget and the focus together, one enabled and one disabled, to
    // show both steps.
    const SCase cases[] = {
        {true, false, false, IWidgetBase::kStateNormal},   {true, false, true, IWidgetBase::kStateFocused},
        {true, true, false, IWidgetBase::kStateMouseOver}, {true, true, true, IWidgetBase::kStateMouseOver},
        {false, true, true, IWidgetBase::kStateDisabled},  {false, false, false, IWidgetBase::kStateDisabled},
    };
    const CLightTestMouseEvent at({1, 1});
    const Private::CDummyEvent plain;
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.enabled << test.mouseOver << test.focused);
        CTestLightWidget widget({10, 10});
        root.AddChild(&widget, false);
        widget.SetEnabled(test.enabled);
        if (test.mouseOver)
            widget.GetMouseTarget().OnMouseEnter(at);
        // The widget takes its focus from the input manager, not from the event. OnSetFocus is
        // called in the unfocused rows too: it makes the widget work out its state again, and with
        // no focus stored the result must not be focused.
        inputManager.focus = test.focused ? &widget : nullptr;
        widget.GetKeyboardTarget().OnSetFocus(plain);
        EXPECT_EQ(widget.GetState().GetValue(), test.expected);
        root.RemoveChild(&widget);
    }
    // The mouse leaving a focused widget leaves it focused; the value notifies only on a change.
    CTestLightWidget widget({10, 10});
    root.AddChild(&widget, false);
    GUITest::CEventCounter changes;
    widget.GetState().GetValueChangedEvent().AddListener(changes);
    // Entering is the first change. The hover, and the focus arriving while the mouse is over,
    // leave the value at mouse over and raise nothing; leaving then uncovers the focused state as
    // the second change.
    widget.GetMouseTarget().OnMouseEnter(at);
    widget.GetMouseTarget().OnMouseHover(at);
    inputManager.focus = &widget;
    widget.GetKeyboardTarget().OnSetFocus(plain);
    widget.GetMouseTarget().OnMouseLeave(plain);
    EXPECT_EQ(widget.GetState().GetValue(), IWidgetBase::kStateFocused);
    EXPECT_EQ(changes.count, 2); // 1 -> 3 -> 2
    // Losing the focus: the state follows the input manager, then focus changed is raised.
    GUITest::CEventCounter focusChanges;
    widget.GetFocusChangedEvent().AddListener(focusChanges);
    // The manager's focus is cleared before the event is sent, because the handler asks the
    // manager; the other way round the widget would still find itself focused.
    inputManager.focus = nullptr;
    widget.GetKeyboardTarget().OnKillFocus(plain);
    EXPECT_EQ(widget.GetState().GetValue(), IWidgetBase::kStateNormal);
    // This listener was added after the focus had been gained, so the one count is the loss.
    EXPECT_EQ(focusChanges.count, 1);
    // The counters were declared after the widget and are destroyed before it, so they are removed
    // while both still exist.
    widget.GetFocusChangedEvent().RemoveListener(&focusChanges);
    widget.GetState().GetValueChangedEvent().RemoveListener(&changes);
    root.RemoveChild(&widget);
}

TEST_F(LightWidgets, ShowPositionOpacityAndEnableRequestRepaintsAsTheirRulesSay) {
    CTestLightWidget widget({10, 10});
    widget.SetPosition({20, 30});
    root.AddChild(&widget, false);
    host.repaints.clear();
    GUITest::CEventCounter visibility;
    GUITest::CEventCounter opacity;
    GUITest::CEventCounter enabled;
    GUITest::CEventCounter position;
    widget.GetVisibilityChangedEvent().AddListener(visibility);
    widget.GetOpacityChangedEvent().AddListener(opacity);
    widget.GetEnabledChangedEvent().AddListener(enabled);
    widget.GetPositionChangedEvent().AddListener(position);

    // Setting the flag to the value it already has must not request anything, which the exact list
    // of one rectangle after the next call also proves.
    widget.Show(true); // unchanged
    widget.Show(false);
    EXPECT_EQ(host.repaints, std::vector<C2DRectangle>{C2DRectangle(20, 30, 10, 10)}); // before hiding
    widget.Show(true);
    EXPECT_EQ(host.repaints.size(), 2U);
    // Three calls of Show, but two real changes of the flag, so two events.
    EXPECT_EQ(visibility.count, 2);

    host.repaints.clear();
    // A move has to repaint both places: the old area, where the widget must disappear, and the
    // new one, where it must appear.
    widget.SetPosition({40, 30});
    EXPECT_EQ(host.repaints, (std::vector<C2DRectangle>{{20, 30, 10, 10}, {40, 30, 10, 10}}));
    // A move by a zero offset ends at the same position and raises no event, so the count is still
    // that of the one real move.
    widget.Move({0, 0});
    EXPECT_EQ(position.count, 1);

    host.repaints.clear();
    // Of these three calls the first alone has an effect: the second repeats the value and the
    // third is not a number. One event and one repaint are the proof.
    widget.SetOpacity(0.5F);
    widget.SetOpacity(0.5F);
    widget.SetOpacity(std::nanf(""));
    EXPECT_EQ(opacity.count, 1);
    EXPECT_EQ(host.repaints.size(), 1U);
    EXPECT_TRUE(widget.IsTransparent()); // an opacity below 1, over opaque content ...
    // A value above 1 is stored as given, not cut down to 1, and counts as opaque because it is
    // not below 1.
    widget.SetOpacity(2.0F);
    EXPECT_EQ(widget.GetOpacity(), 2.0F);
    EXPECT_FALSE(widget.IsTransparent());
    widget.content.transparent = true; // ... or the content's own
    EXPECT_TRUE(widget.IsTransparent());

    host.repaints.clear();
    // Disabling raises its event and changes the state value, but does not by itself ask for a
    // repaint.
    widget.SetEnabled(false);
    EXPECT_EQ(enabled.count, 1);
    EXPECT_EQ(widget.GetState().GetValue(), IWidgetBase::kStateDisabled);
    EXPECT_TRUE(host.repaints.empty());

    widget.GetVisibilityChangedEvent().RemoveListener(&visibility);
    widget.GetOpacityChangedEvent().RemoveListener(&opacity);
    widget.GetEnabledChangedEvent().RemoveListener(&enabled);
    widget.GetPositionChangedEvent().RemoveListener(&position);
    root.RemoveChild(&widget);
}

TEST_F(LightWidgets, VisibilityAndPositionsComeFromTheHostNotFromTheParentsFlags) {
    CTestLightWidget parent({50, 50});
    CTestLightWidget child({10, 10});
    root.SetPosition({100, 200});
    parent.SetPosition({10, 20});
    child.SetPosition({3, 4});
    root.AddChild(&parent, false);
    parent.AddChild(&child, false);
    parent.Show(false);
    EXPECT_TRUE(child.IsVisible());
    EXPECT_EQ(child.GetHostWidget(), &host);
    EXPECT_EQ(child.GetInputManager(), &inputManager);
    // The positions add up from the root down: 100 + 10 + 3 = 113 and 200 + 20 + 4 = 224. Here the
    // root's own position counts, unlike in the climb of a repaint request.
    EXPECT_EQ(child.GetPositionInWindow(), C2DPoint(113, 224));
    // The position in the window is a client position of the host, so ClientToScreen on the host's
    // handle must give the same point as the widget's own answer.
    POINT screen{113, 224};
    ClientToScreen(host.GetHandle(), &screen);
    EXPECT_EQ(child.GetScreenPosition(), C2DPoint(screen.x, screen.y));
    // The owner window is the top-level window that contains the host, not the host itself.
    EXPECT_EQ(child.GetOwnerWindow(), topLevel);
    parent.RemoveAllChildren();
    root.RemoveAllChildren();
}

TEST_F(LightWidgets, HitTestIsTheContentsOnly) {
    CTestLightWidget widget({10, 10});
    CTestLightWidget child({10, 10});
    widget.AddChild(&child, false);
    // Parent and child both start at (0, 0), so (5, 5) names the same point in each. The child
    // would be hit there, yet the parent answers false because it asks its own content alone.
    child.content.hits = {{5, 5}};
    widget.content.hits = {{1, 2}};
    EXPECT_TRUE(widget.HitTest({1, 2}));
    EXPECT_FALSE(widget.HitTest({5, 5}));
    widget.RemoveChild(&child);
}

TEST_F(LightWidgets, AddingAChildMovesItFromItsOldParentToTheEndOfTheNewOne) {
    CTestLightWidget first({50, 50});
    CTestLightWidget second({50, 50});
    CTestLightWidget a({5, 5});
    CTestLightWidget b({5, 5});
    CTestLightWidget moved({5, 5});
    moved.SetPosition({2, 3});
    root.AddChild(&first, false);
    root.AddChild(&second, false);
    first.AddChild(&moved, false);
    second.AddChild(&a, false);
    second.AddChild(&b, false);
    CLightRepaintLog oldParent(first);
    // Adding to a new parent unlinks the child from the old one first, which is why the old parent
    // gets a request for the area left empty: {2, 3, 5, 5}, in its own coordinates.
    second.AddChild(&moved, true);
    EXPECT_TRUE(ChildrenOf(first).empty());
    EXPECT_EQ(oldParent.rectangles, std::vector<C2DRectangle>{C2DRectangle(2, 3, 5, 5)});
    EXPECT_EQ(ChildrenOf(second), (std::vector<ILightWidget*>{&a, &b, &moved}));
    EXPECT_EQ(moved.GetParent(), &second);
    // Adding it again keeps its place and only changes the owned flag.
    second.AddChild(&a, true);
    EXPECT_EQ(ChildrenOf(second), (std::vector<ILightWidget*>{&a, &b, &moved}));
    // RemoveChild returns the owned flag of the entry it takes out, and true hands the widget over
    // to the caller. These entries were marked owned although the widgets are on the stack, so
    // they have to leave this way and not through RemoveAllChildren, which deletes owned children.
    EXPECT_TRUE(second.RemoveChild(&a));
    EXPECT_TRUE(second.RemoveChild(&moved));
    // False has two meanings: the widget was not a child, as here, or it was a child that was not
    // owned, as on the next line.
    EXPECT_FALSE(second.RemoveChild(&moved)); // no longer a child
    EXPECT_FALSE(second.RemoveChild(&b));
    EXPECT_EQ(b.GetParent(), nullptr);
    // SetParent reaches the same state from the child's side.
    b.SetParent(&first, false);
    EXPECT_EQ(ChildrenOf(first), std::vector<ILightWidget*>{&b});
    // BringToFront keeps the owned flag.
    a.SetParent(&first, true);
    // The order was b, a and becomes a, b. The two removals below then return true for a and false
    // for b, so moving to the front has not touched either flag.
    b.BringToFront();
    EXPECT_EQ(ChildrenOf(first), (std::vector<ILightWidget*>{&a, &b}));
    EXPECT_TRUE(first.RemoveChild(&a));
    EXPECT_FALSE(first.RemoveChild(&b));
    root.RemoveAllChildren();
}

// A parent finds each child without walking its siblings; whatever the order of removals, the
// others keep their order and a removed child (one at a time or all at once) can come back.
TEST_F(LightWidgets, ChildrenRemovedAnywhereLeaveTheOthersInOrderAndCanComeBack) {
    CTestLightWidget parent({50, 50});
    std::vector<std::unique_ptr<CTestLightWidget>> children;
    // The vector owns the widgets, so they are added as not owned; otherwise the parent and the
    // unique_ptr would both delete them.
    for (int i = 0; i < 5; ++i) {
        children.push_back(std::make_unique<CTestLightWidget>(C2DSize(5, 5)));
        parent.AddChild(children.back().get(), false);
    }
    const auto child = [&children](int i) -> ILightWidget* { return children[static_cast<std::size_t>(i)].get(); };
    // From 0, 1, 2, 3, 4 these removals leave 1, 3. A child that comes back goes to the end and
    // not to its former place, so adding 0 gives 1, 3, 0.
    parent.RemoveChild(child(2)); // middle
    parent.RemoveChild(child(4)); // last
    parent.RemoveChild(child(0)); // first
    EXPECT_EQ(ChildrenOf(parent), (std::vector<ILightWidget*>{child(1), child(3)}));
    parent.AddChild(child(0), false);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<ILightWidget*>{child(1), child(3), child(0)}));
    parent.RemoveAllChildren();
    EXPECT_TRUE(ChildrenOf(parent).empty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(child(i)->GetParent(), nullptr) << i;
    // Coming back after a removal of all children is tried from both sides, by AddChild and by
    // SetParent, and the order is again that of adding: 3, 1.
    parent.AddChild(child(3), false);
    child(1)->SetParent(&parent, false);
    EXPECT_EQ(ChildrenOf(parent), (std::vector<ILightWidget*>{child(3), child(1)}));
    // Both calls return false, the first because the child was not owned and the second because it
    // is gone. The result cannot tell them apart, so the list of children is checked afterwards.
    EXPECT_FALSE(parent.RemoveChild(child(3)));
    EXPECT_FALSE(parent.RemoveChild(child(3)));
    EXPECT_EQ(ChildrenOf(parent), std::vector<ILightWidget*>{child(1)});
    // The children are destroyed before the parent, being declared after it, so they are unlinked
    // first.
    parent.RemoveAllChildren();
}

TEST_F(LightWidgets, SetHostTakesTheWidgetOutOfItsParent) {
    CTestLightWidget widget({5, 5});
    root.AddChild(&widget, false);
    GUITest::CStoringInputManager other;
    // With a host of its own the widget is a root: it loses its parent and answers with the new
    // input manager rather than the one of its former root.
    widget.SetHost(&host, &other);
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_TRUE(ChildrenOf(root).empty());
    EXPECT_EQ(widget.GetInputManager(), &other);
    // The second input manager is destroyed before the widget, so the widget lets go of it here.
    widget.SetHost(nullptr, nullptr);
}

TEST_F(LightWidgets, TheChildrenIteratorWalksBothWays) {
    CTestLightWidget a;
    CTestLightWidget b;
    root.AddChild(&a, false);
    root.AddChild(&b, false);
    const std::unique_ptr<Orvik::Containers::I2WaysIterator<ILightWidget>> iterator(root.CreateChildrenIterator());
    iterator->Last();
    EXPECT_EQ(iterator->GetCurrent(), &b);
    iterator->Previous();
    EXPECT_EQ(iterator->GetCurrent(), &a);
    // Stepping back from the first child ends the walk, and a following Next does not lead back to
    // the first child: a finished iterator stays finished.
    iterator->Previous();
    EXPECT_TRUE(iterator->IsDone());
    iterator->Next();
    EXPECT_TRUE(iterator->IsDone());
    root.RemoveAllChildren();
}

TEST_F(LightWidgets, RemoveAllChildrenDeletesExactlyTheOwnedOnesAndLetsTheOthersGo) {
    int deletions = 0;
    // The counter is declared before this widget because the widget adds to it in its own
    // destruction, at the end of the test.
    CTestLightWidget kept({5, 5}, &deletions);
    root.AddChild(new CTestLightWidget({5, 5}, &deletions), true);
    root.AddChild(&kept, false);
    root.AddChild(new CTestLightWidget({5, 5}, &deletions), true);
    host.repaints.clear();
    root.RemoveAllChildren();
    EXPECT_EQ(deletions, 2);
    // Three requests for two deletions: the child that is let go leaves an area to repaint just as
    // the deleted ones do.
    EXPECT_EQ(host.repaints.size(), 3U);
    EXPECT_TRUE(ChildrenOf(root).empty());
    EXPECT_EQ(kept.GetParent(), nullptr);
    EXPECT_EQ(kept.GetHostWidget(), nullptr);
    EXPECT_FALSE(kept.IsVisible());
    // A removed child is never deleted: the caller owns it when the entry did.
    auto* owned = new CTestLightWidget({5, 5}, &deletions);
    root.AddChild(owned, true);
    // True tells the caller that it now owns the widget, so the test deletes it itself; the count
    // of 2 before that shows that the removal did not.
    EXPECT_TRUE(root.RemoveChild(owned));
    EXPECT_EQ(deletions, 2);
    delete owned;
}

TEST_F(LightWidgets, DeletingAVisibleTreeOfThreeLevelsRepaintsOnlyFromItsTop) {
    int deletions = 0;
    auto* top = new CTestLightWidget({60, 60}, &deletions);
    auto* middle = new CTestLightWidget({40, 40}, &deletions);
    middle->SetPosition({5, 5});
    // The tree is built from the bottom up and joins the host with the last AddChild. As each
    // entry is owned, deleting the top takes the other three with it, which makes the four
    // deletions.
    middle->AddChild(new CTestLightWidget({10, 10}, &deletions), true);
    middle->AddChild(new CTestLightWidget({10, 10}, &deletions), true);
    top->AddChild(middle, true);
    root.AddChild(top, true);
    // Without this the test could pass for the wrong reason: an invisible tree asks for no
    // repaints at all.
    ASSERT_TRUE(middle->IsVisible());
    host.repaints.clear();
    root.RemoveAllChildren(); // the top goes with everything below it
    EXPECT_EQ(deletions, 4);
    // The top's 60 x 60 contains the middle widget, which ends at 45, and its children. The lower
    // widgets add no requests of their own while they are torn down.
    EXPECT_EQ(host.repaints, std::vector<C2DRectangle>{C2DRectangle(0, 0, 60, 60)});
}

TEST_F(LightWidgets, ThePressAndEnterTargetsForwardFirstAndTakeTheFocus) {
    CTestLightWidget widget({10, 10});
    root.AddChild(&widget, false);
    std::vector<std::string> order;
    // The text depends on who has the focus at the moment of the event. A plain "received" for the
    // press proves that the event was passed on before the focus was taken.
    GUITest::TArgListener<const IEvent&> received(
        [&](const IEvent&) { order.push_back(inputManager.focus == &widget ? "received with focus" : "received"); });
    widget.GetEventReceivedEvent().AddListener(received);
    const CLightTestMouseEvent at({1, 1});
    widget.GetMouseTarget().OnLeftButtonDown(at);
    EXPECT_EQ(widget.userTarget.calls, std::vector<std::string>{"LeftDown"});
    EXPECT_EQ(order, std::vector<std::string>{"received"});
    EXPECT_EQ(inputManager.focus, &widget);
    // No enter event was sent; the press alone is enough for the widget to count the mouse as over
    // it.
    EXPECT_TRUE(widget.IsMouseOver());

    widget.GetMouseTarget().OnLeftButtonUp(at);
    widget.GetMouseTarget().OnMouseMove(at);
    widget.GetKeyboardTarget().OnSetFocus(Private::CDummyEvent());
    EXPECT_EQ(widget.userTarget.calls, (std::vector<std::string>{"LeftDown", "LeftUp", "Move", "SetFocus"}));
    EXPECT_EQ(order.size(), 4U);
    widget.GetEventReceivedEvent().RemoveListener(&received);

    // Entering takes the focus with auto focus only while the host's top-level window is active.
    inputManager.focus = nullptr;
    // The press above left the mouse over the widget. It has to leave first, or turning auto focus
    // on would take the focus at once.
    widget.GetMouseTarget().OnMouseLeave(Private::CDummyEvent());
    widget.SetAutoFocus(true);
    EXPECT_EQ(inputManager.focus, nullptr); // the mouse is not over it
    HWND otherWindow = TopLevel();
    // With another top-level window active, entering must not take the focus. The same enter is
    // repeated below with the host's window active, so the active window is the one difference.
    SetActiveWindow(otherWindow);
    widget.GetMouseTarget().OnMouseEnter(at);
    EXPECT_EQ(inputManager.focus, nullptr);
    widget.GetMouseTarget().OnMouseLeave(Private::CDummyEvent());
    SetActiveWindow(topLevel);
    widget.GetMouseTarget().OnMouseEnter(at);
    EXPECT_EQ(inputManager.focus, &widget);
    // Turning auto focus on while the mouse is over the widget takes the focus at once.
    widget.SetAutoFocus(false);
    inputManager.focus = nullptr;
    widget.SetAutoFocus(true);
    EXPECT_EQ(inputManager.focus, &widget);
    widget.SetFocus(false);
    EXPECT_EQ(inputManager.focus, nullptr);
    root.RemoveChild(&widget);
}

TEST_F(LightWidgets, TheHoverAndMouseOverEventsCarryWhatTheTargetsReceived) {
    CTestLightWidget widget({10, 10});
    root.AddChild(&widget, false);
    std::vector<C2DPoint> hovers;
    GUITest::TArgListener<const C2DPoint&> hover([&](const C2DPoint& p) { hovers.push_back(p); });
    GUITest::CEventCounter overChanges;
    widget.GetMouseHoverEvent().AddListener(hover);
    widget.GetMouseOverChangedEvent().AddListener(overChanges);
    widget.GetMouseTarget().OnMouseEnter(CLightTestMouseEvent({1, 1}));
    widget.GetMouseTarget().OnMouseHover(CLightTestMouseEvent({4, 6}));
    widget.GetMouseTarget().OnMouseLeave(Private::CDummyEvent());
    // Of the three events just the hover appears here, with its own point; the enter at (1, 1) is
    // not reported as a hover.
    EXPECT_EQ(hovers, std::vector<C2DPoint>{C2DPoint(4, 6)});
    // One change for the enter and one for the leave; a hover while the mouse is already over adds
    // none.
    EXPECT_EQ(overChanges.count, 2);
    widget.GetMouseHoverEvent().RemoveListener(&hover);
    widget.GetMouseOverChangedEvent().RemoveListener(&overChanges);
    root.RemoveChild(&widget);
}

// A dialog window, as the editor's pop-ups are, to be created from inside a light widget.
class CLightHostedDialog : public Orvik::GUI::CWindow {
public:
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
};

TEST_F(LightWidgets, AWindowIsCreatedOwnedByTheHostMovedByTheLightWidgetsPlace) {
    CTestLightWidget outsideAnyTree({10, 10});
    CLightHostedDialog dialog;
    dialog.SetPosition({100, 50});
    // Without a host there is no window to be the owner, so creation fails. The position must then
    // stay as set, with no offset already applied to it.
    EXPECT_FALSE(dialog.CreateInLightWidget(outsideAnyTree));
    EXPECT_FALSE(dialog.HasHandle());
    EXPECT_EQ(dialog.GetPosition(), C2DPoint(100, 50));

    CTestLightWidget parent({50, 50});
    CTestLightWidget widget({10, 10});
    parent.SetPosition({10, 20});
    widget.SetPosition({3, 4});
    root.AddChild(&parent, false);
    parent.AddChild(&widget, false);
    ASSERT_TRUE(dialog.CreateInLightWidget(widget));
    // The host's window is an owner, not a parent: GW_OWNER gives a window and the WS_CHILD bit is
    // clear, so the dialog is not confined to the host's client area.
    EXPECT_NE(GetWindow(dialog.GetHandle(), GW_OWNER), nullptr);
    EXPECT_EQ(GetWindowLongA(dialog.GetHandle(), GWL_STYLE) & WS_CHILD, 0);
    // The light widget's place is added to the position set before: 100 + 10 + 3 = 113 and 50 + 20
    // + 4 = 74.
    EXPECT_EQ(dialog.GetPosition(), C2DPoint(113, 74));
    dialog.DestroyHandle();
    parent.RemoveAllChildren();
    root.RemoveAllChildren();
}

TEST_F(LightWidgets, ANativeWidgetIsCreatedInTheHostAtTheLightWidgetsPlace) {
    CTestLightWidget outsideAnyTree({10, 10});
    GUITest::CRecordingWidget native;
    native.SetSize({5, 5});
    native.SetPosition({1, 2});
    EXPECT_FALSE(native.CreateInLightWidget(outsideAnyTree));
    EXPECT_FALSE(native.HasHandle());
    EXPECT_EQ(native.GetPosition(), C2DPoint(1, 2));

    CTestLightWidget parent({50, 50});
    CTestLightWidget widget({10, 10});
    parent.SetPosition({10, 20});
    widget.SetPosition({3, 4});
    root.AddChild(&parent, false);
    parent.AddChild(&widget, false);
    ASSERT_TRUE(native.CreateInLightWidget(widget));
    // A native widget, unlike the dialog, becomes a real child window of the host, so its position
    // is relative to the host: 1 + 10 + 3 = 14 and 2 + 20 + 4 = 26.
    EXPECT_EQ(GetParent(native.GetHandle()), host.GetHandle());
    EXPECT_EQ(native.GetPositionInParentWindow(), C2DPoint(14, 26));
    // The native window is destroyed while the host still exists, before the light widgets are
    // unlinked.
    native.DestroyHandle();
    parent.RemoveAllChildren();
    root.RemoveAllChildren();
}
