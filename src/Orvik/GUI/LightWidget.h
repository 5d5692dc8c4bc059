// The base of every window-less widget: its flags, position, opacity, tree links, cursor, change
// events and state value, the repaint requests that climb the tree to the host, the input targets
// that wrap the concrete widget's own, and the graphics that draws the widget with its subtree.
#pragma once

#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/Core/Value.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"

#include <list>
#include <unordered_map>

namespace Orvik::Graphics {
class IBitmap;
}

namespace Orvik::GUI {

// A concrete widget supplies GetGraphics (and, for input, the two user targets), calls
// ConnectGraphics last in its constructor and DisconnectGraphics first in its destructor.
class CLightWidget : public virtual ILightWidget {
public:
    CLightWidget();
    // Removes every child (deleting the owned ones); a widget still in a tree must be taken out of
    // its parent first, unless the parent's owned entry deletes it.
    ~CLightWidget() override;
    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;

    // The screen position of the widget's (0, 0); (0, 0) without a host.
    virtual Core::C2DPoint GetScreenPosition();
    // Raised by every accepted repaint request, after the repaint-rectangle event.
    virtual Core::IEventProvider& GetRepaintEvent() { return m_repaintEvent; }
    // Raised with the rectangle of every accepted repaint request, in the widget's coordinates.
    virtual Core::TArgEventProvider<const Core::C2DRectangle&>& GetRepaintRectangleEvent() {
        return m_repaintRectangleEvent;
    }
    // The concrete widget's own input handling; by default nothing happens and no key is wanted.
    virtual IKeyboardTarget& GetUserKeyboardTarget() { return m_userKeyboardTarget; }
    virtual IMouseTarget& GetUserMouseTarget() { return m_userMouseTarget; }

    // Adds the widget's position in its host's window to the point (in the widget's coordinates)
    // and converts it to the screen through the host's window.
    void ClientToScreen(Core::C2DPoint& point, IWidget* host);
    // Raised when SetPosition or Move changed the position.
    Core::IEventProvider& GetPositionChangedEvent() { return m_positionChangedEvent; }

    // IObject
    HWND GetOwnerWindow() override;
    void Show(bool show) override;
    bool IsShown() const override { return m_shown; }
    // Shown, and the tree's host widget exists and is visible; the parents' flags are not read.
    bool IsVisible() override;
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_visibilityChangedEvent; }
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    Core::C2DPoint GetPosition() override { return m_position; }
    void BringToFront() override;
    // The content's transparency, or an opacity below 1.
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChangedEvent; }
    // Not clamped; NaN and an equal value change nothing.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChangedEvent; }
    Core::TIArgEventProvider<const IEvent&>& GetEventReceivedEvent() override { return m_eventReceivedEvent; }

    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override;
    bool GetAutoFocus() const override;
    bool IsMouseOver() const override;
    // The content only; the recursive graphics answers for the subtree.
    bool HitTest(const Core::C2DPoint& point) override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() override { return m_mouseHoverEvent; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return m_mouseOverChangedEvent; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    bool IsMouseSensitive() const override { return m_mouseSensitive; }
    // Climbs to the host: moved into each parent, clipped to its content, trimmed by the opaque
    // shown siblings drawn above; an area that nothing is left of goes no further.
    void InvalidateRectangle(const Core::C2DRectangle& rectangle) override;
    void Invalidate() override;
    void SetCursor(const ICursor* cursor) override;
    const ICursor* GetCursor() const override { return m_cursor; }
    // The parents' positions added, the host's not.
    Core::C2DPoint GetPositionInWindow() override;

    // Enable and size: the size is the content graphics'.
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    // Moves the state; the widgets that draw it listen to the state value, so no repaint here.
    void SetEnabled(bool enabled) override;
    Core::C2DSize GetSize() const override;
    // Raised by nothing here: the content graphics' own event follows the size.
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChangedEvent; }
    void SetSize(const Core::C2DSize& size) override;

    // ILightWidget
    IWidget* GetHostWidget() override;
    IInputManager* GetInputManager() override;
    void SetParent(ILightWidget* parent, bool owned) override;
    void SetHost(IWidget* host, IInputManager* inputManager) override;
    ILightWidget* GetParent() override { return m_parent; }
    void AddChild(ILightWidget* child, bool owned) override;
    bool RemoveChild(ILightWidget* child) override;
    // Each child's area is repainted, the child leaves the tree (no parent, host or input manager),
    // then its entry goes, deleting it when owned: a child being deleted repaints nothing.
    void RemoveAllChildren() override;
    Containers::I2WaysIterator<ILightWidget>* CreateChildrenIterator() override;
    const Graphics::I2DGraphics* GetConstGraphics() const override;
    Graphics::I2DGraphics* GetRecursiveGraphics() override { return &m_recursiveGraphics; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_lightKeyboardTarget; }
    IMouseTarget& GetMouseTarget() override { return m_lightMouseTarget; }
    Core::TIValue<EWidgetState>& GetState() override { return m_state; }
    // Turning it off deletes the cached bitmap.
    void SetCached(bool cached) override;
    bool IsCached() const override;
    // The recursive graphics' bitmap (null when none was made or caching went off) and whether it no
    // longer shows the subtree.
    const Graphics::IBitmap* GetCachedBitmap() const { return m_recursiveGraphics.GetCachedBitmap(); }
    bool IsCacheOutOfDate() const { return m_recursiveGraphics.IsOutOfDate(); }

