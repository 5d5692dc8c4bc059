// The skin parser's text preprocessor: VARIABLE and LOCAL_VARIABLE with their scopes, REPEAT with
// counts, formulas and index lists, SCRIPT, and the attribute values that need the read.
#include "Orvik/SkinEngine/ParserLimits.h"
#include "Orvik/SkinEngine/SkinParserTestSupport.h"
#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using PreprocessorStrings = std::vector<std::string>;

// One row of the tables below. An entry in `begins` is the text after the name in a begin of A, so
// {""} means one A without attributes, while {} means that no A began. `complaints` keeps the
// level letter in front, "E ..." or "W ...", and the whole list is compared, so a missing message
// fails a row just as an extra one does. `result` has its own field because a warning leaves the
// read successful.
struct CPreprocessorCase {
    const char* title;
    const char* body;               // inside SKIN
    PreprocessorStrings begins;     // the begins of A, in order
    PreprocessorStrings complaints; // errors and warnings, in order
    bool result;
};

class SkinParserPreprocessor : public ::testing::TestWithParam<CPreprocessorCase>, public OrvikTest::CParserFixture {
protected:
    // Reads <SKIN>body</SKIN>; the begins of A and the errors and warnings of the read.
    bool Read(const std::string& body, PreprocessorStrings& begins, PreprocessorStrings& complaints) {
        // The prefix test on "begin A" below relies on no other traced name starting with A.
        Trace({"SKIN", "A", "B"});
        Write("skin.xml", "<SKIN>\n" + body + "</SKIN>");
        const bool result = Parse("skin.xml");
        // "begin A" is 7 characters long and a space follows when there are attributes, so the
        // attribute list starts at position 8: "begin A v=2" gives "v=2". A bare "begin A" gives
        // an empty string, which still counts as one begin.
        for (const std::string& line : trace)
            if (line.rfind("begin A", 0) == 0)
                begins.push_back(line.size() > 8 ? line.substr(8) : "");
        for (const std::string& message : Messages())
            if (message[0] != 'I')
                complaints.push_back(message);
        return result;
    }
};

TEST_P(SkinParserPreprocessor, ReadsAsThePreprocessorSays) {
    const CPreprocessorCase& row = GetParam();
    // Read appends to both lists, so they have to start out empty.
    PreprocessorStrings begins;
    PreprocessorStrings complaints;
    const bool result = Read(row.body, begins, complaints);
    // EXPECT rather than ASSERT, so that one run shows all the differences of a row.
    EXPECT_EQ(begins, row.begins) << row.title;
    EXPECT_EQ(complaints, row.complaints) << row.title;
    EXPECT_EQ(result, row.result) << row.title;
}

// The word after the level is the id of the variable, so this text fits only rows that redefine w.
const char* const kRedefined = "W w variable already in use. New definition will overwrite previous one.";

