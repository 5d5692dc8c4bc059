// Tests of the light-widget host through the platform: the target search, the translated events,
// the routing of injected mouse sequences and keys to the light widgets, the keyboard focus, the
// two syncs with the root, and light widgets that leave the tree in the middle of a sequence.
#include "Orvik/GUI/LightWidgetAdapter.h"

#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/WindowClassManager.h"

#include "GUITestLightWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvik::GUI;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Platform::Desktop::EButton;

namespace {

typedef std::vector<std::string> AdapterCallList;

// A test light widget that is hit on its whole area when asked to, and records the positions of
// the position events it receives.
class CAdapterProbe : public GUITest::CTestLightWidget {
public:
    explicit CAdapterProbe(const C2DSize& size, bool hitAll = true, int* deletions = nullptr)
        : CTestLightWidget(size, deletions), m_hitAll(hitAll), m_positionListener([this](const IEvent& event) {
              if (const auto* positioned = dynamic_cast<const IPositionEvent*>(&event))
                  positions.push_back(positioned->GetPosition());
          }) {
        GetEventReceivedEvent().AddListener(m_positionListener);
    }
    ~CAdapterProbe() override { GetEventReceivedEvent().RemoveListener(&m_positionListener); }

    bool HitTest(const C2DPoint& point) override {
        if (!m_hitAll)
            return CTestLightWidget::HitTest(point);
        const C2DSize size = GetSize();
        return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
    }
    AdapterCallList& Calls() { return userTarget.calls; }

    std::vector<C2DPoint> positions;

private:
    bool m_hitAll;
    GUITest::TArgListener<const IEvent&> m_positionListener;
};

// A mouse event at a point with no native message, for the translation and the search alone.
class CAdapterPlainMouseEvent : public IMouseEvent {
public:
    explicit CAdapterPlainMouseEvent(const C2DPoint& point, bool buttonDown = false)
        : m_point(point), m_buttonDown(buttonDown) {}
    INativeEvent* GetNativeEvent() const override { return nullptr; }
    C2DPoint GetPosition() const override { return m_point; }
    bool IsModifierKeyDown(int modifier) const override { return modifier == 1; }
    bool IsButtonDown(int button) const override { return m_buttonDown && button == 0; }
    bool IsAnyButtonDown() const override { return m_buttonDown; }

private:
    C2DPoint m_point;
    bool m_buttonDown;
};

// A root of 200 x 100 that is hit nowhere, with A at (10, 10) and B at (100, 10), both 50 x 40
// and hit everywhere, in an adapter at (10, 10) of a visible top-level window.
class LightAdapter : public GUITest::CGUIWindowTest {
protected:
    LightAdapter() : parent(TopLevel()) {
        Platform::Desktop::ResetInput();
        root = new CAdapterProbe({200, 100}, false);
        a = new CAdapterProbe({50, 40});
        b = new CAdapterProbe({50, 40});
        a->SetPosition({10, 10});
        b->SetPosition({100, 10});
        root->AddChild(a, true);
        root->AddChild(b, true);
        adapter = std::make_unique<CLightWidgetAdapter>(root, true);
        adapter->SetPosition({10, 10});
    }
    ~LightAdapter() override {
        adapter.reset();
        Platform::Desktop::ResetInput();
    }

    void Create() {
        ASSERT_TRUE(adapter->Create(*WidgetFromHandle(parent)));
        Platform::Desktop::PumpUntilIdle();
        ClearCalls();
    }
    void ClearCalls() {
        for (CAdapterProbe* probe : {root, a, b}) {
            probe->Calls().clear();
            probe->positions.clear();
        }
    }
    void MoveTo(int x, int y) { GUITest::MoveMouseAndPump(adapter->GetHandle(), POINT{x, y}); }
    void MoveOut() { GUITest::MoveMouseAndPump(parent, POINT{350, 250}); }
    void Press(EButton button = EButton::Left) { GUITest::PressAndPump(button); }
    void Release(EButton button = EButton::Left) { GUITest::ReleaseAndPump(button); }
    HWND FocusWindow() { return Platform::Desktop::GetFocusWindow(GetCurrentThreadId()); }
    IInputManager& Manager() { return *root->GetInputManager(); }

    HWND parent;
    CAdapterProbe* root = nullptr;
    CAdapterProbe* a = nullptr;
    CAdapterProbe* b = nullptr;
    std::unique_ptr<CLightWidgetAdapter> adapter;
};

// One step of an injected sequence: a move to a client point of the adapter, a move out of it, a
// press or release of a button, a wheel notch.
struct SAdapterStep {
    char kind; // 'm' move, 'o' out, 'L'/'l' left down/up, 'R'/'r' right down/up, 'w' wheel
    int x = 0;
    int y = 0;
};

} // namespace

