// FUNCTION_INVOKE_ACTION in model files: the checks in their order, literals and string ids, the
// string read anew at every firing, and what "OpenUrl" agrees to hand to the platform: web
// addresses, and documents inside the folder of the file that made the action. Nothing is really
// opened: the platform only records the requests.
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"
#include "Orvik/SkinEngine/ModelOpenUrlCommand.h"
#include "Platform/Win32.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using OrvikTest::CModelFactoryFixture;

namespace {

// Every test that may fire an action records instead of opening.
class CActionsTestRecording {
public:
    // The third argument of setenv overwrites a value already in the environment, and the variable
    // stays set after the test. The list of requests is shared by the whole process, so it is
    // emptied here to drop what earlier tests left behind.
    CActionsTestRecording() {
        setenv("ORVIK_SHELL_EXECUTE", "record", 1);
        Platform::ClearShellExecuteRequests();
    }
    ~CActionsTestRecording() { Platform::ClearShellExecuteRequests(); }

    // The files handed over since the last call; fails the test when anything was launched.
    std::vector<std::string> TakeOpened() {
        // The checks in the loop are non-fatal, so a wrong request fails the test but is still
        // listed, and the caller's comparison shows the whole sequence.
        std::vector<std::string> files;
        for (const Platform::SShellExecuteRequest& request : Platform::GetShellExecuteRequests()) {
            EXPECT_FALSE(request.launched) << request.file;
            EXPECT_EQ(request.operation, "open");
            EXPECT_EQ(request.showCommand, SW_SHOWNORMAL);
            EXPECT_TRUE(request.parameters.empty());
            files.push_back(request.file);
        }
        // Emptying the list makes each call report only the firings since the call before, which
        // lets one test check several steps in a row.
        Platform::ClearShellExecuteRequests();
        return files;
    }
};

// The order matters: the pre-parse collects the references that Parse then looks at when it
// decides which elements to build. If the pre-parse fails, Parse does not run and the result is
// false.
bool ActionsReadAll(CModelFactoryFixture& fixture, const std::string& body) {
    const std::string file = fixture.WriteModel(body);
    return fixture.factory.PreParse(file.c_str()) && fixture.factory.Parse(file.c_str());
}

// An unknown id gives null instead of a failure, so tests can also use this to show that no action
// was created.
Orvik::DataModel::Objects::IConstAction* ActionsFind(CModelFactoryFixture& fixture, const char* id) {
    Orvik::Runtime::IDynamicObject* object = fixture.model.GetObjects()->GetObject(id);
    return object != nullptr ? Orvik::SkinEngine::GetInterfaceOf<Orvik::DataModel::Objects::IConstAction>(*object)
                             : nullptr;
}

// The ASSERT leaves only this helper. A missing action therefore marks the test as failed, but the
// calling test runs on with its next line.
void ActionsFire(CModelFactoryFixture& fixture, const char* id) {
    Orvik::DataModel::Objects::IConstAction* action = ActionsFind(fixture, id);
    ASSERT_NE(action, nullptr) << id;
    action->Execute();
}

using ActionsOpened = std::vector<std::string>;

} // namespace

