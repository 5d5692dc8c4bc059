// The drawing of the colour scale: an opaque bar of the colour gradient over a param's range, low
// colour at the bottom of the range, high colour at its top, interpolated in hue, saturation and
// value, as the legend of a colour map or 3D colour surface.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/HSVGradient.h"

namespace Orvik::DataModel::GUIWidgets {

// Computes one colour per pixel of its length (left to right, or bottom to top when vertical), or
// one per visible position of the configuration, into a strip bitmap one pixel thick that it then
// stretches over its whole area. The colour at position p is the gradient's at t = (value - min) /
// (max - min), value the param's value at p (so a response curve, log scale, zoom or offset bends
// the gradient as it bends the colour maps), t = value - min when min equals max; t is kept within
// [0, 1], where the gradient has colours. At most kMaxColors colours are computed a paint; the
// strip only grows; with a count of 1 or less nothing is recomputed and the previous strip is
// stretched again, and a scale that never had a strip draws nothing. Repaints on any change of the
// configuration. The configuration must outlive the graphics.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    // The most colours one paint computes, whatever the size or positions count.
    static constexpr int kMaxColors = 16384;

    explicit CColorScaleGraphics(Controls::IParamViewerConfig* config);
    CColorScaleGraphics(const CColorScaleGraphics&) = delete;
    CColorScaleGraphics& operator=(const CColorScaleGraphics&) = delete;
    ~CColorScaleGraphics() override;

    // The update region is not used: the bar is stretched over the whole area, clipped to it.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }

    // Each setter invalidates.
    void SetLowColor(const Graphics::CColor& color);
    void SetHighColor(const Graphics::CColor& color);
    // Low at the bottom, high at the top; a scale never turns back to horizontal.
    void SetVertical();
    bool IsVertical() const { return m_orientation != 0; }
    const Graphics::CHSVGradient& GetGradient() const { return m_gradient; }

private:
    // Writes `count` colours into the strip, growing it when it is shorter.
    void FillStrip(int count);

    Core::TCommand<Graphics::C2DGraphicsBase> m_invalidateCommand{this, &Graphics::C2DGraphicsBase::Invalidate};
    int m_orientation = 0;
    Controls::IParamViewerConfig* m_config; // not owned
    Graphics::CHSVGradient m_gradient;
    Graphics::CDIBBitmap m_strip{{0, 0}, 32};
};

} // namespace Orvik::DataModel::GUIWidgets
