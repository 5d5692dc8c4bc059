// Folder creation, file existence, the application data folder and opening with the associated
// program, over the shell calls of the platform layer.
#include "Orvik/SkinEngine/UIFileFunctions.h"

#include <unistd.h>

namespace Orvik::SkinEngine {

bool CreateFolder(const char* path) {
    const int result = SHCreateDirectoryExA(nullptr, path, nullptr);
    return result == ERROR_SUCCESS || result == ERROR_FILE_EXISTS || result == ERROR_ALREADY_EXISTS;
}

bool FileExists(const char* path) { return path != nullptr && access(path, F_OK) == 0; }

HRESULT GetUserAppDataFolder(char** out) {
    char* folder = new char[MAX_PATH];
    folder[0] = '\0';
    *out = folder;
    // The shell writes at most MAX_PATH characters with the terminator and leaves the empty text
    // when the folder's path is longer.
    const HRESULT result =
        SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
    if (FAILED(result))
        folder[0] = '\0';
    return result;
}

bool ShellOpen(const char* target) {
    const HINSTANCE result = ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace Orvik::SkinEngine
