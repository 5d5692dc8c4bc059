// Tests of the plug-in internals: "Bypass" in front of the core's parameters, the output data
// synchronisation, the publication of curves, surfaces and strings, the global-settings
// listeners, the connection record, the choice of presets and the order of destruction.
#include "InternalsTestSupport.h"

#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Support/AllocationCounter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvik;
using Orvik::Audio::Plugin::CAudioPluginInternalsBase;
using OrvikTest::CTestCore;
using OrvikTest::CTestGUI;
using OrvikTest::SCoreShape;

namespace {

using CCounter = OrvikTest::SCallCounter;

// One instance over a test core, with its own configuration whose factory presets file is
// "factory.presets" in a temporary folder (absent unless a test writes it).
class AudioPluginInternals : public ::testing::Test {
protected:
    std::string PresetsPath() const { return m_folder.Path() + "/factory.presets"; }

    // Builds a fresh configuration, core and instance, in that order. The instance takes over the
    // core and the editor, so callers pass an editor made with new and do not delete it. A second
    // call deletes the previous instance, which makes earlier references and the old core pointer
    // invalid; the log is not cleared and keeps growing.
    CAudioPluginInternalsBase& Make(const SCoreShape& shape = SCoreShape(), double refreshRate = 50.0,
                                    CTestGUI* gui = nullptr) {
        internals.reset(); // before the configuration it uses
        m_config = std::make_unique<OrvikTest::CTestConfig>(m_folder.Path());
        core = new CTestCore(shape, &log);
        internals = std::make_unique<CAudioPluginInternalsBase>(core, refreshRate, gui, nullptr, m_config.get());
        return *internals;
    }

    // Reads through m_config, so Make must have run, or the test must have set the configuration
    // itself.
    Audio::Plugin::CAudioPluginDefaultSettings& Defaults() { return m_config->GetDefaultSettings(); }

    // Members are destroyed in reverse order of declaration: the internals go first, while the log
    // that the core writes to on deletion, the configuration and the folder still exist.
    OrvikTest::CTemporaryFolder m_folder;
    std::unique_ptr<OrvikTest::CTestConfig> m_config;
    std::vector<std::string> log;
    CTestCore* core = nullptr; // owned by the internals
    std::unique_ptr<CAudioPluginInternalsBase> internals;
};

} // namespace

TEST_F(AudioPluginInternals, PutsBypassInFrontOfTheCoreParamsAndSizesTheController) {
    SCoreShape shape;
    shape.params = 3;
    shape.outputParams = 2;
    auto& plugin = Make(shape);
    auto& infos = plugin.GetInputParamsInfo();
    // An ASSERT, since the GetAt calls below would reach past the end of a shorter list.
    ASSERT_EQ(infos.GetCount(), 4);
    const auto& bypass = *infos.GetAt(0);
    EXPECT_STREQ(bypass.GetName(), "Bypass");
    EXPECT_EQ(bypass.GetType(), DataModel::Objects::kParamTypeBoolean);
    EXPECT_EQ(bypass.GetMin(), 0.0f);
    EXPECT_EQ(bypass.GetMax(), 1.0f);
    EXPECT_EQ(bypass.GetDefault(), 0.0f);
    EXPECT_EQ(OrvikTest::FormatWith(bypass.GetValueToText(), 0.0f), "Off");
    EXPECT_EQ(OrvikTest::FormatWith(bypass.GetValueToText(), 1.0f), "On");
    // Compared as pointers: the list refers to the core's own info objects, shifted by one place,
    // so core parameter 0 is plug-in parameter 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(infos.GetAt(i + 1), core->GetInputParamsInfo().GetAt(i)) << i;
    // The input settings count "Bypass" as well, 3 + 1 = 4, while the output settings follow the
    // core's two output parameters without any addition.
    EXPECT_EQ(plugin.GetMIDIController().GetInputCCSettings().GetCount(), 4);
    EXPECT_EQ(plugin.GetMIDIController().GetOutputCCSettings().GetCount(), 2);
    EXPECT_EQ(plugin.GetMIDIController().GetOutputAutomationSettings().GetCount(), 2);
    EXPECT_STREQ(plugin.GetProgramName(), "User");
    EXPECT_EQ(plugin.GetHistoryManager().GetMaxStates(), 128);
}

