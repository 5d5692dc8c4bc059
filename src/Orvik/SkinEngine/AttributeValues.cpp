// Typed attribute values of the skin language, read in the classic locale.
#include "Orvik/SkinEngine/AttributeValues.h"

#include "Orvik/Core/ClassicNumbers.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/CoreUtilities/TextUtilities.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace Orvik::SkinEngine {

namespace {

// Every int lies strictly between these bounds; NaN fails both comparisons.
bool IsInIntRange(double value) { return value > -2147483649.0 && value < 2147483648.0; }

// A base-16 conversion as a 32-bit unsigned long made it: blanks, a sign, an optional "0x", then
// digits; beyond 0xFFFFFFFF the result saturates, and a '-' negates a value that fit.
unsigned int ParseHexUnsigned32(const char* text) {
    // The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // The prefix is skipped only when a hex digit follows it. In "0xg" the 0 is read as the number
    // and the scan stops at the x, giving 0.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && CoreUtilities::HexDigitValue(text[2]) >= 0)
        text += 2;
    unsigned long long value = 0;
    bool saturated = false;
    for (int digit = CoreUtilities::HexDigitValue(*text); digit >= 0; digit = CoreUtilities::HexDigitValue(*++text)) {
        value = value * 16 + static_cast<unsigned int>(digit);
        // Clamping at every step keeps the next product within 64 bits however many digits follow:
        // 0xFFFFFFFF * 16 + 15 needs only 36 bits.
        if (value > 0xFFFFFFFFull) {
            saturated = true;
            value = 0xFFFFFFFFull;
        }
    }
    // Tested before the sign, so a '-' has no effect on a number that was too large.
    if (saturated)
        return 0xFFFFFFFFu;
    const auto result = static_cast<unsigned int>(value);
    // Unsigned subtraction wraps modulo 2^32, so "-1" gives 0xFFFFFFFF.
    return negative ? 0u - result : result;
}

} // namespace

// The copy is independent of `text` and is freed by the caller with delete[].
char* CopyToNewText(const Core::CCharString& text) {
    const std::size_t length = std::strlen(text.GetText());
    char* copy = new char[length + 1];
    std::memcpy(copy, text.GetText(), length + 1);
    return copy;
}

// Compares case-sensitively. A missing attribute equals nothing, not even the empty text.
bool IsAttributeEqual(const Containers::IConstNamedAttributes& attributes, const char* name, const char* text) {
    const char* value = attributes.GetAttribute(name);
    return value != nullptr && text != nullptr && std::strcmp(value, text) == 0;
}

int GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue) {
    const char* value = attributes.GetAttribute(name);
    if (value == nullptr)
        return defaultValue;
    int parsed = 0;
    // The parsed number is used only when ParseInt returns more than 0; otherwise an attribute
    // that is present still gives the default.
    return CoreUtilities::ParseInt(value, parsed) > 0 ? parsed : defaultValue;
}

float ParseFloat(float defaultValue, const char* text) {
    const char* end = nullptr;
    const double value = Core::ParseDecimalClassic(text, &end);
    // A double beyond the float range has no float value: converting it would be undefined.
    if (end == text || !std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX))
        return defaultValue;
    return static_cast<float>(value);
}

// The '#' may stand anywhere in the text. Without one, `rgb` keeps its values, so callers can fill
// in a default colour beforehand.
void ParseColor(unsigned char rgb[3], const char* text) {
    const char* hash = text != nullptr ? std::strchr(text, '#') : nullptr;
    if (hash == nullptr)
        return;
    // "#FF8000" gives 255, 128, 0. Short forms are not expanded: "#F80" is the number 0x000F80 and
    // gives 0, 15, 128. Bits above the lowest 24 are dropped, and a '#' without digits gives 0, 0,
    // 0.
    const unsigned int value = ParseHexUnsigned32(hash + 1);
    rgb[0] = static_cast<unsigned char>((value >> 16) & 0xFF);
    rgb[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    rgb[2] = static_cast<unsigned char>(value & 0xFF);
}

// A missing attribute or an unknown type name falls through to the float type; an enumeration is
// handled as an integer.
int ParseParamTypeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) {
    if (IsAttributeEqual(attributes, name, "boolean"))
        return kBooleanParamType;
    if (IsAttributeEqual(attributes, name, "integer") || IsAttributeEqual(attributes, name, "enumeration"))
        return kIntegerParamType;
    return kFloatParamType;
}

