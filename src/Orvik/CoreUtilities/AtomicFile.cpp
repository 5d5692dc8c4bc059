// Atomic replacement of a file through a temporary file beside it and a rename.
#include "Orvik/CoreUtilities/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvik::CoreUtilities {

namespace {

// How many temporary names to try when one is taken by a file left over from elsewhere.
constexpr int kTemporaryNameAttempts = 16;
// Permissions of a new file before the process's umask applies, as fopen gives them.
constexpr mode_t kNewFileMode = 0666;

// Creates a fresh temporary file beside `path`; its name is returned in `temporaryPath`.
int CreateTemporaryFile(const std::string& path, std::string& temporaryPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporaryPath = path + ".tmp-" + std::to_string(static_cast<long>(getpid())) + "-" +
                        std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
        const int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

bool WriteAll(int descriptor, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const char* path, const void* data, std::size_t size) {
    if (path == nullptr || *path == '\0' || (data == nullptr && size > 0))
        return false;
    const std::string target(path);
    std::string temporaryPath;
    const int descriptor = CreateTemporaryFile(target, temporaryPath);
    if (descriptor < 0)
        return false;

    struct stat existing {};
    bool ok = true;
    if (stat(target.c_str(), &existing) == 0)
        ok = fchmod(descriptor, existing.st_mode & 07777) == 0;
    ok = ok && WriteAll(descriptor, static_cast<const unsigned char*>(data), size);
    // The content must be on the disk before the rename makes it the file, or a crash could leave
    // an empty file under the old name.
    ok = ok && fsync(descriptor) == 0;
    ok = close(descriptor) == 0 && ok;
    ok = ok && std::rename(temporaryPath.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(temporaryPath.c_str());
    return ok;
}

std::string ToCrLfLineEnds(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            result += '\r';
        result += text[i];
    }
    return result;
}

bool WriteTextFileAtomically(const char* path, std::string_view text) {
    const std::string content = ToCrLfLineEnds(text);
    return WriteFileAtomically(path, content.data(), content.size());
}

} // namespace Orvik::CoreUtilities
