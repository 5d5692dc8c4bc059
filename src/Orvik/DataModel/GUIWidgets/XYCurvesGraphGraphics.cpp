// The XY curves graph's sampling and drawing.
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraphGraphics.h"

#include "Orvik/DataModel/GUIWidgets/CurveGraphDrawing.h"
#include "Orvik/Graphics/FloatPoint.h"
#include "Orvik/Graphics/IDrawSurface.h"

#include <algorithm>
#include <memory>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// The pixel of value positions (across, up): integer as int(x + 0.5), float unchanged.
template <class Point> Point ValuePoint(float across, float up, const Core::C2DSize& size);

template <> Core::C2DPoint ValuePoint<Core::C2DPoint>(float across, float up, const Core::C2DSize& size) {
    return {ValueColumn(across, size.width), ValueRow(up, size.height)};
}

template <> Graphics::CFloatPoint ValuePoint<Graphics::CFloatPoint>(float across, float up, const Core::C2DSize& size) {
    return {ValueColumnFloat(across, size.width), ValueRowFloat(up, size.height)};
}

} // namespace

// Two separate paths: a zoom or size change announces new extra pixels, while a change of either
// viewer repaints.
CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer* xViewer, Controls::ICurveViewer* yViewer)
    : m_xViewer(xViewer), m_yViewer(yViewer) {
    m_xViewer->GetZoomChangedEvent().AddListener(m_notifyCommand);
    m_yViewer->GetZoomChangedEvent().AddListener(m_notifyCommand);
    GetSizeChangedEvent().AddListener(m_notifyCommand);
    m_xViewer->GetChangedEvent().AddListener(m_invalidateCommand);
    m_yViewer->GetChangedEvent().AddListener(m_invalidateCommand);
}

// The viewers outlive the graphics and the size event belongs to the base class, so all of them
// would keep pointers to destroyed commands if these listeners stayed.
CXYCurvesGraphics::~CXYCurvesGraphics() {
    m_xViewer->GetZoomChangedEvent().RemoveListener(&m_notifyCommand);
    m_yViewer->GetZoomChangedEvent().RemoveListener(&m_notifyCommand);
    GetSizeChangedEvent().RemoveListener(&m_notifyCommand);
    m_xViewer->GetChangedEvent().RemoveListener(&m_invalidateCommand);
    m_yViewer->GetChangedEvent().RemoveListener(&m_invalidateCommand);
}

// At zoom 1 the result is 0; at zoom 4 and a width of 200 it is (4 - 1) x 200 = 600.
float CXYCurvesGraphics::GetXExtraPixels() const {
    return (m_xViewer->GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CXYCurvesGraphics::GetYExtraPixels() const {
    return (m_yViewer->GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) {
    const Core::C2DSize size = GetSize();
    // Ruling out counts of 1 and less also protects DrawPath, which divides by count - 1 and
    // allocates count points.
    if (size.width < 1 || size.height < 1 || m_positionsCount <= 1)
        return;
    // Limits both the allocation and the number of curve evaluations in one paint.
    const int count = std::min(m_positionsCount, kMaxSamplesPerPaint);
    CCurveGraphTarget target(surface, m_cache, size, GetUpdateRectangle(updateRegion),
                             CCurveGraphTarget::ECache::kCopyOfBackground);
    target.PaintCurve(m_color, m_penStyle, [&](Graphics::IDrawSurface& drawing) {
        // The point type selects the ValuePoint specialization: float points keep fractions of a
        // pixel, integer points are rounded to whole ones.
        if (m_antiAlias)
            DrawPath<Graphics::CFloatPoint>(drawing, count);
        else
            DrawPath<Core::C2DPoint>(drawing, count);
    });
}

template <class Point> void CXYCurvesGraphics::DrawPath(Graphics::IDrawSurface& target, int count) const {
    const Core::C2DSize size = GetSize();
    const std::unique_ptr<Point[]> points(new Point[static_cast<std::size_t>(count)]);
    // Both ends are sampled, so count points span count - 1 steps: a count of 5 gives a step of
    // 0.25 and t = 0, 0.25, 0.5, 0.75, 1.
    const float step = 1.0f / static_cast<float>(count - 1);
    float t = 0.0f;
    // Both viewers are read at the same t, which makes the two values one point; being unclamped,
    // it may lie outside the widget.
    for (int i = 0; i < count; ++i, t += step)
        points[i] = ValuePoint<Point>(m_xViewer->XPositionToYPosition(t, false),
                                      m_yViewer->XPositionToYPosition(t, false), size);
    if (m_graphStyle == kCurve)
        target.DrawPolyline(points.get(), count);
    else
        target.DrawPoints(points.get(), count);
}

} // namespace Orvik::DataModel::GUIWidgets