TEST_F(AudioPluginInternals, OutputSyncPeriodFollowsTheSampleRateAndTheRefreshRate) {
    struct SCase {
        double refreshRate;
        double sampleRate;
        int period;
    };
    // The period is the sample rate divided by the refresh rate, in samples: 44100 / 50 = 882,
    // 48000 / 50 = 960 and 44100 / 30 = 1470. A refresh rate of 0 gives period 0 instead of a
    // division by zero, and then a check is due at any time.
    const SCase cases[] = {{50.0, 44100.0, 882}, {50.0, 48000.0, 960}, {0.0, 44100.0, 0}, {30.0, 44100.0, 1470}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.refreshRate);
        auto& plugin = Make(SCoreShape(), c.refreshRate);
        auto& sync = plugin.GetDefaultOutputDataSync();
        EXPECT_EQ(sync.GetPeriod(), 0); // before the first rate every check is due
        EXPECT_TRUE(plugin.GetOutputDataSync().IsSyncNeeded());
        bool reset = false;
        plugin.SetSamplingRate(c.sampleRate, reset);
        EXPECT_EQ(sync.GetPeriod(), c.period);
        EXPECT_TRUE(plugin.GetOutputDataSync().IsSyncNeeded()); // the first check after a rate change
        plugin.GetOutputDataSync().ResetSync();
        // Tests the exact boundary: with a period of 882, 881 elapsed samples are not enough and
        // the 882nd makes the sync due. A period of 0 skips this part and must be due straight
        // after the reset.
        if (c.period > 0) {
            plugin.AddElapsedSamples(c.period - 1);
            EXPECT_FALSE(plugin.GetOutputDataSync().IsSyncNeeded());
            plugin.AddElapsedSamples(1);
        }
        EXPECT_TRUE(plugin.GetOutputDataSync().IsSyncNeeded());
        EXPECT_EQ(core->GetSamplingRate(), c.sampleRate);
    }
}

TEST_F(AudioPluginInternals, SetSamplingRateGivesTheBypassManagerATenMillisecondFade) {
    auto& plugin = Make();
    bool reset = false;
    plugin.SetSamplingRate(44100.0, reset);
    EXPECT_EQ(plugin.GetBypassManager().GetSamplingRate(), 44100.0);
    // Ten milliseconds at 44100 Hz are 441 samples, so the fade moves by 1/441 per sample to cover
    // the range from 0 to 1.
    EXPECT_FLOAT_EQ(plugin.GetBypassManager().GetStep(), 1.0f / 441.0f);
    // Setting the rate starts no fade by itself; the position rests at 1.
    EXPECT_FALSE(plugin.GetBypassManager().IsFading());
    EXPECT_EQ(plugin.GetBypassManager().GetPosition(), 1.0f);
}

TEST_F(AudioPluginInternals, ACoreWithItsOwnSyncIsUsedAndAdvancedByItsOwner) {
    SCoreShape shape;
    shape.ownSync = true;
    auto& plugin = Make(shape);
    EXPECT_EQ(&plugin.GetOutputDataSync(), core->ownSync.get());
    // The refresh rate reaches the core's own sync during construction, before any sampling rate
    // is set.
    EXPECT_EQ(core->ownSync->GetRefreshRate(), 50.0);
    bool reset = false;
    plugin.SetSamplingRate(44100.0, reset);
    // Brings the elapsed count to a known 0, so that the check below can show that the 1000
    // samples were not added to the default sync, which is out of use here.
    plugin.GetDefaultOutputDataSync().ResetSync();
    plugin.AddElapsedSamples(1000);
    EXPECT_EQ(plugin.GetDefaultOutputDataSync().GetElapsed(), 0);
}

