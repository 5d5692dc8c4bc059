// Tests of the editor's skin choice: the fallbacks with their messages and dialogs as the modal
// responder answers them, bad skin files, the actions a load hands to the skin, and the menu's two
// skin commands.
#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "Orvik/Audio/Plugin/Editor/PluginEditorTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PluginEditorTest;
using Platform::Desktop::SFileAnswer;

// These texts and titles are compared in full with what the editor shows, so a change of wording
// there has to be repeated here.
constexpr const char* kInvalid = "Could not load skin. Please choose a valid skin file.";
constexpr const char* kLoadingGlobal = "Loading global skin.";
constexpr const char* kGlobalFailed = "Could not load global skin. Loading factory default skin instead.";
constexpr const char* kDefaultFailed = "Could not load factory default skin. Please reinstall the software.";
constexpr const char* kPresetTitle = "Choose skin for current preset";
constexpr const char* kGlobalTitle = "Choose global skin";

// What a test expects of one message box; the owner is checked by ExpectBoxes, as it is the same
// for the whole list.
struct SBox {
    const char* text;
    const char* caption;
    UINT icon;
};
constexpr SBox kInvalidBox{kInvalid, "Error", MB_ICONERROR};
constexpr SBox kLoadingGlobalBox{kLoadingGlobal, "Information", MB_ICONINFORMATION};
constexpr SBox kGlobalFailedBox{kGlobalFailed, "Error", MB_ICONERROR};
constexpr SBox kDefaultFailedBox{kDefaultFailed, "Error", MB_ICONERROR};

// The skin files of a row, by name; "" stands for the installation's default skin.
enum class EFile { kNone, kGood, kOther, kBroken, kMissing, kDefault };

// Supplies skin files that load, fail to parse or do not exist. The modal responder stands in for
// the user: a queued answer is a pick, and a dialog that finds the queue empty is cancelled.
class SkinChoiceTest : public CPluginEditorTest {
protected:
    SkinChoiceTest() {
        good = Write("skins/good.xml", kValidSkin);
        // The size differs on purpose of telling the files apart: a window of 60 by 50 shows that
        // this skin was loaded.
        other = Write("skins/other.xml", R"(<SKIN width="60" height="50"></SKIN>)");
        broken = Write("skins/broken.xml", kBrokenSkin);
        // Just a path inside the test folder; nothing is written there.
        missing = folder.File("skins/missing.xml");
    }
    std::string PathOf(EFile file) const {
        switch (file) {
        case EFile::kGood:
            return good;
        case EFile::kOther:
            return other;
        case EFile::kBroken:
            return broken;
        case EFile::kMissing:
            return missing;
        case EFile::kDefault:
            return defaultSkin;
        // Leaves the switch for the return below it. With no default label, a compiler that checks
        // switches over enums can point out an enumerator added later.
        case EFile::kNone:
            break;
        }
        return "";
    }
    void ExpectBoxes(const std::vector<SBox>& expected) {
        // These are the boxes recorded since the last ClearModalRequests, in the order in which
        // they were shown.
        const auto boxes = Platform::Desktop::GetMessageBoxRequests();
        // Guards the indexing of expected below. A failed assertion leaves this helper but not the
        // test that called it.
        ASSERT_EQ(boxes.size(), expected.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(boxes[i].text, expected[i].text);
            EXPECT_EQ(boxes[i].caption, expected[i].caption);
            // The type also carries the button flags, so it is masked down to the icon before
            // comparing.
            EXPECT_EQ(boxes[i].type & MB_ICONMASK, expected[i].icon);
            EXPECT_EQ(boxes[i].owner, editor->GetWindowHandle());
        }
    }

    std::string good;
    std::string other;
    std::string broken;
    std::string missing;
};

