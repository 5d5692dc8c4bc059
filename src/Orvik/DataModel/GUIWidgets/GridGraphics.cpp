// The grid's lines: the walk over each axis's positions, the subdivisions between them and the
// painting order.
#include "Orvik/DataModel/GUIWidgets/GridGraphics.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/GUIWidgets/AxisPositionWalk.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraphDrawing.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Below this many pixels per position step the main lines share pixels: every pixel gets one line.
// Not 1 itself: an axis without a positions count has steps of exactly one pixel, which the float
// step 1 / (E - 1) times E - 1 may miss by a rounding.
constexpr double kGridMinStepPixels = 0.999;
// Subdivisions closer than this are drawn as the run of pixels they cover: consecutive ones then
// never skip a pixel.
constexpr double kGridDenseSubdivPixels = 0.5;

// The lines across the grid at pixel indexes along one axis: columns for the vertical lines, rows
// counted from the bottom for the horizontal ones. Indexes off the grid draw nothing.
class CGridAxisPainter {
public:
    CGridAxisPainter(Graphics::IDrawSurface& surface, bool vertical, const Core::C2DSize& size)
        : m_surface(surface), m_vertical(vertical), m_size(size) {}

    int GetExtent() const { return m_vertical ? m_size.width : m_size.height; }
    void SelectPen(const Graphics::CColor& color, int style) {
        m_surface.SetColor(color);
        m_surface.SetLineStyle(style);
    }
    void DrawLineAt(std::int64_t index) {
        if (index < 0 || index >= GetExtent())
            return;
        const int at = static_cast<int>(index);
        if (m_vertical)
            m_surface.DrawLine(Core::C2DPoint{at, 0}, Core::C2DPoint{at, m_size.height});
        else
            m_surface.DrawLine(Core::C2DPoint{0, m_size.height - 1 - at},
                               Core::C2DPoint{m_size.width, m_size.height - 1 - at});
    }

private:
    Graphics::IDrawSurface& m_surface;
    bool m_vertical;
    Core::C2DSize m_size;
};

// The n subdivision lines of one interval, at offsets int(k s / (n + 1) L + 0.5), k = 1 ... n, from
// the main line that ends it. Only the offsets that land on the grid are computed, so a count of
// any size costs at most a few passes over the grid's pixels.
class CGridSubdivisions {
public:
    CGridSubdivisions(int count, float step, float length)
        : m_count(count), m_step(step), m_length(length),
          m_spacing(static_cast<double>(step) * length / (static_cast<double>(count) + 1.0)) {
        if (count > 0) {
            m_firstOffset = Offset(1);
            m_lastOffset = Offset(count);
        }
    }

    // The subdivisions of the main line at `index`, on its side towards lower indexes
    // (`direction` -1) or higher ones (+1).
    void Draw(CGridAxisPainter& painter, std::int64_t index, int direction) const {
        if (m_count < 1)
            return;
        const std::int64_t extent = painter.GetExtent();
        // The offsets whose line lands on the grid.
        std::int64_t low = direction < 0 ? index - extent + 1 : -index;
        std::int64_t high = direction < 0 ? index : extent - 1 - index;
        low = std::max<std::int64_t>(low, m_firstOffset);
        high = std::min<std::int64_t>(high, m_lastOffset);
        if (low > high)
            return;
        if (m_spacing < kGridDenseSubdivPixels) {
            // Consecutive offsets differ by 0 or 1: every offset between the first and the last.
            for (std::int64_t offset = low; offset <= high; ++offset)
                painter.DrawLineAt(index + direction * offset);
            return;
        }
        // Offset(k) lies within a pixel of k x spacing, so only these k can reach [low, high].
        const double from = std::max(1.0, std::floor(static_cast<double>(low) / m_spacing) - 1.0);
        const double to =
            std::min(static_cast<double>(m_count), std::ceil(static_cast<double>(high) / m_spacing) + 1.0);
        for (double k = from; k <= to; k += 1.0) {
            const std::int64_t offset = Offset(k);
            if (offset >= low && offset <= high)
                painter.DrawLineAt(index + direction * offset);
        }
    }

private:
    int Offset(double k) const {
        return RoundPixel(static_cast<float>(k) * m_step / (static_cast<float>(m_count) + 1.0f) * m_length);
    }

    int m_count;
    float m_step;
    float m_length;
    double m_spacing;
    int m_firstOffset = 0;
    int m_lastOffset = -1;
};

// The visible positions count of an axis, or `extent` without a positions count.
float GridPositionsCount(const Controls::IParamViewerConfig& axis, int extent) {
    const float visible = axis.GetVisiblePositions();
    return visible != static_cast<float>(Controls::kContinuousPositions) ? visible : static_cast<float>(extent);
}

} // namespace

