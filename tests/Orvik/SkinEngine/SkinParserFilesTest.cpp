// The skin parser's files: safe reading (no entity or DTD is fetched, entity bombs end), includes
// and their guards, missing and unreadable files, XML library messages and bad input.
#include "Orvik/SkinEngine/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Strings = std::vector<std::string>;

namespace {

// LIB is the top element of the included files because the name SKIN is reserved for the root.
// SECRET is traced so that content pulled in from a file that must not be read would show up in
// the trace.
class SkinParserFiles : public ::testing::Test, public OrvikTest::CParserFixture {
protected:
    SkinParserFiles() {
        Trace({"SKIN", "A", "B", "LIB", "SECRET"});
        parser.SetRootElementName("SKIN");
    }
};

// The entity's target exists and SECRET is a traced element, so an expansion would appear as
// "begin SECRET" between "end A" and "end SKIN". The parse still succeeds: the reference yields
// nothing, not an error.
TEST_F(SkinParserFiles, ExternalEntityInContentExpandsToNothing) {
    const std::string secret = Write("secret.xml", "<SECRET/>");
    Write("skin.xml", "<!DOCTYPE SKIN [<!ENTITY e SYSTEM \"file://" + secret + "\">]><SKIN><A/>&e;</SKIN>");
    EXPECT_TRUE(Parse("skin.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin A", "end A", "end SKIN"}));
}

// Each entity is ten references to the one below, so a9 stands for 10^9 copies of "x" in a
// document of under a kilobyte. The library counts expansions and breaks off past 10000, long
// before the text could fill memory.
TEST_F(SkinParserFiles, EntityBombEndsWithTheLibrarysFatalError) {
    std::string doctype = "<!DOCTYPE SKIN [<!ENTITY a0 \"x\">";
    for (int level = 1; level <= 9; ++level)
        doctype += "<!ENTITY a" + std::to_string(level) + " \"" + std::string() + [&] {
            std::string refs;
            for (int copy = 0; copy < 10; ++copy)
                refs += "&a" + std::to_string(level - 1) + ";";
            return refs;
        }() + "\">";
    Write("skin.xml", doctype + "]><SKIN><A v=\"&a9;\"/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(MessagesWith("more than '10000' entity expansions").size(), 1u) << ::testing::PrintToString(Messages());
}

// A server that accepts on a local port; the test asserts that nothing connects to it.
class CListeningPort {
public:
    // Port 0 in the zeroed address lets the kernel pick a free port, and getsockname reads back
    // which one it was. Listening is enough for a client's connect to complete, so a connection is
    // noticed without calling accept.
    CListeningPort() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_socket, 4);
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~CListeningPort() { close(m_socket); }
    int Port() const { return m_port; }
    // True when a connection is waiting to be accepted.
    bool WasConnected() const {
        // A pending connection makes a listening socket readable. With a timeout of 0 poll answers
        // for this moment only, so the question belongs after the parses.
        pollfd waiting{m_socket, POLLIN, 0};
        return poll(&waiting, 1, 0) > 0;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Covers two ways of naming an outside resource: an external DTD subset and an external general
// entity. The trace is not cleared between the parses, so it holds both reads one after the other.
TEST_F(SkinParserFiles, NoExternalDTDOrEntityIsFetchedOverTheNetwork) {
    const CListeningPort port;
    const std::string url = "http://127.0.0.1:" + std::to_string(port.Port()) + "/x.dtd";
    Write("skin.xml", "<!DOCTYPE SKIN SYSTEM \"" + url + "\"><SKIN><A/></SKIN>");
    Write("entity.xml", "<!DOCTYPE SKIN [<!ENTITY e SYSTEM \"" + url + "\">]><SKIN>&e;<A/></SKIN>");
    EXPECT_TRUE(Parse("skin.xml"));
    EXPECT_TRUE(Parse("entity.xml"));
    EXPECT_FALSE(port.WasConnected());
    EXPECT_EQ(trace,
              (Strings{"begin SKIN", "begin A", "end A", "end SKIN", "begin SKIN", "begin A", "end A", "end SKIN"}));
}

// sub/one.xml names its neighbour as sub/two.xml; resolved against the including file's own folder
// that would be sub/sub/two.xml, which does not exist. The root writes its path with a backslash,
// which has to work as a separator too.
TEST_F(SkinParserFiles, IncludesResolveAgainstTheRootFolder) {
    Write("sub/one.xml", "<LIB><INCLUDE file=\"sub/two.xml\"/></LIB>");
    Write("sub/two.xml", "<LIB><B n=\"2\"/></LIB>");
    Write("skin.xml", "<SKIN><INCLUDE file=\"sub\\one.xml\"/><A/></SKIN>");
    EXPECT_TRUE(Parse("skin.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin LIB", "begin LIB", "begin B n=2", "end B", "end LIB", "end LIB",
                              "begin A", "end A", "end SKIN"}));
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

// Three directives give two LIB pairs: the first INCLUDE_ONCE reads, the second is skipped, and
// the plain INCLUDE reads regardless.
TEST_F(SkinParserFiles, IncludeOnceReadsOnceAndALaterIncludeReadsAgain) {
    Write("lib.xml", "<LIB/>");
    Write("skin.xml", "<SKIN><INCLUDE_ONCE file=\"lib.xml\"/><INCLUDE_ONCE file=\"lib.xml\"/>"
                      "<INCLUDE file=\"lib.xml\"/></SKIN>");
    EXPECT_TRUE(Parse("skin.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin LIB", "end LIB", "begin LIB", "end LIB", "end SKIN"}));
}

// Only the wrapper is refused: the inner SKIN gets neither a begin nor an end call, but its child
// A is dispatched inside the root's SKIN. The one error is enough to make Parse return false.
TEST_F(SkinParserFiles, AnIncludedTopElementNamedLikeTheRootIsRefusedAndItsChildrenRead) {
    Write("lib.xml", "<SKIN><A/></SKIN>");
    Write("skin.xml", "<SKIN><INCLUDE file=\"lib.xml\"/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin A", "end A", "end SKIN"}));
    EXPECT_EQ(Messages(), (Strings{"E Invalid file: 'SKIN' is reserved for root element"}));
}

