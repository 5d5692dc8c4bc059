// What the process has mapped, read from /proc/self/maps.
#include "Support/MappedFiles.h"

#include <fstream>

namespace OrvikTest {

bool IsFileMapped(const std::string& prefix) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

} // namespace OrvikTest
