// XML character escaping of texts.
#include "Orvik/CoreUtilities/XMLText.h"

#include "Orvik/CoreUtilities/TextUtilities.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Orvik::CoreUtilities {

namespace {

struct CNamedEntity {
    const char* text;
    std::size_t length;
    char value;
};

// In the order in which the decoder tries them.
constexpr CNamedEntity kNamedEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

constexpr unsigned char kFirstPrintable = 32;      // bytes below are written as references
constexpr std::size_t kControlReferenceLength = 6; // "&#xHH;"

const CNamedEntity* EntityFor(char c) {
    for (const CNamedEntity& entity : kNamedEntities)
        if (entity.value == c)
            return &entity;
    return nullptr;
}

int DecimalDigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// Reads the digits of a numeric reference from `digits` up to its ';', in base `base`. Returns the
// position of the ';', or null when there is no digit, a character that is not a digit comes
// before the ';', or the text ends first. The number is kept modulo 2^32, which keeps its low 8 bits.
const char* ReadReferenceDigits(const char* digits, unsigned base, int (*digitValue)(char), unsigned& number) {
    number = 0;
    const char* end = digits;
    for (int digit = digitValue(*end); digit >= 0; digit = digitValue(*++end))
        number = number * base + static_cast<unsigned>(digit);
    if (end == digits || *end != ';')
        return nullptr;
    return end;
}

// Writes the escaped form of `text` to `out` and returns its length; only counts when `out` is null.
std::size_t WriteEscaped(const char* text, char* out) {
    std::size_t written = 0;
    const auto put = [&](const char* part, std::size_t length) {
        if (out != nullptr)
            std::memcpy(out + written, part, length);
        written += length;
    };
    for (const char* at = text; *at != '\0'; ++at) {
        const unsigned char byte = static_cast<unsigned char>(*at);
        unsigned number = 0;
        const char* semicolon = byte == '&' && at[1] == '#' && at[2] == 'x'
                                    ? ReadReferenceDigits(at + 3, 16, HexDigitValue, number)
                                    : nullptr;
        if (semicolon != nullptr) { // an existing hexadecimal reference stays as it is
            put(at, static_cast<std::size_t>(semicolon - at) + 1);
            at = semicolon;
        } else if (const CNamedEntity* entity = EntityFor(static_cast<char>(byte)); entity != nullptr) {
            put(entity->text, entity->length);
        } else if (byte < kFirstPrintable) {
            char reference[kControlReferenceLength + 1];
            std::snprintf(reference, sizeof reference, "&#x%02X;", byte);
            put(reference, kControlReferenceLength);
        } else {
            put(at, 1);
        }
    }
    return written;
}

} // namespace

char* EncodeXMLText(const char* text) {
    if (text == nullptr || *text == '\0')
        return nullptr;
    const std::size_t length = WriteEscaped(text, nullptr);
    char* escaped = new char[length + 1];
    WriteEscaped(text, escaped);
    escaped[length] = '\0';
    return escaped;
}

const char* DecodeXMLEntity(const char* at, char& value, int& length) {
    length = 0;
    if (at[1] == '#' && at[2] != '\0') {
        unsigned number = 0;
        const char* semicolon = at[2] == 'x' ? ReadReferenceDigits(at + 3, 16, HexDigitValue, number)
                                             : ReadReferenceDigits(at + 2, 10, DecimalDigitValue, number);
        const unsigned char byte = static_cast<unsigned char>(number & 0xFFu);
        // A NUL would end the decoded text and lose everything after it.
        if (semicolon == nullptr || byte == 0)
            return nullptr;
        value = static_cast<char>(byte);
        length = 1;
        return semicolon + 1;
    }
    for (const CNamedEntity& entity : kNamedEntities) {
        if (std::strncmp(at, entity.text, entity.length) == 0) {
            value = entity.value;
            length = 1;
            return at + entity.length;
        }
    }
    value = '&';
    return at + 1;
}

char* DecodeXMLText(const char* text) {
    if (text == nullptr || *text == '\0')
        return nullptr;
    // Decoding never lengthens a text.
    char* decoded = new char[std::strlen(text) + 1];
    char* out = decoded;
    for (const char* at = text; *at != '\0';) {
        if (*at != '&') {
            *out++ = *at++;
            continue;
        }
        char value = '\0';
        int length = 0;
        const char* next = DecodeXMLEntity(at, value, length);
        if (next == nullptr) { // a malformed reference stays as it was written
            *out++ = *at++;
            continue;
        }
        if (length > 0)
            *out++ = value;
        at = next;
    }
    *out = '\0';
    return decoded;
}

} // namespace Orvik::CoreUtilities
