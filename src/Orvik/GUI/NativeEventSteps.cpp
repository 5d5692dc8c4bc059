// The message-processing steps shared by native widgets and windows.
#include "Orvik/GUI/NativeEventSteps.h"

#include "Orvik/GUI/Win32Events.h"

namespace Orvik::GUI {

void CallPreviousProcedure(HWND window, WNDPROC previous, INativeEvent& event) {
    if (window == nullptr || event.GetWindowHandle() != window) {
        event.SetResult(0);
        return;
    }
    WNDPROC procedure = previous != nullptr ? previous : &DefWindowProcA;
    event.SetResult(CallWindowProcA(procedure, window, event.GetMessage(), event.GetWParam(), event.GetLParam()));
}

bool HandleOwnInvokeMessage(INativeEvent& event, System::IThreadInvoker& current, CWin32WindowThreadInvoker& own) {
    if (&current != static_cast<System::IThreadInvoker*>(&own) ||
        !own.HandleInvokeMessage(event.GetWParam(), event.GetLParam()))
        return false;
    event.SetResult(0);
    return true;
}

void RaiseProcessedEvents(const INativeEvent& event, Core::IEventProvider* provider, const SProcessedEvents& events) {
    if (auto* notify = dynamic_cast<Core::INotify*>(provider))
        notify->Notify();
    switch (event.GetMessage()) {
    case WM_DESTROY:
        events.destroyed.Notify();
        break;
    case WM_SIZE:
        events.sizeChanged.Notify();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        events.focusChanged.Notify();
        break;
    default:
        break;
    }
}

void RaiseEventReceived(const INativeEvent& event, Core::TArgEventProvider<const IEvent&>& received) {
    CWin32NativeEvent copy(event);
    received.Notify(copy);
}

bool DispatchKeyboardFocusEvent(INativeEvent& event, IKeyboardTarget& target, bool defaultTarget,
                                IWindowProc& windowProc) {
    switch (event.GetMessage()) {
    case WM_SETFOCUS:
        target.OnSetFocus(Private::CEvent(event));
        return true;
    case WM_KILLFOCUS:
        target.OnKillFocus(Private::CEvent(event));
        return true;
    case WM_HOTKEY:
        target.OnHotKey(CWin32HotKeyEvent(event));
        return true;
    case WM_GETDLGCODE:
        if (defaultTarget)
            windowProc.CallDefaultProc(event);
        else
            event.SetResult(DLGC_WANTALLKEYS);
        return true;
    default:
        return false;
    }
}

} // namespace Orvik::GUI
