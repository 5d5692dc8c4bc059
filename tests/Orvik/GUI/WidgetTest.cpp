// Tests of the native widget base: start values, the creation of child and control windows, the
// window-less life after the window goes, deletion, and the interface operations (opacity, show and
// enable from any thread, sizes, z-order, hit tests, invalidation of transparent widgets).
#include "Orvik/GUI/Widget.h"

#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/WindowClassManager.h"
#include "Orvik/GUI/WindowHelpers.h"

#include "GUITestNativeWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

using namespace Orvik::GUI;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;

namespace {

// These tests drive native widgets through their public interface and compare two views of the
// result: what the widget's getters answer and what the desktop reports about its window. Most of
// them create widgets in the fixture's top-level window and read child order, styles, rectangles
// or received messages afterwards. Show and SetEnabled change the widget's own state at once,
// while the window follows through commands queued to its thread, so a test must pump messages
// before it looks at the window. Records that setup may already have filled are cleared just
// before the step under test.
Platform::Desktop::SWindowInfo DescribeNativeWidgetWindow(HWND window) {
    Platform::Desktop::SWindowInfo info;
    EXPECT_TRUE(Platform::Desktop::DescribeWindow(window, info));
    return info;
}

// Records the rectangles that reach InvalidateWindowRectangle and the threads they came on.
class CInvalidationRecorder : public GUITest::CRecordingWidget {
public:
    // Records the call first and then passes it to the base class, so the widget still invalidates
    // as usual and a rectangle stands in the list before any that its own handling adds.
    void InvalidateWindowRectangle(const C2DRectangle& rectangle, bool allChildren) override {
        rectangles.push_back(rectangle);
        threads.push_back(GetCurrentThreadId());
        CRecordingWidget::InvalidateWindowRectangle(rectangle, allChildren);
    }
    std::vector<C2DRectangle> rectangles;
    // Entry i belongs to the call that stored rectangles[i], as long as both lists are cleared
    // together. Tests that clear rectangles alone must not pair the two afterwards.
    std::vector<DWORD> threads;
};

// Graphics whose hit test answers as told and remembers the point.
class CHitTestGraphics : public Orvik::Graphics::I2DGraphics {
public:
    void Draw(Orvik::Graphics::IDrawSurface&, const Orvik::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const C2DPoint& point) override {
        asked = point;
        return hit;
    }
    C2DSize GetSize() const override { return {}; }
    Orvik::Core::IEventProvider& GetSizeChangedEvent() override { return m_event; }
    void SetSize(const C2DSize&) override {}
    Orvik::Core::TIArgEventProvider<const C2DRectangle&>& GetRedrawEvent() override { return m_redraw; }
    bool IsTransparent() override { return false; }
    bool hit = false;
    // Starts outside any widget area, so a hit test that never arrived cannot pass for one at a
    // real point.
    C2DPoint asked{-1, -1};

private:
    Orvik::Core::CEventProvider m_event;
    Orvik::Core::TArgEventProvider<const C2DRectangle&> m_redraw;
};

class NativeWidgets : public GUITest::CGUIWindowTest {
protected:
    NativeWidgets() : parent(TopLevel()) {}

