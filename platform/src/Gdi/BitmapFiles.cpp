// The BMP reader behind LoadImageA: every header size, 1 to 32 bits, colour tables and bit fields,
// bottom-up and top-down files. Every size and offset is checked against the file before a byte is
// read, so a damaged file gives null and no partial image.
#include "GdiObjects.h"
#include "Input/CursorFiles.h"
#include "PlatformInternal.h"

#include "Platform/Desktop.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

using namespace Platform::Internal;

namespace {

// The information header starts right after these 14 bytes. The file header's last field, at
// offset 10, tells where the pixels begin.
constexpr std::size_t FileHeaderSize = 14;
// Files larger than this are refused without being read.
constexpr std::uintmax_t MaxFileSize = 1ULL << 31;

// A view of the file's bytes that does not own them, so the buffer must outlive it. Numbers are
// put together byte by byte in little-endian order, which makes unaligned offsets harmless.
class CBytes {
public:
    CBytes(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
    // Subtracting avoids the overflow that offset + count could have. With 100 bytes and offset
    // 90, a count of 10 passes and 11 does not; offset 101 fails before the subtraction could wrap
    // around.
    bool Has(unsigned long long offset, unsigned long long count) const {
        return offset <= m_size && count <= m_size - offset;
    }
    // Callers check with Has first.
    DWORD U32(std::size_t offset) const {
        return static_cast<DWORD>(m_data[offset]) | (static_cast<DWORD>(m_data[offset + 1]) << 8) |
               (static_cast<DWORD>(m_data[offset + 2]) << 16) | (static_cast<DWORD>(m_data[offset + 3]) << 24);
    }
    WORD U16(std::size_t offset) const { return static_cast<WORD>(m_data[offset] | (m_data[offset + 1] << 8)); }
    const BYTE* At(std::size_t offset) const { return m_data + offset; }

private:
    const BYTE* m_data;
    std::size_t m_size;
};

struct SBmpHeader {
    // Width and height are 64 bits wide so that negating a height of -2147483648 cannot overflow.
    long long width = 0;
    long long height = 0;
    int bitsPerPixel = 0;
    int planes = 0;
    DWORD compression = BI_RGB;
    DWORD colourCount = 0;
    DWORD masks[3]{};
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
};

// Brings the different header layouts into one SBmpHeader. It checks just that the fields lie
// inside the file; whether their values make sense is decided by ReadBitmap.
bool ReadHeader(const CBytes& file, SBmpHeader& header) {
    // Eighteen bytes reach to the end of the header's own size field, which the next step reads.
    if (!file.Has(0, FileHeaderSize + 4) || file.U16(0) != 0x4D42) // "BM"
        return false;
    const DWORD size = file.U32(FileHeaderSize);
    if (size != 12 && size != 40 && size != 52 && size != 56 && size != 108 && size != 124)
        return false;
    if (!file.Has(FileHeaderSize, size))
        return false;
    const std::size_t at = FileHeaderSize;
    header.paletteOffset = at + size;
    // The oldest header has unsigned 16-bit dimensions, so such a file is never top-down. It has
    // no compression field and keeps the BI_RGB default, and its colour entries take 3 bytes
    // instead of 4.
    if (size == 12) {
        header.width = file.U16(at + 4);
        header.height = file.U16(at + 6);
        header.planes = file.U16(at + 8);
        header.bitsPerPixel = file.U16(at + 10);
        header.paletteEntrySize = 3;
        return true;
    }
    // The casts restore the sign: a negative height marks a file whose rows run from top to
    // bottom.
    header.width = static_cast<LONG>(file.U32(at + 4));
    header.height = static_cast<LONG>(file.U32(at + 8));
    header.planes = file.U16(at + 12);
    header.bitsPerPixel = file.U16(at + 14);
    header.compression = file.U32(at + 16);
    header.colourCount = file.U32(at + 32);
    if (header.compression == BI_BITFIELDS) {
        // Later headers hold the masks; after the first one they follow it.
        std::size_t masks = at + 40;
        // In both cases the masks start at offset 54. With the 40-byte header they are extra data,
        // so they need their own size check and push the colour table from 54 to 66. Larger
        // headers have already been checked in full.
        if (size == 40) {
            if (!file.Has(masks, 12))
                return false;
            header.paletteOffset += 12;
        }
        for (int index = 0; index < 3; ++index)
            header.masks[index] = file.U32(masks + static_cast<std::size_t>(index) * 4);
    }
    return true;
}

// Checks the whole layout first, then copies the rows into a surface of the file's own format, and
// converts that to 32 bits unless a DIB section was asked for.
HBITMAP ReadBitmap(const BYTE* data, std::size_t size, bool dibSection) {
    const CBytes file(data, size);
    SBmpHeader header;
    if (!ReadHeader(file, header))
        return nullptr;
    const bool topDown = header.height < 0;
    const long long height = topDown ? -header.height : header.height;
    const long long width = header.width;
    // Each side is limited before the two are multiplied, so the product cannot overflow.
    if (header.planes != 1 || width <= 0 || height <= 0 || width > MaxSurfacePixels || height > MaxSurfacePixels ||
        width * height > MaxSurfacePixels)
        return nullptr;
    const int bits = header.bitsPerPixel;
    if (header.compression == BI_BITFIELDS ? bits != 16 && bits != 32 : header.compression != BI_RGB)
        return nullptr;

    std::vector<RGBQUAD> colours;
    if (bits <= 8) {
        // A count of 0 means a full table, 256 entries at 8 bits. More entries than the depth can
        // address are refused.
        const unsigned long long entries = header.colourCount != 0 ? header.colourCount : 1ULL << bits;
        if (entries > (1ULL << bits) || !file.Has(header.paletteOffset, entries * header.paletteEntrySize))
            return nullptr;
        for (unsigned long long index = 0; index < entries; ++index) {
            const BYTE* entry = file.At(header.paletteOffset + index * header.paletteEntrySize);
            colours.push_back(RGBQUAD{entry[0], entry[1], entry[2], 0});
        }
    }

    const unsigned long long pixelOffset = file.U32(10);
    // Rows are padded to 4 bytes, but the last one may end without its padding. A row of 3 pixels
    // at 24 bits has 9 bytes of data and a stride of 12, so two rows need 12 + 9 = 21 bytes.
    const unsigned long long stride = (static_cast<unsigned long long>(width) * bits + 31) / 32 * 4;
    const unsigned long long lastRow = (static_cast<unsigned long long>(width) * bits + 7) / 8;
    if (pixelOffset < header.paletteOffset || !file.Has(pixelOffset, stride * (height - 1) + lastRow))
        return nullptr;

    auto surface = CreateSurface(width, height, bits, true, 4);
    if (surface == nullptr ||
        !SetSurfaceFormat(*surface, header.compression, header.masks, colours.data(), colours.size()))
        return nullptr;
    for (long long row = 0; row < height; ++row) {
        // y counts from the top of the image. In a bottom-up file of 4 rows, the first stored row
        // is y = 3.
        const int y = static_cast<int>(topDown ? row : height - 1 - row);
        // Copies the data without the padding, which for the last row may lie beyond the end of
        // the file.
        std::memcpy(surface->Row(y), file.At(static_cast<std::size_t>(pixelOffset + stride * row)),
                    static_cast<std::size_t>(lastRow));
    }

    // Describes the bitmap as it is now held, not as it was in the file: the height is positive
    // even for a top-down file.
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = static_cast<LONG>(width);
    info.biHeight = static_cast<LONG>(height);
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bits);
    info.biCompression = header.compression;
    info.biClrUsed = static_cast<DWORD>(colours.size());
    if (!dibSection) {
        // A device-dependent bitmap of the screen's depth.
        auto converted = CreateSurface(width, height, 32, false, 2);
        if (converted == nullptr)
            return nullptr;
        // Pixels pass through the common Pixel format one row at a time, so any source depth and
        // palette can be turned into 32 bits.
        for (int row = 0; row < surface->height; ++row) {
            std::vector<Pixel> pixels(static_cast<std::size_t>(surface->width));
            ReadRow(*surface, 0, row, surface->width, pixels.data());
            WriteRow(*converted, 0, row, surface->width, pixels.data());
        }
        surface = std::move(converted);
    }
    // The GDI lock is taken just for adding the finished bitmap; checking and copying run without
    // it.
    auto lock = LockGdi();
    return AddBitmapLocked(std::move(surface), dibSection, info);
}

} // namespace

// Asks for a DIB section, so the bitmap keeps the file's depth and colour table.
HBITMAP Platform::Testing::ReadBitmapFile(const void* data, std::size_t size) {
    return data == nullptr ? nullptr : ReadBitmap(static_cast<const BYTE*>(data), size, true);
}

// The module handle and the requested size are ignored, so a bitmap keeps the size it has in the
// file.
HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT flags) {
    // Images come from files only; there are no resources to load them from.
    if (name != nullptr && type == IMAGE_CURSOR && (flags & LR_LOADFROMFILE) != 0)
        return Platform::Internal::LoadCursorImage(name);
    if (name == nullptr || type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<BYTE> bytes;
    if (!Platform::Internal::ReadWholeFile(name, MaxFileSize, bytes))
        return nullptr;
    HBITMAP bitmap = ReadBitmap(bytes.data(), bytes.size(), (flags & LR_CREATEDIBSECTION) != 0);
    // The file could be read but gave no bitmap; whichever check refused it, the caller sees the
    // same error.
    if (bitmap == nullptr)
        SetLastError(ERROR_INVALID_DATA);
    return bitmap;
}
