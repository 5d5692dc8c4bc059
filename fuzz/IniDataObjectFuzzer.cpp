// Fuzz target of the INI data object: any bytes loaded as an INI file, read by every reader from
// the top object and from its nested sections, then saved again and reloaded.
#include "FuzzSupport.h"

#include "Orvik/Serialization/IniDataObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace Orvik::Serialization;

// The stores load from a path: the input goes into an in-memory file with a path of its own.
class CMemoryFile {
public:
    CMemoryFile() : m_descriptor(memfd_create("orvik-ini-fuzz", 0)) {
        OrvikFuzz::Check(m_descriptor >= 0, "an in-memory file can be made");
        m_path = "/proc/self/fd/" + std::to_string(m_descriptor);
    }

    const char* Fill(const void* data, std::size_t size) {
        OrvikFuzz::Check(ftruncate(m_descriptor, 0) == 0, "the in-memory file empties");
        OrvikFuzz::Check(pwrite(m_descriptor, data, size, 0) == static_cast<ssize_t>(size), "the in-memory file fills");
        return m_path.c_str();
    }

private:
    int m_descriptor;
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaximumInput = 1 << 20;
    if (size > kMaximumInput)
        return 0;
    static CMemoryFile file;
    CIniDataObject store("top");
    if (!store.LoadFile(file.Fill(data, size)))
        return 0;
    OrvikFuzz::ReadEverything(store);
    const std::string saved = OrvikFuzz::SavedIniText(store);
    CIniDataObject reloaded("top");
    OrvikFuzz::Check(reloaded.LoadFile(file.Fill(saved.data(), saved.size())), "a saved INI document loads");
    OrvikFuzz::ReadEverything(reloaded);
    return 0;
}
