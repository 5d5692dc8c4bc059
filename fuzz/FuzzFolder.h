// The fuzz targets' folders of their own, made once per process under the temporary folder and
// removed at exit, and the one way to write a file there in every run.
#pragma once

#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace OrvikFuzz {

// Where the folders go: $TMPDIR when it is set, else /tmp.
inline std::string FuzzFolderBase() {
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
    return folder.empty() ? std::string("/tmp") : folder.string();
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

// Writes a file a target rewrites in every run as a new file: on a disk file system, closing a file
// that was emptied and written again writes its data back to the disk at once (which took two
// thirds of a PluginFiles run), while a new file's data stays in memory. A file system without
// that rule loses nothing by it.
inline void WriteFuzzFile(const std::string& path, const void* data, std::size_t size) {
    unlink(path.c_str());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "a fuzz file opens for writing");
    Check(size == 0 || std::fwrite(data, 1, size, file) == size, "a fuzz file is written");
    Check(std::fclose(file) == 0, "a fuzz file closes");
}

inline void WriteFuzzFile(const std::string& path, const std::string& content) {
    WriteFuzzFile(path, content.data(), content.size());
}

} // namespace OrvikFuzz
