// The template formatter: content expansion, the safe value format, SI letters and significant
// digits.
#include "Orvik/DataModel/Objects/ParamValueToText.h"

#include "Orvik/Core/ClassicNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Orvik::DataModel::Objects {

namespace {

constexpr std::string_view kValueToken = "{value}";
// What an unsafe value format prints instead: the float type's own default.
constexpr const char* kFallbackValueFormat = "%.2f";
// The print buffer: a longer number text is cut at one character less.
constexpr std::size_t kPrintBufferSize = 512;
constexpr int kMaxSignificantDigits = 9;
constexpr char kMicroSign = '\xB5'; // one byte, Windows Latin-1

// The SI letters for thousands exponents k = -3 .. 4, with the factor 10^(-3k) in single precision.
struct SSiPrefix {
    char letter;
    float factor;
};
constexpr int kLowestSiExponent = -3;
constexpr int kHighestSiExponent = 4;
constexpr std::array<SSiPrefix, 8> kSiPrefixes = {{{'n', 1e9f},
                                                   {kMicroSign, 1e6f},
                                                   {'m', 1e3f},
                                                   {'\0', 1.0f},
                                                   {'k', 1e-3f},
                                                   {'M', 1e-6f},
                                                   {'G', 1e-9f},
                                                   {'T', 1e-12f}}};

// Scales x into [1, 1000) by a power of a thousand within the table and returns its letter, or
// '\0' when no letter applies (x not positive, NaN, infinite, or already in [1, 1000)). Both the
// decimal exponent and its thousands are rounded down, so values below 1 get the letter that
// brings them into [1, 1000) (0.002 is 2 m), as values above 1 do.
char ApplySiPrefix(float& x) {
    if (!(x > 0.0f) || std::isinf(x))
        return '\0';
    const double decimalExponent = std::floor(std::log10(static_cast<double>(x)));
    const double thousands = std::floor(decimalExponent / 3.0);
    const int k = static_cast<int>(std::clamp(thousands, double{kLowestSiExponent}, double{kHighestSiExponent}));
    const SSiPrefix& prefix = kSiPrefixes[static_cast<std::size_t>(k - kLowestSiExponent)];
    if (prefix.letter != '\0')
        x *= prefix.factor;
    return prefix.letter;
}

bool IsFlag(char c) { return c != '\0' && std::strchr("-+ #0", c) != nullptr; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsFloatConversion(char c) { return c != '\0' && std::strchr("fFeEgGaA", c) != nullptr; }

// A width or precision of up to three digits already fills the print buffer; printf needs time
// in proportion to a larger one (a width of 2000000000 takes about a minute) while the cut text
// could not show more, so a longer field makes the format unsafe.
constexpr int kMaxFieldDigits = 3;

// Skips the decimal digits at p; false when there are more than kMaxFieldDigits of them.
bool SkipDigits(const char*& p) {
    int digits = 0;
    for (; IsDigit(*p); ++p)
        ++digits;
    return digits <= kMaxFieldDigits;
}

// 10^exponent by repeated squaring, in double precision.
double PowerOfTen(int exponent) {
    double result = 1.0;
    double base = 10.0;
    for (unsigned remaining = static_cast<unsigned>(std::abs(exponent)); remaining != 0; remaining >>= 1) {
        if ((remaining & 1u) != 0)
            result *= base;
        base *= base;
    }
    return exponent < 0 ? 1.0 / result : result;
}

} // namespace

float RoundToSignificantDigits(float x, int digits) {
    if (x == 0.0f || std::isnan(x) || std::isinf(x))
        return x;
    if (x < 0.0f)
        return -RoundToSignificantDigits(-x, digits);
    digits = std::clamp(digits, 1, kMaxSignificantDigits);
    const double magnitude = static_cast<double>(x);
    // The number of digits before the decimal point, rounded down: 0.0123 has -1, 1234.5 has 4.
    const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const double scale = PowerOfTen(digits - integerDigits);
    return static_cast<float>(std::floor(magnitude * scale + 0.5) / scale);
}

bool IsSafeValueFormat(const char* format) {
    if (format == nullptr)
        return true;
    int conversions = 0;
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            p += 2;
            continue;
        }
        ++p;
        while (IsFlag(*p))
            ++p;
        const bool widthFits = SkipDigits(p);
        const bool precisionFits = *p != '.' || SkipDigits(++p);
        if (!widthFits || !precisionFits || !IsFloatConversion(*p) || ++conversions > 1)
            return false;
        ++p;
    }
    return true;
}

