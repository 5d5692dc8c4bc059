// The skin parser's budget: template recursion, template breadth, nesting depth, element count,
// definition chains and substituted attribute lengths, each ending with its message.
#include "Orvik/SkinEngine/ParserLimits.h"
#include "Orvik/SkinEngine/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

namespace {

class SkinParserLimits : public ::testing::Test, public OrvikTest::CParserFixture {
protected:
    SkinParserLimits() {
        Trace({"SKIN", "A", "B"});
        parser.SetRootElementName("SKIN");
    }

    // Matches whole trace entries: "begin A" does not count "begin A x=1", so an element with
    // attributes has to be asked for with them.
    long Count(const std::string& call) const { return std::count(trace.begin(), trace.end(), call); }
};

// SKIN holding `depth` nested A elements, then B.
std::string NestedSkin(int depth) {
    std::string skin = "<SKIN>";
    for (int level = 0; level < depth; ++level)
        skin += "<A>";
    for (int level = 0; level < depth; ++level)
        skin += "</A>";
    return skin + "<B/></SKIN>";
}

constexpr const char* kRecursionWarning =
    "W Recursion detected: 'T has been recursively instantiated more than 256 times.";

// The T inside the body has no content of its own, so only the outermost instance has a B to put
// at its placeholder: 256 instances give 256 A but one B. B must arrive even when the recursion
// was cut off before the placeholder was reached.
TEST_F(SkinParserLimits, ASelfInstantiatingTemplateRuns256NestedInstancesBeforeOrAfterItsPlaceholder) {
    const char* const bodies[] = {"<A/><T/><TEMPLATE_INNER_CONTENT/>", "<TEMPLATE_INNER_CONTENT/><A/><T/>"};
    for (const char* body : bodies) {
        trace.clear();
        log.ClearAllMessages();
        Write("skin.xml", std::string("<SKIN><TEMPLATE id=\"T\">") + body + "</TEMPLATE><T><B/></T></SKIN>");
        EXPECT_FALSE(Parse("skin.xml")) << body;
        EXPECT_EQ(Count("begin A"), 256) << body;
        EXPECT_EQ(Count("begin B"), 1) << body;
        EXPECT_EQ(Messages(), Strings{kRecursionWarning}) << body;
    }
}

// The nesting bound of 256 is no help here, as two T in each T double the instances per level. The
// second skin hides the growth behind U and V: one T leads to 2 U, 4 V and 8 further T.
TEST_F(SkinParserLimits, TemplateBreadthEndsAtTheElementBudget) {
    const char* const skins[] = {
        "<SKIN><TEMPLATE id=\"T\"><A/><T/><T/></TEMPLATE><T/><B/></SKIN>",
        "<SKIN><TEMPLATE id=\"T\"><U/><U/></TEMPLATE><TEMPLATE id=\"U\"><V/><V/></TEMPLATE>"
        "<TEMPLATE id=\"V\"><A/><T/><T/></TEMPLATE><T/><B/></SKIN>",
    };
    for (const char* skin : skins) {
        trace.clear();
        log.ClearAllMessages();
        Write("skin.xml", skin);
        EXPECT_FALSE(Parse("skin.xml"));
        EXPECT_EQ(MessagesWith("Too many elements in one read (more than 250000 elements or 64 MiB of text): the "
                               "rest is ignored.")
                      .size(),
                  1u);
        // The read stopped: nothing behind the instance, and no end handler of what was open.
        EXPECT_EQ(Count("begin B"), 0);
        EXPECT_EQ(Count("end SKIN"), 0);
        EXPECT_LE(Count("begin A"), Orvik::SkinEngine::kMaximumDispatchedElements);
    }
}

// SKIN takes the first of the 1024 levels, which leaves 1023 for A. Deeper elements are ignored
// but still read, until the file's own bound of 2048 levels stops the reader, so two different
// messages appear.
TEST_F(SkinParserLimits, DeepNestingIgnoresWhatLiesBeyond1024OpenElements) {
    Write("skin.xml", NestedSkin(100000));
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(Count("begin A"), 1023);
    // The file's reader stopped far beyond: what was open closes without its end handlers.
    EXPECT_EQ(Count("end A"), 0);
    EXPECT_EQ(Count("begin B"), 0);
    EXPECT_EQ(Messages(), (Strings{"E 'A': elements nested too deeply (more than 1024 levels), element ignored.",
                                   "E 'A': elements nested too deeply in one file (more than 2048 levels), the rest "
                                   "of the file is ignored."}));
}

// 1100 nested A pass the bound of 1024 but stay under the file's 2048, so the file is read to its
// end. The 77 A beyond the bound are dropped with one message, and B is dispatched once the
// nesting is back at SKIN.
TEST_F(SkinParserLimits, ElementsBeyond1024OpenElementsAreIgnoredWithTheirContentAndEnd) {
    Write("skin.xml", NestedSkin(1100));
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(Count("begin A"), 1023);
    EXPECT_EQ(Count("end A"), 1023);
    EXPECT_EQ(Count("begin B"), 1);
    EXPECT_EQ(Messages(), Strings{"E 'A': elements nested too deeply (more than 1024 levels), element ignored."});
}

TEST_F(SkinParserLimits, AMillionSiblingsStopAtTheElementBudget) {
    std::string skin = "<SKIN>";
    for (int sibling = 0; sibling < 1000000; ++sibling)
        skin += "<A/>";
    Write("skin.xml", skin + "</SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    // SKIN uses up one element of the budget.
    EXPECT_EQ(Count("begin A"), Orvik::SkinEngine::kMaximumDispatchedElements - 1);
    EXPECT_EQ(MessagesWith("Too many elements").size(), 1u);
}

// The trace lists attributes sorted by name as text, so a10 follows a1. The second element's name
// is 2 MiB long and unknown, which is logged but does not fail the read.
TEST_F(SkinParserLimits, ManyAttributesAndMegabyteTextsAreRead) {
    std::string attributes;
    for (int index = 0; index < 100000; ++index)
        attributes += " a" + std::to_string(index) + "=\"" + std::to_string(index) + "\"";
    const std::string big(2 * 1024 * 1024, 'x');
    Write("skin.xml", "<SKIN><B" + attributes + "/><" + big + " v=\"" + big + "\"/></SKIN>");
    EXPECT_TRUE(Parse("skin.xml")) << ::testing::PrintToString(Messages()).substr(0, 400);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& call) { return call.rfind("begin B a0=0 a1=1 a10=10 ", 0) == 0; }),
              1);
    EXPECT_EQ(MessagesWith("unknown tag").size(), 1u);
}

