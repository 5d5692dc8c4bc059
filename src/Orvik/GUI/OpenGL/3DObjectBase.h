// The common part of every 3D object: visibility, opacity, position, the owned children drawn in
// insertion order, and the changed event that climbs the tree through visible parents only.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/GUI/OpenGL/3DObject.h"

#include <vector>

namespace Orvik::GUI::OpenGL {

class C3DObjectBase : public virtual I3DObject {
public:
    C3DObjectBase() = default;
    // Detaches from every child and deletes it (and so its subtree), depth-first.
    ~C3DObjectBase() override;
    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;

    // Raises the changed event on any change, showing or hiding.
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    // Raises the changed event on a change only while visible: a hidden object shows nothing of it.
    // A NaN is ignored.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    // Always raises the changed event.
    void SetPosition(float x, float y, float z) override;
    void Render() override;
    // A null child, the object itself or a child it already has is ignored.
    void AddChild(I3DObject* child) override;
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }

    float GetX() const { return m_position[0]; }
    float GetY() const { return m_position[1]; }
    float GetZ() const { return m_position[2]; }

protected:
    // The object's own geometry, in its local coordinates.
    virtual void DrawContent() = 0;

    // Raises the changed event when the object is visible: what a change of the object's own
    // content, or of a child, does.
    void NotifyChangedIfVisible();
    // Runs NotifyChangedIfVisible: registered with every child's changed event, and by derived
    // objects with the events of what they draw.
    Core::ICommand& GetChangedCommand() { return m_changedCommand; }

private:
    float m_opacity = 1.0f;
    bool m_visible = true;
    float m_position[3] = {0, 0, 0};
    std::vector<I3DObject*> m_children; // owned
    Core::CEventProvider m_changedEvent;
    Core::TCommand<C3DObjectBase> m_changedCommand{this, &C3DObjectBase::NotifyChangedIfVisible};
};

} // namespace Orvik::GUI::OpenGL
