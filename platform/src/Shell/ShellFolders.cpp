// The application data folder and folder creation of the shell.
#include "PlatformInternal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Finds the per-user application data folder and creates folder paths one component at a time,
// turning errno results into Win32 codes. SHGetFolderPathA asks ApplicationDataFolder for the
// path, which tries an environment override, then the XDG setting, then the home folder, and with
// the create flag hands it to CreateFolderTree. SHCreateDirectoryExA goes to CreateFolderTree
// directly. An empty string means that no folder was found, and nothing is remembered between
// calls.
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    // getpwuid_r puts the entry's strings into this buffer, so pw_dir has to be copied into the
    // returned string before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

namespace Platform::Internal {

std::string ApplicationDataFolder() {
    const char* configured = std::getenv("ORVIK_APPDATA_DIR");
    if (configured != nullptr && configured[0] != '\0')
        return WithoutTrailingSeparators(configured);
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return WithoutTrailingSeparators(xdg);
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : WithoutTrailingSeparators(home) + "/.config";
}

LONG CreateFolderTree(const std::string& requested) {
    std::string path = requested;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    if (path.empty() || path[0] != '/')
        return ERROR_BAD_PATHNAME;
    // The limit counts the terminating null, so the longest accepted path has MAX_PATH - 1
    // characters.
    if (path.size() >= static_cast<std::size_t>(MAX_PATH))
        return ERROR_FILENAME_EXCED_RANGE;
    path = WithoutTrailingSeparators(path);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    // Goes from the outermost folder inwards: "/a/b" makes "/a", then "/a/b". In "/a//b" the
    // prefix "/a/" ends in a separator and is passed over.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        // EEXIST is no failure, because parents usually exist and another process may create the
        // same folder meanwhile. A plain file at the last component is caught by the final
        // IsFolder.
        if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return errno == EACCES || errno == EPERM || errno == EROFS ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
        if (end == std::string::npos)
            break;
    }
    return IsFolder(path) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
}

} // namespace Platform::Internal

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR path) {
    if (path == nullptr)
        return E_INVALIDARG;
    path[0] = '\0';
    if ((csidl & ~CSIDL_FLAG_MASK) != CSIDL_APPDATA)
        return E_INVALIDARG;
    const std::string folder = Platform::Internal::ApplicationDataFolder();
    if (folder.empty() || folder.size() >= static_cast<std::size_t>(MAX_PATH))
        return E_FAIL;
    if ((csidl & CSIDL_FLAG_CREATE) != 0) {
        const LONG created = Platform::Internal::CreateFolderTree(folder);
        // A folder that is already there counts as success here, while SHCreateDirectoryExA passes
        // that code on to its caller.
        if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS)
            return HRESULT_FROM_WIN32(created);
    } else if (!IsFolder(folder)) {
        return E_FAIL;
    }
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return S_OK;
}

int SHCreateDirectoryExA(HWND, LPCSTR path, const SECURITY_ATTRIBUTES*) {
    if (path == nullptr)
        return ERROR_BAD_PATHNAME;
    return Platform::Internal::CreateFolderTree(path);
}