void FormatNumber(float value, Core::CCharString& text) {
    const double wide = static_cast<double>(value);
    char buffer[64];
    // Whole numbers in the int range print without exponent or fraction: 3.0f gives "3", and
    // negative zero gives "0" because it compares equal to 0. The range test comes first, so NaN
    // and values such as 2147483648 take the other branch.
    if (IsInIntRange(wide) && static_cast<float>(Core::SaturatingTruncateToInt(wide)) == value)
        Core::FormatClassic(buffer, sizeof buffer, "%d", Core::SaturatingTruncateToInt(wide));
    else
        Core::FormatClassic(buffer, sizeof buffer, "%.11g", wide);
    text.AssignText(buffer);
}

// Returns null when the attribute is missing; otherwise the caller owns the array-new text. A null
// base folder counts as an empty one.
char* GetFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, const char* baseFolder) {
    const char* value = attributes.GetAttribute(name);
    if (value == nullptr)
        return nullptr;
    Core::CCharString path(baseFolder != nullptr ? baseFolder : "");
    path.AppendPathElement(value);
    path.NormalizePath();
    return CopyToNewText(path);
}

Core::CCharString JoinParts(const NameParts& parts, std::size_t first, std::size_t last) {
    Core::CCharString joined;
    // Joins the half-open range from `first` up to but excluding `last`, cut off at the number of
    // parts. Parts "a", "b", "c" with first 1 and last 9 give "bc"; null parts add nothing.
    for (std::size_t index = first; index < last && index < parts.size(); ++index)
        if (parts[index] != nullptr)
            joined.Append(parts[index], false);
    return joined;
}

// A null argument counts as empty, so two nulls give an empty string.
Core::CCharString JoinTwo(const char* first, const char* second) {
    Core::CCharString joined(first != nullptr ? first : "");
    if (second != nullptr)
        joined.Append(second, false);
    return joined;
}

const char* ReadElementId(const Containers::IConstNamedAttributes& attributes, Core::IMessageLog* log,
                          const char* emptyIdText) {
    // The pointer returned is the attribute's own text, not a copy, so it must not be freed or
    // kept beyond the attributes. Missing and empty ids are treated alike.
    const char* id = attributes.GetAttribute("id");
    if (id != nullptr && id[0] != '\0')
        return id;
    // Passing a null `emptyIdText` makes a missing id silent, for elements where it is optional.
    if (emptyIdText != nullptr && log != nullptr)
        log->LogMessage(Core::IMessageLog::kError, emptyIdText, 0);
    return nullptr;
}

bool ReadRequiredAttributePair(const Containers::IConstNamedAttributes& attributes, Core::IMessageLog* log,
                               const char* file, const SRequiredAttributePair& names, Core::CCharString& first,
                               Core::CCharString& second) {
    // Both outputs are overwritten before the check, so after a false result one of them may still
    // hold its attribute's text.
    first.SetText(attributes.GetAttribute(names.first), true);
    second.SetText(attributes.GetAttribute(names.second), true);
    if (first.GetLength() > 0 && second.GetLength() > 0)
        return true;
    if (log != nullptr) {
        Core::CCharString text(file);
        text.Append(": invalid ", false);
        text.Append(names.kind, false);
        text.Append(", missing ", false);
        // Only one name is reported: when both are missing, it is the second.
        text.Append(second.GetLength() == 0 ? names.second : names.first, false);
        text.Append(" attribute.", false);
        log->LogMessage(Core::IMessageLog::kError, text.GetText(), 0);
    }
    return false;
}

} // namespace Orvik::SkinEngine
