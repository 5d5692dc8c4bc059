// The graphic of every text that is no native control (skin labels, values shown as text, string
// viewers, the settings panes' texts): the current value of a text source in its own font copy,
// layout format and colours, sized to its text when asked; and the measurement of a text outside
// any paint.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Value.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/IFont.h"
#include "Orvik/Graphics/TextFormat.h"

#include <memory>

namespace Orvik::Graphics {

// The size `text` takes in `format` within `widthLimit` (0: no limit; single-line text ignores it)
// in `font` (the default font of a new device context when null), measured on a 2 x 2 32-bit DIB
// section in a memory device context compatible with the screen; 0 x 0 when that cannot be made.
// Draws nothing and frees everything it made. Returns `out`.
Core::C2DSize* MeasureText(Core::C2DSize* out, const char* text, const CTextFormat& format, int widthLimit,
                           const IFont* font);

// Repaints on every value change of its source and, with an auto-size flag set, resizes itself to
// the text; its owner follows the size-changed event. The source is not owned and must outlive the
// drawer, and raise its value-changed event on the user-interface thread.
class CTextDrawer : public C2DGraphicsBase, public virtual I2DGraphics {
public:
    // Single line, centred both ways, black text on an opaque black background, in a copy of the
    // default font, sized to the text in both directions.
    explicit CTextDrawer(const Core::TIConstValue<const char*>& textSource);
    CTextDrawer(const CTextDrawer&) = delete;
    CTextDrawer& operator=(const CTextDrawer&) = delete;
    ~CTextDrawer() override;

    // The whole area, whatever the update region: the background unless it is transparent, then
    // the text in {0, 0, width, height}; the surface's state is saved and restored around it.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return m_backgroundTransparent; }

    // These three invalidate when the value differs.
    void SetColor(const CColor& color);
    void SetBackgroundColor(const CColor& color);
    void SetBackgroundTransparent(bool transparent);
    // Invalidates and updates the size, also when the format is unchanged.
    void SetFormat(const CTextFormat& format);
    // Keeps a copy of `font` (made before the previous copy goes, so the drawer's own font may be
    // given), invalidates and updates the size. Later changes of `font` do not reach the drawer.
    void SetFont(const IFont& font);
    const CTextFormat& GetFormat() const { return m_format; }
    const CColor& GetColor() const { return m_color; }
    // Stays owned by the drawer.
    const IFont& GetFont() const { return *m_font; }

    // Nothing when both flags are the ones set; otherwise stores them and updates the size.
    void SetAutoSize(bool width, bool height);
    void SetAutoSize() { SetAutoSize(true, true); }

    // The source's current text in the drawer's format and font.
    Core::C2DSize MeasureText(int widthLimit) const;
    // With an auto flag set, sizes the drawer to its text: measured without a width limit when the
    // width is automatic, else within the current width, which is kept; a height that is not
    // automatic is kept too.
    void UpdateSize();

private:
    void OnTextChanged();

    const Core::TIConstValue<const char*>* m_textSource;
    std::unique_ptr<IFont> m_font;
    CTextFormat m_format{CTextFormat::kSingleLine, CTextFormat::kVCenter, CTextFormat::kHCenter};
    CColor m_color;
    CColor m_backgroundColor;
    bool m_backgroundTransparent = false;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
    Core::TCommand<CTextDrawer> m_textListener{this, &CTextDrawer::OnTextChanged};
};

} // namespace Orvik::Graphics