// Each row passes the checks of the rows before it and fails at the next one: id, reference,
// function present, function known, URL present. The second row has an unknown function, yet it is
// silent because the reference check comes first.
TEST(ModelFactoryActions, ChecksRunInOrderAndAnUnreferencedActionIsSilent) {
    struct SCheckCase {
        const char* element;
        bool referenced;
        const char* message; // null: none
    };
    // Function names are compared with their case, so "OpenURL" is unknown while "OpenUrl" gets as
    // far as the check of its argument. An empty function attribute counts the same as a missing
    // one.
    const SCheckCase cases[] = {
        {"<FUNCTION_INVOKE_ACTION function=\"OpenUrl\" arg_url=\"'x'\"/>", false,
         "E Cannot create action, id field is empty."},
        {"<FUNCTION_INVOKE_ACTION id=\"act\" function=\"Wrong\"/>", false, nullptr},
        {"<FUNCTION_INVOKE_ACTION id=\"act\" arg_url=\"'x'\"/>", true,
         "E Cannot create action, 'function' field is empty."},
        {"<FUNCTION_INVOKE_ACTION id=\"act\" function=\"\" arg_url=\"'x'\"/>", true,
         "E Cannot create action, 'function' field is empty."},
        {"<FUNCTION_INVOKE_ACTION id=\"act\" function=\"OpenURL\" arg_url=\"'x'\"/>", true,
         "E OpenURL: unkown function"},
        {"<FUNCTION_INVOKE_ACTION id=\"act\" function=\"OpenUrl\"/>", true,
         "E Cannot create action, 'file_name' field is empty."},
    };
    for (const SCheckCase& item : cases) {
        CModelFactoryFixture fixture;
        const std::string file = fixture.WriteModel(item.element);
        // A pre-parse of its own refers to everything; Parse alone only to what the source names.
        const bool read = item.referenced
                              ? fixture.factory.PreParse(file.c_str()) && fixture.factory.Parse(file.c_str())
                              : fixture.factory.Parse(file.c_str());
        // An unreferenced action is skipped, which counts as a successful read; only the rows with
        // a message make the read fail.
        EXPECT_EQ(read, item.message == nullptr) << item.element;
        const std::vector<std::string> problems = fixture.Problems();
        if (item.message == nullptr) {
            EXPECT_TRUE(problems.empty()) << item.element;
        } else {
            ASSERT_FALSE(problems.empty()) << item.element;
            // Only the first problem is compared, since a failed read may log further lines after
            // the one that caused it.
            EXPECT_EQ(problems[0], item.message);
        }
        EXPECT_EQ(ActionsFind(fixture, "act"), nullptr) << item.element;
    }
}

// Text between two apostrophes is a literal. A lone apostrophe is too short to be one, so it is
// looked up as an id, and the string with the id "'" supplies the address.
TEST(ModelFactoryActions, LiteralsAreTheTextAndAnythingElseNamesAString) {
    CActionsTestRecording recording;
    CModelFactoryFixture fixture;
    ASSERT_TRUE(ActionsReadAll(fixture, "<STRING id=\"'\" default=\"https://example.org/quote\"/>"
                                        "<STRING id=\"page\" default=\"https://example.org/1\"/>"
                                        "<FUNCTION_INVOKE_ACTION id=\"literal\" function=\"OpenUrl\" "
                                        "arg_url=\"'https://example.org/a'\"/>"
                                        "<FUNCTION_INVOKE_ACTION id=\"empty\" function=\"OpenUrl\" arg_url=\"''\"/>"
                                        "<FUNCTION_INVOKE_ACTION id=\"quote\" function=\"OpenUrl\" arg_url=\"'\"/>"
                                        "<FUNCTION_INVOKE_ACTION id=\"named\" function=\"OpenUrl\" arg_url=\"page\"/>"
                                        "<FUNCTION_INVOKE_ACTION id=\"rm\" function=\"OpenUrl\" "
                                        "arg_url=\"'rm -rf ~'\"/>"));
    ActionsFire(fixture, "literal");
    ActionsFire(fixture, "empty");
    ActionsFire(fixture, "quote");
    ActionsFire(fixture, "rm");
    // Four firings leave two requests: the empty literal and the shell command are refused when
    // they fire, although both were accepted when the model was read.
    EXPECT_EQ(recording.TakeOpened(), (ActionsOpened{"https://example.org/a", "https://example.org/quote"}));

    // The string is read at every firing.
    ActionsFire(fixture, "named");
    // The value is changed between two firings of the same action, so a command that kept the text
    // from reading time would open the first page twice.
    Orvik::Runtime::IDynamicObject* page = fixture.model.GetObjects()->GetObject("page");
    ASSERT_NE(page, nullptr);
    Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IString>(*page)->SetValue("https://example.org/2");
    ActionsFire(fixture, "named");
    EXPECT_EQ(recording.TakeOpened(), (ActionsOpened{"https://example.org/1", "https://example.org/2"}));

    // Disabled, it does nothing; enabled again, it opens.
    auto* action = dynamic_cast<Orvik::DataModel::Objects::CAction*>(ActionsFind(fixture, "literal"));
    // SetEnabled is called on CAction and not on the interface that the lookup returns, so the
    // cast has to succeed before the object can be switched off.
    ASSERT_NE(action, nullptr);
    action->SetEnabled(false);
    action->Execute();
    EXPECT_TRUE(recording.TakeOpened().empty());
    action->SetEnabled(true);
    action->Execute();
    EXPECT_EQ(recording.TakeOpened().size(), 1u);

    // Closing the model lets the command go of its string.
    fixture.model.Close();
    // The action is still found by its id after Close, otherwise the helper would fail the test;
    // it just has no text left to open.
    ActionsFire(fixture, "named");
    EXPECT_TRUE(recording.TakeOpened().empty());
}

