// Tests of the UTF-8 <-> UTF-16 conversion behind the code-page calls.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts text in both directions and checks the results, the counts returned and the error
// codes. Each helper calls its conversion twice: with no buffer to learn the length, then with a
// string of that length to fill. Both pass explicit lengths, so no terminator is counted. A sizing
// result of 0 becomes an empty string, so a refused conversion looks like empty text here; tests
// that need the error code call the functions directly.
std::u16string ToWide(const std::string& text, DWORD flags = 0) {
    const int needed = MultiByteToWideChar(CP_ACP, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    if (needed > 0)
        MultiByteToWideChar(CP_ACP, flags, text.data(), static_cast<int>(text.size()), wide.data(), needed);
    return wide;
}

// usedDefault goes to the second call only. It stays as the caller set it when the sizing call
// returns 0, so initialise it first.
std::string ToNarrow(const std::u16string& wide, BOOL* usedDefault = nullptr) {
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(needed), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), needed, nullptr,
                            usedDefault);
    return text;
}

TEST(CodePages, RoundTripsEveryPlane) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    };
    // The cases take one to four bytes per character. U+1F3B5 is four bytes in UTF-8 but the
    // surrogate pair D83C DFB5 in UTF-16, so the lengths differ on both sides.
    const Case cases[] = {
        {"Quendra Sondrel Dodod", u"Quendra Sondrel Dodod"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(ToWide(c.utf8), c.utf16);
        EXPECT_EQ(ToNarrow(c.utf16), c.utf8);
    }
}

TEST(CodePages, MinusOneLengthConvertsAndCountsTheNul) {
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, nullptr, 0), 3);
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, wide, 8), 3);
    // This constructor reads up to a NUL, so it also depends on the terminator having been
    // written.
    EXPECT_EQ(std::u16string(wide), u"ab");

    char narrow[8];
    // U+00E9 takes two bytes and the terminator one, hence 3.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", -1, narrow, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(narrow, "\xC3\xA9");
}

TEST(CodePages, MalformedInputBecomesReplacementOrFailsWhenAsked) {
    // The literal is split because a hex escape would otherwise take the following "b" as another
    // digit.
    EXPECT_EQ(ToWide("a\xFF"
                     "b"),
              u"a\uFFFD"
              u"b");
    EXPECT_EQ(ToWide("\xC3"), u"\uFFFD");                     // truncated sequence
    EXPECT_EQ(ToWide("\xC0\xAF"), u"\uFFFD\uFFFD");           // overlong form
    // ED may not be followed by A0, so no byte joins a valid sequence and each gives its own
    // replacement.
    EXPECT_EQ(ToWide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // encoded surrogate

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    BOOL usedDefault = FALSE;
    // D800 needs a low surrogate after it; "b" is not one, so only the D800 unit is replaced.
    const std::u16string loneSurrogate = {u'a', static_cast<char16_t>(0xD800), u'b'};
    EXPECT_EQ(ToNarrow(loneSurrogate, &usedDefault), "a\xEF\xBF\xBD"
                                                     "b");
    EXPECT_EQ(usedDefault, TRUE);
}

TEST(CodePages, RefusesBadArgumentsAndShortBuffers) {
    WCHAR wide[2];
    SetLastError(0);
    // "abc" and its terminator need four units, and the buffer holds two.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 2), 0);

    char narrow[2];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", -1, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // "a" and its terminator fit in two bytes, so the refusal can only come from the "?" default
    // character.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", -1, narrow, 2, "?", nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
