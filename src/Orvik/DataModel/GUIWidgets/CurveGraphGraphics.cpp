// The curve graph's sampling, its eight rasterisers (line or bar, horizontal or vertical, integer
// or float coordinates) and its hit test.
#include "Orvik/DataModel/GUIWidgets/CurveGraphGraphics.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraphDrawing.h"
#include "Orvik/Graphics/FloatPoint.h"
#include "Orvik/Graphics/IDrawSurface.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace Orvik::DataModel::GUIWidgets {

namespace {

using Core::C2DPoint;
using Graphics::CFloatPoint;

// The graph's pixel plane: a sample coordinate s runs along the curve axis (columns, or rows
// downwards when vertical), a value position across it.
struct SCurvePlane {
    int width;
    int height;
    bool vertical;

    int GetLength() const { return vertical ? height : width; }
    // u = s / (length - 1); a graph one pixel long has only the abscissa 0.
    float GetAbscissa(float s) const {
        const int length = GetLength();
        return length > 1 ? s / static_cast<float>(length - 1) : 0.0f;
    }
};

// The pixel of a sample: int(x + 0.5) for integer coordinates, x unchanged for float ones.
template <class Point> Point MakePoint(const SCurvePlane& plane, float s, float value);

template <> C2DPoint MakePoint<C2DPoint>(const SCurvePlane& plane, float s, float value) {
    if (plane.vertical)
        return {ValueColumn(value, plane.width), RoundPixel(s)};
    return {RoundPixel(s), ValueRow(value, plane.height)};
}

template <> CFloatPoint MakePoint<CFloatPoint>(const SCurvePlane& plane, float s, float value) {
    if (plane.vertical)
        return {ValueColumnFloat(value, plane.width), LimitPixelCoordinate(s)};
    return {LimitPixelCoordinate(s), ValueRowFloat(value, plane.height)};
}

// The number of samples and their spacing along the curve axis; count below 2 or a step not above
// 0 draws nothing.
struct SSampling {
    int count = 0;
    float stepX = 0.0f;
    float stepY = 0.0f;
};

SSampling ComputeSampling(float visiblePositions, float sampleRate, const SCurvePlane& plane) {
    SSampling sampling;
    const int positions = Core::SaturatingTruncateToInt(visiblePositions);
    if (positions == Controls::kContinuousPositions) {
        if (!std::isfinite(sampleRate))
            return sampling;
        const int length = plane.GetLength();
        float rate = sampleRate;
        if (double{static_cast<double>(length)} * rate + 0.5 > kMaxSamplesPerPaint)
            rate = static_cast<float>(kMaxSamplesPerPaint) / static_cast<float>(length);
        sampling.stepX = sampling.stepY = rate == 0.0f ? 0.0f : 1.0f / rate;
        sampling.count = Core::SaturatingTruncateToInt(static_cast<float>(length) * rate + 0.5f);
        if (sampling.count > kMaxSamplesPerPaint)
            sampling.count = kMaxSamplesPerPaint;
    } else if (positions > 1) {
        sampling.count = positions < kMaxSamplesPerPaint ? positions : kMaxSamplesPerPaint;
        const float intervals = static_cast<float>(sampling.count - 1);
        sampling.stepX = static_cast<float>(plane.width - 1) / intervals;
        sampling.stepY = static_cast<float>(plane.height - 1) / intervals;
    } else {
        sampling.count = positions;
    }
    return sampling;
}

// The value position given with NaN as -inf, for the hit test's (1 - v) reading.
float BelowWhenNaN(float position) { return std::isnan(position) ? -INFINITY : position; }

} // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer* viewer) : m_viewer(viewer) {
    m_viewer->GetChangedEvent().AddListener(m_invalidateCommand);
    m_viewer->GetZoomChangedEvent().AddListener(m_notifyCommand);
    GetSizeChangedEvent().AddListener(m_notifyCommand);
}

CCurveGraphics::~CCurveGraphics() {
    m_viewer->GetChangedEvent().RemoveListener(&m_invalidateCommand);
    m_viewer->GetZoomChangedEvent().RemoveListener(&m_notifyCommand);
    GetSizeChangedEvent().RemoveListener(&m_notifyCommand);
}

void CCurveGraphics::SetSampleRate(float rate) {
    if (rate < m_sampleRate || rate > m_sampleRate) {
        m_sampleRate = rate;
        Invalidate();
    }
}

