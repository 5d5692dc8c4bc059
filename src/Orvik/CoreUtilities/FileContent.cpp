// Reading a whole file into memory.
#include "Orvik/CoreUtilities/FileContent.h"

#include <cstdio>

namespace Orvik::CoreUtilities {

bool ReadWholeFile(const char* path, std::string& content) {
    if (path == nullptr)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char chunk[65536];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        content.append(chunk, count);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace Orvik::CoreUtilities
