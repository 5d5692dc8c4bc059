// Tests of the check run over XML text before parsing: nesting counted the way the XML library
// reads markup, and broken multi-byte sequences.
#include "Orvik/Serialization/XmlGuard.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik::Serialization;

namespace {

std::string Repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// With the default limit of 3, a row fails on nesting as soon as a fourth level opens. The size
// comes from the string, so bytes after a NUL are passed on as well.
bool IsSafe(const std::string& text, int limit = 3, int attributes = kMaximumXmlAttributes) {
    return IsXmlTextSafeToParse(text.data(), text.size(), limit, attributes);
}

} // namespace

TEST(XmlGuard, CountsNestedStartTags) {
    struct Case {
        const char* name;
        // A std::string is needed for the row with a NUL: it is built with the explicit length 13,
        // as a plain literal would end at the NUL and lose the tags behind it.
        std::string text;
        bool safe;
    };
    // Several rows aim at a count that comes out too low. If the two stray end tags lowered it to
    // -2, the four tags after them would reach only 2 and pass. In "<!-->" the dashes of the
    // opening cannot also close the comment, so the tags behind it stay hidden.
    const Case cases[] = {
        {"three levels", "<a><b><c/></b></a>", true},
        {"four levels", "<a><b><c><d/></c></b></a>", false},
        {"four levels unclosed", "<a><b><c><d>", false},
        {"siblings", Repeat("<a><b></b></a>", 50), true},
        {"self-closing tags do not nest", "<a><b/><b/><b/><b><c/></b></a>", true},
        {"quoted '/>' does not close", "<a x='/>'><a y=\"/>\"><a><a>", false},
        {"quoted '>' does not end the tag", "<a x='>'><b><c><d>", false},
        {"comments hide tags", "<a><!-- <b><c><d> --></a>", true},
        {"a comment ends only after its opening", "<a><!--><b><c><d> --></a>", true},
        {"CDATA hides tags", "<a><![CDATA[<b><c><d>]]></a>", true},
        {"stray end tags at the top level do not count", "</x></x><a><b><c><d>", false},
        {"unknown markup ends at its first '>' despite quotes", "<!DOCTYPE x \"><a><b><c><d>\">", false},
        {"declaration values may hide '>'", "<?xml version=\"></a></a></a>\"?><a><b><c><d>", false},
        {"other declaration text does not", "<?xml other=\"x>\"<a><b><c><d>", false},
        {"tags after a NUL are not read", std::string("<a>\0<b><c><d>", 13), true},
        {"names must start with a letter", "<1><2><3><4>", true},
        {"multi-byte names count", "<\xC3\xA9><\xC3\xA9><\xC3\xA9><\xC3\xA9>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafe(c.text), c.safe);
    }
}

TEST(XmlGuard, RefusesBrokenMultiByteSequences) {
    struct Case {
        const char* name;
        std::string text;
        bool safe;
    };
    // A lead byte announces how many bytes follow. E9 promises two more, so a parser that trusts
    // it would swallow the '<' and '/' of the end tag. A lone continuation byte promises nothing
    // and is let through.
    const Case cases[] = {
        {"whole sequences", "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5</a>", true},
        {"byte-order mark", "\xEF\xBB\xBF<a/>", true},
        {"lead byte before markup", "<a>\xE9</a>", false},
        {"lead byte at the end", "<a/>\xF0\x9F", false},
        {"lone continuation bytes", "<a>\x80\xBF</a>", true},
        {"non-ASCII declaration", "<?xml version=\"1.0\" encoding=\"\xC3\xA9\"?><a/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafe(c.text), c.safe);
    }
    // Empty text passes, even when it comes as a null pointer.
    EXPECT_TRUE(IsXmlTextSafeToParse(nullptr, 0, 3, 2));
}

TEST(XmlGuard, CountsTheAttributesOfEachStartTag) {
    struct Case {
        const char* text;
        bool safe;
    };
    const Case cases[] = {
        {"<a x='1' y='2'/>", true},
        {"<a x='1' y='2' z='3'/>", false},
        {"<a x='1' y='2'><b x='1' y='2'/></a>", true}, // counted per element
        {"<a x='=' y='a=b'/>", true},                  // quoted '=' signs are values
        {"<a x=\"1\" y=\"2\" z=\"3\">", false},
        {"<a x=1 y=2 z=3>", false},                    // unquoted values are read too
        {"<!-- <a x='1' y='2' z='3'/> --><a/>", true}, // not a start tag
        {"<a><![CDATA[<b x='1' y='2' z='3'/>]]></a>", true},
        {"<a>x=1 y=2 z=3</a>", true}, // text outside tags
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The limit of 2 attributes is what decides here; no row nests deeper than two levels,
        // below the limit of 3.
        EXPECT_EQ(IsSafe(c.text, 3, 2), c.safe);
    }
}
