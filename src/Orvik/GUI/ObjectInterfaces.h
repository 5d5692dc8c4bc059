// The interfaces through which the skin engine, the skin widgets, the layout cells and the plug-in
// editor hold every visible thing of the toolkit: objects, widgets (native and window-less),
// windows, their creation, the default window procedure, adapters of foreign windows and buttons.
//
// Every base is inherited virtually and every interface has a virtual destructor, so an object that
// implements several of them carries each base once and can be deleted through any of them.
// Operations that need a window check for one: without it they work on the stored state (flags,
// position, size, title, opacity), which creating the window applies. The stored size of native
// widgets and windows starts unset (0x80000000 per component) and an unset component reads as 0.
// Everything runs on the thread that owns the window, except Show and SetEnabled, which hand their
// window work to the object's thread invoker and may be called from other threads.
#pragma once

#include "Orvik/Containers/Iterator.h"
#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/GUI/Events.h"
#include "Orvik/Graphics/2DGraphics.h"
#include "Platform/Win32.h"

#include <cstdint>

namespace Orvik::System {
class ITimerProvider;
class IThreadInvoker;
} // namespace Orvik::System

namespace Orvik::GUI {

class ICursor;
class ILightWidget;
class CDefaultButtonManager;
class IWidget;

// Anything that can be shown, moved, focused and faded.
class IObject : public virtual Core::IEnable,
                public virtual Core::IConstEnable,
                public virtual Graphics::I2DSize,
                public virtual Graphics::IConst2DSize {
public:
    // The top-level window that contains the object; null without a window.
    virtual HWND GetOwnerWindow() = 0;
    // No-op when unchanged; raises the visibility-changed event.
    virtual void Show(bool show) = 0;
    virtual bool IsShown() const = 0;
    // Shown, and all ancestors shown.
    virtual bool IsVisible() = 0;
    virtual Core::IEventProvider& GetVisibilityChangedEvent() = 0;
    virtual void SetPosition(const Core::C2DPoint& position) = 0;
    // Nothing for a zero delta.
    virtual void Move(const Core::C2DPoint& delta) = 0;
    // With a window, re-reads the position into the stored one first.
    virtual Core::C2DPoint GetPosition() = 0;
    virtual void BringToFront() = 0;
    virtual bool IsTransparent() = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() const = 0;
    // Raised after the focus came or went.
    virtual Core::IEventProvider& GetFocusChangedEvent() = 0;
    // Clamped to [0, 1]; raises the opacity-changed event when it changes.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
    // Raised once for every message the object handled, after its handling.
    virtual Core::TIArgEventProvider<const IEvent&>& GetEventReceivedEvent() = 0;
};

// What native and window-less widgets share.
class IWidgetBase : public virtual IObject {
public:
    // The state a light widget holds for the graphics that draw one picture per state.
    enum EWidgetState : std::int32_t { kStateDisabled = 0, kStateNormal = 1, kStateFocused = 2, kStateMouseOver = 3 };

