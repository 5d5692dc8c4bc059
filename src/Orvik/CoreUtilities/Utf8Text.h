// The one rule for 8-bit text that is not UTF-8: stored texts are UTF-8, and bytes that do not
// form a UTF-8 sequence are read as Windows-1252, what 8-bit text was on the platform the stored
// files come from. The XML store applies it to what it writes and to what it reads.
#pragma once

#include <string>
#include <string_view>

namespace Orvik::CoreUtilities {

// True when `text` is well-formed UTF-8: no stray continuation byte, no truncated, overlong or
// surrogate sequence, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// `text` as UTF-8: its well-formed UTF-8 sequences stay as they are, every other byte is read as
// a Windows-1252 character and written as that character's UTF-8 form (the five bytes that
// Windows-1252 leaves undefined become the control characters U+0081, U+008D, U+008F, U+0090 and
// U+009D, as the platform's conversion gives them). UTF-8 text comes back unchanged.
std::string ToUtf8(std::string_view text);

} // namespace Orvik::CoreUtilities
