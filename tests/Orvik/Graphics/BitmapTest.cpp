// Tests of the bitmap objects: DIB sections made by the layer, pixel access over every depth,
// Clear, sharing of one handle between bitmaps and images, and the DIB bitmap's resizing.
#include "Orvik/Graphics/Bitmap.h"

#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/Image.h"
#include "Orvik/Graphics/PixelAccess.h"
#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::Graphics::CBitmap;
using Orvik::Graphics::CBitmapAdapter;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CDIBBitmap;
using Orvik::Graphics::CPixelAccess;
using Orvik::Graphics::CreateDIB;
using Orvik::Graphics::CSharedBitmap;
using Orvik::Graphics::IRGBPixelAccess;
using Orvik::Graphics::ISharedBitmap;
using Orvik::Graphics::ISharedImage;
using Platform::Desktop::CountGdiObjects;

namespace {

// GetObject returns the number of bytes it filled in: the full DIBSECTION only for a DIB section,
// a plain BITMAP for a device-dependent bitmap. The check therefore also proves which kind of
// bitmap the handle names.
DIBSECTION DescribeDib(HBITMAP bitmap) {
    DIBSECTION section{};
    EXPECT_EQ(GetObject(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    return section;
}

bool IsLiveBitmap(HBITMAP bitmap) { return GetObjectType(bitmap) == OBJ_BITMAP; }

} // namespace

TEST(Bitmap, CreateDibDescribesABottomUpSectionWithTheRowsOfItsDepth) {
    struct SDibCase {
        int bits;
        // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 15 bytes, stored in 16; 5
        // pixels of 1 bit still take 4.
        int rowBytes; // at width 5
    };
    for (const SDibCase& c :
         {SDibCase{1, 4}, SDibCase{4, 4}, SDibCase{8, 8}, SDibCase{16, 12}, SDibCase{24, 16}, SDibCase{32, 20}}) {
        SCOPED_TRACE(c.bits);
        HBITMAP bitmap = CreateDIB({5, 3}, c.bits);
        ASSERT_NE(bitmap, nullptr);
        const DIBSECTION section = DescribeDib(bitmap);
        EXPECT_EQ(section.dsBmih.biSize, 40u);
        EXPECT_EQ(section.dsBmih.biWidth, 5);
        EXPECT_EQ(section.dsBmih.biHeight, 3); // positive: bottom-up
        EXPECT_EQ(section.dsBmih.biPlanes, 1);
        EXPECT_EQ(section.dsBmih.biBitCount, c.bits);
        EXPECT_EQ(section.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_NE(section.dsBm.bmBits, nullptr);
        EXPECT_EQ(section.dsBm.bmWidthBytes, c.rowBytes);
        EXPECT_EQ(Orvik::Graphics::GetDIBRowBytes(5, c.bits), c.rowBytes);
        DeleteObject(bitmap);
    }
}

TEST(Bitmap, CreateDibRefusesEmptyAndAbsurdSizes) {
    // Zero and negative extents come first, then sizes whose byte count leaves the 32-bit range:
    // at 4 bytes a pixel, a row of 1 << 29 pixels is 2^31 bytes, one more than INT32_MAX, and
    // 70000 x 70000 needs about 19.6 billion.
    for (const C2DSize& size : {C2DSize{0, 10}, C2DSize{10, -1}, C2DSize{-3, 4}, C2DSize{INT32_MAX, 1},
                                C2DSize{70000, 70000}, C2DSize{1 << 29, 2}})
        EXPECT_EQ(CreateDIB(size, 32), nullptr) << size.width << " x " << size.height;
}

TEST(Bitmap, ColourTablesAreBlackAndWhiteAndAGreyRamp) {
    // The 8-bit table is read back through GDI after writing raw indices.
    CDIBBitmap grey({4, 1}, 8);
    auto* bytes = static_cast<std::uint8_t*>(grey.GetBits());
    const std::uint8_t indices[] = {0, 1, 128, 255};
    std::memcpy(bytes, indices, sizeof(indices));
    std::unique_ptr<Orvik::Graphics::IDrawSurface> surface(grey.CreateDrawSurface(nullptr));
    ASSERT_NE(surface, nullptr);
    // Reading through the device context makes GDI look each index up in the colour table, so
    // index 128 must come back as (128, 128, 128); reading the memory would show only the index.
    CPixelAccess gdi(surface->GetHandle());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(gdi.GetPixel({x, 0}), CColor(indices[x], indices[x], indices[x])) << x;

    CDIBBitmap mono({8, 2}, 1);
    std::unique_ptr<IRGBPixelAccess> access(mono.CreatePixelAccess());
    ASSERT_NE(access, nullptr);
    EXPECT_NE(dynamic_cast<Orvik::Graphics::CSysBitmapPixelAccess*>(access.get()), nullptr);
    // Black is index 0 and white index 1, and the leftmost pixel is the highest bit: pixel 1 in
    // white sets bit 6, which is 0x40. A row of 8 pixels takes 4 bytes, so the top row of the two
    // starts at byte 4.
    access->SetPixel({0, 0}, {0, 0, 0});
    access->SetPixel({1, 0}, {255, 255, 255});
    EXPECT_EQ(access->GetPixel({0, 0}), CColor(0, 0, 0));
    EXPECT_EQ(access->GetPixel({1, 0}), CColor(255, 255, 255));
    // Row 0 from the top is the last row in memory.
    EXPECT_EQ(static_cast<std::uint8_t*>(mono.GetBits())[4], 0x40);
}

TEST(Bitmap, PixelAccessReadsAndWritesEveryDirectDepth) {
    struct SAccessCase {
        int bits;
        CColor written;
        // What is left after the loss of the format. With 16 bits each channel keeps its upper
        // five bits, so 255, 130, 15 return as 248, 128, 8; with 8 bits the colour becomes one
        // grey level, here 255 / 4 = 63.
        CColor read;
        std::vector<std::uint8_t> memory; // the bytes of pixel (0, 0): the last row's first pixel
    };
    const SAccessCase cases[] = {
        {32, {10, 200, 33}, {10, 200, 33}, {33, 200, 10, 255}},
        {24, {10, 200, 33}, {10, 200, 33}, {33, 200, 10}},
        {16, {255, 130, 15}, {248, 128, 8}, {0x01, 0x7E}}, // the word 0x7E01
        {8, {255, 0, 0}, {63, 63, 63}, {63}},
    };
    for (const SAccessCase& c : cases) {
        SCOPED_TRACE(c.bits);
        CDIBBitmap bitmap({3, 2}, c.bits);
        bitmap.Clear();
        std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        ASSERT_NE(access, nullptr);
        access->SetPixel({0, 0}, c.written);
        EXPECT_EQ(access->GetPixel({0, 0}), c.read);
        const auto* bits = static_cast<const std::uint8_t*>(bitmap.GetBits());
        // With two rows, the offset of the last one in memory, the top of the picture, is one
        // padded row: 12 bytes for three 24-bit pixels.
        const auto lastRow = static_cast<std::size_t>(Orvik::Graphics::GetDIBRowBytes(3, c.bits));
        EXPECT_EQ(std::vector<std::uint8_t>(bits + lastRow, bits + lastRow + c.memory.size()), c.memory);
        // The same column of the other row must still be zero from Clear, which catches a write
        // with the rows taken in the wrong order.
        EXPECT_EQ(std::vector<std::uint8_t>(bits, bits + c.memory.size()), std::vector<std::uint8_t>(c.memory.size()));
    }
}

TEST(Bitmap, ClearZeroesExactlyTheRowsOfTheDirectDepths) {
    CDIBBitmap bitmap({5, 2}, 24);
    auto* bytes = static_cast<std::uint8_t*>(bitmap.GetBits());
    // Two rows of 15 bytes of pixels and 1 of padding make 32 bytes; Clear has to zero the padding
    // too.
    std::memset(bytes, 0xAB, 32);
    bitmap.Clear();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 32), std::vector<std::uint8_t>(32, 0));

    CDIBBitmap mono({8, 1}, 1);
    auto* monoBytes = static_cast<std::uint8_t*>(mono.GetBits());
    // At 1 bit Clear leaves the memory alone, so the byte keeps its value.
    monoBytes[0] = 0xFF;
    mono.Clear();
    EXPECT_EQ(monoBytes[0], 0xFF);

    HDC screen = GetDC(nullptr);
    CBitmap compatible(CreateCompatibleBitmap(screen, 4, 4));
    ReleaseDC(nullptr, screen);
    ASSERT_NE(compatible.GetHandle(), nullptr);
    EXPECT_EQ(compatible.GetBits(), nullptr);
    compatible.Clear(); // nothing to clear, nothing breaks
    EXPECT_EQ(compatible.CreatePixelAccess(), nullptr);
}

TEST(Bitmap, SharedCopiesHoldOneHandleUntilTheLastGoes) {
    const int objects = CountGdiObjects(OBJ_BITMAP);
    auto* first = new CDIBBitmap({4, 4}, 32);
    HBITMAP handle = first->GetHandle();
    ISharedBitmap* second = first->CreateSharedCopy();
    ISharedBitmap* third = second->CreateSharedCopy();
    EXPECT_EQ(third->GetReferenceCount(), 3);
    EXPECT_EQ(third->GetHandle(), handle);
    // The bitmap that made the handle goes first, which proves that ownership lies in the count
    // and not with the maker. Raw pointers let the test fix this order.
    delete first;
    delete second;
    EXPECT_TRUE(IsLiveBitmap(handle));
    EXPECT_EQ(third->GetReferenceCount(), 1);
    delete third;
    EXPECT_EQ(CountGdiObjects(OBJ_BITMAP), objects);
}

TEST(Bitmap, ASharedImageShowsTheBitmapsPixels) {
    const int objects = CountGdiObjects(OBJ_BITMAP);
    auto* bitmap = new CDIBBitmap({6, 3}, 24);
    // The image counts as a holder like any shared copy: two with the bitmap, and two again later,
    // when the image's copy has taken the deleted bitmap's place.
    std::unique_ptr<ISharedImage> image(bitmap->CreateSharedImage());
    EXPECT_EQ(image->GetHandle(), bitmap->GetHandle());
    EXPECT_EQ(image->GetReferenceCount(), 2);
    delete bitmap;
    EXPECT_EQ(image->GetSize(), C2DSize(6, 3));
    EXPECT_EQ(image->GetBitsPerPixel(), 24);
    std::unique_ptr<ISharedImage> copy(image->CreateSharedCopy());
    EXPECT_EQ(copy->GetReferenceCount(), 2);
    image.reset();
    copy.reset();
    EXPECT_EQ(CountGdiObjects(OBJ_BITMAP), objects);
}

TEST(Bitmap, ADetachedAdapterLeavesTheHandleAlive) {
    HBITMAP handle = CreateDIB({2, 2}, 32);
    {
        CBitmapAdapter adapter(handle);
        EXPECT_EQ(adapter.GetSize(), C2DSize(2, 2));
        // Detaching hands ownership back to the caller: the adapter's destructor no longer deletes
        // the bitmap, so the test has to.
        EXPECT_EQ(adapter.DetachHandle(), handle);
        EXPECT_EQ(adapter.GetHandle(), nullptr);
    }
    EXPECT_TRUE(IsLiveBitmap(handle));
    DeleteObject(handle);
}

TEST(Bitmap, AnEmptyDibBitmapRemembersItsDepth) {
    CDIBBitmap empty({0, 0}, 32);
    EXPECT_EQ(empty.GetHandle(), nullptr);
    EXPECT_EQ(empty.GetBitsPerPixel(), 32);
    EXPECT_EQ(empty.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(empty.GetBits(), nullptr);
    EXPECT_EQ(empty.CreatePixelAccess(), nullptr);
    EXPECT_EQ(empty.CreateDrawSurface(nullptr), nullptr);
    // With no handle to ask, the depth can come only from what the object remembers, and Resize
    // needs it to make the first DIB.
    empty.Resize({3, 2});
    EXPECT_EQ(empty.GetSize(), C2DSize(3, 2));
    EXPECT_EQ(empty.GetBitsPerPixel(), 32);
}

TEST(Bitmap, ResizeMakesANewDibOnlyWhenTheSizeChanges) {
    const int objects = CountGdiObjects(OBJ_BITMAP);
    {
        CDIBBitmap bitmap({4, 4}, 24);
        static_cast<std::uint8_t*>(bitmap.GetBits())[0] = 77;
        HBITMAP original = bitmap.GetHandle();

        bitmap.Resize({4, 4});
        EXPECT_EQ(bitmap.GetHandle(), original);
        EXPECT_EQ(static_cast<std::uint8_t*>(bitmap.GetBits())[0], 77);

        // The copy keeps the old bitmap alive across the resize. It shows that Resize gives up
        // only its own hold on the handle, and it keeps GDI from giving the same handle value to
        // the new bitmap.
        std::unique_ptr<ISharedBitmap> earlier(bitmap.CreateSharedCopy());
        bitmap.Resize({5, 2});
        EXPECT_NE(bitmap.GetHandle(), original);
        EXPECT_EQ(bitmap.GetSize(), C2DSize(5, 2));
        EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
        EXPECT_EQ(earlier->GetHandle(), original);
        EXPECT_EQ(earlier->GetSize(), C2DSize(4, 4));

        bitmap.Resize({0, 7});
        EXPECT_EQ(bitmap.GetHandle(), nullptr);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
    }
    EXPECT_EQ(CountGdiObjects(OBJ_BITMAP), objects);
}

TEST(Bitmap, TheFunctionsOverHandlesFailSafely) {
    HBITMAP bogus = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(0x7654321));
    for (HBITMAP handle : {HBITMAP{}, bogus}) {
        EXPECT_EQ(Orvik::Graphics::GetBitmapBits(handle), nullptr);
        EXPECT_EQ(Orvik::Graphics::GetBitmapBitsPerPixel(handle), 0);
        EXPECT_EQ(Orvik::Graphics::GetBitmapSize(handle), C2DSize(0, 0));
    }
    EXPECT_EQ(Orvik::Graphics::GetSelectedDIB(nullptr), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(Orvik::Graphics::GetSelectedDIB(dc), nullptr); // the stock bitmap is no DIB section
    HBITMAP dib = CreateDIB({2, 2}, 32);
    HGDIOBJ previous = SelectObject(dc, dib);
    EXPECT_EQ(Orvik::Graphics::GetSelectedDIB(dc), dib);
    // The stock bitmap goes back in first, because GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(dib);
}
