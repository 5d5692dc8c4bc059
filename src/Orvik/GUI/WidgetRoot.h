// The state every native widget keeps whether or not it has a window (handle, stored position and
// size, flags, opacity, cursor, events) and the interface operations that do not depend on how its
// window came to be. Without a window the operations act on the stored values, which window
// creation applies.
#pragma once

#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/GUI/StoredGeometry.h"

namespace Orvik::GUI {

class CWidgetRoot : public virtual IWidget, public virtual IWindowProc {
public:
    // Raises the deleted event first.
    ~CWidgetRoot() override;
    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;

    // Raised first thing when the widget object is deleted.
    virtual Core::IEventProvider& GetDeletedEvent() { return m_deletedEvent; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChangedEvent; }

    HWND GetOwnerWindow() override;
    bool IsShown() const override { return m_shown; }
    bool IsVisible() override;
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_visibilityChangedEvent; }
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    bool IsTransparent() override { return false; }
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChangedEvent; }
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChangedEvent; }
    Core::TIArgEventProvider<const IEvent&>& GetEventReceivedEvent() override { return m_eventReceivedEvent; }

    void SetAutoFocus(bool autoFocus) override { m_autoFocus = autoFocus; }
    bool GetAutoFocus() const override { return m_autoFocus; }
    bool IsMouseOver() const override { return m_mouseOver; }
    // Asks the window with WM_NCHITTEST (x in the low word, y in the high word): true unless
    // HTTRANSPARENT comes back.
    bool HitTest(const Core::C2DPoint& point) override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() override { return m_mouseHoverEvent; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return m_mouseOverChangedEvent; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    bool IsMouseSensitive() const override { return m_mouseSensitive; }
    void Invalidate() override;
    void SetCursor(const ICursor* cursor) override;
    const ICursor* GetCursor() const override { return m_cursor; }
    Core::C2DPoint GetPositionInWindow() override { return GetPositionInParentWindow(); }

    void DestroyHandle() override;
    Core::IEventProvider& GetDestroyedEvent() override { return m_destroyedEvent; }
    bool HasHandle() const override { return m_window != nullptr; }
    // Without a window, (0, 0) and the stored size, an unset component read as 0.
    Core::C2DRectangle GetClientRectangle() override;

    HWND GetHandle() const override { return m_window; }
    // The widget of the parent window of a child window (an adapter for a foreign one).
    IWidget* GetParent() override;
    void SetParent(IWidget* parent) override;
    Containers::IIterator<IWidget>* CreateChildrenIterator() override;
    void PlaceAbove(IWidget* other) override;
    Core::C2DPoint GetPositionInParentWindow() override;
    Core::C2DPoint GetScreenPosition() override;

protected:
    CWidgetRoot() = default;

    HWND m_window = nullptr;
    ICursor* m_cursor = nullptr; // owned copy
    Core::CEventProvider m_mouseOverChangedEvent;
    bool m_mouseOver = false;
    Core::CEventProvider m_deletedEvent;
    Core::CEventProvider m_destroyedEvent;
    Core::CEventProvider m_sizeChangedEvent;
    Core::CEventProvider m_focusChangedEvent;
    Core::TArgEventProvider<const Core::C2DPoint&> m_mouseHoverEvent;
    Core::TArgEventProvider<const IEvent&> m_eventReceivedEvent;
    Core::CEventProvider m_opacityChangedEvent;
    Core::CEventProvider m_enabledChangedEvent;
    Core::CEventProvider m_visibilityChangedEvent;
    bool m_enabled = true;
    // Re-read from the window by the size and position getters.
    mutable CStoredGeometry m_geometry;
    bool m_shown = true;
    float m_opacity = 1.0F;
    bool m_mouseSensitive = true;
    bool m_autoFocus = false;
};

} // namespace Orvik::GUI
