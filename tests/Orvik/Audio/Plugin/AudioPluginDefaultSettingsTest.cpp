// Tests of the global settings: default controller tables, "global.pref" written and read back in
// every version, damaged files, the atomic save, the list events and the refresh rate.
#include "Orvik/Audio/Plugin/AudioPluginDefaultSettings.h"

#include "Orvik/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Orvik/Audio/Plugin/PluginTestSupport.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/resource.h>

using namespace Orvik::Audio::Plugin;
using OrvikTest::CEventCounter;
using OrvikTest::SettingData;

namespace {

// Checks the global settings from their default tables through "global.pref" and back, including
// damaged files, failed saves and change events. Fixture tests work in a temporary folder: Make
// sizes the lists and assigns the defaults, ChangeEverything moves the values away from them, and
// StateOf gathers the result in an SState that is compared whole. Load tests mostly take fresh
// defaults as the expected state and alter just what the file should change. WriteFile and Content
// handle the raw file text.
std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The folder comes back through an out pointer and passes through Take to become a string, as the
// skin file does in StateOf.
std::string DataFolder() {
    char* folder = nullptr;
    GetPluginDataFolder(folder);
    return OrvikTest::Take(folder);
}

// Global settings over a preferences file in a temporary folder, sized for 5 inputs ("Bypass"
// and four more) and 2 outputs, with the installation data folder of this program as their base.
class GlobalSettings : public ::testing::Test {
protected:
    GlobalSettings() : m_paths(m_folder.File("global.pref"), DataFolder() + "/Skins/default.xml") {}

    // Settings sized for the given parameter counts; their defaults assigned.
    std::unique_ptr<CAudioPluginDefaultSettings> Make(int inputs = 5, int outputs = 2) {
        // Each call builds a separate object over the same preferences file, so one object can
        // save and another can load what it wrote.
        auto settings = std::make_unique<CAudioPluginDefaultSettings>(m_paths);
        const OrvikTest::CParamInfos inputInfos = OrvikTest::MakeParamInfos(inputs);
        const OrvikTest::CParamInfos outputInfos = OrvikTest::MakeParamInfos(outputs);
        settings->InitDefaults(inputInfos, outputInfos);
        return settings;
    }

    // Binary mode writes the bytes as given, zero bytes and line ends included, so a later
    // comparison with Content is exact. The temporary stream closes at the end of the statement,
    // so the file is complete before a load reads it.
    void WriteFile(const std::string& text) { std::ofstream(PreferencesPath(), std::ios::binary) << text; }
    std::string PreferencesPath() const { return m_folder.File("global.pref"); }

    // Members are built in the order they are declared, and the path given to m_paths comes from
    // m_folder, so the folder has to stand first.
    OrvikTest::CTemporaryFolder m_folder;
    OrvikTest::CTestDataPaths m_paths;
};

// The state of the three lists, the skin file and the refresh rate, to compare settings whole.
struct SState {
    std::vector<SMIDICCSettingData> inputs;
    std::vector<SMIDICCSettingData> outputs;
    std::vector<bool> automation;
    std::string skinFile;
    double refreshRate = 0.0;

    // The defaulted comparison covers the members one by one, so a field added to the struct later
    // is compared without a change here; the printing below has to be extended by hand.
    friend bool operator==(const SState&, const SState&) = default;

