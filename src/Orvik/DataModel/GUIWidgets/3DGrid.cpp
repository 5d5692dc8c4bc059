// The 3D grid's lines.
#include "Orvik/DataModel/GUIWidgets/3DGrid.h"

#include "Orvik/DataModel/GUIWidgets/AxisPositionWalk.h"

#include <GL/gl.h>

#include <algorithm>

namespace Orvik::DataModel::GUIWidgets {

namespace {

constexpr float kGridColourStep = 0.003921569f; // 1 / 255

// One axis as the lines see it: its step, its range and its default position (each unclamped).
struct SGridAxis {
    double step = 0;
    float start = 0;
    float end = 0;
    float origin = 0;
};

// False for an axis of one position or none, which draws no grid at all.
bool ReadGridAxis(const Controls::IParamViewerConfig& config, SGridAxis& axis) {
    int count = config.GetPositionsCount();
    if (count == Controls::kContinuousPositions)
        count = C3DGrid::kContinuousLines;
    if (count <= 1)
        return false;
    const float visible = config.GetVisiblePositions();
    axis.step = visible > 1 ? 1.0 / (static_cast<double>(visible) - 1.0) : 1.0 / (count - 1.0);
    axis.start = config.GetRangeStartPosition(false);
    axis.end = config.GetRangeEndPosition(false);
    axis.origin = config.GetDefaultPosition(false);
    return true;
}

// Calls `line` with each position of the axis' lines, outward from the origin, within a quarter
// step beyond either end of the range.
template <class Line> void WalkGridLines(const SGridAxis& axis, Line line) {
    const double margin = axis.step / 4;
    const auto low = static_cast<float>(std::min(axis.start, axis.end) - margin);
    const auto high = static_cast<float>(std::max(axis.start, axis.end) + margin);
    CAxisPositionWalk walk(axis.origin, static_cast<float>(axis.step), low, high, C3DGrid::kMostLinesPerFamily);
    float position = 0;
    for (int lines = 0; lines < C3DGrid::kMostLinesPerFamily && walk.Next(&position); ++lines)
        line(position);
}

} // namespace

C3DGrid::C3DGrid(Objects::IConstParamInfo& xDescription, Objects::IConstParamInfo& yDescription,
                 Objects::IConstParamInfo& zDescription)
    : m_xConfig(xDescription), m_yConfig(yDescription), m_zConfig(zDescription) {
    for (Controls::CParamViewerConfig* config : {&m_xConfig, &m_yConfig, &m_zConfig})
        config->GetConfigChangedEvent().AddListener(&GetChangedCommand());
}

C3DGrid::~C3DGrid() {
    for (Controls::CParamViewerConfig* config : {&m_xConfig, &m_yConfig, &m_zConfig})
        config->GetConfigChangedEvent().RemoveListener(&GetChangedCommand());
}

void C3DGrid::DrawContent() {
    SGridAxis x;
    SGridAxis y;
    SGridAxis z;
    if (!ReadGridAxis(m_xConfig, x) || !ReadGridAxis(m_yConfig, y) || !ReadGridAxis(m_zConfig, z))
        return;
    glColor4f(m_colour[0] * kGridColourStep, m_colour[1] * kGridColourStep, m_colour[2] * kGridColourStep,
              GetOpacity());
    glBegin(GL_LINES);
    WalkGridLines(x, [&](float at) {
        glVertex3f(at, y.start, z.origin);
        glVertex3f(at, y.end, z.origin);
        glVertex3f(at, y.origin, z.start);
        glVertex3f(at, y.origin, z.end);
    });
    WalkGridLines(y, [&](float at) {
        glVertex3f(x.start, at, z.origin);
        glVertex3f(x.end, at, z.origin);
        glVertex3f(x.origin, at, z.start);
        glVertex3f(x.origin, at, z.end);
    });
    WalkGridLines(z, [&](float at) {
        glVertex3f(x.origin, y.start, at);
        glVertex3f(x.origin, y.end, at);
        glVertex3f(x.start, y.origin, at);
        glVertex3f(x.end, y.origin, at);
    });
    glEnd();
}

} // namespace Orvik::DataModel::GUIWidgets
