// Small free functions on plain NUL-terminated texts: wildcard matching of names (exposure
// patterns of skins), number parsing that reports how much it read, and searches for the parts of
// attribute values such as relative sizes written with a percent sign.
#pragma once

namespace Orvik::CoreUtilities {

// True when `text` is not null and contains '*'.
bool HasWildcard(const char* text);

// True when `text` matches `pattern` (both non-null), where '*' stands for any run of characters
// and every other character, '?' included, must match exactly and case-sensitively.
bool MatchWildcard(const char* text, const char* pattern);

// Reads a floating-point number (leading white space skipped, '.' as decimal point, whatever the
// process locale) into `value`, 0 when there is none. Returns the count of characters consumed.
int ParseDouble(const char* text, double& value);

// The same for a decimal integer; a number beyond the int range gives the nearest int bound.
int ParseInt(const char* text, int& value);

// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);

// True when both texts are null, or both are non-null and equal byte by byte.
bool TextEquals(const char* first, const char* second);

// The length of `text`, 0 for null.
int TextLength(const char* text);

// The index of the last '%', or -1 (also for null).
int FindLastPercent(const char* text);

// The index of the first character that may begin a number (one of ".+- 0123456789"), the length
// when there is none, -1 for a null or empty text.
int FindNumberStart(const char* text);

// The first index from 0 to the length holding `c` (so NUL gives the length), or -1 (also for null).
int FindChar(const char* text, char c);

} // namespace Orvik::CoreUtilities
