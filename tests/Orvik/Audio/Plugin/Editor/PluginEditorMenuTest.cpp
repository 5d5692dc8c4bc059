// Tests of the editor's pop-up menu: its items for each set of connections, the check mark and the
// greyed items, where it opens, the factory presets, the items that run their commands, and a
// second "OpenMenu" while the menu is open.
#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "Orvik/Audio/Plugin/Editor/PluginEditorCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PluginEditorTest;
using Orvik::Audio::Plugin::CAudioPluginSkinGUI;
using Platform::Desktop::SMenuItemSnapshot;

// An item as one line: "-" for a separator, the text otherwise, then " [x]" when checked and
// " (grey)" when greyed; a submenu lists its items after " > ", separated by "|".
std::string Describe(const SMenuItemSnapshot& item) {
    if (item.separator)
        return "-";
    std::string line = item.text;
    if (item.checked)
        line += " [x]";
    if (item.greyed)
        line += " (grey)";
    if (item.hasSubmenu) {
        line += " >";
        for (std::size_t i = 0; i < item.submenu.size(); ++i)
            line += (i == 0 ? " " : "|") + Describe(item.submenu[i]);
    }
    return line;
}

std::vector<std::string> Describe(const std::vector<SMenuItemSnapshot>& items) {
    std::vector<std::string> lines;
    for (const SMenuItemSnapshot& item : items)
        lines.push_back(Describe(item));
    return lines;
}

// The editor with the factory-preset command reachable for the out-of-range case.
class CPresetLoadingEditor : public CAudioPluginSkinGUI {
public:
    using CAudioPluginSkinGUI::CAudioPluginSkinGUI;
    using CAudioPluginSkinGUI::LoadFactoryPreset;
};

class EditorMenuTest : public CEditorCommandsTest {
protected:
    EditorMenuTest() {
        std::ofstream(fullPaths.GetManualFilePath()) << "%PDF";
        std::filesystem::create_directories(fullPaths.GetLegalFolderPath());
    }
    // The items of the one menu that opening the menu showed.
    std::vector<std::string> OpenMenu() {
        Platform::Desktop::ClearModalRequests();
        Run(CAudioPluginSkinGUI::kMenuAction);
        const auto menus = Platform::Desktop::GetMenuRequests();
        EXPECT_EQ(menus.size(), 1u);
        return menus.empty() ? std::vector<std::string>() : Describe(menus.back().items);
    }
};

// One row per set of connections: what each row leaves out, and the menu it gives.
TEST_F(EditorMenuTest, ItemsFollowTheConnections) {
    const std::vector<std::string> everything = {"Factory Presets > Warm|Bright",
                                                 "-",
                                                 "Set Preset Skin...",
                                                 "Use Global Skin [x] (grey)",
                                                 "-",
                                                 "Undo",
                                                 "Redo (grey)",
                                                 "-",
                                                 "Load Preset...",
                                                 "Save Preset...",
                                                 "Preset Settings...",
                                                 "Global Settings...",
                                                 "-",
                                                 "User Manual",
                                                 "Check for Updates",
                                                 "Get More Skins",
                                                 "-",
                                                 "Legal Information",
                                                 "About"};
    // The menu without the items at the given positions.
    auto without = [&](std::vector<std::size_t> positions) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < everything.size(); ++i) {
            if (std::find(positions.begin(), positions.end(), i) == positions.end())
                lines.push_back(everything[i]);
        }
        return lines;
    };
    CTestPresets noPresets({});
    struct SRow {
        const char* name;
        bool presets;
        bool history;
        bool presetDocument;
        bool manual;
        bool legal;
        std::vector<std::string> expected;
    };
    const SRow rows[] = {
        {"everything", true, true, true, true, true, everything},
        // The check mark then falls on position 1.
        {"no factory presets", false, true, true, true, true, without({0, 1})},
        // The separator that follows "Undo" and "Redo" stays, after the one of the skin items.
        {"no history manager", true, false, true, true, true, without({5, 6})},
        {"no preset document", true, true, false, true, true, without({8, 9})},
        {"no manual file", true, true, true, false, true, without({13})},
        {"no legal folder", true, true, true, true, false, without({17})},
    };
    history.canUndo = true;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        connections.presets = row.presets ? static_cast<CTestPresets*>(&presets) : &noPresets;
        connections.historyManager = row.history ? &history : nullptr;
        connections.presetSerializable = row.presetDocument ? &document : nullptr;
        std::filesystem::remove(fullPaths.GetManualFilePath());
        if (row.manual)
            std::ofstream(fullPaths.GetManualFilePath()) << "%PDF";
        std::filesystem::remove_all(fullPaths.GetLegalFolderPath());
        if (row.legal)
            std::filesystem::create_directories(fullPaths.GetLegalFolderPath());
        Reopen();
        EXPECT_EQ(OpenMenu(), row.expected);
    }
    editor.reset();
}

TEST_F(EditorMenuTest, WithoutPresetsOrDataPathsTheMenuKeepsItsFixedItems) {
    connections.presets = nullptr;
    connections.historyManager = nullptr;
    connections.presetSerializable = nullptr;
    connections.dataPaths = nullptr;
    Reopen();
    EXPECT_EQ(OpenMenu(), (std::vector<std::string>{"Set Preset Skin...", "Use Global Skin [x] (grey)", "-", "-",
                                                    "Preset Settings...", "Global Settings...", "-",
                                                    "Check for Updates", "Get More Skins", "-", "About"}));
}

