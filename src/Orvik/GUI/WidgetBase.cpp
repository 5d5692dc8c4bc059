// The binding of a native widget to its window and the processing of every message.
#include "Orvik/GUI/WidgetBase.h"

#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/NativeEventSteps.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WidgetIterator.h"
#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/WindowHelpers.h"
#include "Orvik/Graphics/GdiRectangle.h"

#include <memory>

namespace Orvik::GUI {

namespace {

typedef Core::TArgCommandWrapper<Core::TArgCommand<CWidgetBase, bool>> CFlagCommand;

// Client coordinates are signed, so each word goes through short: a low word of 0xFFF6 becomes
// -10, where LOWORD alone would give 65526.
Core::C2DPoint SignedWords(LPARAM value) {
    return {static_cast<short>(LOWORD(value)), static_cast<short>(HIWORD(value))};
}

} // namespace

CWidgetBase::CWidgetBase() : m_timers(this), m_drawer(*this), m_updateCommand(this, &CWidgetBase::UpdateNow) {}

// The handle is copied because Detach clears m_window. Detaching comes before destroying, so the
// messages sent during destruction no longer reach this partly destroyed object.
CWidgetBase::~CWidgetBase() {
    HWND window = m_window;
    Detach();
    DestroyWindowHandle(window);
}

void CWidgetBase::Attach(HWND window) {
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWidgetBase::WidgetSubclassProc)));
    SetWindowPointerProperty(window, kWidgetPointerProperty, this);
    m_window = window;
    m_invoker.SetTargetWindow(window);
    // Finding the subclass procedure already in place leaves m_previousProc unchanged; storing it
    // would make CallDefaultProc lead straight back into WidgetSubclassProc.
    if (previous != &CWidgetBase::WidgetSubclassProc)
        m_previousProc = previous;
}

// May run twice, at WM_NCDESTROY and again from the destructor: the second time m_window is null
// and only the resets are repeated.
void CWidgetBase::Detach() {
    if (m_window != nullptr) {
        // With no stored procedure the subclass procedure stays on the window; once the property
        // is cleared it finds no widget and passes messages to DefWindowProcA.
        if (m_previousProc != nullptr)
            SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        SetWindowPointerProperty(m_window, kWidgetPointerProperty, nullptr);
    }
    m_previousProc = nullptr;
    m_window = nullptr;
    m_invoker.SetTargetWindow(nullptr);
    m_invoker.ClearPending();
}

// After ProcessNativeEvent only the local event is read, since a CWidgetAdapter may have deleted
// itself during the call.
LRESULT CWidgetBase::WidgetSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWidgetBase* widget = WidgetBaseFromHandle(window);
    if (widget == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    CWin32NativeEvent event(window, message, wParam, lParam);
    widget->ProcessNativeEvent(event);
    return event.GetResult();
}

// A preprocessor that answers false skips HandleNativeEvent, but postprocessing runs in either
// case, so the events and the final Detach don't depend on the handler. The provider carries an
// event from the first step to the last.
void CWidgetBase::ProcessNativeEvent(INativeEvent& event) {
    Core::IEventProvider* provider = nullptr;
    if (PreprocessNativeEvent(event, provider))
        HandleNativeEvent(event);
    PostprocessNativeEvent(event, provider);
}

void CWidgetBase::HandleNativeEvent(INativeEvent& event) { CallDefaultProc(event); }