struct CRefusedFileCase {
    const char* title;
    std::string skin; // the root file; "FOLDER" stands for the fixture's folder
    Strings messages; // "FOLDER" likewise
};

class SkinParserRefusedFiles : public ::testing::TestWithParam<CRefusedFileCase>, public OrvikTest::CParserFixture {};

// The search resumes where the last replacement was made, not behind it, so the folder's own path
// must not contain FOLDER.
std::string ReplaceFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find("FOLDER"); at != std::string::npos; at = text.find("FOLDER", at))
        text.replace(at, 6, folder);
    return text;
}

// Every row gets the same set of files and only skin.xml differs. The messages are compared as a
// whole list, so one refusal must give exactly one message, also where the file was read once
// before its second read was refused.
TEST_P(SkinParserRefusedFiles, LogsAndFailsWithoutReading) {
    const CRefusedFileCase& row = GetParam();
    Trace({"SKIN", "LIB", "A"});
    Write("self.xml", "<LIB><A/><INCLUDE file=\"self.xml\"/></LIB>");
    Write("dotted.xml", "<LIB><INCLUDE file=\"sub/../dotted.xml\"/></LIB>");
    Write("ping.xml", "<LIB><INCLUDE file=\"pong.xml\"/></LIB>");
    Write("pong.xml", "<LIB><INCLUDE file=\"ping.xml\"/></LIB>");
    // chain0 to chain39 each include the next. The root's include of chain0 is the first level, so
    // chain31 is the 32nd and chain32 is refused. The links behind it keep the chain from ending
    // at a missing file first.
    for (int link = 0; link < 40; ++link)
        Write("chain" + std::to_string(link) + ".xml",
              "<LIB><INCLUDE file=\"chain" + std::to_string(link + 1) + ".xml\"/></LIB>");
    std::filesystem::create_directories(folder.File("afolder"));
    // The path sub/../dotted.xml resolves only when sub exists, so that row needs this folder
    // although nothing is put in it.
    std::filesystem::create_directories(folder.File("sub"));
    // Opening a FIFO for reading normally blocks until a writer comes, so a parser that opened it
    // before checking its type would hang here. ASSERT ends the test if the FIFO cannot be made,
    // as its row would then get another message.
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    Write("skin.xml", row.skin);
    EXPECT_FALSE(Parse("skin.xml")) << row.title;
    Strings expected;
    for (const std::string& message : row.messages)
        expected.push_back(ReplaceFolder(message, folder.Path()));
    EXPECT_EQ(Messages(), expected) << row.title;
}

