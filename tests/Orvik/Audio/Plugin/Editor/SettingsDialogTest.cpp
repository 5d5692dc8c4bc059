// Tests of the settings dialog in a test owner window, driven through the stand-in: the tabs the
// settings call for, where the contents go, pages built on their first selection, the results of
// "Ok", "Cancel", Escape and the close box, the saved page, and the picture of the dialog.
#include "Orvik/Audio/Plugin/SettingsDialog.h"

#include "Orvik/DataModel/VectorAdapter.h"
#include "Orvik/Serialization/MemDataObject.h"

#include "Orvik/Audio/Plugin/Editor/SettingsDialogTestSupport.h"
#include "Orvik/GUI/GUITestWindows.h"

#include <Platform/Desktop.h>
#include <Platform/Desktop/Controls.h>
#include <Platform/Desktop/Images.h>
#include <Platform/Desktop/Input.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Orvik::Audio::Plugin::CAutomationSettings;
using Orvik::Audio::Plugin::CMIDICCMessage;
using Orvik::Audio::Plugin::CMIDICCSettings;
using Orvik::Audio::Plugin::CPluginSettingsDialog;
using SettingsDialogTest::CModalScript;
using SettingsDialogTest::IConstParam;
using SettingsDialogTest::IInputParam;
using SettingsDialogTest::TParamList;
namespace Desktop = Platform::Desktop;

namespace {

// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window) {
    // The subtraction relies on both rectangles being in the same coordinates. Just the left and
    // top of the parent's client area are used, so the parent's size has no effect on the result.
    Desktop::SWindowInfo info;
    Desktop::SWindowInfo parent;
    // EXPECT rather than ASSERT because the function returns a value, and a fatal assertion can
    // only return from a void function. After a failure the rectangle is still computed, from
    // whatever the structures then hold.
    EXPECT_TRUE(Desktop::DescribeWindow(window, info));
    EXPECT_TRUE(Desktop::DescribeWindow(info.parent, parent));
    return {info.windowRect.left - parent.clientRect.left, info.windowRect.top - parent.clientRect.top,
            info.windowRect.right - parent.clientRect.left, info.windowRect.bottom - parent.clientRect.top};
}

// Reads the current cursor whenever the dialog counts the output settings, which it does while it
// builds its tabs.
class CCursorProbeSettings : public CMIDICCSettings {
public:
    using CMIDICCSettings::CMIDICCSettings;
    int GetCount() const override {
        // A reading that yields no cursor is skipped, so the list can stay empty. A test has to
        // check for that before it takes the first entry.
        if (auto cursor = Desktop::DescribeCursor())
            cursorsSeen.push_back(cursor->systemIdentifier);
        // The real count is passed on unchanged, so the probe does not alter which tabs appear.
        return CMIDICCSettings::GetCount();
    }
    // Mutable because the recording happens inside a const override.
    mutable std::vector<int> cursorsSeen;
};

