// The creatable native child widget: its own child window classes and the creation of its window or
// of a platform control's, the default events, mouse and keyboard targets, and the dispatcher that
// turns the window's messages into calls of those targets. Every native control, the light-widget
// host, the skin window and the settings panes derive from it.
#pragma once

#include "Orvik/GUI/EventTargets.h"
#include "Orvik/GUI/MouseGesture.h"
#include "Orvik/GUI/NativeTargets.h"
#include "Orvik/GUI/WidgetBase.h"

#include <memory>

namespace Orvik::Graphics {
class CDDBOffscreen;
class CDIBBitmap;
class CSimple2DRegion;
class IAdaptedDrawSurface;
class IDrawSurface;
class ISimple2DRegion;
} // namespace Orvik::Graphics

namespace Orvik::GUI {

class CWidget : public CWidgetBase, public virtual ICreatableWidget {
public:
    // Window-less, with an arrow cursor.
    CWidget();
    ~CWidget() override;

    // Each concrete widget creates its window, as a rule with CreateChildWindow or
    // CreateControlWindow.
    bool Create(IWidget& parent) override = 0;
    // Inside the window's widget (an adapter for a foreign window); the window takes this widget as
    // its content (not owned) whether or not creation succeeds.
    bool CreateInWindow(IWindow& window) override;
    // Moved by the light widget's position in its host's window, then created in that host; false
    // without a host.
    bool CreateInLightWidget(ILightWidget& lightWidget) override;

    // The widget's content graphics; none by default.
    virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
    virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsHandler; }
    virtual IMouseTarget& GetMouseTarget() { return m_mouseTarget; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }
    // Whether the widget takes the mouse at the client point, or lets it through to what lies below.
    virtual bool AcceptsMouseAt(const Core::C2DPoint& point);

    void HandleNativeEvent(INativeEvent& event) override;

    // Without a window the graphics get the size first.
    void SetSize(const Core::C2DSize& size) override;
    // False for a top-level window, true for a child window below full opacity, else the graphics'
    // answer.
    bool IsTransparent() override;
    // Also marks the rectangle stale in the back buffer.
    void InvalidateWindowRectangle(const Core::C2DRectangle& rectangle, bool allChildren) override;
    void SetEraseBackground(bool erase) override { m_eraseBackground = erase; }
    // OffscreenKind::kNone frees both back buffers and forgets what was stale; a new type on a live window
    // invalidates the whole widget, so the new buffer is filled before it is shown.
    void SetDoubleBuffered(int offscreenType) override;

    int GetOffscreenType() const { return m_offscreenType; }
    // The part of the back buffer to render again; null when nothing is.
    HRGN GetStaleRegion() const { return m_staleRegion; }

    // Makes, keeps or frees the back buffers for the offscreen type: kWindowCompatible a device
    // offscreen compatible with the window, kDIB32 a 32-bit DIB, each only for a positive size and
    // remade when the size changes; kNone (or an unknown type) frees both and the stale region.
    void UpdateBackBuffers(int width, int height);

    // The widget and all its visible descendants, the children from the bottom of the z-order up.
    static void DrawWithChildren(IWidget& widget, Graphics::IDrawSurface& surface,
                                 const Graphics::ISimple2DRegion& region);
    // A transparent child widget over what lies behind it (its parent, recursively, and the
    // visible siblings below it); any other widget alone.
    static void DrawBehindAndSelf(IWidget& widget, Graphics::IDrawSurface& surface,
                                  const Graphics::ISimple2DRegion& region);
    // Intersects the surface's clip with the region given in the surface's logical coordinates.
    static void ClipSurfaceToRegion(Graphics::IDrawSurface& surface, const Graphics::CSimple2DRegion& region);
    // Owned by the caller, who detaches it before deleting it: null for a null context; the DIB
    // surface of the DIB section selected into a memory context; else a plain context surface.
    static Graphics::IAdaptedDrawSurface* CreateDrawSurfaceForDC(HDC dc);

protected:
    // Destroys an existing window first. The class of the module's child windows (with CS_DBLCLKS
    // for the double-click one) keeps the class style of its first registration.
    bool CreateChildWindow(HWND parent, bool clipChildren, bool doubleClicks, UINT classStyle);
    // A window of a platform or common-controls class, attached on success.
    bool CreateControlWindow(DWORD extendedStyle, const char* className, const char* windowName, DWORD style,
                             IWidget* parent);
    static LRESULT ChildWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool GetEraseBackground() const { return m_eraseBackground; }

private:
    void DeleteStaleRegion();
    void Paint();
    void PaintThroughBackBuffer(Graphics::IDrawSurface& paintSurface, HRGN paintRegion);
    void EraseBackground(INativeEvent& event, Graphics::I2DGraphics& graphics);
    void PrintClient(INativeEvent& event, Graphics::I2DGraphics& graphics);
    // A visible child window that moved or changed size has its former and its new area
    // repainted in the parent; both are kept in the parent's client coordinates.
    void RepaintAroundMovedChild();
    Core::C2DRectangle GetRectangleInParent();
    void CallDefaultIfWindow(INativeEvent& event);
    bool HasCustomMouseTarget() { return &GetMouseTarget() != static_cast<IMouseTarget*>(&m_mouseTarget); }
    // Taking the capture only for a custom target lets a widget that handles the mouse itself keep
    // the moves and the release outside its window.
    EGestureCapture GetGestureCapture() {
        return HasCustomMouseTarget() ? EGestureCapture::kWhilePressed : EGestureCapture::kNone;
    }