// Recursion is recognised across different spellings of a path but reported as the include wrote
// it, which is why the dotted row expects sub/../dotted.xml. For ping and pong the message names
// ping.xml, the file that would be opened a second time.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinParserRefusedFiles,
    ::testing::Values(
        CRefusedFileCase{
            "missing include", "<SKIN><INCLUDE file=\"none.xml\"/></SKIN>", {"E FOLDER/none.xml: file does not exist"}},
        CRefusedFileCase{"include without file", "<SKIN><INCLUDE/></SKIN>", {"E : file does not exist"}},
        CRefusedFileCase{
            "a folder", "<SKIN><INCLUDE file=\"afolder\"/></SKIN>", {"E FOLDER/afolder: not a regular file"}},
        CRefusedFileCase{
            "a FIFO that would block", "<SKIN><INCLUDE file=\"fifo\"/></SKIN>", {"E FOLDER/fifo: not a regular file"}},
        CRefusedFileCase{"a self-including file",
                         "<SKIN><INCLUDE file=\"self.xml\"/></SKIN>",
                         {"E FOLDER/self.xml: recursive include, file not read"}},
        CRefusedFileCase{"mutual includes",
                         "<SKIN><INCLUDE file=\"ping.xml\"/></SKIN>",
                         {"E FOLDER/ping.xml: recursive include, file not read"}},
        CRefusedFileCase{"the root including itself",
                         "<SKIN><INCLUDE file=\"skin.xml\"/></SKIN>",
                         {"E FOLDER/skin.xml: recursive include, file not read"}},
        CRefusedFileCase{"a self-include through \"..\" names the same root-relative path",
                         "<SKIN><INCLUDE file=\"dotted.xml\"/></SKIN>",
                         {"E FOLDER/sub/../dotted.xml: recursive include, file not read"}},
        CRefusedFileCase{"a chain of includes deeper than 32",
                         "<SKIN><INCLUDE file=\"chain0.xml\"/></SKIN>",
                         {"E FOLDER/chain32.xml: too many nested includes (more than 32), file not read"}}));

TEST_F(SkinParserFiles, AMissingRootFileIsNamedAsWritten) {
    EXPECT_FALSE(parser.Parse("nowhere//skin.xml"));
    EXPECT_EQ(Messages(), (Strings{"E nowhere//skin.xml: file does not exist"}));
}

TEST_F(SkinParserFiles, XMLMessagesNameTheLineAndTheFileRelativeToTheRoot) {
    Write("sub/broken.xml", "<LIB>\n\n<A></B></LIB>");
    Write("skin.xml", "<SKIN>\n<INCLUDE file=\"sub/broken.xml\"/>\n<A/>\n</SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    ASSERT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Messages()[0].rfind("E Fatal error line 3: ", 0), 0u) << Messages()[0];
    EXPECT_NE(Messages()[0].find(" (sub/broken.xml)"), std::string::npos) << Messages()[0];
    // The included file's open elements closed without their end handlers; the root read on.
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin LIB", "begin A", "begin A", "end A", "end SKIN"}));
}

// One included file breaks off while a TEMPLATE records its content, the other inside DEFINE. If
// either state outlasted its file, the A that follows would be recorded or taken as a definition
// instead of being dispatched. The only B in the trace is D, acting as its base type.
TEST_F(SkinParserFiles, AFileEndingInsideARecordingOrADefinitionLeavesTheIncludingFileOutsideIt) {
    Write("open-template.xml", "<LIB><TEMPLATE id=\"T\"><B/>");
    Write("open-define.xml", "<LIB><DEFINE><D base_type=\"B\"/>");
    Write("skin.xml", "<SKIN><INCLUDE file=\"open-template.xml\"/><INCLUDE file=\"open-define.xml\"/>"
                      "<A/><T/><D/></SKIN>");
    EXPECT_FALSE(Parse("skin.xml"));
    // T was discarded (so it is an unknown tag); D was defined before the file broke off.
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin LIB", "begin LIB", "begin A", "end A", "begin B base_type=B",
                              "end B", "end SKIN"}));
    EXPECT_EQ(MessagesWith("Skipping 'T'").size(), 1u);
}

