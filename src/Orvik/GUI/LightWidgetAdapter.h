// The native widget that hosts a tree of light widgets: it paints the root's recursive graphics,
// keeps its size and enabled state in step with the root, finds the light widget under the pointer
// and routes the window's mouse and keyboard input to the light widgets, in their own coordinates.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/GUI/Widget.h"

#include <vector>

namespace Orvik::GUI {

namespace Private {

// A mouse event seen from one light widget: the wrapped event's position plus an offset; the rest
// is the wrapped event's. Lives on the stack for one call, as does the event it wraps.
class CTranslatedMouseEvent : public virtual IMouseEvent, public virtual IPositionEvent, public virtual IEvent {
public:
    CTranslatedMouseEvent(const IMouseEvent& event, const Core::C2DPoint& offset) : m_offset(offset), m_event(&event) {}

    INativeEvent* GetNativeEvent() const override { return m_event->GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override;
    bool IsModifierKeyDown(int modifier) const override { return m_event->IsModifierKeyDown(modifier); }
    bool IsButtonDown(int button) const override { return m_event->IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return m_event->IsAnyButtonDown(); }

private:
    Core::C2DPoint m_offset;
    const IMouseEvent* m_event; // not owned
};

} // namespace Private

// The event as the target light widget sees it: offset by minus its position in the host's window.
Private::CTranslatedMouseEvent MakeTranslatedMouseEvent(ILightWidget& target, const IMouseEvent& event);

// The light widget the mouse reaches at the point (in the widget's coordinates), or null: the
// children from the topmost down, each holding the point strictly inside its rectangle, then the
// widget itself when enabled, mouse-sensitive and hit.
ILightWidget* FindLightWidgetTarget(ILightWidget& widget, const Core::C2DPoint& point);

class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget {
public:
    // Owned roots are deleted with the adapter; a root that is not owned leaves the adapter then.
    CLightWidgetAdapter(ILightWidget* root, bool owned);
    ~CLightWidgetAdapter() override;

    bool Create(IWidget& parent) override;
    Graphics::I2DGraphics* GetGraphics() override { return m_root.GetObject()->GetRecursiveGraphics(); }
    IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardTarget; }
    bool AcceptsMouseAt(const Core::C2DPoint& point) override;
    virtual ILightWidget* GetRootLightWidget() { return m_root.GetObject(); }

    void SetMouseSensitive(bool sensitive) override;
    void SetCursor(const ICursor* cursor) override;
    // The hovered light widget's cursor; null when none is hovered.
    const ICursor* GetCursor() const override;

    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;

private:
    class CMouseTarget;

    class CInputManager : public IInputManager {
    public:
        explicit CInputManager(CLightWidgetAdapter& host) : m_host(&host) {}
        ILightWidget* SetFocusWidget(ILightWidget* widget) override;
        ILightWidget* GetFocusWidget() override { return m_focus; }
        ILightWidget* SetCaptureWidget(ILightWidget* widget) override;
        ILightWidget* GetCaptureWidget() override { return m_capture; }
        bool IsCaptureWidget(ILightWidget* widget) override { return widget == m_capture; }
        // Forgets the widget and its subtree wherever they are named, and keeps them out of the
        // event being routed.
        void OnWidgetLeft(ILightWidget& widget) override;

        // Left the tree (or was deleted) while the current event was routed.
        bool HasDeparted(const ILightWidget* widget) const;
        void Forget(ILightWidget*& reference, const std::vector<const ILightWidget*>& subtree);

        // Open while one event is routed (events may nest): what leaves the tree meanwhile gets no
        // further call of that event.
        class CRoutingScope {
        public:
            explicit CRoutingScope(CInputManager& manager) : m_manager(&manager) { ++manager.m_routingDepth; }
            ~CRoutingScope();
            CRoutingScope(const CRoutingScope&) = delete;
            CRoutingScope& operator=(const CRoutingScope&) = delete;

        private:
            CInputManager* m_manager;
        };

