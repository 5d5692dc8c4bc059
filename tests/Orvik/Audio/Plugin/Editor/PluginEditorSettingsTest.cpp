// Tests of the editor's two settings commands, with the dialog driven through the stand-in: each
// flavour's owner, title, place and remembered page, what reaches the global settings, the MIDI
// controller, the preset's switches and the editor on "Ok" and in which order, and nothing before.
#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Orvik/GUI/WidgetHandles.h"

#include "Orvik/Audio/Plugin/Editor/PluginEditorTestSupport.h"
#include "Orvik/Audio/Plugin/Editor/SettingsDialogTestSupport.h"

#include <Platform/Desktop.h>
#include <Platform/Desktop/Controls.h>
#include <Platform/Desktop/Input.h>
#include <Platform/Desktop/Modal.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace PluginEditorTest;
using Orvik::Audio::Plugin::CAutomationSettings;
using Orvik::Audio::Plugin::CMIDICCSettings;
using Orvik::Audio::Plugin::CPluginSettingsDialog;
using Orvik::Audio::Plugin::IAutomationSetting;
using Orvik::Audio::Plugin::IMIDICCSetting;
using Orvik::Containers::IConstVector;
using Orvik::Containers::IVector;
using SettingsDialogTest::CModalScript;
using SettingsDialogTest::FindDialogOwnedBy;
using SettingsDialogTest::IConstParam;
using SettingsDialogTest::IInputParam;
using SettingsDialogTest::TParamList;
namespace Desktop = Platform::Desktop;

using CLog = std::vector<std::string>;

// Real global settings that log the calls the commands make on them.
class CRecordingGlobalSettings : public Orvik::Audio::Plugin::CAudioPluginDefaultSettings {
public:
    // The log is held by reference, so it must outlive this object. The fixture declares its log
    // ahead of the recorders, which builds it before them and destroys it after them.
    CRecordingGlobalSettings(const Orvik::Audio::Plugin::IAudioPluginDataPath& paths, CLog& log)
        : CAudioPluginDefaultSettings(paths), m_log(log) {}

    // The overrides log first and then forward to the base class, so the log gives the order in
    // which the setters were entered while the real values are still stored and can be read back
    // by a test.
    void SetInputCCSettings(const IConstVector<IMIDICCSetting>& settings) override {
        m_log.push_back("global: input CCs");
        CAudioPluginDefaultSettings::SetInputCCSettings(settings);
    }
    void SetOutputCCSettings(const IConstVector<IMIDICCSetting>& settings) override {
        m_log.push_back("global: output CCs");
        CAudioPluginDefaultSettings::SetOutputCCSettings(settings);
    }
    void SetOutputAutomationSettings(const IConstVector<IAutomationSetting>& settings) override {
        m_log.push_back("global: automation");
        CAudioPluginDefaultSettings::SetOutputAutomationSettings(settings);
    }
    void SetSkinFile(const char* path) override {
        // Adding a null char pointer to a std::string is undefined behaviour, so a null path gets
        // a text of its own.
        m_log.push_back(std::string("global: skin ") + (path != nullptr ? path : "(null)"));
        CAudioPluginDefaultSettings::SetSkinFile(path);
    }
    void SetOutputRefreshRate(double rate) override {
        // The cast drops the fraction: a rate of 20.0 is logged as "20", where std::to_string on
        // the double would give "20.000000". The test that expects this entry has to cast the rate
        // in the same way.
        m_log.push_back("global: refresh rate " + std::to_string(static_cast<int>(rate)));
        CAudioPluginDefaultSettings::SetOutputRefreshRate(rate);
    }
    void SaveGlobalSettings() override {
        m_log.push_back("global: save");
        CAudioPluginDefaultSettings::SaveGlobalSettings();
    }

private:
    CLog& m_log;
};

// A controller whose lists are written only through the non-const getters, which log.
class CRecordingController : public Orvik::Audio::Plugin::IMIDIController {
public:
    CRecordingController(int inputs, int outputs, CLog& log) : m_controller(inputs, outputs), m_log(log) {}