// The variable is set once and the file parsed twice: the first read replaces $name$ with "set",
// the second leaves it as text. A caller has to set its variables again before each Parse.
TEST_F(SkinParserFiles, VariablesLiveForOneParseAndFileExistenceIsCachedUntilCleared) {
    Write("skin.xml", "<SKIN><A v=\"$name$\"/></SKIN>");
    parser.SetVariable("name", "set");
    EXPECT_TRUE(Parse("skin.xml"));
    EXPECT_TRUE(Parse("skin.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin A v=set", "end A", "end SKIN", "begin SKIN", "begin A v=$name$",
                              "end A", "end SKIN"}));

    // The first query stores the answer "no", so the file written afterwards stays unseen until
    // the cache is cleared. Code that creates files between queries has to clear it.
    const std::string late = folder.File("late.xml");
    EXPECT_FALSE(parser.FileExists(late.c_str()));
    Write("late.xml", "<SKIN/>");
    EXPECT_FALSE(parser.FileExists(late.c_str()));
    parser.ClearFileExistsCache();
    EXPECT_TRUE(parser.FileExists(late.c_str()));
    EXPECT_FALSE(parser.FileExists(nullptr));
    EXPECT_FALSE(parser.FileExists(""));
}

// Without a message fragment a row pins only the result and, when that is false, that something
// was logged.
struct CBadInputCase {
    const char* title;
    std::string content;
    bool result;
    const char* message = nullptr; // a part of a message the read must log
};

class SkinParserBadInput : public ::testing::TestWithParam<CBadInputCase>, public OrvikTest::CParserFixture {};

TEST_P(SkinParserBadInput, EndsWithAResultAndNoCrash) {
    const CBadInputCase& row = GetParam();
    Trace({"SKIN", "A"});
    parser.SetRootElementName("SKIN");
    Write("skin.xml", row.content);
    EXPECT_EQ(Parse("skin.xml"), row.result) << row.title << ::testing::PrintToString(Messages());
    if (!row.result) {
        EXPECT_GT(log.CountMessages(0), 0) << row.title;
    }
    if (row.message != nullptr) {
        EXPECT_FALSE(MessagesWith(row.message).empty()) << row.title << ::testing::PrintToString(Messages());
    }
}

std::string RepeatedText(const std::string& piece, int count) {
    std::string text;
    for (int index = 0; index < count; ++index)
        text += piece;
    return text;
}

// Each value doubles the last: forty of them would reach a terabyte.
std::string DoublingChain() {
    // v1 is written "$v0$$v0$" and becomes "abab"; fully substituted, link n would hold 2^(n+1)
    // characters. The document itself stays at a couple of kilobytes, so its own size gives no
    // warning of what it would grow to.
    std::string chain = "<VARIABLE id=\"v0\" value=\"ab\"/>";
    for (int link = 1; link <= 40; ++link)
        chain += "<VARIABLE id=\"v" + std::to_string(link) + "\" value=\"$v" + std::to_string(link - 1) + "$$v" +
                 std::to_string(link - 1) + "$\"/>";
    return "<SKIN>" + chain + "<A/></SKIN>";
}

