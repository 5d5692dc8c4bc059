// Base64 text of binary data (the standard alphabet and '=' padding, no line breaks): how the XML
// and INI data objects store raw data values.
#pragma once

namespace Orvik::CoreUtilities {

// A new buffer (array new, the caller deletes it) with the Base64 text of `length` bytes and a NUL:
// ((length + 2) / 3) * 4 + 1 bytes. No bytes give the empty text.
char* EncodeBase64(const unsigned char* data, unsigned length);

// The count of bytes that `length` characters of Base64 `text` decode to: 3 per group of four
// characters, less one for each group ending in '=' and one more when its third character is '='
// too. 0 for a null text, a length of 0 or a length that is not a multiple of 4 (and for a text
// so long that its size would not fit an int).
int GetBase64DecodedSize(const char* text, unsigned length);

// A new buffer (array new, the caller deletes it) of exactly `size` decoded bytes, no NUL added,
// with `size` set to GetBase64DecodedSize. Null, and `size` untouched, for a null text or a text
// whose length is not a multiple of 4 (or whose size would not fit an int). Characters outside the alphabet are not
// rejected: they decode as the bits of 255.
unsigned char* DecodeBase64(const char* text, int& size);

// True when `text` is canonical Base64 that DecodeBase64 reads back exactly: a length that is a
// multiple of 4, only characters of the alphabet, and '=' only as the last one or two characters
// of the text (the empty text qualifies). Readers of stored data check this before decoding, so a
// damaged value is refused instead of decoding to other bytes.
bool IsValidBase64(const char* text);

} // namespace Orvik::CoreUtilities
