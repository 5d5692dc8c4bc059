// The node interface of a 3D view's object tree: visibility, opacity, position, owned children,
// drawing, and an event raised when the node or anything below it changes.
#pragma once

#include "Orvik/Core/EventProvider.h"

namespace Orvik::GUI::OpenGL {

class I3DObject {
public:
    // Shows or hides the object and its subtree.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // The alpha of the object's own colours, 0 to 1.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    // The offset of the object, and of its children, in the parent's coordinates.
    virtual void SetPosition(float x, float y, float z) = 0;
    // Draws the object and its visible children with the current GL context; the caller decides
    // whether the object itself is visible.
    virtual void Render() = 0;
    // Appends a child and takes ownership of it.
    virtual void AddChild(I3DObject* child) = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~I3DObject() = default;
};

} // namespace Orvik::GUI::OpenGL