// With the preset's own skin, "Use Global Skin" is neither checked nor greyed, with or without
// the factory presets before it.
TEST_F(EditorMenuTest, UseGlobalSkinIsOpenWithThePresetsOwnSkin) {
    CTestPresets noPresets({});
    const std::string ownSkin = Write("skins/own.xml", kValidSkin);
    for (bool withPresets : {true, false}) {
        SCOPED_TRACE(withPresets);
        connections.presets = withPresets ? static_cast<CTestPresets*>(&presets) : &noPresets;
        Reopen();
        ApplyPresetState(false, ownSkin);
        ASSERT_FALSE(editor->IsUsingGlobalSkin());
        const std::vector<std::string> items = OpenMenu();
        const std::size_t position = withPresets ? 3 : 1;
        ASSERT_GT(items.size(), position);
        EXPECT_EQ(items[position], "Use Global Skin");
        // Chosen, it brings the global skin back.
        responder->QueueMenu(std::vector<std::string>{"Use Global Skin"});
        OpenMenu();
        EXPECT_TRUE(editor->IsUsingGlobalSkin());
    }
    editor.reset();
}

TEST_F(EditorMenuTest, OpensAtTheCursorForTheSkinWindow) {
    Reopen();
    ASSERT_TRUE(Platform::Desktop::MoveMouse(POINT{25, 17}));
    OpenMenu();
    const auto menus = Platform::Desktop::GetMenuRequests();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].point.x, 25);
    EXPECT_EQ(menus[0].point.y, 17);
    EXPECT_EQ(menus[0].window, SkinWindow());
}

TEST_F(EditorMenuTest, AFactoryPresetLoadsWithOneUndoStep) {
    Reopen();
    const int storesBefore = history.stores;
    responder->QueueMenu(std::vector<std::string>{"Factory Presets", "Bright"});
    OpenMenu();
    EXPECT_EQ(presets.presets[0].loads, 0);
    EXPECT_EQ(presets.presets[1].loads, 1);
    EXPECT_EQ(history.stores, storesBefore + 1);
    EXPECT_EQ(responder->Pending(), 0u);
}

TEST_F(EditorMenuTest, AFactoryPresetIndexOutOfRangeDoesNothing) {
    auto owned = std::make_unique<CPresetLoadingEditor>(dataFolder.c_str());
    CPresetLoadingEditor& loading = *owned;
    editor = std::move(owned);
    Connect();
    for (int index : {2, 3, -1}) {
        SCOPED_TRACE(index);
        loading.LoadFactoryPreset(index);
    }
    connections.presets = nullptr;
    Connect();
    loading.LoadFactoryPreset(0);
    EXPECT_EQ(presets.presets[0].loads, 0);
    EXPECT_EQ(presets.presets[1].loads, 0);
    EXPECT_EQ(history.stores, 0);
}

// The synchronous items run while the menu is open, the asynchronous ones once it has closed;
// each runs once.
TEST_F(EditorMenuTest, ChosenItemsRunTheirCommands) {
    Reopen();
    history.canUndo = true;
    history.canUndoChanged.Notify();
    responder->QueueMenu(std::vector<std::string>{"Undo"});
    OpenMenu();
    EXPECT_EQ(history.undos, 1);

    responder->QueueMenu(std::vector<std::string>{"About"});
    OpenMenu();
    const auto boxes = Platform::Desktop::GetMessageBoxRequests();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "About This Plug-in");

    responder->QueueMenu(std::vector<std::string>{"Load Preset..."});
    OpenMenu();
    const auto dialogs = Platform::Desktop::GetFileDialogRequests();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Load Preset");
    EXPECT_EQ(responder->Pending(), 0u);
}

// A double click on the menu's button queues two "OpenMenu": the second runs inside the first
// menu's modal loop and shows nothing; a later one shows the menu again.
TEST_F(EditorMenuTest, ASecondOpenMenuWhileTheMenuIsOpenReturnsAtOnce) {
    Reopen();
    auto& menuAction = const_cast<Orvik::DataModel::Objects::IConstAction&>(editor->GetAction(editor->kMenuAction));
    // The user chooses nothing; the modal loop meanwhile runs what the thread has queued.
    responder->QueueMenu(std::nullopt, [] { Platform::Desktop::PumpUntilIdle(); });
    menuAction.Execute();
    menuAction.Execute();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(Platform::Desktop::GetMenuRequests().size(), 1u);
    EXPECT_EQ(responder->Pending(), 0u);

    Platform::Desktop::ClearModalRequests();
    menuAction.Execute();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(Platform::Desktop::GetMenuRequests().size(), 1u);
}

// Without a native window there is no menu to show, and nothing runs.
TEST_F(EditorMenuTest, WithoutAWindowNoMenuShows) {
    Connect();
    Run(CAudioPluginSkinGUI::kMenuAction);
    EXPECT_TRUE(Platform::Desktop::GetMenuRequests().empty());
}

} // namespace
