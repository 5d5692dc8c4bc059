// Typed attribute values of the skin language: the one place where skins and model files have their
// numbers, colours, keywords, ids and file paths read. Numbers are read in the classic locale,
// whatever locale the host process runs in, and never become a value no int or float holds. The
// readers that report are free functions over (attributes, log, target), testable without a handler.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/Math/ResponseCurve.h"

#include <vector>

namespace Orvik::SkinEngine {

// The ordered texts whose concatenation names an attribute ("image", "_mouse").
using NameParts = std::vector<const char*>;

// Param-type codes of a param description.
enum EParamType { kBooleanParamType = 0, kIntegerParamType = 1, kFloatParamType = 2 };

// The attribute exists and equals the text byte by byte.
bool IsAttributeEqual(const Containers::IConstNamedAttributes& attributes, const char* name, const char* text);

// A decimal integer from the start of the value (blanks and a sign accepted, reading stops at the
// first character that is not a digit), saturating at the int bounds; the default when the
// attribute is missing or no digit was read.
int GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue);

// A decimal number (sign, digits, point, exponent); the default when the text holds none, or when
// it is one no float holds. "nan", "inf" and hexadecimal forms are no numbers ("0x10" reads 0).
float ParseFloat(float defaultValue, const char* text);

// The colour "#RRGGBB": the hexadecimal number behind the first '#' (saturating at 0xFFFFFFFF as
// a 32-bit conversion did) split into red, green and blue; there is no short form. A text without
// '#' leaves the colour unchanged.
void ParseColor(unsigned char rgb[3], const char* text);

// "boolean" 0, "integer" and "enumeration" 1, a missing attribute or any other text 2.
int ParseParamTypeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);

// Response-curve codes are read by the function library's own reader.
using Math::ParseResponseCurveAttribute;

// The element's "id", or null after logging `emptyIdText` as an error when it is missing or empty
// (a null `emptyIdText` or log: no message).
const char* ReadElementId(const Containers::IConstNamedAttributes& attributes, Core::IMessageLog* log,
                          const char* emptyIdText);

// Two attributes an element needs both of, such as the ends of a link: `kind` names the element in
// the message.
struct SRequiredAttributePair {
    const char* kind;
    const char* first;
    const char* second;
};

// Reads both attributes of the pair (absent: empty). When one is missing or empty, logs
// FILE ": invalid KIND, missing NAME attribute." as an error, naming the second when both are, and
// the result is false.
bool ReadRequiredAttributePair(const Containers::IConstNamedAttributes& attributes, Core::IMessageLog* log,
                               const char* file, const SRequiredAttributePair& names, Core::CCharString& first,
                               Core::CCharString& second);

// The text of a computed value: an integer in decimal when the value is one (inside the int
// range), else 11 significant digits in the general notation of the classic locale.
void FormatNumber(float value, Core::CCharString& text);

// The attribute's value appended to the base folder as a path element and normalised, as a new[]
// text the caller deletes; null when the attribute is missing. No existence test.
char* GetFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, const char* baseFolder);

// The text as a new[] copy the caller deletes (path results are handed over as such).
char* CopyToNewText(const Core::CCharString& text);

// The concatenation of the parts from `first` up to `last` (excluded).
Core::CCharString JoinParts(const NameParts& parts, std::size_t first, std::size_t last);
// The two texts one after the other; a null second text adds nothing.
Core::CCharString JoinTwo(const char* first, const char* second);

} // namespace Orvik::SkinEngine
