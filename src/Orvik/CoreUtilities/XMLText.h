// XML character escaping of texts: the INI data object stores its texts escaped so that line
// breaks and other control characters stay on one line, and reads them back decoded.
#pragma once

namespace Orvik::CoreUtilities {

// A new buffer (array new, the caller deletes it) with `text` escaped for XML: '&' '<' '>' '"' and
// '\'' become their named entities, bytes below 32 "&#xHH;". A well-formed hexadecimal character
// reference already in the text ("&#x", hex digits, ';') is kept as it is; every other '&' is
// escaped. Null for a null or empty text.
char* EncodeXMLText(const char* text);

// Decodes the one entity that starts at the '&' at `at` and returns the position after it, with
// `value` the character and `length` 1. A numeric reference (decimal "&#65;" or hexadecimal
// "&#x41;") gives its number cut to 8 bits; "&amp;" "&lt;" "&gt;" "&quot;" "&apos;" their
// character. An '&' that starts no entity gives '&', length 0 and the position after the '&'.
// A malformed numeric reference (no digits, a character that is not a digit before the ';', no
// ';', or a reference to the NUL character) gives null and length 0.
const char* DecodeXMLEntity(const char* at, char& value, int& length);

// A new buffer (array new, the caller deletes it) with every entity of `text` decoded. An '&' that
// starts no entity is dropped; a malformed numeric reference is kept as literal text. Null for a
// null or empty text.
char* DecodeXMLText(const char* text);

} // namespace Orvik::CoreUtilities
