// The 3D object viewer.
#include "Orvik/GUI/OpenGL/GUI3DObjectViewer.h"

namespace Orvik::GUI::OpenGL {

// Ties an object tree to a view: the root's changed event invalidates the widget, and DrawScene
// draws the tree from the root, or nothing when it is null or hidden.
CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* root) : m_root(root) {
    if (m_root != nullptr)
        m_root->GetChangedEvent().AddListener(&m_treeChanged);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer() {
    if (m_root != nullptr)
        m_root->GetChangedEvent().RemoveListener(&m_treeChanged);
    delete m_root;
}

void CGUI3DObjectViewer::DrawScene() {
    if (m_root != nullptr && m_root->IsVisible())
        m_root->Render();
}

} // namespace Orvik::GUI::OpenGL
