// Whole-file reads for the readers of stored images (bitmaps, cursors), with a bound on the size.
#include "PlatformInternal.h"

#include <fstream>

bool Platform::Internal::ReadWholeFile(const char* path, std::size_t maxSize, std::vector<BYTE>& bytes) {
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    if (!stream) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    const std::streamoff size = stream.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > maxSize) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), 0);
    stream.seekg(0);
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), size)) {
        SetLastError(ERROR_READ_FAULT);
        return false;
    }
    return true;
}
