// Saved-state files of the host.
#include "StateFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace SondrelHost {

namespace {

// A saved state is a few kilobytes; anything this large is not one.
constexpr long long kMaxStateFileBytes = 64LL << 20;
// The persistence version block: 12 UTF-16 characters.
constexpr std::size_t kVersionBlockBytes = 24;
// Together with the version block this puts the start of the body at byte 28.
constexpr std::size_t kLengthFieldBytes = 4;

} // namespace

// Zero means no error was recorded, and strerror would describe it as a success.
std::string SystemReason(int error) { return error != 0 ? std::strerror(error) : "unknown reason"; }

bool ReadStateFile(const std::string& path, std::vector<BYTE>& bytes, std::string& error) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        error = "cannot read '" + path + "': " + SystemReason(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "'" + path + "' is a folder, not a saved state";
        return false;
    }
    // Refuses an oversized file before any of it is read; the limit itself is still accepted.
    if (status.st_size > kMaxStateFileBytes) {
        error = "'" + path + "' is not a saved state";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read '" + path + "': " + SystemReason(errno);
        return false;
    }
    // Cleared only once the file is open, so the earlier failures leave the caller's bytes alone.
    // Later ones can leave a partial read in them, so they count only when the result is true.
    bytes.clear();
    BYTE chunk[65536];
    for (;;) {
        const std::size_t read = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + read);
        // A short read means the end or an error, told apart below. The size is checked again
        // because stat may not give the amount that can be read, as with a pipe or a growing file.
        if (read < sizeof chunk || bytes.size() > static_cast<std::size_t>(kMaxStateFileBytes))
            break;
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    const int reason = errno;
    std::fclose(file);
    if (failed) {
        error = "cannot read '" + path + "': " + SystemReason(reason);
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(kMaxStateFileBytes)) {
        error = "'" + path + "' is not a saved state";
        return false;
    }
    if (bytes.empty()) {
        error = "'" + path + "' is empty";
        return false;
    }
    return true;
}

std::string TruncatedStateWarning(const std::string& path, const std::vector<BYTE>& bytes) {
    // Too short to hold a length field, so there is no announced size to compare and no warning.
    if (bytes.size() < kVersionBlockBytes + kLengthFieldBytes)
        return {};
    std::uint32_t announced = 0;
    // Built byte by byte, lowest first, so the result does not depend on the machine's byte order:
    // 00 10 00 00 reads as 4096.
    for (std::size_t i = 0; i < kLengthFieldBytes; ++i)
        announced |= static_cast<std::uint32_t>(bytes[kVersionBlockBytes + i]) << (8 * i);
    const std::size_t present = bytes.size() - kVersionBlockBytes - kLengthFieldBytes;
    // Only a shortfall is reported. A file of 100 bytes has a body of 72, so a length of 80 warns,
    // while 72 or less does not.
    if (announced == 0 || present >= announced)
        return {};
    return "'" + path + "' is truncated: its length field announces " + std::to_string(announced) +
           " bytes of settings but only " + std::to_string(present) +
           " follow; the plug-in applied none of them and kept its current settings";
}

} // namespace SondrelHost
