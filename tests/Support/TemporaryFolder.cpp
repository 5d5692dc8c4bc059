// Test helper: a fresh temporary folder per use.
#include "Support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace OrvikTest {

// Has mkdtemp turn the pattern's X's into a unique name and create that folder, which the
// destructor deletes with everything in it.
CTemporaryFolder::CTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvik-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = buffer.data();
}

CTemporaryFolder::~CTemporaryFolder() {
    // With an error_code, remove_all reports a file system failure there instead of throwing out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace OrvikTest