    // GoogleTest finds this operator through the argument's type and prints both states with it
    // when a comparison fails.
    friend std::ostream& operator<<(std::ostream& out, const SState& state) {
        const auto print = [&out](const SMIDICCSettingData& d) {
            out << " {" << d.channel << "," << d.controller << "," << d.enabled << "," << d.min << "," << d.max << ","
                << d.curve << "}";
        };
        out << "inputs";
        for (const auto& d : state.inputs)
            print(d);
        out << " outputs";
        for (const auto& d : state.outputs)
            print(d);
        out << " automation";
        for (bool on : state.automation)
            out << " " << on;
        return out << " skin " << state.skinFile << " rate " << state.refreshRate;
    }
};

SState StateOf(const CAudioPluginDefaultSettings& settings, int inputs = 5, int outputs = 2) {
    // The getters fill lists that the caller has sized, so both counts should match those given to
    // Make. The output count sizes the automation list too, as each output has one controller item
    // and one automation item.
    CMIDICCSettings inputList(inputs);
    settings.GetInputCCSettings(inputList);
    CMIDICCSettings outputList(outputs);
    settings.GetOutputCCSettings(outputList);
    CAutomationSettings automationList(outputs);
    settings.GetOutputAutomationSettings(automationList);
    SState state;
    for (int i = 0; i < inputs; ++i)
        state.inputs.push_back(inputList.GetAt(i)->GetData());
    for (int i = 0; i < outputs; ++i) {
        state.outputs.push_back(outputList.GetAt(i)->GetData());
        state.automation.push_back(automationList.GetAt(i)->IsEnabled());
    }
    char* skin = nullptr;
    settings.GetSkinFile(skin);
    state.skinFile = OrvikTest::Take(skin);
    state.refreshRate = settings.GetOutputRefreshRate();
    return state;
}

// Changes every list item, the skin file and the refresh rate away from their defaults.
void ChangeEverything(CAudioPluginDefaultSettings& settings, const std::string& skinFile) {
    CMIDICCSettings inputs(5);
    // The values depend on the index, so items stored in the wrong place show up. Item 3, for
    // example, gets channel 5, controller 103, off, 0.75 to 7.5 and curve 3.
    for (int i = 0; i < 5; ++i)
        inputs.GetAt(i)->SetData(SettingData(i + 2, 100 + i, i % 2 == 0, 0.25f * static_cast<float>(i), 7.5f, i));
    settings.SetInputCCSettings(inputs);
    CMIDICCSettings outputs(2);
    for (int i = 0; i < 2; ++i)
        outputs.GetAt(i)->SetData(SettingData(9 + i, 50 + i, true, -8.0f, 0.1f, 12 - i));
    settings.SetOutputCCSettings(outputs);
    // New automation items start switched on, while the default assignment switches them off. Item
    // 0 therefore differs from its default already, and item 1 is turned off so that the list
    // holds both values.
    CAutomationSettings automation(2);
    automation.GetAt(1)->SetEnabled(false); // item 0 on, item 1 off
    settings.SetOutputAutomationSettings(automation);
    settings.SetSkinFile(skinFile.c_str());
    settings.SetOutputRefreshRate(25.0);
}

// The default assignment leaves the response curves alone: `expected` takes those of `changed`.
void KeepCurves(SState& expected, const SState& changed) {
    // The loops run over the items of `expected`, so `changed` needs at least as many in both
    // lists.
    for (std::size_t i = 0; i < expected.inputs.size(); ++i)
        expected.inputs[i].curve = changed.inputs[i].curve;
    for (std::size_t i = 0; i < expected.outputs.size(); ++i)
        expected.outputs[i].curve = changed.outputs[i].curve;
}

// A version-3 file of 5 inputs and 2 outputs with the given extra content replacing a part.
std::string Item(int channel, int number, bool enabled, const char* curve, const char* min, const char* max) {
    // Curves are written by name and read back as numbers: the tests below expect "Log" as 5,
    // "Exp" as 7, "Exp1" as 10 and "Exp2" as 11. Min and max are passed as text so that a test can
    // also write something that is no number, such as "low".
    std::ostringstream item;
    item << "<channel>" << channel << "</channel><version>1</version><number>" << number << "</number><enabled>"
         << (enabled ? 1 : 0) << "</enabled><curve>" << curve << "</curve><min>" << min << "</min><max>" << max
         << "</max>";
    return item.str();
}

} // namespace

TEST_F(GlobalSettings, DefaultTablesForFiveInputsAndTwoOutputs) {
    const auto settings = Make(5, 2);
    const SState state = StateOf(*settings);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Bounds that move with the index show which parameter an item was filled from: item 4
        // runs from -4 to 14.
        const float index = static_cast<float>(i);
        EXPECT_EQ(state.inputs[static_cast<std::size_t>(i)], SettingData(0, i, false, -index, 10.0f + index, 6));
    }
    // Outputs start on channel 1 with controller 1, whereas a short input list stays on channel 0,
    // "any channel", and counts from controller 0.
    EXPECT_EQ(state.outputs[0], SettingData(1, 1, false, 0.0f, 10.0f, 6));
    EXPECT_EQ(state.outputs[1], SettingData(1, 2, false, -1.0f, 11.0f, 6));
    EXPECT_EQ(state.automation, (std::vector<bool>{false, false}));
    EXPECT_EQ(state.refreshRate, 50.0);
    EXPECT_EQ(state.skinFile, DataFolder() + "/Skins/default.xml");
}

