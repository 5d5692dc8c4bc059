// The skin parser's dispatch: handlers, root checks, definitions, templates, content placeholders
// and the records that let each end undo what its begin did.
#include "Orvik/SkinEngine/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Strings = std::vector<std::string>;

namespace {

// One row of the table. `trace` holds the begin and end calls in order, with the attributes a
// begin received, and `messages` the log lines, each starting with its level, "I" or "E".
struct CDispatchCase {
    const char* title;
    const char* root; // the root element name, "" for any
    std::string skin;
    Strings trace;
    Strings messages;
    bool result;
};

// `a` is a variable with the default 1 that a use can override. Children of the use are placed
// inside A, where the placeholder stands, and B follows after them.
const char* const kDispatchTemplate =
    "<TEMPLATE id=\"T\" a=\"1\"><A v=\"$a$\"><TEMPLATE_INNER_CONTENT/></A><B/></TEMPLATE>";

class SkinParserDispatch : public ::testing::TestWithParam<CDispatchCase> {};

TEST_P(SkinParserDispatch, TracesHandlersAndMessages) {
    const CDispatchCase& row = GetParam();
    OrvikTest::CParserFixture fixture;
    // Only these names get handlers. Q has none and is reported as unknown, while D1, D2 and T
    // become known through the definitions and the template in the skin itself.
    fixture.Trace({"SKIN", "A", "B", "C", "X:P"});
    fixture.parser.SetRootElementName(row.root);
    fixture.Write("skin.xml", row.skin);
    EXPECT_EQ(fixture.Parse("skin.xml"), row.result) << row.title;
    EXPECT_EQ(fixture.trace, row.trace) << row.title;
    EXPECT_EQ(fixture.Messages(), row.messages) << row.title;
}

// An information message leaves the result true, while each row with an error expects false, even
// where reading goes on to the end. In the chain row, D2 leads to D1 and D1 to A, so A's handlers
// run. They see k=3, because the use overrides the 1 from D1, m=2 from the definition of D2, and
// D2's own base_type. In the template row, a=2 replaces the default and C lands inside A. The last
// row has no "end B", because the fatal error stops the read while B is open.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinParserDispatch,
    ::testing::Values(
        CDispatchCase{"handlers and an unknown tag whose children still dispatch",
                      "SKIN",
                      "<SKIN><Q><A x=\"1\"/></Q></SKIN>",
                      {"begin SKIN", "begin A x=1", "end A", "end SKIN"},
                      {"I Skipping 'Q': unknown tag"},
                      true},
        CDispatchCase{"wrong root: reading goes on",
                      "SKIN",
                      "<MODEL><A/></MODEL>",
                      {"begin A", "end A"},
                      {"E Invalid file: root element must be 'SKIN'"},
                      false},
        CDispatchCase{"the root's name used again",
                      "SKIN",
                      "<SKIN><SKIN><A/></SKIN></SKIN>",
                      {"begin SKIN", "begin A", "end A", "end SKIN"},
                      {"E Invalid file: 'SKIN' is reserved for root element"},
                      false},
        CDispatchCase{"no root name accepts any root", "", "<B/>", {"begin B", "end B"}, {}, true},
        CDispatchCase{"a defined element begins and ends under its base type, chains link by link",
                      "SKIN",
                      "<SKIN><DEFINE><D1 base_type=\"A\" k=\"1\"/><D2 base_type=\"D1\" m=\"2\"/></DEFINE>"
                      "<D2 k=\"3\"/></SKIN>",
                      {"begin SKIN", "begin A base_type=D1 k=3 m=2", "end A", "end SKIN"},
                      {},
                      true},
        CDispatchCase{"a reserved name cannot be defined",
                      "SKIN",
                      "<SKIN><DEFINE><A base_type=\"B\"/></DEFINE><A/></SKIN>",
                      {"begin SKIN", "begin A", "end A", "end SKIN"},
                      {"E A: you cannot redefine reserved elements. Please choose another name for your definition"},
                      false},
        CDispatchCase{"variables substitute; a template's children go to its placeholder",
                      "SKIN",
                      std::string("<SKIN>") + kDispatchTemplate + "<T a=\"2\"><C/></T></SKIN>",
                      {"begin SKIN", "begin A v=2", "begin C", "end C", "end A", "begin B", "end B", "end SKIN"},
                      {},
                      true},
        CDispatchCase{"an undeclared prefix is the library's fatal error: the read fails and open elements "
                      "close without their end handlers",
                      "",
                      "<B><X:P a=\"1\"/></B>",
                      {"begin B"},
                      {"E Fatal error line 1: prefix 'X' can not be resolved to namespace URI (skin.xml)"},
                      false}));

} // namespace
