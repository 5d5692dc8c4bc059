// The colour scale's strip of gradient colours and its stretch over the widget.
#include "Orvik/DataModel/GUIWidgets/ColourScaleGraphics.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/Rasterizer.h"

#include <algorithm>
#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig* config) : m_config(config) {
    m_config->GetConfigChangedEvent().AddListener(m_invalidateCommand);
}

CColorScaleGraphics::~CColorScaleGraphics() { m_config->GetConfigChangedEvent().RemoveListener(&m_invalidateCommand); }

void CColorScaleGraphics::SetLowColor(const Graphics::CColor& color) {
    m_gradient.SetLowColor(color);
    Invalidate();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CColor& color) {
    m_gradient.SetHighColor(color);
    Invalidate();
}

void CColorScaleGraphics::SetVertical() {
    if (m_orientation == 1)
        return;
    m_orientation = 1;
    Invalidate();
}

void CColorScaleGraphics::FillStrip(int count) {
    const bool vertical = IsVertical();
    const Core::C2DSize stripSize = m_strip.GetSize();
    if ((vertical ? stripSize.height : stripSize.width) < count)
        m_strip.Resize(vertical ? Core::C2DSize{1, count} : Core::C2DSize{count, 1});
    auto* pixels = static_cast<std::uint32_t*>(m_strip.GetBits());
    if (pixels == nullptr)
        return;
    const Objects::IConstParamInfo& description = m_config->GetParamInfo();
    const float min = description.GetMin();
    const float max = description.GetMax();
    const int stripLength = vertical ? m_strip.GetSize().height : m_strip.GetSize().width;
    const float step = 1.0f / static_cast<float>(count - 1);
    // Left to right from position 0, or top to bottom from position 1: the DIB is bottom-up, so
    // the top pixel of a column is the last in memory.
    float position = vertical ? 1.0f : 0.0f;
    for (int i = 0; i < count; ++i) {
        const float value = m_config->PositionToValue(position);
        float t = max != min ? (value - min) / (max - min) : value - min;
        // The running sum may end a rounding past 1 (or a value lie outside the range): a hue
        // interpolated beyond its end would leave no colour at all, so t keeps to the gradient.
        t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
        Graphics::CColor color;
        m_gradient.GetColorAt(t, &color);
        pixels[vertical ? stripLength - 1 - i : i] = Graphics::CDIB32BGRIterator::ToValue(color);
        position = vertical ? position - step : position + step;
    }
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    const Core::C2DSize size = GetSize();
    const Graphics::CDrawSurfaceStateGuard state(surface);
    surface.IntersectClipRectangle({0, 0, size.width, size.height});
    const bool vertical = IsVertical();
    int count = vertical ? size.height : size.width;
    if (const float positions = m_config->GetVisiblePositions();
        positions != static_cast<float>(Controls::kContinuousPositions))
        count = Core::SaturatingTruncateToInt(positions + 0.5f);
    count = std::min(count, kMaxColors);
    if (count > 1)
        FillStrip(count);
    // A first paint with a count of 1 or less has no strip to stretch.
    const Core::C2DSize stripSize = m_strip.GetSize();
    if (count < 1 || stripSize.width < 1 || stripSize.height < 1)
        return;
    const Core::C2DRectangle source =
        vertical ? Core::C2DRectangle{0, 0, 1, count} : Core::C2DRectangle{0, 0, count, 1};
    surface.StretchBitmap(m_strip, source, {0, 0, size.width, size.height});
}

} // namespace Orvik::DataModel::GUIWidgets