    // Runs the work on another thread while this one runs its messages, as a window's thread does.
    void RunOnAnotherThread(const std::function<void()>& work) {
        // Written by the other thread and read by the loop below, hence atomic.
        std::atomic<bool> done{false};
        std::thread other([&] {
            work();
            done = true;
            // The null message only wakes GetMessageA. It is posted after done is set: the other
            // way round, the loop could wake, still read false and then block with no further
            // message coming.
            PostMessageA(parent, WM_NULL, 0, 0);
        });
        MSG message;
        // A call from the other thread that sends a message to a window of this thread waits until
        // this thread handles messages, so simply joining could block both. WM_QUIT (result 0) or
        // an error (-1) ends the loop as well.
        while (!done.load() && GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
        // The work may hold references to the caller's locals, so the thread has to be finished
        // before this returns. The join also makes its plain writes visible here.
        other.join();
    }

    HWND parent;
};

} // namespace

// No window is created here, so the getters have to answer from the widget's own state.
TEST_F(NativeWidgets, StartWindowLessWithTheirStartValues) {
    GUITest::CRecordingWidget widget;
    EXPECT_FALSE(widget.HasHandle());
    EXPECT_TRUE(widget.IsEnabled());
    EXPECT_TRUE(widget.IsShown());
    EXPECT_EQ(widget.GetPosition(), C2DPoint(0, 0));
    // The unset size reads 0 in every getter; only window creation sees the marker.
    EXPECT_EQ(widget.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(widget.GetClientSize(), C2DSize(0, 0));
    EXPECT_EQ(widget.GetClientRectangle(), C2DRectangle(0, 0, 0, 0));
    EXPECT_EQ(widget.GetOpacity(), 1.0F);
    EXPECT_TRUE(widget.IsMouseSensitive());
    EXPECT_FALSE(widget.GetAutoFocus());
    EXPECT_EQ(widget.GetOffscreenType(), 0);
    ASSERT_NE(widget.GetCursor(), nullptr);
    EXPECT_EQ(widget.GetCursor()->GetHandle(), CCursor::LoadSystemCursor(0));
}

TEST_F(NativeWidgets, CreateChildWindowsOfTheirFlagsAndClass) {
    struct SCase {
        bool clipChildren;
        bool shown;
        bool enabled;
        bool doubleClicks;
        DWORD style;
        const char* suffix;
    };
    // The styles add up from WS_CHILD 0x40000000 and WS_CLIPSIBLINGS 0x04000000, which all rows
    // have, plus WS_CLIPCHILDREN 0x02000000, WS_VISIBLE 0x10000000 and WS_DISABLED 0x08000000. The
    // last row is shown, disabled and does not clip its children: 0x40 + 0x04 + 0x10 + 0x08 gives
    // 0x5C in the top byte.
    const SCase cases[] = {
        {false, false, true, false, 0x44000000, kChildWindowClassSuffix},
        {true, false, true, true, 0x46000000, kDoubleClickChildWindowClassSuffix},
        {false, true, true, false, 0x54000000, kChildWindowClassSuffix},
        {true, true, true, false, 0x56000000, kChildWindowClassSuffix},
        {false, true, false, true, 0x5C000000, kDoubleClickChildWindowClassSuffix},
    };
    for (const SCase& entry : cases) {
        GUITest::CRecordingWidget widget;
        widget.clipChildren = entry.clipChildren;
        widget.doubleClicks = entry.doubleClicks;
        // Visibility, enabled state and position are set while there is no window, so creation
        // itself has to carry them into the style and the place of the new window.
        widget.Show(entry.shown);
        widget.SetEnabled(entry.enabled);
        widget.SetPosition({5, 6});
        ASSERT_TRUE(widget.CreateIn(parent));
        const Platform::Desktop::SWindowInfo info = DescribeNativeWidgetWindow(widget.GetHandle());
        EXPECT_EQ(info.style, entry.style) << std::hex << entry.style;
        EXPECT_EQ(info.className, MakeWindowClassName(entry.suffix));
        // The window leads back to its widget as a CWidgetBase pointer; the cast makes both sides
        // the same pointer type before they are compared.
        EXPECT_EQ(WidgetBaseFromHandle(widget.GetHandle()), static_cast<CWidgetBase*>(&widget));
        // An unset size is CW_USEDEFAULT, which makes a child window of 0 x 0.
        EXPECT_EQ(info.windowRect.right - info.windowRect.left, 0);
        EXPECT_EQ(info.windowRect.bottom - info.windowRect.top, 0);
        EXPECT_EQ(widget.GetPositionInParentWindow(), C2DPoint(5, 6));
    }
}

// A window class is shared by name, so a second widget of the same class name cannot bring its own
// class style: the style of the first registration holds for both.
TEST_F(NativeWidgets, ShareTheClassStyleOfTheFirstRegistration) {
    const std::string className = MakeWindowClassName(kDoubleClickChildWindowClassSuffix);
    // The class outlives the widgets that used it, so an earlier test may have left it registered
    // with another style. Removing it lets the first widget below decide the style.
    UnregisterClassA(className.c_str(), GetModuleInstance()); // no window of it is left by other tests
    GUITest::CRecordingWidget first;
    first.doubleClicks = true;
    first.classStyle = CS_HREDRAW;
    GUITest::CRecordingWidget second;
    second.doubleClicks = true;
    second.classStyle = CS_VREDRAW;
    ASSERT_TRUE(first.CreateIn(parent));
    ASSERT_TRUE(second.CreateIn(parent));
    WNDCLASSA windowClass{};
    ASSERT_TRUE(GetClassInfoA(GetModuleInstance(), className.c_str(), &windowClass));
    // The comparison is exact: CS_HREDRAW comes from the first widget, CS_DBLCLKS from the
    // double-click class, and the second widget's CS_VREDRAW must be missing.
    EXPECT_EQ(windowClass.style, static_cast<UINT>(CS_HREDRAW | CS_DBLCLKS));
    EXPECT_TRUE(CWin32WindowClassManager::GetInstance().IsRecorded(className.c_str()));
}

TEST_F(NativeWidgets, PutANewChildWindowOnTopOfItsSiblings) {
    GUITest::CRecordingWidget first;
    GUITest::CRecordingWidget second;
    ASSERT_TRUE(first.CreateIn(parent));
    ASSERT_TRUE(second.CreateIn(parent));
    // The front of the children list is the topmost window. The order goes from second, first to
    // first, second after BringToFront, and back again after PlaceAbove.
    EXPECT_EQ(DescribeNativeWidgetWindow(parent).children.front(), second.GetHandle());
    first.BringToFront();
    EXPECT_EQ(DescribeNativeWidgetWindow(parent).children.front(), first.GetHandle());
    second.PlaceAbove(&first);
    EXPECT_EQ(DescribeNativeWidgetWindow(parent).children.front(), second.GetHandle());
    second.PlaceAbove(nullptr); // does nothing
    EXPECT_EQ(DescribeNativeWidgetWindow(parent).children.front(), second.GetHandle());
}

// Destroying a parent window takes its child windows with it. The widget object must notice this,
// drop its handle, announce it once and remain usable for another CreateIn.
TEST_F(NativeWidgets, KeepWorkingWindowLessWhenTheirParentWindowGoes) {
    HWND firstParent = Child(parent);
    GUITest::CRecordingWidget widget;
    GUITest::CEventCounter destroyed;
    widget.GetDestroyedEvent().AddListener(destroyed);
    // Size and position are given before the window exists; they have to survive its creation, its
    // destruction and the second creation.
    widget.SetSize({30, 20});
    widget.SetPosition({4, 3});
    ASSERT_TRUE(widget.CreateIn(firstParent));
    HWND firstWindow = widget.GetHandle();
    // Windows destroys the children before this call returns, so the checks below need no message
    // pump.
    DestroyWindow(firstParent);
    EXPECT_FALSE(widget.HasHandle());
    EXPECT_FALSE(IsWindow(firstWindow));
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_EQ(widget.GetSize(), C2DSize(30, 20));
    EXPECT_EQ(widget.GetPosition(), C2DPoint(4, 3));
    ASSERT_TRUE(widget.CreateIn(parent));
    EXPECT_EQ(widget.GetSize(), C2DSize(30, 20));
    EXPECT_EQ(WidgetBaseFromHandle(widget.GetHandle()), static_cast<CWidgetBase*>(&widget));
    // The counter is declared after the widget and therefore dies first, so it is taken out while
    // both still exist.
    widget.GetDestroyedEvent().RemoveListener(&destroyed);
}

// Deletion differs from losing the window: the window goes too, but listeners hear the deleted
// event alone. The counters are declared after the pointer, yet need no removal, because reset()
// ends the widget while they still live.
TEST_F(NativeWidgets, DestroyTheirWindowWhenDeletedWithoutTheDestroyedEvent) {
    auto widget = std::make_unique<GUITest::CRecordingWidget>();
    GUITest::CEventCounter destroyed;
    GUITest::CEventCounter deleted;
    widget->GetDestroyedEvent().AddListener(destroyed);
    widget->GetDeletedEvent().AddListener(deleted);
    ASSERT_TRUE(widget->CreateIn(parent));
    HWND window = widget->GetHandle();
    widget->messages.clear();
    widget.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(destroyed.count, 0);
    EXPECT_EQ(deleted.count, 1);
}

// A widget has one window at a time, so a repeated CreateIn must not leave the earlier window
// behind in the parent.
TEST_F(NativeWidgets, DestroyAnExistingWindowBeforeCreatingAgain) {
    GUITest::CRecordingWidget widget;
    ASSERT_TRUE(widget.CreateIn(parent));
    HWND first = widget.GetHandle();
    ASSERT_TRUE(widget.CreateIn(parent));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(widget.GetHandle()));
}

TEST_F(NativeWidgets, StayWindowLessWhenCreationIsRefused) {
    GUITest::CRecordingWidget widget;
    // An answer of -1 to WM_CREATE makes Windows destroy the half-made window and return no
    // handle. An empty optional leaves the other messages to the widget's normal handling.
    widget.answer = [](INativeEvent& event) -> std::optional<LRESULT> {
        if (event.GetMessage() == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_FALSE(widget.CreateIn(parent));
    EXPECT_FALSE(widget.HasHandle());
    // The refused window must not remain among the parent's children either.
    EXPECT_TRUE(DescribeNativeWidgetWindow(parent).children.empty());
}

TEST_F(NativeWidgets, StartTimersAddedBeforeTheirWindowExisted) {
    GUITest::CRecordingWidget widget;
    GUITest::CEventCounter tick;
    // There is no window yet to run a timer on, so the provider has to keep the entry and start it
    // once the window is created.
    widget.GetTimerProvider().AddTimer(50, &tick);
    ASSERT_TRUE(widget.CreateIn(parent));
    // With an interval of 50, moving the time on by 120 passes the due times 50 and 100 but not
    // 150, which gives two ticks.
    Platform::Desktop::AdvanceTime(120);
    EXPECT_EQ(tick.count, 2);
    // The command is declared after the widget and is destroyed before it, so its timer must be
    // removed first.
    Orvik::Core::ICommand* command = &tick;
    widget.GetTimerProvider().RemoveTimer(command, false);
}

TEST_F(NativeWidgets, CreateControlWindowsAttachedAndOnTop) {
    GUITest::CRecordingWidget host;
    ASSERT_TRUE(host.CreateIn(parent));
    // An older sibling gives the z-order check below a meaning; an only child would be in front
    // anyway.
    GUITest::CRecordingWidget older;
    ASSERT_TRUE(older.CreateIn(host.GetHandle()));
    GUITest::CRecordingWidget control;
    control.SetEnabled(false);
    control.SetSize({60, 20});
    // The style passed in has neither WS_VISIBLE nor WS_DISABLED. Both are added from the widget's
    // state: shown by default, disabled by the call above.
    ASSERT_TRUE(control.CreateControlWindow(0, "Button", "Go", WS_CHILD | WS_TABSTOP, &host));
    const Platform::Desktop::SWindowInfo info = DescribeNativeWidgetWindow(control.GetHandle());
    EXPECT_EQ(info.style & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP),
              static_cast<DWORD>(WS_VISIBLE | WS_DISABLED | WS_TABSTOP));
    EXPECT_EQ(info.text, "Go");
    EXPECT_EQ(WidgetBaseFromHandle(control.GetHandle()), static_cast<CWidgetBase*>(&control));
    EXPECT_EQ(DescribeNativeWidgetWindow(host.GetHandle()).children.front(), control.GetHandle());
    EXPECT_TRUE(control.IsTabStop());
    control.SetTabStop(false);
    EXPECT_FALSE(control.IsTabStop());
    // A failed creation does not keep the earlier window: the control had its Button window until
    // here and has no handle afterwards.
    EXPECT_FALSE(control.CreateControlWindow(0, "NoSuchClassAnywhere", "", WS_CHILD, &host));
    EXPECT_FALSE(control.HasHandle());
}

TEST_F(NativeWidgets, ClampTheOpacityAndAnnounceChanges) {
    struct SCase {
        float given;
        float stored;
        int events;
    };
    // A new widget starts at 1.0, so 1.5 is clamped to the value it already has and raises no
    // event. NaN compares false with everything, which lets it slip through some ways of clamping;
    // its row pins it to 0.
    const SCase cases[] = {{1.5F, 1.0F, 0}, {NAN, 0.0F, 1}, {-0.25F, 0.0F, 1}, {0.25F, 0.25F, 1}, {1.0F, 1.0F, 0}};
    for (const SCase& entry : cases) {
        GUITest::CRecordingWidget widget;
        // For the row of 1.0 the value is moved away and set back before the counter listens, so
        // an unchanged value is tested after real changes and not just on the start value.
        if (entry.given == 1.0F)
            widget.SetOpacity(0.5F), widget.SetOpacity(1.0F);
        GUITest::CEventCounter changed;
        widget.GetOpacityChangedEvent().AddListener(changed);
        widget.SetOpacity(entry.given);
        EXPECT_EQ(widget.GetOpacity(), entry.stored) << entry.given;
        EXPECT_EQ(changed.count, entry.events) << entry.given;
        widget.GetOpacityChangedEvent().RemoveListener(&changed);
    }
}

TEST_F(NativeWidgets, LayerATopLevelWindowAtItsOpacity) {
    IWidget* topLevel = WidgetFromHandle(parent);
    ASSERT_NE(topLevel, nullptr);
    topLevel->SetOpacity(0.5F);
    // The alpha is the opacity times 255 with the fraction cut off: 0.5 gives 127.5 and so 127,
    // and 0.999 gives 254.745 and so 254. Rounding would give 128 and 255.
    EXPECT_EQ(Platform::Desktop::GetLayeredAlpha(parent), std::optional<BYTE>(127));
    topLevel->SetOpacity(0.999F);
    EXPECT_EQ(Platform::Desktop::GetLayeredAlpha(parent), std::optional<BYTE>(254));
    topLevel->SetOpacity(1.0F);
    // Full opacity takes the layered style off again instead of keeping the window layered at
    // alpha 255.
    EXPECT_EQ(DescribeNativeWidgetWindow(parent).exStyle & WS_EX_LAYERED, 0U);
}

TEST_F(NativeWidgets, ShowThroughQueuedCommandsThatRunInOrder) {
    GUITest::CRecordingWidget widget;
    ASSERT_TRUE(widget.CreateIn(parent));
    GUITest::CEventCounter changed;
    widget.GetVisibilityChangedEvent().AddListener(changed);
    widget.messages.clear();
    // The widget starts shown, so this call and the next each change its state and raise an event
    // at once, while the window has not been touched yet.
    widget.Show(false);
    widget.Show(true);
    widget.Show(true); // unchanged: nothing
    EXPECT_TRUE(widget.IsShown());
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(std::count(widget.messages.begin(), widget.messages.end(), WM_SHOWWINDOW), 0);
    Platform::Desktop::PumpUntilIdle();
    std::vector<UINT> shows;
    for (UINT message : widget.messages) {
        if (message == WM_SHOWWINDOW)
            shows.push_back(message);
    }
    // Hiding and showing again ends where it began, so the final state alone could not tell
    // whether the commands ran. Two WM_SHOWWINDOW messages show that both did and were not merged
    // into one.
    EXPECT_EQ(shows.size(), 2U);
    EXPECT_TRUE(widget.IsVisible());
    widget.GetVisibilityChangedEvent().RemoveListener(&changed);
}

TEST_F(NativeWidgets, HideTheWindowOnTheWindowsThread) {
    GUITest::CRecordingWidget widget;
    ASSERT_TRUE(widget.CreateIn(parent));
    widget.Show(false);
    // The window is still visible although the widget already counts as hidden; the queued command
    // runs in the pump below.
    EXPECT_TRUE(IsWindowVisible(widget.GetHandle()));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(widget.GetHandle()));
    EXPECT_FALSE(widget.IsVisible());
}

TEST_F(NativeWidgets, EnableFromAnotherThreadInvalidatingOnlyOnTheWindowsThread) {
    CInvalidationRecorder widget;
    ASSERT_TRUE(widget.CreateIn(parent));
    widget.SetSize({20, 20});
    GUITest::CEventCounter changed;
    widget.GetEnabledChangedEvent().AddListener(changed);
    DWORD eventThread = 0;
    RunOnAnotherThread([&] {
        // State and event change on the calling thread; the window itself is left to the command
        // queued for its own thread.
        widget.SetEnabled(false);
        eventThread = GetCurrentThreadId();
        EXPECT_FALSE(widget.IsEnabled());
    });
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(changed.count, 1);
    EXPECT_FALSE(IsWindowEnabled(widget.GetHandle()));
    EXPECT_FALSE(widget.rectangles.empty()); // the queued command invalidated
    // The check above keeps this loop from passing on an empty list.
    for (DWORD thread : widget.threads)
        EXPECT_EQ(thread, GetCurrentThreadId());
    EXPECT_NE(eventThread, GetCurrentThreadId());
    widget.GetEnabledChangedEvent().RemoveListener(&changed);
}

TEST_F(NativeWidgets, ShowFromAnotherThreadOnTheWindowsThread) {
    CInvalidationRecorder widget;
    widget.SetSize({20, 20});
    ASSERT_TRUE(widget.CreateIn(parent));
    GUITest::CEventCounter changed;
    widget.GetVisibilityChangedEvent().AddListener(changed);
    // Starts as true, so a false afterwards must come from the other thread, where IsShown has to
    // follow Show without waiting for the window. It is read only after the join.
    bool shownThere = true;
    RunOnAnotherThread([&] {
        widget.Show(false);
        shownThere = widget.IsShown();
    });
    EXPECT_FALSE(shownThere);
    EXPECT_EQ(changed.count, 1);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(widget.GetHandle()));
    EXPECT_FALSE(widget.rectangles.empty()); // invalidated before hiding
    for (DWORD thread : widget.threads)
        EXPECT_EQ(thread, GetCurrentThreadId());
    widget.GetVisibilityChangedEvent().RemoveListener(&changed);
}

