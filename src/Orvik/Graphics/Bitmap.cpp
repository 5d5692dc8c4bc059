// The bitmap objects and the functions over GDI bitmap handles.
#include "Orvik/Graphics/Bitmap.h"

#include "Orvik/Graphics/BitmapSurface.h"
#include "Orvik/Graphics/Image.h"
#include "Orvik/Graphics/PixelAccess.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Orvik::Graphics {

namespace {

// Makes DIB sections, reads the properties of GDI bitmap handles and wraps the handles in bitmap
// objects. The objects hold a shared record instead of the handle, and size and pixel address are
// asked from GDI at each call, so a handle cleared in the record is gone for all its holders at
// once. Attach replaces the record itself, which leaves other holders of the former record with
// the former handle. Creation, clearing and row arithmetic depend on the same 4-byte row
// alignment.
bool ReadBitmap(HBITMAP bitmap, BITMAP& description) {
    description = {};
    return bitmap != nullptr && GetObject(bitmap, sizeof(description), &description) != 0;
}

// The header and, for the depths up to 8 bits, the colour table GDI reads after it: a grey ramp
// from black to white (1 bit: black and white; 8 bits: entry i is (i, i, i)).
std::vector<std::uint8_t> MakeDIBInfo(const Core::C2DSize& size, int bitsPerPixel) {
    // The depth must be above 0, which CreateDIB checks first: depth 0 would give one colour and a
    // division by zero in the ramp below.
    const int colors = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = size.width;
    header.biHeight = size.height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    std::memcpy(info.data(), &header, sizeof(header));
    for (int i = 0; i < colors; ++i) {
        // Dividing by colors - 1 makes the last entry exactly 255: 1 bit gives 0 and 255, 4 bits
        // give steps of 17 (0, 17, ... 255).
        const auto level = static_cast<BYTE>(i * 255 / (colors - 1));
        const RGBQUAD entry{level, level, level, 0};
        std::memcpy(info.data() + sizeof(header) + i * sizeof(RGBQUAD), &entry, sizeof(entry));
    }
    return info;
}

// Null without pixel memory, so device-dependent bitmaps get no access object. The cast lets the
// const and non-const callers share this one function.
IRGBPixelAccess* MakePixelAccess(const CBitmap& bitmap) {
    void* bits = const_cast<void*>(bitmap.GetBits());
    if (bits == nullptr)
        return nullptr;
    const Core::C2DSize size = bitmap.GetSize();
    switch (bitmap.GetBitsPerPixel()) {
    case 8:
        return new TDIBPixelAccess<CDIB8MonoIterator>(bits, size.width, size.height);
    case 16:
        return new TDIBPixelAccess<CDIB16BGRIterator>(bits, size.width, size.height);
    case 24:
        return new TDIBPixelAccess<CDIB24BGRIterator>(bits, size.width, size.height);
    case 32:
        return new TDIBPixelAccess<CDIB32BGRIterator>(bits, size.width, size.height);
    // Other depths, such as 1 or 4 bits, go through a draw surface. That needs the bitmap selected
    // into a new device context, so it yields null while the bitmap is selected elsewhere.
    default: {
        std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
        if (surface == nullptr)
            return nullptr;
        return new CSysBitmapPixelAccess(std::move(surface));
    }
    }
}

} // namespace

std::int64_t GetDIBRowBytes(int width, int bitsPerPixel) {
    // The & applies last, after the sum and the division. Five pixels of 16 bits: (80 + 31) / 8 =
    // 13, rounded down to 12, which holds the 10 bytes of pixels and 2 of padding.
    return (std::int64_t{width} * bitsPerPixel + 31) / 8 & ~std::int64_t{3};
}

HBITMAP CreateDIB(const Core::C2DSize& size, int bitsPerPixel) {
    if (size.width <= 0 || size.height <= 0 || bitsPerPixel <= 0)
        return nullptr;
    // Strides and Clear compute in 32 bits.
    const std::int64_t rowBytes = GetDIBRowBytes(size.width, bitsPerPixel);
    // Testing the row first keeps the product within 64 bits. 32768 x 16384 at 32 bits is 131072 x
    // 16384 = 2147483648 bytes, one more than INT32_MAX, and is refused.
    if (rowBytes > INT32_MAX || rowBytes * size.height > INT32_MAX)
        return nullptr;
    const std::vector<std::uint8_t> info = MakeDIBInfo(size, bitsPerPixel);
    void* bits = nullptr;
    // The pixel address is dropped here because GDI owns the memory; GetBitmapBits finds it again
    // from the handle.
    return CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr,
                            0);
}

void* GetBitmapBits(HBITMAP bitmap) {
    BITMAP description;
    // bmBits is null for a device-dependent bitmap, so a non-null result also serves as the test
    // for a DIB section.
    return ReadBitmap(bitmap, description) ? description.bmBits : nullptr;
}

