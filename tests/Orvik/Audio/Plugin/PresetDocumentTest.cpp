// Tests of the preset document: the order and content of what is written, the defaults of an
// empty document, the version rule for the automation settings, documents of other cores, stored
// list sizes that differ from the controller's, and an exact round trip through XML.
#include "InternalsTestSupport.h"

#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Audio/Plugin/PluginTestSupport.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik;
using Orvik::Audio::Plugin::CAudioPluginInternalsBase;
using Orvik::Serialization::IWriteDataStream;
using OrvikTest::CTestCore;
using OrvikTest::CTestGUI;
using OrvikTest::SCoreShape;

namespace {

// An object written by a function: the nested parts of hand-made documents.
class CWrites : public Serialization::ISerialize {
public:
    explicit CWrites(std::function<void(IWriteDataStream&)> write) : m_write(std::move(write)) {}
    // Runs the stored function on the stream it is given and returns true whatever the function
    // did, so a failed write inside it does not show in the result. The functions used below
    // capture locals by reference, which holds because the temporary CWrites and the write it
    // takes part in end with the same statement.
    bool Serialize(IWriteDataStream& stream) const override {
        m_write(stream);
        return true;
    }

private:
    std::function<void(IWriteDataStream&)> m_write;
};

// An instance with an editor, connected to a host adapter; its core has `params` params and one
// output param.
struct SInstance {
    SInstance(OrvikTest::CTestConfig& config, int params) {
        SCoreShape shape;
        shape.params = params;
        shape.outputParams = 1;
        // The core and the editor go to the plugin's constructor and are not deleted by this
        // struct; the raw pointers are kept so that tests can read the core's param infos and the
        // editor's skin.
        core = new CTestCore(shape);
        gui = new CTestGUI();
        plugin = std::make_unique<CAudioPluginInternalsBase>(core, 50.0, gui, nullptr, &config);
        // The adapter is sized from the plugin's own param infos, so the plugin has to exist
        // first, and the connection comes last because it needs both.
        inputs = std::make_unique<OrvikTest::CInputParamsAdapter>(plugin->GetInputParamsInfo());
        plugin->ConnectHost(inputs.get(), nullptr);
    }

    // Takes the host's index: 0 is the bypass param and the core's param i sits at i + 1, so a
    // core with 3 params is reached through 0 to 3.
    float Param(int i) { return inputs->Param(i).GetValue(); }

    CTestCore* core;
    CTestGUI* gui;
    std::unique_ptr<CAudioPluginInternalsBase> plugin;
    // Declared after the plugin, so it is destroyed before the plugin whose param infos it was
    // built from.
    std::unique_ptr<OrvikTest::CInputParamsAdapter> inputs;
};

// GoogleTest builds a new fixture for each test, so changes do not leak between tests. Loops over
// cases inside one test do share the same instance, and state left by one case is the starting
// point of the next.
class PresetDocument : public ::testing::Test {
protected:
    PresetDocument() : m_config(m_folder.Path()), instance(m_config, 3) {}

    // The global settings that an instance falls back on. They belong to the config, so a second
    // instance built from the same config has the same ones.
    Audio::Plugin::CAudioPluginDefaultSettings& Defaults() { return m_config.GetDefaultSettings(); }

    // Moves every setting of the instance away from the global ones and every value away from its
    // default.
    void ChangeEverything(SInstance& target) {
        target.plugin->SetProgramName("Changed");
        // The bypass param is included: with three core params the host values become 1.0, 1.1,
        // 1.2 and 1.3. Since they all differ, a value restored to the wrong index is noticed.
        for (int i = 0; i < target.inputs->GetCount(); ++i)
            target.inputs->Param(i).SetValue(1.0f + 0.1f * static_cast<float>(i));
        auto& controller = target.plugin->GetMIDIController();
        // With the three flags off, the document carries the lists themselves, which the round
        // trip needs in order to compare them.
        target.plugin->GetMIDIInputDefault().SetValue(false);
        target.plugin->GetMIDIOutputDefault().SetValue(false);
        target.plugin->GetAutomationOutputDefault().SetValue(false);
        // The items differ from each other as well as from the global ones: controllers 40, 41,
        // 42, 43 and maxima from 0.75 to 0.78.
        for (int i = 0; i < controller.GetInputCCSettings().GetCount(); ++i)
            controller.GetInputCCSettings().GetAt(i)->SetData(
                OrvikTest::SettingData(3, 40 + i, true, 0.25f, 0.75f + 0.01f * static_cast<float>(i), 2));
        controller.GetOutputCCSettings().GetAt(0)->SetData(OrvikTest::SettingData(5, 9, true, 0.1f, 0.9f, 1));
        auto* automation = controller.GetOutputAutomationSettings().GetAt(0);
        // Inverts the present state instead of setting a fixed one, so it differs from the global
        // value whichever that is. A second call on the same instance would turn it back.
        automation->SetEnabled(!automation->IsEnabled());
        target.gui->skin = "custom.xml";
    }

