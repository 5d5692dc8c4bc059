// The drawing of surface colour maps: a surface z = f(x, y) of the data model as a flat picture,
// every point coloured between a low and a high colour by the surface's value there.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/HSVGradient.h"

namespace Orvik::DataModel::GUIWidgets {

// Samples the surface on a grid of fx x fy points and stretches it over its whole area with the
// surface's half-tone mode: fx = int(width x sample rate) (fy from the height), or, for an axis with
// a positions count, one sample per visible position. Sample (i, j) lies at X position i / (fx - 1)
// and Y position j / (fy - 1) (running float sums from 0), Y position 0 at the bottom; its colour
// runs from the low colour at Z position 0 to the high colour at 1 in a straight line of hue,
// saturation and value (the hue the direct way, never across red), Z positions clamped to [0, 1]
// and a Z position that is not a number taken as 0.
// Bounded for any skin: each axis takes at most kMaxSamplesPerAxis samples (the count limited as a
// float before it becomes an int; a rate that is negative or not a number samples nothing), and the
// sample bitmap, kept from paint to paint, only grows to the samples' size. With fewer than two
// samples on an axis the previous picture is stretched again (nothing before the first picture).
// The setters do not repaint: the next paint shows them. Repaints on every change the viewer
// announces. The viewer must outlive the drawer.
class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    // The most samples along one axis, whatever the sample rate or positions count.
    static constexpr int kMaxSamplesPerAxis = 4096;

    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer* viewer);
    CGUISurfaceColorMapDrawer(const CGUISurfaceColorMapDrawer&) = delete;
    CGUISurfaceColorMapDrawer& operator=(const CGUISurfaceColorMapDrawer&) = delete;
    ~CGUISurfaceColorMapDrawer() override;

    // The whole area, whatever the update region.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    // The map covers its whole area.
    bool IsTransparent() override { return false; }

    // These store a different value only and do not repaint.
    void SetLowColor(const Graphics::CColor& color);
    void SetHighColor(const Graphics::CColor& color);
    // Stored only: the picture is always stretched with the half-tone mode.
    void SetAntiAlias(bool antiAlias) { m_antiAlias = antiAlias; }
    // Samples per pixel along an axis without a positions count.
    void SetSampleRate(float rate);

    const Graphics::CColor& GetLowColor() const { return m_lowColor; }
    const Graphics::CColor& GetHighColor() const { return m_highColor; }
    // The low and high colours in hue, saturation and value.
    const Graphics::CHSVGradient& GetGradient() const { return m_gradient; }
    bool IsAntiAlias() const { return m_antiAlias; }
    float GetSampleRate() const { return m_sampleRate; }
    // The samples of the last picture, in its top-left corner.
    const Graphics::CDIBBitmap& GetSampleBitmap() const { return m_samples; }
    Core::C2DSize GetSampledSize() const { return m_sampled; }

    // How far a zoomed axis reaches beyond the visible area: (zoom - 1) x width (or height).
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Notified when the size or the zoom of any axis changes.
    Core::IEventProvider& GetExtraPixelsEvent() { return m_extraPixelsEvent; }

private:
    // The samples along an axis `extent` pixels long.
    int SampleCount(const Controls::IParamViewerConfig& axis, int extent) const;
    // Fills the top-left columns x rows of the sample bitmap, growing it first when it is smaller.
    void Sample(const Core::C2DSize& samples);
    void NotifyExtraPixels() { m_extraPixelsEvent.Notify(); }

    Controls::ISurfaceViewer* m_viewer; // not owned
    Graphics::CColor m_lowColor{0, 0, 0};
    Graphics::CColor m_highColor{255, 255, 255};
    Graphics::CHSVGradient m_gradient;
    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    Graphics::CDIBBitmap m_samples{{0, 0}, 32};
    Core::C2DSize m_sampled; // of the last picture; 0 x 0 before the first
    Core::CEventProvider m_extraPixelsEvent;
    Core::TCommand<CGUISurfaceColorMapDrawer> m_extraPixelsCommand{this, &CGUISurfaceColorMapDrawer::NotifyExtraPixels};
    Core::TCommand<Graphics::C2DGraphicsBase> m_invalidateCommand{this, &Graphics::C2DGraphicsBase::Invalidate};
};

} // namespace Orvik::DataModel::GUIWidgets