    const IVector<IMIDICCSetting>& GetInputCCSettings() const override { return m_controller.GetInputCCSettings(); }
    // This overload is chosen whenever the controller is reached through a non-const reference or
    // pointer, even for a plain read. An entry therefore means that a writable list was asked for,
    // not that something in it changed; the const overload leaves no trace.
    IVector<IMIDICCSetting>& GetInputCCSettings() override {
        m_log.push_back("controller: input CCs");
        return m_controller.GetInputCCSettings();
    }
    const IVector<IMIDICCSetting>& GetOutputCCSettings() const override { return m_controller.GetOutputCCSettings(); }
    IVector<IMIDICCSetting>& GetOutputCCSettings() override {
        m_log.push_back("controller: output CCs");
        return m_controller.GetOutputCCSettings();
    }
    const IVector<IAutomationSetting>& GetOutputAutomationSettings() const override {
        return m_controller.GetOutputAutomationSettings();
    }
    IVector<IAutomationSetting>& GetOutputAutomationSettings() override {
        m_log.push_back("controller: automation");
        return m_controller.GetOutputAutomationSettings();
    }
    Orvik::Audio::Plugin::IMIDICCMessage& GetLastMessage() override { return m_controller.GetLastMessage(); }

    // Gives the inner controller itself, so that a test can seed and check the lists without
    // adding entries to the log it is about to compare.
    Orvik::Audio::Plugin::CMIDIController& Lists() { return m_controller; }

private:
    Orvik::Audio::Plugin::CMIDIController m_controller;
    CLog& m_log;
};

// One of the preset's switches; every write is logged, changed or not.
class CRecordingFlag : public Orvik::Core::TIValue<bool> {
public:
    CRecordingFlag(const char* name, CLog& log) : m_name(name), m_log(log) {}
    bool GetValue() const override { return value; }
    // The write is logged and stored, but m_changed is not raised, so listeners hear nothing of
    // it. A test that wants to preset a switch without a log entry assigns the public value
    // instead.
    void SetValue(bool newValue) override {
        m_log.push_back(m_name + " = " + (newValue ? "on" : "off"));
        value = newValue;
    }
    Orvik::Core::IEventProvider& GetValueChangedEvent() override { return m_changed; }

    bool value = false;

private:
    std::string m_name;
    CLog& m_log;
    Orvik::Core::CEventProvider m_changed;
};

class CRecordingHistory : public CCountingHistory {
public:
    explicit CRecordingHistory(CLog& log) : m_log(log) {}
    // A count alone would show that a step was stored; the log entry also shows where it falls
    // among the writes to the settings, the switches and the editor.
    void StoreState() override {
        m_log.push_back("undo step");
        CCountingHistory::StoreState();
    }

private:
    CLog& m_log;
};

// The command under test: kGlobal runs EditGlobalSettings, kPreset runs EditPresetSettings.
enum class EFlavour { kGlobal, kPreset };