TEST_F(NativeWidgets, HitTestWithThePointInTheMessageWords) {
    GUITest::CRecordingWidget widget;
    ASSERT_TRUE(widget.CreateIn(parent));
    LPARAM asked = 0;
    LRESULT answer = HTTRANSPARENT;
    // Stands in for the window's own hit test and keeps the raw message parameter. HTTRANSPARENT
    // has to come back as false and HTCLIENT as true.
    widget.answer = [&](INativeEvent& event) -> std::optional<LRESULT> {
        if (event.GetMessage() != WM_NCHITTEST)
            return std::nullopt;
        asked = event.GetLParam();
        return answer;
    };
    EXPECT_FALSE(widget.HitTest({300, 2}));
    // The x coordinate travels in the low word and y in the high word: 2 * 65536 + 300 = 131372.
    EXPECT_EQ(LOWORD(asked), 300);
    EXPECT_EQ(HIWORD(asked), 2);
    answer = HTCLIENT;
    EXPECT_TRUE(widget.HitTest({300, 2}));
}

TEST_F(NativeWidgets, MeasureChildrenByWindowAndTopLevelWindowsByClient) {
    GUITest::CRecordingWidget child;
    ASSERT_TRUE(child.CreateIn(parent));
    child.SetSize({40, 30});
    EXPECT_EQ(child.GetSize(), C2DSize(40, 30));
    EXPECT_EQ(child.GetClientRectangle(), C2DRectangle(0, 0, 40, 30));
    IWidget* topLevel = WidgetFromHandle(parent);
    // For a top-level window the size means the client area, so the window has to be made larger
    // by its frame. A child's size is that of its whole window.
    topLevel->SetSize({200, 150});
    RECT client{};
    GetClientRect(parent, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
    EXPECT_EQ(topLevel->GetSize(), C2DSize(200, 150));
    RECT window{};
    GetWindowRect(parent, &window);
    EXPECT_GT(window.bottom - window.top, 150); // the frame and caption come on top
}

// Widgets created later stand higher, so the other three lie above the one that is invalidated.
// One overlaps and is transparent, one overlaps but is opaque, and one is transparent but lies
// apart.
TEST_F(NativeWidgets, RepaintOnlyTransparentFrameworkWidgetsAbove) {
    CInvalidationRecorder below;
    below.SetPosition({10, 10});
    below.SetSize({50, 50});
    ASSERT_TRUE(below.CreateIn(parent));
    CInvalidationRecorder transparent;
    transparent.SetPosition({30, 30});
    transparent.SetSize({50, 50});
    ASSERT_TRUE(transparent.CreateIn(parent));
    transparent.SetOpacity(0.5F);
    CInvalidationRecorder opaque;
    opaque.SetPosition({0, 0});
    opaque.SetSize({20, 20});
    ASSERT_TRUE(opaque.CreateIn(parent));
    CInvalidationRecorder apart;
    apart.SetPosition({200, 200});
    apart.SetSize({10, 10});
    ASSERT_TRUE(apart.CreateIn(parent));
    apart.SetOpacity(0.5F);
    // This window covers the whole scene but belongs to no widget, so the walk through the windows
    // above has to pass over it.
    Child(parent, WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}); // foreign, above them all
    // Creation and the opacity changes may already have invalidated these widgets.
    transparent.rectangles.clear();
    opaque.rectangles.clear();
    apart.rectangles.clear();
    // In the parent, this widget covers 10 to 60 and the transparent one 30 to 80 on both axes.
    // They share 30 to 60, which is 0 to 30 once the transparent widget's position is taken off.
    below.InvalidateRectangle({0, 0, 50, 50});
    ASSERT_EQ(transparent.rectangles.size(), 1U);
    EXPECT_EQ(transparent.rectangles[0], C2DRectangle(0, 0, 30, 30)); // the overlap, in its coordinates
    EXPECT_TRUE(opaque.rectangles.empty());
    EXPECT_TRUE(apart.rectangles.empty());
}

