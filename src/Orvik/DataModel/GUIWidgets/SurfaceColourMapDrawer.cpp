// The colour map's sampling of the surface into its bitmap and the stretch over the widget.
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMapDrawer.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer* viewer) : m_viewer(viewer) {
    m_gradient.SetLowColor(m_lowColor);
    m_gradient.SetHighColor(m_highColor);
    GetSizeChangedEvent().AddListener(m_extraPixelsCommand);
    m_viewer->GetZoomChangedEvent().AddListener(m_extraPixelsCommand);
    m_viewer->GetChangedEvent().AddListener(m_invalidateCommand);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer() {
    GetSizeChangedEvent().RemoveListener(&m_extraPixelsCommand);
    m_viewer->GetZoomChangedEvent().RemoveListener(&m_extraPixelsCommand);
    m_viewer->GetChangedEvent().RemoveListener(&m_invalidateCommand);
}

void CGUISurfaceColorMapDrawer::SetLowColor(const Graphics::CColor& color) {
    if (color == m_lowColor)
        return;
    m_lowColor = color;
    m_gradient.SetLowColor(color);
}

void CGUISurfaceColorMapDrawer::SetHighColor(const Graphics::CColor& color) {
    if (color == m_highColor)
        return;
    m_highColor = color;
    m_gradient.SetHighColor(color);
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float rate) {
    // A NaN differs from itself: stored once, like any other value.
    if (!(rate == m_sampleRate) && !(std::isnan(rate) && std::isnan(m_sampleRate)))
        m_sampleRate = rate;
}

float CGUISurfaceColorMapDrawer::GetXExtraPixels() const {
    return (m_viewer->GetXConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CGUISurfaceColorMapDrawer::GetYExtraPixels() const {
    return (m_viewer->GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

int CGUISurfaceColorMapDrawer::SampleCount(const Controls::IParamViewerConfig& axis, int extent) const {
    const float visible = axis.GetVisiblePositions();
    const float wanted = visible != static_cast<float>(Controls::kContinuousPositions)
                             ? visible + 0.5f
                             : static_cast<float>(extent) * m_sampleRate;
    // Limited while still a float: a NaN or negative count samples nothing, a huge one the most.
    if (!(wanted > 0.0f))
        return 0;
    return Core::SaturatingTruncateToInt(std::min(wanted, static_cast<float>(kMaxSamplesPerAxis)));
}

void CGUISurfaceColorMapDrawer::Sample(const Core::C2DSize& samples) {
    const Core::C2DSize bitmapSize = m_samples.GetSize();
    if (bitmapSize.width < samples.width || bitmapSize.height < samples.height)
        m_samples.Resize(samples);
    auto* pixels = static_cast<std::uint32_t*>(m_samples.GetBits());
    if (pixels == nullptr) {
        m_sampled = {}; // the bitmap lost its pixels: no picture to stretch
        return;
    }
    const Core::C2DSize size = m_samples.GetSize();
    const float xStep = 1.0f / static_cast<float>(samples.width - 1);
    const float yStep = 1.0f / static_cast<float>(samples.height - 1);
    // The DIB is bottom-up: picture row r (from the top) is memory row height - 1 - r, so sample
    // row j, drawn at picture row fy - 1 - j, is memory row height - fy + j.
    const std::size_t firstRow = static_cast<std::size_t>(size.height - samples.height);
    float x = 0.0f;
    for (int i = 0; i < samples.width; ++i) {
        float y = 0.0f;
        std::uint32_t* pixel = pixels + firstRow * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(i);
        for (int j = 0; j < samples.height; ++j) {
            float z = m_viewer->ZPositionAt(x, y, true);
            if (std::isnan(z))
                z = 0.0f;
            Graphics::CColor color = m_lowColor;
            m_gradient.GetColorAt(z, &color);
            *pixel = Graphics::CDIB32BGRIterator::ToValue(color);
            pixel += size.width;
            y += yStep;
        }
        x += xStep;
    }
    m_sampled = samples;
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    const Core::C2DSize samples{SampleCount(m_viewer->GetXConfig(), size.width),
                                SampleCount(m_viewer->GetYConfig(), size.height)};
    if (samples.width > 1 && samples.height > 1)
        Sample(samples);
    if (m_sampled.width < 1 || m_sampled.height < 1)
        return;
    surface.StretchBitmap(m_samples, {0, 0, m_sampled.width, m_sampled.height}, {0, 0, size.width, size.height});
}

} // namespace Orvik::DataModel::GUIWidgets
