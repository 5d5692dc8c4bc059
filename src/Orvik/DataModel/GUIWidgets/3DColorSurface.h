// The 3D colour surface: a surface of the data model (a function of two variables, such as a
// spectrum recorded over time) drawn in a 3D view as a grid of quads, each vertex lifted to the
// surface's value position and coloured from a low to a high colour by it, interpolated in hue,
// saturation and value.
#pragma once

#include "Orvik/Core/DynamicVector.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/GUI/OpenGL/3DObjectBase.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/HSVGradient.h"

#include <array>

namespace Orvik::DataModel::GUIWidgets {

// How the quads are drawn: their corners, their outlines, or filled. The skin's exposed param
// names only wireframe and solid; any value other than points and wireframe draws solid.
enum E3DDrawStyle { k3DDrawPoints = 0, k3DDrawWireframe = 1, k3DDrawSolid = 2 };

// The surface must outlive the object, or be replaced through the viewer's Connect before it goes.
// A new value of the surface, a change of a configuration, or a setter's change while the object
// is visible raises the object's changed event, so its view renders again.
class C3DColorSurface : public GUI::OpenGL::C3DObjectBase, public virtual GUI::OpenGL::I3DObject {
public:
    // The grid positions of an axis whose configuration has no positions count.
    static constexpr int kContinuousGridPositions = 128;
    // The most vertices along one axis: a finer count is drawn with this many over the same
    // extent, so a skin's count cannot make one frame evaluate the surface without end.
    static constexpr int kMostGridPositions = 4096;

    explicit C3DColorSurface(Controls::IConstSurfaceObject& surface);
    ~C3DColorSurface() override;

    // The X, Y and Z configurations and the binding of the real surface.
    Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }

    // The colour of value position 0 (and below), black at first.
    void SetLowColor(const Graphics::CColor& color);
    const Graphics::CColor& GetLowColor() const { return m_lowColor; }
    // The colour of value position 1 (and above), white at first.
    void SetHighColor(const Graphics::CColor& color);
    const Graphics::CColor& GetHighColor() const { return m_highColor; }
    // An E3DDrawStyle, solid at first; kept as given. Without an event of its own: a write
    // through an exposed param announces itself, and only the builder sets it otherwise.
    void SetDrawStyle(int style);
    int GetDrawStyle() const { return m_drawStyle; }

protected:
    // The quads of the grid, column after column, each vertex preceded by its colour at the
    // object's opacity; nothing when either axis has fewer than two positions.
    void DrawContent() override;

private:
    using CFloatColor = std::array<float, 3>; // red, green, blue in 0..1

    CFloatColor ColorAt(float zPosition) const;

    Controls::CSurfaceViewer m_viewer;
    Graphics::CColor m_lowColor{0, 0, 0};
    Graphics::CColor m_highColor{255, 255, 255};
    int m_drawStyle = k3DDrawSolid;
    Graphics::CHSVGradient m_gradient;
    Core::TDynamicVector<float> m_previousZ;
    Core::TDynamicVector<CFloatColor> m_previousColors;
};

} // namespace Orvik::DataModel::GUIWidgets
