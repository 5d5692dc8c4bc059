// Tests of XML character escaping: what is escaped, what passes through, and how decoding treats
// entities, references and malformed input.
#include "Orvik/CoreUtilities/XMLText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

using namespace Orvik::CoreUtilities;

namespace {

// The codec's result as text; "(null)" for a null buffer.
std::string Owned(char* buffer) {
    const std::unique_ptr<char[]> owned(buffer);
    return owned != nullptr ? std::string(owned.get()) : std::string("(null)");
}

struct CTextCase {
    const char* text;
    const char* expected;
};

// Runs `codec` over every case of the table.
template <std::size_t N> void ExpectEach(const CTextCase (&cases)[N], char* (*codec)(const char*)) {
    for (const CTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Owned(codec(c.text)), c.expected);
    }
}

} // namespace

TEST(XMLText, EncodeEscapesMarkupAndControlBytes) {
    const CTextCase cases[] = {
        {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
        {"it's > 2", "it&apos;s &gt; 2"},
        {"\t", "&#x09;"},
        {"line1\r\nline2", "line1&#x0D;&#x0A;line2"},
        {"\x1F", "&#x1F;"},
        {"caf\xC3\xA9 \x7F", "caf\xC3\xA9 \x7F"}, // bytes from 127 up are kept
        {"&#xA9;", "&#xA9;"},                     // a well-formed hexadecimal reference passes
        {"x&#xa9;&#x41;y", "x&#xa9;&#x41;y"},
    };
    ExpectEach(cases, EncodeXMLText);
}

TEST(XMLText, EncodeEscapesEveryAmpersandThatStartsNoWellFormedHexReference) {
    // Nothing that is not escaped may be copied raw: a malformed reference would otherwise carry
    // a line break or markup through unescaped.
    const CTextCase cases[] = {
        {"&#x41\nb;", "&amp;#x41&#x0A;b;"},
        {"&#x<b>;", "&amp;#x&lt;b&gt;;"},
        {"&#x;", "&amp;#x;"},
        {"&#x", "&amp;#x"},
        {"&#xZ1;", "&amp;#xZ1;"},
        {"&#65;", "&amp;#65;"},
        {"&#X41;", "&amp;#X41;"},
        {"&", "&amp;"},
        {"&amp;", "&amp;amp;"},
    };
    ExpectEach(cases, EncodeXMLText);
}

TEST(XMLText, EncodeGivesNullForNullOrEmptyText) {
    EXPECT_EQ(EncodeXMLText(nullptr), nullptr);
    EXPECT_EQ(EncodeXMLText(""), nullptr);
}

TEST(XMLText, DecodeResolvesEntitiesAndReferences) {
    const CTextCase cases[] = {
        {"&lt;&#65;&#x42;&amp;", "<AB&"},
        {"&quot;&apos;&gt;", "\"'>"},
        {"a&b", "ab"}, // an '&' that starts no entity is dropped
        {"a&#x0A;b", "a\nb"},
        {"&#321;", "A"}, // references are cut to 8 bits
        {"&#xa9;", "\xA9"},
        {"plain", "plain"},
        {"x&", "x"},
        {"&#", "#"},
    };
    ExpectEach(cases, DecodeXMLText);
}

TEST(XMLText, DecodeKeepsMalformedReferencesAsTextAndGoesOn) {
    const CTextCase cases[] = {
        {"a&#12b", "a&#12b"},     {"a&#12b&lt;", "a&#12b<"}, {"&#x;", "&#x;"},
        {"&#;x", "&#;x"},         {"&#x4G;", "&#x4G;"},      {"&#x1x2;", "&#x1x2;"},
        {"&#0;rest", "&#0;rest"}, {"&#x100;z", "&#x100;z"},  {"&#x41", "&#x41"},
    };
    ExpectEach(cases, DecodeXMLText);
}

TEST(XMLText, DecodeGivesNullForNullOrEmptyText) {
    EXPECT_EQ(DecodeXMLText(nullptr), nullptr);
    EXPECT_EQ(DecodeXMLText(""), nullptr);
}

TEST(XMLText, DecodeEntityReportsValueLengthAndNextPosition) {
    struct Case {
        const char* at;
        int consumed; // -1: null result
        char value;
        int length;
    };
    const Case cases[] = {
        {"&amp;x", 5, '&', 1}, {"&lt;", 4, '<', 1}, {"&#65;z", 5, 'A', 1}, {"&#x4a;", 6, 'J', 1},
        {"&nbsp;", 1, '&', 0}, {"&#12b", -1, 0, 0}, {"&#x", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        char value = '?';
        int length = 7;
        const char* next = DecodeXMLEntity(c.at, value, length);
        EXPECT_EQ(length, c.length);
        if (c.consumed < 0) {
            EXPECT_EQ(next, nullptr);
            continue;
        }
        EXPECT_EQ(next, c.at + c.consumed);
        EXPECT_EQ(value, c.value);
    }
}

TEST(XMLText, EncodedTextDecodesBackToTheOriginal) {
    // Holds for every text without a well-formed hexadecimal reference of its own.
    const char* texts[] = {"a<b & \"c\" 'd' > e", "tab\there\r\nnext", "&#12b & &#x;", "\x01\x1F\x7F\xFF"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::unique_ptr<char[]> escaped(EncodeXMLText(text));
        ASSERT_NE(escaped, nullptr);
        EXPECT_EQ(Owned(DecodeXMLText(escaped.get())), text);
    }
}
