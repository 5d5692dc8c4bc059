// The text calls' reading of 8-bit text: UTF-8, with every byte that does not start a valid
// sequence standing for its Windows-1252 character.
#include "TextEngine.h"

#include <array>

namespace Platform::Internal {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their own code points.
constexpr std::array<char16_t, 32> Windows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Windows1252(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : byte; }

// The length of the valid UTF-8 sequence at the start of `text` with its character, or 0.
std::size_t ReadUtf8(std::string_view text, char32_t& character) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    character = value;
    return length;
}

} // namespace

std::u32string DecodeText(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        char32_t character = byte;
        std::size_t length = byte < 0x80 ? 1 : ReadUtf8(text, character);
        if (length == 0) {
            character = Windows1252(byte);
            length = 1;
        }
        characters.push_back(character);
        text.remove_prefix(length);
    }
    return characters;
}

} // namespace Platform::Internal