TEST(LightAdapterTranslation, OffsetsByTheReceiversPositionInTheWindow) {
    GUITest::CTestLightWidget root({200, 100});
    auto* child = new GUITest::CTestLightWidget({50, 50});
    child->SetPosition({10, 10});
    root.AddChild(child, true);
    const CAdapterPlainMouseEvent event({15, 17}, true);
    const Private::CTranslatedMouseEvent translated = MakeTranslatedMouseEvent(*child, event);
    EXPECT_EQ(translated.GetPosition(), C2DPoint(5, 7));
    EXPECT_TRUE(translated.IsButtonDown(0));
    EXPECT_FALSE(translated.IsButtonDown(1));
    EXPECT_TRUE(translated.IsAnyButtonDown());
    EXPECT_TRUE(translated.IsModifierKeyDown(1));
    EXPECT_FALSE(translated.IsModifierKeyDown(2));
    EXPECT_EQ(translated.GetNativeEvent(), nullptr);
}

TEST_F(LightAdapter, FindTheTargetOfEachPoint) {
    // C overlaps A's right part and is drawn above it; D lies inside B and is not mouse-sensitive;
    // E, a child of the disabled F, stays enabled.
    auto* c = new CAdapterProbe({30, 40});
    c->SetPosition({40, 10});
    root->AddChild(c, true);
    auto* d = new CAdapterProbe({10, 10});
    d->SetPosition({10, 10});
    d->SetMouseSensitive(false);
    b->AddChild(d, true);
    auto* f = new CAdapterProbe({40, 40});
    f->SetPosition({10, 55});
    f->SetEnabled(false);
    root->AddChild(f, true);
    auto* e = new CAdapterProbe({10, 10});
    e->SetPosition({5, 5});
    f->AddChild(e, true);
    auto* hidden = new CAdapterProbe({50, 40});
    hidden->SetPosition({100, 10});
    hidden->Show(false);
    root->AddChild(hidden, true);
    Create();

    const struct {
        C2DPoint point;
        ILightWidget* expected;
    } cases[] = {
        {{20, 20}, a},       {{10, 20}, nullptr}, // A's left column belongs to the root
        {{20, 10}, nullptr}, {{59, 20}, c},       // C is on top of A
        {{40, 20}, a},       {{70, 20}, nullptr}, // C's left column goes to A; the column just right of C misses it
        {{69, 20}, c},       {{20, 50}, nullptr}, // the row just below A misses it
        {{20, 49}, a},       {{115, 15}, b},      // D does not take the mouse: B does
        {{120, 20}, b},      {{16, 61}, e},       // an enabled child of a disabled parent
        {{30, 80}, nullptr}, {{150, 90}, nullptr},
    };
    for (const auto& probe : cases) {
        EXPECT_EQ(FindLightWidgetTarget(*root, probe.point), probe.expected) << probe.point.x << "," << probe.point.y;
        EXPECT_EQ(adapter->AcceptsMouseAt(probe.point), probe.expected != nullptr) << probe.point.x;
    }
    root->Show(false);
    EXPECT_EQ(FindLightWidgetTarget(*root, {20, 20}), nullptr);
    root->Show(true);
    adapter->SetMouseSensitive(false);
    EXPECT_FALSE(adapter->AcceptsMouseAt({20, 20}));
    EXPECT_FALSE(root->IsMouseSensitive());
}