// One row per path through the fallbacks: the state before Open, the dialog's answers, then the
// boxes, the dialogs, the final choice and whether the global settings were saved.
TEST_F(SkinChoiceTest, EachPathThroughTheFallbacks) {
    struct SRow {
        const char* name;
        EFile globalSkin;
        bool presetOwnSkin; // else the editor follows the global skin
        EFile presetSkin;
        bool defaultLoads;
        std::vector<EFile> picked; // the dialog's answers in order; the next one cancels
        std::vector<SBox> boxes;
        std::vector<const char*> titles;
        bool result;
        bool finalUseGlobal;
        EFile finalSkin;
        bool saved;
    };
    // An editor that follows the global skin asks for a global skin when that fails, then tries
    // the default. One with its own skin asks for a preset skin, then announces and tries the
    // global skin, then the default, without a second dialog title. In the row with a bad pick,
    // the missing file gives one box and one dialog, the broken pick another of each, and the
    // second pick loads.
    const SRow rows[] = {
        {"global skin loads", EFile::kGood, false, EFile::kNone, true, {}, {}, {}, true, true, EFile::kGood, true},
        {"own skin loads", EFile::kGood, true, EFile::kOther, true, {}, {}, {}, true, false, EFile::kOther, false},
        {"own skin missing, cancel: global skin",
         EFile::kGood,
         true,
         EFile::kMissing,
         true,
         {},
         {kInvalidBox, kLoadingGlobalBox},
         {kPresetTitle},
         true,
         true,
         EFile::kGood,
         true},
        {"own skin missing, a bad pick, then a good one",
         EFile::kGood,
         true,
         EFile::kMissing,
         true,
         {EFile::kBroken, EFile::kOther},
         {kInvalidBox, kInvalidBox},
         {kPresetTitle, kPresetTitle},
         true,
         false,
         EFile::kOther,
         false},
        {"global skin fails, cancel: default skin",
         EFile::kBroken,
         false,
         EFile::kNone,
         true,
         {},
         {kInvalidBox},
         {kGlobalTitle},
         true,
         true,
         EFile::kDefault,
         true},
        {"global skin fails, a pick: it becomes the global skin",
         EFile::kBroken,
         false,
         EFile::kNone,
         true,
         {EFile::kOther},
         {kInvalidBox},
         {kGlobalTitle},
         true,
         true,
         EFile::kOther,
         true},
        {"own and global skins fail: default skin",
         EFile::kMissing,
         true,
         EFile::kBroken,
         true,
         {},
         {kInvalidBox, kLoadingGlobalBox, kGlobalFailedBox},
         {kPresetTitle},
         true,
         true,
         EFile::kDefault,
         true},
        {"nothing loads",
         EFile::kBroken,
         false,
         EFile::kNone,
         false,
         {},
         {kInvalidBox, kDefaultFailedBox},
         {kGlobalTitle},
         false,
         true,
         EFile::kDefault,
         false},
        {"own skin, global and default fail",
         EFile::kBroken,
         true,
         EFile::kMissing,
         false,
         {},
         {kInvalidBox, kLoadingGlobalBox, kGlobalFailedBox, kDefaultFailedBox},
         {kPresetTitle},
         false,
         true,
         EFile::kDefault,
         false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what an earlier row saved, so that the later check for the file speaks of this
        // row alone.
        std::filesystem::remove(paths.GetGlobalPreferencesFilePath());
        // Rewritten for each row, because a row in which nothing may load leaves a broken default
        // skin on disk.
        Write("Plugin data/Skins/default.xml", row.defaultLoads ? kValidSkin : kBrokenSkin);
        // A new editor per row, so that neither the skin path nor the global flag carries over
        // from the row before.
        editor = std::make_unique<Orvik::Audio::Plugin::CAudioPluginSkinGUI>(dataFolder.c_str());
        // Otherwise the skin window would show a report of its own for a broken file, ahead of the
        // editor's boxes, and the counts would not match.
        editor->GetSkinWindow().SetShowReport(false);
        SetGlobalSkin(PathOf(row.globalSkin));
        // The editor must be connected before the preset's state is applied, and both must be done
        // before Open chooses the skin.
        Connect();
        if (row.presetOwnSkin)
            ApplyPresetState(false, PathOf(row.presetSkin));
        for (EFile picked : row.picked)
            responder->QueueFileDialog(SFileAnswer{PathOf(picked), std::nullopt});
        // Forgets the boxes and dialogs of earlier rows; what is counted below then comes from
        // Open.
        Platform::Desktop::ClearModalRequests();

        // Opening succeeds even in the rows where no skin loads; whether there is a skin is the
        // separate check that follows.
        EXPECT_TRUE(Open());
        EXPECT_EQ(editor->GetSkinWindow().IsSkinLoaded(), row.result);
        ExpectBoxes(row.boxes);
        const auto dialogs = Platform::Desktop::GetFileDialogRequests();
        ASSERT_EQ(dialogs.size(), row.titles.size());
        for (std::size_t i = 0; i < dialogs.size(); ++i) {
            EXPECT_EQ(dialogs[i].title, row.titles[i]);
            EXPECT_EQ(dialogs[i].owner, editor->GetWindowHandle());
            ASSERT_EQ(dialogs[i].filters.size(), 1u);
            EXPECT_EQ(dialogs[i].filters[0].first, "Skin Files (*.xml)");
            EXPECT_EQ(dialogs[i].filters[0].second, "*.xml");
        }
        EXPECT_EQ(editor->IsUsingGlobalSkin(), row.finalUseGlobal);
        EXPECT_EQ(std::string(editor->GetSkinFile()), PathOf(row.finalSkin));
        EXPECT_EQ(GlobalPreferencesWritten(), row.saved);
        // Without a save the two may differ: in the row "own skin loads" the editor ends on the
        // other file while the global settings still name the good one.
        if (row.saved) {
            EXPECT_EQ(GlobalSkin(), PathOf(row.finalSkin));
        }
        // An answer left over would mean that the editor asked less often than the row expects,
        // and it would be used up by the next row.
        EXPECT_EQ(responder->Pending(), 0u);
        editor->Close();
    }
}

// When the global settings name the default skin and it fails at first, a default skin that loads
// later stays the preset's own: the settings are left as they were.
TEST_F(SkinChoiceTest, ADefaultSkinThatTheGlobalSettingsNameBecomesThePresetsOwn) {
    SetGlobalSkin(defaultSkin);
    Write("Plugin data/Skins/default.xml", kBrokenSkin);
    Connect();
    // The user cancels the dialog; meanwhile the default skin was repaired.
    responder->QueueFileDialog(std::nullopt, [&] { Write("Plugin data/Skins/default.xml", kValidSkin); });
    // The first attempt at the default skin fails and brings the box and the dialog. The queued
    // callback repairs the file while the dialog is up, the dialog is cancelled, and the second
    // attempt at the same path succeeds.
    EXPECT_TRUE(Open());
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
    ExpectBoxes({kInvalidBox});
    // The path is the one the global settings name, yet the flag ends up off and no preferences
    // file is written.
    EXPECT_FALSE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), defaultSkin);
    EXPECT_FALSE(GlobalPreferencesWritten());
}