    private:
        ILightWidget* m_focus = nullptr;   // not owned
        ILightWidget* m_capture = nullptr; // not owned
        CLightWidgetAdapter* m_host;
        std::vector<const ILightWidget*> m_departed; // compared, never dereferenced
        int m_routingDepth = 0;
    };

    class CMouseTarget : public IMouseTarget {
    public:
        CMouseTarget(ILightWidget& root, CInputManager& manager) : m_root(&root), m_manager(&manager) {}
        void OnLeftButtonDown(const IMouseEvent& event) override {
            PressButton(&IMouseTarget::OnLeftButtonDown, event);
        }
        void OnLeftButtonUp(const IMouseEvent& event) override {
            ReleaseButton(&IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick, event);
        }
        void OnLeftClick(const IMouseEvent&) override {}
        void OnLeftDoubleClick(const IMouseEvent& event) override {
            DoubleClick(&IMouseTarget::OnLeftDoubleClick, event);
        }
        void OnRightButtonDown(const IMouseEvent& event) override {
            PressButton(&IMouseTarget::OnRightButtonDown, event);
        }
        void OnRightButtonUp(const IMouseEvent& event) override {
            ReleaseButton(&IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick, event);
        }
        void OnRightClick(const IMouseEvent&) override {}
        void OnRightDoubleClick(const IMouseEvent& event) override {
            DoubleClick(&IMouseTarget::OnRightDoubleClick, event);
        }
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

        ILightWidget* hover = nullptr; // not owned

    private:
        using Operation = void (IMouseTarget::*)(const IMouseEvent&);
        // The capture widget, else the widget under the event's point.
        ILightWidget* FindTarget(const IMouseEvent& event);
        // Calls the operation of the widget's light mouse target with the event translated for it;
        // a widget that left the tree during this event gets nothing.
        void Deliver(ILightWidget* widget, Operation operation, const IMouseEvent& event);
        bool HitsLocally(ILightWidget& widget, const IMouseEvent& event);
        void Leave(ILightWidget* widget, const IEvent& event);
        // A leave in the widget's own coordinates.
        void DeliverLeave(ILightWidget* widget, const IMouseEvent& event);
        void PressButton(Operation operation, const IMouseEvent& event);
        void ReleaseButton(Operation operation, Operation click, const IMouseEvent& event);
        void DoubleClick(Operation operation, const IMouseEvent& event);

        ILightWidget* m_root;
        CInputManager* m_manager;
    };

    class CKeyboardTarget : public IKeyboardTarget {
    public:
        explicit CKeyboardTarget(CInputManager& manager) : m_manager(&manager) {}
        void OnKeyDown(const IKeyEvent& event) override { Forward(&IKeyboardTarget::OnKeyDown, event); }
        void OnKeyUp(const IKeyEvent& event) override { Forward(&IKeyboardTarget::OnKeyUp, event); }
        void OnHotKey(const IHotKeyEvent& event) override { Forward(&IKeyboardTarget::OnHotKey, event); }
        bool WantsKey(const IKeyEvent& event) override;
        void OnSetFocus(const IEvent& event) override { Forward(&IKeyboardTarget::OnSetFocus, event); }
        void OnKillFocus(const IEvent&) override { m_manager->SetFocusWidget(nullptr); }

    private:
        template <class Event> void Forward(void (IKeyboardTarget::*operation)(const Event&), const Event& event);

        CInputManager* m_manager;
    };

    void SyncSize();
    void SyncEnabled();

    Core::TOwnership<ILightWidget> m_root;
    CInputManager m_inputManager{*this};
    CMouseTarget m_mouseTarget;
    CKeyboardTarget m_keyboardTarget{m_inputManager};
    Core::TCommand<CLightWidgetAdapter> m_sizeCommand{this, &CLightWidgetAdapter::SyncSize};
    Core::TCommand<CLightWidgetAdapter> m_enableCommand{this, &CLightWidgetAdapter::SyncEnabled};
};

} // namespace Orvik::GUI
