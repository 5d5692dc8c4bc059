// Small free functions on plain NUL-terminated texts.
#include "Orvik/CoreUtilities/TextUtilities.h"

#include "Orvik/Core/ClassicNumbers.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace Orvik::CoreUtilities {

bool HasWildcard(const char* text) { return text != nullptr && std::strchr(text, '*') != nullptr; }

bool MatchWildcard(const char* text, const char* pattern) {
    // One walk over both texts. `star` is the pattern position just after the last '*' met and
    // `mark` the text position where that '*' was met: on a dead end the walk resumes from them,
    // letting the '*' take one more character.
    const char* star = nullptr;
    const char* mark = nullptr;
    for (;;) {
        if (*text != '\0') {
            // A '*' of the pattern is always the wildcard, also where the text holds a '*':
            // matching it literally first would let it swallow the pattern's star ('*a' would
            // then not match '*').
            if (*pattern == '*') {
                ++pattern;
                mark = text;
                if (*pattern == '\0')
                    return true;
                star = pattern;
            } else if (*text == *pattern) {
                ++text;
                ++pattern;
            } else if (star == nullptr) {
                return false;
            } else {
                if (pattern != star) {
                    pattern = star;
                    if (*text == *pattern)
                        ++pattern;
                }
                ++text;
            }
        } else if (*pattern == '\0') {
            return true;
        } else if (*pattern == '*') {
            ++pattern; // a trailing '*' matches the empty rest
        } else if (mark == nullptr || *mark == '\0') {
            return false;
        } else {
            text = mark;
            pattern = star;
            ++mark;
        }
    }
}

int ParseDouble(const char* text, double& value) {
    char* end = nullptr;
    value = Core::ParseDoubleClassic(text, &end);
    return static_cast<int>(end - text);
}

int ParseInt(const char* text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // long is wider than int here: clamp as a 32-bit strtol would.
    if (parsed > INT_MAX)
        value = INT_MAX;
    else if (parsed < INT_MIN)
        value = INT_MIN;
    else
        value = static_cast<int>(parsed);
    return static_cast<int>(end - text);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool TextEquals(const char* first, const char* second) {
    if (first == nullptr || second == nullptr)
        return first == second;
    return std::strcmp(first, second) == 0;
}

int TextLength(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

int FindLastPercent(const char* text) {
    if (text == nullptr)
        return -1;
    const char* found = std::strrchr(text, '%');
    return found != nullptr ? static_cast<int>(found - text) : -1;
}

int FindNumberStart(const char* text) {
    if (text == nullptr || *text == '\0')
        return -1;
    return static_cast<int>(std::strcspn(text, ".+- 0123456789"));
}

int FindChar(const char* text, char c) {
    if (text == nullptr)
        return -1;
    // strchr finds the terminating NUL too, so c = NUL gives the length.
    const char* found = std::strchr(text, c);
    return found != nullptr ? static_cast<int>(found - text) : -1;
}

} // namespace Orvik::CoreUtilities