// Puts the recorders into the connections that the editor is given, all writing to one shared log,
// so a single comparison covers both the calls and their order across objects. A test may change
// the connections, then calls OpenEditor, and then runs a command through RunWith or a script of
// its own.
class SettingsCommands : public CPluginEditorTest {
protected:
    // The controller's 3 inputs and 2 outputs must agree with the three input names and two output
    // names added below and with the sizes of the two info collections; a change to one of these
    // needs the others changed too.
    SettingsCommands()
        : globalSettings(paths, log), controller(3, 2, log), inputFlag("use global input", log),
          outputFlag("use global output", log), automationFlag("use global automation", log), recordingHistory(log) {
        for (const char* name : {"Bypass", "Gain", "Pan"})
            inputParams.Add(name);
        for (const char* name : {"Peak Level", "RMS Level"})
            outputParams.Add(name);
        CParamInfos inputInfos(3);
        CParamInfos outputInfos(2);
        globalSettings.InitDefaults(inputInfos, outputInfos);
        // This call already goes through the recorder and leaves an entry. OpenEditor clears the
        // log, so such entries from the set-up do not reach a test's comparison.
        globalSettings.SetSkinFile(defaultSkin.c_str());
        connections.defaultSettings = &globalSettings;
        connections.midiController = &controller;
        connections.inputParams = &inputParams;
        connections.outputParams = &outputParams;
        connections.useGlobalInputCCs = &inputFlag;
        connections.useGlobalOutputCCs = &outputFlag;
        connections.useGlobalAutomation = &automationFlag;
        connections.historyManager = &recordingHistory;
        connections.productInfo = &product;
        otherSkin = Write("skins/other.xml", R"(<SKIN width="60" height="50"></SKIN>)");
        // Larger than the dialog, so that it centres on the host without reaching a screen edge.
        MoveWindow(host, 200, 150, 900, 800, TRUE);
    }
    // The editor goes first: it holds actions over the history and listens to the flags here.
    ~SettingsCommands() override {
        // Removes an idle hook that may still be installed, so that messages handled while the
        // editor is torn down cannot call into a test body that has already ended.
        Desktop::SetIdleHook(nullptr);
        // The editor belongs to the base fixture, whose members are destroyed after the ones
        // declared here. Without this reset it would still hold pointers to the history, the
        // switches and the controller after they were gone.
        editor.reset();
    }

    // (Re)connects the editor, which takes the connections as they are now, and opens it.
    // With a preset skin, the preset names its own skin.
    void OpenEditor(const std::string& presetSkin = "") {
        // Changes that a test makes to the connections reach the editor here, so they have to be
        // made before OpenEditor. The preset's state is applied after connecting and before
        // opening, so that the first skin shown is already the preset's.
        Connect();
        if (!presetSkin.empty())
            ApplyPresetState(false, presetSkin);
        ASSERT_TRUE(Open());
        // Work that opening has queued is run now, so that the entries it causes fall before the
        // clear below and not into the command's log.
        Desktop::PumpUntilIdle();
        log.clear();
        // A test may call OpenEditor several times on the same editor. Removing the listener
        // before adding it keeps it registered once; otherwise one change would be logged as
        // several.
        editor->GetStateChangedEvent().RemoveListener(&stateChanged);
        editor->GetStateChangedEvent().AddListener(&stateChanged);
    }
    // The preset's dialog is made for the skin window itself, but the window system makes the
    // top-level window above a child window the owner, so both flavours end up owned by that one.
    HWND OwnerOf(EFlavour) { return Orvik::GUI::GetTopLevelHandle(editor->GetSkinWindow()); }
    // With its object connected, the command is modal and comes back only after the dialog has
    // closed. Whatever a test wants to do with the open dialog must therefore be set up in a
    // script before this call.
    void Run(EFlavour flavour) {
        if (flavour == EFlavour::kGlobal)
            editor->EditGlobalSettings();
        else
            editor->EditPresetSettings();
    }
    // Runs the command; the dialog is found at the first wait of its loop, `act` runs on it (it
    // ends with the input that closes it) and the log up to then is kept.
    void RunWith(EFlavour flavour, const std::function<void(CPluginSettingsDialog&)>& act) {
        // The handle is taken once, before the command runs, because it is needed both inside the
        // dialog's loop and afterwards, when accepting may have reloaded the skin window it was
        // derived from.
        const HWND owner = OwnerOf(flavour);
        const CModalScript script(owner, {[&] {
                                      dialog = FindDialogOwnedBy(owner);
                                      // A failed assertion leaves just this lambda, so act is not
                                      // called with a null dialog; the checks after Run still take
                                      // place.
                                      ASSERT_NE(dialog, nullptr);
                                      // Copied before act runs, so it holds just what opening the
                                      // dialog has logged. If it is empty, opening has called no
                                      // logged setter and taken no writable list from the
                                      // controller.
                                      logBeforeClosing = log;
                                      act(*dialog);
                                  }});
        Run(flavour);
        // One step run proves that the dialog's loop was entered; without this check a command
        // that returned at once could pass a test that expects no changes.
        EXPECT_EQ(script.StepsRun(), 1U);
        EXPECT_EQ(FindDialogOwnedBy(owner), nullptr);
    }
    // Static, with the signature that RunWith expects of act, so a test can pass ClickOk itself
    // when it has nothing else to do in the dialog.
    static void ClickOk(CPluginSettingsDialog& d) { Desktop::Click(d.GetOkButton().GetHandle()); }
    static void ClickCancel(CPluginSettingsDialog& d) { Desktop::Click(d.GetCancelButton().GetHandle()); }
    // "Browse..." on the General page, answered with `path`.
    void BrowseTo(CPluginSettingsDialog& d, const std::string& path) {
        // The answer must be queued first, since OnBrowse asks for the file within the call and
        // finds its reply already waiting.
        responder->QueueFileDialog(Desktop::SFileAnswer{path, std::nullopt});
        d.GetGeneralPane().OnBrowse();
    }

