// The two-picture bar of the linear meter and the image slider.
#include "Orvik/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"

#include "Orvik/Core/FloatToInt.h"

#include <algorithm>
#include <cmath>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// A stretch of the bar, measured from its start (the left or the bottom edge).
struct SStretch {
    int start;
    int length;
};

} // namespace

Core::C2DSize CMultiBitmapLinearDrawer::GetNaturalSize() const {
    const Core::C2DSize background = m_backgroundImages.GetMaxImageSize();
    const Core::C2DSize fill = m_fillImages.GetMaxImageSize();
    return {std::max(background.width, fill.width), std::max(background.height, fill.height)};
}

std::array<CMultiBitmapLinearDrawer::SSegment, 4> CMultiBitmapLinearDrawer::GetSegments() const {
    const Core::C2DSize size = GetSize();
    const int length = m_horizontal ? size.width : size.height;
    const int marginBefore = std::clamp(m_marginBefore, 0, length);
    const int marginAfter = std::clamp(m_marginAfter, 0, length - marginBefore);
    const int inner = length - marginBefore - marginAfter;
    // NaN would pass the clamp unchanged: it counts as 0.
    const float value = std::isnan(m_value) ? 0.0f : std::clamp(m_value, 0.0f, 1.0f);
    const int filled = Core::SaturatingTruncateToInt(static_cast<double>(inner) * value + 0.5);
    const int unfilled = inner - filled;

    const Graphics::CImageCatalog& fill = m_reversed ? m_backgroundImages : m_fillImages;
    const Graphics::CImageCatalog& background = m_reversed ? m_fillImages : m_backgroundImages;
    // The comparisons with the ends are exact: a value just short of 1 leaves the end margin empty.
    const SStretch stretches[] = {{0, marginBefore},
                                  {marginBefore, filled},
                                  {marginBefore + filled, unfilled},
                                  {length - marginAfter, marginAfter}};
    const Graphics::CImageCatalog* pictures[] = {value != 0.0f ? &fill : &background, &fill, &background,
                                                 value == 1.0f ? &fill : &background};

    // Horizontal segments run left to right as the bar does; vertical ones top to bottom, the bar's
    // end first.
    std::array<SSegment, 4> segments{};
    for (int index = 0; index < 4; ++index) {
        const SStretch& stretch = stretches[index];
        if (m_horizontal) {
            segments[index] = {{stretch.start, 0, stretch.length, size.height}, pictures[index]};
        } else {
            segments[3 - index] = {{0, length - stretch.start - stretch.length, size.width, stretch.length},
                                   pictures[index]};
        }
    }
    return segments;
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) {
    const Core::C2DRectangle area = GetUpdateRectangle(updateRegion);
    for (const SSegment& segment : GetSegments()) {
        const Core::C2DRectangle part = Core::C2DRectangle::Intersection(segment.rectangle, area);
        if (part.width > 0 && part.height > 0)
            segment.catalog->DrawPart(m_stateIndex, surface, part, {part.x, part.y});
    }
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point) {
    for (const SSegment& segment : GetSegments())
        if (segment.rectangle.Contains(point))
            return segment.catalog->HitTest(m_stateIndex, point, {});
    return false;
}

bool CMultiBitmapLinearDrawer::IsTransparent() {
    return m_backgroundImages.IsTransparent(m_stateIndex) || m_fillImages.IsTransparent(m_stateIndex);
}

} // namespace Orvik::DataModel::GUIWidgets
