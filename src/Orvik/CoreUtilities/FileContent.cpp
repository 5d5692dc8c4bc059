// Reading a whole file into memory.
#include "Orvik/CoreUtilities/FileContent.h"

#include <cstdio>

#include <sys/stat.h>

namespace Orvik::CoreUtilities {

// Appends chunk by chunk while the running total stays within the bound, so a failure part-way
// leaves the chunks already read in content.
bool ReadWholeFile(const char* path, std::string& content, std::size_t maximumBytes) {
    if (path == nullptr)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    struct stat status {};
    // Only a regular file's st_size is compared; other kinds rely on the running total.
    bool ok = fstat(fileno(file), &status) == 0 &&
              !(S_ISREG(status.st_mode) && static_cast<unsigned long long>(status.st_size) > maximumBytes);
    char chunk[65536];
    std::size_t count = 0;
    std::size_t total = 0;
    while (ok && (count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        total += count;
        ok = total <= maximumBytes;
        if (ok)
            content.append(chunk, count);
    }
    // fread returns 0 at the end and on an error alike; ferror tells them apart.
    ok = ok && std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace Orvik::CoreUtilities