TEST_F(LightAdapter, RouteInjectedSequences) {
    Create();
    const struct {
        const char* name;
        std::vector<SAdapterStep> steps;
        AdapterCallList forA;
        AdapterCallList forB;
    } cases[] = {
        {"hover goes to the widget under the pointer",
         {{'m', 30, 30}, {'m', 35, 30}, {'m', 120, 30}, {'m', 90, 80}},
         {"Enter", "Move", "Move", "Leave"},
         {"Enter", "Leave"}},
        {"leaving the adapter leaves the hovered widget", {{'m', 30, 30}, {'o'}}, {"Enter", "Move", "Leave"}, {}},
        {"press, drag onto B, release over B",
         {{'m', 30, 30}, {'L'}, {'m', 120, 30}, {'m', 30, 30}, {'m', 120, 30}, {'l'}},
         {"Enter", "Move", "LeftDown", "SetFocus", "Leave", "Move", "Drag", "Enter", "Drag", "Leave", "Move", "Drag",
          "LeftUp", "LeftClick"},
         {}},
        {"left down, right down, left up: still captured",
         {{'m', 30, 30}, {'L'}, {'R'}, {'l'}, {'m', 120, 30}, {'r'}, {'m', 120, 31}},
         {"Enter", "Move", "LeftDown", "SetFocus", "RightDown", "SetFocus", "LeftUp", "LeftClick", "Leave", "Move",
          "Drag", "RightUp", "RightClick"},
         {"Enter"}},
        // The press falls through to the window below; the release over A is no click.
        {"a press on nothing", {{'m', 90, 80}, {'L'}, {'m', 30, 30}, {'l'}}, {"Enter", "Move", "LeftUp"}, {}},
        {"right button",
         {{'m', 120, 30}, {'R'}, {'r'}},
         {},
         {"Enter", "Move", "RightDown", "SetFocus", "RightUp", "RightClick"}},
        {"the wheel without a focus widget does nothing", {{'m', 30, 30}, {'w'}}, {"Enter", "Move"}, {}},
        // The second press is a double click; its release, without a capture, is no click.
        {"double click",
         {{'m', 30, 30}, {'L'}, {'l'}, {'L'}, {'l'}},
         {"Enter", "Move", "LeftDown", "SetFocus", "LeftUp", "LeftClick", "LeftDouble", "LeftUp"},
         {}},
    };
    for (const auto& sequence : cases) {
        SCOPED_TRACE(sequence.name);
        for (const SAdapterStep& step : sequence.steps) {
            switch (step.kind) {
            case 'm':
                MoveTo(step.x, step.y);
                break;
            case 'o':
                MoveOut();
                break;
            case 'L':
                Press(EButton::Left);
                break;
            case 'l':
                Release(EButton::Left);
                break;
            case 'R':
                Press(EButton::Right);
                break;
            case 'r':
                Release(EButton::Right);
                break;
            default:
                Platform::Desktop::TurnWheel(WHEEL_DELTA);
                Platform::Desktop::PumpUntilIdle();
                break;
            }
        }
        EXPECT_EQ(a->Calls(), sequence.forA);
        EXPECT_EQ(b->Calls(), sequence.forB);
        EXPECT_EQ(Manager().GetCaptureWidget(), nullptr);
        EXPECT_TRUE(root->Calls().empty());
        MoveOut();
        Manager().SetFocusWidget(nullptr);
        Platform::Desktop::ResetInput();
        Platform::Desktop::AdvanceTime(1000); // no double click across cases
        ClearCalls();
    }
}

TEST_F(LightAdapter, DeliverPositionsInTheReceiversCoordinates) {
    Create();
    MoveTo(15, 17);
    MoveTo(25, 27);
    EXPECT_EQ(a->positions, (std::vector<C2DPoint>{{5, 7}, {5, 7}, {15, 17}})); // enter, move, move
}

TEST_F(LightAdapter, SendTheWheelToTheFocusWidgetOnly) {
    Create();
    b->SetFocus(true);
    MoveTo(30, 30);
    Platform::Desktop::TurnWheel(WHEEL_DELTA);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(a->Calls(), (AdapterCallList{"Enter", "Move"}));
    EXPECT_EQ(b->Calls(), (AdapterCallList{"SetFocus", "Wheel"}));
}

TEST_F(LightAdapter, PassKeysToTheFocusWidgetAndLetOthersThrough) {
    Create();
    SetFocus(adapter->GetHandle());
    Platform::Desktop::PumpUntilIdle();
    a->userTarget.wantsKeys = true;
    Platform::Desktop::PressKey('A');
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(a->Calls().empty()); // no focus widget: nothing, and the key is not wanted
    a->SetFocus(true);
    Platform::Desktop::PressKey('A');
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(a->Calls(), (AdapterCallList{"SetFocus", "KeyDown", "KeyUp"}));
    EXPECT_TRUE(b->Calls().empty());
    a->userTarget.wantsKeys = false;
    a->Calls().clear();
    Platform::Desktop::PressKey('A');
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(a->Calls().empty());
}

