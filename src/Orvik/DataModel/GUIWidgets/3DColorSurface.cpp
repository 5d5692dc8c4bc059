// The 3D colour surface's grid of quads and its colours.
#include "Orvik/DataModel/GUIWidgets/3DColorSurface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// One axis of the grid: how many vertices, the first position and the spacing.
struct SSurfaceAxis {
    int count = 0;
    float start = 0;
    float step = 0;
};

// The vertices run from the range start with the spacing of the visible positions; an axis finer
// than the most vertices keeps its extent with a wider step.
SSurfaceAxis ReadSurfaceAxis(const Controls::IParamViewerConfig& config) {
    SSurfaceAxis axis;
    axis.count = config.GetPositionsCount();
    if (axis.count == Controls::kContinuousPositions)
        axis.count = C3DColorSurface::kContinuousGridPositions;
    if (axis.count <= 1)
        return axis;
    const float visible = config.GetVisiblePositions();
    axis.step = visible > 1 ? 1.0f / (visible - 1.0f) : 1.0f / static_cast<float>(axis.count - 1);
    if (axis.count > C3DColorSurface::kMostGridPositions) {
        axis.step = static_cast<float>(static_cast<double>(axis.step) * (axis.count - 1.0) /
                                       (C3DColorSurface::kMostGridPositions - 1.0));
        axis.count = C3DColorSurface::kMostGridPositions;
    }
    axis.start = config.GetRangeStartPosition(false);
    return axis;
}

GLenum PolygonModeOf(int drawStyle) {
    switch (drawStyle) {
    case k3DDrawPoints:
        return GL_POINT;
    case k3DDrawWireframe:
        return GL_LINE;
    default:
        return GL_FILL;
    }
}

} // namespace

C3DColorSurface::C3DColorSurface(Controls::IConstSurfaceObject& surface) : m_viewer(surface) {
    m_viewer.GetChangedEvent().AddListener(&GetChangedCommand());
    m_gradient.SetLowColor(m_lowColor);
    m_gradient.SetHighColor(m_highColor);
}

C3DColorSurface::~C3DColorSurface() { m_viewer.GetChangedEvent().RemoveListener(&GetChangedCommand()); }

void C3DColorSurface::SetLowColor(const Graphics::CColor& color) {
    if (color == m_lowColor)
        return;
    m_lowColor = color;
    m_gradient.SetLowColor(color);
    NotifyChangedIfVisible();
}

void C3DColorSurface::SetHighColor(const Graphics::CColor& color) {
    if (color == m_highColor)
        return;
    m_highColor = color;
    m_gradient.SetHighColor(color);
    NotifyChangedIfVisible();
}

void C3DColorSurface::SetDrawStyle(int style) {
    if (style == m_drawStyle)
        return;
    m_drawStyle = style;
    NotifyChangedIfVisible();
}

C3DColorSurface::CFloatColor C3DColorSurface::ColorAt(float zPosition) const {
    CFloatColor color{0, 0, 0};
    m_gradient.GetFloatColorAt(std::clamp(zPosition, 0.0f, 1.0f), color.data());
    return color;
}

void C3DColorSurface::DrawContent() {
    const SSurfaceAxis xAxis = ReadSurfaceAxis(m_viewer.GetXConfig());
    const SSurfaceAxis yAxis = ReadSurfaceAxis(m_viewer.GetYConfig());
    if (xAxis.count <= 1 || yAxis.count <= 1)
        return;
    const float opacity = GetOpacity();
    // A NaN value has no place and no colour: it lies at the bottom in the low colour.
    const auto zAt = [this](float x, float y) {
        const float z = m_viewer.ZPositionAt(x, y, false);
        return std::isnan(z) ? 0.0f : z;
    };
    const auto vertex = [opacity](float x, float y, float z, const CFloatColor& color) {
        glColor4f(color[0], color[1], color[2], opacity);
        glVertex3f(x, y, z);
    };

    // The draw style is this object's own: the objects drawn after it (the curves' band, another
    // surface) find the polygon mode as it was.
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, PolygonModeOf(m_drawStyle));
    glBegin(GL_QUADS);
    m_previousZ.SetSize(yAxis.count, false);
    m_previousColors.SetSize(yAxis.count, false);
    float* previousZ = m_previousZ.data;
    CFloatColor* previousColors = m_previousColors.data;

    float y = yAxis.start;
    for (int j = 0; j < yAxis.count; ++j) {
        previousZ[j] = zAt(xAxis.start, y);
        previousColors[j] = ColorAt(previousZ[j]);
        y += yAxis.step;
    }
    float previousX = xAxis.start;
    for (int i = 1; i < xAxis.count; ++i) {
        const float x = previousX + xAxis.step;
        float z0 = zAt(x, yAxis.start);
        CFloatColor c0 = ColorAt(z0);
        float oldZ = previousZ[0];
        CFloatColor oldColor = previousColors[0];
        previousZ[0] = z0;
        previousColors[0] = c0;
        float previousY = yAxis.start;
        for (int j = 1; j < yAxis.count; ++j) {
            const float yj = previousY + yAxis.step;
            vertex(previousX, previousY, oldZ, oldColor);
            vertex(x, previousY, z0, c0);
            const float z1 = zAt(x, yj);
            const CFloatColor c1 = ColorAt(z1);
            vertex(x, yj, z1, c1);
            vertex(previousX, yj, previousZ[j], previousColors[j]);
            oldZ = previousZ[j];
            oldColor = previousColors[j];
            previousZ[j] = z1;
            previousColors[j] = c1;
            z0 = z1;
            c0 = c1;
            previousY = yj;
        }
        previousX = x;
    }
    glEnd();
    glPopAttrib();
}

} // namespace Orvik::DataModel::GUIWidgets
