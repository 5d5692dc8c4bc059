// Number text in the classic "C" locale, whatever locale the host process runs in: the one place
// where the framework parses and formats numbers, so stored files read the same everywhere.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace Orvik::Core {

// strtod in the classic locale: leading white space skipped, '.' as the decimal point.
// `end` (may be null) receives the first character not consumed.
double ParseDoubleClassic(const char* text, char** end);

// Reads only the decimal syntax of a number typed by a user: leading white space, an optional
// sign, digits with an optional decimal point ('.'), and an optional exponent that is taken only
// when digits follow it. Hexadecimal numbers and the words for infinity and not-a-number are not
// numbers here ("0x10" reads as 0, "inf" reads nothing). `end` (may be null) receives the first
// character not consumed, `text` itself when no number was read (then the result is 0); a null
// text reads nothing. Numbers beyond the double range give +-HUGE_VAL, as strtod does.
double ParseDecimalClassic(const char* text, const char** end);

// vsnprintf in the classic locale: writes at most size - 1 characters and a NUL.
// Returns what vsnprintf returns (the untruncated length, or a negative value on error).
int FormatClassicV(char* buffer, std::size_t size, const char* format, std::va_list arguments);

// snprintf in the classic locale.
int FormatClassic(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace Orvik::Core