// Owns what the dialog is given and keeps it alive longer than the dialog. Make builds a dialog
// without a window, Open also creates and shows it, and the remaining helpers act on the window,
// so they need a successful Open first.
class SettingsDialogs : public GUITest::CGUIWindowTest {
protected:
    // Two inputs and two outputs are added here, and row counts in the tests depend on it: the
    // input page is expected to show one row for "Bypass" and one for "Gain".
    SettingsDialogs() : owner(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350})) {
        for (const char* name : {"Bypass", "Gain"})
            inputs.Add(name);
        for (const char* name : {"Peak Level", "RMS Level"})
            outputs.Add(name);
    }
    // The dialog goes first, then the messages still queued are handled. Both happen in the
    // destructor's body, while the settings and values given to the dialog still exist, since
    // members are destroyed after it.
    ~SettingsDialogs() override {
        dialog.reset();
        Desktop::PumpUntilIdle();
    }

    // The "Global Settings" flavour gives the refresh rate, the preset's the four switches.
    void Make(int inputCCs, int outputCCs, int automation, bool preset = false) {
        // The old dialog was given the settings objects that the next lines replace, so it has to
        // go before they do. This also lets a test call Open repeatedly, as the loops over cases
        // do.
        dialog.reset();
        inputCCSettings = std::make_unique<CMIDICCSettings>(inputCCs);
        outputCCSettings = std::make_unique<CCursorProbeSettings>(outputCCs);
        automationSettings = std::make_unique<CAutomationSettings>(automation);
        // The pointers choose the flavour. With preset false the refresh rate is passed and the
        // four switches are null; with preset true it is the other way round.
        dialog = std::make_unique<CPluginSettingsDialog>(
            message, skinFile, inputView, *inputCCSettings, outputs, *outputCCSettings, *automationSettings,
            preset ? nullptr : &refreshRate, preset ? &useGlobalSkin : nullptr, preset ? &useGlobalInput : nullptr,
            preset ? &useGlobalOutput : nullptr, preset ? &useGlobalAutomation : nullptr);
    }
    void Open(int inputCCs = 2, int outputCCs = 2, int automation = 2, bool preset = false) {
        Make(inputCCs, outputCCs, automation, preset);
        // A failed assertion here leaves Open but not the test that called it, so the test's next
        // lines still run, without a shown dialog.
        ASSERT_TRUE(dialog->Create(owner));
        dialog->Show(true);
        // Handles the messages queued by creating and showing the window, so that the tests look
        // at a settled dialog.
        Desktop::PumpUntilIdle();
    }
    // The description is dereferenced unchecked, so the tab control must have its window: call
    // this after Open and before DestroyHandle.
    std::vector<std::string> Tabs() { return Desktop::DescribeTabControl(dialog->GetTabWidget().GetHandle())->tabs; }
    int Selection() { return Desktop::DescribeTabControl(dialog->GetTabWidget().GetHandle())->selection; }
    // The index counts the tabs present, from 0. With all four, 1 is "MIDI Input", 2 is "MIDI
    // Output" and 3 is "Automation Output"; with no input CCs, "MIDI Output" moves up to 1.
    void ClickTab(int index) {
        Desktop::ClickTab(dialog->GetTabWidget().GetHandle(), index);
        Desktop::PumpUntilIdle();
    }

    HWND owner;
    TParamList<IInputParam> inputs;
    // Reads through to inputs at each call, so the names added later, in the constructor's body,
    // show up here too.
    Orvik::DataModel::TVectorAdapter<IInputParam, IConstParam> inputView{&inputs};
    TParamList<IConstParam> outputs;
    CMIDICCMessage message;
    Orvik::DataModel::CCaptureText skinFile{"skins/blue.xml"};
    Orvik::Core::TValue<double> refreshRate{20.0};
    // Unlike the settings objects below, the values are not rebuilt by Make. A change made through
    // one dialog is still there for the next, unless the test sets it back.
    Orvik::Core::TValue<bool> useGlobalSkin{false};
    Orvik::Core::TValue<bool> useGlobalInput{false};
    Orvik::Core::TValue<bool> useGlobalOutput{false};
    Orvik::Core::TValue<bool> useGlobalAutomation{false};
    std::unique_ptr<CMIDICCSettings> inputCCSettings;
    std::unique_ptr<CCursorProbeSettings> outputCCSettings;
    std::unique_ptr<CAutomationSettings> automationSettings;
    std::unique_ptr<CPluginSettingsDialog> dialog;
};

} // namespace

