// The skin parser's records, handler maps, content recording, public state and reads on two
// threads: each end undoes what its begin did, whatever names change meaning in between.
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/SkinEngine/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using Strings = std::vector<std::string>;

namespace {

// Base of the tests that use one parser directly. The five names get begin and end handlers that
// write to `trace`, so a test that needs other behaviour replaces or removes a handler afterwards.
class SkinParserRecords : public ::testing::Test, public OrvikTest::CParserFixture {
protected:
    SkinParserRecords() {
        Trace({"SKIN", "A", "B", "C", "X"});
        parser.SetRootElementName("SKIN");
    }
};

struct CCollisionCase {
    const char* title;
    const char* body; // inside SKIN
    // SKIN is missing because the collision test does not trace it, which keeps the rows down to
    // the elements they are about.
    Strings trace;    // without the SKIN begin and end
};

class SkinParserCollisions : public ::testing::TestWithParam<CCollisionCase>, public OrvikTest::CParserFixture {};

TEST_P(SkinParserCollisions, EachEndUndoesItsOwnBegin) {
    const CCollisionCase& row = GetParam();
    Trace({"A", "B", "C", "X"});
    Write("skin.xml", std::string("<SKIN>") + row.body + "</SKIN>");
    // The result is not compared, since a row has no field for it; the messages are printed when
    // the trace differs.
    parser.Parse(folder.File("skin.xml").c_str());
    EXPECT_EQ(trace, row.trace) << row.title << ::testing::PrintToString(Messages());
}

// The trace shows which meaning an end was matched with. In the first row T is redefined inside
// its own instance, and the closing T must still finish the template, so A follows C. X has become
// a template by its end, yet "end X" comes and no B. After UNDEFINE the open D still ends as A,
// and the next D yields nothing. Once TEMPLATE is itself a template, the element with id Y is an
// instance of it: it gives B and its content C. In the last row C passes through T's placeholder
// into U's, and so lands inside B.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinParserCollisions,
    ::testing::Values(CCollisionCase{"a DEFINE child named like the open template instance",
                                     "<TEMPLATE id=\"T\"><B/><TEMPLATE_INNER_CONTENT/><A/></TEMPLATE>"
                                     "<T><DEFINE><T base_type=\"C\"/></DEFINE><C/></T>",
                                     {"begin B", "end B", "begin C", "end C", "begin A", "end A"}},
                      CCollisionCase{"an element whose name becomes a template before its end",
                                     "<X><TEMPLATE id=\"X\"><B/></TEMPLATE></X><C/>",
                                     {"begin X", "end X", "begin C", "end C"}},
                      CCollisionCase{"UNDEFINE of a name while an element of it is open",
                                     "<DEFINE><D base_type=\"A\"/></DEFINE><D><UNDEFINE><D/></UNDEFINE></D><D/>",
                                     {"begin A base_type=A", "end A"}},
                      CCollisionCase{"a name defined while an element of it is open",
                                     "<Q><DEFINE><Q base_type=\"A\"/></DEFINE></Q><Q/>",
                                     {"begin A base_type=A", "end A"}},
                      CCollisionCase{"a DEFINE inside DEFINE does not end the outer one",
                                     "<DEFINE><DEFINE/><D base_type=\"B\"/></DEFINE><D/>",
                                     {"begin B base_type=B", "end B"}},
                      CCollisionCase{"templates named like preprocessor elements take their place",
                                     "<TEMPLATE id=\"INCLUDE\"><A/></TEMPLATE><INCLUDE file=\"none.xml\"/>"
                                     "<TEMPLATE id=\"TEMPLATE\"><B/></TEMPLATE><TEMPLATE id=\"Y\"><C/></TEMPLATE><Y/>",
                                     {"begin A", "end A", "begin B", "end B", "begin C", "end C"}},
                      CCollisionCase{"a template instance inside a template body, with its own placeholder",
                                     "<TEMPLATE id=\"U\"><B><TEMPLATE_INNER_CONTENT/></B></TEMPLATE>"
                                     "<TEMPLATE id=\"T\"><U><TEMPLATE_INNER_CONTENT/></U><A/></TEMPLATE><T><C/></T>",
                                     {"begin B", "begin C", "end C", "end B", "begin A", "end A"}}));