CParamValueToText::CParamValueToText(const char* valueFormat, const char* content)
    : m_content(content), m_valueFormat(valueFormat) {}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(), m_content(other.m_content), m_valueFormat(other.m_valueFormat),
      m_valueSuffix(other.m_valueSuffix), m_significantDigits(other.m_significantDigits) {}

void CParamValueToText::SetValueFormat(const char* valueFormat) {
    if (m_valueFormat.EqualsText(valueFormat))
        return;
    m_valueFormat.AssignText(valueFormat);
    m_changedEvent.Notify();
}

void CParamValueToText::SetContent(const char* content) {
    if (m_content.EqualsText(content))
        return;
    m_content.AssignText(content);
    m_changedEvent.Notify();
}

void CParamValueToText::SetValueSuffix(bool valueSuffix) {
    if (m_valueSuffix == valueSuffix)
        return;
    m_valueSuffix = valueSuffix;
    m_changedEvent.Notify();
}

void CParamValueToText::SetSignificantDigits(int significantDigits) {
    if (m_significantDigits == significantDigits)
        return;
    m_significantDigits = significantDigits;
    m_changedEvent.Notify();
}

void CParamValueToText::ValueToText(float value, char** outText) const { *outText = ExpandContent(value); }

IParamValueToText* CParamValueToText::Clone() const { return new CParamValueToText(*this); }

bool CParamValueToText::AppendToken(std::string_view token, float value, Core::CCharString& out) const {
    if (token != kValueToken)
        return false;
    AppendFormattedValue(value, out);
    return true;
}

void CParamValueToText::AppendFormattedValue(float value, Core::CCharString& out) const {
    if (m_significantDigits >= 1)
        value = RoundToSignificantDigits(value, m_significantDigits);
    const char letter = m_valueSuffix ? ApplySiPrefix(value) : '\0';
    const char* format = m_valueFormat.GetText();
    if (*format != '\0') {
        if (!IsSafeValueFormat(format))
            format = kFallbackValueFormat;
        std::array<char, kPrintBufferSize> buffer{};
        if (Core::FormatClassic(buffer.data(), buffer.size(), format, static_cast<double>(value)) < 0)
            buffer[0] = '\0';
        out.Append(buffer.data(), false);
    }
    if (letter != '\0') {
        const char suffix[] = {letter, '\0'};
        out.Append(suffix, false);
    }
}

char* CParamValueToText::ExpandContent(float value) const {
    Core::CCharString out;
    const char* p = m_content.GetText();
    while (*p != '\0') {
        const char* brace = std::strchr(p, '{');
        if (brace == nullptr) {
            out.Append(p, false);
            break;
        }
        out.AppendChars(p, static_cast<int>(brace - p), false);
        if (brace[1] == '{') { // "{{" is one literal brace
            out.Append("{", false);
            p = brace + 2;
            continue;
        }
        const char* close = std::strchr(brace, '}');
        if (close == nullptr) { // an unclosed brace and what follows are literal text
            out.Append(brace, false);
            break;
        }
        const std::string_view token(brace, static_cast<std::size_t>(close - brace + 1));
        if (!AppendToken(token, value, out))
            out.AppendChars(token.data(), static_cast<int>(token.size()), false);
        p = close + 1;
    }
    return out.Duplicate();
}

} // namespace Orvik::DataModel::Objects
