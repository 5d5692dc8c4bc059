// The open and save dialogs through the platform stand-in: the record a dialog's settings fill, the
// filter block, the file-name buffer, and the path handed back for scripted answers.
#include "Orvik/GUI/Dialogs/FileDialog.h"

#include "../GUITestWidget.h"
#include "../GUITestWindows.h"
#include "Support/TemporaryFolder.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Orvik::GUI::Dialogs::CFileDialog;
using Orvik::GUI::Dialogs::CFileOpenDialog;
using Orvik::GUI::Dialogs::CFileSaveDialog;
namespace Desktop = Platform::Desktop;

namespace {

// Pairs of description and pattern in the form the platform's request reports them. The pattern
// already has its "*." prefix, so AddFilter("All", "*") shows up here as {"All", "*.*"}.
typedef std::vector<std::pair<std::string, std::string>> FileDialogTestFilters;

// Keeps a copy of the record (and of what its pointers show) that the dialog was given, and
// answers as the platform's dialog would for a cancel.
class CRecordingFileDialog : public CFileDialog {
public:
    // A shallow copy: its pointers still lead to whatever storage Run passed in. After Run the
    // tests compare them with null, and read only the title through its pointer, so that text has
    // to outlive the call.
    OPENFILENAMEA shown{};
    std::string filterBlock; // up to and including the terminating pair of NULs
    // The file-name buffer up to its first NUL, taken while the dialog is being shown. It
    // therefore shows the name set beforehand, not an answer.
    std::string file;
    // Tells a null filter pointer apart from a block that was passed. filterBlock alone cannot,
    // since a run without filters leaves its earlier value in place.
    bool filterBlockPresent = false;

protected:
    // Run calls this in place of the platform's dialog, so a test using this class queues no
    // answer with the responder. FALSE makes Run report a cancel.
    BOOL ShowDialog(OPENFILENAMEA* dialog) override {
        shown = *dialog;
        filterBlockPresent = dialog->lpstrFilter != nullptr;
        if (filterBlockPresent) {
            const char* end = dialog->lpstrFilter;
            // Stops only where two NULs stand side by side, since single NULs separate the
            // strings. For "\0*.xml\0\0" the first NUL is followed by '*', so the scan goes on to
            // the NUL after "xml"; end + 2 then takes in both closing NULs, 8 characters in all.
            while (end[0] != '\0' || end[1] != '\0')
                ++end;
            filterBlock.assign(dialog->lpstrFilter, end + 2);
        }
        // The buffer must be non-null and terminated even when no name was set, because the string
        // is built by reading up to the NUL.
        file = dialog->lpstrFile;
        return FALSE;
    }
};

// Hands the dialog out through its base type, so a table row can pick open or save with a flag and
// share the same configuration code.
std::unique_ptr<CFileDialog> MakeFileTestDialog(bool save) {
    if (save)
        return std::make_unique<CFileSaveDialog>();
    return std::make_unique<CFileOpenDialog>();
}

// Puts a scripted responder in place for the length of one test. Each test gets its own fixture
// object, so answers left in the queue do not carry over to the next test.
class FileDialogTest : public GUITest::CGUIWindowTest {
protected:
    // m_responder already exists here, since its member initializer runs before this body. The
    // request list is shared with other tests, so it is emptied to let each test count only its
    // own dialogs.
    FileDialogTest() {
        m_previousResponder = Desktop::SetModalResponder(m_responder);
        Desktop::ClearModalRequests();
    }
    // Puts back the responder that was active before, so later tests do not get answers from this
    // one.
    ~FileDialogTest() override { Desktop::SetModalResponder(m_previousResponder); }