// The dialog starts on the file that failed only when that file exists.
TEST_F(SkinChoiceTest, TheDialogStartsOnTheFailedFileOnlyWhenItExists) {
    for (const std::string& path : {broken, missing}) {
        SCOPED_TRACE(path);
        editor = std::make_unique<Orvik::Audio::Plugin::CAudioPluginSkinGUI>(dataFolder.c_str());
        editor->GetSkinWindow().SetShowReport(false);
        SetGlobalSkin(good);
        Connect();
        // Makes the file under test the preset's own, with a good global skin behind it: the one
        // dialog is cancelled and the editor then falls back to the global skin.
        ApplyPresetState(false, path);
        Platform::Desktop::ClearModalRequests();
        EXPECT_TRUE(Open());
        const auto dialogs = Platform::Desktop::GetFileDialogRequests();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].initialFile, path == broken ? broken : "");
    }
}

// Skin files from elsewhere that are no skin: each ends in the dialog, and the default skin after a
// cancel.
TEST_F(SkinChoiceTest, FilesThatAreNoSkinEndInTheFallbacks) {
    // A directory whose name ends like a skin file: the path exists, but there is no file to read.
    std::filesystem::create_directories(folder.File("skins/folder.xml"));
    std::string nested = "<SKIN>";
    // Gives 2001 open elements with no closing tag, so the parser meets both deep nesting and a
    // premature end.
    for (int i = 0; i < 2000; ++i)
        nested += "<ROW>";
    // The length is given because the data contains zero bytes. A string built from the literal
    // alone would stop after the first 8 of the 16.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    struct SCase {
        const char* name;
        std::string path;
    };
    const SCase cases[] = {
        {"empty path", ""},
        {"a folder", folder.File("skins/folder.xml")},
        {"empty file", Write("skins/empty.xml", "")},
        {"png bytes", Write("skins/image.xml", png)},
        {"another root", Write("skins/root.xml", "<MODEL/>")},
        {"deeply nested, unclosed", Write("skins/nested.xml", nested)},
        {"one error logged", Write("skins/twice.xml", "<SKIN><SKIN/></SKIN>")},
        {"fails in the second pass", Write("skins/font.xml", "<SKIN><LOAD_FONT/></SKIN>")},
        {"non-UTF-8 name", folder.File("skins/\xff\xfe.xml")},
        {"very long name", folder.File(std::string(5000, 'a') + ".xml")},
        {"relative with ..", "../../../../nothing/here.xml"},
    };
    // The files are set as the global skin, so a failure leads through one box and one cancelled
    // dialog to the default skin, and the same checks fit the whole table.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor = std::make_unique<Orvik::Audio::Plugin::CAudioPluginSkinGUI>(dataFolder.c_str());
        editor->GetSkinWindow().SetShowReport(false);
        SetGlobalSkin(c.path);
        Connect();
        Platform::Desktop::ClearModalRequests();
        EXPECT_TRUE(Open());
        ExpectBoxes({kInvalidBox});
        EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
        EXPECT_EQ(std::string(editor->GetSkinFile()), defaultSkin);
    }
}

