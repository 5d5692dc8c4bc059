// The binding of a top-level window to its native window and the processing of every message.
#include "Orvik/GUI/WindowBase.h"

#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/NativeEventSteps.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/WindowHelpers.h"

namespace Orvik::GUI {

// Binds a window object to a native window by swapping in its own window procedure, and takes each
// message through pre-processing, handling and post-processing. WindowSubclassProc finds the
// object from the handle, wraps the message in an event and passes it to ProcessNativeEvent.
// Attach sets m_window, the saved procedure, the property and the invoker's target, and Detach has
// to undo them while the native window still exists. That happens on WM_NCDESTROY or in the
// destructor, whichever comes first.
CWindowBase::CWindowBase() : m_timers(this) {}

CWindowBase::~CWindowBase() {
    // Detach clears m_window, so the handle is copied first for the destruction that follows.
    HWND window = m_window;
    Detach();
    DestroyWindowHandle(window);
}

// The window's own handle is looked up without making an adapter for it: an adapter would take the
// window's messages first and reflect control notifications, which a window does not.
void CWindowBase::Attach(HWND window) {
    if (IWidget* widget = FindWidget(window))
        widget->GetSizeChangedEvent().AddListener(&m_fitToContentCommand);
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowBase::WindowSubclassProc)));
    // The property holds a bare address, so the type it is stored as matters: the IWindow part of
    // the object can lie at another address than the CWindowBase part, and readers must take it
    // back as IWindow.
    SetWindowPointerProperty(window, kWindowPointerProperty, static_cast<IWindow*>(this));
    m_window = window;
    m_invoker.SetTargetWindow(window);
    // Were the window subclassed already, saving this procedure as its own predecessor would make
    // forwarded messages come back here without end.
    if (previous != &CWindowBase::WindowSubclassProc)
        m_previousProc = previous;
}

void CWindowBase::StopFittingToWindowWidget() {
    if (IWidget* widget = FindWidget(m_window))
        widget->GetSizeChangedEvent().RemoveListener(&m_fitToContentCommand);
}

void CWindowBase::Detach() {
    if (m_window != nullptr) {
        StopFittingToWindowWidget();
        if (m_previousProc != nullptr)
            SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        SetWindowPointerProperty(m_window, kWindowPointerProperty, nullptr);
    }
    m_window = nullptr;
    m_invoker.SetTargetWindow(nullptr);
    m_invoker.ClearPending();
}

LRESULT CWindowBase::WindowSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = dynamic_cast<CWindowBase*>(WindowFromHandle(window));
    // Once Detach has removed the link, messages that still arrive here get default processing.
    if (object == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    CWin32NativeEvent event(window, message, wParam, lParam);
    object->ProcessNativeEvent(event);
    return event.GetResult();
}

void CWindowBase::ProcessNativeEvent(INativeEvent& event) {
    Core::IEventProvider* provider = nullptr;
    if (PreprocessNativeEvent(event, provider))
        HandleNativeEvent(event);
    // Post-processing also runs for a message that pre-processing handled fully, so its events are
    // raised either way.
    PostprocessNativeEvent(event, provider);
}

void CWindowBase::HandleNativeEvent(INativeEvent& event) {
    if (event.GetMessage() != WM_NCDESTROY) {
        CallDefaultProc(event);
        return;
    }
    // The procedure is picked before Detach but called after it, so the link and its memory block
    // go while the window still exists. Detach leaves m_previousProc as it is, which is why it is
    // cleared separately at the end.
    WNDPROC procedure = m_previousProc != nullptr ? m_previousProc : &DefWindowProcA;
    HWND window = event.GetWindowHandle();
    Detach();
    event.SetResult(CallWindowProcA(procedure, window, WM_NCDESTROY, event.GetWParam(), event.GetLParam()));
    m_previousProc = nullptr;
}

bool CWindowBase::PreprocessNativeEvent(INativeEvent& event, Core::IEventProvider*& provider) {
    using Preprocessor = bool (CWindowBase::*)(INativeEvent&, Core::IEventProvider*&);
    static constexpr TMessageHandler<Preprocessor> kPreprocessors[] = {
        {WM_MOVE, &CWindowBase::PreprocessWmMove},
        {WM_SIZE, &CWindowBase::PreprocessWmSize},
        {WM_ENABLE, &CWindowBase::PreprocessWmEnable},
        {WM_NCDESTROY, &CWindowBase::PreprocessWmNcDestroy},
        {WM_KEYDOWN, &CWindowBase::PreprocessWmKeyDown},
        {WM_TIMER, &CWindowBase::PreprocessWmTimer},
        {kInvokeMessage, &CWindowBase::PreprocessInvokeMessage},
    };
    return AskMessageHandler(kPreprocessors, event, true, *this, event, provider);
}

// A move refreshes the stored size, as a size change does.
bool CWindowBase::PreprocessWmMove(INativeEvent& event, Core::IEventProvider*& provider) {
    return PreprocessWmSize(event, provider);
}

bool CWindowBase::PreprocessWmSize(INativeEvent&, Core::IEventProvider*&) {
    m_geometry.SetSize(GetSize());
    return true;
}

bool CWindowBase::PreprocessWmEnable(INativeEvent& event, Core::IEventProvider*& provider) {
    FollowEnableMessage(event, m_enabled, m_enabledChangedEvent, provider);
    return true;
}

bool CWindowBase::PreprocessWmNcDestroy(INativeEvent&, Core::IEventProvider*&) {
    StopFittingToWindowWidget();
    return true;
}

bool CWindowBase::PreprocessWmKeyDown(INativeEvent& event, Core::IEventProvider*&) {
    const CWin32KeyEvent keyEvent(event);
    if (keyEvent.GetKey() == kKeyReturn && m_defaultButtons.GetCurrentButton() != nullptr) {
        m_defaultButtons.GetCurrentButton()->Click();
        return false;
    }
    if (keyEvent.GetKey() == kKeyEscape && m_closeOnEscape) {
        // Destruction messages nest inside this key message, so m_window can be null on return;
        // false keeps the key from reaching HandleNativeEvent.
        DestroyHandle();
        return false;
    }
    return true;
}

bool CWindowBase::PreprocessWmTimer(INativeEvent& event, Core::IEventProvider*&) {
    if (event.GetWParam() != 0)
        m_timers.ExecuteTimer(event.GetWParam());
    return true;
}

bool CWindowBase::PreprocessInvokeMessage(INativeEvent& event, Core::IEventProvider*&) {
    // The answer is turned round: a message the invoker has dealt with must not go on to
    // HandleNativeEvent.
    return !HandleOwnInvokeMessage(event, GetThreadInvoker(), m_invoker);
}

void CWindowBase::PostprocessNativeEvent(INativeEvent& event, Core::IEventProvider* provider) {
    RaiseProcessedEvents(event, provider, {m_destroyedEvent, m_sizeChangedEvent, m_focusChangedEvent});
    if (event.GetMessage() == WM_CREATE)
        m_timers.StartAllTimers();
    RaiseEventReceived(event, m_eventReceivedEvent);
}

void CWindowBase::CallDefaultProc(INativeEvent& event) { CallPreviousProcedure(m_window, m_previousProc, event); }

} // namespace Orvik::GUI
