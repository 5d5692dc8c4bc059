// The bar of the linear meter and the image slider: a value from 0 to 1 drawn as a fill picture over
// part of a background picture of the same size, each picture one per widget state.
#pragma once

#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/ImageCatalog.h"

#include <array>
#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

// Along the bar (left to right, or bottom to top) the area is cut into four segments: the margin
// before, the filled length, the unfilled length and the margin after. The filled length is the
// inner length (the length less both margins) x value + 0.5 truncated. Every segment copies its own
// rectangle out of one picture at the state index:
//   margin before   the fill picture while the value is not exactly 0, else the background
//   filled length   the fill picture
//   unfilled length the background picture
//   margin after    the fill picture while the value is exactly 1, else the background
// Reversed exchanges the two catalogs in every segment. A missing picture draws nothing in its
// segments; margins longer than the bar are cut to it (the margin before first).
//
// A point hits what the segment under it shows: the picture's hit test (its mask, or its rectangle)
// at the same point. The owner sizes and fills both catalogs, then sets the size (UpdateSize gives
// the pictures' own); every setter repaints the whole bar when its value changes.
class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    CMultiBitmapLinearDrawer() = default;

    // Each stores and repaints the whole bar when the value differs; the value is compared exactly
    // and drawn as if limited to [0, 1] (NaN as 0).
    void SetReversed(bool reversed) { SetVisualProperty(m_reversed, reversed); }
    void SetStateIndex(int index) { SetVisualProperty(m_stateIndex, index); }
    void SetValue(float value) { SetVisualProperty(m_value, value); }
    void SetMarginAfter(int margin) { SetVisualProperty(m_marginAfter, margin); }
    void SetMarginBefore(int margin) { SetVisualProperty(m_marginBefore, margin); }
    void SetHorizontal(bool horizontal) { SetVisualProperty(m_horizontal, horizontal); }

    bool IsReversed() const { return m_reversed; }
    int GetStateIndex() const { return m_stateIndex; }
    float GetValue() const { return m_value; }
    int GetMarginAfter() const { return m_marginAfter; }
    int GetMarginBefore() const { return m_marginBefore; }
    bool IsHorizontal() const { return m_horizontal; }

    // The pictures of the unfilled and of the filled bar at the present reversed setting.
    Graphics::CDynamicImageCatalog& GetBackgroundCatalog() { return m_reversed ? m_fillImages : m_backgroundImages; }
    Graphics::CDynamicImageCatalog& GetFillCatalog() { return m_reversed ? m_backgroundImages : m_fillImages; }
    // The largest width and the largest height over all pictures of both catalogs.
    Core::C2DSize GetNaturalSize() const;
    // The natural size becomes the drawer's size.
    void UpdateSize() { SetSize(GetNaturalSize()); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint& point) override;
    // Opaque only when both pictures of the state are there and neither blends.
    bool IsTransparent() override;

private:
    // The segments in drawing order (left to right, or top to bottom), each with the catalog whose
    // picture it shows.
    struct SSegment {
        Core::C2DRectangle rectangle;
        const Graphics::CImageCatalog* catalog;
    };
    std::array<SSegment, 4> GetSegments() const;

    Graphics::CDynamicImageCatalog m_backgroundImages;
    Graphics::CDynamicImageCatalog m_fillImages;
    float m_value = 0.0f;
    std::int32_t m_stateIndex = 0;
    bool m_reversed = false;
    bool m_horizontal = false;
    std::int32_t m_marginBefore = 0;
    std::int32_t m_marginAfter = 0;
};

} // namespace Orvik::DataModel::GUIWidgets
