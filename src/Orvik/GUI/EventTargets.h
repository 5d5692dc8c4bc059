// The receivers of a widget's input: the events target (creation, destruction, size, position,
// enable), the mouse target and the keyboard target. A widget names its three receivers; each
// handles what it wants and passes the rest down a chain that ends in the default window procedure.
#pragma once

#include "Orvik/GUI/Events.h"

namespace Orvik::GUI {

class IWidgetBaseEventsTarget {
public:
    virtual void OnSize(const ISizeEvent& event) = 0;     // WM_SIZE
    virtual void OnMove(const IPositionEvent& event) = 0; // WM_MOVE
    virtual void OnEnable(const IEnableEvent& event) = 0; // WM_ENABLE
    // Raised by no dispatcher of the toolkit; forwarded like the others.
    virtual void OnExtraEvent(const IEvent& event) = 0;
    virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget {
public:
    // WM_CREATE; false makes the window creation fail.
    virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
    virtual void OnDestroy(const IEvent& event) = 0; // WM_DESTROY
    // Raised by no dispatcher of the toolkit; forwarded like the others.
    virtual void OnExtraWidgetEvent(const IEvent& event) = 0;
};

// The click operations follow the button-up of a press made in the same widget; enter comes with
// the first move while the pointer is not tracked; drag follows a move with a button down. The
// middle button has no operation of its own.
class IMouseTarget {
public:
    virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
    virtual void OnLeftClick(const IMouseEvent& event) = 0;
    virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRightClick(const IMouseEvent& event) = 0;
    virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    virtual void OnMouseHover(const IMouseEvent& event) = 0;
    virtual void OnMouseLeave(const IEvent& event) = 0; // the message carries no position
    virtual void OnMouseDrag(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
    virtual ~IMouseTarget() = default;
};

// WantsKey is asked before OnKeyDown and OnKeyUp; a native widget posts a key it does not want to
// its parent window instead.
class IKeyboardTarget {
public:
    virtual void OnKeyDown(const IKeyEvent& event) = 0; // WM_KEYDOWN and WM_CHAR
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    virtual void OnHotKey(const IHotKeyEvent& event) = 0;
    virtual bool WantsKey(const IKeyEvent& event) = 0;
    virtual void OnSetFocus(const IEvent& event) = 0;
    virtual void OnKillFocus(const IEvent& event) = 0;
    virtual ~IKeyboardTarget() = default;
};

} // namespace Orvik::GUI
