// The drawing of the XY curves graph: two curves of the data model sampled at the same abscissas t
// and plotted against each other, the first curve's value across and the second's upwards, as dots
// or as one connected path.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/Color.h"

namespace Orvik::DataModel::GUIWidgets {

// Takes `positions count` samples per paint at t = 0, 1 / (count - 1), ... (a running float sum)
// up to 1, independent of the widget's size, and draws the point (x(t), y(t)) of each: value
// positions asked unclamped, 0 at the left and bottom. A count of 1 or less draws nothing; one
// paint takes at most kMaxSamplesPerPaint samples whatever count is stored, and a graph below 1
// pixel in either direction draws nothing. On a surface without reachable pixels the drawing goes
// through a cache bitmap that starts as a copy of the surface and is copied back opaque, so the
// background survives. Repaints when either curve or configuration changes; the extra pixels
// follow each viewer's value-axis zoom. Both viewers must outlive the graphics.
class CXYCurvesGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    // The graph styles the skin names "Dots" and "Curve".
    enum EGraphStyle { kDots = 0, kCurve = 1 };
    // Samples per paint unless the skin says otherwise.
    static constexpr int kDefaultPositionsCount = 1024;

    CXYCurvesGraphics(Controls::ICurveViewer* xViewer, Controls::ICurveViewer* yViewer);
    CXYCurvesGraphics(const CXYCurvesGraphics&) = delete;
    CXYCurvesGraphics& operator=(const CXYCurvesGraphics&) = delete;
    ~CXYCurvesGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    // The whole rectangle hits: a mouse-sensitive XY graph takes every click on it.
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

    // Each setter stores only a different value and then invalidates.
    void SetColor(const Graphics::CColor& color) { SetVisualProperty(m_color, color); }
    void SetPenStyle(int style) { SetVisualProperty(m_penStyle, style); }
    // kCurve joins the points; any other value draws dots.
    void SetGraphStyle(int style) { SetVisualProperty(m_graphStyle, style); }
    int GetGraphStyle() const { return m_graphStyle; }
    // Kept as given (the exposed param shows it); a paint uses at most kMaxSamplesPerPaint.
    void SetPositionsCount(int count) { SetVisualProperty(m_positionsCount, count); }
    int GetPositionsCount() const { return m_positionsCount; }
    void SetAntiAlias(bool antiAlias) { SetVisualProperty(m_antiAlias, antiAlias); }
    bool IsAntiAlias() const { return m_antiAlias; }

    // The horizontal axis is the X curve's value axis: (its zoom - 1) x width; likewise the Y
    // curve's value zoom over the height.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    Core::IEventProvider& GetExtraPixelsChangedEvent() { return m_extraPixelsChangedEvent; }

private:
    template <class Point> void DrawPath(Graphics::IDrawSurface& target, int count) const;

    Controls::ICurveViewer* m_xViewer; // not owned
    Controls::ICurveViewer* m_yViewer; // not owned
    Graphics::CColor m_color;
    int m_penStyle = 0;
    int m_graphStyle = kDots;
    Core::CEventProvider m_extraPixelsChangedEvent;
    bool m_antiAlias = false;
    int m_positionsCount = kDefaultPositionsCount;
    Graphics::CDIBBitmap m_cache{{0, 0}, 32};
    Core::TCommand<Core::CEventProvider> m_notifyCommand{&m_extraPixelsChangedEvent, &Core::CEventProvider::Notify};
    Core::TCommand<Graphics::C2DGraphicsBase> m_invalidateCommand{this, &Graphics::C2DGraphicsBase::Invalidate};
};

} // namespace Orvik::DataModel::GUIWidgets
