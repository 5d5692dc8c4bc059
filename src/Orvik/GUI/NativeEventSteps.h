// The steps of message processing that native widgets and the toolkit's windows take alike: the
// previous window procedure, the thread invoker's own message, the events raised after a message
// and the keyboard-focus messages of the dispatcher.
#pragma once

#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/GUI/EventTargets.h"
#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/GUI/WindowThreadInvoker.h"

namespace Orvik::GUI {

// For an event of `window` only: the previous procedure (DefWindowProcA when none) answers;
// any other event, or no window, gets 0.
void CallPreviousProcedure(HWND window, WNDPROC previous, INativeEvent& event);

// The invoke message when `current` is the object's own invoker and it accepts the message: the
// result is 0 and the answer true (the message is handled).
bool HandleOwnInvokeMessage(INativeEvent& event, System::IThreadInvoker& current, CWin32WindowThreadInvoker& own);

// WM_ENABLE in pre-processing: the stored flag follows the message (enabled when wParam is exactly 1);
// a change names the enabled-changed event, raised after the message.
void FollowEnableMessage(const INativeEvent& event, bool& enabled, Core::IEventProvider& enabledChanged,
                         Core::IEventProvider*& provider);

// The events an object raises after handling a message.
struct SProcessedEvents {
    Core::CEventProvider& destroyed;
    Core::CEventProvider& sizeChanged;
    Core::CEventProvider& focusChanged;
};
// The provider pre-processing named, then destroyed (WM_DESTROY), size-changed (WM_SIZE) or
// focus-changed (WM_SETFOCUS, WM_KILLFOCUS).
void RaiseProcessedEvents(const INativeEvent& event, Core::IEventProvider* provider, const SProcessedEvents& events);
// Listeners get a copy: an answer they set does not reach the window procedure.
void RaiseEventReceived(const INativeEvent& event, Core::TArgEventProvider<const IEvent&>& received);

// WM_SETFOCUS, WM_KILLFOCUS and WM_HOTKEY to the keyboard target; WM_GETDLGCODE to the default
// procedure for the default target, else DLGC_WANTALLKEYS. False for any other message.
bool DispatchKeyboardFocusEvent(INativeEvent& event, IKeyboardTarget& target, bool defaultTarget,
                                IWindowProc& windowProc);

} // namespace Orvik::GUI
