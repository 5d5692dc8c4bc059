// Tests of the adapter of foreign windows and WidgetFromHandle: one adapter per window, its
// self-deletion after the window's end (also from inside a nested message), handle reuse, its own
// invoker, the restoring of foreign windows at unload; and of the iterator over child windows.
#include "Orvik/GUI/WidgetAdapter.h"

#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WidgetIterator.h"
#include "Orvik/GUI/WindowHelpers.h"

#include "GUITestNativeWidget.h"
#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvik::GUI;

namespace {

// Makes plain windows under one top-level parent, asks WidgetFromHandle for their widgets, then
// messages, destroys or reuses the windows to see what becomes of the adapters. Tests watch
// messages through the inherited hook: nullopt lets a message go on to the window, a value answers
// it. Deletions are counted by a listener on the adapter's deleted event, since the adapter
// pointer itself is dead by then. Hooks capture locals of the test body by reference, so the
// destructor drops the hook before the base fixture is torn down.
class WidgetAdapters : public GUITest::CGUIWindowTest {
protected:
    WidgetAdapters() : parent(TopLevel()) {}
    ~WidgetAdapters() override { hook = nullptr; }
    HWND parent;
};

// Collects the handles in the order the iterator visits them. Last and Previous are reached
// through CWidgetIterator; the reference cast throws std::bad_cast for an iterator of another
// type.
std::vector<HWND> HandlesOf(Orvik::Containers::IIterator<IWidget>& iterator, bool backwards) {
    std::vector<HWND> handles;
    auto& widgets = dynamic_cast<CWidgetIterator&>(iterator);
    if (backwards)
        widgets.Last();
    else
        widgets.First();
    for (; !widgets.IsDone(); backwards ? widgets.Previous() : widgets.Next())
        handles.push_back(widgets.GetCurrent()->GetHandle());
    return handles;
}

} // namespace

TEST_F(WidgetAdapters, WrapEachForeignWindowOnce) {
    EXPECT_EQ(WidgetFromHandle(nullptr), nullptr);
    // A handle whose window has already ended is treated like null and gets no adapter.
    HWND gone = Child(parent);
    DestroyWindow(gone);
    EXPECT_EQ(WidgetFromHandle(gone), nullptr);
    HWND foreign = Child(parent);
    IWidget* first = WidgetFromHandle(foreign);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetHandle(), foreign);
    EXPECT_EQ(WidgetFromHandle(foreign), first);
    GUITest::CRecordingWidget own;
    ASSERT_TRUE(own.CreateIn(parent));
    // A window made by a widget leads back to that widget, with no adapter in between.
    EXPECT_EQ(WidgetFromHandle(own.GetHandle()), static_cast<IWidget*>(&own));
    // The parent is a foreign window too, so both children must name the same adapter for it.
    EXPECT_EQ(first->GetParent(), WidgetFromHandle(parent));
    EXPECT_EQ(own.GetParent(), WidgetFromHandle(parent));
    EXPECT_EQ(WidgetFromHandle(parent)->GetParent(), nullptr);
}

TEST_F(WidgetAdapters, DeleteThemselvesOnlyWhenTheOutermostMessageReturns) {
    HWND foreign = Child(parent);
    auto* adapter = dynamic_cast<CWidgetAdapter*>(WidgetFromHandle(foreign));
    ASSERT_NE(adapter, nullptr);
    GUITest::CEventCounter deleted;
    adapter->GetDeletedEvent().AddListener(deleted);
    // Starts at -1 so that a hook that never ran cannot pass for a count of 0.
    int deletedInside = -1;
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window != foreign || message != WM_USER)
            return std::nullopt;
        // DestroyWindow sends its closing messages before it returns, so they run nested in
        // WM_USER. The adapter is still in use further up the call stack; deleting it here would
        // leave the outer call with a dead object.
        DestroyWindow(window); // the end of the window inside one of its own messages
        deletedInside = deleted.count;
        return 1;
    };
    EXPECT_EQ(SendMessageA(foreign, WM_USER, 0, 0), 1);
    EXPECT_EQ(deletedInside, 0);
    EXPECT_EQ(deleted.count, 1);
}

