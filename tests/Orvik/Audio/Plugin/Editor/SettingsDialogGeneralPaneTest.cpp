// Tests of the page "General" of the settings dialog, built in a test window and driven through the
// stand-in: the rows of each flavour, "Use global skin" enabling and disabling the path controls,
// the refresh rate kept in its range, "Browse..." and its file dialog, and the page destroyed
// before the objects it edits.
#include "Orvik/Audio/Plugin/SettingsDialogGeneralPane.h"

#include "Platform/Desktop/Controls.h"
#include "Platform/Desktop/Input.h"
#include "Platform/Desktop/Modal.h"

#include "../../../GUI/Widgets/ContentPanelTest.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using Orvik::Audio::Plugin::CGeneralSettingsPane;

namespace {

// Holds the three edited objects for the page. They are declared before `pane` and the destructor
// resets the page first, so they outlive it in each test.
class GeneralSettingsPanes : public GUITest::CContentPanelTest {
protected:
    // Makes the parent larger than the 650 by 250 page that Open() places in it.
    GeneralSettingsPanes() { content.SetSize({700, 300}); }
    // The responder and the recorded requests are not members but set through free functions, so
    // they are cleared here to keep one test's answers out of the next.
    ~GeneralSettingsPanes() override {
        pane.reset();
        Platform::Desktop::SetModalResponder(nullptr);
        Platform::Desktop::ClearModalRequests();
    }

    // The flavour is expressed by which pointer is null: preset settings get the "Use global skin"
    // value and no refresh rate, global settings the reverse.
    void Open(bool presetFlavour) {
        pane = std::make_unique<CGeneralSettingsPane>(skinPath, presetFlavour ? &useGlobalSkin : nullptr,
                                                      presetFlavour ? nullptr : &refreshRate);
        pane->SetSize({650, 250});
        ASSERT_TRUE(pane->Create(content));
        Platform::Desktop::PumpUntilIdle();
    }
    // Records a failure of its own when the edit box and the button disagree, so a mismatch is
    // reported even where the caller would only see false.
    bool PathControlsEnabled(bool expected) {
        const bool box = IsWindowEnabled(pane->GetPathEditBox().GetHandle()) != FALSE;
        const bool button = IsWindowEnabled(pane->GetBrowseButton().GetHandle()) != FALSE;
        EXPECT_EQ(box, button) << "both follow one switch";
        return box == expected && button == expected;
    }

    Orvik::DataModel::CCaptureText skinPath{"skins/default.xml"};
    Orvik::Core::TValue<bool> useGlobalSkin;
    Orvik::Core::TValue<double> refreshRate;
    std::unique_ptr<CGeneralSettingsPane> pane;
};

} // namespace

TEST_F(GeneralSettingsPanes, RowsFollowTheColumnOrderOfEachFlavour) {
    for (const bool preset : {true, false}) {
        SCOPED_TRACE(preset ? "preset settings" : "global settings");
        // Set before opening, as the box is checked for the text "20" without anything being
        // typed.
        refreshRate.SetValue(20.0);
        Open(preset);
        EXPECT_EQ(pane->GetUseGlobalCheckBox() != nullptr, preset);
        EXPECT_EQ(pane->GetRefreshRateEditBox() != nullptr, !preset);
        const RECT path = [&] {
            RECT rect{};
            GetWindowRect(pane->GetPathEditBox().GetHandle(), &rect);
            return rect;
        }();
        // Both rectangles are in screen coordinates, so widths and gaps can be compared whatever
        // the window's position.
        EXPECT_EQ(path.right - path.left, 450);
        EXPECT_EQ(path.bottom - path.top, 20);
        RECT browse{};
        GetWindowRect(pane->GetBrowseButton().GetHandle(), &browse);
        EXPECT_EQ(browse.left, path.right + 10) << "the path row's spacing";
        EXPECT_EQ(Platform::Desktop::DescribeEdit(pane->GetPathEditBox().GetHandle())->text, "skins/default.xml");
        char caption[32] = {};
        GetWindowTextA(pane->GetBrowseButton().GetHandle(), caption, sizeof(caption));
        EXPECT_STREQ(caption, "Browse...");
        if (preset) {
            RECT box{};
            GetWindowRect(pane->GetUseGlobalCheckBox()->GetHandle(), &box);
            EXPECT_LT(box.bottom, path.top) << "the check box row comes first";
        } else {
            RECT rate{};
            GetWindowRect(pane->GetRefreshRateEditBox()->GetHandle(), &rate);
            EXPECT_GT(rate.top, path.bottom) << "the refresh rate row comes last";
            EXPECT_EQ(rate.right - rate.left, 35);
            EXPECT_EQ(Platform::Desktop::DescribeEdit(pane->GetRefreshRateEditBox()->GetHandle())->text, "20");
        }
        // Without this, Open() would build the second page before the assignment to `pane`
        // destroyed the first.
        pane.reset();
    }
}

