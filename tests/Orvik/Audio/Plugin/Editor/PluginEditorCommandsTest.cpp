// Tests of the editor's commands: loading preset files (good, foreign and broken ones), saving them
// (and what a failed save leaves), the about box, the manual, the legal folder and the maker's pages
// through the shell, and the reset of the preset's MIDI settings.
#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/Core/Value.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Platform/Win32.h"

#include "Orvik/Audio/Plugin/Editor/PluginEditorCommandsTestSupport.h"
#include "Support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace PluginEditorTest;
using Orvik::Audio::Plugin::CAudioPluginSkinGUI;
using Platform::Desktop::SFileAnswer;

// Both texts are compared whole with what the message box shows, so a new wording in the editor
// has to be repeated here.
constexpr const char* kLoadError = "Could not load preset file. Invalid preset file.";
constexpr const char* kSaveError = "Could not save preset file.";

// Reads in binary mode so that the bytes are compared unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The constructor opens an editor, so a test can run a command at once. A test that alters the
// connections calls Reopen afterwards and then runs its commands on the editor opened with them.
class EditorCommandsTest : public CEditorCommandsTest {
protected:
    EditorCommandsTest() { Reopen(); }

    // The one message box so far must be the given error, owned by the skin window.
    void ExpectError(const char* text, const char* caption) {
        const auto boxes = Platform::Desktop::GetMessageBoxRequests();
        // Fatal because the first element is read next, but it only leaves this helper; the
        // calling test goes on. Requests add up over a test, so one that provokes several errors
        // has to clear them in between.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, caption);
        // The mask keeps only the icon bits, so the buttons of the box do not matter here.
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(boxes[0].owner, SkinWindow());
    }
    // Saves through the save dialog, which answers `path`.
    void SaveTo(const std::string& path) {
        // The answer must be queued before the command runs, because the dialog is asked for while
        // the command is running.
        responder->QueueFileDialog(SFileAnswer{path, std::nullopt});
        Run(CAudioPluginSkinGUI::kSavePresetAction);
    }
};

// ---- Loading

TEST_F(EditorCommandsTest, LoadAsksForAPresetFileOwnedByTheSkinWindow) {
    // No answer is queued for the dialog, which makes it count as cancelled; the last three checks
    // rest on that.
    Run(CAudioPluginSkinGUI::kLoadPresetAction);
    const auto dialogs = Platform::Desktop::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Load Preset");
    EXPECT_EQ(dialogs[0].owner, SkinWindow());
    ASSERT_EQ(dialogs[0].filters.size(), 1u);
    EXPECT_EQ(dialogs[0].filters[0].first, "Presets Files (*.preset)");
    EXPECT_EQ(dialogs[0].filters[0].second, "*.preset");
    // Cancelled: nothing read, no step, no message.
    EXPECT_EQ(document.reads, 0);
    EXPECT_EQ(history.stores, 0);
    EXPECT_TRUE(Platform::Desktop::GetMessageBoxRequests().empty());
}

