// The defaults that input handlers derive from: each forwards every operation to a next receiver
// of the same kind, so a handler overrides only what it handles and calls the next receiver where
// it wants the default behaviour too.
#pragma once

#include "Orvik/GUI/EventTargets.h"

namespace Orvik::GUI {

// Always built with a next target (a widget passes its own native events handler), so whatever a
// derived handler does not override still reaches the default window procedure.
class CWidgetEventsTarget : public virtual IWidgetEventsTarget, public virtual IWidgetBaseEventsTarget {
public:
    explicit CWidgetEventsTarget(IWidgetEventsTarget& next) : m_next(&next) {}

    void OnSize(const ISizeEvent& event) override { m_next->OnSize(event); }
    void OnMove(const IPositionEvent& event) override { m_next->OnMove(event); }
    void OnEnable(const IEnableEvent& event) override { m_next->OnEnable(event); }
    void OnExtraEvent(const IEvent& event) override { m_next->OnExtraEvent(event); }
    bool OnCreate(const IWindowCreateEvent& event) override { return m_next->OnCreate(event); }
    void OnDestroy(const IEvent& event) override { m_next->OnDestroy(event); }
    void OnExtraWidgetEvent(const IEvent& event) override { m_next->OnExtraWidgetEvent(event); }

private:
    IWidgetEventsTarget* m_next; // not owned
};

// Without a next target every operation does nothing.
class CMouseTarget : public virtual IMouseTarget {
public:
    explicit CMouseTarget(IMouseTarget* next = nullptr) : m_next(next) {}

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override;
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent& event) override;
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    IMouseTarget* m_next; // not owned; may be null
};

// Without a next target every operation does nothing and no key is wanted, so a native widget
// posts every key message to its parent window.
class CKeyboardTarget : public virtual IKeyboardTarget {
public:
    explicit CKeyboardTarget(IKeyboardTarget* next = nullptr) : m_next(next) {}

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnHotKey(const IHotKeyEvent& event) override;
    bool WantsKey(const IKeyEvent& event) override;
    void OnSetFocus(const IEvent& event) override;
    void OnKillFocus(const IEvent& event) override;

private:
    IKeyboardTarget* m_next; // not owned; may be null
};

} // namespace Orvik::GUI
