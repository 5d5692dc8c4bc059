// The drawing of the curve graph: one curve of the data model sampled through its curve viewer and
// rasterised over the whole graphic as a line or a bar graph, horizontal or vertical, with integer
// or anti-aliased coordinates. The analyzer's spectrum curves reach the screen through it.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/Color.h"

namespace Orvik::DataModel::GUIWidgets {

// Samples the viewer at abscissa positions u (0 at the left, or the top row of a vertical graph)
// and draws the value positions v it answers, unclamped, so a zoomed or offset curve runs past
// the edges and the clip cuts it; value 0 is the bottom row (the left column when vertical).
// Sampling: one sample per visible position of the X configuration, the first on pixel 0 and the
// last on the last pixel; without a positions count, `sample rate` samples per pixel. At most
// kMaxSamplesPerPaint samples are taken (a higher rate acts as that many over the length, a higher
// count as that count), a sample rate that is not finite draws nothing, and every pixel coordinate
// is bounded (CurveGraphDrawing.h), so no skin value makes a paint run away or convert out of
// range. Repaints when the curve, a configuration or the bound curve changes; raises the
// extra-pixels-changed event on a zoom or size change. The viewer must outlive the graphics.
class CCurveGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    explicit CCurveGraphics(Controls::ICurveViewer* viewer);
    CCurveGraphics(const CCurveGraphics&) = delete;
    CCurveGraphics& operator=(const CCurveGraphics&) = delete;
    ~CCurveGraphics() override;

    // Straight on a surface whose pixels are reachable; otherwise into a transparent cache bitmap
    // alpha-blended onto the surface at the update rectangle.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    // In the horizontal reading whatever the orientation: a line graph hits from 2 pixels above
    // the curve to 1 below, a bar graph on the column between its base line and the curve.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

    // Each setter stores only a different value and then invalidates.
    void SetColor(const Graphics::CColor& color) { SetVisualProperty(m_color, color); }
    // One of Graphics::LineStyle.
    void SetPenStyle(int style) { SetVisualProperty(m_penStyle, style); }
    // 0 line graph, any other value bar graph.
    void SetGraphStyle(int style) { SetVisualProperty(m_graphStyle, style); }
    // Stored only when less or greater than the current rate: a NaN is never stored.
    void SetSampleRate(float rate);
    void SetAntiAlias(bool antiAlias) { SetVisualProperty(m_antiAlias, antiAlias); }
    bool IsAntiAlias() const { return m_antiAlias; }
    const Graphics::CColor& GetColor() const { return m_color; }
    int GetPenStyle() const { return m_penStyle; }
    int GetGraphStyle() const { return m_graphStyle; }
    float GetSampleRate() const { return m_sampleRate; }

    // How far a zoomed curve reaches beyond the widget: (zoom - 1) x width along X, (zoom - 1) x
    // height along Y.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    Core::IEventProvider& GetExtraPixelsChangedEvent() { return m_extraPixelsChangedEvent; }

private:
    template <class Point> void DrawLineGraph(Graphics::IDrawSurface& target, int count, float step) const;
    template <class Point> void DrawBarGraph(Graphics::IDrawSurface& target, float step, bool wholePixels) const;

    Controls::ICurveViewer* m_viewer; // not owned
    Graphics::CColor m_color;
    int m_penStyle = 0;
    int m_graphStyle = 0;
    Core::CEventProvider m_extraPixelsChangedEvent;
    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    Graphics::CDIBBitmap m_cache{{0, 0}, 32};
    Core::TCommand<Core::CEventProvider> m_notifyCommand{&m_extraPixelsChangedEvent, &Core::CEventProvider::Notify};
    Core::TCommand<Graphics::C2DGraphicsBase> m_invalidateCommand{this, &Graphics::C2DGraphicsBase::Invalidate};
};

} // namespace Orvik::DataModel::GUIWidgets