TEST(ModelFactoryActions, AnUnknownStringIsReportedAndTheActionOpensNothing) {
    CActionsTestRecording recording;
    CModelFactoryFixture fixture;
    // The id "p" does exist, but it belongs to a PARAM, so the lookup fails on the type and not on
    // the name.
    EXPECT_FALSE(ActionsReadAll(fixture, "<PARAM id=\"p\"/><FUNCTION_INVOKE_ACTION id=\"act\" function=\"OpenUrl\" "
                                         "arg_url=\"p\"/>"));
    const std::vector<std::string> problems = fixture.Problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0], "E p: Unknown read only string identifier (wrong object type).");
    // The action was created although the read failed. A failed read does not mean that its
    // objects are gone, so firing one must be harmless.
    ActionsFire(fixture, "act");
    EXPECT_TRUE(recording.TakeOpened().empty());
}

TEST(ModelFactoryActions, ASecondActionOfTheSameIdIsReportedButTheElementSucceeds) {
    CActionsTestRecording recording;
    CModelFactoryFixture fixture;
    EXPECT_TRUE(ActionsReadAll(fixture, "<FUNCTION_INVOKE_ACTION id=\"act\" function=\"OpenUrl\" "
                                        "arg_url=\"'https://example.org/first'\"/>"
                                        "<FUNCTION_INVOKE_ACTION id=\"act\" function=\"OpenUrl\" "
                                        "arg_url=\"'https://example.org/second'\"/>"));
    // The whole list is compared, which also shows that no general parse failure is logged after
    // the duplicate is reported.
    EXPECT_EQ(fixture.Problems(),
              std::vector<std::string>{"E 'act' : this object identifier already exists, use another identifier."});
    // The first action keeps the id and its own address; the second neither replaces it nor adds a
    // request of its own.
    ActionsFire(fixture, "act");
    EXPECT_EQ(recording.TakeOpened(), ActionsOpened{"https://example.org/first"});
}