TEST_F(AudioPluginInternals, SyncPublishesOnlyDirtyCurvesAndSurfaces) {
    SCoreShape shape;
    shape.curves = 3;
    shape.surfaces = 2;
    auto& plugin = Make(shape);
    CCounter curveEvents[3];
    CCounter surfaceEvents[2];
    for (int i = 0; i < 3; ++i)
        plugin.GetCurveFactories().GetItem(i).GetValueChangedEvent().AddListener(curveEvents[i]);
    for (int i = 0; i < 2; ++i)
        plugin.GetSurfaceFactories().GetItem(i).GetValueChangedEvent().AddListener(surfaceEvents[i]);

    core->ChangeCurve(1, 5.0f);
    // The dirty flag decides what is published, not the content: this 9 stays in the core's table,
    // and the factory goes on giving 0 for curve 0.
    core->curves[0].GetTable().SetValue(0, 9.0f); // changed but not marked dirty
    core->ChangeSurface(0, 2.0f);
    plugin.SyncOutputData();

    const int expectedCurveEvents[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(curveEvents[i].count, expectedCurveEvents[i]) << i;
        // The sync clears the flags it has handled, which is why a second sync without new changes
        // sends no more events.
        EXPECT_FALSE(core->curvesDirty.GetAt(i)->IsDirty()) << i;
    }
    // CreateValue hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<const Math::IFunction> published(plugin.GetCurveFactories().GetAt(1)->CreateValue());
    EXPECT_EQ(published->GetValue(0.5f), 5.0f);
    // The factory keeps data of its own, so a reader sees the last published state and not what
    // the core has written since.
    std::unique_ptr<const Math::IFunction> stale(plugin.GetCurveFactories().GetAt(0)->CreateValue());
    EXPECT_EQ(stale->GetValue(0.0f), 0.0f);
    EXPECT_EQ(surfaceEvents[0].count, 1);
    EXPECT_EQ(surfaceEvents[1].count, 0);
    std::unique_ptr<const Math::IBinaryFunction> surface(plugin.GetSurfaceFactories().GetAt(0)->CreateValue());
    EXPECT_EQ(surface->GetValue(0.0f, 0.0f), 2.0f);

    plugin.SyncOutputData(); // nothing dirty any more
    EXPECT_EQ(curveEvents[1].count, 1);
    EXPECT_EQ(surfaceEvents[0].count, 1);
}

// The strings are changed here without any dirty flag being set, so it is the text itself that
// decides. The count for string 1 goes 0, then 1 for the new text, stays 1 when the same text is
// written again, and becomes 2 for the last change.
TEST_F(AudioPluginInternals, SyncNotifiesEachStringChangeOnceAndNothingWhenUnchanged) {
    SCoreShape shape;
    shape.strings = 2;
    auto& plugin = Make(shape);
    CCounter events[2];
    for (int j = 0; j < 2; ++j)
        plugin.GetStringFactories().GetItem(j).GetValueChangedEvent().AddListener(events[j]);

    plugin.SyncOutputData(); // the same texts as at construction
    EXPECT_EQ(events[0].count, 0);
    EXPECT_EQ(events[1].count, 0);

    core->strings.SetValue(1, "-12.0 dB");
    plugin.SyncOutputData();
    EXPECT_EQ(events[0].count, 0);
    EXPECT_EQ(events[1].count, 1);
    // The text comes as a new character array, so it is held as char[] and released with delete[].
    std::unique_ptr<const char[]> text(plugin.GetStringFactories().GetAt(1)->CreateValue());
    EXPECT_STREQ(text.get(), "-12.0 dB");

    plugin.SyncOutputData();
    EXPECT_EQ(events[1].count, 1);
    core->strings.SetValue(1, "-12.0 dB"); // the same text written again is no change
    plugin.SyncOutputData();
    EXPECT_EQ(events[1].count, 1);
    core->strings.SetValue(1, "");
    plugin.SyncOutputData();
    EXPECT_EQ(events[1].count, 2);
}