bool CWidgetBase::PreprocessNativeEvent(INativeEvent& event, Core::IEventProvider*& provider) {
    using Preprocessor = bool (CWidgetBase::*)(INativeEvent&, Core::IEventProvider*&);
    static constexpr TMessageHandler<Preprocessor> kPreprocessors[] = {
        {WM_DESTROY, &CWidgetBase::PreprocessWmDestroy},
        {WM_SIZE, &CWidgetBase::PreprocessWmSize},
        {WM_ENABLE, &CWidgetBase::PreprocessWmEnable},
        {WM_SETCURSOR, &CWidgetBase::PreprocessWmSetCursor},
        {WM_NOTIFY, &CWidgetBase::PreprocessWmNotify},
        {WM_COMMAND, &CWidgetBase::PreprocessWmCommand},
        {WM_TIMER, &CWidgetBase::PreprocessWmTimer},
        {WM_CTLCOLOREDIT, &CWidgetBase::PreprocessWmCtlColor},
        {WM_CTLCOLORSTATIC, &CWidgetBase::PreprocessWmCtlColor},
        {WM_MOUSEMOVE, &CWidgetBase::PreprocessWmMouseMove},
        {kInvokeMessage, &CWidgetBase::PreprocessInvokeMessage},
    };
    return AskMessageHandler(kPreprocessors, event, true, *this, event, provider);
}

// The pending flag is cleared here because a queued update may never run now; left set, it would
// keep InvalidateWindowRectangle from queuing updates for a later window.
bool CWidgetBase::PreprocessWmDestroy(INativeEvent&, Core::IEventProvider*&) {
    m_invoker.SetTargetWindow(nullptr);
    m_updatePending = false;
    return true;
}

bool CWidgetBase::PreprocessWmSize(INativeEvent&, Core::IEventProvider*&) {
    // Asks the window rather than reading lParam, which holds the client size, while GetSize gives
    // a child's full window size.
    m_geometry.SetSize(GetSize());
    return true;
}

bool CWidgetBase::PreprocessWmEnable(INativeEvent& event, Core::IEventProvider*& provider) {
    FollowEnableMessage(event, m_enabled, m_enabledChangedEvent, provider);
    return true;
}

// With a cursor of its own the widget ends the processing: result 1 stops further cursor handling,
// and the default procedure, which could set the class cursor, isn't called. Without one the
// message goes on as usual.
bool CWidgetBase::PreprocessWmSetCursor(INativeEvent& event, Core::IEventProvider*&) {
    if (m_cursor == nullptr)
        return true;
    SetCursorIfDifferent(m_cursor->GetHandle());
    event.SetResult(1);
    return false;
}

// Sends the notification back to the control it came from, so that the control's own widget can
// act on it. The parent's handler still runs afterwards and may replace the result.
bool CWidgetBase::PreprocessWmNotify(INativeEvent& event, Core::IEventProvider*&) {
    const auto* header = reinterpret_cast<const NMHDR*>(event.GetLParam());
    if (header != nullptr && header->hwndFrom != nullptr)
        event.SetResult(SendMessageA(header->hwndFrom, kReflectedNotify, event.GetWParam(), event.GetLParam()));
    return true;
}

bool CWidgetBase::PreprocessWmCommand(INativeEvent& event, Core::IEventProvider*&) {
    const LPARAM control = event.GetLParam();
    // A zero lParam means a menu or an accelerator, so there is no control to reflect to.
    if (control != 0)
        event.SetResult(SendMessageA(reinterpret_cast<HWND>(control), kReflectedCommand, event.GetWParam(), control));
    return true;
}

bool CWidgetBase::PreprocessWmTimer(INativeEvent& event, Core::IEventProvider*&) {
    m_timers.ExecuteTimer(event.GetWParam());
    return true;
}

// Lets a child control choose its own colours: WM_CTLCOLORSTATIC (0x0138) reaches it as
// kReflectedMessageBase + 0x0138. The answer is the brush, so false is returned to keep the
// default procedure from overwriting it. Windows that aren't widgets, and this window itself, get
// the normal handling.
bool CWidgetBase::PreprocessWmCtlColor(INativeEvent& event, Core::IEventProvider*&) {
    const auto control = reinterpret_cast<HWND>(event.GetLParam());
    if (control == m_window || !IsWidgetHandle(control))
        return true;
    event.SetResult(
        SendMessageA(control, kReflectedMessageBase + event.GetMessage(), event.GetWParam(), event.GetLParam()));
    return false;
}

