// The Win32 side of the toolkit's events: CWin32NativeEvent holds one window message, and thin
// views decode its parameters for one kind of event each. The dispatchers of native widgets and
// windows build them on the stack for one call.
#pragma once

#include "Orvik/GUI/Events.h"

namespace Orvik::GUI {

// A window message with its answer, 0 until a handler sets it; the window procedure returns it.
class CWin32NativeEvent : public virtual INativeEvent, public virtual IEvent {
public:
    CWin32NativeEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The same message, window and parameters; the copy starts without an answer (result 0).
    explicit CWin32NativeEvent(const INativeEvent& other);
    CWin32NativeEvent(const CWin32NativeEvent& other) : CWin32NativeEvent(static_cast<const INativeEvent&>(other)) {}
    CWin32NativeEvent& operator=(const CWin32NativeEvent&) = delete;

    INativeEvent* GetNativeEvent() const override;
    UINT GetMessage() const override { return m_message; }
    WPARAM GetWParam() const override { return m_wParam; }
    LPARAM GetLParam() const override { return m_lParam; }
    HWND GetWindowHandle() const override { return m_window; }
    LRESULT GetResult() const override { return m_result; }
    void SetResult(LRESULT result) override { m_result = result; }

private:
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    HWND m_window;
    LRESULT m_result = 0;
};

// The base of the views: the native event it reads, not owned, which outlives the view.
class CWin32EventView : public virtual IEvent {
public:
    explicit CWin32EventView(INativeEvent& nativeEvent) : m_nativeEvent(&nativeEvent) {}
    INativeEvent* GetNativeEvent() const override { return m_nativeEvent; }

protected:
    const INativeEvent& Native() const { return *m_nativeEvent; }

private:
    INativeEvent* m_nativeEvent;
};

// WM_MOVE and WM_MOUSEHOVER: the signed words of lParam, plus the offset.
class CWin32PositionEvent : public CWin32EventView, public virtual IPositionEvent {
public:
    explicit CWin32PositionEvent(INativeEvent& nativeEvent, const Core::C2DPoint& offset = {})
        : CWin32EventView(nativeEvent), m_offset(offset) {}
    Core::C2DPoint GetPosition() const override;

private:
    Core::C2DPoint m_offset;
};

// Mouse moves, buttons, hover and leave: the position as CWin32PositionEvent, the buttons from the
// MK_ flags of wParam.
class CWin32MouseEvent : public CWin32PositionEvent, public virtual IMouseEvent {
public:
    explicit CWin32MouseEvent(INativeEvent& nativeEvent, const Core::C2DPoint& offset = {})
        : CWin32PositionEvent(nativeEvent, offset) {}
    bool IsModifierKeyDown(int modifier) const override;
    bool IsButtonDown(int button) const override;
    bool IsAnyButtonDown() const override;
};

// WM_SIZE: the signed words of lParam.
class CWin32SizeEvent : public CWin32EventView, public virtual ISizeEvent {
public:
    explicit CWin32SizeEvent(INativeEvent& nativeEvent) : CWin32EventView(nativeEvent) {}
    Core::C2DSize GetSize() const override;
};

// WM_ENABLE: enabled when wParam is exactly 1.
class CWin32EnableEvent : public CWin32EventView, public virtual IEnableEvent {
public:
    explicit CWin32EnableEvent(INativeEvent& nativeEvent) : CWin32EventView(nativeEvent) {}
    bool IsEnabled() const override;
};

// WM_KEYDOWN, WM_KEYUP and WM_CHAR.
class CWin32KeyEvent : public CWin32EventView, public virtual IKeyEvent {
public:
    explicit CWin32KeyEvent(INativeEvent& nativeEvent) : CWin32EventView(nativeEvent) {}
    int GetKey() const override;
    char GetCharacter() const override;
    bool IsModifierKeyDown(int modifier) const override;
    int GetRepeatCount() const override;
};

// WM_MOUSEWHEEL: the signed high word of wParam in whole notches of 120, truncated toward zero.
class CWin32MouseWheelEvent : public CWin32EventView, public virtual IMouseWheelEvent {
public:
    explicit CWin32MouseWheelEvent(INativeEvent& nativeEvent) : CWin32EventView(nativeEvent) {}
    int GetWheelSteps() const override;
    bool IsModifierKeyDown(int modifier) const override;
};

// WM_HOTKEY.
class CWin32HotKeyEvent : public CWin32EventView, public virtual IHotKeyEvent {
public:
    explicit CWin32HotKeyEvent(INativeEvent& nativeEvent) : CWin32EventView(nativeEvent) {}
    int GetKey() const;       // the virtual key (high word of lParam)
    int GetModifiers() const; // the MOD_ flags (low word of lParam)
};

// WM_CREATE: the rectangle of the CREATESTRUCTA that lParam points to; empty when lParam is null.
class CWin32OpenEvent : public CWin32EventView, public virtual IWindowCreateEvent {
public:
    explicit CWin32OpenEvent(INativeEvent& nativeEvent) : CWin32EventView(nativeEvent) {}
    Core::C2DRectangle GetRectangle() const;
};

namespace Private {

// A message with nothing to decode (WM_DESTROY, WM_SETFOCUS, WM_KILLFOCUS): only its native event.
class CEvent : public CWin32EventView {
public:
    explicit CEvent(INativeEvent& nativeEvent) : CWin32EventView(nativeEvent) {}
};

// An event made without a message (focus changes of light widgets): everything reads 0 and an
// answer is ignored.
class CDummyEvent : public virtual INativeEvent, public virtual IEvent {
public:
    INativeEvent* GetNativeEvent() const override;
    UINT GetMessage() const override { return 0; }
    WPARAM GetWParam() const override { return 0; }
    LPARAM GetLParam() const override { return 0; }
    HWND GetWindowHandle() const override { return nullptr; }
    LRESULT GetResult() const override { return 0; }
    void SetResult(LRESULT) override {}
};

} // namespace Private

} // namespace Orvik::GUI