    virtual void SetAutoFocus(bool autoFocus) = 0;
    // With the flag the widget takes the keyboard focus when the mouse moves over it.
    virtual bool GetAutoFocus() const = 0;
    virtual bool IsMouseOver() const = 0;
    // The point in the widget's client coordinates.
    virtual bool HitTest(const Core::C2DPoint& point) = 0;
    // Raised with the mouse position in client coordinates.
    virtual Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() = 0;
    // Raised when the mouse enters and when it leaves.
    virtual Core::IEventProvider& GetMouseOverChangedEvent() = 0;
    virtual void SetMouseSensitive(bool sensitive) = 0;
    // An insensitive widget lets the mouse through to what lies below it.
    virtual bool IsMouseSensitive() const = 0;
    virtual void InvalidateRectangle(const Core::C2DRectangle& rectangle) = 0;
    virtual void Invalidate() = 0;
    // Keeps its own copy; null clears. The caller keeps its cursor.
    virtual void SetCursor(const ICursor* cursor) = 0;
    virtual const ICursor* GetCursor() const = 0;
    // The position inside the host window.
    virtual Core::C2DPoint GetPositionInWindow() = 0;
};

// What is backed by a Win32 window.
class ISystemObject {
public:
    // Nothing without a window.
    virtual void DestroyHandle() = 0;
    // Raised after WM_DESTROY.
    virtual Core::IEventProvider& GetDestroyedEvent() = 0;
    virtual bool HasHandle() const = 0;
    // Without a window, the stored size.
    virtual Core::C2DSize GetClientSize() = 0;
    virtual Core::C2DRectangle GetClientRectangle() = 0;
    // Timers of the object's own window.
    virtual System::ITimerProvider& GetTimerProvider() = 0;
    // Runs commands on the thread of the object's window.
    virtual System::IThreadInvoker& GetThreadInvoker() = 0;
    virtual ~ISystemObject() = default;
};

// The back buffer a widget paints through, as IWidget::SetDoubleBuffered takes it (skins pass the
// ints): none, a device bitmap compatible with the widget's window, or a 32-bit DIB.
namespace OffscreenKind {

enum EOffscreenKind : int { kNone = 0, kWindowCompatible = 1, kDIB32 = 2 };

} // namespace OffscreenKind

// A native child widget. It does not own its native children: their windows go with its window,
// their objects belong to whoever created them.
class IWidget : public virtual IWidgetBase, public virtual IObject, public virtual ISystemObject {
public:
    virtual HWND GetHandle() const = 0;
    // Also invalidates the visible transparent children (all visible children with allChildren),
    // each in its own coordinates.
    virtual void InvalidateWindowRectangle(const Core::C2DRectangle& rectangle, bool allChildren) = 0;
    // Null for a top-level window.
    virtual IWidget* GetParent() = 0;
    // Re-parents an existing child window into the given widget's window.
    virtual void SetParent(IWidget* parent) = 0;
    // The child windows in z-order, foreign windows seen through adapters; the caller deletes it.
    virtual Containers::IIterator<IWidget>* CreateChildrenIterator() = 0;
    // Just above the given widget in the z-order; a null widget does nothing.
    virtual void PlaceAbove(IWidget* other) = 0;
    virtual bool IsTabStop() const = 0;
    virtual void SetTabStop(bool tabStop) = 0;
    // In the parent's client coordinates (the screen for a top-level window).
    virtual Core::C2DPoint GetPositionInParentWindow() = 0;
    virtual Core::C2DPoint GetScreenPosition() = 0;
    virtual const Graphics::I2DDrawer& GetConstDrawer() const = 0;
    virtual Graphics::I2DDrawer& GetDrawer() = 0;
    virtual void SetEraseBackground(bool erase) = 0;
    // One of OffscreenKind: 0 no back buffer, 1 a buffer compatible with the window, 2 a 32-bit
    // bitmap.
    virtual void SetDoubleBuffered(int offscreenType) = 0;
    virtual void SetAutoUpdate(bool autoUpdate) = 0;
};

class IWindow;

// Creation of a native widget's or a window's own window.
class IChildCreate {
public:
    // A widget becomes the window's content widget (not owned) whether or not creation succeeds;
    // a window is created owned by the given window.
    virtual bool CreateInWindow(IWindow& window) = 0;
    // As a child of the parent's window (widgets) or owned by it (windows).
    virtual bool Create(IWidget& parent) = 0;
    // Inside the host of the light widget, at its position; false when it has no host.
    virtual bool CreateInLightWidget(ILightWidget& lightWidget) = 0;
    virtual ~IChildCreate() = default;
};

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate {};

// Access to the window procedure that was in place before the toolkit took the window over.
class IWindowProc {
public:
    // For an event of this object's window, runs the previous procedure (the default one when
    // there is none) and stores its answer in the event.
    virtual void CallDefaultProc(INativeEvent& event) = 0;
    virtual ~IWindowProc() = default;
};

// A top-level or pop-up window.
class IWindow : public virtual IObject, public virtual ISystemObject {
public:
    virtual HWND GetHandle() const = 0;
    virtual void MakeTopMost() = 0;
    virtual void SetTitle(const char* title) = 0;
    // Never null; "" when the window has no text.
    virtual const char* GetTitle() = 0;
    // The content widget, else the window itself seen as a widget.
    virtual IWidget* GetContentWidget() = 0;
    // The previous content is deleted when it was owned.
    virtual void SetContentWidget(IWidget* widget, bool owned) = 0;
    virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    // With the flag, Escape destroys the window.
    virtual void SetCloseOnEscape(bool close) = 0;
};

class ICreatableWindow : public virtual IWindow, public virtual IChildCreate {
public:
    virtual bool Create(HWND owner) = 0;
    using IChildCreate::Create;
};

// An adapter around a window that the toolkit did not create.
class IObjectAdapter {
public:
    // Lets go of the window: its procedure is put back, the link removed, pending cross-thread
    // jobs are deleted without running.
    virtual void DetachAdapter() = 0;
    virtual ~IObjectAdapter() = default;
};

// A push button.
class IButton : public virtual IWidget {
public:
    // Gives or takes the default-button look.
    virtual void SetDefault(bool isDefault) = 0;
    virtual void Click() = 0;
};

} // namespace Orvik::GUI
