// 8-bit text brought to UTF-8, Windows-1252 standing for the bytes that do not form UTF-8.
#include "Orvik/CoreUtilities/Utf8Text.h"

#include <cstdint>

namespace Orvik::CoreUtilities {

namespace {

// The characters of the Windows-1252 bytes 0x80 to 0x9F; the bytes from 0xA0 on are the
// characters of the same number.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the well-formed UTF-8 sequence that starts `text`, 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text) {
    // The caller passes a non-empty text. The unsigned cast keeps bytes from 0x80 on from
    // comparing as negative where char is signed.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms; like stray
    // continuation bytes, they end in the final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads text[i] up to the full length.
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    // The minimum catches overlong forms: E0 80 AF decodes to 0x2F, below 0x800, and is refused.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// Needs a byte of 0x80 or more, or the table index would wrap; ToUtf8 ensures it, since lower
// bytes count as sequences of length 1. Two or three bytes are enough for every result: 0xE9 gives
// C3 A9, 0x80 (U+20AC) gives E2 82 AC.
void AppendWindows1252(unsigned char byte, std::string& out) {
    const char16_t character = byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t{byte};
    if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
    } else {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (character & 0x3F));
}

} // namespace

// Steps from sequence to sequence and stops at the first bad one; an empty text counts as UTF-8.
bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string ToUtf8(std::string_view text) {
    std::string result;
    // Only a starting size: each replaced byte grows to two or three.
    result.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            AppendWindows1252(static_cast<unsigned char>(text[0]), result);
            // Only the failing byte is consumed, so the next one is tested afresh: E9 41 becomes
            // C3 A9 41.
            text.remove_prefix(1);
        } else {
            result.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return result;
}

} // namespace Orvik::CoreUtilities