TEST_F(LightAdapter, MoveTheLightFocusThroughTheNativeFocus) {
    Create();
    SetFocus(parent);
    Platform::Desktop::PumpUntilIdle();
    // The host lacks the native focus: it takes it, and the widget learns through the keyboard target.
    EXPECT_EQ(Manager().SetFocusWidget(a), nullptr);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(FocusWindow(), adapter->GetHandle());
    EXPECT_EQ(a->Calls(), (AdapterCallList{"SetFocus"}));
    // Same widget again: set-focus again without a kill.
    EXPECT_EQ(Manager().SetFocusWidget(a), a);
    EXPECT_EQ(a->Calls(), (AdapterCallList{"SetFocus", "SetFocus"}));
    // Another widget while the host has the focus: kill, then set directly.
    EXPECT_EQ(Manager().SetFocusWidget(b), a);
    EXPECT_EQ(a->Calls(), (AdapterCallList{"SetFocus", "SetFocus", "KillFocus"}));
    EXPECT_EQ(b->Calls(), (AdapterCallList{"SetFocus"}));
    // The host losing the native focus clears the light focus.
    SetFocus(parent);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(Manager().GetFocusWidget(), nullptr);
    EXPECT_EQ(b->Calls(), (AdapterCallList{"SetFocus", "KillFocus"}));
}

TEST_F(LightAdapter, LetAClickThroughWhereNoLightWidgetTakesIt) {
    int parentPresses = 0;
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == parent && message == WM_LBUTTONDOWN)
            ++parentPresses;
        return std::nullopt;
    };
    Create();
    MoveTo(90, 80);
    Press();
    Release();
    EXPECT_EQ(parentPresses, 1);
    MoveTo(30, 30);
    Press();
    Release();
    EXPECT_EQ(parentPresses, 1);
    EXPECT_EQ(a->Calls(), (AdapterCallList{"Enter", "Move", "LeftDown", "SetFocus", "LeftUp", "LeftClick"}));
    hook = nullptr;
}

TEST_F(LightAdapter, KeepSizeAndEnabledStateInStepWithTheRoot) {
    EXPECT_EQ(adapter->GetSize(), C2DSize(200, 100));
    Create();
    root->SetSize({150, 80});
    EXPECT_EQ(adapter->GetSize(), C2DSize(150, 80));
    adapter->SetSize({120, 60});
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(root->GetSize(), C2DSize(120, 60));
    root->SetEnabled(false);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(adapter->IsEnabled());
    EXPECT_FALSE(IsWindowEnabled(adapter->GetHandle()));
    adapter->SetEnabled(true);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(root->IsEnabled());
    EXPECT_TRUE(IsWindowEnabled(adapter->GetHandle()));
}

TEST_F(LightAdapter, AnswerTheHoveredWidgetsCursorAndPassItsOwnToTheRoot) {
    Create();
    EXPECT_EQ(adapter->GetCursor(), nullptr);
    MoveTo(30, 30);
    EXPECT_EQ(adapter->GetCursor(), a->GetCursor());
    ASSERT_NE(a->GetCursor(), nullptr);
    const ICursor* before = root->GetCursor();
    adapter->SetCursor(nullptr);
    EXPECT_NE(root->GetCursor(), before);
}