// D0 is one link from A, so D63 is 64 links away and still allowed, and D64 is one too many. D64
// is used twice but reported once.
TEST_F(SkinParserLimits, DefinitionChainsEndAfter64Links) {
    std::string defines = "<DEFINE><D0 base_type=\"A\"/>";
    for (int link = 1; link <= 64; ++link)
        defines += "<D" + std::to_string(link) + " base_type=\"D" + std::to_string(link - 1) + "\"/>";
    Write("skin.xml", "<SKIN>" + defines + "</DEFINE><D63/><D64/><D64/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(Count("begin A base_type=A"), 0);
    EXPECT_EQ(Count("end A"), 1); // D63: 64 links
    EXPECT_EQ(Messages(), Strings{"E D64: definitions chained too deeply (more than 64 links), element ignored."});
}

// One copy of v is 600 KiB; the attribute that joins two reaches 1200 KiB and goes over the bound.
// The element is still dispatched, with its placeholders as text and its other attribute intact.
// The second A repeats the case without a second message.
TEST_F(SkinParserLimits, AnAttributeTooLongAfterSubstitutionStaysUnchanged) {
    parser.SetVariable("v", std::string(600 * 1024, 'v').c_str());
    Write("skin.xml", "<SKIN><A x=\"$v$$v$\" y=\"1\"/><A x=\"$v$$v$\"/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(Count("begin A x=$v$$v$ y=1"), 1);
    EXPECT_EQ(Messages(), Strings{"E 'x': attribute value too long after variable substitution, left unchanged."});
}

// The top element of part.xml is refused for its reserved name, but its B is still read, so
// counting B counts the included files opened. A behind the REPEAT shows that running out of files
// does not end the read.
TEST_F(SkinParserLimits, IncludesBeyondTheFileBudgetAreRefusedWithOneMessage) {
    Write("part.xml", "<SKIN><B/></SKIN>");
    Write("skin.xml", "<SKIN><REPEAT count=\"1500\"><INCLUDE file=\"part.xml\"/></REPEAT><A/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    // The root is the first of the 1000 files a read may open.
    EXPECT_EQ(Count("begin B"), Orvik::SkinEngine::kMaximumFileReads - 1);
    EXPECT_EQ(Count("begin A"), 1);
    EXPECT_EQ(MessagesWith("too many files read").size(), 1u);
}

// Budgets lowered for the whole process before the fixture's parser is made, and restored after it
// is gone, as a fuzz target lowers them.
class CLoweredReadBudgets {
public:
    CLoweredReadBudgets() {
        Orvik::SkinEngine::SReadBudgets budgets;
        budgets.dispatchedElements = 100;
        budgets.fileReads = 10;
        budgets.substitutedTextBytes = 1000;
        budgets.entityExpansions = 5;
        Orvik::SkinEngine::SetReadBudgets(budgets);
    }
    // Goes back to the default budgets, not to those in force before, so the lifetimes of two such
    // objects should not be nested.
    ~CLoweredReadBudgets() { Orvik::SkinEngine::SetReadBudgets(Orvik::SkinEngine::SReadBudgets()); }
    CLoweredReadBudgets(const CLoweredReadBudgets&) = delete;
    CLoweredReadBudgets& operator=(const CLoweredReadBudgets&) = delete;
};

// The order of the bases matters: they are constructed left to right and destroyed in reverse,
// which puts the parser's whole life inside that of the lowered budgets. A parser keeps the entity
// bound it was made with, so lowering it later would not reach this one.
class SkinParserLoweredBudgets : public ::testing::Test, public CLoweredReadBudgets, public OrvikTest::CParserFixture {
protected:
    SkinParserLoweredBudgets() {
        Trace({"SKIN", "A", "B"});
        parser.SetRootElementName("SKIN");
    }

    long Count(const std::string& call) const { return std::count(trace.begin(), trace.end(), call); }
};

// Four reads on one parser, one for each budget. Counts must start afresh with each read, or the
// 100 elements spent by the first would stop the second.
TEST_F(SkinParserLoweredBudgets, EveryBudgetIsReachedAtItsLoweredCountAndItsMessageNamesIt) {
    std::string skin = "<SKIN>";
    for (int sibling = 0; sibling < 1000; ++sibling)
        skin += "<A/>";
    Write("skin.xml", skin + "</SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(Count("begin A"), 99);
    EXPECT_EQ(
        Messages(),
        Strings{"E Too many elements in one read (more than 100 elements or 64 MiB of text): the rest is ignored."});

    trace.clear();
    log.ClearAllMessages();
    Write("part.xml", "<SKIN><B/></SKIN>");
    Write("skin.xml", "<SKIN><REPEAT count=\"12\"><INCLUDE file=\"part.xml\"/></REPEAT><A/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    // The root is the first of the 10 files the read may open.
    EXPECT_EQ(Count("begin B"), 9);
    EXPECT_EQ(Count("begin A"), 1);
    EXPECT_EQ(MessagesWith("too many files read (more than 10), file not read").size(), 1u);

    trace.clear();
    log.ClearAllMessages();
    // Set here and not at the start, because variables last for one Parse. One copy takes 600 of
    // the 1000 bytes allowed, two would take 1200.
    parser.SetVariable("v", std::string(600, 'v').c_str());
    Write("skin.xml", "<SKIN><A x=\"$v$\"/><A x=\"$v$$v$\"/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(Count("begin A x=" + std::string(600, 'v')), 1);
    EXPECT_EQ(Count("begin A x=$v$$v$"), 1);
    EXPECT_EQ(Messages(), Strings{"E 'x': attribute value too long after variable substitution, left unchanged."});

    trace.clear();
    log.ClearAllMessages();
    Write("skin.xml", "<!DOCTYPE SKIN [<!ENTITY e \"x\">]><SKIN><A x=\"&e;&e;&e;&e;&e;&e;\"/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(Count("begin A x=xxxxxx"), 0);
    EXPECT_EQ(MessagesWith("more than '5' entity expansions").size(), 1u) << ::testing::PrintToString(Messages());
}

TEST_F(SkinParserLoweredBudgets, EveryDocumentMayExpandEntitiesUpToTheBoundWhateverCameBefore) {
    // A read stopped at the element budget inside the XML library's parse, then documents that
    // each expand four entities of the five allowed, one of them in an include.
    std::string spent = "<SKIN>";
    for (int sibling = 0; sibling < 200; ++sibling)
        spent += "<A/>";
    Write("spent.xml", spent + "</SKIN>");
    EXPECT_FALSE(Parse("spent.xml"));
    Write("lib.xml", "<!DOCTYPE B [<!ENTITY e \"x\">]><B x=\"&e;&e;&e;&e;\"/>");
    Write("skin.xml", "<!DOCTYPE SKIN [<!ENTITY e \"x\">]><SKIN><A x=\"&e;&e;\"/><INCLUDE file=\"lib.xml\"/>"
                      "<A x=\"&e;&e;\"/></SKIN>");
    // Each round expands two entities in skin.xml, four in lib.xml and two more in skin.xml. A
    // count shared by both documents would reach 6 inside lib.xml, and one carried over between
    // rounds would fail by the second.
    for (int round = 0; round < 3; ++round) {
        trace.clear();
        log.ClearAllMessages();
        EXPECT_TRUE(Parse("skin.xml")) << round;
        EXPECT_EQ(Count("begin A x=xx"), 2) << round;
        EXPECT_EQ(Count("begin B x=xxxx"), 1) << round;
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    }
}

// The order of declarations is essential: product is made under the default bounds, small after
// they were lowered. Reading in turns, twice, shows that neither parser's bound carries over to
// the other on their common thread.
TEST(SkinParserReadBudgets, ParsersOfOneThreadEachKeepTheEntityBoundTheyWereMadeWith) {
    OrvikTest::CParserFixture product;
    const std::string six = "<!DOCTYPE A [<!ENTITY e \"x\">]><A x=\"&e;&e;&e;&e;&e;&e;\"/>";
    product.Write("skin.xml", six);
    const CLoweredReadBudgets lowered;
    OrvikTest::CParserFixture small;
    small.Write("skin.xml", six);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(product.Parse("skin.xml")) << ::testing::PrintToString(product.Messages());
        EXPECT_FALSE(small.Parse("skin.xml"));
    }
    EXPECT_EQ(small.MessagesWith("more than '5' entity expansions").size(), 2u)
        << ::testing::PrintToString(small.Messages());
}

// Each field is asked for outside its range, and reading back shows it pulled to the nearest
// bound: its maximum or 0.
TEST(SkinParserReadBudgets, NoBudgetGoesAboveTheProductBoundOrBelowZero) {
    using namespace Orvik::SkinEngine;
    SReadBudgets asked;
    asked.dispatchedElements = kMaximumDispatchedElements + 1;
    asked.fileReads = -5;
    asked.modelItems = kMaximumModelItems * 2;
    asked.modelReplayedElements = -1;
    asked.substitutedTextBytes = kMaximumSubstitutedTextBytes + 1;
    asked.entityExpansions = kMaximumEntityExpansions + 1;
    SetReadBudgets(asked);
    // kept is a copy, so the defaults can be put back before the checks and later tests find them
    // in force.
    const SReadBudgets kept = GetReadBudgets();
    SetReadBudgets(SReadBudgets());
    EXPECT_EQ(kept.dispatchedElements, kMaximumDispatchedElements);
    EXPECT_EQ(kept.fileReads, 0);
    EXPECT_EQ(kept.modelItems, kMaximumModelItems);
    EXPECT_EQ(kept.modelReplayedElements, 0);
    EXPECT_EQ(kept.substitutedTextBytes, kMaximumSubstitutedTextBytes);
    EXPECT_EQ(kept.entityExpansions, kMaximumEntityExpansions);
}

} // namespace