// Preset files from anywhere: each row is a file's bytes, whether the document accepts what it
// reads, and what comes of it. Once a file was chosen, one undo step is stored in every case.
TEST_F(EditorCommandsTest, LoadsAnyPresetDocumentAndRefusesTheRest) {
    // Every opened level is closed again, so unlike the truncated row this text is well-formed and
    // stands out only by its depth of 300.
    std::string nested;
    for (int i = 0; i < 300; ++i)
        nested += "<level>";
    for (int i = 0; i < 300; ++i)
        nested += "</level>";
    struct SCase {
        const char* name;
        std::string bytes;
        bool accepts;
        bool error;
        int reads; // how often the document read something
        std::string nameAfter;
    };
    // "Mine" is the name a fresh document starts with, so it marks the rows where nothing was
    // read. The refused row ends with "Odd": the error is shown, but what the document had already
    // read is not rolled back. The single byte e9 of the 8-bit text has to arrive as the two UTF-8
    // bytes c3 a9. The binary row passes its length of 16, because the zero bytes would otherwise
    // end the string early.
    const SCase cases[] = {
        {"a preset", "<Preset><progName>Warm</progName></Preset>", true, false, 1, "Warm"},
        {"another root name", "<Whatever><progName>Bright</progName></Whatever>", true, false, 1, "Bright"},
        {"legacy 8-bit text", "<Preset><progName>Caf\xe9</progName></Preset>", true, false, 1, "Caf\xc3\xa9"},
        {"refused by the document", "<Preset><progName>Odd</progName></Preset>", false, true, 1, "Odd"},
        {"not XML", "progName = Warm", true, true, 0, "Mine"},
        {"empty", "", true, true, 0, "Mine"},
        {"a declaration only", "<?xml version=\"1.0\"?>", true, true, 0, "Mine"},
        {"truncated", "<Preset><progName>Warm</progName>", true, true, 0, "Mine"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true, true, 0, "Mine"},
        {"deeply nested", nested, true, true, 0, "Mine"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("presets/case.preset", c.bytes);
        // A fresh document sets the name and the read count back for each row. The history is not
        // reset, which is why its count is compared with the value before the command.
        document = CRecordingPresetDocument();
        document.accepts = c.accepts;
        Platform::Desktop::ClearModalRequests();
        const int storesBefore = history.stores;
        responder->QueueFileDialog(SFileAnswer{path, std::nullopt});
        Run(CAudioPluginSkinGUI::kLoadPresetAction);
        EXPECT_EQ(document.reads, c.reads);
        EXPECT_EQ(document.name, c.nameAfter);
        if (c.error) {
            ExpectError(kLoadError, "Load Preset Error");
        } else {
            EXPECT_TRUE(Platform::Desktop::GetMessageBoxRequests().empty());
        }
        EXPECT_EQ(history.stores, storesBefore + 1);
    }
}

TEST_F(EditorCommandsTest, AFileAboveTheSizeLimitIsRefusedUnread) {
    const std::string path = Write("presets/huge.preset", "<Preset>");
    // Grows the file to one byte over 16 MiB (16,777,217 bytes) without writing them out. The
    // opening tag stays at its start, and the read count of 0 below shows that the document was
    // never given any of it.
    std::filesystem::resize_file(path, (16u << 20) + 1);
    responder->QueueFileDialog(SFileAnswer{path, std::nullopt});
    Run(CAudioPluginSkinGUI::kLoadPresetAction);
    EXPECT_EQ(document.reads, 0);
    ExpectError(kLoadError, "Load Preset Error");
    EXPECT_EQ(history.stores, 1);
}

// The preset document's own values include the editor's: reading them may change the skin.
TEST_F(EditorCommandsTest, LoadingAPresetCanChangeTheSkin) {
    const std::string ownSkin = Write("skins/own.xml", R"(<SKIN width="70" height="20"></SKIN>)");
    // Passes both directions on to the editor, so loading a preset calls the editor's own
    // DeSerialize while its load command is still running.
    struct CEditorDocument : public virtual Orvik::Serialization::ISerializable {
        Orvik::Audio::Plugin::IPluginGUI* editor = nullptr;
        bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
            return editor->Serialize(stream);
        }
        bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override {
            return editor->DeSerialize(stream);
        }
    } editorDocument;
    editorDocument.editor = editor.get();
    connections.presetSerializable = &editorDocument;
    Reopen();
    // The editor may be another object after Reopen, so the pointer is taken again before the
    // command uses it.
    editorDocument.editor = editor.get();
    const std::string path =
        Write("presets/skin.preset", "<Preset><useDefault>0</useDefault><skinFile>" + ownSkin + "</skinFile></Preset>");
    responder->QueueFileDialog(SFileAnswer{path, std::nullopt});
    Run(CAudioPluginSkinGUI::kLoadPresetAction);
    EXPECT_FALSE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), ownSkin);
    // 70 by 20 is the size declared in the skin written above, so the skin itself was loaded and
    // not just its path stored.
    EXPECT_EQ(editor->GetSkinWindow().GetSize(), Orvik::Core::C2DSize(70, 20));
    EXPECT_TRUE(Platform::Desktop::GetMessageBoxRequests().empty());
    // The connections point to the local document, so the editor goes before that document leaves
    // scope.
    editor.reset();
}

TEST_F(EditorCommandsTest, WithoutAPresetDocumentLoadAndSaveDoNothing) {
    connections.presetSerializable = nullptr;
    Reopen();
    Run(CAudioPluginSkinGUI::kLoadPresetAction);
    Run(CAudioPluginSkinGUI::kSavePresetAction);
    // An empty list shows that both commands stop before asking for a file; a cancelled dialog
    // would have left a request here.
    EXPECT_TRUE(Platform::Desktop::GetFileDialogRequests().empty());
    EXPECT_EQ(history.stores, 0);
}

// ---- Saving