CGridGraphics::CGridGraphics(Controls::IParamViewerConfig* xAxis, Controls::IParamViewerConfig* yAxis)
    : m_xAxis(xAxis), m_yAxis(yAxis) {
    GetSizeChangedEvent().AddListener(m_extraPixelsCommand);
    m_xAxis->GetZoomChangedEvent().AddListener(m_extraPixelsCommand);
    m_yAxis->GetZoomChangedEvent().AddListener(m_extraPixelsCommand);
    m_xAxis->GetConfigChangedEvent().AddListener(m_invalidateCommand);
    m_yAxis->GetConfigChangedEvent().AddListener(m_invalidateCommand);
}

CGridGraphics::~CGridGraphics() {
    GetSizeChangedEvent().RemoveListener(&m_extraPixelsCommand);
    m_xAxis->GetZoomChangedEvent().RemoveListener(&m_extraPixelsCommand);
    m_yAxis->GetZoomChangedEvent().RemoveListener(&m_extraPixelsCommand);
    m_xAxis->GetConfigChangedEvent().RemoveListener(&m_invalidateCommand);
    m_yAxis->GetConfigChangedEvent().RemoveListener(&m_invalidateCommand);
}

float CGridGraphics::GetXExtraPixels() const {
    return (m_xAxis->GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CGridGraphics::GetYExtraPixels() const {
    return (m_yAxis->GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    const Graphics::CDrawSurfaceStateGuard state(surface);
    surface.SetTextBackgroundTransparent(true);
    if (m_xLinesShown)
        DrawAxisLines(surface, *m_xAxis, true, m_xSubdivCount);
    if (m_yLinesShown)
        DrawAxisLines(surface, *m_yAxis, false, m_ySubdivCount);
    // The vertical origin goes over everything, also for a single visible position.
    const float origin = m_xAxis->GetDefaultPosition(false);
    if (m_xLinesShown && GridPositionsCount(*m_xAxis, size.width) > 0.0f && std::isfinite(origin)) {
        CGridAxisPainter painter(surface, true, size);
        painter.SelectPen(m_originColor, m_originPenStyle);
        painter.DrawLineAt(RoundPixel(origin * static_cast<float>(size.width - 1)));
    }
}

void CGridGraphics::DrawAxisLines(Graphics::IDrawSurface& surface, Controls::IParamViewerConfig& axis, bool vertical,
                                  int subdivCount) {
    CGridAxisPainter painter(surface, vertical, GetSize());
    const int extent = painter.GetExtent();
    const float count = GridPositionsCount(axis, extent);
    const float origin = axis.GetDefaultPosition(false);
    if (!(count > 1.0f) || !std::isfinite(origin))
        return;
    const float step = 1.0f / (count - 1.0f);
    const float length = static_cast<float>(extent - 1);
    if (!vertical) {
        painter.SelectPen(m_originColor, m_originPenStyle);
        painter.DrawLineAt(RoundPixel(origin * length));
    }
    const double stepPixels = static_cast<double>(step) * length;
    if (!(stepPixels >= kGridMinStepPixels)) {
        painter.SelectPen(m_color, m_penStyle);
        for (int index = 0; index < extent; ++index)
            painter.DrawLineAt(index);
        return;
    }
    // The positions on the grid and the first one beyond each end, for the subdivisions of the
    // partly visible intervals: index 0 starts above -1.5 / L, index extent above (extent - 0.5) / L.
    const float low = -1.5f / length - 1.5f * step;
    const float high = (static_cast<float>(extent) - 0.5f) / length + 1.5f * step;
    const int maxPerDirection = Core::SaturatingTruncateToInt((extent + 4.0) / stepPixels) + 4;
    CAxisPositionWalk walk(origin, step, low, high, maxPerDirection);
    const CGridSubdivisions subdivisions(subdivCount, step, length);
    bool upwardsDone = false;
    bool downwardsDone = false;
    float position = 0.0f;
    while (walk.Next(&position)) {
        if (position == origin)
            continue; // the origin line stands there
        const bool upwards = position > origin;
        if (upwards ? upwardsDone : downwardsDone)
            continue;
        // The subdivisions lie between this main line and the previous one, towards the origin.
        const int towardsOrigin = upwards ? -1 : 1;
        const std::int64_t index = RoundPixel(position * length);
        const bool beyond = upwards ? index >= extent : index < 0;
        painter.SelectPen(m_subdivColor, m_subdivPenStyle);
        subdivisions.Draw(painter, index, towardsOrigin);
        if (beyond) {
            (upwards ? upwardsDone : downwardsDone) = true;
            continue;
        }
        painter.SelectPen(m_color, m_penStyle);
        painter.DrawLineAt(index);
    }
}

} // namespace Orvik::DataModel::GUIWidgets
