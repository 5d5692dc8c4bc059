// Number text in the classic "C" locale, independent of the process locale.
#include "Orvik/Core/ClassicNumbers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace Orvik::Core {

namespace {

// Built on first use, once, even when two threads ask together; never freed (the locale object
// must outlive every static that formats numbers during unload).
locale_t ClassicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

// Switches the calling thread (only) to the classic locale for the length of a scope.
class CThreadClassicLocale {
public:
    CThreadClassicLocale() : m_previous(uselocale(ClassicLocale())) {}
    ~CThreadClassicLocale() { uselocale(m_previous); }
    CThreadClassicLocale(const CThreadClassicLocale&) = delete;
    CThreadClassicLocale& operator=(const CThreadClassicLocale&) = delete;

private:
    locale_t m_previous;
};

} // namespace

double ParseDoubleClassic(const char* text, char** end) { return strtod_l(text, end, ClassicLocale()); }

int FormatClassicV(char* buffer, std::size_t size, const char* format, std::va_list arguments) {
    CThreadClassicLocale classic;
    return std::vsnprintf(buffer, size, format, arguments);
}

int FormatClassic(char* buffer, std::size_t size, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int result = FormatClassicV(buffer, size, format, arguments);
    va_end(arguments);
    return result;
}

} // namespace Orvik::Core