bool CWidgetBase::PreprocessWmMouseMove(INativeEvent&, Core::IEventProvider*&) {
    if (m_autoFocus && (!IsChildWindow(m_window) || IsInActiveWindow(*this)))
        SetFocus(true);
    // Windows drops a tracking request once it has posted the hover or leave message, so each move
    // asks again.
    TRACKMOUSEEVENT tracking{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_window, m_hoverTime};
    TrackMouseEvent(&tracking);
    return true;
}

bool CWidgetBase::PreprocessInvokeMessage(INativeEvent& event, Core::IEventProvider*&) {
    return !HandleOwnInvokeMessage(event, GetThreadInvoker(), m_invoker);
}

void CWidgetBase::PostprocessNativeEvent(INativeEvent& event, Core::IEventProvider* provider) {
    RaiseProcessedEvents(event, provider, {m_destroyedEvent, m_sizeChangedEvent, m_focusChangedEvent});
    if (event.GetMessage() == WM_CREATE)
        m_timers.StartAllTimers();
    else if (event.GetMessage() == WM_MOUSEHOVER)
        m_mouseHoverEvent.Notify(SignedWords(event.GetLParam()));
    RaiseEventReceived(event, m_eventReceivedEvent);
    // WM_NCDESTROY is the window's last message; detaching after the notifications lets listeners
    // still find the widget attached.
    if (event.GetMessage() == WM_NCDESTROY)
        Detach();
}

// False without a window: GetWindowThreadProcessId then returns 0, which is no thread's id.
bool CWidgetBase::IsOnWindowThread() const {
    return GetWindowThreadProcessId(m_window, nullptr) == GetCurrentThreadId();
}

void CWidgetBase::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_window != nullptr) {
        GetThreadInvoker().InvokeAsync(new CFlagCommand(this, &CWidgetBase::ApplyEnabled, enabled), true);
        EnableWindowHandle(m_window, enabled);
        // Invalidating walks widgets and changes back-buffer state that the window's thread may be
        // painting with: from another thread the queued command does it on the window's thread.
        if (IsOnWindowThread())
            Invalidate();
    }
    m_enabledChangedEvent.Notify();
}

void CWidgetBase::ApplyEnabled(bool enabled) {
    // The window may have gone between queuing and running the command, so it is checked again.
    if (m_window == nullptr)
        return;
    EnableWindowHandle(m_window, enabled);
    Invalidate();
}

// The flag changes at once but the window follows only when the command runs, so listeners may
// hear of the change before it is on screen. Without a window just the flag is kept.
void CWidgetBase::Show(bool show) {
    if (show == m_shown)
        return;
    m_shown = show;
    if (m_window != nullptr)
        GetThreadInvoker().InvokeAsync(new CFlagCommand(this, &CWidgetBase::ApplyShown, show), true);
    m_visibilityChangedEvent.Notify();
}

void CWidgetBase::ApplyShown(bool show) {
    if (m_window == nullptr)
        return;
    // Invalidating while visible lets the parents and overlapping widgets repaint the area.
    if (!show)
        Invalidate();
    ShowWindowHandle(m_window, show);
    if (show)
        Invalidate();
}

// Refreshes the stored size from a live window even though it is const. A child counts its
// borders, a top-level window doesn't: a child of 100 x 50 with a 1-pixel border gives 100 x 50
// here and 98 x 48 from GetClientSize.
Core::C2DSize CWidgetBase::GetSize() const {
    if (m_window != nullptr)
        m_geometry.SetSize(IsChildWindow(m_window) ? GetWindowRectangleSize(m_window) : GetWindowClientSize(m_window));
    return m_geometry.GetSize();
}

void CWidgetBase::SetSize(const Core::C2DSize& size) {
    // Compared before the new size is stored, because GetSize overwrites m_geometry with the
    // window's present size.
    const bool differs = m_window != nullptr && GetSize() != size;
    m_geometry.SetSize(size);
    if (differs)
        SetWindowSize(m_window, size);
}