TEST_F(LightAdapter, CreateAClippingDoubleClickChildWindow) {
    Create();
    const LONG style = GetWindowLongA(adapter->GetHandle(), GWL_STYLE);
    EXPECT_EQ(style & WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    EXPECT_EQ(style & WS_CHILD, WS_CHILD);
    char className[256] = {};
    GetClassNameA(adapter->GetHandle(), className, sizeof(className));
    EXPECT_EQ(std::string(className), MakeWindowClassName(kDoubleClickChildWindowClassSuffix));
    EXPECT_EQ(adapter->GetGraphics(), root->GetRecursiveGraphics());
    EXPECT_EQ(adapter->GetRootLightWidget(), root);
    EXPECT_EQ(adapter->GetOffscreenType(), 2);
}

TEST_F(LightAdapter, StopEventsToWidgetsThatLeaveOrDieMidSequence) {
    Create();
    enum EAdapterRemoval { kTakenOut, kDeletedByParent, kParentTakenOut };
    const struct {
        const char* name;
        EAdapterRemoval removal;
    } cases[] = {
        {"taken out", kTakenOut}, {"deleted by its parent", kDeletedByParent}, {"parent taken out", kParentTakenOut}};
    for (const auto& sequence : cases) {
        SCOPED_TRACE(sequence.name);
        int deletions = 0;
        auto* holder = new CAdapterProbe({60, 50}, false);
        holder->SetPosition({5, 5});
        auto* target = new CAdapterProbe({50, 40}, true, &deletions);
        target->SetPosition({5, 5});
        holder->AddChild(target, true);
        root->AddChild(holder, true);
        MoveTo(30, 30);
        Press(); // the press gives the target the capture, the hover and (its own doing) the focus
        ASSERT_EQ(Manager().GetCaptureWidget(), target);
        ASSERT_EQ(Manager().GetFocusWidget(), target);
        const AdapterCallList before = target->Calls();
        if (sequence.removal == kTakenOut)
            holder->RemoveChild(target);
        else if (sequence.removal == kDeletedByParent)
            holder->RemoveAllChildren();
        else
            root->RemoveChild(holder);
        EXPECT_EQ(Manager().GetCaptureWidget(), nullptr);
        EXPECT_EQ(Manager().GetFocusWidget(), nullptr);
        MoveTo(120, 30);
        MoveTo(35, 30);
        Platform::Desktop::TurnWheel(WHEEL_DELTA);
        Platform::Desktop::PumpUntilIdle();
        Release();
        MoveOut();
        if (sequence.removal == kDeletedByParent)
            EXPECT_EQ(deletions, 1);
        else
            EXPECT_EQ(target->Calls(), before);
        if (sequence.removal != kParentTakenOut)
            root->RemoveChild(holder);
        if (sequence.removal == kTakenOut)
            delete target;
        delete holder;
        Platform::Desktop::ResetInput();
        Platform::Desktop::AdvanceTime(1000);
        ClearCalls();
    }
}

TEST_F(LightAdapter, KeepNamingAWidgetBroughtToTheFront) {
    Create();
    MoveTo(30, 30);
    Press(); // A takes the capture, the hover and the focus
    a->BringToFront();
    root->AddChild(b, true); // only the owned flag again
    EXPECT_EQ(Manager().GetCaptureWidget(), a);
    EXPECT_EQ(Manager().GetFocusWidget(), a);
    Release();
    EXPECT_EQ(a->Calls(), (AdapterCallList{"Enter", "Move", "LeftDown", "SetFocus", "LeftUp", "LeftClick"}));
}

TEST_F(LightAdapter, GiveNoClickToAWidgetItsOwnButtonUpTookOut) {
    Create();
    // The widget leaves the tree in its button-up: the click that would follow must not reach it.
    struct CLeavingTarget : public Orvik::GUI::CMouseTarget {
        explicit CLeavingTarget(IMouseTarget& next) : CMouseTarget(&next) {}
        void OnLeftButtonUp(const IMouseEvent& event) override {
            CMouseTarget::OnLeftButtonUp(event);
            parent->RemoveChild(leaving);
        }
        ILightWidget* parent = nullptr;
        ILightWidget* leaving = nullptr;
    };
    struct CLeavingProbe : public CAdapterProbe {
        using CAdapterProbe::CAdapterProbe;
        IMouseTarget& GetUserMouseTarget() override { return leavingTarget; }
        CLeavingTarget leavingTarget{userTarget};
    };
    auto leaving = std::make_unique<CLeavingProbe>(C2DSize{50, 40});
    leaving->SetPosition({100, 50});
    leaving->leavingTarget.parent = root;
    leaving->leavingTarget.leaving = leaving.get();
    root->AddChild(leaving.get(), false);
    MoveTo(120, 60);
    Press();
    Release();
    EXPECT_EQ(leaving->Calls(), (AdapterCallList{"Enter", "Move", "LeftDown", "SetFocus", "LeftUp"}));
    EXPECT_EQ(Manager().GetCaptureWidget(), nullptr);
    EXPECT_EQ(Manager().GetFocusWidget(), nullptr);
    MoveTo(125, 65);
    EXPECT_EQ(leaving->Calls().size(), 5U);
}

TEST(LightAdapterLifetime, DetachARootItDoesNotOwn) {
    GUITest::CTestLightWidget root({40, 30});
    {
        CLightWidgetAdapter adapter(&root, false);
        EXPECT_EQ(root.GetHostWidget(), &adapter);
        EXPECT_NE(root.GetInputManager(), nullptr);
    }
    EXPECT_EQ(root.GetHostWidget(), nullptr);
    EXPECT_EQ(root.GetInputManager(), nullptr);
    root.Invalidate(); // reaches no deleted host
    root.SetSize({50, 30});
    root.SetEnabled(false);
}

TEST(LightAdapterLifetime, DeleteAnOwnedRoot) {
    int deletions = 0;
    { CLightWidgetAdapter adapter(new GUITest::CTestLightWidget({40, 30}, &deletions), true); }
    EXPECT_EQ(deletions, 1);
}
