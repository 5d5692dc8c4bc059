// The 3D object viewer: an OpenGL view with a mouse-driven viewpoint that draws a tree of 3D
// objects and repaints whenever anything in the tree changes.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/GUI/OpenGL/3DObject.h"
#include "Orvik/GUI/OpenGL/OpenGLWidget.h"

namespace Orvik::GUI::OpenGL {

class CGUI3DObjectViewer : public COpenGLWidget {
public:
    // Owns the root (and so the whole tree); a change anywhere in it invalidates the view.
    explicit CGUI3DObjectViewer(I3DObject* root);
    ~CGUI3DObjectViewer() override;

    I3DObject* GetRoot() const { return m_root; }

    // The driver's texts as plain texts, for the skin's read-only strings: empty until the window
    // exists, and read anew each time, since the window's creation replaces them.
    const char* GetVendorText() const { return GetVendor().GetText(); }
    const char* GetRendererText() const { return GetRenderer().GetText(); }
    const char* GetVersionText() const { return GetVersion().GetText(); }

    // The root and its visible children, when the root is visible.
    void DrawScene() override;

private:
    void OnTreeChanged() { Invalidate(); }

    I3DObject* m_root; // owned; may be null
    Core::TCommand<CGUI3DObjectViewer> m_treeChanged{this, &CGUI3DObjectViewer::OnTreeChanged};
};

} // namespace Orvik::GUI::OpenGL