float CCurveGraphics::GetXExtraPixels() const {
    return (m_viewer->GetXConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CCurveGraphics::GetYExtraPixels() const {
    return (m_viewer->GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) {
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    const SCurvePlane plane{size.width, size.height, m_viewer->IsVertical()};
    const SSampling sampling = ComputeSampling(m_viewer->GetXConfig().GetVisiblePositions(), m_sampleRate, plane);
    // The cache target is made first, as a paint that draws nothing still clears and releases it.
    CCurveGraphTarget target(surface, m_cache, size, GetUpdateRectangle(updateRegion),
                             CCurveGraphTarget::ECache::kTransparent);
    if (!(sampling.stepX > 0.0f && sampling.count > 1 && sampling.stepY > 0.0f))
        return;
    const float step = plane.vertical ? sampling.stepY : sampling.stepX;
    target.PaintCurve(m_color, m_penStyle, [&](Graphics::IDrawSurface& drawing) {
        if (m_graphStyle == 0) {
            if (m_antiAlias)
                DrawLineGraph<CFloatPoint>(drawing, sampling.count, step);
            else
                DrawLineGraph<C2DPoint>(drawing, sampling.count, step);
        } else if (m_antiAlias) {
            DrawBarGraph<CFloatPoint>(drawing, step, false);
        } else {
            DrawBarGraph<C2DPoint>(drawing, step, true);
        }
    });
}

// n samples through one polyline; when the running coordinate stops short of the last pixel, a
// segment to abscissa 1 on the last pixel ends the curve there.
template <class Point> void CCurveGraphics::DrawLineGraph(Graphics::IDrawSurface& target, int count, float step) const {
    const Core::C2DSize size = GetSize();
    const SCurvePlane plane{size.width, size.height, m_viewer->IsVertical()};
    const std::unique_ptr<Point[]> points(new Point[static_cast<std::size_t>(count)]);
    float s = 0.0f;
    float lastS = 0.0f;
    for (int i = 0; i < count; ++i) {
        points[i] = MakePoint<Point>(plane, s, m_viewer->XPositionToYPosition(plane.GetAbscissa(s), false));
        lastS = s;
        s += step;
    }
    target.DrawPolyline(points.get(), count);
    const float lastPixel = static_cast<float>(plane.GetLength() - 1);
    if (lastS < lastPixel)
        target.DrawLine(points[count - 1],
                        MakePoint<Point>(plane, lastPixel, m_viewer->XPositionToYPosition(1.0f, false)));
}

// One bar per sample from the base line (the Y default value's position) to the curve, until the
// running coordinate reaches the length; a bar whose top is its base is one point. Integer graphs
// read the curve at the sample's whole pixel.
template <class Point>
void CCurveGraphics::DrawBarGraph(Graphics::IDrawSurface& target, float step, bool wholePixels) const {
    const Core::C2DSize size = GetSize();
    const SCurvePlane plane{size.width, size.height, m_viewer->IsVertical()};
    const float base = m_viewer->GetYConfig().GetDefaultPosition(false);
    const float length = static_cast<float>(plane.GetLength());
    float s = 0.0f;
    for (int sample = 0; s < length && sample < kMaxSamplesPerPaint; ++sample, s += step) {
        const float coordinate = wholePixels ? static_cast<float>(RoundPixel(s)) : s;
        const float value = m_viewer->XPositionToYPosition(plane.GetAbscissa(coordinate), false);
        const Point top = MakePoint<Point>(plane, coordinate, value);
        const Point bottom = MakePoint<Point>(plane, coordinate, base);
        if (top == bottom)
            target.DrawPoint(top);
        else
            target.DrawLine(bottom, top);
    }
}

bool CCurveGraphics::HitTest(const Core::C2DPoint& point) {
    const Core::C2DSize size = GetSize();
    const float abscissa = size.width > 1 ? static_cast<float>(point.x) / static_cast<float>(size.width - 1) : 0.0f;
    const float value = BelowWhenNaN(m_viewer->XPositionToYPosition(abscissa, false));
    const std::int64_t curveRow = RoundPixel(ScaleValuePosition(1.0f - value, size.height));
    const std::int64_t y = point.y;
    if (m_graphStyle == 0)
        return curveRow - 2 <= y && y < curveRow + 2;
    const float base = BelowWhenNaN(m_viewer->GetYConfig().GetDefaultPosition(false));
    const std::int64_t baseRow = RoundPixel(ScaleValuePosition(1.0f - base, size.height));
    return y < baseRow ? y > curveRow - 1 : y < curveRow + 1;
}

} // namespace Orvik::DataModel::GUIWidgets
