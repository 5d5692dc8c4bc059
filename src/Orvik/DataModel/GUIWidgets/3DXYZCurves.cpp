// The 3D x/y curves: the sampled line and its band.
#include "Orvik/DataModel/GUIWidgets/3DXYZCurves.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace Orvik::DataModel::GUIWidgets {

namespace {

constexpr float kPerColourStep = 0.003921569f; // 1 / 255

struct SCurvePoint {
    float x;
    float y;
    float z;
};

} // namespace

C3DXYZCurves::C3DXYZCurves(Controls::IConstCurveObject& xCurve, Controls::IConstCurveObject& yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve) {
    // Both viewers report through this object's one changed command, so a change in either curve
    // raises the same event; the destructor takes both registrations back while the viewers still
    // exist.
    m_xViewer.GetChangedEvent().AddListener(&GetChangedCommand());
    m_yViewer.GetChangedEvent().AddListener(&GetChangedCommand());
}

C3DXYZCurves::~C3DXYZCurves() {
    m_xViewer.GetChangedEvent().RemoveListener(&GetChangedCommand());
    m_yViewer.GetChangedEvent().RemoveListener(&GetChangedCommand());
}

void C3DXYZCurves::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (red == m_colour[0] && green == m_colour[1] && blue == m_colour[2])
        return;
    m_colour[0] = red;
    m_colour[1] = green;
    m_colour[2] = blue;
    NotifyChangedIfVisible();
}

void C3DXYZCurves::SetPositionsCount(int count) {
    // Setting the same count again raises no event. Any other value is stored unchecked, zero and
    // negatives included, because the limits are applied when drawing.
    if (count == m_positionsCount)
        return;
    m_positionsCount = count;
    NotifyChangedIfVisible();
}

void C3DXYZCurves::DrawContent() {
    // The cap applies to this frame only and leaves the stored count alone. Stopping below 2 also
    // keeps the divisions by count - 1 away from zero and guarantees a first and a last point.
    const int count = std::min(m_positionsCount, kMostPositionsDrawn);
    if (count < 2)
        return;
    const float xStart = m_xViewer.GetXConfig().GetRangeStartPosition(false);
    // There is one step fewer than samples, so both range ends are sampled: 5 samples over 0 to 1
    // step by 0.25. Each curve walks its own viewer's range, and the two share only the sample
    // index.
    const float xStep = (m_xViewer.GetXConfig().GetRangeEndPosition(false) - xStart) / static_cast<float>(count - 1);
    const float yStart = m_yViewer.GetXConfig().GetRangeStartPosition(false);
    const float yStep = (m_yViewer.GetXConfig().GetRangeEndPosition(false) - yStart) / static_cast<float>(count - 1);
    std::vector<SCurvePoint> points(static_cast<std::size_t>(count));
    float xPosition = xStart;
    float yPosition = yStart;
    for (SCurvePoint& point : points) {
        point = {m_xViewer.XPositionToYPosition(xPosition, false), m_yViewer.XPositionToYPosition(yPosition, false),
                 (xPosition + yPosition) / 2};
        // The positions are summed step by step, so rounding can leave the last sample slightly
        // off the range end.
        xPosition += xStep;
        yPosition += yStep;
    }
    const float red = m_colour[0] * kPerColourStep;
    const float green = m_colour[1] * kPerColourStep;
    const float blue = m_colour[2] * kPerColourStep;

    // Consecutive pairs make the segments: every inner point ends one and starts the next.
    glBegin(GL_LINES);
    glColor4f(red, green, blue, GetOpacity());
    glVertex3f(points.front().x, points.front().y, points.front().z);
    // Four points send 1 + 2 * 2 + 1 = 6 vertices, which make three segments; two points skip this
    // loop and make one.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        glVertex3f(points[i].x, points[i].y, points[i].z);
        glVertex3f(points[i].x, points[i].y, points[i].z);
    }
    glVertex3f(points.back().x, points.back().y, points.back().z);
    glEnd();

    // Quads (B[i-1], P[i-1], P[i], B[i]); the last two vertices complete none and are dropped.
    const float xBase = m_xViewer.GetYConfig().GetDefaultPosition(false);
    const float yBase = m_yViewer.GetYConfig().GetDefaultPosition(false);
    glBegin(GL_QUADS);
    glColor4f(red, green, blue, GetOpacity() * 0.5f);
    glVertex3f(xBase, yBase, points.front().z);
    glVertex3f(points.front().x, points.front().y, points.front().z);
    // The base point keeps xBase and yBase and moves only in z, so the band hangs from a straight
    // line parallel to the z axis. Three points send 2 + 2 * 4 = 10 vertices: two quads and two
    // left over.
    for (std::size_t i = 1; i < points.size(); ++i) {
        glVertex3f(points[i].x, points[i].y, points[i].z);
        glVertex3f(xBase, yBase, points[i].z);
        glVertex3f(xBase, yBase, points[i].z);
        glVertex3f(points[i].x, points[i].y, points[i].z);
    }
    glEnd();
}

} // namespace Orvik::DataModel::GUIWidgets