// With the skin window's own report on, a failing skin shows that report before the editor's box.
TEST_F(SkinChoiceTest, TheSkinWindowsReportComesBeforeTheEditorsBox) {
    editor->GetSkinWindow().SetShowReport(true);
    SetGlobalSkin(Write("skins/font.xml", "<SKIN><LOAD_FONT/></SKIN>"));
    Connect();
    EXPECT_TRUE(Open());
    const auto boxes = Platform::Desktop::GetMessageBoxRequests();
    // The next lines read the first two entries, so the test stops here if there are fewer.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Skin Parsing Error");
    EXPECT_EQ(boxes[1].text, kInvalid);
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
}

// The actions a load hands to the skin model: only those the skin refers to and whose condition
// holds; the model does not own them.
TEST_F(SkinChoiceTest, TheSkinGetsTheActionsItRefersToWhoseConditionHolds) {
    const std::string skin =
        Write("skins/actions.xml", R"(<SKIN width="50" height="20">)"
                                   R"(<INVISIBLE_ACTION_BUTTON action_id="Undo" width="5" height="5"/>)"
                                   R"(<INVISIBLE_ACTION_BUTTON action_id="LoadPreset" width="5" height="5"/>)"
                                   R"(<INVISIBLE_ACTION_BUTTON action_id="OpenMenu" width="5" height="5"/>)"
                                   "</SKIN>");
    // A local of the test, while the editor belongs to the fixture and would outlive it. The reset
    // at the end ends the editor's use of it in time.
    CAcceptingPresetDocument presetDocument;
    struct SCase {
        const char* name;
        bool history;
        bool presetSerializable;
        bool undo;
        bool loadPreset;
    };
    const SCase cases[] = {{"everything", true, true, true, true},
                           {"no history manager", false, true, false, true},
                           {"no preset document", true, false, true, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor = std::make_unique<Orvik::Audio::Plugin::CAudioPluginSkinGUI>(dataFolder.c_str());
        editor->GetSkinWindow().SetShowReport(false);
        // Whether an action's condition holds is decided by what is connected, so both pointers
        // are set before Connect, on a new editor for each row.
        connections.historyManager = c.history ? &history : nullptr;
        connections.presetSerializable = c.presetSerializable ? &presetDocument : nullptr;
        SetGlobalSkin(skin);
        Connect();
        ASSERT_TRUE(Open());
        Orvik::SkinEngine::ISkinDynamicObjectsDictionary* objects =
            editor->GetSkinWindow().GetSkinData()->GetModel()->GetObjects();
        // The addresses are compared: the model must hold the editor's own action object and not
        // an equivalent one.
        EXPECT_EQ(objects->FindAction("OpenMenu"), &editor->GetAction(editor->kMenuAction));
        EXPECT_EQ(objects->FindAction("Undo") != nullptr, c.undo);
        if (c.undo) {
            EXPECT_EQ(objects->FindAction("Undo"), editor->GetUndoAction());
        }
        EXPECT_EQ(objects->FindAction("LoadPreset") != nullptr, c.loadPreset);
        // Never referred to, never handed over.
        EXPECT_EQ(objects->FindAction("Redo"), nullptr);
        EXPECT_EQ(objects->FindAction("SavePreset"), nullptr);
        EXPECT_EQ(objects->FindAction("DisplayAbout"), nullptr);
    }
    editor.reset(); // the model held the actions without owning them: ASan tells
}

TEST_F(SkinChoiceTest, UseGlobalSkinReloadsAndStoresAStepOnlyWhenThePathChanges) {
    SetGlobalSkin(good);
    Connect();
    ApplyPresetState(false, other);
    ASSERT_TRUE(Open());
    int loads = 0;
    // A command calls a member function on an object, so the counter is wrapped in a small type
    // that refers to loads.
    struct SCounter {
        int& count;
        void Count() { ++count; }
    } counter{loads};
    Orvik::Core::TCommand<SCounter> listener(&counter, &SCounter::Count);
    editor->GetSkinWindowEvent().AddListener(listener);
    // Connecting and opening may already have stored steps, so the checks below compare with this
    // count.
    const int storesBefore = history.stores;

    // The preset shows the other file and the global skin is the good one, so the path changes:
    // one reload and one undo step.
    editor->UseGlobalSkin();
    EXPECT_TRUE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), good);
    // The event may be raised more than once for a single load, so the exact number is not
    // checked.
    EXPECT_GT(loads, 0);
    EXPECT_EQ(history.stores, storesBefore + 1);

    // Already global: nothing at all.
    loads = 0;
    editor->UseGlobalSkin();
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(history.stores, storesBefore + 1);

    // The preset's own skin is the global one: only the flag changes.
    ApplyPresetState(false, good);
    // Zeroed after the preset's state is applied, since that may itself raise the event; what is
    // counted then comes from the command.
    loads = 0;
    editor->UseGlobalSkin();
    EXPECT_TRUE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(history.stores, storesBefore + 1);
    // The command points at a counter on this test's stack, whereas the editor lives on until the
    // fixture is torn down.
    editor->GetSkinWindowEvent().RemoveListener(&listener);
}