// Rows aimed at the parser's own directives. The 1e30 variable is a product of five factors of
// 1000000 because "1e30" itself is refused as a formula, as a REPEAT row shows. In the $ row it is
// the empty VARIABLE id that fails the read. The index_list of 999999 separators makes 10^6 empty
// tokens, far over the element budget. A VARIABLE without an id fails, but passes in the row where
// a template has taken its name.
INSTANTIATE_TEST_SUITE_P(
    Preprocessor, SkinParserBadInput,
    ::testing::Values(
        CBadInputCase{"a doubling chain of 40 variables", DoublingChain(), false,
                      "too long after variable substitution"},
        CBadInputCase{"one variable doubled 40 times",
                      "<SKIN><VARIABLE id=\"v\" value=\"ab\"/>" +
                          RepeatedText("<VARIABLE id=\"v\" value=\"$v$$v$\" override=\"true\"/>", 40) + "</SKIN>",
                      false, "too long after variable substitution"},
        CBadInputCase{"$ edge cases",
                      "<SKIN><VARIABLE id=\"\" value=\"e\"/><A a=\"$\" b=\"$$\" c=\"$$$\" d=\"$x\"/></SKIN>", false,
                      "mandatory id for VARIABLE"},
        CBadInputCase{"VARIABLE without id", "<SKIN><VARIABLE value=\"1\"/></SKIN>", false, "mandatory id"},
        CBadInputCase{"LOCAL_VARIABLE without id", "<SKIN><LOCAL_VARIABLE/></SKIN>", false, "mandatory id"},
        CBadInputCase{"an invalid formula", "<SKIN><LOCAL_VARIABLE id=\"x\" formula=\"*\"/></SKIN>", false,
                      "x:'*' is an invalid formula."},
        CBadInputCase{"formulas of value 1e30 and NaN are texts",
                      "<SKIN><VARIABLE id=\"x\" formula=\"1000000*1000000*1000000*1000000*1000000\"/><VARIABLE "
                      "id=\"y\" formula=\"0/0\"/>"
                      "<A v=\"$x$ $y$\"/></SKIN>",
                      true},
        CBadInputCase{"REPEAT count -1", "<SKIN><REPEAT count=\"-1\"><A/></REPEAT></SKIN>", true},
        CBadInputCase{"REPEAT count 2147483647", "<SKIN><REPEAT count=\"2147483647\"><A/></REPEAT></SKIN>", false,
                      "Too many elements in one read"},
        CBadInputCase{"REPEAT count 1e30", "<SKIN><REPEAT count=\"1e30\"><A/></REPEAT></SKIN>", false,
                      "Line 1:'1e30' is an invalid formula."},
        CBadInputCase{"REPEAT count 0/0", "<SKIN><REPEAT count=\"0/0\"><A/></REPEAT></SKIN>", false,
                      "'0/0' is an invalid formula."},
        CBadInputCase{"REPEAT count text", "<SKIN><REPEAT count=\"many\"><A/></REPEAT></SKIN>", false,
                      "'many' is an invalid formula."},
        CBadInputCase{"REPEAT start at the int bound",
                      "<SKIN><REPEAT start=\"2147483647\" count=\"3\"><A "
                      "i=\"$index$\"/></REPEAT></SKIN>",
                      true},
        CBadInputCase{"an unclosed REPEAT", "<SKIN><REPEAT count=\"2\"><A><REPEAT count=\"3\"><A/>", false},
        CBadInputCase{"INCLUDE inside REPEAT count 1000000",
                      "<SKIN><REPEAT count=\"1000000\"><INCLUDE file=\"skin.xml\"/></REPEAT></SKIN>", false},
        CBadInputCase{"an index_list of 10^6 tokens",
                      "<SKIN><REPEAT index_list=\"" + std::string(999999, ';') + "\"><A/></REPEAT></SKIN>", false,
                      "Too many elements in one read"},
        CBadInputCase{"templates named REPEAT and VARIABLE",
                      "<SKIN><TEMPLATE id=\"REPEAT\"><A/></TEMPLATE><TEMPLATE id=\"VARIABLE\"><A/></TEMPLATE>"
                      "<REPEAT count=\"2\"/><VARIABLE/></SKIN>",
                      true},
        CBadInputCase{"SCRIPT without src", "<SKIN><SCRIPT/></SKIN>", false, "SCRIPT: missing mandatory src"},
        CBadInputCase{"SCRIPT with src", "<SKIN><SCRIPT src=\"s\"/></SKIN>", true, "does not supports scripts"},
        CBadInputCase{"numbers and colours out of range",
                      "<SKIN><A n=\"99999999999\" f=\"1e999\" g=\"nan\" m=\"-2147483649\" c=\"#\" d=\"#GGGGGG\" "
                      "e=\"#FFFFFFFFFFFF\"/></SKIN>",
                      true}));