// A name that is not set stays in the text as written, which is how v=$l$ shows an ended scope.
// Formula results have single precision: 0.1 comes out as 0.10000000149, while 1/4 is exact and
// gets no trailing zeros. Four definitions of w give two warnings, because the first overwrites
// nothing and the third has override="true"; the new value is taken each time. A local variable
// that overwrites an existing id is not undone with its element, so w stays 2. Begins list
// attributes by name, so u comes before v.
INSTANTIATE_TEST_SUITE_P(
    Variables, SkinParserPreprocessor,
    ::testing::Values(
        CPreprocessorCase{"a value, case-sensitive names",
                          "<VARIABLE id=\"w\" value=\"10\"/><A v=\"$w$px\" u=\"$W$px\"/>",
                          {"u=$W$px v=10px"},
                          {},
                          true},
        CPreprocessorCase{"no id",
                          "<VARIABLE value=\"1\"/><VARIABLE id=\"\"/><LOCAL_VARIABLE/>",
                          {},
                          {"E mandatory id for VARIABLE attribute empty or missing",
                           "E mandatory id for VARIABLE attribute empty or missing",
                           "E mandatory id for VARIABLE attribute empty or missing"},
                          false},
        CPreprocessorCase{"redefinition warns unless override is exactly true",
                          "<VARIABLE id=\"w\" value=\"1\"/><VARIABLE id=\"w\" value=\"2\"/><A v=\"$w$\"/>"
                          "<VARIABLE id=\"w\" value=\"3\" override=\"true\"/><A v=\"$w$\"/>"
                          "<VARIABLE id=\"w\" value=\"4\" override=\"True\"/><A v=\"$w$\"/>",
                          {"v=2", "v=3", "v=4"},
                          {kRedefined, kRedefined},
                          true},
        CPreprocessorCase{"formulas through FormatNumber",
                          "<VARIABLE id=\"a\" formula=\"1+2\"/><VARIABLE id=\"b\" formula=\"-12\"/>"
                          "<VARIABLE id=\"c\" formula=\"1/4\"/><VARIABLE id=\"d\" formula=\"0.5\"/>"
                          "<VARIABLE id=\"e\" formula=\"0.1\"/><VARIABLE id=\"f\" formula=\"1/3\"/>"
                          "<VARIABLE id=\"g\"/><A v=\"$a$ $b$ $c$ $d$ $e$ $f$ [$g$]\"/>",
                          {"v=3 -12 0.25 0.5 0.10000000149 0.33333334327 []"},
                          {},
                          true},
        CPreprocessorCase{"an invalid formula leaves the variable as it was",
                          "<VARIABLE id=\"w\" value=\"1\"/><VARIABLE id=\"w\" formula=\"1+\" override=\"true\"/>"
                          "<A v=\"$w$\"/>",
                          {"v=1"},
                          {"E w:'1+' is an invalid formula."},
                          false},
        CPreprocessorCase{"the id itself may use variables",
                          "<VARIABLE id=\"n\" value=\"w\"/><VARIABLE id=\"$n$\" value=\"7\"/><A v=\"$w$\"/>",
                          {"v=7"},
                          {},
                          true},
        CPreprocessorCase{"a local variable ends with its element",
                          "<B><LOCAL_VARIABLE id=\"l\" value=\"1\"/><A v=\"$l$\"/></B><A v=\"$l$\"/>",
                          {"v=1", "v=$l$"},
                          {},
                          true},
        CPreprocessorCase{"a local variable of an id that existed keeps its value after the scope",
                          "<VARIABLE id=\"w\" value=\"1\"/><B><LOCAL_VARIABLE id=\"w\" value=\"2\" "
                          "override=\"true\"/></B><A v=\"$w$\"/>",
                          {"v=2"},
                          {},
                          true},
        CPreprocessorCase{"a local variable logs with the VARIABLE texts",
                          "<VARIABLE id=\"w\" value=\"1\"/><LOCAL_VARIABLE id=\"w\" value=\"2\"/>"
                          "<LOCAL_VARIABLE id=\"x\" formula=\"(\"/>",
                          {},
                          {kRedefined, "E x:'(' is an invalid formula."},
                          false},
        CPreprocessorCase{"a local variable at the top level of a template body dies before the placeholder's part",
                          "<TEMPLATE id=\"T\"><LOCAL_VARIABLE id=\"l\" value=\"1\"/><A v=\"$l$\"/>"
                          "<TEMPLATE_INNER_CONTENT/></TEMPLATE><T><A v=\"in $l$\"/></T>",
                          {"v=1", "v=in $l$"},
                          {},
                          true}));