// A global skin that no longer loads goes through the fallbacks instead of leaving no skin.
TEST_F(SkinChoiceTest, UseGlobalSkinThatFailsFallsBackToTheDefaultSkin) {
    SetGlobalSkin(good);
    Connect();
    ApplyPresetState(false, other);
    ASSERT_TRUE(Open());
    // Changed while the editor is open on the preset's own skin, so the bad file is first met when
    // the command runs.
    SetGlobalSkin(broken);
    Platform::Desktop::ClearModalRequests();
    editor->UseGlobalSkin();
    ExpectBoxes({kInvalidBox});
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
    EXPECT_EQ(std::string(editor->GetSkinFile()), defaultSkin);
}

TEST_F(SkinChoiceTest, SetPresetSkinCancelledOrFailedOrChosen) {
    SetGlobalSkin(good);
    Connect();
    ASSERT_TRUE(Open());
    const int storesBefore = history.stores;

    // Cancelled without a try: nothing changes.
    Platform::Desktop::ClearModalRequests();
    // No answer is queued, so the dialog is cancelled at once. The skin in use was not touched,
    // and so no undo step is stored.
    editor->SetPresetSkin();
    EXPECT_TRUE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), good);
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
    EXPECT_EQ(history.stores, storesBefore);
    const auto dialogs = Platform::Desktop::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, kPresetTitle);
    // The dialog starts on the file shown at present, which exists.
    EXPECT_EQ(dialogs[0].initialFile, good);

    // A failed try, then cancel: the remembered skin comes back, with one step.
    editor->GetSkinWindow().SetPosition(Orvik::Core::C2DPoint(3, 4));
    // One answer for two dialogs: the broken file is tried and fails, the editor asks again, and
    // the empty queue cancels.
    responder->QueueFileDialog(SFileAnswer{broken, std::nullopt});
    editor->SetPresetSkin();
    EXPECT_TRUE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), good);
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
    // The failed try replaced the skin, so the old one had to be loaded again; the position set
    // above must survive that.
    EXPECT_EQ(editor->GetSkinWindow().GetPositionInParentWindow(), Orvik::Core::C2DPoint(3, 4));
    EXPECT_EQ(history.stores, storesBefore + 1);

    // A skin chosen: the preset's own from now on.
    responder->QueueFileDialog(SFileAnswer{other, std::nullopt});
    editor->SetPresetSkin();
    EXPECT_FALSE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), other);
    // 60 by 50 is the size written in the chosen file, which shows that it was loaded and not just
    // remembered.
    EXPECT_EQ(editor->GetSkinWindow().GetSize(), Orvik::Core::C2DSize(60, 50));
    EXPECT_EQ(history.stores, storesBefore + 2);
    // The choice belongs to the preset, so the global settings still name the good skin.
    EXPECT_EQ(GlobalSkin(), good);
}

} // namespace
