// Tests of the rule for 8-bit text: UTF-8 kept, every other byte read as Windows-1252.
#include "Orvik/CoreUtilities/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik::CoreUtilities;

TEST(Utf8Text, KeepsUtf8AndReadsOtherBytesAsWindows1252) {
    const struct {
        std::string text;
        bool utf8;
        std::string converted;
    } kCases[] = {
        {"", true, ""},
        {"plain", true, "plain"},
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", true, "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {std::string("a\0b", 3), true, std::string("a\0b", 3)},
        {"Caf\xE9", false, "Caf\xC3\xA9"},
        {"\x80\x9F\xA0\xFF", false, "\xE2\x82\xAC\xC5\xB8\xC2\xA0\xC3\xBF"},
        {"\x81\x8D\x8F\x90\x9D", false, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"\xC0\x80", false, "\xC3\x80\xE2\x82\xAC"},                             // overlong
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                 // surrogate
        {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"}, // above U+10FFFF
        {"\xE2\x82", false, "\xC3\xA2\xE2\x80\x9A"},                             // truncated at the end
        {"\xC3\xA9\xA9", false, "\xC3\xA9\xC2\xA9"},                             // a stray continuation byte
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(IsUtf8(testCase.text), testCase.utf8);
        const std::string converted = ToUtf8(testCase.text);
        EXPECT_EQ(converted, testCase.converted);
        EXPECT_TRUE(IsUtf8(converted));
        EXPECT_EQ(ToUtf8(converted), converted);
    }
}