TEST_F(SkinParserRecords, AHandlersFalseFailsTheReadButNotTheRestOfIt) {
    // Registering a name again replaces its handler, so the tracing begin of A from the
    // constructor is gone while its end handler stays.
    parser.RegisterBeginElementHandler("A", new OrvikTest::CTraceBeginCommand("refusing A", &trace, false));
    Write("skin.xml", "<SKIN><A/><B/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    // "end A" follows even though the begin was refused, so an end handler must cope with a begin
    // that returned false.
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin refusing A", "end A", "begin B", "end B", "end SKIN"}));
}

// A command that counts its deletions.
class CCountedCommand : public Orvik::SkinEngine::EndElementCommand {
public:
    explicit CCountedCommand(int* deleted) : m_deleted(deleted) {}
    ~CCountedCommand() override { ++*m_deleted; }
    bool Execute() override { return true; }

private:
    // Points to a counter in the test, which has to outlive the command because the destructor
    // writes to it.
    int* m_deleted;
};

// The count follows four ways to lose a command: replacement by a second registration, refusal
// because of a null name, removal, and the end of the parser. A refused command is deleted too, so
// a caller never has to free it. The fixture's parser outlives the local counter, so no counted
// command may be left in it when the test body ends.
TEST_F(SkinParserRecords, HandlerMapsOwnTheirCommands) {
    int deleted = 0;
    EXPECT_TRUE(parser.RegisterEndElementHandler("Q", new CCountedCommand(&deleted)));
    EXPECT_TRUE(parser.RegisterEndElementHandler("Q", new CCountedCommand(&deleted)));
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(parser.RegisterEndElementHandler(nullptr, new CCountedCommand(&deleted)));
    EXPECT_EQ(deleted, 2);
    parser.UnregisterEndElementHandler("Q");
    EXPECT_EQ(deleted, 3);
    // Removing an unknown or null name does nothing, as the unchanged count shows further down: 4
    // and not more.
    parser.UnregisterEndElementHandler("unknown");
    parser.UnregisterEndElementHandler(nullptr);
    {
        // The log is declared first so that it is destroyed after the parser that uses it.
        Orvik::CoreUtilities::CMemMessageLog otherLog;
        Orvik::SkinEngine::CSkinParser other(&otherLog);
        other.RegisterEndElementHandler("Q", new CCountedCommand(&deleted));
    }
    EXPECT_EQ(deleted, 4);
}

// Begin and end handlers are removed independently. The first A is skipped as unknown but still
// gives "end A", and C begins without an end. With its begin handler gone, A is no longer a
// reserved name, so DEFINE may take it and the second A is read as B.
TEST_F(SkinParserRecords, UnregisteredAndClearedNamesHaveNoHandlerUntilRegisteredAgain) {
    parser.UnregisterBeginElementHandler("A");
    parser.UnregisterEndElementHandler("C");
    Write("skin.xml", "<SKIN><A/><C/><DEFINE><A base_type=\"B\"/></DEFINE><A/></SKIN>");
    EXPECT_TRUE(Parse("skin.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "end A", "begin C", "begin B base_type=B", "end B", "end SKIN"}));
    EXPECT_EQ(MessagesWith("Skipping 'A': unknown tag").size(), 1u);
    EXPECT_TRUE(MessagesWith("you cannot redefine reserved elements").empty());

    // The trace carries on from read to read, so it is emptied before the next expectation.
    trace.clear();
    parser.ClearElementHandlers();
    Trace({"SKIN", "C"});
    Write("again.xml", "<SKIN><A/><B/><C/></SKIN>");
    EXPECT_TRUE(Parse("again.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin C", "end C", "end SKIN"}));
    EXPECT_EQ(MessagesWith("Skipping 'B': unknown tag").size(), 1u);
}

// One skin is read three times. With the handlers cleared, INCLUDE is an unknown tag, but its
// child A is still read. With the preprocessor back, LIB from the included file comes first and A
// after it. Resetting restores the preprocessor and drops the test's own handlers, so the third
// read adds nothing to the trace and skips LIB, which shows that the include itself worked.
TEST_F(SkinParserRecords, ClearedHandlersSkipThePreprocessorUntilItIsRegisteredAgain) {
    Write("lib.xml", "<LIB/>");
    Write("skin.xml", "<SKIN><INCLUDE file=\"lib.xml\"><A/></INCLUDE></SKIN>");
    parser.ClearElementHandlers();
    Trace({"A", "LIB"});
    EXPECT_TRUE(Parse("skin.xml"));
    parser.RegisterPreprocessorHandlers();
    EXPECT_TRUE(Parse("skin.xml"));
    parser.ResetElementHandlers();
    EXPECT_TRUE(Parse("skin.xml"));
    EXPECT_EQ(trace, (Strings{"begin A", "end A", "begin LIB", "end LIB", "begin A", "end A"}));
    EXPECT_EQ(MessagesWith("Skipping 'INCLUDE': unknown tag").size(), 1u);
    EXPECT_EQ(MessagesWith("Skipping 'LIB': unknown tag").size(), 1u);
}

// Records the content of COLLECTION elements, with the parser's public state at their begin.
class CContentRecorder {
public:
    // The parser calls back through `this`, so the recorder must stay at its address for as long
    // as elements COLLECTION are read.
    explicit CContentRecorder(Orvik::SkinEngine::CSkinParser& parser) : m_parser(parser) {
        parser.RegisterBeginElementHandler("COLLECTION", this, &CContentRecorder::OnBegin);
        parser.RegisterEndElementHandler("COLLECTION", this, &CContentRecorder::OnEnd);
    }
    bool OnBegin(const Orvik::Containers::IConstNamedAttributes& /*attributes*/) {
        // The state is saved here because the file paths are known while the read runs; after it
        // the parser reports them as empty.
        EXPECT_TRUE(m_parser.GetPublicState().Serialize(state));
        // The pointer marks whose recording this is, and OnEnd expects to get the same one back.
        m_parser.BeginContentRecording(this);
        return true;
    }
    bool OnEnd() {
        void* target = nullptr;
        // EndContentRecording returns an owning pointer, which goes straight into a unique_ptr.
        recorded.emplace_back(m_parser.EndContentRecording(&target));
        EXPECT_EQ(target, this);
        return true;
    }

    std::vector<std::unique_ptr<Orvik::SkinEngine::IParsedTemplate>> recorded;
    Orvik::Serialization::CMemDataObject state;

private:
    Orvik::SkinEngine::CSkinParser& m_parser;
};

TEST_F(SkinParserRecords, ContentRecordingHandsBackTheExpandedBody) {
    CContentRecorder collections(parser);
    parser.SetVariable("v", "1");
    Write("skin.xml", "<SKIN><TEMPLATE id=\"T\"><B w=\"$w$\"/></TEMPLATE><DEFINE><D base_type=\"C\"/></DEFINE>"
                      "<COLLECTION><A x=\"$v$\"><T w=\"2\"/><D/></A></COLLECTION><COLLECTION/><X/></SKIN>");
    EXPECT_TRUE(Parse("skin.xml"));
    // Nothing from inside COLLECTION reaches the handlers during the read; it goes into the
    // recording instead, and X after it is handled as usual.
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin X", "end X", "end SKIN"}));
    ASSERT_EQ(collections.recorded.size(), 2u);
    OrvikTest::CRecordingSink sink;
    ASSERT_NE(collections.recorded[0], nullptr);
    EXPECT_EQ(collections.recorded[0]->Instantiate(Orvik::Containers::CNamedAttributes(), &sink), nullptr);
    // The recording holds the finished result: $v$ is already 1, T has turned into B with w=2, and
    // D into C. The sink knows none of these definitions.
    EXPECT_EQ(sink.calls, (Strings{"begin A x=1", "begin B w=2", "end B", "begin C base_type=C", "end C", "end A"}));
    sink.calls.clear();
    // An empty element still gives a template object, one that replays no calls.
    ASSERT_NE(collections.recorded[1], nullptr);
    EXPECT_EQ(collections.recorded[1]->Instantiate(Orvik::Containers::CNamedAttributes(), &sink), nullptr);
    EXPECT_TRUE(sink.calls.empty());

    // Starting from a non-null value makes it visible that a call without an open recording sets
    // the target to null.
    void* target = &sink;
    EXPECT_EQ(parser.EndContentRecording(&target), nullptr);
    EXPECT_EQ(target, nullptr);
}

// The INCLUDE is kept in the recording and carried out at replay, which is why lib.xml can give
// different text each time. Its relative name needs the folder of the recording read, and the
// fresh parser gets that from the saved state.
TEST_F(SkinParserRecords, RecordedContentReplaysIntoAFreshParserThatResolvesIncludesAsTheRecordingRead) {
    CContentRecorder collections(parser);
    Write("sub/skin.xml", "<SKIN><COLLECTION><INCLUDE file=\"lib.xml\"/></COLLECTION></SKIN>");
    Write("sub/lib.xml", "<LIB><A x=\"$item_id$\" y=\"$fresh$\"/></LIB>");
    ASSERT_TRUE(Parse("sub/skin.xml"));
    ASSERT_EQ(collections.recorded.size(), 1u);

    Orvik::CoreUtilities::CMemMessageLog itemLog;
    Orvik::SkinEngine::CSkinParser item(&itemLog);
    Strings itemTrace;
    item.RegisterBeginElementHandler("A", new OrvikTest::CTraceBeginCommand("A", &itemTrace, true));
    ASSERT_TRUE(item.GetPublicState().DeSerialize(collections.state));
    EXPECT_EQ(std::string(item.GetRootFilePath()), folder.File("sub/"));
    EXPECT_EQ(std::string(item.GetCurrentFile()), folder.File("sub/skin.xml"));
    // Here the parser itself is the sink. No variable is set yet, so both names in lib.xml stay as
    // written, the first of the three traced lines.
    EXPECT_EQ(collections.recorded[0]->Instantiate(Orvik::Containers::CNamedAttributes(), &item), nullptr);
    EXPECT_EQ(std::string(parser.GetCurrentFile()), "");
    EXPECT_EQ(std::string(parser.GetRootFilePath()), "");

    // Replayed with parameters, the included file sees them as variables, for the replay's time only.
    item.SetVariable("item_id", "outer");
    Orvik::Containers::CNamedAttributes parameters;
    parameters.SetAttribute("item_id", "c[1]");
    parameters.SetAttribute("fresh", "1");
    // The parameter hides the variable of the same name for this replay, giving c[1]. The next
    // replay has no parameters, so x is back to "outer" and $fresh$ is unset again.
    item.ReplayWithParameters(*collections.recorded[0], parameters);
    item.ReplayWithParameters(*collections.recorded[0], Orvik::Containers::CNamedAttributes());
    EXPECT_EQ(itemTrace, (Strings{"begin A x=$item_id$ y=$fresh$", "begin A x=c[1] y=1", "begin A x=outer y=$fresh$"}));
}

TEST(SkinParserThreads, TwoParsersOnTwoThreadsReadAsOneAfterTheOther) {
    // Each fixture has its own parser, folder and trace, so the threads share nothing that they
    // write.
    OrvikTest::CParserFixture first;
    OrvikTest::CParserFixture second;
    for (OrvikTest::CParserFixture* fixture : {&first, &second}) {
        fixture->Trace({"A", "B"});
        fixture->Write("lib.xml", "<B/>");
    }
    std::string skin = "<SKIN><TEMPLATE id=\"T\"><A n=\"$n$\"/><INCLUDE file=\"lib.xml\"/></TEMPLATE>";
    // An instance gives four lines, begin and end of A and of B, so 200 instances make 800. The
    // second skin has one more A, hence 802, and the differing sizes would show lines that went to
    // the wrong parser.
    for (int index = 0; index < 200; ++index)
        skin += "<T n=\"" + std::to_string(index) + "\"/>";
    first.Write("skin.xml", skin + "</SKIN>");
    second.Write("skin.xml", skin + "<A/></SKIN>");

    OrvikTest::CParserFixture expectedFirst;
    OrvikTest::CParserFixture expectedSecond;
    // Each flag is written by one thread and read after its join. The checks stay on the main
    // thread.
    bool firstResult = false;
    bool secondResult = false;
    std::thread firstThread([&] { firstResult = first.Parse("skin.xml"); });
    std::thread secondThread([&] { secondResult = second.Parse("skin.xml"); });
    firstThread.join();
    secondThread.join();
    EXPECT_TRUE(firstResult);
    EXPECT_TRUE(secondResult);
    EXPECT_EQ(first.trace.size(), 800u);
    EXPECT_EQ(second.trace.size(), 802u);
    // Reading again with no other thread running supplies the reference, so the order of the lines
    // is checked and not just their number.
    const std::vector<std::string> firstTrace = first.trace;
    first.trace.clear();
    EXPECT_TRUE(first.Parse("skin.xml"));
    EXPECT_EQ(first.trace, firstTrace);
}

} // namespace