TEST_F(EditorCommandsTest, SaveWritesThePresetDocumentWithTheDefaultExtension) {
    // The chosen path has no extension. The file is looked for as "mine.preset" further down, so
    // the default extension must have been added on the way.
    SaveTo(folder.File("mine"));
    const auto dialogs = Platform::Desktop::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Save Preset As");
    EXPECT_EQ(dialogs[0].owner, SkinWindow());
    EXPECT_EQ(dialogs[0].defaultExtension, "preset");
    // A save has to accept a name that does not exist yet, so the flag demanding an existing file
    // must be absent.
    EXPECT_EQ(dialogs[0].flags & OFN_FILEMUSTEXIST, 0u);
    ASSERT_EQ(dialogs[0].filters.size(), 1u);
    EXPECT_EQ(dialogs[0].filters[0].first, "Presets Files (*.preset)");
    EXPECT_TRUE(Platform::Desktop::GetMessageBoxRequests().empty());
    // Unlike loading, saving changes nothing that could be undone, so no step is stored.
    EXPECT_EQ(history.stores, 0);

    // What was saved loads back into the document.
    document.name = "Other";
    // The document was renamed just before, so "Mine" can come back only from the saved file.
    responder->QueueFileDialog(SFileAnswer{folder.File("mine.preset"), std::nullopt});
    Run(CAudioPluginSkinGUI::kLoadPresetAction);
    EXPECT_EQ(document.name, "Mine");
    EXPECT_NE(Content(folder.File("mine.preset")).find("<Preset>"), std::string::npos);
}

// Every way a save fails shows the message and leaves the preset file that was there.
TEST_F(EditorCommandsTest, AFailedSaveLeavesTheOldFile) {
    const std::string old = "<Preset><progName>Old</progName></Preset>";
    const std::string existing = Write("presets/old.preset", old);
    const std::string plainFile = Write("presets/plain.txt", "text");
    std::filesystem::create_directories(folder.File("presets/a folder.preset"));
    struct SCase {
        const char* name;
        std::string path;
        bool documentWrites;
        bool diskFull;
    };
    // The first two rows aim at the existing preset itself; the others aim at paths where no file
    // can be created. The name of 300 letters is longer than the 255 bytes that common file
    // systems allow. The last row names a folder, which must still be a folder afterwards.
    const SCase cases[] = {
        {"the document fails to write", existing, false, false},
        {"the disk is full", existing, true, true},
        {"a missing folder", folder.File("missing/new.preset"), true, false},
        {"a file where the folder should be", plainFile + "/new.preset", true, false},
        {"a name the file system refuses", folder.File(std::string(300, 'n') + ".preset"), true, false},
        {"a folder of that name", folder.File("presets/a folder.preset"), true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        document.writes = c.documentWrites;
        Platform::Desktop::ClearModalRequests();
        {
            // The limit lives only in this block, so it is lifted before the checks and before the
            // next row. Being optional, it is set only for the row that needs it.
            std::optional<OrvikTest::CFileSizeLimit> fullDisk;
            if (c.diskFull) {
                fullDisk.emplace(16);
                // Without the limit the save would succeed and the row would no longer test a full
                // disk, so the test stops here.
                ASSERT_TRUE(fullDisk->IsSet());
            }
            SaveTo(c.path);
        }
        ExpectError(kSaveError, "Save Preset Error");
        EXPECT_EQ(Content(existing), old);
        EXPECT_TRUE(std::filesystem::is_directory(folder.File("presets/a folder.preset")));
    }
    // Nothing else was left in the folder (no temporary file).
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.File("presets")))
        ++entries;
    // The three are the old preset, the plain text file and the folder with a preset's name. A
    // fourth would be something a failed save had left behind.
    EXPECT_EQ(entries, 3);
}

// A folder without write permission refuses the save; permissions do not stop root, whom only
// the cases above can refuse.
TEST_F(EditorCommandsTest, AReadOnlyFolderRefusesTheSave) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not refuse root";
    const std::string readOnly = folder.File("locked");
    std::filesystem::create_directories(readOnly);
    const std::string existing = Write("locked/old.preset", "old");
    // This mode lets the folder be listed and entered, but no entry be created, renamed or removed
    // in it. The file inside keeps its own mode, so the refusal has to come from the folder.
    ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
    SaveTo(existing);
    // Write permission is given back before the checks, so the temporary folder can be emptied
    // whatever they find.
    chmod(readOnly.c_str(), 0755);
    ExpectError(kSaveError, "Save Preset Error");
    EXPECT_EQ(Content(existing), "old");
}

// ---- The about box