TEST(InputParamsView, ShowsTheSourceItemsThemselvesAndAMissingSourceAsEmpty) {
    // The view is made over an empty list, so the later count of 2 can only come from reading the
    // source again.
    TParamList<IInputParam> params;
    Orvik::DataModel::TVectorAdapter<IInputParam, IConstParam> view(&params);
    EXPECT_EQ(view.GetCount(), 0);
    params.Add("Bypass");
    params.Add("Gain");
    ASSERT_EQ(view.GetCount(), 2) << "the source's count, read at each call";
    // The cast turns the item's address into a pointer to its IConstParam base, so that two
    // pointers of the same type are compared.
    EXPECT_EQ(view.GetAt(1), static_cast<const IConstParam*>(&params.Item(1))) << "no copy";
    params.Item(1).SetValue(0.25f);
    EXPECT_FLOAT_EQ(view.GetAt(1)->GetValue(), 0.25f);
    EXPECT_STREQ(view.GetAt(0)->GetInfo().GetName(), "Bypass");
    const Orvik::DataModel::TVectorAdapter<IInputParam, IConstParam> none(nullptr);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(SettingsDialogs, TabsFollowTheSettingsGiven) {
    struct SCase {
        int inputCCs;
        int outputCCs;
        int automation;
        std::vector<std::string> tabs;
    };
    const SCase cases[] = {
        {2, 2, 2, {"General", "MIDI Input", "MIDI Output", "Automation Output"}},
        {0, 2, 2, {"General", "MIDI Output", "Automation Output"}},
        {2, 0, 2, {"General", "MIDI Input"}}, // automation settings alone bring no tab
        {0, 0, 0, {"General"}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.inputCCs << " " << test.outputCCs << " " << test.automation);
        Open(test.inputCCs, test.outputCCs, test.automation);
        EXPECT_EQ(Tabs(), test.tabs);
        EXPECT_EQ(Selection(), 0);
        // Destroys the window but keeps the dialog object, which is why the page count can still
        // be asked for afterwards. The next Open replaces the object.
        dialog->DestroyHandle();
        EXPECT_EQ(dialog->GetTabWidget().GetPageCount(), 0) << "the pages are taken off with the window";
    }
}

TEST_F(SettingsDialogs, ContentsSitInAColumnWithTheButtonsRightAligned) {
    Open();
    // Expected in the dialog's client area: left 4, top 4, right 4 + 680 = 684, bottom 4 + 540 =
    // 544. The button and window checks below build on these edges.
    const RECT tabs = RectInParent(dialog->GetTabWidget().GetHandle());
    EXPECT_EQ(tabs.left, 4);
    EXPECT_EQ(tabs.top, 4);
    EXPECT_EQ(tabs.right - tabs.left, 680);
    EXPECT_EQ(tabs.bottom - tabs.top, 540);
    // The page is a child of the tab control, as the GetParent check confirms, so its 5 and 24 are
    // measured from the control's client area and not from the dialog's.
    const RECT page = RectInParent(dialog->GetGeneralPane().GetHandle());
    EXPECT_EQ(page.left, 5);
    EXPECT_EQ(page.top, 24);
    EXPECT_EQ(page.right - page.left, 665);
    EXPECT_EQ(page.bottom - page.top, 510);
    EXPECT_EQ(GetParent(dialog->GetGeneralPane().GetHandle()), dialog->GetTabWidget().GetHandle());

    const RECT ok = RectInParent(dialog->GetOkButton().GetHandle());
    const RECT cancel = RectInParent(dialog->GetCancelButton().GetHandle());
    // With the tab control's bottom at 544 this puts both buttons' tops at 550.
    EXPECT_EQ(ok.top, tabs.bottom + 4 + 2) << "the root's spacing and the row's margin";
    EXPECT_EQ(cancel.top, ok.top);
    EXPECT_EQ(cancel.left, ok.right + 5);
    EXPECT_EQ(cancel.right + 2, tabs.right) << "the row ends at the column's right edge";
    EXPECT_EQ(ok.right - ok.left, 75) << "the buttons' default size";
    const Orvik::Core::C2DSize client = dialog->GetClientSize();
    // 684 + 4 gives a client width of 688. The height adds the row's margin of 2 and the root's 4
    // below the buttons in the same way.
    EXPECT_EQ(client.width, tabs.right + 4) << "the window takes the size of its content";
    EXPECT_EQ(client.height, cancel.bottom + 2 + 4);

    char caption[16] = {};
    GetWindowTextA(dialog->GetOkButton().GetHandle(), caption, sizeof(caption));
    EXPECT_STREQ(caption, "Ok");
    GetWindowTextA(dialog->GetCancelButton().GetHandle(), caption, sizeof(caption));
    EXPECT_STREQ(caption, "Cancel");
}

TEST_F(SettingsDialogs, ShowsTheWorkingCursorWhileItBuildsItsContents) {
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // Sets a known cursor first, so that the last check can tell that building the dialog put the
    // previous one back.
    SetCursor(arrow);
    Open();
    // Fatal on failure, because front() on an empty vector is undefined.
    ASSERT_FALSE(outputCCSettings->cursorsSeen.empty());
    // The first reading is the one compared. IDC_APPSTARTING is an integer identifier in the form
    // of a pointer, hence the casts back to a number.
    EXPECT_EQ(outputCCSettings->cursorsSeen.front(),
              static_cast<int>(reinterpret_cast<std::uintptr_t>(IDC_APPSTARTING)));
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(SettingsDialogs, APageBuildsItsControlsWhenItsTabIsFirstSelected) {
    Open();
    EXPECT_TRUE(dialog->GetGeneralPane().HasHandle());
    // The panes are collected as IWidget pointers so that one loop can check all three. Only
    // "General", the page selected at the start, has a window by now.
    for (Orvik::GUI::IWidget* page : std::vector<Orvik::GUI::IWidget*>{
             &dialog->GetInputPane(), &dialog->GetOutputPane(), &dialog->GetAutomationPane()})
        EXPECT_FALSE(page->HasHandle());
    EXPECT_EQ(dialog->GetInputPane().GetRowCount(), 0);

    ClickTab(1);
    EXPECT_EQ(Selection(), 1);
    EXPECT_TRUE(dialog->GetInputPane().HasHandle());
    EXPECT_EQ(dialog->GetInputPane().GetRowCount(), 2) << "one row per input parameter";
    EXPECT_FALSE(dialog->GetInputPane().IsOutputFlavour());
    ClickTab(2);
    EXPECT_TRUE(dialog->GetOutputPane().IsOutputFlavour());
    EXPECT_EQ(dialog->GetOutputPane().GetLowestChannel(), 1);
    EXPECT_FALSE(dialog->GetAutomationPane().HasHandle()) << "never selected";
}

TEST_F(SettingsDialogs, EachFlavourShowsItsOwnRows) {
    for (const bool preset : {false, true}) {
        SCOPED_TRACE(preset ? "preset settings" : "global settings");
        Open(2, 2, 2, preset);
        // Comparing presence with the flag checks both directions: the preset flavour has the
        // check box and no refresh rate box, the global one the reverse.
        EXPECT_EQ(dialog->GetGeneralPane().GetUseGlobalCheckBox() != nullptr, preset);
        EXPECT_EQ(dialog->GetGeneralPane().GetRefreshRateEditBox() != nullptr, !preset);
        ClickTab(3);
        EXPECT_EQ(dialog->GetAutomationPane().GetUseGlobalCheckBox() != nullptr, preset);
    }
}

TEST_F(SettingsDialogs, OnlyOkAcceptsAndEditsBeforeCancelRemain) {
    struct SCase {
        const char* name;
        std::function<void(CPluginSettingsDialog&)> close;
        bool accepted;
    };
    const SCase cases[] = {
        // What a click on the close box sends, queued as the click's own messages are.
        {"close box", [](CPluginSettingsDialog& d) { PostMessageA(d.GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        {"Ok", [](CPluginSettingsDialog& d) { Desktop::Click(d.GetOkButton().GetHandle()); }, true},
        {"Cancel", [](CPluginSettingsDialog& d) { Desktop::Click(d.GetCancelButton().GetHandle()); }, false},
        {"Escape", [](CPluginSettingsDialog&) { Desktop::PressKey(VK_ESCAPE); }, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The previous case left the switch true. Without the reset, this case's click would turn
        // it off and the check for true would fail.
        useGlobalSkin.SetValue(false);
        // The preset flavour is needed because the script clicks the "use global" check box, which
        // the global flavour does not have.
        Open(2, 2, 2, true);
        // Starts as true, so the check below also fails if the script's first step never ran.
        bool ownerEnabledMeanwhile = true;
        {
            // RunModal does not return until the dialog closes, so the steps are handed over
            // beforehand: the first edits a setting, the second closes the dialog. The inner block
            // ends the script before the results are checked.
            const CModalScript script(owner,
                                      {[&] {
                                           ownerEnabledMeanwhile = IsWindowEnabled(owner) != FALSE;
                                           Desktop::Click(dialog->GetGeneralPane().GetUseGlobalCheckBox()->GetHandle());
                                       },
                                       [&] { test.close(*dialog); }});
            EXPECT_EQ(dialog->RunModal(), test.accepted);
        }
        // The result can still be asked for after the window has gone, and it agrees with what
        // RunModal returned.
        EXPECT_EQ(dialog->IsAccepted(), test.accepted);
        EXPECT_FALSE(dialog->HasHandle());
        EXPECT_FALSE(ownerEnabledMeanwhile);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_TRUE(useGlobalSkin.GetValue()) << "the dialog undoes nothing";
        EXPECT_FALSE(dialog->GetOkButton().HasHandle());
    }
}

TEST_F(SettingsDialogs, SavedStateIsTheSelectedPage) {
    Open();
    ClickTab(2);
    Orvik::Serialization::CMemDataObject state;
    ASSERT_TRUE(dialog->Serialize(state));
    // Starts at -1, which is no valid version or page, so a value left unread cannot pass for a
    // saved one.
    int version = -1;
    int tab = -1;
    EXPECT_TRUE(state.ReadInt("v", version));
    EXPECT_EQ(version, 0);
    EXPECT_TRUE(state.ReadInt("tab", tab));
    EXPECT_EQ(tab, 2);

    // The state is saved once the window has gone: the page selected when it went.
    ClickTab(3);
    dialog->DestroyHandle();
    Orvik::Serialization::CMemDataObject afterClose;
    ASSERT_TRUE(dialog->Serialize(afterClose));
    EXPECT_TRUE(afterClose.ReadInt("tab", tab));
    EXPECT_EQ(tab, 3);

    struct SCase {
        const char* name;
        // An empty optional leaves the entry out of the saved data altogether, which differs from
        // storing 0.
        std::optional<int> version;
        std::optional<int> tab;
        bool read;
        int selected;
    };
    // The four tabs have indices 0 to 3. Index 7 is thus read successfully but selects nothing,
    // and page 0 stays. Without "v" the read fails and the valid 3 beside it is not applied.
    const SCase cases[] = {
        {"a page", 0, 3, true, 3},
        {"an index the control refuses", 0, 7, true, 0},
        {"without \"v\"", std::nullopt, 3, false, 0},
        {"without \"tab\"", 0, std::nullopt, false, 0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh dialog for each case starts on page 0, so a selection of 0 afterwards means that
        // the saved data changed nothing.
        Open();
        Orvik::Serialization::CMemDataObject saved;
        if (test.version)
            saved.WriteInt("v", *test.version);
        if (test.tab)
            saved.WriteInt("tab", *test.tab);
        EXPECT_EQ(dialog->DeSerialize(saved), test.read);
        Desktop::PumpUntilIdle();
        EXPECT_EQ(Selection(), test.selected);
        EXPECT_EQ(dialog->GetAutomationPane().HasHandle(), test.selected == 3) << "a restored page is built";
    }
}

TEST_F(SettingsDialogs, UserSeesTheTabsThePageAndTheButtons) {
    Open();
    std::optional<Desktop::SImage> image = Desktop::CaptureWindow(dialog->GetHandle());
    // Fatal on failure, because the image is dereferenced from here on.
    ASSERT_TRUE(image);
    // Writes the picture for a person to look at, when the variable names a folder. The checks
    // below do not depend on it.
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Desktop::SavePng(*image, std::string(folder) + "/settings-dialog.png");
    // Counts the pixels whose green value is below 100, with the area's right and bottom edges
    // left out. Asking for more than 10 shows that something is drawn there without fixing the
    // exact shape of the text.
    const auto darkIn = [&image](RECT area) {
        int dark = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                dark += GetGValue(image->At(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    const RECT ok = RectInParent(dialog->GetOkButton().GetHandle());
    EXPECT_GT(darkIn(ok), 10) << "the caption and the frame of \"Ok\"";
    EXPECT_GT(darkIn({4, 4, 120, 24}), 10) << "the tab strip with \"General\"";
    // The tab control starts at (4, 4), so (1, 1) lies in the margin around it, where no control
    // is drawn.
    EXPECT_EQ(image->At(1, 1), GetSysColor(COLOR_BTNFACE)) << "the dialog's background in the margin";
}