    // Whether each list of the controller equals the global one.
    void ExpectGlobalSettings(SInstance& target) {
        auto& controller = target.plugin->GetMIDIController();
        // The list for comparison is created with the controller's count, because the loop below
        // reads both lists by the same index.
        Audio::Plugin::CMIDICCSettings inputs(controller.GetInputCCSettings().GetCount());
        Defaults().GetInputCCSettings(inputs);
        for (int i = 0; i < inputs.GetCount(); ++i)
            EXPECT_TRUE(controller.GetInputCCSettings().GetAt(i)->GetData() == inputs.GetAt(i)->GetData()) << i;
        // One item is enough here: the instance has a single output param, and its output lists
        // are written with just "setting0".
        Audio::Plugin::CMIDICCSettings outputs(1);
        Defaults().GetOutputCCSettings(outputs);
        EXPECT_TRUE(controller.GetOutputCCSettings().GetAt(0)->GetData() == outputs.GetAt(0)->GetData());
        Audio::Plugin::CAutomationSettings automation(1);
        Defaults().GetOutputAutomationSettings(automation);
        EXPECT_EQ(controller.GetOutputAutomationSettings().GetAt(0)->IsEnabled(), automation.GetAt(0)->IsEnabled());
    }

    // Members are built in this order: the config needs the folder's path and the instance needs
    // the config. Destruction runs the other way, so the folder outlives both.
    OrvikTest::CTemporaryFolder m_folder;
    OrvikTest::CTestConfig m_config;
    SInstance instance;
};

} // namespace

TEST_F(PresetDocument, WritesTheVersionTwoKeysInOrder) {
    instance.inputs->Param(0).SetValue(1.0f);
    // Host param 2 is stored as "param1", since the bypass param has its own key and does not
    // count among the stored params.
    instance.inputs->Param(2).SetValue(4.5f);
    instance.gui->skin = "a.xml";
    OrvikTest::CRecordingStream stream;
    EXPECT_TRUE(instance.plugin->Serialize(stream));
    // The whole sequence is compared, so a moved, added or missing key fails. No settings lists
    // appear because the three flags are still true, and the bypass value is written as a number,
    // not as true or false.
    const std::vector<std::string> expected = {"version=2",
                                               "progName=\"User\"",
                                               "bypass=1",
                                               "inputParams{",
                                               "paramCount=3",
                                               "param0=0.5",
                                               "param1=4.5",
                                               "param2=2.5",
                                               "}",
                                               "MIDIInputDefault=true",
                                               "MIDIOutputDefault=true",
                                               "GUI{",
                                               "skin=\"a.xml\"",
                                               "}",
                                               "model{",
                                               "}",
                                               "AutomationOutputDefault=true"};
    EXPECT_EQ(stream.entries, expected);
}

TEST_F(PresetDocument, WritesTheSettingsListsOnlyWhenTheyDoNotFollowTheGlobalOnes) {
    // The MIDI input flag stays true as the counterexample: its key must appear without a list
    // after it.
    instance.plugin->GetMIDIOutputDefault().SetValue(false);
    instance.plugin->GetAutomationOutputDefault().SetValue(false);
    OrvikTest::CRecordingStream stream;
    EXPECT_TRUE(instance.plugin->Serialize(stream));
    std::vector<std::string> names;
    // Keeps object openings, entries starting with "setting" and the flags, then cuts each at its
    // first "=" or "{": "settingCount=1" becomes "settingCount" and "setting0{" becomes
    // "setting0". Params and closing braces drop out.
    for (const std::string& entry : stream.entries)
        if (entry.back() == '{' || entry.rfind("setting", 0) == 0 || entry.find("Default=") != std::string::npos)
            names.push_back(entry.substr(0, entry.find_first_of("={")));
    const std::vector<std::string> expected = {"inputParams",
                                               "MIDIInputDefault",
                                               "MIDIOutputDefault",
                                               "MIDIOutputSettings",
                                               "settingCount",
                                               "setting0",
                                               "GUI",
                                               "model",
                                               "AutomationOutputDefault",
                                               "AutomationOutputSettings",
                                               "settingCount",
                                               "setting0"};
    EXPECT_EQ(names, expected);
}