// Rows aimed at encodings and broken XML. Those holding NUL bytes pass an explicit length, 13 and
// 18, because a string built from the bare literal would end at the first NUL and "NUL inside"
// would shrink to "<SKIN>". The length has to change with the literal.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinParserBadInput,
    ::testing::Values(CBadInputCase{"empty", "", false}, CBadInputCase{"truncated", "<SKIN><A v=\"1", false},
                      CBadInputCase{"binary", std::string("\x01\x02\xff\xfe\x00\x00<SKIN/>", 13), false},
                      CBadInputCase{"NUL inside", std::string("<SKIN>\0<A/></SKIN>", 18), false},
                      CBadInputCase{"UTF-8 BOM", "\xEF\xBB\xBF<SKIN><A v=\"\xC3\xA9\"/></SKIN>", true},
                      CBadInputCase{"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SKIN/>", true},
                      CBadInputCase{"UTF-16 declared, UTF-8 bytes: the library's warning",
                                    "<?xml version=\"1.0\" encoding=\"UTF-16\"?><SKIN/>", true},
                      CBadInputCase{"duplicate attributes", "<SKIN><A v=\"1\" v=\"2\"/></SKIN>", false},
                      CBadInputCase{"two top-level elements", "<SKIN/><SKIN/>", false},
                      CBadInputCase{"text only", "hello", false}));

// Handlers get UTF-8 from both files: the ISO-8859-1 byte E9 becomes C3 A9, and U+20AC from the
// UTF-16 file becomes E2 82 AC.
TEST_F(SkinParserFiles, ValuesArriveAsUTF8WhateverTheFileEncoding) {
    Write("latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SKIN><A v=\"\xE9\"/></SKIN>");
    const std::u16string text = u"<SKIN><A v=\"\u00e9\u20ac\"/></SKIN>";
    // FF FE is the byte order mark of little-endian UTF-16. The text has no XML declaration, so
    // the mark tells the library how to decode it, and each unit must follow low byte first:
    // U+20AC is written AC 20.
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : text)
        utf16 += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    Write("wide.xml", utf16);
    EXPECT_TRUE(Parse("latin.xml"));
    EXPECT_TRUE(Parse("wide.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin A v=\xC3\xA9", "end A", "end SKIN", "begin SKIN",
                              "begin A v=\xC3\xA9\xE2\x82\xAC", "end A", "end SKIN"}));
}

} // namespace