// The index runs from start, so count 3 with start 1 gives 1, 2, 3. 1000000*1000000 is above the
// int limit of 2147483647, and such a count replays nothing, whereas a start out of range is
// reported and taken as 0. The list "a;b;" has three tokens, the last one empty. Nested repeats
// that share an index name show the outer value in the inner body, so start 5 gives 5, 5, 6, 6. A
// local variable ends with its instance, which leaves $l$ unreplaced at the start of the next one.
INSTANTIATE_TEST_SUITE_P(
    Repeats, SkinParserPreprocessor,
    ::testing::Values(
        CPreprocessorCase{"count and start",
                          "<REPEAT count=\"3\" start=\"1\"><A i=\"$index$\"/></REPEAT>",
                          {"i=1", "i=2", "i=3"},
                          {},
                          true},
        CPreprocessorCase{"count 0 and -1 replay nothing",
                          "<REPEAT count=\"0\"><A/></REPEAT><REPEAT count=\"-1\"><A/></REPEAT>",
                          {},
                          {},
                          true},
        CPreprocessorCase{"a constant formula count",
                          "<REPEAT count=\"1+2\"><A i=\"$index$\"/></REPEAT>",
                          {"i=0", "i=1", "i=2"},
                          {},
                          true},
        CPreprocessorCase{"an invalid count names its line and replays nothing",
                          "\n<REPEAT count=\"three\"><A/></REPEAT><B/>",
                          {},
                          {"E Line 3:'three' is an invalid formula."},
                          false},
        CPreprocessorCase{"a formula count outside int is invalid",
                          "<REPEAT count=\"1000000*1000000\"><A/></REPEAT><REPEAT count=\"0/0\"><A/></REPEAT>"
                          "<REPEAT start=\"-100000*100000\" count=\"1\"><A/></REPEAT>",
                          {""}, // an invalid start counts from 0
                          {"E Line 2:'1000000*1000000' is an invalid formula.", "E Line 2:'0/0' is an invalid formula.",
                           "E Line 2:'-100000*100000' is an invalid formula."},
                          false},
        CPreprocessorCase{"an index list with an empty last token",
                          "<REPEAT index_list=\"a;b;\"><A i=\"[$index$]\"/></REPEAT>",
                          {"i=[a]", "i=[b]", "i=[]"},
                          {},
                          true},
        CPreprocessorCase{"an index list overrides the count",
                          "<REPEAT count=\"5\" index_list=\"x\" index_name=\"k\"><A i=\"$k$\"/></REPEAT>",
                          {"i=x"},
                          {"W REPEAT: index_list attribute overrides count attribute"},
                          true},
        CPreprocessorCase{"nested repeats with two index names",
                          "<REPEAT count=\"2\" index_name=\"row\"><REPEAT count=\"2\" index_name=\"col\">"
                          "<A at=\"$row$,$col$\"/></REPEAT></REPEAT>",
                          {"at=0,0", "at=0,1", "at=1,0", "at=1,1"},
                          {},
                          true},
        CPreprocessorCase{"the same index name inside takes the outer value",
                          "<REPEAT count=\"2\" start=\"5\"><REPEAT count=\"2\"><A i=\"$index$\"/></REPEAT></REPEAT>",
                          {"i=5", "i=5", "i=6", "i=6"},
                          {},
                          true},
        CPreprocessorCase{"the index wins over a variable of that name",
                          "<VARIABLE id=\"index\" value=\"v\"/><REPEAT count=\"1\" start=\"4\"><A i=\"$index$\"/>"
                          "</REPEAT><A i=\"$index$\"/>",
                          {"i=4", "i=v"},
                          {},
                          true},
        CPreprocessorCase{"a local variable lives for one instance",
                          "<REPEAT count=\"2\"><A i=\"$l$\"/><LOCAL_VARIABLE id=\"l\" value=\"$index$\"/>"
                          "<A i=\"$l$\"/></REPEAT><A i=\"$l$\"/>",
                          {"i=$l$", "i=0", "i=$l$", "i=1", "i=$l$"},
                          {},
                          true},
        CPreprocessorCase{"a repeat inside a template body is recorded and runs with the instance",
                          "<TEMPLATE id=\"T\"><REPEAT count=\"$n$\"><A i=\"$index$\"/></REPEAT></TEMPLATE>"
                          "<T n=\"2\"/>",
                          {"i=0", "i=1"},
                          {},
                          true},
        CPreprocessorCase{"a repeat inside DEFINE is a reserved name",
                          "<DEFINE><REPEAT base_type=\"A\"/></DEFINE>",
                          {},
                          {"E REPEAT: you cannot redefine reserved elements. Please choose another name for your "
                           "definition"},
                          false},
        CPreprocessorCase{"the end of the repeat's own element reaches its end handler",
                          "<REPEAT count=\"2\"><B><REPEAT count=\"1\"/></B><A/></REPEAT><A i=\"after\"/>",
                          {"", "", "i=after"},
                          {},
                          true}));

// Reading goes on to A in both rows. They differ in the result: a missing src is an error and
// fails the read, while a given src is merely warned about.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SkinParserPreprocessor,
    ::testing::Values(
        CPreprocessorCase{"without src", "<SCRIPT/><A/>", {""}, {"E SCRIPT: missing mandatory src attribute."}, false},
        CPreprocessorCase{"with src",
                          "<SCRIPT src=\"a.js\"/><A/>",
                          {""},
                          {"W SCRIPT: current engine does not supports scripts."},
                          true}));

