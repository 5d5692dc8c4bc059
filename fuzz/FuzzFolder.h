// The fuzz targets' folders of their own: made once per process, in a memory file system where
// there is one, and removed at exit.
#pragma once

#include "FuzzCheck.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace OrvikFuzz {

// Where the folders go: $TMPDIR when it is set, else the memory file system /dev/shm when there is
// one, else /tmp. Targets rewrite a file in every run, and on a disk file system closing a file
// that was emptied and written again writes its data back at once: that took two thirds of a
// PluginFiles run.
inline std::string FuzzFolderBase() {
    if (const char* folder = std::getenv("TMPDIR"); folder != nullptr && *folder != '\0')
        return folder;
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored) && access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

// Makes the folder "<base>/<name>-XXXXXX" of this process, which goes at exit with everything in it.
inline std::string MakeFuzzFolder(const char* name) {
    std::string pattern = FuzzFolderBase() + "/" + name + "-XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr, "a temporary folder is made");
    static std::mutex mutex;
    static std::vector<std::string>* made = nullptr;
    const std::lock_guard<std::mutex> lock(mutex);
    if (made == nullptr) {
        made = new std::vector<std::string>();
        std::atexit([] {
            for (const std::string& folder : *made) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    }
    made->push_back(pattern);
    return pattern;
}

} // namespace OrvikFuzz