int GetBitmapBitsPerPixel(HBITMAP bitmap) {
    BITMAP description;
    return ReadBitmap(bitmap, description) ? description.bmBitsPixel : 0;
}

Core::C2DSize GetBitmapSize(HBITMAP bitmap) {
    BITMAP description;
    return ReadBitmap(bitmap, description) ? Core::C2DSize{description.bmWidth, description.bmHeight} : Core::C2DSize{};
}

HBITMAP GetSelectedDIB(HDC dc) {
    if (dc == nullptr)
        return nullptr;
    auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    return GetBitmapBits(bitmap) != nullptr ? bitmap : nullptr;
}

CBitmap::CBitmap(CSharedDataRecord& record) : m_record(&record) { record.AddReference(); }

CBitmap::CBitmap(HBITMAP handle) : m_record(CSharedDataRecord::CreateRecord(handle)) {}

CBitmap::~CBitmap() { m_record->Release(); }

HBITMAP CBitmap::GetHandle() const { return static_cast<HBITMAP>(m_record->GetData()); }

Core::C2DSize CBitmap::GetSize() const { return GetBitmapSize(GetHandle()); }

int CBitmap::GetBitsPerPixel() const { return GetBitmapBitsPerPixel(GetHandle()); }

const void* CBitmap::GetBits() const { return GetBitmapBits(GetHandle()); }

void* CBitmap::GetBits() { return GetBitmapBits(GetHandle()); }

IDrawSurface* CBitmap::CreateDrawSurface(const IDrawSurface* reference) const {
    return CreateBitmapDrawSurface(GetHandle(), reference);
}

IDrawSurface* CBitmap::CreateDrawSurface(const IDrawSurface* reference) {
    return CreateBitmapDrawSurface(GetHandle(), reference);
}

void CBitmap::Clear() {
    void* bits = GetBits();
    const int bitsPerPixel = GetBitsPerPixel();
    if (bits == nullptr || (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return;
    // Every row of these depths is the 4-byte-aligned DIB row (16 bits: the width rounded up to even).
    const Core::C2DSize size = GetSize();
    // The padding is cleared too: 5 x 2 pixels at 24 bits take 2 rows of 16 bytes, 32 in all.
    std::memset(bits, 0, static_cast<std::size_t>(GetDIBRowBytes(size.width, bitsPerPixel) * size.height));
}

ISharedImage* CBitmap::CreateSharedImage() { return new CSharedImage(*m_record); }

IRGBPixelAccess* CBitmap::CreatePixelAccess() const { return MakePixelAccess(*this); }

IRGBPixelAccess* CBitmap::CreatePixelAccess() { return MakePixelAccess(*this); }

void CBitmap::Attach(HBITMAP handle) {
    // The new record exists before the old one is released, so m_record still points to a live
    // record if creation throws.
    CSharedDataRecord* record = CSharedDataRecord::CreateRecord(handle);
    m_record->Release();
    m_record = record;
}

ISharedBitmap* CSharedBitmap::CreateSharedCopy() const { return new CSharedBitmap(GetRecord()); }

ISharedBitmap* CSharedBitmap::CreateSharedCopy() { return new CSharedBitmap(GetRecord()); }

int CSharedBitmap::GetReferenceCount() const { return GetRecord().GetReferenceCount(); }

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel)
    : CSharedBitmap(CreateDIB(size, bitsPerPixel)), m_bitsPerPixel(bitsPerPixel) {}

int CDIBBitmap::GetBitsPerPixel() const {
    // Storing the depth at each query lets Resize make a bitmap of the same depth after the handle
    // has gone.
    if (GetHandle() != nullptr)
        m_bitsPerPixel = CBitmap::GetBitsPerPixel();
    return m_bitsPerPixel;
}

void CDIBBitmap::Resize(const Core::C2DSize& size) {
    if (size.width < 1 || size.height < 1) {
        Attach(nullptr);
        return;
    }
    // Kept when unchanged: callers resize and then draw, and need nothing else.
    if (GetHandle() != nullptr && size == GetSize())
        return;
    // The depth is read while the old handle is still attached. If CreateDIB returns null, the old
    // pixels are let go all the same and the bitmap is left empty, ready for another Resize at the
    // remembered depth.
    Attach(CreateDIB(size, GetBitsPerPixel()));
}

HBITMAP CBitmapAdapter::DetachHandle() {
    HBITMAP handle = GetHandle();
    // GetData gives a reference into the record, so this empties the record itself; the handle has
    // to be read before.
    GetRecord().GetData() = nullptr;
    return handle;
}

} // namespace Orvik::Graphics
