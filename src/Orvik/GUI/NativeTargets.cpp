// The default events, mouse and keyboard targets of native widgets and windows.
#include "Orvik/GUI/NativeTargets.h"

#include "Orvik/GUI/Win32Events.h"

namespace Orvik::GUI {

namespace {

// Gives events back to the window's default procedure and works out which keys the window wants.
// The pass-on methods of the targets share PassNativeEvent, which drops an event that has no
// native message. WantsKey sends a WM_GETDLGCODE query the same way and lets DialogCodeWantsKey
// judge the answer.
void PassNativeEvent(IWindowProc& windowProc, const IEvent& event) {
    if (INativeEvent* nativeEvent = event.GetNativeEvent())
        windowProc.CallDefaultProc(*nativeEvent);
}

bool HasAny(LRESULT dialogCode, LRESULT flags) { return (dialogCode & flags) != 0; }

// Which key codes a window with the given WM_GETDLGCODE answer wants.
bool DialogCodeWantsKey(LRESULT dialogCode, int keyCode) {
    if (HasAny(dialogCode, DLGC_WANTALLKEYS))
        return true;
    // Has to come before the general switch: DLGC_HASSETSEL with DLGC_WANTCHARS and kKeyUp answers
    // true here, but would answer false below for lack of DLGC_WANTARROWS.
    if (HasAny(dialogCode, DLGC_HASSETSEL)) { // an edit control
        switch (keyCode) {
        case kKeyReturn:
        case kKeyEscape:
            return false;
        case kKeyTab:
            return HasAny(dialogCode, DLGC_WANTTAB);
        default:
            return true;
        }
    }
    switch (keyCode) {
    case kKeyCharacter:
        return HasAny(dialogCode, DLGC_WANTCHARS);
    case kKeyReturn:
        return HasAny(dialogCode, DLGC_DEFPUSHBUTTON);
    case kKeySpace:
        // One matching bit is enough, so DLGC_RADIOBUTTON alone makes Space wanted.
        return HasAny(dialogCode, DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON);
    case kKeyTab:
        return HasAny(dialogCode, DLGC_WANTTAB);
    case kKeyUp:
    case kKeyDown:
    case kKeyLeft:
    case kKeyRight:
        return HasAny(dialogCode, DLGC_WANTARROWS);
    default:
        return false;
    }
}

} // namespace

void CNativeWidgetEventsHandler::OnOtherEvent(const IEvent& event) { PassNativeEvent(*m_windowProc, event); }

void CNativeKeyboardTarget::PassToDefaultProc(const IEvent& event) { PassNativeEvent(*m_windowProc, event); }

void CNativeMouseTarget::PassToDefaultProc(const IEvent& event) { PassNativeEvent(*m_windowProc, event); }

bool CNativeKeyboardTarget::WantsKey(const IKeyEvent& event) {
    const INativeEvent* keyMessage = event.GetNativeEvent();
    // A separate event carries the query, so the key message's own result stays untouched.
    CWin32NativeEvent query(keyMessage != nullptr ? keyMessage->GetWindowHandle() : nullptr, WM_GETDLGCODE,
                            keyMessage != nullptr ? keyMessage->GetWParam() : 0, 0);
    m_windowProc->CallDefaultProc(query);
    return DialogCodeWantsKey(query.GetResult(), event.GetKey());
}

} // namespace Orvik::GUI