TEST_F(NativeWidgets, InvalidateVisibleTransparentChildrenOrAllWhenAsked) {
    CInvalidationRecorder host;
    host.SetSize({100, 100});
    ASSERT_TRUE(host.CreateIn(parent));
    CInvalidationRecorder transparent;
    transparent.SetPosition({10, 10});
    transparent.SetSize({20, 20});
    transparent.SetOpacity(0.5F);
    ASSERT_TRUE(transparent.CreateIn(host.GetHandle()));
    CInvalidationRecorder opaque;
    opaque.SetPosition({50, 50});
    opaque.SetSize({20, 20});
    ASSERT_TRUE(opaque.CreateIn(host.GetHandle()));
    transparent.rectangles.clear();
    opaque.rectangles.clear();
    // The transparent child at 10 to 30 lies wholly inside the rectangle and is invalidated in
    // full. The opaque one is skipped, since the flag is false.
    host.InvalidateWindowRectangle({0, 0, 60, 60}, false);
    EXPECT_EQ(transparent.rectangles, std::vector<C2DRectangle>{C2DRectangle(0, 0, 20, 20)});
    EXPECT_TRUE(opaque.rectangles.empty());
    host.InvalidateWindowRectangle({0, 0, 60, 60}, true);
    // The opaque child begins at 50 and the rectangle ends at 60, so a strip of 10 by 10 remains
    // in the child's coordinates.
    EXPECT_EQ(opaque.rectangles, std::vector<C2DRectangle>{C2DRectangle(0, 0, 10, 10)});
}

