// The default events, mouse and keyboard targets of every native widget and window: they give each
// event back to the window's default procedure, and decide which keys the window wants the way the
// platform's dialog manager does, from the window's dialog code.
#pragma once

#include "Orvik/GUI/EventTargets.h"
#include "Orvik/GUI/ObjectInterfaces.h"

namespace Orvik::GUI {

// Events without a native event (made by light widgets without a message) are dropped.
class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget, public virtual IWidgetBaseEventsTarget {
public:
    explicit CNativeWidgetEventsHandler(IWindowProc& windowProc) : m_windowProc(&windowProc) {}

    void OnSize(const ISizeEvent& event) override { OnOtherEvent(event); }
    void OnMove(const IPositionEvent& event) override { OnOtherEvent(event); }
    void OnEnable(const IEnableEvent& event) override { OnOtherEvent(event); }
    void OnExtraEvent(const IEvent& event) override { OnOtherEvent(event); }
    // The window is created.
    bool OnCreate(const IWindowCreateEvent&) override { return true; }
    void OnDestroy(const IEvent& event) override { OnOtherEvent(event); }
    void OnExtraWidgetEvent(const IEvent&) override {}
    // Any event: its message goes to the default procedure.
    virtual void OnOtherEvent(const IEvent& event);

private:
    IWindowProc* m_windowProc; // not owned
};

class CNativeKeyboardTarget : public virtual IKeyboardTarget {
public:
    explicit CNativeKeyboardTarget(IWindowProc& windowProc) : m_windowProc(&windowProc) {}

    void OnKeyDown(const IKeyEvent& event) override { PassToDefaultProc(event); }
    void OnKeyUp(const IKeyEvent& event) override { PassToDefaultProc(event); }
    void OnHotKey(const IHotKeyEvent& event) override { PassToDefaultProc(event); }
    // Asks the default procedure for the dialog code (WM_GETDLGCODE with the key message's wParam)
    // and decides by the kind of control it describes: one that wants all keys takes them; an edit
    // control takes every key but Return and Escape, and Tab only when it asks for it; any other
    // takes only the keys its code names (characters, Return as a default button, Space as a
    // button, Tab, the arrows).
    bool WantsKey(const IKeyEvent& event) override;
    void OnSetFocus(const IEvent& event) override { PassToDefaultProc(event); }
    void OnKillFocus(const IEvent& event) override { PassToDefaultProc(event); }

private:
    void PassToDefaultProc(const IEvent& event);

    IWindowProc* m_windowProc; // not owned
};

// The events the toolkit derives itself (clicks, enter, drag) have no message of their own and do
// nothing here, so a native control handles exactly its own mouse messages.
class CNativeMouseTarget : public virtual IMouseTarget {
public:
    explicit CNativeMouseTarget(IWindowProc& windowProc) : m_windowProc(&windowProc) {}

    void OnLeftButtonDown(const IMouseEvent& event) override { PassToDefaultProc(event); }
    void OnLeftButtonUp(const IMouseEvent& event) override { PassToDefaultProc(event); }
    void OnLeftClick(const IMouseEvent&) override {}
    void OnLeftDoubleClick(const IMouseEvent& event) override { PassToDefaultProc(event); }
    void OnRightButtonDown(const IMouseEvent& event) override { PassToDefaultProc(event); }
    void OnRightButtonUp(const IMouseEvent& event) override { PassToDefaultProc(event); }
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& event) override { PassToDefaultProc(event); }
    void OnMouseEnter(const IMouseEvent&) override {}
    void OnMouseMove(const IMouseEvent& event) override { PassToDefaultProc(event); }
    void OnMouseHover(const IMouseEvent& event) override { PassToDefaultProc(event); }
    void OnMouseLeave(const IEvent& event) override { PassToDefaultProc(event); }
    void OnMouseDrag(const IMouseEvent&) override {}
    void OnMouseWheel(const IMouseWheelEvent& event) override { PassToDefaultProc(event); }

private:
    void PassToDefaultProc(const IEvent& event);

    IWindowProc* m_windowProc; // not owned
};

} // namespace Orvik::GUI
