// The ruler's label placement, horizontal and vertical.
#include "Orvik/DataModel/GUIWidgets/RulerGraphics.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/GUIWidgets/AxisPositionWalk.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraphDrawing.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

// Draws a ruler by moving one text drawer from label to label. For each position the walk yields,
// SetLabel turns it into a value, refreshes the text and returns its size, and Draw then shifts
// the surface origin to that label's place. A change of configuration, colour or font invalidates
// the graphics.
CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig* config) : m_config(config) {
    m_textDrawer.SetBackgroundTransparent(true);
    m_textDrawer.SetAutoSize(true, true);
    m_config->GetConfigChangedEvent().AddListener(m_invalidateCommand);
}

// The configuration outlives this object, so the member command must leave its listener list.
CGUIRulerGraphics::~CGUIRulerGraphics() { m_config->GetConfigChangedEvent().RemoveListener(&m_invalidateCommand); }

void CGUIRulerGraphics::SetColor(const Graphics::CColor& color) {
    if (color == m_textDrawer.GetColor())
        return;
    m_textDrawer.SetColor(color);
    Invalidate();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font) {
    m_textDrawer.SetFont(font);
    Invalidate();
}

void CGUIRulerGraphics::FitHeightToText() {
    m_textDrawer.UpdateSize();
    const int textHeight = m_textDrawer.GetSize().height;
    if (textHeight != 0)
        SetSize({GetSize().width, textHeight});
}

// The order matters: the viewer must take up the new value before the auto-sized text is measured.
Core::C2DSize CGUIRulerGraphics::SetLabel(float position) {
    m_labelParam.SetValue(m_config->PositionToValue(position));
    m_textViewer.Update();
    return m_textDrawer.GetSize();
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    const Core::C2DSize size = GetSize();
    const float visiblePositions = m_config->GetVisiblePositions();
    const float count = visiblePositions != static_cast<float>(Controls::kContinuousPositions)
                            ? visiblePositions
                            : static_cast<float>(size.width);
    // Keeps count - 1 above zero for the division below; the negated test also returns on a NaN
    // count.
    if (!(count > 1.0f))
        return;
    const Graphics::CDrawSurfaceStateGuard state(surface);
    surface.SetTextBackgroundTransparent(true);
    m_labelParam.GetWritableInfo().CopyFrom(m_config->GetParamInfo());
    // With 11 positions the step is 0.1 and the walk covers -0.05 to 1.05; the half step of slack
    // keeps rounding from dropping an end label.
    const float step = 1.0f / (count - 1.0f);
    // No more labels in one direction than the axis has positions, plus the anchor, nor than the
    // ruler's larger dimension has pixels (a positions count beyond that would stack labels on one
    // another by the million).
    const double mostLabels = static_cast<double>(std::max(size.width, size.height)) + 2.0;
    const int cap = Core::SaturatingTruncateToInt(std::min(static_cast<double>(count) + 1.0, mostLabels));
    CAxisPositionWalk walk(m_config->GetDefaultPosition(false), step, -step / 2.0f, 1.0f + step / 2.0f, cap);
    const bool vertical = m_orientation != 0;
    const std::int64_t extent = vertical ? size.height : size.width;
    // Width 200 with margin 10 gives 179, so a centred label 30 wide at position 0.5 starts at 90
    // + 10 - 15 = 85. The 64-bit arithmetic keeps a doubled large margin from overflowing.
    const float length = static_cast<float>(extent - 2 * std::int64_t{m_margin} - 1);
    Core::C2DPoint at; // where the origin stands now, relative to the graphic
    bool first = true;
    float position = 0.0f;
    while (walk.Next(&position)) {
        const Core::C2DSize label = SetLabel(position);
        const std::int64_t along = RoundPixel(position * length);
        Core::C2DPoint next;
        if (vertical) {
            // Done once and not recorded in the tracked origin, so the shift carries over to the
            // later labels.
            if (first && m_centered)
                surface.OffsetOrigin({0, -(label.height / 2)});
            next = {LimitPixel(std::int64_t{size.width} - label.width - 1),
                    LimitPixel(std::int64_t{size.height} - along - m_margin)};
        } else {
            next = {LimitPixel(along + m_margin - (m_centered ? label.width / 2 : 0)), 0};
        }
        // The origin moves relative to where it stands, so only the difference from the previous
        // label is applied.
        surface.OffsetOrigin(Core::SaturatingSubtract(next, at));
        m_textDrawer.Draw(surface, nullptr);
        at = next;
        first = false;
    }
}

} // namespace Orvik::DataModel::GUIWidgets
