// Test helper: a comma-decimal numeric locale for the duration of a test.
#include "Support/CommaDecimalLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace OrvikTest {

namespace {

constexpr const char* kLocaleName = "de_DE.UTF-8";

bool FormatsWithComma() {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return std::strcmp(text, "0,5") == 0;
}

} // namespace

CCommaDecimalLocale::CCommaDecimalLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    m_previous = current != nullptr ? current : "C";
    if (std::setlocale(LC_NUMERIC, kLocaleName) == nullptr) {
        // Not installed: compile it from the locale sources into a private folder.
        char pattern[] = "/tmp/orvik-locale-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            m_generatedFolder = pattern;
            const std::string command = "localedef -i de_DE -f UTF-8 '" + m_generatedFolder + "/" + kLocaleName +
                                        "' >/dev/null 2>&1";
            if (std::system(command.c_str()) == 0) {
                setenv("LOCPATH", m_generatedFolder.c_str(), 1);
                std::setlocale(LC_NUMERIC, kLocaleName);
            }
        }
    }
    m_active = FormatsWithComma();
}

CCommaDecimalLocale::~CCommaDecimalLocale() {
    std::setlocale(LC_NUMERIC, m_previous.c_str());
    if (!m_generatedFolder.empty()) {
        unsetenv("LOCPATH");
        std::error_code ignored;
        std::filesystem::remove_all(m_generatedFolder, ignored);
    }
}

} // namespace OrvikTest