protected:
    void ConnectGraphics();
    void DisconnectGraphics();
    // Disabled, else mouse over, else focused, else normal.
    void UpdateState();

private:
    class CLightMouseTarget : public IMouseTarget {
    public:
        explicit CLightMouseTarget(CLightWidget& owner) : m_owner(&owner) {}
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

        bool mouseOver = false;
        bool autoFocus = false;

    private:
        void SetMouseOver(bool over);
        // Calls the user target's operation, then raises the owner's event-received event.
        template <class Event> void Forward(void (IMouseTarget::*operation)(const Event&), const Event& event);
        void PressButton(void (IMouseTarget::*operation)(const IMouseEvent&), const IMouseEvent& event);

        CLightWidget* m_owner;
    };

    class CLightKeyboardTarget : public IKeyboardTarget {
    public:
        explicit CLightKeyboardTarget(CLightWidget& owner) : m_owner(&owner) {}
        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnHotKey(const IHotKeyEvent& event) override;
        bool WantsKey(const IKeyEvent& event) override;
        void OnSetFocus(const IEvent& event) override;
        void OnKillFocus(const IEvent& event) override;

    private:
        template <class Event> void Forward(void (IKeyboardTarget::*operation)(const Event&), const Event& event);
        void ChangeFocus(void (IKeyboardTarget::*operation)(const IEvent&), const IEvent& event);

        CLightWidget* m_owner;
    };

    class CRecursiveGraphics : public Graphics::I2DGraphics {
    public:
        explicit CRecursiveGraphics(CLightWidget& owner);
        ~CRecursiveGraphics() override;
        CRecursiveGraphics(const CRecursiveGraphics&) = delete;
        CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;

        void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
        // The content, or any child (shown or not) at the point moved into it.
        bool HitTest(const Core::C2DPoint& point) override;
        Core::C2DSize GetSize() const override;
        Core::IEventProvider& GetSizeChangedEvent() override;
        void SetSize(const Core::C2DSize& size) override;
        Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() override { return m_redrawEvent; }
        // The content's answer; the opacity is not part of it.
        bool IsTransparent() override;
        // Marks the bitmap out of date and asks for the same rectangle to be redrawn.
        void OnRepaintRectangle(const Core::C2DRectangle& rectangle);

        void SetCached(bool cached);
        bool IsCached() const { return m_cached; }
        const Graphics::IBitmap* GetCachedBitmap() const { return m_cachedBitmap; }
        bool IsOutOfDate() const { return m_outOfDate; }

    private:
        void DrawThroughBitmap(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion,
                               const Graphics::ISimple2DRegion& workRegion, int alpha);
        void DrawTree(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
        void DeleteBitmap();

        CLightWidget* m_owner;
        Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawEvent;
        Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> m_repaintListener;
        bool m_cached = false;
        Graphics::IBitmap* m_cachedBitmap = nullptr; // owned
        bool m_outOfDate = true;
    };

    // A parent's repaint request for its child's whole area.
    void InvalidateChildArea(ILightWidget& child);
    // Moves the rectangle into the parent's coordinates, clips it to the parent's content and trims
    // it by the opaque shown siblings drawn above this widget.
    Core::C2DRectangle ToParentArea(const Core::C2DRectangle& rectangle, ILightWidget& parent);
    // After a tree change: a manager that no longer reaches the widget is told it left.
    void TellManagerLeft(IInputManager* previousManager);

    std::list<Core::TOwnership<ILightWidget>> m_children;
    // Where each child stands in m_children: adding and removing children stay at constant cost
    // however many siblings there are (a skin's collections put thousands under one parent).
    std::unordered_map<ILightWidget*, std::list<Core::TOwnership<ILightWidget>>::iterator> m_childEntries;
    bool m_shown = true;
    bool m_enabled = true;
    bool m_mouseSensitive = true;
    bool m_reordering = false; // BringToFront takes it out and puts it back
    Core::C2DPoint m_position;
    float m_opacity = 1.0F;
    Core::TValue<EWidgetState> m_state{kStateNormal};
    ICursor* m_cursor = nullptr; // owned copy
    ILightWidget* m_parent = nullptr;
    IWidget* m_host = nullptr;
    IInputManager* m_inputManager = nullptr;
    Core::CEventProvider m_visibilityChangedEvent;
    Core::CEventProvider m_enabledChangedEvent;
    Core::CEventProvider m_positionChangedEvent;
    Core::CEventProvider m_repaintEvent;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_repaintRectangleEvent;
    Core::CEventProvider m_sizeChangedEvent;
    Core::CEventProvider m_mouseOverChangedEvent;
    Core::CEventProvider m_focusChangedEvent;
    Core::CEventProvider m_opacityChangedEvent;
    Core::TArgEventProvider<const Core::C2DPoint&> m_mouseHoverEvent;
    Core::TArgEventProvider<const IEvent&> m_eventReceivedEvent;
    CKeyboardTarget m_userKeyboardTarget;
    CMouseTarget m_userMouseTarget;
    CLightMouseTarget m_lightMouseTarget{*this};
    CLightKeyboardTarget m_lightKeyboardTarget{*this};
    CRecursiveGraphics m_recursiveGraphics{*this};
    Core::TArgCommand<IWidgetBase, const Core::C2DRectangle&> m_redrawCommand;
    Core::TCommand<CLightWidget> m_sizeCommand;
};

} // namespace Orvik::GUI