void CWidgetBase::SetOpacity(float opacity) {
    if (opacity > 1.0F)
        opacity = 1.0F;
    else if (!(opacity >= 0.0F))
        opacity = 0.0F;
    // Done before the equality check, so that repeating the current value still applies it to a
    // window created since.
    if (m_window != nullptr && !IsChildWindow(m_window))
        SetLayeredOpacity(m_window, opacity);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    Invalidate();
    m_opacityChangedEvent.Notify();
}

// Climbs from this widget through its parents, invalidating what overlaps at each level, until it
// meets a top-level window or a parent without a widget. Screen positions convert the rectangle:
// (5, 5) in a widget at screen (110, 60) is (15, 25) in a parent at (100, 40).
void CWidgetBase::InvalidateRectangle(const Core::C2DRectangle& rectangle) {
    if (m_window == nullptr || !IsVisible())
        return;
    InvalidateWindowRectangle(rectangle, false);
    const Core::C2DPoint screen = GetScreenPosition();
    IWidget* current = this;
    while (current != nullptr && IsChildWindow(current->GetHandle())) {
        const Core::C2DPoint currentScreen = current->GetScreenPosition();
        const Core::C2DRectangle moved(rectangle.x + screen.x - currentScreen.x,
                                       rectangle.y + screen.y - currentScreen.y, rectangle.width, rectangle.height);
        InvalidateOverlappingWidgets(*current, moved);
        current = FindWidget(::GetParent(current->GetHandle()));
    }
}

Core::C2DSize CWidgetBase::GetClientSize() {
    return m_window != nullptr ? GetWindowClientSize(m_window) : m_geometry.GetSize();
}

void CWidgetBase::InvalidateWindowRectangle(const Core::C2DRectangle& rectangle, bool allChildren) {
    if (m_window == nullptr)
        return;
    const RECT rect = Graphics::ToGdiRect(rectangle);
    InvalidateRect(m_window, &rect, TRUE);
    // One update is queued at a time; if InvokeAsync answers false the flag stays clear and the
    // next invalidation tries again.
    if (m_autoUpdate && !m_updatePending)
        m_updatePending = GetThreadInvoker().InvokeAsync(&m_updateCommand, false);
    std::unique_ptr<Containers::IIterator<IWidget>> children(CreateChildrenIterator());
    for (children->First(); !children->IsDone(); children->Next()) {
        IWidget* child = children->GetCurrent();
        // Transparent children show what is behind them, so they must be repainted with it; opaque
        // ones only when allChildren asks for it.
        if (!child->IsVisible() || !(allChildren || child->IsTransparent()))
            continue;
        const Core::C2DPoint position = child->GetPositionInParentWindow();
        Core::C2DRectangle overlap =
            Core::C2DRectangle::Intersection(Core::C2DRectangle(position, child->GetSize()), rectangle);
        if (overlap.width <= 0 || overlap.height <= 0)
            continue;
        // Into the child's coordinates: a rectangle (0, 0, 50, 50) meets a 100 x 100 child at (30,
        // 40) in (30, 40, 20, 10), which the child receives as (0, 0, 20, 10).
        overlap.x -= position.x;
        overlap.y -= position.y;
        child->InvalidateWindowRectangle(overlap, allChildren);
    }
}

void CWidgetBase::UpdateNow() {
    // Cleared before UpdateWindow, which paints synchronously: an invalidation made while painting
    // can then queue its own update.
    m_updatePending = false;
    UpdateWindow(m_window);
}

bool CWidgetBase::IsTabStop() const { return IsTabStopWindow(m_window); }

void CWidgetBase::SetTabStop(bool tabStop) { SetStyle(m_window, WS_TABSTOP, tabStop); }

void CWidgetBase::CallDefaultProc(INativeEvent& event) { CallPreviousProcedure(m_window, m_previousProc, event); }

} // namespace Orvik::GUI
