// Atomic replacement of a file through a temporary file beside it and a rename.
#include "Orvik/CoreUtilities/AtomicFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvik::CoreUtilities {

namespace {

// How many temporary names to try when one is taken by a file left over from elsewhere.
constexpr int kTemporaryNameAttempts = 16;
// Permissions of a new file before the process's umask applies, as fopen gives them.
constexpr mode_t kNewFileMode = 0666;
// Symbolic links followed before a path counts as a loop, as the kernel does.
constexpr int kMaximumLinks = 40;

// The names of temporary files not yet committed or removed, for a signal handler to unlink. A
// slot is claimed and released through its flag, so the handler never sees half a name.
constexpr int kPendingSlots = 32;
struct SPendingName {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 holds a name
    char path[PATH_MAX];
};
std::array<SPendingName, kPendingSlots> pendingNames;

int RegisterPending(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        int expected = 0;
        if (pendingNames[slot].state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
            std::memcpy(pendingNames[slot].path, path.c_str(), path.size() + 1);
            pendingNames[slot].state.store(2, std::memory_order_release);
            return slot;
        }
    }
    return -1;
}

void ReleasePending(int slot) {
    if (slot >= 0)
        pendingNames[slot].state.store(0, std::memory_order_release);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// `path` with its symbolic links followed (the last one may name a file not yet made); false
// for a loop.
bool FollowLinks(std::string& path) {
    for (int links = 0; links < kMaximumLinks; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return false;
        target.resize(static_cast<std::size_t>(length));
        path = !target.empty() && target[0] == '/' ? target : FolderOf(path) + target;
    }
    errno = ELOOP;
    return false;
}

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

} // namespace

CFileSave::~CFileSave() { Abandon(); }

bool CFileSave::Open(const char* path) {
    Abandon();
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return false;
    }
    struct stat existing {};
    const bool exists = stat(path, &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        m_descriptor = open(path, O_WRONLY | O_CLOEXEC);
        m_direct = m_descriptor >= 0;
        m_writtenPath = path;
        return m_direct;
    }
    m_targetPath = path;
    if (!FollowLinks(m_targetPath))
        return false;
    m_descriptor = CreateTemporaryFile(m_targetPath, m_writtenPath);
    if (m_descriptor < 0)
        return false;
    m_slot = RegisterPending(m_writtenPath);
    if (exists && fchmod(m_descriptor, existing.st_mode & 07777) != 0) {
        Abandon();
        return false;
    }
    return true;
}

bool CFileSave::Commit() {
    if (m_descriptor < 0)
        return false;
    if (m_direct) {
        const bool closed = close(m_descriptor) == 0;
        m_descriptor = -1;
        return closed;
    }
    // The content must be on the disk before the rename makes it the file, or a crash could leave
    // an empty file under the old name.
    bool ok = fsync(m_descriptor) == 0;
    ok = close(m_descriptor) == 0 && ok;
    m_descriptor = -1;
    ok = ok && std::rename(m_writtenPath.c_str(), m_targetPath.c_str()) == 0;
    if (!ok)
        unlink(m_writtenPath.c_str());
    ReleasePending(m_slot);
    m_slot = -1;
    return ok;
}

void CFileSave::Abandon() {
    if (m_descriptor >= 0)
        close(m_descriptor);
    if (m_descriptor >= 0 && !m_direct)
        unlink(m_writtenPath.c_str());
    ReleasePending(m_slot);
    m_slot = -1;
    m_descriptor = -1;
    m_direct = false;
}

void RemovePendingTemporaryFiles() {
    for (SPendingName& pending : pendingNames) {
        if (pending.state.load(std::memory_order_acquire) == 2)
            unlink(pending.path);
    }
}

bool WriteAllBytes(int descriptor, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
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

bool WriteFileAtomically(const char* path, const void* data, std::size_t size) {
    if (data == nullptr && size > 0)
        return false;
    CFileSave save;
    return save.Open(path) && WriteAllBytes(save.GetDescriptor(), data, size) && save.Commit();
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
