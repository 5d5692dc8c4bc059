// Fuzz target of the BMP reader behind LoadImageA: any bytes read as a BMP file. A bitmap that
// comes out must describe itself consistently and give every pixel through a memory DC.
#include "FuzzCheck.h"
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using OrvikFuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int objects = Platform::Desktop::CountGdiObjects();
    HBITMAP bitmap = Platform::Testing::ReadBitmapFile(data, size);
    if (bitmap == nullptr) {
        Check(Platform::Desktop::CountGdiObjects() == objects, "a refused file leaves no object");
        return 0;
    }
    DIBSECTION section{};
    Check(GetObject(bitmap, sizeof section, &section) == static_cast<int>(sizeof section), "a DIB section comes out");
    const BITMAP& info = section.dsBm;
    Check(info.bmWidth > 0 && info.bmHeight > 0 && info.bmBits != nullptr, "the bitmap has pixels");
    Check(static_cast<long long>(info.bmWidth) * info.bmHeight <= (1LL << 28), "the bitmap is within the limit");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Check(old != nullptr, "the bitmap can be selected");
    // Every pixel of small images, the corners of large ones.
    const bool small = static_cast<long long>(info.bmWidth) * info.bmHeight <= 4096;
    for (int y = 0; y < info.bmHeight; y += small ? 1 : info.bmHeight - 1) {
        for (int x = 0; x < info.bmWidth; x += small ? 1 : info.bmWidth - 1) {
            Check(GetPixel(dc, x, y) != CLR_INVALID, "every pixel reads");
            if (info.bmWidth == 1)
                break;
        }
        if (info.bmHeight == 1)
            break;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    Check(DeleteObject(bitmap) == TRUE, "the bitmap is deleted");
    Check(Platform::Desktop::CountGdiObjects() == objects, "creation and deletion balance");
    return 0;
}
