// The open-hand cursor: a cursor file built at compile time from the picture below and kept in the
// module's read-only data, turned into a cursor handle through a temporary file that nobody else
// can slip a link or another file under.
#include "Orvik/GUI/Cursor.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Orvik::GUI::Private {

namespace {

constexpr int kSide = 32;
constexpr int kHotSpot = 15;
constexpr std::size_t kHeaderSize = 6 + 16;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPaletteSize = 2 * 4;
constexpr std::size_t kMaskSize = kSide / 8 * kSide;
constexpr std::size_t kImageSize = kInfoHeaderSize + kPaletteSize + 2 * kMaskSize;

// Top row first. 'X' black outline, 'o' white, ' ' transparent.
constexpr const char* kOpenHandPicture[kSide] = {
    "                                ", //
    "                                ", //
    "                                ", //
    "              X                 ", //
    "             XoX  X             ", //
    "          X  XoX XoX            ", //
    "         XoX XoX XoX  X         ", //
    "         XoX XoX XoX XoX        ", //
    "         XoX XoX XoX XoX        ", //
    "         XoX XoX XoX XoX        ", //
    "      X  XoX XoX XoX XoX        ", //
    "     XoX XoX XoX XoX XoX        ", //
    "     XoX XoX XoX XoX XoX        ", //
    "      XoXXooXoooXoooXooX        ", //
    "       XoooooooooooooooX        ", //
    "        XooooooooooooooX        ", //
    "        XooooooooooooooX        ", //
    "         XoooooooooooooX        ", //
    "         XoooooooooooooX        ", //
    "         XoooooooooooooX        ", //
    "          XoooooooooooX         ", //
    "          XoooooooooooX         ", //
    "          XoooooooooooX         ", //
    "          XXXXXXXXXXXXX         ", //
    "                                ", //
    "                                ", //
    "                                ", //
    "                                ", //
    "                                ", //
    "                                ", //
    "                                ", //
    "                                ", //
};

constexpr void PutWord(std::array<BYTE, kOpenHandCursorFileSize>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<BYTE>(value & 0xFF);
    bytes[at + 1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

constexpr void PutDword(std::array<BYTE, kOpenHandCursorFileSize>& bytes, std::size_t at, std::uint32_t value) {
    PutWord(bytes, at, value & 0xFFFF);
    PutWord(bytes, at + 2, value >> 16);
}

// Header (reserved 0, type 2, one image), the directory entry (32 x 32, no colour count, hot spot,
// image size and offset), the info header (32 x 64 for both masks, 1 plane, 1 bit), the palette
// (black, white), the colour mask and the transparency mask (bottom row first, a set bit of the
// colour mask is white, a set bit of the transparency mask shows what is behind), 2 further bytes.
constexpr std::array<BYTE, kOpenHandCursorFileSize> BuildOpenHandCursorFile() {
    std::array<BYTE, kOpenHandCursorFileSize> bytes{};
    PutWord(bytes, 2, 2);
    PutWord(bytes, 4, 1);
    bytes[6] = kSide;
    bytes[7] = kSide;
    PutWord(bytes, 10, kHotSpot);
    PutWord(bytes, 12, kHotSpot);
    PutDword(bytes, 14, kImageSize);
    PutDword(bytes, 18, kHeaderSize);
    std::size_t info = kHeaderSize;
    PutDword(bytes, info, kInfoHeaderSize);
    PutDword(bytes, info + 4, kSide);
    PutDword(bytes, info + 8, 2 * kSide);
    PutWord(bytes, info + 12, 1);
    PutWord(bytes, info + 14, 1);
    const std::size_t palette = info + kInfoHeaderSize;
    PutDword(bytes, palette + 4, 0xFFFFFF);
    const std::size_t colourMask = palette + kPaletteSize;
    const std::size_t transparencyMask = colourMask + kMaskSize;
    for (int row = 0; row < kSide; ++row) {
        const char* line = kOpenHandPicture[kSide - 1 - row];
        for (int column = 0; column < kSide; ++column) {
            const std::size_t at = static_cast<std::size_t>(row * kSide / 8 + column / 8);
            const BYTE bit = static_cast<BYTE>(0x80 >> (column % 8));
            if (line[column] == 'o')
                bytes[colourMask + at] |= bit;
            else if (line[column] == ' ')
                bytes[transparencyMask + at] |= bit;
        }
    }
    return bytes;
}

constexpr std::array<BYTE, kOpenHandCursorFileSize> kOpenHandCursorFile = BuildOpenHandCursorFile();
static_assert(kHeaderSize + kImageSize + 2 == kOpenHandCursorFileSize);

// Writes the cursor file into the file GetTempFileNameA has just made. The file is opened without
// creating it and without following a link, and must still be a regular file: a name replaced or
// removed in between gives false.
bool WriteIntoTemporaryFile(const char* name) {
    const int file = open(name, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status {};
    bool written = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    std::size_t done = 0;
    while (written && done < kOpenHandCursorFile.size()) {
        const ssize_t count = write(file, kOpenHandCursorFile.data() + done, kOpenHandCursorFile.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        if (written)
            done += static_cast<std::size_t>(count);
    }
    return close(file) == 0 && written;
}

} // namespace

const BYTE* GetOpenHandCursorFile() { return kOpenHandCursorFile.data(); }

HCURSOR LoadCursorThroughTemporaryFile(const char* temporaryFileName) {
    HCURSOR cursor = WriteIntoTemporaryFile(temporaryFileName) ? LoadCursorFromFileA(temporaryFileName) : nullptr;
    DeleteFileA(temporaryFileName);
    return cursor;
}

HCURSOR MakeOpenHandCursor() {
    const DWORD length = GetTempPathA(0, nullptr);
    if (length == 0)
        return nullptr;
    std::vector<char> folder(length + 1, '\0');
    if (GetTempPathA(static_cast<DWORD>(folder.size()), folder.data()) == 0)
        return nullptr;
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(folder.data(), "CUR", 0, name) == 0)
        return nullptr;
    return LoadCursorThroughTemporaryFile(name);
}

} // namespace Orvik::GUI::Private
