// UTF-8 <-> UTF-16 conversion behind MultiByteToWideChar and WideCharToMultiByte.
#include "Platform/Win32.h"

#include <cstdint>

namespace {

// Both conversions run the same loop: decode one code point from the source, replace or reject it
// if malformed, then count its size in the other encoding and store it when there is an output
// buffer. An output size of zero makes that loop a pure measuring pass, so its result is the size
// a writing call with the same input and flags needs. The decoders advance the index even when
// they fail, which is what lets the loops end on bad input. Errors leave through one helper that
// sets the last error and yields 0.
constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsSupportedCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_UTF8; }

// Decodes one code point at text[index] (index advances); false for a malformed sequence, of
// which exactly one byte is then consumed, as the replacement policy of the platform does.
bool DecodeUtf8(const unsigned char* text, int length, int& index, char32_t& codePoint) {
    const unsigned char lead = text[index];
    if (lead < 0x80) {
        codePoint = lead;
        ++index;
        return true;
    }
    int trailing = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        trailing = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++index;
        return false;
    }
    // index + trailing is the position of the last byte needed, so it must stay below length. With
    // E2 82 at the end of the input, 0 + 2 >= 2 fails the lead, and 82 then fails on its own as a
    // stray continuation byte.
    if (index + trailing >= length) { // truncated sequence
        ++index;
        return false;
    }
    for (int i = 1; i <= trailing; ++i) {
        const unsigned char next = text[index + i];
        // Only the lead is skipped here, so the byte that broke the sequence is decoded afresh: C3
        // 41 gives one failure and then 'A'.
        if ((next & 0xC0) != 0x80) {
            ++index;
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms, such as C0 80, which decodes to 0 but needs at least
    // 0x80. ED A0 80 yields 0xD800 and is refused as a surrogate.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++index;
        return false;
    }
    index += trailing + 1;
    codePoint = value;
    return true;
}

// Decodes one UTF-16 code point; false for a lone surrogate (one unit consumed).
bool DecodeUtf16(const WCHAR* wide, int length, int& index, char32_t& codePoint) {
    const char32_t unit = wide[index];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (index + 1 < length) {
            const char32_t low = wide[index + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                index += 2;
                return true;
            }
        }
        // Only the high surrogate is consumed, so the unit after it still gets decoded by the next
        // call.
        ++index;
        return false;
    }
    ++index;
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return false;
    codePoint = unit;
    return true;
}

int Utf8Length(char32_t codePoint) {
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// Writes no terminator and checks no bounds; the caller must have Utf8Length(codePoint) bytes free
// at out.
void EncodeUtf8(char32_t codePoint, char* out) {
    const int length = Utf8Length(codePoint);
    if (length == 1) {
        out[0] = static_cast<char>(codePoint);
        return;
    }
    static constexpr unsigned char leadMarks[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Fills from the back, six bits at a time, leaving the top bits for the lead: 0x20AC becomes
    // AC, then 82, then E2.
    for (int i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    out[0] = static_cast<char>(leadMarks[length] | codePoint);
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textBytes, LPWSTR wide, int wideChars) {
    if (!IsSupportedCodePage(codePage) || text == nullptr || textBytes == 0 || textBytes < -1 || wideChars < 0 ||
        (wideChars > 0 && wide == nullptr) || (flags & ~MB_ERR_INVALID_CHARS) != 0)
        return Fail(ERROR_INVALID_PARAMETER);
    int length = textBytes;
    // An explicit length is not scanned for a NUL, so the output is terminated only if the counted
    // input includes one.
    if (length == -1) {
        length = 0;
        while (text[length] != '\0')
            ++length;
        ++length; // the NUL is converted as well
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int written = 0;
    for (int index = 0; index < length;) {
        char32_t codePoint = 0;
        if (!DecodeUtf8(bytes, length, index, codePoint)) {
            if ((flags & MB_ERR_INVALID_CHARS) != 0)
                return Fail(ERROR_NO_UNICODE_TRANSLATION);
            codePoint = ReplacementCharacter;
        }
        const int units = codePoint >= 0x10000 ? 2 : 1;
        if (wideChars > 0) {
            // Checked for the whole code point, so a surrogate pair is never split; units stored
            // earlier stay in the buffer although the call returns 0.
            if (written + units > wideChars)
                return Fail(ERROR_INSUFFICIENT_BUFFER);
            if (units == 2) {
                wide[written] = static_cast<WCHAR>(0xD800 + ((codePoint - 0x10000) >> 10));
                wide[written + 1] = static_cast<WCHAR>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            } else {
                wide[written] = static_cast<WCHAR>(codePoint);
            }
        }
        written += units;
    }
    return written;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideChars, LPSTR text, int textBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    if (!IsSupportedCodePage(codePage) || wide == nullptr || wideChars == 0 || wideChars < -1 || textBytes < 0 ||
        (textBytes > 0 && text == nullptr) || defaultChar != nullptr || (flags & ~WC_ERR_INVALID_CHARS) != 0)
        return Fail(ERROR_INVALID_PARAMETER);
    int length = wideChars;
    if (length == -1) {
        length = 0;
        while (wide[length] != 0)
            ++length;
        ++length;
    }
    bool replaced = false;
    int written = 0;
    for (int index = 0; index < length;) {
        char32_t codePoint = 0;
        if (!DecodeUtf16(wide, length, index, codePoint)) {
            if ((flags & WC_ERR_INVALID_CHARS) != 0)
                return Fail(ERROR_NO_UNICODE_TRANSLATION);
            codePoint = ReplacementCharacter;
            replaced = true;
        }
        // A replaced surrogate counts as three bytes, the UTF-8 length of 0xFFFD.
        const int bytes = Utf8Length(codePoint);
        if (textBytes > 0) {
            if (written + bytes > textBytes)
                return Fail(ERROR_INSUFFICIENT_BUFFER);
            EncodeUtf8(codePoint, text + written);
        }
        written += bytes;
    }
    // Reached only on success, measuring passes included; the failing returns leave the caller's
    // flag untouched.
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = replaced ? TRUE : FALSE;
    return written;
}