TEST_F(GeneralSettingsPanes, UseGlobalSkinDisablesThePathControls) {
    struct SCase {
        const char* name;
        bool preset;
        bool onAtOpening;
    };
    // In the last case the value is on but is not handed to the page, so the path controls must
    // stay enabled regardless of it.
    const SCase cases[] = {{"preset, off at opening", true, false},
                           {"preset, on at opening", true, true},
                           {"global settings", false, true}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        useGlobalSkin.SetValue(row.onAtOpening);
        Open(row.preset);
        // The global flavour has no box to click, so the case ends after the first check.
        if (!row.preset) {
            EXPECT_TRUE(PathControlsEnabled(true)) << "no switch: always enabled";
            pane.reset();
            continue;
        }
        EXPECT_TRUE(PathControlsEnabled(!row.onAtOpening));
        EXPECT_EQ(Platform::Desktop::DescribeButton(pane->GetUseGlobalCheckBox()->GetHandle())->checked,
                  row.onAtOpening);
        // The controls are enabled exactly when the value is off. With "on at opening", the first
        // click turns it off and enables them, and the second brings back the starting state.
        pane->GetUseGlobalCheckBox()->Click();
        EXPECT_EQ(useGlobalSkin.GetValue(), !row.onAtOpening);
        EXPECT_TRUE(PathControlsEnabled(row.onAtOpening));
        pane->GetUseGlobalCheckBox()->Click();
        EXPECT_EQ(useGlobalSkin.GetValue(), row.onAtOpening);
        EXPECT_TRUE(PathControlsEnabled(!row.onAtOpening));
        pane.reset();
    }
}

// All cases run on one open page, so their order counts. "abc" expects 1 because "-3" was raised
// to 1 just before. Placed after "45" it would have to expect 45.
TEST_F(GeneralSettingsPanes, TypedRefreshRateIsKeptBetweenOneAndFiveHundred) {
    struct SCase {
        const char* typed;
        double value;
    };
    // A text without a number keeps the last value.
    const SCase cases[] = {{"0", 1.0}, {"1000", 500.0}, {"45", 45.0}, {"-3", 1.0}, {"abc", 1.0}};
    // Starts inside the range and away from the first expected value, so the entry "0" has to
    // cause a visible change to 1.
    refreshRate.SetValue(20.0);
    Open(false);
    HWND box = pane->GetRefreshRateEditBox()->GetHandle();
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.typed);
        // The key press goes to the focused window, so the box takes the focus before Return is
        // sent. Moving the focus away afterwards means the value is read once the entry is over in
        // both ways.
        SetFocus(box);
        SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(row.typed));
        ASSERT_TRUE(Platform::Desktop::PressKey(VK_RETURN));
        GUITest::PumpTranslatedMessages();
        SetFocus(content.GetHandle());
        EXPECT_EQ(refreshRate.GetValue(), row.value);
    }
}

TEST_F(GeneralSettingsPanes, BrowseOffersSkinFilesAndWritesTheChoice) {
    OrvikTest::CTemporaryFolder folder;
    // The files really exist because the page preselects a path only when there is a file behind
    // it. "nowhere/none.xml" is the counterpart.
    const std::string existing = folder.File("mine.xml");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // dialog is asked for.
    std::ofstream(existing) << "<SKIN/>";
    const std::string other = folder.File("other.xml");
    std::ofstream(other) << "<SKIN/>";
    auto responder = std::make_shared<Platform::Desktop::CScriptedResponder>();
    Platform::Desktop::SetModalResponder(responder);

    // An `answer` without a value stands for a cancelled dialog, and there `after` equals
    // `current`: cancelling leaves the path alone.
    struct SCase {
        const char* name;
        std::string current;
        std::optional<Platform::Desktop::SFileAnswer> answer;
        std::string preselected;
        std::string after;
    };
    const SCase cases[] = {
        {"a missing path is not preselected", "nowhere/none.xml", Platform::Desktop::SFileAnswer{other, {}}, "", other},
        {"an existing file is preselected", existing, std::nullopt, existing, existing},
        {"an empty path, cancelled", "", std::nullopt, "", ""},
    };
    Open(true);
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        skinPath.SetValue(row.current.c_str());
        // Requests pile up over the rounds. Without clearing them the count below would be 2 in
        // the second round, and requests[0] would be the old one.
        Platform::Desktop::ClearModalRequests();
        // The answer has to be waiting before the click, since the dialog is opened in response to
        // it.
        responder->QueueFileDialog(row.answer);
        pane->GetBrowseButton().Click();
        Platform::Desktop::PumpUntilIdle();
        const std::vector<Platform::Desktop::SFileDialogRequest> requests = Platform::Desktop::GetFileDialogRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_FALSE(requests[0].save);
        EXPECT_EQ(requests[0].filters,
                  (std::vector<std::pair<std::string, std::string>>{{"Skin Files (*.xml)", "*.xml"}}));
        EXPECT_EQ(requests[0].title, "");
        EXPECT_EQ(requests[0].initialFile, row.preselected);
        EXPECT_STREQ(skinPath.GetValue(), row.after.c_str());
        EXPECT_EQ(Platform::Desktop::DescribeEdit(pane->GetPathEditBox().GetHandle())->text, row.after);
    }
}

TEST_F(GeneralSettingsPanes, DestroyedPageLeavesTheEditedObjects) {
    useGlobalSkin.SetValue(true);
    Open(true);
    DestroyWindow(pane->GetHandle()); // the dialog closing: OnDestroy releases the build
    useGlobalSkin.SetValue(false);    // no link or wrapper is left listening
    skinPath.SetValue("other.xml");
    // The writes above ran with the window gone, and those below run with the pane object gone as
    // well.
    pane.reset();
    useGlobalSkin.SetValue(true);
    skinPath.SetValue("again.xml");
    refreshRate.SetValue(3.0);
    EXPECT_TRUE(useGlobalSkin.GetValue());
}