TEST_F(NativeWidgets, CollectStaleRectanglesOnlyWithABackBuffer) {
    GUITest::CRecordingWidget widget;
    widget.SetSize({100, 100});
    widget.Show(false); // a hidden widget is not invalidated when its offscreen type changes
    ASSERT_TRUE(widget.CreateIn(parent));
    // Without a back buffer there is nothing to refill later, so no region is kept.
    widget.InvalidateWindowRectangle({1, 2, 3, 4}, false);
    EXPECT_EQ(widget.GetStaleRegion(), nullptr);
    widget.SetDoubleBuffered(2);
    // The rectangle is x, y, width and height, so the box ends at 1 + 3 = 4 and 2 + 4 = 6. The
    // empty one after it would stretch the box to 10 if it were counted.
    widget.InvalidateWindowRectangle({1, 2, 3, 4}, false);
    widget.InvalidateWindowRectangle({10, 2, 0, 4}, false); // empty: nothing
    ASSERT_NE(widget.GetStaleRegion(), nullptr);
    RECT box{};
    GetRgnBox(widget.GetStaleRegion(), &box);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 6);
    widget.SetDoubleBuffered(0);
    EXPECT_EQ(widget.GetStaleRegion(), nullptr);

    // Visible: a new type makes the whole widget stale, so the new buffer is filled before use.
    widget.Show(true);
    // Show only queued its command, and the window has to be visible before the type changes.
    Platform::Desktop::PumpUntilIdle();
    widget.SetDoubleBuffered(1);
    ASSERT_NE(widget.GetStaleRegion(), nullptr);
    GetRgnBox(widget.GetStaleRegion(), &box);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 100);
}

