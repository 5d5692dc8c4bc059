// The drawer of a native widget.
#include "Orvik/GUI/WidgetDrawer.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/ISimple2DRegion.h"

#include <cstdint>
#include <memory>

namespace Orvik::GUI {

namespace {

// Each draw ends in a synchronous WM_PRINT to the widget's window, so the window has painted
// before the call returns. Draw picks the path from the opacity: at alpha 255 the message carries
// the target surface's own handle, below that PrintTranslucent prints into a bitmap, makes it
// opaque and blends it. The bitmap is shared between calls: PrintTranslucent creates it and
// replaces it on a size change, the opacity listener drops it at full opacity, and the destructor
// frees the rest.
constexpr LPARAM kPrintFlags = PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND;

// The platform's GDI leaves alpha 0 in every pixel it draws, while a 32-bit source is blended as
// premultiplied colour with its own alpha: the printed window over its black backdrop is opaque,
// and only so is it mixed with what lies below instead of added to it.
void MakeOpaque(Graphics::IBitmap& bitmap) {
    auto* pixels = static_cast<std::uint8_t*>(bitmap.GetBits());
    if (pixels == nullptr)
        return;
    const Core::C2DSize size = bitmap.GetSize();
    // Both factors are widened before the multiplication, so the product is not formed in int.
    const std::size_t count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    // A pixel takes four bytes with alpha last, so this writes bytes 3, 7, 11 and so on and leaves
    // the colours alone.
    for (std::size_t pixel = 0; pixel < count; ++pixel)
        pixels[pixel * 4 + 3] = 255;
}

} // namespace

CWidgetDrawer::CWidgetDrawer(IWidget& widget)
    : m_widget(&widget), m_opacityListener(new Core::TCommand<CWidgetDrawer>(this, &CWidgetDrawer::OnOpacityChanged)) {
    widget.GetOpacityChangedEvent().AddListener(m_opacityListener);
}

CWidgetDrawer::~CWidgetDrawer() {
    // The listener calls into this object, so it has to leave the widget's event before the drawer
    // is gone.
    m_widget->GetOpacityChangedEvent().ReleaseListener(m_opacityListener, true);
    delete m_cachedBitmap;
}

void CWidgetDrawer::OnOpacityChanged() {
    // Only exactly 1.0 frees the bitmap; at 0.999 it stays, although Draw already rounds that to
    // alpha 255 and prints directly.
    if (m_cachedBitmap != nullptr && m_widget->GetOpacity() == 1.0F) {
        delete m_cachedBitmap;
        m_cachedBitmap = nullptr;
    }
}

void CWidgetDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
    if (!m_widget->IsVisible())
        return;
    const Core::C2DSize size = m_widget->GetSize();
    const Core::C2DRectangle clip = region != nullptr ? region->GetBoundingBox() : Core::C2DRectangle({}, size);
    const Graphics::CDrawSurfaceStateGuard state(surface);
    surface.IntersectClipRectangle(clip);
    // Adding 0.5 rounds to the nearest step: 0.5 gives 128, and 0.999 gives 255.
    const int alpha = Core::TruncateToInt(m_widget->GetOpacity() * 255.0F + 0.5F);
    const LPARAM flags = kPrintFlags | (m_printChildren ? PRF_CHILDREN : 0);
    if (alpha == 255)
        SendMessageA(m_widget->GetHandle(), WM_PRINT, reinterpret_cast<WPARAM>(surface.GetHandle()), flags);
    else
        PrintTranslucent(surface, size, flags, alpha);
}

void CWidgetDrawer::PrintTranslucent(Graphics::IDrawSurface& surface, const Core::C2DSize& size, LPARAM flags,
                                     int alpha) {
    if (m_cachedBitmap != nullptr && m_cachedBitmap->GetSize() != size) {
        delete m_cachedBitmap;
        m_cachedBitmap = nullptr;
    }
    if (m_cachedBitmap == nullptr)
        m_cachedBitmap = new Graphics::CDIBBitmap(size, 32);
    {
        // The inner scope destroys this surface before MakeOpaque touches the pixels and before
        // the bitmap is drawn.
        std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(m_cachedBitmap->CreateDrawSurface(&surface));
        if (bitmapSurface == nullptr)
            return;
        // The bitmap is reused between draws, so without this fill the previous picture would
        // remain wherever the window paints nothing.
        bitmapSurface->SetFillColor({0, 0, 0});
        bitmapSurface->FillRectangle({{}, m_cachedBitmap->GetSize()});
        SendMessageA(m_widget->GetHandle(), WM_PRINT, reinterpret_cast<WPARAM>(bitmapSurface->GetHandle()), flags);
    }
    MakeOpaque(*m_cachedBitmap);
    surface.DrawBitmap(*m_cachedBitmap, {}, {}, size, alpha);
}

bool CWidgetDrawer::HitTest(const Core::C2DPoint& point) {
    HWND window = m_widget->GetHandle();
    if (window == nullptr)
        return false;
    // Each coordinate travels in 16 bits: -5 goes out as 0xFFFB and is read back as a signed
    // value.
    const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    return hit != HTNOWHERE && hit != HTTRANSPARENT && hit != HTERROR;
}

} // namespace Orvik::GUI
