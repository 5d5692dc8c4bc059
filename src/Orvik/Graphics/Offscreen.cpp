// Offscreens: the shared bitmap record, the device-dependent bitmap of a size, and their surface.
#include "Orvik/Graphics/Offscreen.h"

#include "Orvik/Graphics/Bitmap.h"

namespace Orvik::Graphics {

// An offscreen reads its handle and size through a record that is there from construction on, even
// without a bitmap. CDDBOffscreen makes a bitmap and hands it to Attach, and CreateDrawSurface
// selects it into a new memory device context. Failures travel as null handles, up to a null
// surface.
COffscreen::COffscreen() : m_record(CSharedDataRecord::CreateRecord(nullptr)) {}

COffscreen::~COffscreen() { m_record->Release(); }

HBITMAP COffscreen::GetHandle() const { return static_cast<HBITMAP>(m_record->GetData()); }

HBITMAP COffscreen::GetHandle() { return static_cast<HBITMAP>(m_record->GetData()); }

Core::C2DSize COffscreen::GetSize() const { return GetBitmapSize(GetHandle()); }

IDrawSurface* COffscreen::CreateDrawSurface(const IDrawSurface* reference) const {
    HBITMAP bitmap = GetHandle();
    if (bitmap == nullptr)
        return nullptr;
    auto* surface = new COffscreenSurface(bitmap, reference != nullptr ? reference->GetHandle() : nullptr);
    if (surface->GetHandle() == nullptr) {
        delete surface;
        return nullptr;
    }
    return surface;
}

IDrawSurface* COffscreen::CreateDrawSurface(const IDrawSurface* reference) {
    // The cast picks the const overload; without it this method would call itself forever.
    return static_cast<const COffscreen*>(this)->CreateDrawSurface(reference);
}

void COffscreen::Attach(HBITMAP bitmap) {
    m_record->Release();
    m_record = CSharedDataRecord::CreateRecord(bitmap);
}

namespace {

HBITMAP CreateCompatibleOffscreenBitmap(const Core::C2DSize& size, const IDrawSurface* reference) {
    // For a zero dimension GDI would return a 1 x 1 monochrome bitmap instead of failing.
    if (size.width == 0 || size.height == 0)
        return nullptr;
    if (reference != nullptr)
        return CreateCompatibleBitmap(reference->GetHandle(), size.width, size.height);
    // The screen's context sets the colour format; a fresh memory context would give a monochrome
    // bitmap.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.width, size.height);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

} // namespace

CDDBOffscreen::CDDBOffscreen(const Core::C2DSize& size, const IDrawSurface* reference) {
    Attach(CreateCompatibleOffscreenBitmap(size, reference));
}

COffscreenSurface::COffscreenSurface(HBITMAP bitmap, HDC referenceDc) : CDrawSurface(nullptr) {
    HDC dc = CreateCompatibleDC(referenceDc);
    if (dc == nullptr)
        return;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    if (previous == nullptr || previous == HGDI_ERROR) {
        DeleteDC(dc);
        return;
    }
    // Attached only once the bitmap is selected, so a null GetHandle tells CreateDrawSurface that
    // either step failed.
    AttachHandle(dc);
    SetPreviousBitmap(previous);
}

} // namespace Orvik::Graphics
