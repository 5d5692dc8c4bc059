// The drawing of grids, the backdrop of every graph of a skin: main lines at each position step of
// two axes, origin lines at their default values and subdivision lines between the main lines. The
// grid widget and the curve grid draw with it.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Color.h"

namespace Orvik::DataModel::GUIWidgets {

// The x axis gives the vertical lines, the y axis the horizontal ones. Along an axis of E pixels
// (width or height) with N visible positions (E without a positions count), the main lines fall
// every s = 1 / (N - 1) from the position p0 of the axis param's default value, which gets the
// origin line instead; position p lies at pixel int(p (E - 1) + 0.5), columns from the left and
// rows from the bottom. Each main line brings the n subdivision lines of the interval between it
// and the previous main line on the origin's side, and the first main line beyond the far edge
// those of the partly visible last interval.
// The painting order decides the colour where lines cross: vertical lines (away from the origin
// first, then towards and past it, each interval's subdivisions before its main line), the
// horizontal origin, the horizontal lines in the same order, and the vertical origin last.
// Bounded for every axis a skin or a model can describe: the main lines come from the bounded
// axis walk over the visible pixels (a default far outside starts at the first step that reaches
// them, and a step that no longer moves the position ends the walk); a step below one pixel (a
// huge positions count, or an axis one pixel long) draws each pixel's line once in the main
// colour instead; subdivisions that share pixels are drawn once each. A default position that is
// not finite draws no lines along that axis, nor its origin.
// The background mode is transparent, so dashed and dotted pens leave their gaps unpainted where
// GDI draws the lines (DIB surfaces draw every line solid). The update region is not consulted.
// Both configurations must outlive the graphics.
class CGridGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    CGridGraphics(Controls::IParamViewerConfig* xAxis, Controls::IParamViewerConfig* yAxis);
    CGridGraphics(const CGridGraphics&) = delete;
    CGridGraphics& operator=(const CGridGraphics&) = delete;
    ~CGridGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    // The widgets beneath show between the lines.
    bool IsTransparent() override { return true; }

    // These store only a different value and then invalidate. Pen styles are the surface's line
    // styles (Graphics::LineStyle); a subdivision count below 1 draws no subdivisions.
    void SetColor(const Graphics::CColor& color) { SetVisualProperty(m_color, color); }
    void SetPenStyle(int style) { SetVisualProperty(m_penStyle, style); }
    void SetOriginColor(const Graphics::CColor& color) { SetVisualProperty(m_originColor, color); }
    void SetOriginPenStyle(int style) { SetVisualProperty(m_originPenStyle, style); }
    void SetSubdivColor(const Graphics::CColor& color) { SetVisualProperty(m_subdivColor, color); }
    void SetSubdivPenStyle(int style) { SetVisualProperty(m_subdivPenStyle, style); }
    void SetXSubdivCount(int count) { SetVisualProperty(m_xSubdivCount, count); }
    void SetYSubdivCount(int count) { SetVisualProperty(m_ySubdivCount, count); }
    // One way: a hidden line set stays hidden. Invalidates when the set was shown.
    void HideXLines() { SetVisualProperty(m_xLinesShown, false); }
    void HideYLines() { SetVisualProperty(m_yLinesShown, false); }

    const Graphics::CColor& GetColor() const { return m_color; }
    int GetPenStyle() const { return m_penStyle; }
    const Graphics::CColor& GetOriginColor() const { return m_originColor; }
    int GetOriginPenStyle() const { return m_originPenStyle; }
    const Graphics::CColor& GetSubdivColor() const { return m_subdivColor; }
    int GetSubdivPenStyle() const { return m_subdivPenStyle; }
    int GetXSubdivCount() const { return m_xSubdivCount; }
    int GetYSubdivCount() const { return m_ySubdivCount; }
    bool AreXLinesShown() const { return m_xLinesShown; }
    bool AreYLinesShown() const { return m_yLinesShown; }

    // How far a zoomed axis reaches beyond the visible area: (zoom - 1) x width (or height), 0 at
    // zoom 1; a skin can drive a scroll range with it.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Notified when the size or the zoom of either axis changes.
    Core::IEventProvider& GetExtraPixelsEvent() { return m_extraPixelsEvent; }

private:
    // The origin, main and subdivision lines across the grid along one axis, the vertical origin
    // excepted.
    void DrawAxisLines(Graphics::IDrawSurface& surface, Controls::IParamViewerConfig& axis, bool vertical,
                       int subdivCount);
    void NotifyExtraPixels() { m_extraPixelsEvent.Notify(); }

    Controls::IParamViewerConfig* m_xAxis; // not owned
    Controls::IParamViewerConfig* m_yAxis; // not owned
    bool m_xLinesShown = true;
    bool m_yLinesShown = true;
    Graphics::CColor m_color;
    int m_penStyle = 0;
    Graphics::CColor m_originColor;
    int m_originPenStyle = 0;
    Graphics::CColor m_subdivColor;
    int m_subdivPenStyle = 0;
    int m_xSubdivCount = 0;
    int m_ySubdivCount = 0;
    Core::CEventProvider m_extraPixelsEvent;
    Core::TCommand<CGridGraphics> m_extraPixelsCommand{this, &CGridGraphics::NotifyExtraPixels};
    Core::TCommand<Graphics::C2DGraphicsBase> m_invalidateCommand{this, &Graphics::C2DGraphicsBase::Invalidate};
};

} // namespace Orvik::DataModel::GUIWidgets
