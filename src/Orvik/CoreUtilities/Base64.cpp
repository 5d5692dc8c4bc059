// Base64 text of binary data.
#include "Orvik/CoreUtilities/Base64.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvik::CoreUtilities {

namespace {

// Both directions rest on this string: the encoder turns each 6-bit value into the character at
// that position, and MakeDecodeTable inverts it at compile time for DecodeValue, which the decoder
// and the validity check share. Padding gets a value just past the 64 real ones.
// GetBase64DecodedSize fixes the buffer size before DecodeBase64 writes, so the two must treat '='
// alike.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr unsigned kPaddingValue = 64;  // what '=' decodes to
constexpr unsigned kForeignValue = 255; // what every byte outside the alphabet decodes to
// The longest text whose decoded size is still an int.
constexpr std::size_t kMaximumTextLength = (static_cast<std::size_t>(INT_MAX) / 3) * 4;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    // Entries start as foreign because 0 is a real value, that of 'A': a byte left at zero would
    // pass as that letter.
    for (auto& value : table)
        value = kForeignValue;
    for (unsigned i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    table[static_cast<unsigned char>(kPadding)] = kPaddingValue;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = MakeDecodeTable();

// The cast keeps bytes above 127 from becoming negative indexes where char is signed.
unsigned DecodeValue(char c) { return kDecodeTable[static_cast<unsigned char>(c)]; }

} // namespace

char* EncodeBase64(const unsigned char* data, unsigned length) {
    const std::size_t groups = (static_cast<std::size_t>(length) + 2) / 3;
    char* text = new char[groups * 4 + 1];
    char* out = text;
    unsigned i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned bits = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
        *out++ = kAlphabet[(bits >> 18) & 63];
        *out++ = kAlphabet[(bits >> 12) & 63];
        *out++ = kAlphabet[(bits >> 6) & 63];
        *out++ = kAlphabet[bits & 63];
    }
    const unsigned rest = length - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: a single last byte 77 gives the values 19 and 16, so
        // the text ends in TQ==.
        const unsigned bits = (unsigned{data[i]} << 16) | (rest == 2 ? unsigned{data[i + 1]} << 8 : 0u);
        *out++ = kAlphabet[(bits >> 18) & 63];
        *out++ = kAlphabet[(bits >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(bits >> 6) & 63] : kPadding;
        *out++ = kPadding;
    }
    *out = '\0';
    return text;
}

int GetBase64DecodedSize(const char* text, unsigned length) {
    if (text == nullptr || length == 0 || length % 4 != 0 || length > kMaximumTextLength)
        return 0;
    int size = 0;
    for (unsigned group = 0; group < length; group += 4) {
        size += 3;
        // Padding is counted in every group, not only the last, to match what DecodeBase64 writes.
        // TWFuTQ== gives 3 + 1 = 4.
        if (text[group + 3] == kPadding) {
            --size;
            if (text[group + 2] == kPadding)
                --size;
        }
    }
    return size;
}

unsigned char* DecodeBase64(const char* text, int& size) {
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text);
    if (length % 4 != 0 || length > kMaximumTextLength)
        return nullptr;
    const int decodedSize = GetBase64DecodedSize(text, static_cast<unsigned>(length));
    // Empty text gets here with size 0, and array new of length zero still returns a non-null
    // pointer, so null is left to mean refused text.
    unsigned char* data = new unsigned char[static_cast<std::size_t>(decodedSize)];
    unsigned char* out = data;
    for (std::size_t group = 0; group < length; group += 4) {
        const unsigned a = DecodeValue(text[group]);
        const unsigned b = DecodeValue(text[group + 1]);
        const unsigned c = DecodeValue(text[group + 2]);
        const unsigned d = DecodeValue(text[group + 3]);
        *out++ = static_cast<unsigned char>((a << 2) | ((b >> 4) & 3));
        // Two '=' end the group after one byte; a '=' in third place alone still yields three
        // bytes, as the size count expects.
        if (c != kPaddingValue || d != kPaddingValue)
            *out++ = static_cast<unsigned char>((b << 4) | ((c >> 2) & 15));
        if (d != kPaddingValue)
            *out++ = static_cast<unsigned char>((c << 6) | (d & 63));
    }
    size = decodedSize;
    return data;
}

bool IsValidBase64(const char* text) {
    if (text == nullptr)
        return false;
    const std::size_t length = std::strlen(text);
    if (length % 4 != 0 || length > kMaximumTextLength)
        return false;
    std::size_t padding = 0;
    // Stops at two, so a third '=' falls in the range checked below, where its value 64 is
    // refused.
    while (padding < 2 && padding < length && text[length - 1 - padding] == kPadding)
        ++padding;
    for (std::size_t i = 0; i < length - padding; ++i) {
        if (DecodeValue(text[i]) >= 64)
            return false;
    }
    return true;
}

} // namespace Orvik::CoreUtilities