// The numbers behind c30: v ends up with 16 * 2^15 = 524288 characters, which is 512 KiB. Together
// with c0 to c29 that makes 31 values or 15.5 MiB, and the next copy is the one refused.
TEST(SkinParserPreprocessorLimits, VariableTextStopsAtItsBoundOncePerRead) {
    OrvikTest::CParserFixture fixture;
    fixture.Trace({"SKIN", "A"});
    // Each value (512 KiB) is below the substitution bound; forty of them would hold 20 MiB.
    std::string body = "<VARIABLE id=\"v\" value=\"0123456789abcdef\"/>";
    // $v$ is replaced by the old text before the new value is stored, so v grows from 16
    // characters to 32, 64 and so on. override="true" keeps fifteen redefinition warnings out of
    // the log.
    for (int doubling = 0; doubling < 15; ++doubling)
        body += "<VARIABLE id=\"v\" value=\"$v$$v$\" override=\"true\"/>";
    // The ids differ so that the copies are all held at once; a single id would just have its
    // value replaced.
    for (int copy = 0; copy < 40; ++copy)
        body += "<VARIABLE id=\"c" + std::to_string(copy) + "\" value=\"$v$\"/>";
    body += "<A/>";
    fixture.Write("skin.xml", "<SKIN>" + body + "</SKIN>");
    EXPECT_FALSE(fixture.Parse("skin.xml"));
    const auto refused = fixture.MessagesWith("too much variable text");
    // Ten copies, c30 to c39, are still to come when the bound is met, yet one message is logged.
    // ASSERT protects the index on the next line.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], "E c30: too much variable text in this read (more than 16 MiB), variable not set.");
    // Four lines are the begin and end of SKIN and of A, so a refused variable fails the result
    // without stopping the read.
    EXPECT_EQ(fixture.trace.size(), 4u); // the read went on to A
}

TEST(SkinParserPreprocessorLimits, RepeatInstancesCountTowardsTheElementBudget) {
    OrvikTest::CParserFixture fixture;
    fixture.Trace({"SKIN"});
    fixture.Write("inc.xml", "<SKIN/>");
    // 2147483647 is the largest int, so the count itself is valid although its body is empty; the
    // second repeat includes a file in its body. Both belong to the same read, and one message is
    // expected for the two together.
    fixture.Write("skin.xml", "<SKIN><REPEAT count=\"2147483647\"></REPEAT>"
                              "<REPEAT count=\"1000000\"><INCLUDE file=\"inc.xml\"/></REPEAT></SKIN>");
    EXPECT_FALSE(fixture.Parse("skin.xml"));
    EXPECT_EQ(fixture.MessagesWith("Too many elements in one read").size(), 1u);
}

// File attributes are resolved against the folder of the skin being read, so the checks have to
// run while a read is under way. WithAttributes arranges that through a begin handler, and
// Relative turns the returned paths into text that does not depend on where the test folder lies.
class SkinParserFileAttributes : public ::testing::Test, public OrvikTest::CParserFixture {
protected:
    // Reads a skin whose element F hands its attributes to `check` while the read runs.
    template <class Check> void WithAttributes(const std::string& attributes, Check check) {
        // A local command that wraps any callable, so a test can pass a lambda. It keeps its own
        // copy of the callable, because the parser holds the command beyond this call.
        struct CCheck : Orvik::SkinEngine::BeginElementCommand {
            Check check;
            explicit CCheck(Check value) : check(value) {}
            bool Execute(const Orvik::Containers::IConstNamedAttributes& read) override {
                check(read);
                // A false would fail the read and trip the ASSERT_TRUE below, so a check reports
                // through its own EXPECT lines instead.
                return true;
            }
        };
        // The parser owns the command from here on and deletes it, so nothing here may.
        parser.RegisterBeginElementHandler("F", new CCheck(check));
        Write("skin.xml", "<SKIN><F " + attributes + "/></SKIN>");
        // ASSERT_TRUE leaves the function with a plain return, which is why this helper has to
        // stay void.
        ASSERT_TRUE(Parse("skin.xml")) << ::testing::PrintToString(Messages());
    }

    // Takes ownership of the array that the parser's path calls return, so a call can be nested in
    // an EXPECT without leaking. A null path becomes "(null)" and can be compared like any other
    // text.
    std::string Relative(char* path) const {
        const std::unique_ptr<char[]> owned(path);
        if (owned == nullptr)
            return "(null)";
        const std::string text(owned.get());
        // The slash at the end keeps a sibling folder whose name merely begins the same from
        // passing as the root.
        const std::string root = folder.Path() + "/";
        // A path elsewhere gets a prefix instead of being returned bare, so it cannot match an
        // expected relative name by accident.
        return text.rfind(root, 0) == 0 ? text.substr(root.size()) : "outside:" + text;
    }
};

TEST_F(SkinParserFileAttributes, NamedAndByPartsResolveBelowTheRoot) {
    WithAttributes("file=\"a//b.png\" image_mouse=\"m.png\"", [this](const auto& attributes) {
        EXPECT_EQ(Relative(parser.GetNamedFileAttribute(attributes, "file")), "a/b.png");
        EXPECT_EQ(Relative(parser.GetNamedFileAttribute(attributes, "none")), "(null)");
        // The parts are joined into one attribute name, here image_mouse.
        EXPECT_EQ(Relative(parser.GetFileAttributeByParts(attributes, {"image", "_mouse"})), "m.png");
    });
    const auto outside = Orvik::SkinEngine::GetFileAttribute(OrvikTest::MakeAttributes({{"f", "x//y"}}), "f", "");
    // With no read under way there is no folder to put in front, but the double slash is still
    // reduced: x//y gives x/y.
    const std::unique_ptr<char[]> owned(parser.GetNamedFileAttribute(OrvikTest::MakeAttributes({{"f", "x//y"}}), "f"));
    EXPECT_STREQ(owned.get(), "x/y");
    delete[] outside;
}