TEST_F(NativeWidgets, QueueAtMostOneUpdateWithAutoUpdate) {
    GUITest::CRecordingWidget widget;
    widget.SetSize({100, 100});
    ASSERT_TRUE(widget.CreateIn(parent));
    // Clears what creation left in the queue, so the count below starts from nothing.
    Platform::Desktop::PumpUntilIdle();
    int invocations = 0;
    widget.SetAutoUpdate(true);
    widget.messages.clear();
    widget.InvalidateWindowRectangle({0, 0, 10, 10}, false);
    widget.InvalidateWindowRectangle({0, 0, 20, 20}, false);
    MSG message;
    // The filter takes out queued commands alone and leaves a waiting WM_PAINT where it is. The
    // paint counted below must therefore come from the update command and not from this loop.
    while (PeekMessageA(&message, widget.GetHandle(), kInvokeMessage, kInvokeMessage, PM_REMOVE) != 0) {
        ++invocations;
        DispatchMessageA(&message);
    }
    EXPECT_EQ(invocations, 1);
    // The update painted at once: no paint is left waiting.
    EXPECT_EQ(std::count(widget.messages.begin(), widget.messages.end(), WM_PAINT), 1);
    EXPECT_FALSE(GetUpdateRect(widget.GetHandle(), nullptr, FALSE));
}

