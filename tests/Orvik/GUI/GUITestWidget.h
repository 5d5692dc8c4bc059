// A widget for the toolkit's tests that stands for an existing test window: what takes a widget only
// to reach its window (menus, dialogs) gets it through GetHandle. Everything else is a plain stored
// state without effect on the window.
#pragma once

#include "Orvik/Core/EventProvider.h"
#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/GUI/WindowThreadInvoker.h"
#include "Orvik/GUI/WindowTimerProvider.h"

namespace GUITest {

// Wraps a window handle given at construction in the toolkit's widget interface, so that code
// asking for a widget can be handed a bare test window. The handle never changes; it feeds the
// owner lookup and the thread invoker, while the timer provider is built on the widget itself. The
// enabled and shown flags are kept apart from the real window's state. Geometry, focus, mouse and
// painting members ignore what they are given and answer with fixed values. Nothing here creates
// or destroys the window.
class CHandleWidget : public virtual Orvik::GUI::IWidget, public virtual Orvik::Graphics::I2DDrawer {
public:
    // m_timers receives this while the widget is still being built; m_window is declared before
    // it, so the handle is already set by then.
    explicit CHandleWidget(HWND window) : m_window(window), m_timers(this) { m_invoker.SetTargetWindow(window); }

    HWND GetHandle() const override { return m_window; }
    // GA_ROOT walks up the parent chain: a child window gives its top-level window and a top-level
    // window gives itself. Despite the name, an owner set at creation is not followed.
    HWND GetOwnerWindow() override { return m_window != nullptr ? GetAncestor(m_window, GA_ROOT) : nullptr; }
    // Tests the stored value only, so it stays true after the window is destroyed.
    bool HasHandle() const override { return m_window != nullptr; }

    bool IsEnabled() const override { return m_enabled; }
    // Returns the same m_event as the size, visibility, focus and other plain event getters, so a
    // listener added here is registered for all of them. The setters notify none.
    Orvik::Core::IEventProvider& GetEnabledChangedEvent() override { return m_event; }
    // Does not call EnableWindow, so IsEnabled can differ from IsWindowEnabled for the same
    // handle.
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    Orvik::Core::C2DSize GetSize() const override { return {}; }
    Orvik::Core::IEventProvider& GetSizeChangedEvent() override { return m_event; }
    void SetSize(const Orvik::Core::C2DSize&) override {}

    void Show(bool show) override { m_shown = show; }
    bool IsShown() const override { return m_shown; }
    bool IsVisible() override { return m_shown; }
    Orvik::Core::IEventProvider& GetVisibilityChangedEvent() override { return m_event; }
    void SetPosition(const Orvik::Core::C2DPoint&) override {}
    void Move(const Orvik::Core::C2DPoint&) override {}
    Orvik::Core::C2DPoint GetPosition() override { return {}; }
    void BringToFront() override {}
    bool IsTransparent() override { return false; }
    void SetFocus(bool) override {}
    bool HasFocus() const override { return false; }
    Orvik::Core::IEventProvider& GetFocusChangedEvent() override { return m_event; }
    void SetOpacity(float) override {}
    float GetOpacity() const override { return 1.0F; }
    Orvik::Core::IEventProvider& GetOpacityChangedEvent() override { return m_event; }
    Orvik::Core::TIArgEventProvider<const Orvik::GUI::IEvent&>& GetEventReceivedEvent() override {
        return m_eventReceived;
    }

    void SetAutoFocus(bool) override {}
    bool GetAutoFocus() const override { return false; }
    bool IsMouseOver() const override { return false; }
    // No point hits, although IsMouseSensitive answers true.
    bool HitTest(const Orvik::Core::C2DPoint&) override { return false; }
    Orvik::Core::TIArgEventProvider<const Orvik::Core::C2DPoint&>& GetMouseHoverEvent() override { return m_hover; }
    Orvik::Core::IEventProvider& GetMouseOverChangedEvent() override { return m_event; }
    void SetMouseSensitive(bool) override {}
    bool IsMouseSensitive() const override { return true; }
    void InvalidateRectangle(const Orvik::Core::C2DRectangle&) override {}
    void Invalidate() override {}
    void SetCursor(const Orvik::GUI::ICursor*) override {}
    const Orvik::GUI::ICursor* GetCursor() const override { return nullptr; }
    Orvik::Core::C2DPoint GetPositionInWindow() override { return {}; }

    // Leaves m_window as it is: HasHandle still answers true afterwards and the window lives on.
    void DestroyHandle() override {}
    Orvik::Core::IEventProvider& GetDestroyedEvent() override { return m_event; }
    Orvik::Core::C2DSize GetClientSize() override { return {}; }
    Orvik::Core::C2DRectangle GetClientRectangle() override { return {}; }
    Orvik::System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    Orvik::System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }

    void InvalidateWindowRectangle(const Orvik::Core::C2DRectangle&, bool) override {}
    Orvik::GUI::IWidget* GetParent() override { return nullptr; }
    void SetParent(Orvik::GUI::IWidget*) override {}
    // Null stands for no children, so a caller must check the pointer before iterating.
    Orvik::Containers::IIterator<Orvik::GUI::IWidget>* CreateChildrenIterator() override { return nullptr; }
    void PlaceAbove(Orvik::GUI::IWidget*) override {}
    bool IsTabStop() const override { return false; }
    void SetTabStop(bool) override {}
    Orvik::Core::C2DPoint GetPositionInParentWindow() override { return {}; }
    Orvik::Core::C2DPoint GetScreenPosition() override { return {}; }
    const Orvik::Graphics::I2DDrawer& GetConstDrawer() const override { return *this; }
    // The widget is its own drawer: the reference lives only as long as the widget, and drawing
    // through it reaches the empty Draw below.
    Orvik::Graphics::I2DDrawer& GetDrawer() override { return *this; }
    void SetEraseBackground(bool) override {}
    void SetDoubleBuffered(int) override {}
    void SetAutoUpdate(bool) override {}

    void Draw(Orvik::Graphics::IDrawSurface&, const Orvik::Graphics::ISimple2DRegion*) override {}

private:
    HWND m_window;
    bool m_enabled = true;
    // Starts true whatever the window's style, so a widget over a hidden window still reports
    // itself shown.
    bool m_shown = true;
    Orvik::Core::CEventProvider m_event;
    Orvik::Core::TArgEventProvider<const Orvik::GUI::IEvent&> m_eventReceived;
    Orvik::Core::TArgEventProvider<const Orvik::Core::C2DPoint&> m_hover;
    Orvik::GUI::TGUIWin32TimerProvider<CHandleWidget> m_timers;
    Orvik::GUI::CWin32WindowThreadInvoker m_invoker;
};

} // namespace GUITest
