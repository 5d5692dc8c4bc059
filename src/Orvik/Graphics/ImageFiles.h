// Loading skin pictures from PNG and BMP files into 32-bit DIB sections whose colours are already
// premultiplied by their alpha, so that every later draw is one blend or copy without conversion.
#pragma once

#include "Platform/Win32.h"

#include <cstdint>

namespace Orvik::Graphics {

class ISharedImage;

// The largest picture a file may give: width x height x 4 bytes at most 256 MiB (8192 x 8192 fits).
constexpr std::int64_t kMaxImageFileBytes = std::int64_t{256} << 20;

// Null for a null or empty path (the flag is not written). The extension (from the last '.' of the
// whole path on) picks the reader: ".png" in any case reads PNG, anything else BMP. `hasAlpha`, when
// given, tells whether any pixel is less than opaque.
HBITMAP LoadImageFile(const char* path, bool* hasAlpha);
// The same as a new image owning the handle; null when nothing was loaded.
ISharedImage* LoadSharedImage(const char* path, bool* hasAlpha);

// A PNG file as a bottom-up 32-bit DIB of premultiplied pixels; null for a missing, corrupt or
// oversized file (nothing is left behind).
HBITMAP LoadPNGFile(const char* path, bool* hasAlpha);
// A BMP file: 24 bits become 32 bits with alpha 255; a 32-bit file is premultiplied in place and
// counts as having alpha (even when all of it is 255, and an alpha of 0 everywhere makes it fully
// transparent); paletted and 16-bit files stay at their depth.
HBITMAP LoadBitmapFile(const char* path, bool* hasAlpha);
// A 24-bit bitmap of positive size becomes a new 32-bit DIB with alpha 255 (the old one deleted);
// any other handle, or a 24-bit one whose copy cannot be made, comes back unchanged.
HBITMAP ConvertTo32BitDIB(HBITMAP bitmap);

// Writes an optional flag of the loaders and the picture caches: nothing when the caller passed
// none.
inline void WriteOptionalFlag(bool* flag, bool value) {
    if (flag != nullptr)
        *flag = value;
}

} // namespace Orvik::Graphics
