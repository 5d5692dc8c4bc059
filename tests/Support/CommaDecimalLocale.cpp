// Test helper: a comma-decimal numeric locale for the duration of a test.
#include "Support/CommaDecimalLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace OrvikTest {

namespace {

constexpr const char* kLocaleName = "de_DE.UTF-8";

bool FormatsWithComma() {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return std::strcmp(text, "0,5") == 0;
}

// Compiling the locale takes seconds, so the first test that needs it leaves it in a folder under
// the temporary folder that later tests reuse. It is built in a private folder and renamed into
// place, so tests running in parallel never see half of it.
std::string GeneratedLocaleFolder() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    const std::filesystem::path shared = temporary / "orvik-test-comma-locale-1";
    std::error_code error;
    if (std::filesystem::exists(shared / kLocaleName, error))
        return shared.string();

    std::string pattern = (temporary / "orvik-test-locale-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    const std::string command = "localedef -i de_DE -f UTF-8 '" + pattern + "/" + kLocaleName + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::filesystem::remove_all(pattern, error);
        return {};
    }
    std::filesystem::rename(pattern, shared, error);
    if (error) // another test got there first
        std::filesystem::remove_all(pattern, error);
    return shared.string();
}

} // namespace

CCommaDecimalLocale::CCommaDecimalLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    m_previous = current != nullptr ? current : "C";
    if (std::setlocale(LC_NUMERIC, kLocaleName) == nullptr) {
        const std::string folder = GeneratedLocaleFolder();
        if (!folder.empty()) {
            setenv("LOCPATH", folder.c_str(), 1);
            m_setLocalePath = true;
            std::setlocale(LC_NUMERIC, kLocaleName);
        }
    }
    m_active = FormatsWithComma();
}

CCommaDecimalLocale::~CCommaDecimalLocale() {
    std::setlocale(LC_NUMERIC, m_previous.c_str());
    if (m_setLocalePath)
        unsetenv("LOCPATH");
}

} // namespace OrvikTest