    using CParamInfos = Orvik::CoreUtilities::TDynamicCollection<Orvik::DataModel::Objects::CParamInfo,
                                                                 Orvik::DataModel::Objects::IConstParamInfo>;

    // Must stay ahead of the recorders below: members are built in the order of declaration, and
    // the recorders are given a reference to this one.
    CLog log;
    CLog logBeforeClosing;
    CRecordingGlobalSettings globalSettings;
    CRecordingController controller;
    CRecordingFlag inputFlag;
    CRecordingFlag outputFlag;
    CRecordingFlag automationFlag;
    CRecordingHistory recordingHistory;
    TParamList<IInputParam> inputParams;
    TParamList<IConstParam> outputParams;
    // The first string is what the dialog titles start with when the connections carry product
    // information.
    Orvik::DataModel::Objects::CProductInfo product{"Quendra's Sondrel Dodod", "1.91", "", ""};
    std::string otherSkin;
    // Logged next to the recorders' entries, so a test can see that the announcement comes after
    // the undo step.
    void OnStateChanged() { log.push_back("state changed"); }
    // The editor is given this object's address, which is one more reason for the destructor to
    // reset the editor before the members go.
    Orvik::Core::TCommand<SettingsCommands> stateChanged{this, &SettingsCommands::OnStateChanged};
    // Set by a script's first step and meant for use while that dialog is open; once the command
    // has returned, the pointer must not be followed.
    CPluginSettingsDialog* dialog = nullptr;
};

} // namespace

// The rows depend on their order. The first two open each flavour for the first time, see page 0
// and leave page 2 selected; the last two open the same flavours again, must find page 2, and
// leave page 3. Cancelling in between shows that the page is remembered without "Ok".
TEST_F(SettingsCommands, EachFlavourHasItsOwnerTitlePlaceAndPageMemory) {
    struct SCase {
        EFlavour flavour;
        bool productInformation;
        const char* title;
    };
    const SCase cases[] = {
        {EFlavour::kGlobal, true, "Quendra's Sondrel Dodod Global Settings"},
        {EFlavour::kPreset, true, "Quendra's Sondrel Dodod Current Preset Settings"},
        {EFlavour::kGlobal, false, "Global Settings"},
        {EFlavour::kPreset, false, "Current Preset Settings"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.title);
        // Without product information the title has no product name in front. The pointer is set
        // before OpenEditor, which hands it to the editor.
        connections.productInfo = test.productInformation ? &product : nullptr;
        OpenEditor();
        const HWND owner = OwnerOf(test.flavour);
        ASSERT_NE(owner, nullptr);
        Desktop::SWindowInfo dialogWindow;
        Desktop::SWindowInfo ownerWindow;
        // This and the -1 below are values that the checks reject, so they fail if the step in the
        // dialog has not run.
        bool ownerEnabled = true;
        int selectionAtOpening = -1;
        RunWith(test.flavour, [&](CPluginSettingsDialog& d) {
            // The windows are described while the dialog is open, because its handle no longer
            // names a window once the command has returned.
            Desktop::DescribeWindow(d.GetHandle(), dialogWindow);
            Desktop::DescribeWindow(owner, ownerWindow);
            ownerEnabled = IsWindowEnabled(owner) != FALSE;
            selectionAtOpening = d.GetTabWidget().GetCurrentPage();
            // The next opening of the same flavour shows this page again, though the user cancels.
            Desktop::ClickTab(d.GetTabWidget().GetHandle(), test.productInformation ? 2 : 3);
            ClickCancel(d);
        });
        EXPECT_EQ(dialogWindow.text, test.title);
        EXPECT_EQ(dialogWindow.owner, owner);
        // Integer division rounds, and a dialog with an odd width cannot sit exactly in the
        // middle, hence the tolerance of 1. Edges at 200 and 1100 give 650, while a dialog from
        // 449 to 850 gives 1299 / 2 = 649.
        const auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
        const POINT dialogCentre = centre(dialogWindow.windowRect);
        const POINT ownerCentre = centre(ownerWindow.windowRect);
        EXPECT_NEAR(dialogCentre.x, ownerCentre.x, 1);
        EXPECT_NEAR(dialogCentre.y, ownerCentre.y, 1);
        EXPECT_FALSE(ownerEnabled);
        // The owner was disabled during the dialog; afterwards it must take input again and have
        // the focus, or the user would be left with a dead window.
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetFocus(), owner);
        EXPECT_EQ(selectionAtOpening, test.productInformation ? 0 : 2) << "the page of the last time";
        EXPECT_TRUE(log.empty()) << "a cancelled dialog changes nothing";
    }
}

