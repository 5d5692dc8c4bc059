// The PNG and BMP readers of skin pictures and the conversion of their pixels to the premultiplied
// 32-bit form the draw surfaces blend.
#include "Orvik/Graphics/ImageFiles.h"

#include "Orvik/Core/CharString.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Orvik::Graphics {

namespace {

// libpng's own bound on each side, the same as ours on the whole picture: a one-row picture of the
// largest allowed size.
constexpr png_uint_32 kMaxPngSide = static_cast<png_uint_32>(kMaxImageFileBytes / 4);

// Everything the PNG reader frees. It lives in the caller's frame, outside the scope that libpng's
// error jump leaves, so its fields keep what was stored in them before the jump.
struct SPngReading {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    HBITMAP dib = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void FinishPngReading(SPngReading& reading) {
    if (reading.png != nullptr)
        png_destroy_read_struct(&reading.png, reading.info != nullptr ? &reading.info : nullptr, nullptr);
    std::free(reading.rows);
    reading.rows = nullptr;
    if (reading.dib != nullptr)
        DeleteObject(reading.dib);
    reading.dib = nullptr;
    if (reading.file != nullptr)
        std::fclose(reading.file);
    reading.file = nullptr;
}

// The picture a file claims is checked before anything is allocated for it: a small file could
// otherwise claim gigabytes of pixels that libpng only later finds missing.
bool IsWithinImageLimit(png_uint_32 width, png_uint_32 height) {
    return width >= 1 && height >= 1 && std::int64_t{width} * height * 4 <= kMaxImageFileBytes;
}

// libpng's part: from the header to a DIB whose pixels hold the bytes alpha, red, green, blue.
// libpng reports errors by a jump back into this frame, which therefore holds no object with a
// destructor; what the error path frees is in `reading`. False on any failure.
bool ReadPngPixels(SPngReading& reading) {
    if (setjmp(png_jmpbuf(reading.png)) != 0)
        return false;
    png_set_user_limits(reading.png, kMaxPngSide, kMaxPngSide);
    png_init_io(reading.png, reading.file);
    png_read_info(reading.png, reading.info);
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    int compression = 0;
    int filter = 0;
    png_get_IHDR(reading.png, reading.info, &reading.width, &reading.height, &bitDepth, &colorType, &interlace,
                 &compression, &filter);
    if (!IsWithinImageLimit(reading.width, reading.height))
        return false;

    const bool hasTransparency = png_get_valid(reading.png, reading.info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(reading.png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(reading.png);
    if (bitDepth == 16)
        png_set_strip_16(reading.png);
    if (bitDepth < 8)
        png_set_packing(reading.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(reading.png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency)
        png_set_swap_alpha(reading.png);
    else
        png_set_filler(reading.png, 0xFF, PNG_FILLER_BEFORE);
    png_set_interlace_handling(reading.png);
    png_read_update_info(reading.png, reading.info);
    // Every kind of file ends as four bytes a pixel; anything else would overrun the rows.
    if (png_get_rowbytes(reading.png, reading.info) != std::size_t{reading.width} * 4)
        return false;

    reading.dib = CreateDIB({static_cast<int>(reading.width), static_cast<int>(reading.height)}, 32);
    if (reading.dib == nullptr)
        return false;
    auto* bits = static_cast<png_bytep>(GetBitmapBits(reading.dib));
    reading.rows = static_cast<png_bytep*>(std::calloc(reading.height, sizeof(png_bytep)));
    if (bits == nullptr || reading.rows == nullptr)
        return false;
    // PNG row 0 is the top row, the last row in the memory of a bottom-up DIB.
    const std::size_t stride = std::size_t{reading.width} * 4;
    for (png_uint_32 row = 0; row < reading.height; ++row)
        reading.rows[row] = bits + (reading.height - 1 - row) * stride;
    png_read_image(reading.png, reading.rows);
    return true;
}

// Rewrites the bytes alpha, red, green, blue of each pixel as the premultiplied 32-bit word; true
// when any pixel is less than opaque.
bool PremultiplyAlphaFirstPixels(std::uint8_t* bytes, std::size_t count) {
    bool hasAlpha = false;
    for (std::size_t index = 0; index < count; ++index, bytes += 4) {
        const unsigned alpha = bytes[0];
        const std::uint32_t word =
            alpha << 24 | bytes[1] * alpha / 255 << 16 | bytes[2] * alpha / 255 << 8 | bytes[3] * alpha / 255;
        std::memcpy(bytes, &word, sizeof(word));
        hasAlpha = hasAlpha || alpha != 255;
    }
    return hasAlpha;
}

bool HasPngExtension(const char* path) {
    const std::unique_ptr<char[]> extension(Core::CCharString(path).GetExtension());
    Core::CCharString lowered(extension.get());
    lowered.MakeLower();
    return lowered.EqualsText(".png");
}

} // namespace

HBITMAP LoadImageFile(const char* path, bool* hasAlpha) {
    if (path == nullptr || *path == '\0')
        return nullptr;
    return HasPngExtension(path) ? LoadPNGFile(path, hasAlpha) : LoadBitmapFile(path, hasAlpha);
}

ISharedImage* LoadSharedImage(const char* path, bool* hasAlpha) {
    HBITMAP bitmap = LoadImageFile(path, hasAlpha);
    return bitmap != nullptr ? new CSharedImage(bitmap) : nullptr;
}

HBITMAP LoadPNGFile(const char* path, bool* hasAlpha) {
    WriteOptionalFlag(hasAlpha, false);
    if (path == nullptr)
        return nullptr;
    SPngReading reading;
    reading.file = std::fopen(path, "rb");
    if (reading.file == nullptr)
        return nullptr;
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (reading.png != nullptr)
        reading.info = png_create_info_struct(reading.png);
    if (reading.info == nullptr || !ReadPngPixels(reading)) {
        FinishPngReading(reading);
        return nullptr;
    }
    HBITMAP dib = reading.dib;
    reading.dib = nullptr;
    FinishPngReading(reading);
    const std::size_t count = std::size_t{reading.width} * reading.height;
    WriteOptionalFlag(hasAlpha, PremultiplyAlphaFirstPixels(static_cast<std::uint8_t*>(GetBitmapBits(dib)), count));
    return dib;
}

HBITMAP LoadBitmapFile(const char* path, bool* hasAlpha) {
    WriteOptionalFlag(hasAlpha, false);
    if (path == nullptr)
        return nullptr;
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE));
    BITMAP description{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof(description), &description) == 0 || description.bmBitsPixel != 32)
        return ConvertTo32BitDIB(bitmap);
    if (auto* bits = static_cast<std::uint8_t*>(description.bmBits); bits != nullptr) {
        const int rows = description.bmHeight < 0 ? -description.bmHeight : description.bmHeight;
        for (int row = 0; row < rows; ++row) {
            std::uint8_t* pixel = bits + static_cast<std::size_t>(row) * description.bmWidthBytes;
            for (int column = 0; column < description.bmWidth; ++column, pixel += 4) {
                const unsigned alpha = pixel[3];
                for (int channel = 0; channel < 3; ++channel)
                    pixel[channel] = static_cast<std::uint8_t>(pixel[channel] * alpha / 255);
            }
        }
    }
    WriteOptionalFlag(hasAlpha, true);
    return bitmap;
}

HBITMAP ConvertTo32BitDIB(HBITMAP bitmap) {
    BITMAP description{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof(description), &description) == 0 ||
        description.bmBitsPixel != 24 || description.bmWidth <= 0 || description.bmHeight <= 0)
        return bitmap;
    HBITMAP converted = CreateDIB({description.bmWidth, description.bmHeight}, 32);
    if (converted == nullptr)
        return bitmap;
    HDC source = CreateCompatibleDC(nullptr);
    HDC destination = CreateCompatibleDC(nullptr);
    bool copied = false;
    if (source != nullptr && destination != nullptr) {
        HGDIOBJ previousSource = SelectObject(source, bitmap);
        HGDIOBJ previousDestination = SelectObject(destination, converted);
        copied = BitBlt(destination, 0, 0, description.bmWidth, description.bmHeight, source, 0, 0, SRCCOPY) != FALSE;
        SelectObject(source, previousSource);
        SelectObject(destination, previousDestination);
    }
    if (source != nullptr)
        DeleteDC(source);
    if (destination != nullptr)
        DeleteDC(destination);
    if (!copied) {
        DeleteObject(converted);
        return bitmap;
    }
    DeleteObject(bitmap);
    auto* pixels = static_cast<std::uint32_t*>(GetBitmapBits(converted));
    const std::size_t count = static_cast<std::size_t>(description.bmWidth) * description.bmHeight;
    for (std::size_t index = 0; index < count; ++index)
        pixels[index] |= 0xFF000000u;
    return converted;
}

} // namespace Orvik::Graphics
