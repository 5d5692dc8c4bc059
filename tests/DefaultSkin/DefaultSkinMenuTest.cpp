// The default skin's menu button opens the editor's menu, and its items do what they say: the
// factory presets in their order (each sets its values, read back by the host, and puts the skin's
// show/hide choices back), the skin, history, preset-file and settings items, the maker's pages,
// the legal texts and the about box; no manual ships, so no "User Manual".
#include "DefaultSkin/DefaultSkinTestSupport.h"

#include "Orvik/DataModel/GUIWidgets/InvisibleActionButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using DefaultSkinTest::CEditedFilter;
using OrvikTest::kFactoryPresets;
using OrvikTest::SFactoryPreset;
using Platform::Desktop::SMenuRequest;

class DefaultSkinMenuTest : public testing::Test {
protected:
    DefaultSkinMenuTest() {
        setenv("ORVIK_SHELL_EXECUTE", "record", 1);
        Platform::ClearShellExecuteRequests();
        Platform::Desktop::SetModalResponder(responder);
        Platform::Desktop::ClearModalRequests();
    }
    ~DefaultSkinMenuTest() override {
        Platform::Desktop::SetModalResponder(nullptr);
        unsetenv("ORVIK_SHELL_EXECUTE");
    }

    // Clicks the menu button, answering the menu with `answer` (a path of item texts; none
    // dismisses it), and returns the menu shown.
    SMenuRequest RunMenu(std::vector<std::string> answer = {}) {
        if (answer.empty())
            responder->QueueMenu(std::nullopt);
        else
            responder->QueueMenu(answer);
        Platform::Desktop::ClearModalRequests();
        const auto buttons = edited.Widgets<Orvik::DataModel::GUIWidgets::CGUIInvisibleActionButton>();
        EXPECT_EQ(1u, buttons.size());
        if (!buttons.empty())
            CEditedFilter::Click(*buttons.front());
        CEditedFilter::Settle(100);
        const auto menus = Platform::Desktop::GetMenuRequests();
        EXPECT_EQ(1u, menus.size());
        return menus.empty() ? SMenuRequest{} : menus.front();
    }

    std::shared_ptr<Platform::Desktop::CScriptedResponder> responder =
        std::make_shared<Platform::Desktop::CScriptedResponder>();
    CEditedFilter edited;
};

std::vector<std::string> Texts(const std::vector<Platform::Desktop::SMenuItemSnapshot>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back(item.separator ? "-" : item.text);
    return texts;
}

TEST_F(DefaultSkinMenuTest, ListsTheEditorsItemsWithTheFactoryPresetsInOrder) {
    ASSERT_TRUE(edited.IsOpen());
    const SMenuRequest menu = RunMenu();
    const std::vector<std::string> expected = {"Factory Presets",
                                               "-",
                                               "Set Preset Skin...",
                                               "Use Global Skin",
                                               "-",
                                               "Undo",
                                               "Redo",
                                               "-",
                                               "Load Preset...",
                                               "Save Preset...",
                                               "Preset Settings...",
                                               "Global Settings...",
                                               "-",
                                               "Check for Updates",
                                               "Get More Skins",
                                               "-",
                                               "Legal Information",
                                               "About"};
    EXPECT_EQ(expected, Texts(menu.items));
    ASSERT_FALSE(menu.items.empty());
    std::vector<std::string> presets;
    for (const SFactoryPreset& preset : kFactoryPresets)
        presets.emplace_back(preset.name);
    EXPECT_EQ(presets, Texts(menu.items.front().submenu));
    for (const auto& item : menu.items) {
        if (item.text == "Use Global Skin") {
            EXPECT_TRUE(item.checked && item.greyed);
        }
    }
}

TEST_F(DefaultSkinMenuTest, AboutNamesTheMakerAndTheSkin) {
    ASSERT_TRUE(edited.IsOpen());
    RunMenu({"About"});
    const auto boxes = Platform::Desktop::GetMessageBoxRequests();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].text.find("by Quendra Audio (https://quendra-audio.example)"))
        << boxes[0].text;
    EXPECT_NE(std::string::npos, boxes[0].text.find("Skin: Default")) << boxes[0].text;
}

TEST_F(DefaultSkinMenuTest, CheckForUpdatesOpensTheMakersPage) {
    ASSERT_TRUE(edited.IsOpen());
    RunMenu({"Check for Updates"});
    const auto requests = Platform::GetShellExecuteRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("https://quendra-audio.example/?plugin", requests[0].file);
}

// Each preset sets its values, and loading it restores the skin's persistent state from nothing:
// a curve hidden before shows again.
TEST_F(DefaultSkinMenuTest, EachFactoryPresetSetsItsValuesAndShowsEveryCurve) {
    ASSERT_TRUE(edited.IsOpen());
    for (const SFactoryPreset& preset : kFactoryPresets) {
        SCOPED_TRACE(preset.name);
        // Every value at the end of its range away from the preset's first, so that every value is
        // set by the choice.
        ASSERT_TRUE(OrvikTest::SetParamsAwayFrom(*edited.Filter().GetOwner(), preset.values));
        Orvik::SkinEngine::IParam* visible = edited.SkinObjects().FindParam("c4.visible");
        ASSERT_NE(nullptr, visible);
        visible->SetValue(0.0f);
        CEditedFilter::Settle(60);

        RunMenu({"Factory Presets", preset.name});
        for (DWORD index = 1; index <= 12; ++index)
            EXPECT_EQ(preset.values[index - 1], edited.GetParam(index)) << "dsp.input" << index;
        EXPECT_EQ(1.0f, visible->GetValue());
    }
}

} // namespace