TEST_F(AudioPluginInternals, SyncAllocatesNothingOnceTheHoldersHaveGrown) {
    SCoreShape shape;
    shape.curves = 12;
    shape.strings = 1;
    shape.curveSamples = 1024;
    auto& plugin = Make(shape);
    CCounter listener;
    plugin.GetCurveFactories().GetItem(0).GetValueChangedEvent().AddListener(listener);
    core->strings.SetValue(0, "a long enough first text");
    for (int i = 0; i < 12; ++i)
        core->ChangeCurve(i, 1.0f);
    // This first round is allowed to allocate. The second round uses curves of the same size and a
    // shorter text, so both fit into what the holders already have.
    plugin.SyncOutputData(); // the holders take the curves' size and the text once

    for (int i = 0; i < 12; ++i)
        core->ChangeCurve(i, 2.0f);
    core->strings.SetValue(0, "shorter");
    // Created after the curves and the text are changed, so that memory taken by those changes is
    // not held against the sync.
    const OrvikTest::CAllocationCounter allocations;
    plugin.SyncOutputData();
    EXPECT_EQ(allocations.Count(), 0);
    // One event from each of the two syncs: the second one really published and did not reach zero
    // allocations by doing nothing.
    EXPECT_EQ(listener.count, 2);
    std::unique_ptr<const Math::IFunction> curve(plugin.GetCurveFactories().GetAt(11)->CreateValue());
    EXPECT_EQ(curve->GetValue(0.25f), 2.0f);
}

TEST_F(AudioPluginInternals, GlobalSettingsReachAnInstanceOnlyWhileItFollowsThem) {
    SCoreShape shape;
    shape.outputParams = 1;
    auto& plugin = Make(shape);
    auto& controller = plugin.GetMIDIController();

    // A list like the global one with item 0 switched on and moved to controller 99.
    auto changedInputs = [&] {
        // Sized like the instance's own list, "Bypass" included, and then filled from the global
        // settings, so that item 0 is the one deliberate difference.
        Audio::Plugin::CMIDICCSettings list(controller.GetInputCCSettings().GetCount());
        Defaults().GetInputCCSettings(list);
        list.GetAt(0)->SetController(99);
        return list;
    };

    // The same list is sent with the flag off and then with it on, so the flag alone explains why
    // controller 99 arrives the second time. The output and automation parts below follow the same
    // pattern.
    plugin.GetMIDIInputDefault().SetValue(false);
    Defaults().SetInputCCSettings(changedInputs());
    EXPECT_NE(controller.GetInputCCSettings().GetAt(0)->GetController(), 99);

    plugin.GetMIDIInputDefault().SetValue(true);
    Defaults().SetInputCCSettings(changedInputs());
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(0)->GetController(), 99);

    Audio::Plugin::CMIDICCSettings outputs(1);
    // One item, to match the single output parameter in the shape above.
    Defaults().GetOutputCCSettings(outputs);
    outputs.GetAt(0)->SetController(77);
    plugin.GetMIDIOutputDefault().SetValue(false);
    Defaults().SetOutputCCSettings(outputs);
    EXPECT_NE(controller.GetOutputCCSettings().GetAt(0)->GetController(), 77);
    plugin.GetMIDIOutputDefault().SetValue(true);
    Defaults().SetOutputCCSettings(outputs);
    EXPECT_EQ(controller.GetOutputCCSettings().GetAt(0)->GetController(), 77);

    Audio::Plugin::CAutomationSettings automation(1);
    Defaults().GetOutputAutomationSettings(automation);
    // Taking the opposite of the current global state guarantees a visible change without relying
    // on what the default is.
    const bool flipped = !automation.GetAt(0)->IsEnabled();
    automation.GetAt(0)->SetEnabled(flipped);
    plugin.GetAutomationOutputDefault().SetValue(false);
    Defaults().SetOutputAutomationSettings(automation);
    EXPECT_NE(controller.GetOutputAutomationSettings().GetAt(0)->IsEnabled(), flipped);
    plugin.GetAutomationOutputDefault().SetValue(true);
    Defaults().SetOutputAutomationSettings(automation);
    EXPECT_EQ(controller.GetOutputAutomationSettings().GetAt(0)->IsEnabled(), flipped);

    bool reset = false;
    // The period needs both rates, so the sampling rate is set first; the new refresh rate then
    // gives 44100 / 25 = 1764 samples. No follow flag stands in the way of the refresh rate.
    plugin.SetSamplingRate(44100.0, reset);
    Defaults().SetOutputRefreshRate(25.0);
    EXPECT_EQ(plugin.GetOutputDataSync().GetRefreshRate(), 25.0);
    EXPECT_EQ(plugin.GetDefaultOutputDataSync().GetPeriod(), 1764);
}