    // Runs the dialog cancelled and answers the request the platform recorded.
    Desktop::SFileDialogRequest RunCancelled(CFileDialog& dialog, Orvik::GUI::IWidget* owner) {
        // Emptied on each call as well as in the constructor, because the settings test calls this
        // once per table row and exactly one request is expected each time.
        Desktop::ClearModalRequests();
        // An empty optional is the scripted form of a cancel.
        m_responder->QueueFileDialog(std::nullopt);
        char* path = reinterpret_cast<char*>(&dialog); // anything but null: Run must clear it
        EXPECT_FALSE(dialog.Run(owner, &path));
        EXPECT_EQ(path, nullptr);
        const std::vector<Desktop::SFileDialogRequest> requests = Desktop::GetFileDialogRequests();
        EXPECT_EQ(requests.size(), 1U);
        // The size check above does not stop the function when it fails, so back() must be guarded
        // against an empty list.
        return requests.empty() ? Desktop::SFileDialogRequest{} : requests.back();
    }

    std::shared_ptr<Desktop::CScriptedResponder> m_responder = std::make_shared<Desktop::CScriptedResponder>();

private:
    std::shared_ptr<Desktop::IModalResponder> m_previousResponder;
};

// Each row configures a fresh dialog, runs it cancelled and compares the request the platform
// received. Rows differ from the defaults only in what their configure function changes.
TEST_F(FileDialogTest, SettingsFillTheRecordTheDialogReads) {
    // The open dialog's defaults. The save dialog starts without OFN_FILEMUSTEXIST, because a file
    // being saved need not exist yet.
    constexpr DWORD kDefaultOpenFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    const HWND window = TopLevel();
    GUITest::CHandleWidget owner(window);
    struct SCase {
        const char* name;
        bool save;
        bool withOwner;
        std::function<void(CFileDialog&)> configure;
        std::string title;
        FileDialogTestFilters filters;
        // Counted from one, and 1 even when there are no filters. SetFilterIndex counts from zero,
        // so SetFilterIndex(1) is expected here as 2.
        DWORD filterIndex;
        std::string initialFile;
        std::string initialDir;
        std::string defaultExtension;
        DWORD flags;
    };
    const std::vector<SCase> cases = {
        {"open defaults", false, true, [](CFileDialog&) {}, "", {}, 1, "", "", "", kDefaultOpenFlags},
        {"save defaults: new files are accepted",
         true,
         true,
         [](CFileDialog&) {},
         "",
         {},
         1,
         "",
         "",
         "",
         OFN_HIDEREADONLY},
        {"save may still ask for an existing file",
         true,
         true,
         [](CFileDialog& d) { d.SetFileMustExist(true); },
         "",
         {},
         1,
         "",
         "",
         "",
         OFN_HIDEREADONLY | OFN_FILEMUSTEXIST},
        {"no owner", false, false, [](CFileDialog&) {}, "", {}, 1, "", "", "", kDefaultOpenFlags},
        {"a title is shown only with the flag",
         false,
         true,
         [](CFileDialog& d) { d.SetTitle("Load Preset"); },
         "",
         {},
         1,
         "",
         "",
         "",
         kDefaultOpenFlags},
        {"the editor's load dialog",
         false,
         true,
         [](CFileDialog& d) {
             d.SetTitle("Load Preset");
             d.SetUseTitle(true);
             d.AddFilter("Presets Files (*.preset)", "preset");
         },
         "Load Preset",
         {{"Presets Files (*.preset)", "*.preset"}},
         1,
         "",
         "",
         "",
         kDefaultOpenFlags},
        {"the editor's save dialog",
         true,
         true,
         [](CFileDialog& d) {
             d.SetTitle("Save Preset As");
             d.SetUseTitle(true);
             d.AddFilter("Presets Files (*.preset)", "preset");
             // Given without a dot, and passed on in the same form.
             d.SetDefaultExtension("preset");
         },
         "Save Preset As",
         {{"Presets Files (*.preset)", "*.preset"}},
         1,
         "",
         "",
         "preset",
         OFN_HIDEREADONLY},
        {"two filters, the second chosen",
         false,
         true,
         [](CFileDialog& d) {
             d.AddFilter("Skin Files (*.xml)", "xml");
             // The extension goes behind "*.", so "*" gives the pattern "*.*".
             d.AddFilter("All", "*");
             d.SetFilterIndex(1);
         },
         "",
         {{"Skin Files (*.xml)", "*.xml"}, {"All", "*.*"}},
         2,
         "",
         "",
         "",
         kDefaultOpenFlags},
        {"paths are normalised",
         false,
         true,
         [](CFileDialog& d) {
             d.SetInitialFolder("skins\\\\dark//blue\\");
             d.SetFileName("skins\\dark\\\\main.xml");
         },
         "",
         {},
         1,
         "skins/dark/main.xml",
         "skins/dark/blue/",
         "",
         kDefaultOpenFlags},
        {"null paths empty the settings",
         false,
         true,
         [](CFileDialog& d) {
             // Real values go in first, so that the null calls below have something to empty.
             d.SetInitialFolder("somewhere");
             d.SetFileName("some.xml");
             d.SetInitialFolder(nullptr);
             d.SetFileName(nullptr);
         },
         "",
         {},
         1,
         "",
         "",
         "",
         kDefaultOpenFlags},
        {"options off",
         false,
         true,
         [](CFileDialog& d) {
             // Each call moves one flag: the first adds OFN_DONTADDTORECENT, the second drops
             // OFN_HIDEREADONLY and the third drops OFN_FILEMUSTEXIST. Only the added flag is
             // left.
             d.SetAddToRecent(false);
             d.SetShowReadOnlyBox(true);
             d.SetFileMustExist(false);
         },
         "",
         {},
         1,
         "",
         "",
         "",
         OFN_DONTADDTORECENT},
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::unique_ptr<CFileDialog> dialog = MakeFileTestDialog(testCase.save);
        testCase.configure(*dialog);
        const Desktop::SFileDialogRequest request = RunCancelled(*dialog, testCase.withOwner ? &owner : nullptr);
        EXPECT_EQ(request.save, testCase.save);
        EXPECT_EQ(request.owner, testCase.withOwner ? window : nullptr);
        EXPECT_EQ(request.title, testCase.title);
        EXPECT_EQ(request.filters, testCase.filters);
        EXPECT_EQ(request.filterIndex, testCase.filterIndex);
        EXPECT_EQ(request.initialFile, testCase.initialFile);
        // The buffer size counts the terminating NUL, so the longest name it holds has 519
        // characters.
        EXPECT_EQ(request.maxFile, 520U);
        EXPECT_EQ(request.initialDir, testCase.initialDir);
        EXPECT_EQ(request.defaultExtension, testCase.defaultExtension);
        EXPECT_EQ(request.flags, testCase.flags);
    }
}

TEST_F(FileDialogTest, TheRecordHoldsTheFilterBlockTheBuffersAndOnlyTheSettingsGiven) {
    CRecordingFileDialog dialog;
    char* path = nullptr;
    EXPECT_FALSE(dialog.Run(nullptr, &path));
    EXPECT_EQ(dialog.shown.lStructSize, 136U);
    EXPECT_EQ(dialog.shown.nMaxFile, 520U);
    EXPECT_EQ(dialog.shown.nMaxFileTitle, 520U);
    EXPECT_NE(dialog.shown.lpstrFileTitle, nullptr);
    EXPECT_FALSE(dialog.filterBlockPresent); // no filters: no type list
    EXPECT_EQ(dialog.shown.lpstrTitle, nullptr);
    EXPECT_EQ(dialog.shown.lpstrDefExt, nullptr);
    EXPECT_EQ(dialog.shown.lpstrInitialDir, nullptr);
    EXPECT_EQ(dialog.shown.lpstrCustomFilter, nullptr);
    EXPECT_EQ(dialog.file, "");

    dialog.AddFilter("Presets", "preset");
    // A null extension and an empty one both end up as the bare pattern "*.", as the expected
    // block below shows.
    dialog.AddFilter("Any", nullptr);
    dialog.AddFilter("Empty", "");
    dialog.SetUseTitle(true);
    EXPECT_FALSE(dialog.Run(nullptr, &path));
    // The length is given because the literal contains NULs. It adds up as 8 + 9 for Presets, 4 +
    // 3 for Any, 6 + 3 for Empty, and 1 for the closing NUL: 34.
    EXPECT_EQ(dialog.filterBlock, std::string("Presets\0*.preset\0Any\0*.\0Empty\0*.\0\0", 34));
    ASSERT_NE(dialog.shown.lpstrTitle, nullptr);
    EXPECT_STREQ(dialog.shown.lpstrTitle, ""); // the flag without a title: the empty text

    CRecordingFileDialog withoutDescription;
    // A null description becomes an empty string, so the block begins with a NUL and the pattern
    // still follows it.
    withoutDescription.AddFilter(nullptr, "xml");
    EXPECT_FALSE(withoutDescription.Run(nullptr, &path));
    EXPECT_EQ(withoutDescription.filterBlock, std::string("\0*.xml\0\0", 8));
}

// The lengths lie on both sides of the limit: 518 and 519 fit whole, while 520 and 700 are both
// cut to 519 to leave room for the NUL.
TEST_F(FileDialogTest, ALongFileNameIsCutToTheBufferAndStaysTerminated) {
    for (const std::size_t length : {std::size_t{518}, std::size_t{519}, std::size_t{520}, std::size_t{700}}) {
        SCOPED_TRACE(length);
        CRecordingFileDialog dialog;
        // The string is a temporary that is gone before Run, so SetFileName has to keep its own
        // copy.
        dialog.SetFileName(std::string(length, 'n').c_str());
        char* path = nullptr;
        dialog.Run(nullptr, &path);
        EXPECT_EQ(dialog.file, std::string(std::min<std::size_t>(length, 519), 'n'));
    }
}

TEST_F(FileDialogTest, AnAnswerIsHandedBackAsANewPath) {
    const OrvikTest::CTemporaryFolder folder;
    const std::string existing = folder.File("existing.preset");
    // The unnamed stream is closed at the end of this statement, so the file is on disk before any
    // dialog looks for it.
    std::ofstream(existing) << "x";
    struct SCase {
        const char* name;
        bool save;
        std::optional<Desktop::SFileAnswer> answer;
        bool result;
        std::string path;
    };
    // The open dialog refuses a missing file, while the save dialog accepts one and turns "new"
    // into "new.preset". The 600-character name cannot fit the 520-character buffer, so that run
    // fails like a cancel, with no path.
    const std::vector<SCase> cases = {
        {"an existing file opened", false, Desktop::SFileAnswer{existing, {}}, true, existing},
        {"a missing file is refused by the open dialog", false, Desktop::SFileAnswer{folder.File("missing.preset"), {}},
         false, ""},
        {"a new preset saved, with the default extension", true, Desktop::SFileAnswer{folder.File("new"), {}}, true,
         folder.File("new.preset")},
        {"cancelled", true, std::nullopt, false, ""},
        {"a path too long for the buffer", true, Desktop::SFileAnswer{folder.File(std::string(600, 'p')), {}}, false,
         ""},
    };
    GUITest::CHandleWidget owner(TopLevel());
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::unique_ptr<CFileDialog> dialog = MakeFileTestDialog(testCase.save);
        // What the editor sets for its preset dialogs.
        dialog->SetTitle(testCase.save ? "Save Preset As" : "Load Preset");
        dialog->SetUseTitle(true);
        dialog->AddFilter("Presets Files (*.preset)", "preset");
        dialog->SetDefaultExtension("preset");
        m_responder->QueueFileDialog(testCase.answer);
        char* path = nullptr;
        EXPECT_EQ(dialog->Run(&owner, &path), testCase.result);
        if (testCase.result) {
            // Ends the test on null, since building a string from a null pointer is undefined.
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(std::string(path), testCase.path);
        } else {
            EXPECT_EQ(path, nullptr);
        }
        // The caller owns the path and releases it with delete[]. After a failed run it is null,
        // for which delete[] does nothing.
        delete[] path;
    }
}

// Without a place to store the path, Run returns false before any dialog is requested. The queued
// answer stays unused, and the empty request list proves it.
TEST_F(FileDialogTest, ANullOutPathShowsNothing) {
    CFileOpenDialog dialog;
    m_responder->QueueFileDialog(Desktop::SFileAnswer{"anything", {}});
    EXPECT_FALSE(dialog.Run(nullptr, nullptr));
    EXPECT_TRUE(Desktop::GetFileDialogRequests().empty());
}

} // namespace
