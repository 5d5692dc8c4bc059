// The bitmap objects over one shared GDI handle: the plain and shared bitmaps, the DIB bitmap that
// makes its own DIB section, the adapter over a handle owned elsewhere, and the functions over GDI
// bitmap handles that they build on.
#pragma once

#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/SharedGdiHandle.h"

#include <cstdint>

namespace Orvik::Graphics {

// A bottom-up DIB section of BI_RGB pixels; 1 bit has a black and white colour table, 8 bits a
// grey ramp. Null for an empty size, for a size whose row or total bytes exceed INT32_MAX, and
// when GDI fails.
HBITMAP CreateDIB(const Core::C2DSize& size, int bitsPerPixel);
// The 4-byte-aligned row of a DIB: ((width x bits + 31) / 8) rounded down to a multiple of 4.
std::int64_t GetDIBRowBytes(int width, int bitsPerPixel);
// Null, 0 or 0 x 0 when GetObject fails.
void* GetBitmapBits(HBITMAP bitmap);
int GetBitmapBitsPerPixel(HBITMAP bitmap);
Core::C2DSize GetBitmapSize(HBITMAP bitmap);
// The bitmap selected into the device context when it is a DIB section, else null.
HBITMAP GetSelectedDIB(HDC dc);

class CBitmap : public virtual IBitmap {
public:
    // Attaches to the record (one more reference).
    explicit CBitmap(CSharedDataRecord& record);
    // A new record owning the handle (which may be null).
    explicit CBitmap(HBITMAP handle);
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() override;

    HBITMAP GetHandle() const override;
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;
    const void* GetBits() const override;
    void* GetBits() override;
    IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) const override;
    IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) override;
    // Zeroes the pixels of 8-, 16-, 24- and 32-bit DIB sections; leaves other bitmaps alone.
    void Clear() override;
    ISharedImage* CreateSharedImage() override;
    IRGBPixelAccess* CreatePixelAccess() const override;
    IRGBPixelAccess* CreatePixelAccess() override;

    // Lets the current record go and takes a new one (count 1) owning the handle.
    virtual void Attach(HBITMAP handle);

protected:
    CSharedDataRecord& GetRecord() const { return *m_record; }

private:
    CSharedDataRecord* m_record;
};

class CSharedBitmap : public CBitmap, public ISharedBitmap {
public:
    explicit CSharedBitmap(CSharedDataRecord& record) : CBitmap(record) {}
    CSharedBitmap() : CBitmap(HBITMAP{}) {}

    ISharedBitmap* CreateSharedCopy() const override;
    ISharedBitmap* CreateSharedCopy() override;
    int GetReferenceCount() const override;

protected:
    explicit CSharedBitmap(HBITMAP handle) : CBitmap(handle) {}
};

// A bitmap that makes its own DIB section of a remembered depth.
class CDIBBitmap : public CSharedBitmap {
public:
    // An empty size leaves it without a handle.
    CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel);

    // The depth of the handle when there is one (remembered), else the remembered depth.
    int GetBitsPerPixel() const override;
    // A different size makes a new DIB (the pixels are not kept; shared copies keep the old one);
    // a dimension below 1 empties the bitmap; the same size keeps the bitmap and its pixels.
    void Resize(const Core::C2DSize& size);

private:
    mutable int m_bitsPerPixel;
};

// A bitmap over a handle that belongs to someone else: its owner detaches before destroying it.
class CBitmapAdapter : public CBitmap {
public:
    explicit CBitmapAdapter(HBITMAP handle) : CBitmap(handle) {}

    // Hands the handle back; the record keeps none, so releasing it deletes nothing.
    virtual HBITMAP DetachHandle();
};

} // namespace Orvik::Graphics