TEST_F(WidgetAdapters, MakeANewAdapterForAReusedHandle) {
    HWND foreign = Child(parent);
    IWidget* first = WidgetFromHandle(foreign);
    GUITest::CEventCounter deleted;
    dynamic_cast<CWidgetAdapter*>(first)->GetDeletedEvent().AddListener(deleted);
    DestroyWindow(foreign);
    // With no outer message running, the adapter is gone as soon as DestroyWindow returns, and
    // first must not be used from here on.
    EXPECT_EQ(deleted.count, 1);
    ASSERT_TRUE(Platform::Desktop::ReuseHandleForNextWindow(foreign));
    HWND again = Child(parent);
    ASSERT_EQ(again, foreign);
    // FindWidget only looks a link up and makes no adapter, so it can show the gap before
    // WidgetFromHandle fills it.
    EXPECT_EQ(FindWidget(again), nullptr); // the old link went with the old window
    IWidget* second = WidgetFromHandle(again);
    ASSERT_NE(second, nullptr);
    // The handle is checked rather than the pointer against first, because a new adapter may be
    // allocated at the old address.
    EXPECT_EQ(second->GetHandle(), again);
    EXPECT_EQ(FindWidget(again), second);
}

TEST_F(WidgetAdapters, RunInvocationsWithoutSendingToTheWrappedWindow) {
    HWND foreign = Child(parent);
    std::vector<std::pair<WPARAM, LPARAM>> appMessages;
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // Records the message and lets it pass, so the list shows what reached the wrapped window
        // without changing how it is handled.
        if (window == foreign && message == kInvokeMessage)
            appMessages.emplace_back(wParam, lParam);
        return std::nullopt;
    };
    IWidget* adapter = WidgetFromHandle(foreign);
    GUITest::CEventCounter job;
    ASSERT_TRUE(adapter->GetThreadInvoker().InvokeAsync(&job, false));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(job.count, 1);
    EXPECT_TRUE(appMessages.empty());
    // The window's own use of the number reaches its own procedure, marker or not.
    SendMessageA(foreign, kInvokeMessage, 12, kInvokeMarker);
    EXPECT_EQ(appMessages, (std::vector<std::pair<WPARAM, LPARAM>>{{12, kInvokeMarker}}));
}

TEST_F(WidgetAdapters, GiveForeignWindowsTheirProcedureBackAtUnload) {
    HWND foreign = Child(parent);
    // Read before WidgetFromHandle, because wrapping replaces the window's procedure.
    const LONG_PTR own = GetWindowLongPtrA(foreign, GWLP_WNDPROC);
    IWidget* adapter = WidgetFromHandle(foreign);
    // Without this check the comparison after DeleteAllAdapters would also hold if the procedure
    // had never been replaced.
    ASSERT_NE(GetWindowLongPtrA(foreign, GWLP_WNDPROC), own);
    GUITest::CEventCounter deleted;
    dynamic_cast<CWidgetAdapter*>(adapter)->GetDeletedEvent().AddListener(deleted);
    DeleteAllAdapters();
    EXPECT_EQ(deleted.count, 1);
    EXPECT_EQ(GetWindowLongPtrA(foreign, GWLP_WNDPROC), own);
    EXPECT_EQ(GetPropA(foreign, kWidgetPointerProperty), nullptr);
    EXPECT_TRUE(IsWindow(foreign));
}

TEST_F(WidgetAdapters, IterateChildWindowsBothWays) {
    GUITest::CRecordingWidget host;
    host.SetSize({200, 100});
    ASSERT_TRUE(host.CreateIn(parent));
    std::unique_ptr<Orvik::Containers::IIterator<IWidget>> empty(host.CreateChildrenIterator());
    empty->First();
    EXPECT_TRUE(empty->IsDone());
    EXPECT_EQ(empty->GetCurrent(), nullptr);
    GUITest::CRecordingWidget bottom;
    ASSERT_TRUE(bottom.CreateIn(host.GetHandle()));
    HWND foreign = Child(host.GetHandle());
    // Raises the foreign window above bottom; top is made afterwards and is expected above both.
    SetWindowPos(foreign, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    GUITest::CRecordingWidget top;
    ASSERT_TRUE(top.CreateIn(host.GetHandle()));
    std::unique_ptr<Orvik::Containers::IIterator<IWidget>> children(host.CreateChildrenIterator());
    // Forward iteration runs from the topmost child to the lowest.
    const std::vector<HWND> downwards{top.GetHandle(), foreign, bottom.GetHandle()};
    EXPECT_EQ(HandlesOf(*children, false), downwards);
    EXPECT_EQ(HandlesOf(*children, true), std::vector<HWND>(downwards.rbegin(), downwards.rend()));
    children->First();
    // MoveToEnd goes past the last child, unlike Last, which stops on it.
    children->MoveToEnd();
    EXPECT_TRUE(children->IsDone());
}