TEST_F(GlobalSettings, DefaultTablesForManyParametersRunOverTheChannels) {
    // A channel has 128 controllers, so 130 inputs no longer fit on "any channel" and are numbered
    // from channel 1: input 128 gets 128 / 128 + 1 = 2 and controller 0. Outputs run one
    // controller ahead, so they change channel one item earlier, at index 127.
    const int count = 130;
    const auto settings = Make(count, count);
    const SState state = StateOf(*settings, count, count);
    struct SExpected {
        int index;
        int inputChannel;
        int inputController;
        int outputChannel;
        int outputController;
    };
    const SExpected expected[] = {
        {0, 1, 0, 1, 1},     {1, 1, 1, 1, 2},   {126, 1, 126, 1, 127},
        {127, 1, 127, 2, 0}, {128, 2, 0, 2, 1}, {129, 2, 1, 2, 2},
    };
    for (const SExpected& e : expected) {
        SCOPED_TRACE(e.index);
        const auto& input = state.inputs[static_cast<std::size_t>(e.index)];
        const auto& output = state.outputs[static_cast<std::size_t>(e.index)];
        EXPECT_EQ(input.channel, e.inputChannel);
        EXPECT_EQ(input.controller, e.inputController);
        EXPECT_EQ(output.channel, e.outputChannel);
        EXPECT_EQ(output.controller, e.outputController);
        EXPECT_FALSE(input.enabled);
        EXPECT_FALSE(output.enabled);
    }
    // 128 inputs still share "any channel".
    const auto settings128 = Make(128, 0);
    EXPECT_EQ(StateOf(*settings128, 128, 0).inputs[127], SettingData(0, 127, false, -127.0f, 137.0f, 6));
}

TEST_F(GlobalSettings, OutputChannelsWrapBackToOneAfterSixteen) {
    // The list has 16 * 128 + 2 = 2050 items. Outputs start at controller 1, so index 2046 is the
    // last controller, 127, of channel 16, and index 2047 goes back to channel 1 with controller
    // 0.
    CMIDICCSettings list(16 * 128 + 2);
    const auto settings = Make(0, list.GetCount());
    settings->AssignDefaultOutputCCs(list);
    EXPECT_EQ(list.GetAt(126)->GetChannel(), 1);
    EXPECT_EQ(list.GetAt(127 + 15 * 128 - 1)->GetChannel(), 16);
    EXPECT_EQ(list.GetAt(127 + 15 * 128 - 1)->GetController(), 127);
    EXPECT_EQ(list.GetAt(127 + 15 * 128)->GetChannel(), 1);
    EXPECT_EQ(list.GetAt(127 + 15 * 128)->GetController(), 0);
}

TEST_F(GlobalSettings, AssignmentsKeepCurvesAndStopAtTheShorterList) {
    const auto settings = Make(5, 2);
    // Seven items meet settings with five inputs. Items 0 to 4 are reassigned except for their
    // curve of 11, and the items beyond keep their 9s.
    CMIDICCSettings list(7);
    for (int i = 0; i < 7; ++i)
        list.GetAt(i)->SetData(SettingData(9, 9, true, 9, 9, 11));
    settings->AssignDefaultInputCCs(list);
    EXPECT_EQ(list.GetAt(4)->GetData(), SettingData(0, 4, false, -4.0f, 14.0f, 11));
    EXPECT_EQ(list.GetAt(5)->GetData(), SettingData(9, 9, true, 9, 9, 11));
    // Here too the list is longer than the two outputs, so item 2 keeps the switched-on state it
    // was created with.
    CAutomationSettings automation(3);
    settings->ResetOutputAutomationSettings(automation);
    EXPECT_FALSE(automation.GetAt(1)->IsEnabled());
    EXPECT_TRUE(automation.GetAt(2)->IsEnabled());
}