TEST_F(NativeWidgets, CallTheDefaultProcedureOnlyForTheirOwnWindow) {
    GUITest::CRecordingWidget widget;
    ASSERT_TRUE(widget.CreateIn(parent));
    Orvik::GUI::CWin32NativeEvent other(parent, WM_GETTEXTLENGTH, 0, 0);
    // A result set beforehand shows that the call for a foreign window resets it to 0 instead of
    // leaving it alone.
    other.SetResult(5);
    widget.CallDefaultProc(other);
    EXPECT_EQ(other.GetResult(), 0);
    SetWindowTextA(widget.GetHandle(), "abc");
    Orvik::GUI::CWin32NativeEvent own(widget.GetHandle(), WM_GETTEXTLENGTH, 0, 0);
    widget.CallDefaultProc(own);
    EXPECT_EQ(own.GetResult(), 3);
}

TEST_F(NativeWidgets, LetTheMouseThroughWhereTheyDoNotTakeIt) {
    GUITest::CRecordingWidget widget;
    widget.SetSize({50, 50});
    ASSERT_TRUE(widget.CreateIn(parent));
    POINT centre{25, 25};
    // WM_NCHITTEST carries screen coordinates, so the client point is converted first.
    ClientToScreen(widget.GetHandle(), &centre);
    const LPARAM at = MAKELPARAM(centre.x, centre.y);
    EXPECT_NE(SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
    widget.SetMouseSensitive(false);
    EXPECT_EQ(SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
    widget.SetMouseSensitive(true);
    // A transparent child window: its graphics' hit test decides, except during a capture, whether
    // or not it has child windows of its own.
    widget.SetOpacity(0.5F);
    EXPECT_NE(SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, at), HTTRANSPARENT); // its own drawer
    CHitTestGraphics graphics;
    widget.graphics = &graphics;
    EXPECT_EQ(SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
    GUITest::CRecordingWidget inner;
    ASSERT_TRUE(inner.CreateIn(widget.GetHandle()));
    EXPECT_EQ(SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
    // The graphics are asked in the widget's own coordinates, so the screen point has been
    // converted back to 25, 25.
    EXPECT_EQ(graphics.asked, C2DPoint(25, 25));
    graphics.hit = true;
    EXPECT_NE(SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
    graphics.hit = false;
    // While the widget holds the capture it has to keep receiving the mouse, so the refusal of its
    // graphics no longer counts.
    SetCapture(widget.GetHandle());
    EXPECT_NE(SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
    ReleaseCapture();
    // The graphics object is declared after the widget and is gone before it, so the pointer must
    // not stay behind.
    widget.graphics = nullptr;
}

TEST_F(NativeWidgets, ShowMessageBoxesWithTheirIcons) {
    struct SCase {
        int (*show)(HWND, const char*, const char*);
        UINT type;
    };
    // The values are MB_ICONERROR, MB_ICONWARNING and MB_ICONINFORMATION. As the whole type is
    // compared, the boxes carry no other flags and show just the OK button.
    const SCase cases[] = {{ShowErrorMessage, 0x10}, {ShowWarningMessage, 0x30}, {ShowInformationMessage, 0x40}};
    for (const SCase& entry : cases) {
        Platform::Desktop::ClearModalRequests();
        entry.show(parent, "The text", "The caption");
        const auto requests = Platform::Desktop::GetMessageBoxRequests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].type, entry.type);
        EXPECT_EQ(requests[0].owner, parent);
        EXPECT_EQ(requests[0].text, "The text");
        EXPECT_EQ(requests[0].caption, "The caption");
    }
}

// The index is the toolkit's own and not a COLOR_ constant: 1 and 2 both lead to the window
// colour, and the tested values outside 0 to 2 give black.
TEST(WidgetHandles, GiveTheSystemColourOfAnIndex) {
    const auto fromSystem = [](int index) { return Orvik::Graphics::CColor::FromColorRef(GetSysColor(index)); };
    EXPECT_EQ(GetSystemColor(0), fromSystem(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetSystemColor(1), fromSystem(COLOR_WINDOW));
    EXPECT_EQ(GetSystemColor(2), fromSystem(COLOR_WINDOW));
    EXPECT_EQ(GetSystemColor(3), Orvik::Graphics::CColor(0, 0, 0));
    EXPECT_EQ(GetSystemColor(-1), Orvik::Graphics::CColor(0, 0, 0));
}