TEST_F(PresetDocument, WithoutAHostAdapterNeitherBypassNorParamsAreWrittenOrRead) {
    // A separate config and a plugin with neither editor nor host, so "GUI" is absent from the
    // expected entries along with "bypass" and "inputParams".
    OrvikTest::CTestConfig config(m_folder.Path() + "/none");
    CAudioPluginInternalsBase plugin(new CTestCore(), 50.0, nullptr, nullptr, &config);
    OrvikTest::CRecordingStream stream;
    EXPECT_TRUE(plugin.Serialize(stream));
    const std::vector<std::string> expected = {
        "version=2", "progName=\"User\"",           "MIDIInputDefault=true", "MIDIOutputDefault=true", "model{",
        "}",         "AutomationOutputDefault=true"};
    EXPECT_EQ(stream.entries, expected);
    const Serialization::CMemDataObject empty;
    EXPECT_TRUE(plugin.DeSerialize(empty));
    // The name was "User" before, so the change to "Default" shows that the empty document was
    // really read and not just skipped.
    EXPECT_STREQ(plugin.GetProgramName(), "Default");
}

TEST_F(PresetDocument, AnEmptyDocumentGivesTheDefaults) {
    // Starting from changed values matters: on a fresh instance most checks below would pass even
    // if reading did nothing.
    ChangeEverything(instance);
    const Serialization::CMemDataObject empty;
    EXPECT_TRUE(instance.plugin->DeSerialize(empty));
    EXPECT_STREQ(instance.plugin->GetProgramName(), "Default");
    EXPECT_EQ(instance.Param(0), 0.0f); // "Bypass" Off
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(instance.Param(i), instance.plugin->GetInputParamsInfo().GetAt(i)->GetDefault()) << i;
    EXPECT_TRUE(instance.plugin->GetMIDIInputDefault().GetValue());
    EXPECT_TRUE(instance.plugin->GetMIDIOutputDefault().GetValue());
    EXPECT_TRUE(instance.plugin->GetAutomationOutputDefault().GetValue());
    ExpectGlobalSettings(instance);
    EXPECT_EQ(instance.gui->skin, ""); // the editor read from empty data
}

TEST_F(PresetDocument, OnlyVersionTwoReadsTheAutomationKeys) {
    struct SCase {
        int version; // 0: no "version"
        bool automationRead;
    };
    // The rule is a lower bound, not an exact match: a missing version counts as older than 2,
    // while 3 still reads the automation keys.
    const SCase cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        Serialization::CXmlDataObject document("Preset");
        if (c.version != 0)
            document.WriteInt("version", c.version);
        document.WriteBool("AutomationOutputDefault", false);
        Audio::Plugin::CAutomationSettings global(1);
        Defaults().GetOutputAutomationSettings(global);
        // The stored value is the opposite of the global one, so the result tells which of the two
        // was used.
        const bool flipped = !global.GetAt(0)->IsEnabled();
        document.WriteObject("AutomationOutputSettings", CWrites([&](IWriteDataStream& stream) {
                                 stream.WriteInt("settingCount", 1);
                                 Audio::Plugin::CAutomationSetting setting;
                                 setting.SetEnabled(flipped);
                                 stream.WriteObject("setting0", setting);
                             }));
        instance.plugin->DeSerialize(document);
        auto& controller = instance.plugin->GetMIDIController();
        // The document stores false, so a read gives false and an ignored key leaves the default,
        // true. The list follows the same split: the flipped value when read, the global one
        // otherwise.
        EXPECT_EQ(instance.plugin->GetAutomationOutputDefault().GetValue(), !c.automationRead);
        EXPECT_EQ(controller.GetOutputAutomationSettings().GetAt(0)->IsEnabled(),
                  c.automationRead ? flipped : !flipped);
    }
}

TEST_F(PresetDocument, ParamsOfAnotherCoreAreMatchedByIndex) {
    struct SCase {
        const char* name;
        int storedParams;
        int storedCount; // "paramCount" as written
    };
    // The core has 3 params. Of five stored values the last two are ignored; with one stored,
    // params 1 and 2 take their defaults; with a count of 7 but two values, param 2 takes its
    // default instead of failing on the absent key.
    const SCase cases[] = {{"more", 5, 5}, {"fewer", 1, 1}, {"count that lies", 2, 7}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Serialization::CXmlDataObject document("Preset");
        document.WriteInt("version", 2);
        document.WriteObject("inputParams", CWrites([&](IWriteDataStream& stream) {
                                 stream.WriteInt("paramCount", c.storedCount);
                                 for (int i = 0; i < c.storedParams; ++i)
                                     stream.WriteFloat(("param" + std::to_string(i)).c_str(), 7.0f + i);
                             }));
        // Overwrites what the previous case left, so a param missing from the document must be
        // reset to its default and not merely kept. The loop starts at 1 to pass over the bypass
        // param.
        for (int i = 1; i <= 3; ++i)
            instance.inputs->Param(i).SetValue(-0.25f);
        instance.plugin->DeSerialize(document);
        for (int i = 0; i < 3; ++i) {
            const float expected =
                i < c.storedParams ? 7.0f + i : instance.core->GetInputParamsInfo().GetAt(i)->GetDefault();
            EXPECT_EQ(instance.Param(i + 1), expected) << i;
        }
    }
}

