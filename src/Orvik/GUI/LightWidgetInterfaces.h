// The window-less widget as the skin widgets, the layout cells and the host see it: a node of a tree
// that one native host widget draws and feeds with input, and the host's focus and capture manager.
#pragma once

#include "Orvik/Containers/Iterator.h"
#include "Orvik/Core/Value.h"
#include "Orvik/GUI/EventTargets.h"
#include "Orvik/GUI/ObjectInterfaces.h"

namespace Orvik::GUI {

class IInputManager;

class ILightWidget : public virtual IWidgetBase {
public:
    // The native widget that hosts the tree (the root's); null outside a host.
    virtual IWidget* GetHostWidget() = 0;
    // The host's focus and capture manager (the root's); null outside a host.
    virtual IInputManager* GetInputManager() = 0;
    // Makes the widget a child of the parent, last in its list; null takes it out of its parent.
    virtual void SetParent(ILightWidget* parent, bool owned) = 0;
    // Makes the widget the root of a host's tree, taking it out of its parent first.
    virtual void SetHost(IWidget* host, IInputManager* inputManager) = 0;
    virtual ILightWidget* GetParent() = 0;
    // On top of the others; a child already there only takes the new owned flag.
    virtual void AddChild(ILightWidget* child, bool owned) = 0;
    // Answers whether the entry owned the child; the child is never deleted.
    virtual bool RemoveChild(ILightWidget* child) = 0;
    // Deletes the owned children.
    virtual void RemoveAllChildren() = 0;
    // Over the children in drawing order, first drawn first; the caller deletes it.
    virtual Containers::I2WaysIterator<ILightWidget>* CreateChildrenIterator() = 0;
    virtual const Graphics::I2DGraphics* GetConstGraphics() const = 0;
    // The content graphics, whose size is the widget's size.
    virtual Graphics::I2DGraphics* GetGraphics() = 0;
    // The content and the shown children together.
    virtual Graphics::I2DGraphics* GetRecursiveGraphics() = 0;
    // The targets the host calls; they pass every event on to the concrete widget's own.
    virtual IKeyboardTarget& GetKeyboardTarget() = 0;
    virtual IMouseTarget& GetMouseTarget() = 0;
    virtual Core::TIValue<EWidgetState>& GetState() = 0;
    // Draws through a bitmap that is rendered again only after a repaint request.
    virtual void SetCached(bool cached) = 0;
    virtual bool IsCached() const = 0;
};

// At most one light widget of a host has the keyboard focus and at most one the mouse capture;
// null means none. The setters answer the previous widget.
class IInputManager {
public:
    virtual ILightWidget* SetFocusWidget(ILightWidget* widget) = 0;
    virtual ILightWidget* GetFocusWidget() = 0;
    virtual ILightWidget* SetCaptureWidget(ILightWidget* widget) = 0;
    virtual ILightWidget* GetCaptureWidget() = 0;
    virtual bool IsCaptureWidget(ILightWidget* widget) = 0;
    // The widget, with its subtree, has just left the host's tree or is being deleted: the manager
    // must no longer name any of them. Told by the widget itself.
    virtual void OnWidgetLeft(ILightWidget&) {}
    virtual ~IInputManager() = default;
};

} // namespace Orvik::GUI