// The files are empty because the probing asks whether they exist, not what they hold. A candidate
// name is made by putting the suffixes between the stem and the extension of the image value:
// knob.png with _mouse gives knob_mouse.png.
TEST_F(SkinParserFileAttributes, VariantFilesAreProbedInOrder) {
    Write("knob_mouse.png", "");
    Write("knob_mouse_mask.png", "");
    Write("knob_mask.png", "");
    WithAttributes("image=\"knob.png\" image_pressed=\"pressed.png\"", [this](const auto& attributes) {
        EXPECT_EQ(Relative(parser.FindVariantFile(attributes, {"image", "_mouse"})), "knob_mouse.png");
        EXPECT_EQ(Relative(parser.FindVariantFile(attributes, {"image", "_hover"})), "(null)");
        // The exact attribute needs no file.
        EXPECT_EQ(Relative(parser.FindFileAttribute(attributes, {"image", "_pressed"})), "pressed.png");
        EXPECT_EQ(Relative(parser.FindFileAttribute(attributes, {"image", "_mouse", "_mask"})), "knob_mouse_mask.png");
        // knob_hover_mask.png does not exist, and this call does not drop _hover to try
        // knob_mask.png, although that file is there.
        EXPECT_EQ(Relative(parser.FindFileAttribute(attributes, {"image", "_hover", "_mask"})), "(null)");
        // h over the name parts, then j over the state parts: image_mouse is absent, so the first
        // candidate that exists is knob + "_mouse_mask".
        EXPECT_EQ(Relative(parser.FindStateFileAttribute(attributes, {"image"}, {"_mouse", "_mask"})),
                  "knob_mouse_mask.png");
        // Here the state parts may be dropped from the front: knob_hover_mask.png is absent, so
        // knob_mask.png is found, where FindFileAttribute gave null above.
        EXPECT_EQ(Relative(parser.FindStateFileAttribute(attributes, {"image"}, {"_hover", "_mask"})), "knob_mask.png");
        EXPECT_EQ(Relative(parser.FindStateFileAttribute(attributes, {"image"}, {"_pressed"})), "pressed.png");
    });
}

TEST(SkinParserPreprocessorThreads, TwoParsersUnderACommaLocaleReadAsOneAfterTheOther) {
    // The locale object stays alive for the whole test, so the read that supplies the expected
    // trace runs under it as well.
    const OrvikTest::CCommaDecimalLocale locale;
    // Without an active comma locale the comparison below would hold without showing anything, so
    // the test stops here.
    ASSERT_TRUE(locale.IsActive());
    const std::string body = "<VARIABLE id=\"h\" formula=\"1/4\"/><REPEAT count=\"50\"><A v=\"$h$ $index$\" "
                             "f=\"1.5\"/></REPEAT><VARIABLE id=\"t\" formula=\"1/3\"/><A v=\"$t$\"/>";
    // A call builds its own fixture, so the threads share no parser, log or folder, just the
    // constant body. The trace grows over the 20 rounds, which also gives the two threads time to
    // overlap. A full round is 104 lines: 51 elements A and one SKIN, with a begin and an end for
    // each.
    auto read = [&body](std::vector<std::string>& out) {
        OrvikTest::CParserFixture fixture;
        fixture.Trace({"SKIN", "A"});
        fixture.Write("skin.xml", "<SKIN>" + body + "</SKIN>");
        for (int round = 0; round < 20; ++round)
            fixture.Parse("skin.xml");
        out = fixture.trace;
    };
    std::vector<std::string> alone;
    read(alone);
    // Each thread writes its own list, and the lists are read after both joins, so no lock is
    // needed.
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::thread one([&] { read(first); });
    std::thread two([&] { read(second); });
    one.join();
    two.join();
    EXPECT_EQ(first, alone);
    EXPECT_EQ(second, alone);
    ASSERT_GE(alone.size(), 3u);
    // Entry 0 is the begin of SKIN. The quarter has to read 0.25 and not 0,25, both as a formula
    // result and after substitution; the 0 after it is the first index.
    EXPECT_EQ(alone[1], "begin A f=1.5 v=0.25 0");
}

} // namespace
