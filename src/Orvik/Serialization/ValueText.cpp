// The texts of stored values: classic-locale numbers and indexed names.
#include "Orvik/Serialization/ValueText.h"

#include "Orvik/Core/ClassicNumbers.h"
#include "Orvik/CoreUtilities/Base64.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>

namespace Orvik::Serialization {

namespace {

// The first float text that rounds up to infinity: half a unit in the last place above FLT_MAX.
constexpr double kFloatOverflowThreshold = 3.4028235677973366e38;

// The white space an input stream skips in the classic locale.
bool IsClassicSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipSpace(const char* text) {
    while (IsClassicSpace(*text))
        ++text;
    return text;
}

// Room for the longest number text: a double with 20 significant digits, sign, point and exponent.
constexpr std::size_t kNumberTextSize = 64;

Core::CCharString FormatNumber(const char* format, ...) __attribute__((format(printf, 1, 2)));
Core::CCharString FormatNumber(const char* format, ...) {
    char text[kNumberTextSize];
    std::va_list arguments;
    va_start(arguments, format);
    const int written = Core::FormatClassicV(text, sizeof(text), format, arguments);
    va_end(arguments);
    return written >= 0 ? Core::CCharString(text) : Core::CCharString();
}

} // namespace

Core::CCharString FormatBoolText(bool value) { return value ? "1" : "0"; }

Core::CCharString FormatIntText(int value) { return FormatNumber("%d", value); }

Core::CCharString FormatFloatText(float value) {
    return FormatNumber("%.*g", kFloatTextPrecision, static_cast<double>(value));
}

Core::CCharString FormatDoubleText(double value) { return FormatNumber("%.*g", kDoubleTextPrecision, value); }

bool ParseIntText(const char* text, int& value) {
    if (text == nullptr)
        return false;
    const char* at = SkipSpace(text);
    const bool negative = *at == '-';
    if (*at == '+' || *at == '-')
        ++at;
    if (!IsDigit(*at))
        return false;
    // Accumulated as a magnitude that may reach INT_MAX + 1 (for INT_MIN); anything beyond fails.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; IsDigit(*at); ++at) {
        magnitude = magnitude * 10 + (*at - '0');
        if (magnitude > kLimit)
            return false;
    }
    if (!negative && magnitude > INT_MAX)
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool ParseBoolText(const char* text, bool& value) {
    int number = 0;
    if (!ParseIntText(text, number) || (number != 0 && number != 1))
        return false;
    value = number == 1;
    return true;
}

bool ParseDoubleText(const char* text, double& value) {
    // Decimal syntax only: hexadecimal forms, "inf" and "nan" are refused, as an input stream
    // refuses them.
    const char* end = nullptr;
    const double parsed = Core::ParseDecimalClassic(text, &end);
    if (end == text || std::isinf(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseFloatText(const char* text, float& value) {
    double parsed = 0.0;
    if (!ParseDoubleText(text, parsed) || std::fabs(parsed) >= kFloatOverflowThreshold)
        return false;
    value = static_cast<float>(parsed);
    return true;
}

bool DecodeDataText(const char* text, void*& data, int& size) {
    if (text == nullptr || *text == '\0') {
        data = nullptr;
        size = 0;
        return true;
    }
    if (!CoreUtilities::IsValidBase64(text))
        return false;
    int decodedSize = 0;
    data = CoreUtilities::DecodeBase64(text, decodedSize);
    size = decodedSize;
    return true;
}

Core::CCharString MakeIndexedName(const char* prefix, int index) {
    Core::CCharString name(prefix != nullptr ? prefix : "");
    name.Append(FormatIntText(index).GetText(), false);
    return name;
}

Core::CCharString MakeCountName(const char* prefix) {
    Core::CCharString name(prefix != nullptr ? prefix : "");
    name.Append("Count", false);
    return name;
}

} // namespace Orvik::Serialization