// Only web addresses and documents inside the skin's folder reach the platform, whatever the
// string holds when the action fires.
TEST(ModelFactoryActions, OpenUrlOpensOnlyAddressesAndDocumentsBesideTheSkin) {
    CActionsTestRecording recording;
    CModelFactoryFixture fixture;
    const std::string skin = fixture.folder.File("skin");
    const std::string outside = fixture.folder.File("outside");
    fixture.Write("skin/manual.html", "<html/>");
    fixture.Write("skin/sub/notes.txt", "notes");
    fixture.Write("skin/tool.sh", "#!/bin/sh\n");
    fixture.Write("outside/secret.txt", "secret");
    // The script gets the owner's execute bit. It lies inside the allowed folder and is still
    // expected to be refused, so being in the folder is not enough.
    ASSERT_EQ(chmod((skin + "/tool.sh").c_str(), 0744), 0);
    // The two symbolic links separate name from target. "link.txt" sits in the folder but leads
    // out of it and must be refused, while "alias.html" leads to a file inside and opens under
    // that file's real path.
    std::filesystem::create_symlink(outside + "/secret.txt", skin + "/link.txt");
    std::filesystem::create_symlink(skin + "/manual.html", skin + "/alias.html");
    // The model is written into "skin", which makes that folder the one documents must lie in;
    // "outside" is its sibling.
    const std::string model = fixture.Write("skin/model.model", "<MODEL><STRING id=\"url\"/>"
                                                                "<FUNCTION_INVOKE_ACTION id=\"open\" "
                                                                "function=\"OpenUrl\" arg_url=\"url\"/></MODEL>");
    ASSERT_TRUE(fixture.factory.PreParse(model.c_str()));
    ASSERT_TRUE(fixture.factory.Parse(model.c_str()));
    Orvik::SkinEngine::IString* url =
        Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IString>(*fixture.model.GetObjects()->GetObject("url"));
    ASSERT_NE(url, nullptr);

    // Documents are handed over by their resolved path, so the expected values are resolved too.
    // Without this the test would fail wherever the temporary folder is itself reached through a
    // symbolic link.
    const std::string manual = std::filesystem::canonical(skin + "/manual.html").string();
    const std::string notes = std::filesystem::canonical(skin + "/sub/notes.txt").string();
    // An empty second value means that nothing may be opened. Web addresses pass through
    // unchanged, even in their letter case, while paths are resolved: "sub/../manual.html" becomes
    // the manual, and "%2E" in a file address is decoded to a dot, giving "notes.txt".
    const std::pair<std::string, std::string> cases[] = {
        {"https://example.org/manual.html", "https://example.org/manual.html"},
        {"HTTP://EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},
        {"hTTps://example.org:8080/a?b=c#d", "hTTps://example.org:8080/a?b=c#d"},
        {"mailto:support@example.org", "mailto:support@example.org"},
        {skin + "/manual.html", manual},
        {skin + "/sub/../manual.html", manual},
        {skin + "/alias.html", manual},
        {"file://" + skin + "/sub/notes%2Etxt", notes},
        {"file://localhost" + skin + "/manual.html", manual},
        {"http://", ""},
        {"https:///path", ""},
        {"http://user@:80/", ""},
        {"mailto:", ""},
        {"https://example.org/a b", ""},
        {"https://example.org/\x01", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.org/file", ""},
        {"smb://server/share", ""},
        {"rm -rf ~", ""},
        {"file:///etc/passwd", ""},
        {"/etc/passwd", ""},
        {"../../etc/passwd", ""},
        {"manual.html", ""},
        {"-help", ""},
        {"--version", ""},
        {"https://example.org/" + std::string(1 << 20, 'a'), ""},
        {skin + "/tool.sh", ""},
        {skin + "/link.txt", ""},
        {skin + "/missing.html", ""},
        {skin, ""},
        {skin + "/sub", ""},
        {"file://" + skin + "/manual%2", ""},
        {"file://" + skin + "/manual.html%00", ""},
        {"file://server" + skin + "/manual.html", ""},
        {skin + "/../outside/secret.txt", ""},
        {"", ""},
    };
    for (const auto& [text, opened] : cases) {
        // One action serves every row and only its string changes, so each text is judged at
        // firing time and not when the model is read.
        url->SetValue(text.c_str());
        ActionsFire(fixture, "open");
        const ActionsOpened expected = opened.empty() ? ActionsOpened{} : ActionsOpened{opened};
        // The text in the failure message is cut because one row is over a million characters
        // long.
        EXPECT_EQ(recording.TakeOpened(), expected) << text.substr(0, 120);
    }
}

TEST(ModelFactoryActions, WithoutAFolderNoDocumentIsOpened) {
    // The running test binary is an existing file with an absolute path, so a missing file cannot
    // be the reason for the refusals below.
    const std::string document = std::filesystem::canonical("/proc/self/exe").string();
    std::string target;
    // The cast gives all three entries the type const char*, which the braced list needs. Null,
    // empty and relative folders all end up stored as the empty string.
    for (const char* folder : {static_cast<const char*>(nullptr), "", "relative/folder"}) {
        Orvik::SkinEngine::COpenUrlFunctionWrapperCommand command(folder);
        EXPECT_STREQ(command.GetDocumentFolder(), "");
        EXPECT_FALSE(Orvik::SkinEngine::GetOpenUrlTarget(document.c_str(), command.GetDocumentFolder(), target));
        EXPECT_TRUE(target.empty());
    }
    // A web address needs no folder, so a null one is accepted here.
    EXPECT_TRUE(Orvik::SkinEngine::GetOpenUrlTarget("https://example.org", nullptr, target));
    EXPECT_EQ(target, "https://example.org");
    const std::string longest = "https://example.org/" + std::string(Orvik::SkinEngine::kMaxOpenUrlTextBytes - 20, 'a');
    EXPECT_TRUE(Orvik::SkinEngine::GetOpenUrlTarget(longest.c_str(), nullptr, target));
    EXPECT_FALSE(Orvik::SkinEngine::GetOpenUrlTarget((longest + "a").c_str(), nullptr, target));
    EXPECT_FALSE(Orvik::SkinEngine::GetOpenUrlTarget(nullptr, nullptr, target));
}

// Broken files with connections, time objects and actions: each read ends with a report and no
// object that could open anything.
TEST(ModelFactoryMalformedElements, BrokenFilesAreReportedAndNothingIsOpened) {
    CActionsTestRecording recording;
    // The inputs cover a file that breaks off inside a tag, an undefined entity, an encoded line
    // break in an address, objects that name themselves as their source, a repeated attribute and
    // stray bytes.
    const char* files[] = {
        "<MODEL><PARAM id=\"a\"/><PARAM_CONNECTION id1=\"a\" id2=\"a\"",
        "<MODEL><FUNCTION_INVOKE_ACTION id=\"act\" function=\"OpenUrl\" arg_url=\"&bogus;\"/></MODEL>",
        "<MODEL><FUNCTION_INVOKE_ACTION id=\"act\" function=\"OpenUrl\" arg_url=\"'https://example.org/&#10;'\"/>"
        "<PARAM_CONNECTION id1=\"act\" id2=\"act\"/></MODEL>",
        "<MODEL><CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"h\" duration_ms=\"-99999999999999\"/>"
        "<SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"s\"/><SURFACE_VALUE_PARAM id=\"v\" surface_id=\"v\" "
        "x_param_id=\"v\" y_param_id=\"v\"/></MODEL>",
        "<MODEL><PARAM_CONNECTION id1=\"a\" id2=\"b\" id1=\"c\"/></MODEL>",
        "<MODEL><FUNCTION_INVOKE_ACTION id=\"act\" function=\"OpenUrl\" arg_url=\"'\x01'\"/></MODEL>",
        "<MODEL>\xff\xfe<PARAM_ANIMATOR id=\"an\" param_id=\"p\"/></MODEL>",
    };
    for (const char* content : files) {
        CModelFactoryFixture fixture;
        const std::string file = fixture.Write("broken.model", content);
        // Parse runs without a pre-parse, so it must cope with a broken file on its own.
        EXPECT_FALSE(fixture.factory.Parse(file.c_str())) << content;
        EXPECT_FALSE(fixture.Problems().empty()) << content;
        // Time objects that were created before the error may have timers running; ticking them
        // shows that leftovers of a failed read can still be driven.
        fixture.timers.TickAll();
        // An action may or may not survive the failed read. It is fired only if it exists, because
        // the helper treats a missing one as a failure.
        if (ActionsFind(fixture, "act") != nullptr)
            ActionsFire(fixture, "act");
    }
    // The recorder lives outside the loop and is not emptied in between, so this one check covers
    // all the files.
    EXPECT_TRUE(recording.TakeOpened().empty());
}