TEST_F(GlobalSettings, SavedFileReadsBackWithTheSkinPathRelativeToTheDataFolder) {
    const auto settings = Make();
    ChangeEverything(*settings, DataFolder() + "/Skins/dark.xml");
    const SState saved = StateOf(*settings);
    settings->SaveGlobalSettings();

    const std::string text = Content(PreferencesPath());
    // The checks look for fragments and leave the order of the elements open.
    EXPECT_NE(text.find("<GlobalSettings>"), std::string::npos) << text;
    EXPECT_NE(text.find("<version>3</version>"), std::string::npos) << text;
    EXPECT_NE(text.find("<skinFile>Skins/dark.xml</skinFile>"), std::string::npos) << text;
    EXPECT_NE(text.find("<itemCount>5</itemCount>"), std::string::npos) << text;
    EXPECT_NE(text.find("<outputRefreshRate>25</outputRefreshRate>"), std::string::npos) << text;
    // Content reads in binary mode, so the carriage returns in the file reach this check
    // unconverted.
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    // The stored skin path itself stays absolute.
    EXPECT_EQ(StateOf(*settings).skinFile, DataFolder() + "/Skins/dark.xml");

    const auto loaded = Make();
    // Without this check a load that did nothing could pass, because the fresh object might
    // already equal the saved state.
    EXPECT_NE(StateOf(*loaded), saved);
    loaded->LoadGlobalSettings();
    EXPECT_EQ(StateOf(*loaded), saved);
}

TEST_F(GlobalSettings, DefaultSkinIsStoredRelativeAndASkinElsewhereAbsolute) {
    struct SCase {
        std::string skin;
        std::string stored;
    };
    // The doubled slash in the second path comes back single, so a path outside the data folder is
    // tidied as well when it is stored.
    const SCase cases[] = {
        {DataFolder() + "/Skins/default.xml", "Skins/default.xml"},
        {"/elsewhere/skins//mine.xml", "/elsewhere/skins/mine.xml"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.skin);
        const auto settings = Make();
        settings->SetSkinFile(c.skin.c_str());
        settings->SaveGlobalSettings();
        EXPECT_NE(Content(PreferencesPath()).find("<skinFile>" + c.stored + "</skinFile>"), std::string::npos);
        const auto loaded = Make();
        // Another skin is set before loading, since a new object already has the default skin and
        // the first case would pass without reading anything.
        loaded->SetSkinFile("/somewhere/else.xml");
        loaded->LoadGlobalSettings();
        // A stored path with a leading slash is taken as it stands; any other gets the data folder
        // put in front.
        EXPECT_EQ(StateOf(*loaded).skinFile, c.stored[0] == '/' ? c.stored : DataFolder() + "/" + c.stored);
    }
}

TEST_F(GlobalSettings, MissingFileRestoresTheDefaults) {
    const auto settings = Make();
    SState expected = StateOf(*settings);
    ChangeEverything(*settings, "/x.xml");
    KeepCurves(expected, StateOf(*settings));
    // No file has been written, so the load falls back to the defaults. For the refresh rate that
    // means the default rate set here, 40, and not the 50 a new object starts with.
    settings->SetDefaultOutputRefreshRate(40.0);
    settings->LoadGlobalSettings();
    expected.refreshRate = 40.0;
    EXPECT_EQ(StateOf(*settings), expected);
}

