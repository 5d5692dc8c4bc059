// The text drawer and the measurement of a text on a scratch bitmap.
#include "Orvik/Graphics/TextDrawer.h"

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/BitmapSurface.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/FontManager.h"

namespace Orvik::Graphics {

Core::C2DSize* MeasureText(Core::C2DSize* out, const char* text, const CTextFormat& format, int widthLimit,
                           const IFont* font) {
    CDIBBitmap scratch({2, 2}, 32);
    // Declared after the bitmap: the surface lets the bitmap go before the bitmap is deleted.
    std::unique_ptr<IDrawSurface> surface(CreateBitmapDrawSurface(scratch.GetHandle(), nullptr));
    // Without a surface the caller still gets a defined result, a default size.
    if (surface == nullptr) {
        *out = Core::C2DSize();
        return out;
    }
    // Declared after the surface, so it is destroyed first, while the surface it refers to still
    // exists.
    const CDrawSurfaceStateGuard state(*surface);
    // A null font leaves the surface with the font it already has.
    if (font != nullptr)
        surface->SelectFont(*font);
    *out = surface->GetTextSize(text, format, widthLimit);
    return out;
}

namespace {

// Listening changes no value: the event of a read-only value is reached through a const_cast.
Core::IEventProvider& GetTextSourceEvent(const Core::TIConstValue<const char*>& source) {
    return const_cast<Core::TIConstValue<const char*>&>(source).GetValueChangedEvent();
}

} // namespace

// Only the address of the source is kept, and the destructor uses it again, so the source must
// outlive the drawer. The font is a copy of the default one.
CTextDrawer::CTextDrawer(const Core::TIConstValue<const char*>& textSource)
    : m_textSource(&textSource), m_font(GetDefaultFont()->CreateCopy()) {
    GetTextSourceEvent(textSource).AddListener(m_textListener);
    UpdateSize();
}

CTextDrawer::~CTextDrawer() { GetTextSourceEvent(*m_textSource).RemoveListener(&m_textListener); }

// The area starts at (0, 0), so drawing is relative to the drawer's own origin. The region
// argument is ignored.
void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*) {
    const Core::C2DRectangle area({0, 0}, GetSize());
    const CDrawSurfaceStateGuard state(surface);
    surface.SetColor(m_color);
    surface.SetTextBackgroundTransparent(m_backgroundTransparent);
    surface.SelectFont(*m_font);
    // The fill covers the whole area, not just the part behind the characters, and must come
    // before the text or it would paint over it.
    if (!m_backgroundTransparent) {
        surface.SetFillColor(m_backgroundColor);
        surface.FillRectangle(area);
    }
    surface.DrawText(m_textSource->GetValue(), area, m_format);
}

void CTextDrawer::SetColor(const CColor& color) { SetVisualProperty(m_color, color); }

void CTextDrawer::SetBackgroundColor(const CColor& color) { SetVisualProperty(m_backgroundColor, color); }

void CTextDrawer::SetBackgroundTransparent(bool transparent) {
    SetVisualProperty(m_backgroundTransparent, transparent);
}

// Invalidate runs before UpdateSize, while GetSize still returns the old size.
void CTextDrawer::SetFormat(const CTextFormat& format) {
    m_format = format;
    Invalidate();
    UpdateSize();
}

void CTextDrawer::SetFont(const IFont& font) {
    m_font.reset(font.CreateCopy()); // the copy is made before reset deletes the font it may come from
    Invalidate();
    UpdateSize();
}

// Switching both off keeps the current size, since UpdateSize then returns at once.
void CTextDrawer::SetAutoSize(bool width, bool height) {
    if (width == m_autoWidth && height == m_autoHeight)
        return;
    m_autoWidth = width;
    m_autoHeight = height;
    UpdateSize();
}

// The call names the namespace because a plain MeasureText would find this member instead of the
// free function.
Core::C2DSize CTextDrawer::MeasureText(int widthLimit) const {
    Core::C2DSize size;
    Graphics::MeasureText(&size, m_textSource->GetValue(), m_format, widthLimit, m_font.get());
    return size;
}

void CTextDrawer::UpdateSize() {
    if (!m_autoWidth && !m_autoHeight)
        return;
    const Core::C2DSize current = GetSize();
    // A fixed width becomes the limit for measuring; an automatic width passes 0. With a size of
    // 120 x 20 and only the height automatic, a measured 95 x 40 gives 120 x 40.
    Core::C2DSize size = MeasureText(m_autoWidth ? 0 : current.width);
    if (!m_autoWidth)
        size.width = current.width;
    if (!m_autoHeight)
        size.height = current.height;
    SetSize(size);
}

// Invalidate is needed even where the size stays the same, because the new text still has to be
// drawn.
void CTextDrawer::OnTextChanged() {
    Invalidate();
    UpdateSize();
}

} // namespace Orvik::Graphics