TEST_F(AudioPluginInternals, ConnectHostHandsTheEditorTheWholeRecordAndDisconnectClearsIt) {
    auto* gui = new CTestGUI(&log);
    auto& plugin = Make(SCoreShape(), 50.0, gui);
    // Both adapters live on the stack and the record holds plain pointers to them, so the host has
    // to be disconnected before they go out of scope.
    OrvikTest::CInputParamsAdapter inputs(plugin.GetInputParamsInfo());
    OrvikTest::COutputParamsAdapter outputs(core->GetOutputParamsInfo());
    plugin.ConnectHost(&inputs, &outputs);
    // The editor is given the address of the plug-in's own record, and an ASSERT guards the many
    // checks that build on the connection.
    ASSERT_EQ(gui->connections, &plugin.GetConnections());
    const auto& record = gui->copied;
    EXPECT_EQ(record.GetProductInfo(), &core->GetProductInfo());
    EXPECT_EQ(record.GetProcessInfo(), &core->GetProcessInfo());
    EXPECT_EQ(record.GetInputParams(), &inputs);
    EXPECT_EQ(record.GetOutputParams(), &outputs);
    EXPECT_EQ(record.GetCurveFactories(), &plugin.GetCurveFactories());
    EXPECT_EQ(record.GetStringFactories(), &plugin.GetStringFactories());
    EXPECT_EQ(record.GetSurfaceFactories(), &plugin.GetSurfaceFactories());
    EXPECT_EQ(record.GetPluginModel(), &plugin.GetPluginModel());
    // The cast selects the ISerializable part of the plug-in, because the address of a base object
    // can differ from that of the whole object.
    EXPECT_EQ(record.GetPresetSerializable(), static_cast<Serialization::ISerializable*>(&plugin));
    EXPECT_EQ(record.GetHistoryManager(), &plugin.GetHistoryManager());
    EXPECT_EQ(record.GetMIDIController(), &plugin.GetMIDIController());
    EXPECT_EQ(record.GetDefaultSettings(), &Defaults());
    // The editor gets the very flag objects that the plug-in consults, so a change made in the
    // editor takes effect without being copied back.
    EXPECT_EQ(record.GetUseGlobalInputCCs(), &plugin.GetMIDIInputDefault());
    EXPECT_EQ(record.GetUseGlobalOutputCCs(), &plugin.GetMIDIOutputDefault());
    EXPECT_EQ(record.GetUseGlobalAutomation(), &plugin.GetAutomationOutputDefault());
    EXPECT_EQ(record.GetPresets(), &plugin.GetPresets());
    EXPECT_EQ(record.GetDataPaths(), &m_config->GetDataPaths());

    plugin.DisconnectHost();
    EXPECT_EQ(gui->connections, nullptr);
    Audio::Plugin::CGUIConnections cleared;
    cleared.CopyFrom(&record);
    // Copying from null is how a record is emptied: the pointers read below come back as null.
    cleared.CopyFrom(nullptr);
    EXPECT_EQ(cleared.GetPresets(), nullptr);
    EXPECT_EQ(cleared.GetProductInfo(), nullptr);
}

TEST_F(AudioPluginInternals, ProductInfoIsTheCopyGivenElseTheCores) {
    auto& plugin = Make();
    EXPECT_EQ(&plugin.GetProductInfo(), &core->GetProductInfo());
    const DataModel::Objects::CProductInfo given("Given", "1.91", "(c)", "");
    // Each instance deletes its core, so a second instance needs a core of its own; sharing one
    // would delete it twice.
    auto* other = new CTestCore();
    CAudioPluginInternalsBase withCopy(other, 50.0, nullptr, &given, m_config.get());
    // The instance keeps a copy, so the caller's product info need not outlive the constructor
    // call.
    EXPECT_NE(&withCopy.GetProductInfo(), &given);
    EXPECT_STREQ(withCopy.GetProductInfo().GetName(), "Given");
}

