// The message-processing steps shared by native widgets and windows.
#include "Orvik/GUI/NativeEventSteps.h"

#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/Win32Events.h"

namespace Orvik::GUI {

// Supplies the steps a window message goes through in native widgets and windows alike.
// FollowEnableMessage only stores the new flag and names a provider; RaiseProcessedEvents later
// notifies that provider, so listeners run after the message was handled. Handlers are chosen from
// constexpr tables, and answers to the platform travel back in the event's result.
void CallPreviousProcedure(HWND window, WNDPROC previous, INativeEvent& event) {
    if (window == nullptr || event.GetWindowHandle() != window) {
        event.SetResult(0);
        return;
    }
    WNDPROC procedure = previous != nullptr ? previous : &DefWindowProcA;
    // A previous procedure may be a special handle rather than a plain function address, so it has
    // to go through CallWindowProcA and can't be called directly.
    event.SetResult(CallWindowProcA(procedure, window, event.GetMessage(), event.GetWParam(), event.GetLParam()));
}

bool HandleOwnInvokeMessage(INativeEvent& event, System::IThreadInvoker& current, CWin32WindowThreadInvoker& own) {
    // The identity test comes first: while another invoker is current, the object's own one is not
    // offered the message, which then counts as unhandled.
    if (&current != static_cast<System::IThreadInvoker*>(&own) ||
        !own.HandleInvokeMessage(event.GetWParam(), event.GetLParam()))
        return false;
    event.SetResult(0);
    return true;
}

void FollowEnableMessage(const INativeEvent& event, bool& enabled, Core::IEventProvider& enabledChanged,
                         Core::IEventProvider*& provider) {
    const bool enabledNow = event.GetWParam() == 1;
    // A repeated state leaves the provider as it was. With enabled true, a wParam of 0 stores
    // false and names the event; a second 0 returns here.
    if (enabledNow == enabled)
        return;
    enabled = enabledNow;
    provider = &enabledChanged;
}

namespace {

void NotifyDestroyedAfterWmDestroy(const SProcessedEvents& events) { events.destroyed.Notify(); }
void NotifySizeChangedAfterWmSize(const SProcessedEvents& events) { events.sizeChanged.Notify(); }
void NotifyFocusChangedAfterFocusMessage(const SProcessedEvents& events) { events.focusChanged.Notify(); }

// What the dispatcher's keyboard-focus handlers work on.
struct SKeyboardFocusDispatch {
    IKeyboardTarget& target;
    bool defaultTarget;
    IWindowProc& windowProc;
};

void DispatchWmSetFocus(INativeEvent& event, const SKeyboardFocusDispatch& dispatch) {
    dispatch.target.OnSetFocus(Private::CEvent(event));
}

void DispatchWmKillFocus(INativeEvent& event, const SKeyboardFocusDispatch& dispatch) {
    dispatch.target.OnKillFocus(Private::CEvent(event));
}

void DispatchWmHotKey(INativeEvent& event, const SKeyboardFocusDispatch& dispatch) {
    dispatch.target.OnHotKey(CWin32HotKeyEvent(event));
}

void DispatchWmGetDlgCode(INativeEvent& event, const SKeyboardFocusDispatch& dispatch) {
    // Without DLGC_WANTALLKEYS the platform's dialog manager would keep keys such as Tab and
    // Return for its own navigation.
    if (dispatch.defaultTarget)
        dispatch.windowProc.CallDefaultProc(event);
    else
        event.SetResult(DLGC_WANTALLKEYS);
}

} // namespace

void RaiseProcessedEvents(const INativeEvent& event, Core::IEventProvider* provider, const SProcessedEvents& events) {
    // The cast gives null both for a null provider and for one that can't notify, so either is
    // skipped.
    if (auto* notify = dynamic_cast<Core::INotify*>(provider))
        notify->Notify();
    static constexpr TMessageHandler<void (*)(const SProcessedEvents&)> kProcessedEvents[] = {
        {WM_DESTROY, &NotifyDestroyedAfterWmDestroy},
        {WM_SIZE, &NotifySizeChangedAfterWmSize},
        {WM_SETFOCUS, &NotifyFocusChangedAfterFocusMessage},
        {WM_KILLFOCUS, &NotifyFocusChangedAfterFocusMessage},
    };
    CallMessageHandler(kProcessedEvents, event, events);
}

void RaiseEventReceived(const INativeEvent& event, Core::TArgEventProvider<const IEvent&>& received) {
    CWin32NativeEvent copy(event);
    received.Notify(copy);
}

bool DispatchKeyboardFocusEvent(INativeEvent& event, IKeyboardTarget& target, bool defaultTarget,
                                IWindowProc& windowProc) {
    using Handler = void (*)(INativeEvent&, const SKeyboardFocusDispatch&);
    static constexpr TMessageHandler<Handler> kHandlers[] = {
        {WM_SETFOCUS, &DispatchWmSetFocus},
        {WM_KILLFOCUS, &DispatchWmKillFocus},
        {WM_HOTKEY, &DispatchWmHotKey},
        {WM_GETDLGCODE, &DispatchWmGetDlgCode},
    };
    // The event is passed twice, first to select the row and then as the handler's argument. The
    // temporary struct lives until the call returns, so the handler can use its references but
    // must not keep them.
    return CallMessageHandler(kHandlers, event, event, SKeyboardFocusDispatch{target, defaultTarget, windowProc});
}

} // namespace Orvik::GUI