TEST_F(PresetDocument, AStoredSettingCountNeverResizesTheControllersLists) {
    // One is below and ten above the controller's 4 input settings. With 1, item 0 gets controller
    // 100 and items 1 to 3 stay global; with 10, items 0 to 3 get 100 to 103 and the rest are
    // dropped.
    for (const int storedCount : {1, 10}) {
        SCOPED_TRACE(storedCount);
        Serialization::CXmlDataObject document("Preset");
        document.WriteInt("version", 2);
        // Matches what is written for an instance with its own list: the list goes with a flag
        // that is false.
        document.WriteBool("MIDIInputDefault", false);
        document.WriteObject("MIDIInputSettings", CWrites([&](IWriteDataStream& stream) {
                                 stream.WriteInt("settingCount", storedCount);
                                 for (int i = 0; i < storedCount; ++i) {
                                     Audio::Plugin::CMIDICCSetting setting;
                                     setting.SetData(OrvikTest::SettingData(2, 100 + i, true, 0.0f, 1.0f, 0));
                                     stream.WriteObject(("setting" + std::to_string(i)).c_str(), setting);
                                 }
                             }));
        instance.plugin->DeSerialize(document);
        auto& inputs = instance.plugin->GetMIDIController().GetInputCCSettings();
        // Stops the test on a wrong count, because the loop below indexes four items.
        ASSERT_EQ(inputs.GetCount(), 4);
        Audio::Plugin::CMIDICCSettings global(4);
        Defaults().GetInputCCSettings(global);
        for (int i = 0; i < 4; ++i) {
            if (i < storedCount)
                EXPECT_EQ(inputs.GetAt(i)->GetController(), 100 + i) << i;
            else
                EXPECT_TRUE(inputs.GetAt(i)->GetData() == global.GetAt(i)->GetData()) << i; // kept the global item
        }
    }
}

TEST_F(PresetDocument, ARoundTripThroughXmlRestoresEverythingExactly) {
    ChangeEverything(instance);
    instance.inputs->Param(2).SetValue(0.1f + 0.2f); // a value whose shortest text is long
    Serialization::CXmlDataObject saved("Preset");
    ASSERT_TRUE(instance.plugin->Serialize(saved));
    char* text = nullptr;
    ASSERT_TRUE(saved.SaveToText(text));
    // The text is an array-new buffer that the caller releases. The holder keeps it alive to the
    // end of the test, where it is compared with the second text.
    const std::unique_ptr<char[]> holder(text);

    // Shares the config and the core's shape with the first instance but starts from the defaults,
    // so the changed values found in it below can come only from the loaded text.
    SInstance restored(m_config, 3);
    Serialization::CXmlDataObject loaded("Preset");
    ASSERT_TRUE(loaded.LoadFromText(text, static_cast<int>(std::strlen(text))));
    EXPECT_TRUE(restored.plugin->DeSerialize(loaded));

    EXPECT_STREQ(restored.plugin->GetProgramName(), "Changed");
    // Compared with exact equality, bypass included, so the text form must bring back the same
    // float and not just a close one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(restored.Param(i), instance.Param(i)) << i;
    EXPECT_FALSE(restored.plugin->GetMIDIInputDefault().GetValue());
    EXPECT_FALSE(restored.plugin->GetMIDIOutputDefault().GetValue());
    EXPECT_FALSE(restored.plugin->GetAutomationOutputDefault().GetValue());
    auto& original = instance.plugin->GetMIDIController();
    auto& copy = restored.plugin->GetMIDIController();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(copy.GetInputCCSettings().GetAt(i)->GetData() == original.GetInputCCSettings().GetAt(i)->GetData())
            << i;
    EXPECT_TRUE(copy.GetOutputCCSettings().GetAt(0)->GetData() == original.GetOutputCCSettings().GetAt(0)->GetData());
    EXPECT_EQ(copy.GetOutputAutomationSettings().GetAt(0)->IsEnabled(),
              original.GetOutputAutomationSettings().GetAt(0)->IsEnabled());
    EXPECT_EQ(restored.gui->skin, "custom.xml");

    // Written again, the restored state is the same document.
    Serialization::CXmlDataObject again("Preset");
    // Saving a second time also covers what the checks above do not compare one by one: a key
    // lost, reordered or formatted differently after loading would change the text.
    ASSERT_TRUE(restored.plugin->Serialize(again));
    char* secondText = nullptr;
    ASSERT_TRUE(again.SaveToText(secondText));
    const std::unique_ptr<char[]> secondHolder(secondText);
    EXPECT_STREQ(secondText, text);
}