    // The dispatcher's handlers, one per message (HandleNativeEvent's table).
    void OnWmCreate(INativeEvent& event);
    void OnWmDestroy(INativeEvent& event);
    void OnWmMove(INativeEvent& event);
    void OnWmSize(INativeEvent& event);
    void OnWmPaint(INativeEvent& event);
    void OnWmEraseBkgnd(INativeEvent& event);
    void OnWmPrintClient(INativeEvent& event);
    void OnWmEnable(INativeEvent& event);
    void OnWmNcHitTest(INativeEvent& event);
    void OnWmKeyDown(INativeEvent& event);
    void OnWmChar(INativeEvent& event);
    void OnWmKeyUp(INativeEvent& event);
    void OnWmMouseWheel(INativeEvent& event);
    void OnWmMouseLeave(INativeEvent& event);
    void OnWmCaptureChanged(INativeEvent& event);
    void OnWmMouseMove(INativeEvent& event);
    void OnWmLButtonDown(INativeEvent& event);
    void OnWmLButtonUp(INativeEvent& event);
    void OnWmLButtonDblClk(INativeEvent& event);
    void OnWmRButtonDown(INativeEvent& event);
    void OnWmRButtonUp(INativeEvent& event);
    void OnWmRButtonDblClk(INativeEvent& event);
    void OnWmMButtonDown(INativeEvent& event);
    void OnWmMButtonUp(INativeEvent& event);
    void OnWmMouseHover(INativeEvent& event);
    // The keyboard-focus messages, else the default procedure.
    void OnOtherMessage(INativeEvent& event);
    void HandleKeyEvent(INativeEvent& event);
    using MouseOperation = void (IMouseTarget::*)(const IMouseEvent&);
    // The button counts as pressed already while the target hears the press (`down`, when the target
    // has one for it), so a move pumped meanwhile is a drag; after it the gesture presses it again
    // and a mouse-sensitive widget takes the focus, then the capture when the gesture says so.
    void PressButton(INativeEvent& event, int button, MouseOperation down);
    // The gesture's release, the target's `up`, the capture let go when the gesture says so, then
    // the target's `click` when the release is one (null operations: the target hears nothing).
    void ReleaseButton(INativeEvent& event, int button, MouseOperation up, MouseOperation click);

    int m_offscreenType = OffscreenKind::kNone;
    HRGN m_staleRegion = nullptr;
    std::unique_ptr<Graphics::CDDBOffscreen> m_deviceBuffer;
    std::unique_ptr<Graphics::CDIBBitmap> m_dibBuffer;
    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeMouseTarget m_mouseTarget;
    CNativeKeyboardTarget m_keyboardTarget;
    // The window rectangle in the parent's client coordinates when it was last seen.
    Core::C2DRectangle m_lastKnownRectangle;
    bool m_eraseBackground = false;
    CMouseGesture m_gesture;
};

// Creates a native widget or window inside the host of a light widget: moved by the light
// widget's position in the host's window, then created in the host; false when it has no host.
bool CreateInLightWidgetHost(IObject& object, IChildCreate& creator, ILightWidget& lightWidget);

} // namespace Orvik::GUI