TEST_F(GlobalSettings, OlderVersionsRestoreWhatTheyDidNotStore) {
    // The same content is used under each version, so the version number alone decides what is
    // taken. Without a number or with 1, automation and rate are ignored; 2 adds automation and 3
    // the rate. What is ignored goes to its default: automation off, rate 40.
    const std::string lists = "<inputCCSettings><itemCount>1</itemCount><item0>" + Item(3, 30, true, "Exp", "1", "2") +
                              "</item0></inputCCSettings><outputAutomationSettings><itemCount>2</itemCount>"
                              "<item0><version>1</version><enabled>1</enabled></item0>"
                              "<item1><version>1</version><enabled>1</enabled></item1></outputAutomationSettings>"
                              "<outputRefreshRate>25</outputRefreshRate>";
    struct SCase {
        const char* version;
        std::vector<bool> automation;
        double refreshRate;
    };
    const SCase cases[] = {
        {"", {false, false}, 40.0},
        {"<version>1</version>", {false, false}, 40.0},
        {"<version>2</version>", {true, true}, 40.0},
        {"<version>3</version>", {true, true}, 25.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        WriteFile(std::string("<GlobalSettings>") + c.version + lists + "</GlobalSettings>");
        const auto settings = Make();
        settings->SetDefaultOutputRefreshRate(40.0);
        // Automation switched on beforehand, to see version 1 switch it off again.
        settings->SetOutputAutomationSettings(CAutomationSettings(2));
        settings->LoadGlobalSettings();
        const SState state = StateOf(*settings);
        EXPECT_EQ(state.automation, c.automation);
        EXPECT_EQ(state.refreshRate, c.refreshRate);
        // The input list is read in every version. The file holds one input item, and "Exp" stands
        // for curve 7.
        EXPECT_EQ(state.inputs[0], SettingData(3, 30, true, 1, 2, 7));
    }
}

TEST_F(GlobalSettings, ReadingReportsWhatCouldNotBeRead) {
    const auto settings = Make();
    // The document comes from a real save, so it holds what version 3 asks for and the later false
    // can only be due to the value that was removed.
    settings->SaveGlobalSettings();
    auto document = std::make_unique<Orvik::Serialization::CXmlDataObject>("GlobalSettings");
    ASSERT_TRUE(document->LoadFile(PreferencesPath().c_str()));
    EXPECT_TRUE(settings->DeSerialize(*document));
    ASSERT_TRUE(document->RemoveValue("outputRefreshRate"));
    EXPECT_FALSE(settings->DeSerialize(*document));
    // Version 2 does not ask for the refresh rate.
    ASSERT_TRUE(document->WriteInt("version", 2));
    EXPECT_TRUE(settings->DeSerialize(*document));
}

TEST_F(GlobalSettings, DamagedFilesLeaveTheDefaultsForWhatCannotBeRead) {
    struct SCase {
        const char* label;
        std::string text;
        // Changes the defaults into what the file should give.
        std::function<void(SState&)> expect;
    };
    const std::string version = "<version>3</version>";
    const auto none = [](SState&) {};
    // A stored count does not size a list: with 2147483647 announced, item1 is still read, item900
    // lies outside the five inputs, and a count of -7 leaves the outputs at their defaults. The
    // binary text is built with an explicit length of 5 because its first byte is zero and would
    // otherwise end the string.
    const SCase cases[] = {
        {"empty file", "", none},
        {"not XML", "global settings, version 3", none},
        {"binary", std::string("\x00\xff\xfe<\x01", 5), none},
        {"truncated", "<GlobalSettings><version>3</version><inputCCSettings><itemCount>5</itemCount><item0><chan",
         none},
        {"unclosed root", "<GlobalSettings><version>3</version><outputRefreshRate>25</outputRefreshRate>", none},
        {"deeply nested", std::string(100000, '<'), none},
        {"nested far too deep",
         "<GlobalSettings>" +
             [] {
                 // The tags are properly closed, so depth is the sole difficulty of this text. It
                 // holds no items, which is why the defaults are expected.
                 std::string open, close;
                 for (int i = 0; i < 5000; ++i) {
                     open += "<inputCCSettings>";
                     close += "</inputCCSettings>";
                 }
                 return open + close;
             }() +
             "</GlobalSettings>",
         none},
        {"any root name", "<Whatever>" + version + "<outputRefreshRate>25</outputRefreshRate></Whatever>",
         [](SState& s) { s.refreshRate = 25.0; }},
        {"absurd counts",
         "<GlobalSettings>" + version + "<inputCCSettings><itemCount>2147483647</itemCount><item1>" +
             Item(4, 44, true, "Log", "1", "2") + "</item1><item900>" + Item(5, 5, true, "Log", "1", "2") +
             "</item900></inputCCSettings><outputCCSettings><itemCount>-7</itemCount></outputCCSettings>"
             "</GlobalSettings>",
         [](SState& s) { s.inputs[1] = SettingData(4, 44, true, 1, 2, 5); }},
        {"values of the wrong kind",
         "<GlobalSettings><version>three</version><skinFile><a/></skinFile><inputCCSettings><item0>" +
             Item(0, 0, false, "Linear", "low", "high") +
             "</item0><item2><channel>two</channel><number>99999999999</number><enabled>yes</enabled><min>-</min>"
             "<curve>7</curve></item2></inputCCSettings><outputRefreshRate>fast</outputRefreshRate>"
             "</GlobalSettings>",
         [](SState& s) {
             s.skinFile = DataFolder() + "/"; // an empty stored path is the data folder itself
             // An item that is present but has no readable curve gets curve 6, whereas items
             // absent from the file keep the curve they had. Fields such as "low" and "high" leave
             // that item's default bounds in place.
             s.inputs[0].curve = 6;
             s.inputs[2].curve = 6; // "7" names no curve
         }},
        {"lists that are plain values",
         "<GlobalSettings>" + version +
             "<inputCCSettings>5</inputCCSettings><outputCCSettings/><outputAutomationSettings>on"
             "</outputAutomationSettings></GlobalSettings>",
         none},
        {"items that are plain values",
         "<GlobalSettings>" + version + "<inputCCSettings><item0>17</item0></inputCCSettings></GlobalSettings>",
         [](SState& s) { s.inputs[0].curve = 6; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto reference = Make();
        SState expected = StateOf(*reference);
        WriteFile(c.text);
        const auto settings = Make();
        // Starting away from the defaults makes a load that changed nothing fail the comparison.
        ChangeEverything(*settings, "/changed.xml");
        KeepCurves(expected, StateOf(*settings));
        // This has to follow KeepCurves, because some cases set the curve of an item found in the
        // file and would be overwritten by the changed curves.
        c.expect(expected);
        settings->LoadGlobalSettings();
        EXPECT_EQ(StateOf(*settings), expected);
        // The damaged file is only read, never rewritten.
        EXPECT_EQ(Content(PreferencesPath()), c.text);
    }
}

TEST_F(GlobalSettings, FailedSaveIsSilentAndKeepsTheOldFile) {
    const auto settings = Make();
    settings->SaveGlobalSettings();
    const std::string before = Content(PreferencesPath());
    ASSERT_FALSE(before.empty());
    ChangeEverything(*settings, "/changed.xml");

    // The file system refuses every byte beyond a few: the new document cannot be written whole.
    // (Permissions would not stop a test run as root; a file size limit does.)
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and that error is what the save has to deal
    // with.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = oldLimit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    settings->SaveGlobalSettings();
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // may go to a file.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    std::signal(SIGXFSZ, oldHandler);

    // A save that wrote straight into the old file would have cut it short; the unchanged text
    // shows that the new document was written elsewhere first.
    EXPECT_EQ(Content(PreferencesPath()), before);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";

    // The same object saves its changed values once the limit is gone, so the failed attempt lost
    // nothing and blocks no later save.
    settings->SaveGlobalSettings();
    EXPECT_NE(Content(PreferencesPath()), before);
}

TEST_F(GlobalSettings, SaveIntoAMissingFolderIsSilent) {
    const OrvikTest::CTestDataPaths paths(m_folder.File("gone/global.pref"), "/skin.xml");
    // InitDefaults is not called, so the save also runs with lists that were never sized. The
    // folder "gone" does not exist and must not be created.
    CAudioPluginDefaultSettings settings(paths);
    settings.SaveGlobalSettings();
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("gone")));
}

TEST_F(GlobalSettings, WithoutAPreferencesPathNothingIsLoadedOrSaved) {
    // An empty path is not treated like a missing file: loading leaves the current rate and skin
    // alone, while a missing file brings back the defaults.
    const OrvikTest::CTestDataPaths paths("", "/skin.xml");
    CAudioPluginDefaultSettings settings(paths);
    const OrvikTest::CParamInfos inputs = OrvikTest::MakeParamInfos(2);
    settings.InitDefaults(inputs, inputs);
    settings.SetOutputRefreshRate(10.0);
    settings.SetSkinFile("/mine.xml");
    settings.LoadGlobalSettings();
    EXPECT_EQ(settings.GetOutputRefreshRate(), 10.0);
    EXPECT_EQ(StateOf(settings, 2, 2).skinFile, "/mine.xml");
    settings.SaveGlobalSettings();
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(GlobalSettings, RefreshRateNotifiesOnlyOnChange) {
    const auto settings = Make();
    CEventCounter changed(settings->GetOutputRefreshRateChangedEvent());
    // A new object already runs at 50, so setting 50 is no change and raises no event.
    settings->SetOutputRefreshRate(50.0);
    EXPECT_EQ(changed.count, 0);
    settings->SetOutputRefreshRate(30.0);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(settings->GetOutputRefreshRate(), 30.0);
    // NAN compares unequal to every value, itself included, so a plain test for change would
    // accept it. The setter has to refuse it separately, keep 30 and stay silent.
    settings->SetOutputRefreshRate(NAN);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(settings->GetOutputRefreshRate(), 30.0);
    // The default rate is only stored.
    settings->SetDefaultOutputRefreshRate(20.0);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(settings->GetDefaultOutputRefreshRate(), 20.0);
}

TEST_F(GlobalSettings, ListSettersNotifyTheirEventWhoseListenersMayReadTheList) {
    const auto settings = Make();
    CMIDICCSettings inputs(5);
    inputs.GetAt(3)->SetData(SettingData(5, 6, true, 7, 8, 9));
    int seenController = -1;
    // The listener runs within the setter's call and reads the settings again. It has to find
    // controller 6, so the event must come after the new list is stored, and a lock still held by
    // the setter must allow the same thread to enter twice.
    CEventCounter inputEvent(settings->GetInputCCSettingsChangedEvent(), [&] {
        CMIDICCSettings copy(5);
        settings->GetInputCCSettings(copy); // the list's lock is taken again on this thread
        seenController = copy.GetAt(3)->GetController();
    });
    CEventCounter outputEvent(settings->GetOutputCCSettingsChangedEvent());
    CEventCounter automationEvent(settings->GetOutputAutomationSettingsChangedEvent());
    CEventCounter skinEvent(settings->GetSkinFileChangedEvent());
    settings->SetInputCCSettings(inputs);
    EXPECT_EQ(inputEvent.count, 1);
    EXPECT_EQ(seenController, 6);
    settings->SetOutputCCSettings(CMIDICCSettings(2));
    EXPECT_EQ(outputEvent.count, 1);
    settings->SetOutputAutomationSettings(CAutomationSettings(2));
    EXPECT_EQ(automationEvent.count, 1);
    settings->SetSkinFile("/a.xml");
    // Null is stored as an empty path. Setting the skin raises no event, neither for a new path
    // nor for null.
    settings->SetSkinFile(nullptr);
    EXPECT_EQ(skinEvent.count, 0);
    EXPECT_EQ(StateOf(*settings).skinFile, "");
    EXPECT_EQ(inputEvent.count, 1);
}

TEST_F(GlobalSettings, LoadingNotifiesNoListEvent) {
    const auto settings = Make();
    ChangeEverything(*settings, "/x.xml");
    settings->SaveGlobalSettings();
    // The counters are attached only after ChangeEverything, whose setters raise these events
    // themselves; from here on just the load is watched.
    CEventCounter inputEvent(settings->GetInputCCSettingsChangedEvent());
    CEventCounter outputEvent(settings->GetOutputCCSettingsChangedEvent());
    CEventCounter automationEvent(settings->GetOutputAutomationSettingsChangedEvent());
    CEventCounter rateEvent(settings->GetOutputRefreshRateChangedEvent());
    settings->LoadGlobalSettings();
    EXPECT_EQ(inputEvent.count + outputEvent.count + automationEvent.count + rateEvent.count, 0);
}

TEST_F(GlobalSettings, FewerStoredItemsLeaveTheRestAtTheirDefaults) {
    // Two of five inputs are stored, and other names are used for the curves: "Exp2" reads as 11
    // and "Exp1" as 10. Items 2 to 4 and both outputs must come out as in a fresh object.
    WriteFile("<GlobalSettings><version>3</version><inputCCSettings><itemCount>2</itemCount><item0>" +
              Item(7, 70, true, "Exp2", "3", "4") + "</item0><item1>" + Item(8, 80, true, "Exp1", "5", "6") +
              "</item1></inputCCSettings></GlobalSettings>");
    const auto reference = Make();
    SState expected = StateOf(*reference);
    expected.inputs[0] = SettingData(7, 70, true, 3, 4, 11);
    expected.inputs[1] = SettingData(8, 80, true, 5, 6, 10);
    const auto settings = Make();
    settings->LoadGlobalSettings();
    EXPECT_EQ(StateOf(*settings), expected);
}

TEST_F(GlobalSettings, DefaultSkinFileComesFromTheDataPaths) {
    const auto settings = Make();
    char* skin = nullptr;
    settings->GetDefaultSkinFile(skin);
    EXPECT_EQ(OrvikTest::Take(skin), DataFolder() + "/Skins/default.xml");
    // The class id is compared as exact text, braces and capital letters included.
    EXPECT_STREQ(settings->GetClassId(), "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}");
}
