// The toolkit's event interfaces: what a widget's events, mouse and keyboard targets receive for
// one window message. Native widgets decode Win32 messages into them (Win32Events.h); light
// widgets receive the same interfaces, translated to their own coordinates.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Platform/Win32.h"

namespace Orvik::GUI {

class INativeEvent;

// Framework key codes, read from IKeyEvent::GetKey: a character message, a few named keys, and one
// code for every other key (Control included).
enum EKeyCode : int {
    kKeyCharacter = 0,
    kKeyReturn = 1,
    kKeySpace = 2,
    kKeyTab = 3,
    kKeyEscape = 4,
    kKeyShift = 5,
    kKeyAlt = 6,
    kKeyUp = 7,
    kKeyDown = 8,
    kKeyLeft = 9,
    kKeyRight = 10,
    kKeyPageUp = 11,
    kKeyPageDown = 12,
    kKeyDelete = 13,
    kKeyBackspace = 14,
    kKeyOther = 15,
};

// Indexes of IsModifierKeyDown; any other index asks for no key and answers false.
enum EModifierKey : int { kModifierAlt = 0, kModifierShift = 1, kModifierControl = 2 };

// Indexes of IMouseEvent::IsButtonDown; kExtraButton stands for either extra button.
enum EMouseButton : int { kLeftButton = 0, kRightButton = 1, kMiddleButton = 2, kExtraButton = 3 };

// Events are passed as const references and live on the stack of the message handler for the
// length of one call: nothing may keep one. A handler answers a message through its native event,
// which it may change (SetResult) even when the event reached it as const.
class IEvent {
public:
    // Null when the event stands for no window message.
    virtual INativeEvent* GetNativeEvent() const = 0;
    virtual ~IEvent() = default;
};

// One window message and the answer the window procedure will return for it.
class INativeEvent : public virtual IEvent {
public:
    virtual UINT GetMessage() const = 0;
    virtual WPARAM GetWParam() const = 0;
    virtual LPARAM GetLParam() const = 0;
    virtual HWND GetWindowHandle() const = 0;
    virtual LRESULT GetResult() const = 0;
    virtual void SetResult(LRESULT result) = 0;
};

// A position in the receiving widget's client coordinates (WM_MOVE: in its parent's).
class IPositionEvent : public virtual IEvent {
public:
    virtual Core::C2DPoint GetPosition() const = 0;
};

class ISizeEvent : public virtual IEvent {
public:
    virtual Core::C2DSize GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent {
public:
    virtual bool IsEnabled() const = 0;
};

// Modifiers are read when the query runs, not as they were when the message was sent.
class IKeyEvent : public virtual IEvent {
public:
    virtual int GetKey() const = 0;                         // an EKeyCode; kKeyCharacter for a character message
    virtual char GetCharacter() const = 0;                  // the character of a character message, else '\xFF'
    virtual bool IsModifierKeyDown(int modifier) const = 0; // an EModifierKey
    virtual int GetRepeatCount() const = 0;
};

class IMouseEvent : public virtual IPositionEvent {
public:
    virtual bool IsModifierKeyDown(int modifier) const = 0; // an EModifierKey
    virtual bool IsButtonDown(int button) const = 0;        // an EMouseButton
    virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent {
public:
    // Whole notches: positive away from the user; a partial notch counts as none.
    virtual int GetWheelSteps() const = 0;
    virtual bool IsModifierKeyDown(int modifier) const = 0; // an EModifierKey
};

// Marks the kind only; CWin32HotKeyEvent carries the key and its modifiers.
class IHotKeyEvent : public virtual IEvent {};

// Marks the kind only; CWin32OpenEvent carries the rectangle the window is created with.
class IWindowCreateEvent : public virtual IEvent {};

} // namespace Orvik::GUI
