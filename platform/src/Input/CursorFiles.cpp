// The cursor-file reader: a 6-byte header, 16-byte directory entries, and a bitmap image (an info
// header, a palette for 1, 4 and 8 bits, the colour mask and the transparency mask) inside the file.
// Skins bring their own cursor files, so every size and offset is checked against the file.
#include "CursorFiles.h"

#include <cstdint>
#include <cstring>

namespace Platform::Internal {

namespace {

constexpr std::size_t HeaderSize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::uint32_t InfoHeaderSize = 40;
// The platform draws cursors up to 256 pixels a side; larger ones are no cursor.
constexpr std::int32_t MaxSide = 256;

std::uint16_t Word(const BYTE* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
std::uint32_t Dword(const BYTE* at) {
    return static_cast<std::uint32_t>(Word(at)) | (static_cast<std::uint32_t>(Word(at + 2)) << 16);
}

// The bytes of one row of `width` pixels of `bits` bits, padded to four bytes.
std::uint64_t Stride(std::uint64_t width, std::uint64_t bits) { return (width * bits + 31) / 32 * 4; }

} // namespace

std::optional<SCursorImage> ReadCursorImage(const BYTE* data, std::size_t size) {
    if (data == nullptr || size < HeaderSize + EntrySize)
        return std::nullopt;
    if (Word(data) != 0 || Word(data + 2) != 2 || Word(data + 4) == 0)
        return std::nullopt;
    const BYTE* entry = data + HeaderSize;
    const POINT hotSpot{Word(entry + 4), Word(entry + 6)};
    const std::uint64_t imageSize = Dword(entry + 8);
    const std::uint64_t imageOffset = Dword(entry + 12);
    if (imageOffset < HeaderSize + EntrySize || imageOffset + imageSize > size || imageSize < InfoHeaderSize)
        return std::nullopt;
    const BYTE* image = data + imageOffset;
    static constexpr BYTE pngSignature[] = {0x89, 'P', 'N', 'G'};
    if (std::memcmp(image, pngSignature, sizeof pngSignature) == 0)
        return std::nullopt; // PNG-compressed images are not read here
    const std::uint32_t infoSize = Dword(image);
    const auto width = static_cast<std::int32_t>(Dword(image + 4));
    const auto height = static_cast<std::int32_t>(Dword(image + 8));
    const std::uint16_t planes = Word(image + 12);
    const std::uint16_t bits = Word(image + 14);
    const std::uint32_t compression = Dword(image + 16);
    const std::uint32_t coloursUsed = Dword(image + 32);
    if (infoSize < InfoHeaderSize || infoSize > imageSize || width <= 0 || width > MaxSide || height != 2 * width ||
        planes != 1 || compression != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;
    std::uint64_t paletteEntries = 0;
    if (bits <= 8) {
        paletteEntries = coloursUsed == 0 ? (std::uint64_t{1} << bits) : coloursUsed;
        if (paletteEntries > (std::uint64_t{1} << bits))
            return std::nullopt;
    }
    const std::uint64_t side = static_cast<std::uint64_t>(width);
    const std::uint64_t needed = infoSize + paletteEntries * 4 + Stride(side, bits) * side + Stride(side, 1) * side;
    if (needed > imageSize)
        return std::nullopt;
    return SCursorImage{width, width, hotSpot};
}

} // namespace Platform::Internal
