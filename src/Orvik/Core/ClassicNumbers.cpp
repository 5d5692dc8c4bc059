// Number text in the classic "C" locale, independent of the process locale.
#include "Orvik/Core/ClassicNumbers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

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

namespace {

bool IsClassicSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the decimal number at the start of `text`, white space included; 0 when there is none.
std::size_t DecimalNumberLength(const char* text) {
    const char* p = text;
    while (IsClassicSpace(*p))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* mantissa = p;
    while (IsDigit(*p))
        ++p;
    bool hasDigits = p != mantissa;
    if (*p == '.') {
        const char* fraction = ++p;
        while (IsDigit(*p))
            ++p;
        hasDigits = hasDigits || p != fraction;
    }
    if (!hasDigits)
        return 0;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (IsDigit(*exponent)) {
            p = exponent;
            while (IsDigit(*p))
                ++p;
        }
    }
    return static_cast<std::size_t>(p - text);
}

} // namespace

double ParseDecimalClassic(const char* text, const char** end) {
    const std::size_t length = text != nullptr ? DecimalNumberLength(text) : 0;
    if (end != nullptr)
        *end = text != nullptr ? text + length : nullptr;
    if (length == 0)
        return 0.0;
    // strtod would read on past the decimal syntax ("0x1p3", "1e5" is fine but "infinity" is not
    // ours), so it sees only the span that was accepted.
    const std::string number(text, length);
    return strtod_l(number.c_str(), nullptr, ClassicLocale());
}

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