TEST_F(EditorCommandsTest, AboutTellsTheProductAndTheSkin) {
    const Orvik::DataModel::Objects::CProductInfo product("Quendra's Sondrel Dodod", "1.91",
                                                          "(C) 2026 Quendra Audio. All rights reserved.",
                                                          "https://quendra-audio.example");
    const std::string namedSkin =
        Write("skins/named.xml", R"(<SKIN width="40" height="30" name="Night" author="Ada" comment="Dark"></SKIN>)");
    const std::string partlyNamedSkin =
        Write("skins/partly.xml", R"(<SKIN width="40" height="30" author="Ada"></SKIN>)");
    struct SCase {
        const char* name;
        bool product;
        std::string skin;
        const char* title;
        const char* text;
    };
    const SCase cases[] = {
        {"product and a described skin", true, namedSkin, "About Quendra's Sondrel Dodod",
         "Quendra's Sondrel Dodod (v1.91)\nby Quendra Audio (https://quendra-audio.example)\n"
         "\nSkin: Night\nSkin design: Ada\nSkin comment: Dark\nSkinning engine version: 1.8"
         "\n\nCopyright (C) 2026 Quendra Audio. All rights reserved."},
        {"no product, a skin with an author only", false, partlyNamedSkin, "About This Plug-in",
         "This Plug-in\nby Quendra Audio ()\n\nSkin design: Ada\nSkinning engine version: 1.8"},
        {"no product, an undescribed skin", false, defaultSkin, "About This Plug-in",
         "This Plug-in\nby Quendra Audio ()\n\nSkinning engine version: 1.8"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The product and the skin are set before Reopen, so the editor that shows the box is
        // opened with both.
        connections.productInfo = c.product ? &product : nullptr;
        SetGlobalSkin(c.skin);
        Reopen();
        Run(CAudioPluginSkinGUI::kAboutAction);
        const auto boxes = Platform::Desktop::GetMessageBoxRequests();
        // The loop does not clear the requests itself, so a count of one in every row relies on
        // the set-up calls above starting from an empty list.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.title);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(boxes[0].owner, SkinWindow());
    }
    // The connections may still point to the local product, so the editor is closed before it goes
    // out of scope.
    editor.reset();
}

// ---- The shell

class EditorShellTest : public EditorCommandsTest {
protected:
    EditorShellTest() {
        // Has shell requests recorded instead of launched, which Opened checks for each one. The
        // last argument replaces a value already present in the environment, so the caller's own
        // setting cannot start real programs.
        setenv("ORVIK_SHELL_EXECUTE", "record", 1);
        Platform::ClearShellExecuteRequests();
    }
    // The list of requests is shared by the whole process, so it is emptied again for whatever
    // test runs next.
    ~EditorShellTest() override { Platform::ClearShellExecuteRequests(); }

    // The targets opened so far; each asked with "open" in a normal window.
    std::vector<std::string> Opened() {
        std::vector<std::string> targets;
        for (const Platform::SShellExecuteRequest& request : Platform::GetShellExecuteRequests()) {
            // These checks are not fatal, so the full list of targets is still returned and
            // compared when one of them fails.
            EXPECT_EQ(request.operation, "open");
            EXPECT_EQ(request.showCommand, SW_SHOWNORMAL);
            EXPECT_FALSE(request.launched);
            targets.push_back(request.file);
        }
        return targets;
    }
};

TEST_F(EditorShellTest, OpensTheManualTheLegalFolderAndTheMakersPages) {
    const Orvik::DataModel::Objects::CProductInfo product("Product", "1", "(C)", "https://quendra-audio.example");
    connections.productInfo = &product;
    // The manual and the legal folder are created first, so both targets exist when they are
    // opened. The temporary stream closes at the end of this statement, so the file is complete
    // before the command runs.
    std::ofstream(fullPaths.GetManualFilePath()) << "%PDF";
    std::filesystem::create_directories(fullPaths.GetLegalFolderPath());
    Reopen();
    Run(CAudioPluginSkinGUI::kManualAction);
    Run(CAudioPluginSkinGUI::kLegalAction);
    Run(CAudioPluginSkinGUI::kWebsiteAction);
    // The skins page is reached through the menu here, by the caption of its item, so the choice
    // is queued before the menu command runs.
    responder->QueueMenu(std::vector<std::string>{"Get More Skins"});
    Run(CAudioPluginSkinGUI::kMenuAction);
    // The targets come in the order of the commands. The product's address has no closing slash,
    // so the slash, the subfolder and the query seen here are added by the editor.
    EXPECT_EQ(Opened(), (std::vector<std::string>{fullPaths.GetManualFilePath(), fullPaths.GetLegalFolderPath(),
                                                  "https://quendra-audio.example/?plugin",
                                                  "https://quendra-audio.example/Skins/?plugin"}));
    editor.reset();
}

// Without data paths the manual opens an empty path, which the shell refuses unchecked.
TEST_F(EditorShellTest, WithoutDataPathsTheManualOpensNothing) {
    connections.dataPaths = nullptr;
    Reopen();
    Run(CAudioPluginSkinGUI::kManualAction);
    Run(CAudioPluginSkinGUI::kLegalAction);
    const auto requests = Platform::GetShellExecuteRequests();
    // Both commands still reach the shell, so two requests are recorded. Each carries an empty
    // path and the result "file not found", and the editor shows no message about it.
    ASSERT_EQ(requests.size(), 2u);
    for (const Platform::SShellExecuteRequest& request : requests) {
        EXPECT_EQ(request.file, "");
        EXPECT_EQ(request.result, SE_ERR_FNF);
    }
    EXPECT_TRUE(Platform::Desktop::GetMessageBoxRequests().empty());
}

// ---- MIDI settings

TEST_F(EditorCommandsTest, ResetPresetMIDISettingsTakesTheGlobalCCsAndFollowsThem) {
    using Orvik::Audio::Plugin::SMIDICCSettingData;
    // The sizes are two inputs and one output, which the lists below have to match.
    Orvik::Audio::Plugin::CMIDIController controller(2, 1);
    // All three switches start off, so one that is on afterwards was set by the command. Only the
    // two for controllers may change; the automation switch has to stay off.
    Orvik::Core::TValue<bool> useGlobalInputs(false);
    Orvik::Core::TValue<bool> useGlobalOutputs(false);
    Orvik::Core::TValue<bool> useGlobalAutomation(false);
    connections.midiController = &controller;
    connections.useGlobalInputCCs = &useGlobalInputs;
    connections.useGlobalOutputCCs = &useGlobalOutputs;
    connections.useGlobalAutomation = &useGlobalAutomation;
    Reopen();
    // The global lists take the plug-in's sizes: two inputs, one output.
    const Orvik::CoreUtilities::TDynamicCollection<Orvik::DataModel::Objects::CParamInfo,
                                                   Orvik::DataModel::Objects::IConstParamInfo>
        inputInfos(2), outputInfos(1);
    settings.InitDefaults(inputInfos, outputInfos);

    const SMIDICCSettingData globalInput{3, 20, true, 0.0f, 1.0f, 2};
    const SMIDICCSettingData globalOutput{4, 30, true, -1.0f, 1.0f, 8};
    Orvik::Audio::Plugin::CMIDICCSettings inputs(2);
    // The second input gets the distinct values, so a reset that handled only the first item would
    // fail.
    inputs.GetAt(1)->SetData(globalInput);
    settings.SetInputCCSettings(inputs);
    Orvik::Audio::Plugin::CMIDICCSettings outputs(1);
    outputs.GetAt(0)->SetData(globalOutput);
    settings.SetOutputCCSettings(outputs);
    // The preset's own settings differ, and so do its automation settings.
    controller.GetInputCCSettings().GetAt(1)->SetData({9, 99, false, 0.5f, 0.6f, 1});
    controller.GetOutputCCSettings().GetAt(0)->SetData({9, 98, false, 0.5f, 0.6f, 1});
    // New automation settings are on, so turning this one off would reveal a reset that touched
    // automation as well.
    controller.GetOutputAutomationSettings().GetAt(0)->SetEnabled(false);

    Run(CAudioPluginSkinGUI::kMIDIResetAction);
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1)->GetData(), globalInput);
    EXPECT_EQ(controller.GetOutputCCSettings().GetAt(0)->GetData(), globalOutput);
    EXPECT_TRUE(useGlobalInputs.GetValue());
    EXPECT_TRUE(useGlobalOutputs.GetValue());
    EXPECT_FALSE(useGlobalAutomation.GetValue());
    EXPECT_FALSE(controller.GetOutputAutomationSettings().GetAt(0)->IsEnabled());
    // Inputs, outputs and both switches change in one command, and together they make a single
    // undo step.
    EXPECT_EQ(history.stores, 1);
    editor.reset(); // before the controller it refers to
}

TEST_F(EditorCommandsTest, ResetPresetMIDISettingsWithoutAControllerDoesNothing) {
    Orvik::Core::TValue<bool> useGlobalInputs(false);
    // The command is given a switch it could set, so a value that stays false shows that the
    // missing controller stops it before any change.
    connections.useGlobalInputCCs = &useGlobalInputs;
    Reopen();
    Run(CAudioPluginSkinGUI::kMIDIResetAction);
    EXPECT_FALSE(useGlobalInputs.GetValue());
    EXPECT_EQ(history.stores, 0);
    // The connections point to the local switch, so the editor is closed while that switch still
    // exists.
    editor.reset();
}

} // namespace