namespace {

// Notes, at each begin of LIB, where the parser stands.
class CPositionProbe : public Orvik::SkinEngine::BeginElementCommand {
public:
    CPositionProbe(Orvik::SkinEngine::CSkinParser& parser, Strings* notes) : m_parser(parser), m_notes(notes) {}
    bool Execute(const Orvik::Containers::IConstNamedAttributes& /*attributes*/) override {
        // The getters are asked during the call because the position is gone once Parse returns.
        m_notes->push_back(std::string(m_parser.GetCurrentElementName()) + " line " +
                           std::to_string(m_parser.GetLineNumber()) + " of " + m_parser.GetCurrentFile() + " below " +
                           m_parser.GetRootFilePath());
        return true;
    }

private:
    Orvik::SkinEngine::CSkinParser& m_parser;
    Strings* m_notes;
};

TEST_F(SkinParserFiles, HandlersSeeTheElementLineAndFileBeingRead) {
    Strings notes;
    parser.RegisterBeginElementHandler("LIB", new CPositionProbe(parser, &notes));
    Write("sub/lib.xml", "\n\n<LIB/>");
    Write("abs.xml", "<LIB/>");
    Write("skin.xml", "<SKIN>\n<LIB/><INCLUDE file=\"sub//lib.xml\"/>\n<INCLUDE file=\"/abs.xml\"/></SKIN>");
    EXPECT_TRUE(Parse("skin.xml"));
    const std::string root = folder.Path() + "/";
    EXPECT_EQ(notes, (Strings{"LIB line 2 of " + root + "skin.xml below " + root,
                              "LIB line 3 of " + root + "sub/lib.xml below " + root,
                              "LIB line 1 of " + root + "abs.xml below " + root}));
    EXPECT_EQ(parser.GetLineNumber(), 0);
    EXPECT_EQ(std::string(parser.GetCurrentFile()), "");
}

// Documents read one after another on one thread: nothing of a document read before (its entities,
// its fatal error, an include chain it left broken) reaches the next, on the same parser or another.
struct CSuccessiveDocumentsCase {
    const char* title;
    std::vector<std::pair<std::string, std::string>> files; // "first.xml" is read first
};

// The row's first document goes through this parser only; known documents are then read by this
// parser and by a second one. A failure on the second points to state shared by the thread, not
// kept in a parser.
class SkinParserSuccessiveDocuments : public ::testing::TestWithParam<CSuccessiveDocumentsCase>,
                                      public OrvikTest::CParserFixture {
protected:
    SkinParserSuccessiveDocuments() {
        for (OrvikTest::CParserFixture* fixture : {static_cast<OrvikTest::CParserFixture*>(this), &other}) {
            fixture->Trace({"SKIN", "A", "B", "LIB"});
            fixture->parser.SetRootElementName("SKIN");
        }
    }

    // It has a folder of its own, so the test hands its parser full paths into the first fixture's
    // folder, where the files are written.
    OrvikTest::CParserFixture other; // another parser of the same thread
};

TEST_P(SkinParserSuccessiveDocuments, TheNextDocumentReadsAsIfAlone) {
    for (const auto& [name, content] : GetParam().files)
        Write(name, content);
    Parse("first.xml");
    Write("one.xml", "<LIB><INCLUDE file=\"two.xml\"/><B/></LIB>");
    Write("two.xml", "<LIB><A n=\"2\"/></LIB>");
    Write("skin.xml", "<SKIN><A n=\"1\"/><INCLUDE file=\"one.xml\"/><B/></SKIN>");
    Write("undeclared.xml", "<SKIN><A n=\"&e;\"/></SKIN>");
    for (OrvikTest::CParserFixture* reader : {static_cast<OrvikTest::CParserFixture*>(this), &other}) {
        SCOPED_TRACE(reader == this ? "the same parser" : "another parser");
        reader->trace.clear();
        reader->log.ClearAllMessages();
        EXPECT_TRUE(reader->parser.Parse(folder.File("skin.xml").c_str()));
        EXPECT_EQ(reader->trace,
                  (Strings{"begin SKIN", "begin A n=1", "end A", "begin LIB", "begin LIB", "begin A n=2", "end A",
                           "end LIB", "begin B", "end B", "end LIB", "begin B", "end B", "end SKIN"}));
        EXPECT_TRUE(reader->Messages().empty()) << ::testing::PrintToString(reader->Messages());

        // An entity the first document declared is unknown here.
        reader->trace.clear();
        EXPECT_FALSE(reader->parser.Parse(folder.File("undeclared.xml").c_str()));
        EXPECT_EQ(reader->MessagesWith("Fatal error line 1").size(), 1u)
            << ::testing::PrintToString(reader->Messages());
        // Had the first document's declaration survived, &e; would resolve to x and A would begin
        // with n=x.
        EXPECT_EQ(std::count(reader->trace.begin(), reader->trace.end(), "begin A n=x"), 0);
    }
}

const std::string kDeclaresE = "<!DOCTYPE SKIN [<!ENTITY e \"x\">]>";

// The lambda at the end turns the titles into test names, so they have to be unique and made of
// letters, digits and underscores. The rows stop the first read at different points, among them
// inside an open element, before any element and two includes deep.
INSTANTIATE_TEST_SUITE_P(
    Documents, SkinParserSuccessiveDocuments,
    ::testing::Values(
        CSuccessiveDocumentsCase{"well_formed", {{"first.xml", kDeclaresE + "<SKIN><A n=\"&e;\"/></SKIN>"}}},
        CSuccessiveDocumentsCase{"truncated_inside_an_element", {{"first.xml", kDeclaresE + "<SKIN><A n=\"&e;\"><B"}}},
        CSuccessiveDocumentsCase{"mismatched_end", {{"first.xml", kDeclaresE + "<SKIN><A></B></SKIN>"}}},
        CSuccessiveDocumentsCase{"not_xml", {{"first.xml", std::string("\0\xff<<&e;", 7)}}},
        CSuccessiveDocumentsCase{"include_of_a_malformed_include",
                                 {{"first.xml", kDeclaresE + "<SKIN><A n=\"&e;\"/><INCLUDE file=\"mid.xml\"/></SKIN>"},
                                  {"mid.xml", kDeclaresE + "<LIB><INCLUDE file=\"bad.xml\"/><B n=\"&e;\"/></LIB>"},
                                  {"bad.xml", kDeclaresE + "<LIB><A n=\"&e;\"></LIB>"}}},
        CSuccessiveDocumentsCase{"recursive_include", {{"first.xml", "<SKIN><INCLUDE file=\"first.xml\"/><A/>"}}}),
    [](const ::testing::TestParamInfo<CSuccessiveDocumentsCase>& info) { return std::string(info.param.title); });

TEST_F(SkinParserFiles, AnIncludeInsideAnIncludeIsADocumentOfItsOwn) {
    // The root's entity is unknown to the files it includes, and the root reads on after them, its
    // own entity still known.
    Write("one.xml", "<LIB><INCLUDE file=\"two.xml\"/><B n=\"1\"/></LIB>");
    Write("two.xml", "<LIB><A n=\"2\"/><B n=\"&e;\"/></LIB>");
    Write("skin.xml", kDeclaresE + "<SKIN><A n=\"&e;\"/><INCLUDE file=\"one.xml\"/><B n=\"&e;\"/></SKIN>");
    // two.xml stops at its own use of &e;, after A n=2 and before its B, so its LIB gets no end
    // call. one.xml carries on with B n=1, and the one fatal error names two.xml.
    EXPECT_FALSE(Parse("skin.xml"));
    EXPECT_EQ(trace, (Strings{"begin SKIN", "begin A n=x", "end A", "begin LIB", "begin LIB", "begin A n=2", "end A",
                              "begin B n=1", "end B", "end LIB", "begin B n=x", "end B", "end SKIN"}));
    EXPECT_EQ(MessagesWith("Fatal error line 1").size(), 1u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(MessagesWith("two.xml").size(), 1u) << ::testing::PrintToString(Messages());
}

// Each thread builds its own fixture, so the tests share only the files, which are complete before
// the threads start. A run without threads supplies the trace that both threads must match.
TEST(SkinParserThreads, ThreadsReadIncludesAndTheirEntitiesAtOnce) {
    const OrvikTest::CTemporaryFolder shared;
    const auto write = [&shared](const char* name, const char* content) {
        std::ofstream(shared.File(name), std::ios::binary) << content;
    };
    write("one.xml", "<LIB><INCLUDE file=\"two.xml\"/><B/></LIB>");
    write("two.xml", "<!DOCTYPE LIB [<!ENTITY e \"2\">]><LIB><A n=\"&e;\"/></LIB>");
    // Only two.xml declares e, so the last A ends each read of this file with a fatal error. If
    // the include's entity leaked into the root, that error would be missing.
    write("skin.xml", "<SKIN><A n=\"1\"/><INCLUDE file=\"one.xml\"/><A n=\"&e;\"/></SKIN>");
    const auto read = [&shared](Strings& out) {
        OrvikTest::CParserFixture fixture;
        fixture.Trace({"A", "B"});
        for (int round = 0; round < 20; ++round)
            fixture.parser.Parse(shared.File("skin.xml").c_str());
        out = fixture.trace;
        out.push_back(std::to_string(fixture.MessagesWith("Fatal error").size()) + " fatal errors");
    };
    Strings alone;
    read(alone);
    Strings first;
    Strings second;
    std::thread one([&] { read(first); });
    std::thread two([&] { read(second); });
    one.join();
    two.join();
    EXPECT_EQ(first, alone);
    EXPECT_EQ(second, alone);
    // One round leaves six entries, a begin and an end for A, A and B, so 20 rounds and the error
    // count make 121. ASSERT guards the first seven entries used below; the seventh shows the next
    // round starting right after B, with no call for the A that uses &e;.
    ASSERT_EQ(alone.size(), 20u * 6 + 1);
    EXPECT_EQ(alone.back(), "20 fatal errors");
    EXPECT_EQ(Strings(alone.begin(), alone.begin() + 7),
              (Strings{"begin A n=1", "end A", "begin A n=2", "end A", "begin B", "end B", "begin A n=1"}));
}

} // namespace
