// The state every top-level window of the toolkit keeps whether or not its native window exists
// (handle, title, flags, stored position and size, opacity, content widget, default-button
// manager, events) and the interface operations that act on it or on the native window.
#pragma once

#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/GUI/DefaultButtonManager.h"
#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/GUI/StoredGeometry.h"

namespace Orvik::GUI {

class CWindowRoot : public virtual IWindow, public virtual IWindowProc {
public:
    // Raises the deleted event first; takes its listeners off the content, clears the
    // default-button manager and deletes an owned content.
    ~CWindowRoot() override;
    CWindowRoot(const CWindowRoot&) = delete;
    CWindowRoot& operator=(const CWindowRoot&) = delete;

    // Raised first thing when the window object is deleted.
    virtual Core::IEventProvider& GetDeletedEvent() { return m_deletedEvent; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    // May be called from any thread: the flag and the event change at once, EnableWindow runs
    // when the window's thread next dispatches its messages.
    void SetEnabled(bool enabled) override;
    // The window rectangle's size with a window (also stored), else the stored size with an unset
    // component read as 0.
    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChangedEvent; }
    // The window rectangle's size.
    void SetSize(const Core::C2DSize& size) override;

    // The window's owner (GW_OWNER).
    HWND GetOwnerWindow() override;
    // As SetEnabled, with ShowWindow.
    void Show(bool show) override;
    bool IsShown() const override { return m_shown; }
    bool IsVisible() override;
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_visibilityChangedEvent; }
    // In screen coordinates.
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    // A layered window.
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChangedEvent; }
    // Clamped to [0, 1], NaN to 0; a new value is applied to the window as its layered alpha.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChangedEvent; }
    Core::TIArgEventProvider<const IEvent&>& GetEventReceivedEvent() override { return m_eventReceivedEvent; }

    void DestroyHandle() override;
    Core::IEventProvider& GetDestroyedEvent() override { return m_destroyedEvent; }
    bool HasHandle() const override { return m_window != nullptr; }
    Core::C2DSize GetClientSize() override;
    Core::C2DRectangle GetClientRectangle() override;

    HWND GetHandle() const override { return m_window; }
    void MakeTopMost() override;
    void SetTitle(const char* title) override;
    // Re-reads the window text.
    const char* GetTitle() override;
    IWidget* GetContentWidget() override;
    // Re-parents the content into an existing window and sizes the window to it whenever the
    // content's size changes. A framework content that is deleted first (a member of a derived
    // window, say) is forgotten then. The widget must not be null.
    void SetContentWidget(IWidget* widget, bool owned) override;
    CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtons; }
    void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }

    // Makes the client area as large as the content widget.
    void FitToContent();

protected:
    CWindowRoot();

    HWND m_window = nullptr;
    Core::CEventProvider m_deletedEvent;
    Core::CEventProvider m_destroyedEvent;
    Core::CEventProvider m_sizeChangedEvent;
    Core::CEventProvider m_focusChangedEvent;
    Core::CEventProvider m_opacityChangedEvent;
    Core::CEventProvider m_enabledChangedEvent;
    Core::CEventProvider m_visibilityChangedEvent;
    Core::TArgEventProvider<const IEvent&> m_eventReceivedEvent;
    Core::CCharString m_title;
    bool m_enabled = true;
    // Re-read from the window by the size and position getters.
    mutable CStoredGeometry m_geometry;
    bool m_shown = true;
    float m_opacity = 1.0F;
    Core::TOwnership<IWidget> m_content;
    Core::TCommand<CWindowRoot> m_fitToContentCommand;
    Core::TCommand<CWindowRoot> m_contentDeletedCommand;
    CDefaultButtonManager m_defaultButtons;
    bool m_closeOnEscape = false;

private:
    void ApplyEnabled(bool enabled);
    // Takes this window's listeners off the content.
    void ReleaseContent();
    void OnContentDeleted();
    void ApplyShown(bool show);
};

} // namespace Orvik::GUI
