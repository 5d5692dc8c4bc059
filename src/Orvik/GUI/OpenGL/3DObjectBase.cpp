// The common part of the 3D objects and the composite object.
#include "Orvik/GUI/OpenGL/3DObjectBase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI::OpenGL {

// Keeps a tree of 3D objects that draws parents before children and reports changes upwards. A
// parent listens to its children through one command, which raises the parent's own event only
// while it is visible, so a change climbs until a hidden ancestor stops it. Render nests positions
// on the modelview stack.
C3DObjectBase::~C3DObjectBase() {
    for (I3DObject* child : m_children) {
        child->GetChangedEvent().RemoveListener(&m_changedCommand);
        delete child;
    }
}

void C3DObjectBase::SetVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Raised directly, because m_visible already holds the new value and NotifyChangedIfVisible
    // would swallow the news of hiding.
    m_changedEvent.Notify();
}

void C3DObjectBase::SetOpacity(float opacity) {
    if (std::isnan(opacity) || opacity == m_opacity)
        return;
    m_opacity = opacity;
    NotifyChangedIfVisible();
}

void C3DObjectBase::SetPosition(float x, float y, float z) {
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
    m_changedEvent.Notify();
}

void C3DObjectBase::Render() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(m_position[0], m_position[1], m_position[2]);
    DrawContent();
    for (I3DObject* child : m_children) {
        if (child->IsVisible())
            child->Render();
    }
    // Drops this object's offset, so that the siblings drawn after it don't inherit it.
    glPopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child) {
    if (child == nullptr || child == this || std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return;
    child->GetChangedEvent().AddListener(&m_changedCommand);
    m_children.push_back(child);
    m_changedEvent.Notify();
}

void C3DObjectBase::NotifyChangedIfVisible() {
    if (m_visible)
        m_changedEvent.Notify();
}

} // namespace Orvik::GUI::OpenGL