TEST_F(AudioPluginInternals, WithoutAFactoryPresetsFileThePresetsAreTheCoresBuiltInOnes) {
    m_config = std::make_unique<OrvikTest::CTestConfig>(m_folder.Path());
    // Built by hand instead of through Make, because the presets are chosen while the internals
    // are constructed and the core must have its built-in ones before that. The local plug-in
    // takes over this core, and the fixture's internals stay empty.
    core = new CTestCore(SCoreShape(), &log);
    const float values[] = {1.0f, 2.0f, 3.0f};
    const Audio::DSP::CLegacyPreset presets[] = {
        Audio::DSP::CLegacyPreset(Audio::DSP::CParamsValues(3, values), "Soft"),
        Audio::DSP::CLegacyPreset(Audio::DSP::CParamsValues(3, values), "Hard"),
    };
    core->legacyPresets = std::make_shared<Audio::DSP::CLegacyPresets>(2, presets);
    CAudioPluginInternalsBase plugin(core, 50.0, nullptr, nullptr, m_config.get());
    ASSERT_EQ(plugin.GetPresets().GetCount(), 2);
    EXPECT_STREQ(plugin.GetPresets().GetAt(0)->GetName(), "Soft");
    EXPECT_STREQ(plugin.GetPresets().GetAt(1)->GetName(), "Hard");
}

TEST_F(AudioPluginInternals, AFactoryPresetsFileThatLoadsReplacesTheBuiltInPresets) {
    Serialization::CXmlDataObject file("Presets");
    file.WriteInt("PresetCount", 1);
    // The smallest entry this test needs: a name and no parameter values.
    struct CEntry : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream& stream) const override {
            return stream.WriteString("progName", "From File");
        }
    };
    file.WriteObject("Preset0", CEntry());
    // The file must be complete before Make, since the instance looks for it during construction.
    // Entries are named by index from 0, and "PresetCount" says how many there are.
    ASSERT_TRUE(file.SaveFile(PresetsPath().c_str()));
    auto& plugin = Make();
    ASSERT_EQ(plugin.GetPresets().GetCount(), 1);
    EXPECT_STREQ(plugin.GetPresets().GetAt(0)->GetName(), "From File");
    // The name alone could come from any preset list; the cast proves that the list read from the
    // file is in use.
    EXPECT_NE(dynamic_cast<Audio::Plugin::CAudioPluginXMLPresets*>(&plugin.GetPresets()), nullptr);
}

TEST_F(AudioPluginInternals, WithoutAnEditorDestructionDeletesTheCoreAndLetsGoOfTheGlobalSettings) {
    Make();
    // Deletes the instance but leaves m_config alive, so the global settings can still be changed
    // afterwards.
    internals.reset();
    EXPECT_EQ(log, std::vector<std::string>{"core deleted"});
    // The listeners are gone: changing the global settings reaches no deleted instance.
    Defaults().SetOutputRefreshRate(10.0);
    Audio::Plugin::CMIDICCSettings inputs(4);
    // No expectation follows these calls: a listener left behind would be called on a deleted
    // object, and the test passes by getting through them.
    Defaults().SetInputCCSettings(inputs);
}

TEST_F(AudioPluginInternals, WithAnEditorDestructionDisconnectsAndDeletesItBeforeTheCore) {
    auto* gui = new CTestGUI(&log);
    auto& plugin = Make(SCoreShape(), 50.0, gui);
    OrvikTest::CInputParamsAdapter inputs(plugin.GetInputParamsInfo());
    // The output parameters may be null when connecting. DisconnectHost is not called in this
    // test, so the "gui disconnected" entry has to come from the destructor.
    plugin.ConnectHost(&inputs, nullptr);
    internals.reset();
    // The order matters because the connection record points into the core, for example at its
    // product and process info: the editor must let go of the record and be deleted while the core
    // still exists.
    const std::vector<std::string> expected = {"gui connected", "gui disconnected", "gui deleted", "core deleted"};
    EXPECT_EQ(log, expected);
}