// Both pages are chosen before either is checked. With one memory for both flavours, the preset's
// page 1 would overwrite the global page 3 and the first check of the second loop would fail.
TEST_F(SettingsCommands, TheTwoFlavoursRememberTheirPagesApart) {
    OpenEditor();
    const std::pair<EFlavour, int> openings[] = {{EFlavour::kGlobal, 3}, {EFlavour::kPreset, 1}};
    for (const auto& [flavour, page] : openings) {
        // The page is copied into the lambda under its own name because C++17 does not let a
        // lambda capture a structured binding directly.
        RunWith(flavour, [page = page](CPluginSettingsDialog& d) {
            Desktop::ClickTab(d.GetTabWidget().GetHandle(), page);
            Desktop::PressKey(VK_ESCAPE);
        });
    }
    for (const auto& [flavour, page] : openings) {
        int selection = -1;
        RunWith(flavour, [&](CPluginSettingsDialog& d) {
            selection = d.GetTabWidget().GetCurrentPage();
            ClickCancel(d);
        });
        EXPECT_EQ(selection, page);
    }
}

TEST_F(SettingsCommands, AcceptedGlobalSettingsAreAllWrittenSavedAndFollowedByTheSkinShown) {
    struct SCase {
        const char* name;
        bool editorShowsGlobalSkin;
        bool newSkinFile;
        bool reload;
    };
    const SCase cases[] = {
        {"global skin shown, new file", true, true, true},
        {"global skin shown, same file", true, false, false},
        {"preset's own skin shown, new file", false, true, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The first row leaves the other skin as the global one, so each row starts by putting the
        // default back. The entry this logs is cleared by OpenEditor.
        globalSettings.SetSkinFile(defaultSkin.c_str());
        const std::string presetSkin = Write("skins/preset.xml", kValidSkin);
        OpenEditor(test.editorShowsGlobalSkin ? "" : presetSkin);
        // Copied into a string before the command, as the editor may replace its own path while
        // the command runs.
        const std::string shownBefore = editor->GetSkinFile();
        const int rate = static_cast<int>(globalSettings.GetOutputRefreshRate());
        RunWith(EFlavour::kGlobal, [&](CPluginSettingsDialog& d) {
            if (test.newSkinFile)
                BrowseTo(d, otherSkin);
            ClickOk(d);
        });
        EXPECT_TRUE(logBeforeClosing.empty()) << "nothing is applied before \"Ok\"";
        const std::string globalSkin = test.newSkinFile ? otherSkin : defaultSkin;
        // Saving comes last, so the file written holds the values of the five setters before it.
        // The entries are expected even in the row where the user changed nothing.
        CLog expected = {"global: input CCs",
                         "global: output CCs",
                         "global: automation",
                         "global: skin " + globalSkin,
                         "global: refresh rate " + std::to_string(rate),
                         "global: save"};
        // Ends the test here if the log is too short, because the next line builds a range of
        // expected.size() entries from its start.
        ASSERT_GE(log.size(), expected.size());
        EXPECT_EQ(CLog(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
        // The reload exposes the plug-in to the new skin (which reads the lists), then one undo step.
        EXPECT_EQ(log.size() > expected.size(), test.reload);
        // Without a reload the last entry is "global: save". A reload needs both a new global file
        // and an editor that follows the global skin, which is the first row alone.
        EXPECT_EQ(log.back() == "undo step", test.reload);
        EXPECT_EQ(std::count(log.begin(), log.end(), "undo step"), test.reload ? 1 : 0);
        // GetSkinFile hands out an array through its reference parameter, and the caller has to
        // release it with delete[].
        char* stored = nullptr;
        globalSettings.GetSkinFile(stored);
        EXPECT_STREQ(stored, globalSkin.c_str());
        delete[] stored;
        EXPECT_TRUE(GlobalPreferencesWritten());
        EXPECT_EQ(editor->GetSkinFile(), test.reload ? otherSkin : shownBefore);
    }
}

TEST_F(SettingsCommands, AcceptedPresetSettingsGoToTheControllerTheSwitchesAndTheEditorInOrder) {
    struct SCase {
        const char* name;
        bool useGlobalInput;
        bool useGlobalOutput;
        bool useGlobalAutomation;
    };
    const SCase cases[] = {
        {"the preset's own lists", false, false, false},
        {"the global input list", true, false, false},
        {"all global lists", true, true, true},
    };
    // One opening serves the three rows, so each row sets the switches and the preset's values
    // again: the row before may have overwritten them.
    OpenEditor();
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Assigned directly rather than through SetValue, which would log an entry.
        inputFlag.value = test.useGlobalInput;
        outputFlag.value = test.useGlobalOutput;
        automationFlag.value = test.useGlobalAutomation;
        // The preset's own values, which differ from the global defaults.
        Orvik::Audio::Plugin::SMIDICCSettingData own;
        own.channel = 9;
        own.controller = 90;
        // Index 1 is the second entry of the list. Going through Lists() keeps the seeding out of
        // the log.
        controller.Lists().GetInputCCSettings().GetAt(1)->SetData(own);
        controller.Lists().GetOutputCCSettings().GetAt(1)->SetData(own);
        controller.Lists().GetOutputAutomationSettings().GetAt(1)->SetEnabled(true);
        // Drops the entries of the previous row, which would otherwise stand in front of this
        // row's.
        log.clear();
        RunWith(EFlavour::kPreset, ClickOk);
        EXPECT_TRUE(logBeforeClosing.empty()) << "nothing is applied before \"Ok\"";
        const auto onOff = [](bool on) { return on ? std::string("on") : std::string("off"); };
        // The lists are written before the switches, the undo step comes once both are in place,
        // and listeners are told last. Each writable list may be fetched just once, since a second
        // fetch would add an entry.
        const CLog expected = {"controller: input CCs",
                               "controller: output CCs",
                               "controller: automation",
                               "use global input = " + onOff(test.useGlobalInput),
                               "use global output = " + onOff(test.useGlobalOutput),
                               "use global automation = " + onOff(test.useGlobalAutomation),
                               "undo step",
                               "state changed"};
        EXPECT_EQ(log, expected) << "an unchanged preset is stored and announced all the same";
        // A list that follows the global settings takes theirs, whatever the page shows.
        const IMIDICCSetting& input = *controller.Lists().GetInputCCSettings().GetAt(1);
        // Compares two truths, so it checks both directions. In the second row the input list
        // follows the global settings and must no longer have channel 9, while the output list
        // must still have it.
        EXPECT_EQ(input.GetChannel() == 9, !test.useGlobalInput);
        const IMIDICCSetting& output = *controller.Lists().GetOutputCCSettings().GetAt(1);
        EXPECT_EQ(output.GetChannel() == 9, !test.useGlobalOutput);
        EXPECT_EQ(controller.Lists().GetOutputAutomationSettings().GetAt(1)->IsEnabled(), !test.useGlobalAutomation)
            << "the global automation settings start switched off";
    }
}

TEST_F(SettingsCommands, APresetsNewSkinChoiceIsLoadedOnlyWhenItChanged) {
    struct SCase {
        const char* name;
        bool browse;
        std::string expectedSkin;
    };
    const std::string presetSkin = Write("skins/preset.xml", kValidSkin);
    const SCase cases[] = {
        {"unchanged", false, presetSkin},
        {"a new file", true, otherSkin},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        OpenEditor(presetSkin);
        ASSERT_EQ(editor->GetSkinFile(), presetSkin);
        // The window handle serves as the sign of a reload: loading another skin gives the skin
        // window a new handle, and an unchanged choice must keep the old one.
        const HWND skinWindowBefore = editor->GetSkinWindow().GetHandle();
        RunWith(EFlavour::kPreset, [&](CPluginSettingsDialog& d) {
            if (test.browse)
                BrowseTo(d, otherSkin);
            ClickOk(d);
        });
        EXPECT_EQ(editor->GetSkinFile(), test.expectedSkin);
        EXPECT_FALSE(editor->IsUsingGlobalSkin());
        EXPECT_EQ(editor->GetSkinWindow().GetHandle() == skinWindowBefore, !test.browse) << "reloaded or not";
        EXPECT_EQ(log.back(), "state changed");
    }
}

TEST_F(SettingsCommands, ThePresetsSkinFollowsTheGlobalSkinWhenTheUserTicksUseGlobalSkin) {
    const std::string presetSkin = Write("skins/preset.xml", kValidSkin);
    // Set before the editor opens and different from the preset's skin, so that following the
    // global skin shows up as a change of file.
    globalSettings.SetSkinFile(otherSkin.c_str());
    OpenEditor(presetSkin);
    RunWith(EFlavour::kPreset, [](CPluginSettingsDialog& d) {
        // The preset state was applied with its own skin, so the box starts unticked and one click
        // ticks it.
        d.GetGeneralPane().GetUseGlobalCheckBox()->Click();
        ClickOk(d);
    });
    EXPECT_TRUE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(editor->GetSkinFile(), otherSkin);
}

TEST_F(SettingsCommands, WithoutItsObjectACommandDoesNothing) {
    struct SCase {
        const char* name;
        EFlavour flavour;
        bool withGlobalSettings;
        bool withController;
    };
    const SCase cases[] = {
        {"global settings without global settings", EFlavour::kGlobal, false, true},
        {"preset settings without a MIDI controller", EFlavour::kPreset, true, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Both pointers are written in each row, which also restores the one that the row before
        // had set to null.
        connections.defaultSettings = test.withGlobalSettings ? &globalSettings : nullptr;
        connections.midiController = test.withController ? &controller : nullptr;
        OpenEditor();
        // Counting the top-level windows would also reveal a dialog left open that the search by
        // owner might miss.
        const std::size_t windowsBefore = Desktop::GetTopLevelWindows().size();
        // No modal loop runs: the idle hook would fail the test.
        const CModalScript script(OwnerOf(test.flavour), {});
        Run(test.flavour);
        EXPECT_EQ(Desktop::GetTopLevelWindows().size(), windowsBefore);
        EXPECT_TRUE(log.empty());
    }
}

// The global dialog needs the global settings but not the controller. With "save" as the last
// entry, no undo step and no announcement followed either, as the skin was not changed.
TEST_F(SettingsCommands, AGlobalDialogWithoutAMIDIControllerStillOpens) {
    connections.midiController = nullptr;
    OpenEditor();
    RunWith(EFlavour::kGlobal, ClickOk);
    EXPECT_EQ(log.back(), "global: save");
}

namespace {

// The "Learn" buttons under a window, top row first.
std::vector<HWND> LearnButtonsUnder(HWND root) {
    std::vector<std::pair<LONG, HWND>> found;
    std::vector<HWND> pending{root};
    // Walks the window tree with a stack of its own. A window that can no longer be described is
    // skipped together with its children, and the order in which buttons are found says nothing
    // about their rows.
    while (!pending.empty()) {
        Desktop::SWindowInfo info;
        const HWND window = pending.back();
        pending.pop_back();
        if (!Desktop::DescribeWindow(window, info))
            continue;
        if (info.text == "Learn")
            found.emplace_back(info.windowRect.top, window);
        pending.insert(pending.end(), info.children.begin(), info.children.end());
    }
    // Pairs sort by their top edge first: buttons found at 140, 100 and 120 come out as 100, 120,
    // 140, so index 1 is the second row. Equal tops would be ordered by handle, which means
    // nothing on screen.
    std::sort(found.begin(), found.end());
    std::vector<HWND> buttons;
    for (const auto& entry : found)
        buttons.push_back(entry.second);
    return buttons;
}

} // namespace

TEST_F(SettingsCommands, LearnSeesMessagesThatArriveWhileTheDialogIsOpen) {
    OpenEditor();
    Orvik::Audio::Plugin::IMIDICCMessage& lastMessage = controller.Lists().GetLastMessage();
    const HWND owner = OwnerOf(EFlavour::kPreset);
    // The three steps run at successive waits of the dialog's loop, so the input from one step is
    // handled before the next looks at the result. RunWith offers a single step, which is why the
    // script is built here.
    const CModalScript script(owner, {[&] {
                                          dialog = FindDialogOwnedBy(owner);
                                          ASSERT_NE(dialog, nullptr);
                                          Desktop::ClickTab(dialog->GetTabWidget().GetHandle(), 1);
                                      },
                                      [&] {
                                          const std::vector<HWND> learn =
                                              LearnButtonsUnder(dialog->GetInputPane().GetHandle());
                                          ASSERT_EQ(learn.size(), 3U) << "one per input parameter";
                                          // The second button belongs to the parameter with index
                                          // 1, the entry checked at the end.
                                          Desktop::Click(learn[1]);
                                      },
                                      [&] {
                                          // The streaming thread's message; the skin window's timer shows it to the
                                          // page.
                                          lastMessage.SetChannel(9);
                                          lastMessage.SetController(42);
                                          // The message must be in place before the clock moves,
                                          // since the timer that passes it to the page fires
                                          // during this call. "Ok" follows only then, so the
                                          // learnt numbers are there to be applied.
                                          Desktop::AdvanceTime(200);
                                          ClickOk(*dialog);
                                      }});
    editor->EditPresetSettings();
    EXPECT_EQ(script.StepsRun(), 3U);
    const IMIDICCSetting& learnt = *controller.Lists().GetInputCCSettings().GetAt(1);
    EXPECT_EQ(learnt.GetChannel(), 9);
    EXPECT_EQ(learnt.GetController(), 42);
}

// The second round also relies on OpenEditor to connect again what the first round took away.
TEST_F(SettingsCommands, TakingTheConnectionsAwayClosesTheDialogUnapplied) {
    for (const EFlavour flavour : {EFlavour::kGlobal, EFlavour::kPreset}) {
        OpenEditor();
        const HWND owner = OwnerOf(flavour);
        // Declared outside the inner block so that it can be joined after the command has
        // returned. Joining inside the step would block the dialog's loop, which the other thread
        // needs in order to finish.
        std::thread host;
        {
            // The filter's thread, as at its teardown: the editor hands the work to the window's
            // thread, whose only loop now is the dialog's.
            const CModalScript script(owner, {[&] {
                                          ASSERT_NE(FindDialogOwnedBy(owner), nullptr);
                                          host = std::thread([this] { editor->SetConnections(nullptr); });
                                      }});
            Run(flavour);
        }
        host.join();
        EXPECT_EQ(FindDialogOwnedBy(owner), nullptr);
        EXPECT_TRUE(log.empty()) << "nothing applied";
    }
}
