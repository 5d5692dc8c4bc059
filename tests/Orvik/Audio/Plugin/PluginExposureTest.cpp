// Tests of the plug-in's exposure to skin models: the predefined variables, the objects made for an
// exposure and a record, their names and descriptions, pausing, MIDI settings changed on other
// threads, the listeners and the two-pass reading of a model file. Real skin models on a manual
// timer provider, the record of real internals around a test core.
#include "InternalsTestSupport.h"

#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Audio/Plugin/PluginExposure.h"
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/SkinEngine/ModelFiles.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/SkinEngine/SkinModelExposure.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik;
using Orvik::Audio::Plugin::CAudioPluginInternalsBase;
using Orvik::Audio::Plugin::CGUIConnections;
using Orvik::Audio::Plugin::ExposePluginObjects;
using Orvik::SkinEngine::CSkinModel;
using Orvik::SkinEngine::CSkinModelExposure;
using OrvikTest::CEventCounter;
using OrvikTest::SCallCounter;

namespace {

const char* const kProductName = "Quendra's Sondrel Dodod";

// Every id registered in a model, sorted.
std::vector<std::string> Ids(const SkinEngine::ISkinModel& model) {
    // The iterator is made for the caller, who owns it. It gives the ids in an order the tests do
    // not rely on: sorting lets them compare whole lists and use binary_search.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(model.GetObjects()->CreateIdsIterator());
    std::vector<std::string> sorted;
    for (ids->First(); !ids->IsDone(); ids->Next())
        sorted.emplace_back(ids->GetCurrent());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The text a description's formatter gives a value.
std::string TextOf(const DataModel::Objects::IConstParamInfo& info, float value) {
    return OrvikTest::FormatWith(info.GetValueToText(), value);
}

// An instance of a core with 3 input params (the second a trigger), 2 output values, 2 output
// curves and 1 output string, connected to host adapters; its record, and skin models made over it
// on the test thread with hand-driven timers.
class PluginExposure : public ::testing::Test {
protected:
    // m_config takes its path from m_folder, so m_folder has to be declared before it.
    PluginExposure() : m_config(m_folder.Path()) {
        OrvikTest::SCoreShape shape;
        shape.params = 3;
        // The index counts the core's own params from 0. The plug-in puts its bypass switch first,
        // so core param 1 shows up as dsp.input2.
        shape.triggerParam = 1;
        shape.outputParams = 2;
        shape.curves = 2;
        shape.strings = 1;
        core = new OrvikTest::CTestCore(shape);
        const DataModel::Objects::CProductInfo product(kProductName, "1.91", "", "");
        internals = std::make_unique<CAudioPluginInternalsBase>(core, 50.0, nullptr, &product, &m_config);
        inputs = std::make_unique<OrvikTest::CInputParamsAdapter>(internals->GetInputParamsInfo());
        outputs = std::make_unique<OrvikTest::COutputParamsAdapter>(core->GetOutputParamsInfo());
        // The record is copied after the host is connected, so that it holds the connections as
        // they stand then; the fixture does not refresh it later.
        internals->ConnectHost(inputs.get(), outputs.get());
        record.CopyFrom(&internals->GetConnections());
    }
    // Members would go after this body, so the model has to be reset by hand ahead of the
    // internals. The host adapters are still alive while the internals go, because they are
    // destroyed as members afterwards.
    ~PluginExposure() override {
        model.reset(); // before the sources its proxies follow
        internals.reset();
    }

    // A new model with the objects of `names` (every object without names) of `from`.
    SkinEngine::ISkinModel& Expose(std::optional<std::vector<std::string>> names,
                                   const Audio::Plugin::IPluginGUIConnections* from = nullptr) {
        model.reset();
        model = std::make_unique<CSkinModel>(&timers, &invoker, nullptr);
        // An empty list of names is not the same as none: it passes an exposure that names
        // nothing, while nullopt passes null, which asks for every object. The exposure lives only
        // for the length of this call.
        CSkinModelExposure exposure;
        if (names) {
            for (const std::string& name : *names)
                exposure.Expose(name.c_str());
        }
        ExposePluginObjects(from != nullptr ? *from : record, *model, names ? &exposure : nullptr, &p, &q, &r, &s);
        return *model;
    }

    SkinEngine::IParam& Param(const char* id) {
        // A missing id fails the test here but still gives a usable object, so the caller can go
        // on without a null check. A model must have been made first.
        SkinEngine::IParam* param = model->GetObjects()->FindParam(id);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? *param : *model->GetNotFoundParam();
    }
    SkinEngine::IConstParam& ReadOnlyParam(const char* id) {
        SkinEngine::IConstParam* param = model->GetObjects()->FindReadOnlyParam(id);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? *param : *model->GetNotFoundParam();
    }
    void ResetListeners() { p.count = q.count = r.count = s.count = 0; }

    OrvikTest::CTemporaryFolder m_folder;
    OrvikTest::CTestConfig m_config;
    OrvikTest::CTestCore* core; // owned by the internals
    std::unique_ptr<CAudioPluginInternalsBase> internals;
    std::unique_ptr<OrvikTest::CInputParamsAdapter> inputs;
    std::unique_ptr<OrvikTest::COutputParamsAdapter> outputs;
    CGUIConnections record;
    OrvikTest::CManualTimerProvider timers;
    OrvikTest::CQueueInvoker invoker;
    SCallCounter p, q, r, s;
    std::unique_ptr<CSkinModel> model;
};

} // namespace

TEST_F(PluginExposure, DefinesTheSkinConstantsOfWhatTheRecordHolds) {
    struct SCase {
        const char* what;
        bool processInfo;
        bool productInfo;
        std::vector<std::pair<const char*, const char*>> expected; // value null: not defined
    };
    // Each row after the first takes away one source, which must remove that source's names and no
    // others. A count of 0 is still defined, as the text "0"; only a missing source leaves a name
    // undefined.
    const SCase cases[] = {
        {"everything",
         true,
         true,
         {{"PLUGIN_AUDIO_INPUTS_COUNT", "2"}, {"PLUGIN_AUDIO_OUTPUTS_COUNT", "0"}, {"PLUGIN_NAME", kProductName}}},
        {"no process info",
         false,
         true,
         {{"PLUGIN_AUDIO_INPUTS_COUNT", nullptr},
          {"PLUGIN_AUDIO_OUTPUTS_COUNT", nullptr},
          {"PLUGIN_NAME", kProductName}}},
        {"no product info",
         true,
         false,
         {{"PLUGIN_AUDIO_INPUTS_COUNT", "2"}, {"PLUGIN_AUDIO_OUTPUTS_COUNT", "0"}, {"PLUGIN_NAME", nullptr}}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        CGUIConnections partial;
        partial.CopyFrom(&record);
        if (!test.processInfo)
            partial.processInfo = nullptr;
        if (!test.productInfo)
            partial.productInfo = nullptr;
        Containers::CNamedAttributes variables;
        Audio::Plugin::DefineSkinConstants(partial, variables);
        for (const auto& [name, value] : test.expected) {
            const char* defined = variables.GetAttribute(name);
            if (value == nullptr) {
                EXPECT_EQ(defined, nullptr) << name;
            } else {
                EXPECT_STREQ(defined, value) << name;
            }
        }
    }
}

TEST_F(PluginExposure, MakesTheObjectsTheExposureNamesForTheRecord) {
    // A row gives either the full id list in `exactly`, or samples in `present` and `absent` where
    // the full list would be long. The full lists must be written in sorted order, as Ids returns
    // them.
    struct SCase {
        const char* what;
        std::optional<std::vector<std::string>> exposed; // none: no exposure
        bool midi;
        std::optional<std::vector<std::string>> exactly; // every id of the model
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Naming a derived object does not register the object it derives from: dsp.input1.paused
    // comes without dsp.input1. Asking for one axis description of a curve brings both, and
    // midi.last_message comes unasked. The counts set the upper ends: bypass plus 3 params gives
    // dsp.input0 to dsp.input3, so dsp.input4 is absent.
    const std::vector<SCase> cases = {
        {"only dsp.input1",
         std::vector<std::string>{"dsp.input1"},
         true,
         std::vector<std::string>{"dsp.input1", "midi.last_message"},
         {},
         {}},
        {"only the pause switch of dsp.input1",
         std::vector<std::string>{"dsp.input1.paused"},
         true,
         std::vector<std::string>{"dsp.input1.paused", "midi.last_message"},
         {},
         {}},
        {"derived names of an output and a MIDI field",
         std::vector<std::string>{"dsp.output1.max", "midi.output0.cc.info", "dsp.output_curve0.x_info"},
         true,
         std::vector<std::string>{"dsp.output1.max", "dsp.output_curve0.x_info", "dsp.output_curve0.y_info",
                                  "midi.last_message", "midi.output0.cc.info"},
         {},
         {}},
        {"no exposure",
         std::nullopt,
         true,
         std::nullopt,
         {"dsp.input0",
          "dsp.input0.info",
          "dsp.input0.default",
          "dsp.input3",
          "dsp.input0.paused",
          "dsp.input3.paused.info",
          "dsp.output0",
          "dsp.output1",
          "dsp.output1.paused",
          "dsp.output_curve1",
          "dsp.output_curve1.x_info",
          "dsp.output_curve1.paused",
          "dsp.output_string0",
          "dsp.output_string0.paused",
          "midi.last_message",
          "midi.last_message.channel",
          "midi.last_message.cc",
          "midi.last_message.cc.default",
          "midi.input0.channel",
          "midi.input3.cc",
          "midi.input3.min",
          "midi.input3.max",
          "midi.input3.enabled",
          "midi.input3.enabled.info",
          "midi.output0.channel",
          "midi.output1.enabled",
          "midi.output1.max.default"},
         {"dsp.input4", "dsp.input0.min", "dsp.output2", "dsp.output_curve2", "dsp.output_string1",
          "dsp.output_surface0", "midi.input4.cc", "midi.output2.cc", "midi.input0.curve"}},
        {"no exposure and no MIDI controller",
         std::nullopt,
         false,
         std::nullopt,
         {"dsp.input3", "dsp.output1.paused"},
         {"midi.last_message", "midi.last_message.channel", "midi.input0.channel", "midi.input3.cc",
          "midi.output0.enabled"}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        CGUIConnections from;
        // Only this row's copy loses its controller. Without one even midi.last_message is not
        // made, though it comes unasked with each of the exposures above.
        from.CopyFrom(&record);
        if (!test.midi)
            from.midiController = nullptr;
        const std::vector<std::string> ids = Ids(Expose(test.exposed, &from));
        if (test.exactly) {
            EXPECT_EQ(ids, *test.exactly);
        }
        for (const std::string& id : test.present)
            EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), id)) << id;
        for (const std::string& id : test.absent)
            EXPECT_FALSE(std::binary_search(ids.begin(), ids.end(), id)) << id;
    }
}

TEST_F(PluginExposure, NamesAndDescribesEveryParam) {
    // `type` is the number GetType returns. `sample` matters only in rows with a text, so the
    // others leave it at 0.
    struct SCase {
        const char* id;
        const char* name;
        int type;
        float min;
        float max;
        float defaultValue;
        float sample;     // a value whose text is checked
        const char* text; // null: not checked
    };
    // The names of the MIDI fields are built from the param's name, so P2 gives "P2 CC". The min
    // and max fields take over the param's type, range and default: for P2 both default to 2.5,
    // not to -2 and 12. A setting's channel runs from 0, that of the last message from 1.
    // Whole-number fields round for display, so 2.6 is shown as 3.
    const SCase cases[] = {
        {"dsp.input0", "Bypass", 0, 0.0f, 1.0f, 0.0f, 1.0f, "On"},
        {"dsp.input1", "P0", 2, 0.0f, 10.0f, 0.5f, 2.5f, "2.50"},
        {"dsp.input2", "P1", 3, 0.0f, 1.0f, 0.0f, 0.0f, nullptr},
        {"dsp.input3", "P2", 2, -2.0f, 12.0f, 2.5f, 0.0f, nullptr},
        {"dsp.output1", "O1", 2, 0.0f, 1.0f, 0.0f, 0.0f, nullptr},
        {"dsp.input3.paused", "dsp.input3.paused", 0, 0.0f, 1.0f, 0.0f, 0.0f, nullptr},
        {"dsp.output_curve0.paused", "dsp.output_curve0.paused", 0, 0.0f, 1.0f, 0.0f, 0.0f, nullptr},
        {"midi.input0.channel", "Bypass Channel", 1, 0.0f, 16.0f, 0.0f, 2.6f, "3"},
        {"midi.input3.cc", "P2 CC", 1, 0.0f, 127.0f, 65.0f, 64.0f, "64"},
        {"midi.input3.enabled", "P2 Enabled", 0, 0.0f, 1.0f, 0.0f, 0.0f, "Off"},
        {"midi.input3.enabled", "P2 Enabled", 0, 0.0f, 1.0f, 0.0f, 1.0f, "On"},
        {"midi.input3.min", "P2 min", 2, -2.0f, 12.0f, 2.5f, 2.5f, "2.50"},
        {"midi.input3.max", "P2 max", 2, -2.0f, 12.0f, 2.5f, 2.5f, "2.50"},
        {"midi.input0.max", "Bypass max", 0, 0.0f, 1.0f, 0.0f, 1.0f, "On"},
        {"midi.output1.channel", "O1 Channel", 1, 0.0f, 16.0f, 0.0f, 0.0f, nullptr},
        {"midi.last_message.channel", "Channel", 1, 1.0f, 16.0f, 1.0f, 0.0f, nullptr},
        {"midi.last_message.cc", "CC", 1, 0.0f, 127.0f, 0.0f, 0.0f, nullptr},
    };
    Expose(std::nullopt);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.id);
        const DataModel::Objects::IConstParamInfo& info = ReadOnlyParam(test.id).GetInfo();
        EXPECT_STREQ(info.GetName(), test.name);
        EXPECT_EQ(info.GetType(), test.type);
        EXPECT_EQ(info.GetMin(), test.min);
        EXPECT_EQ(info.GetMax(), test.max);
        EXPECT_EQ(info.GetDefault(), test.defaultValue);
        if (test.text != nullptr) {
            EXPECT_EQ(TextOf(info, test.sample), test.text);
        }
    }
    // The MIDI numbers are shown through a value formatter of their own.
    EXPECT_NE(dynamic_cast<const DataModel::Objects::CParamValueToText*>(
                  &ReadOnlyParam("midi.input1.cc").GetInfo().GetValueToText()),
              nullptr);
}

// Output surfaces have names of their own: a core with a string and a surface gets both, the surface
// here only with the description objects and the pause switch its names ask for.
TEST_F(PluginExposure, OutputSurfacesAndStringsHaveNamesOfTheirOwn) {
    OrvikTest::SCoreShape shape;
    shape.strings = 1;
    shape.surfaces = 1;
    auto* other = new OrvikTest::CTestCore(shape);
    CAudioPluginInternalsBase plugin(other, 50.0, nullptr, nullptr, &m_config);
    OrvikTest::CInputParamsAdapter hostInputs(plugin.GetInputParamsInfo());
    // No output adapter is connected: the host side of the outputs may be null.
    plugin.ConnectHost(&hostInputs, nullptr);
    {
        // The inner block ends the model's life before the host is disconnected and the plug-in
        // goes, as its objects follow sources of the plug-in.
        CSkinModel surfaces(&timers, &invoker, nullptr);
        CSkinModelExposure exposure;
        // One axis description brings the other two with it, so x_info and y_info are expected
        // below although only z_info is named. The surface itself is not named and must not
        // appear.
        exposure.Expose("dsp.output_surface0.z_info");
        exposure.Expose("dsp.output_surface0.paused");
        exposure.Expose("dsp.output_string0");
        ExposePluginObjects(plugin.GetConnections(), surfaces, &exposure, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Ids(surfaces), (std::vector<std::string>{"dsp.output_string0", "dsp.output_surface0.paused",
                                                           "dsp.output_surface0.x_info", "dsp.output_surface0.y_info",
                                                           "dsp.output_surface0.z_info", "midi.last_message"}));
    }
    // hostInputs is declared after the plug-in and so is destroyed before it. Disconnecting first
    // keeps the plug-in from holding an adapter that is gone.
    plugin.DisconnectHost();
}

// A proxy referred to only through its pause switch is not registered, yet lives as long as the
// model: the switch and the listeners built over it keep working.
TEST_F(PluginExposure, APauseSwitchAloneKeepsItsProxyAndPausesIt) {
    Expose(std::vector<std::string>{"dsp.input1.paused"});
    SkinEngine::IParam& paused = Param("dsp.input1.paused");
    EXPECT_EQ(paused.GetValue(), 0.0f);

    inputs->Param(1).SetValue(3.0f);
    timers.TickAll();
    EXPECT_EQ(p.count, 1);

    // Pausing is a write of 1 to the switch. The input moves on to 4 meanwhile, but the tick does
    // not report it.
    paused.SetValue(1.0f);
    EXPECT_EQ(paused.GetValue(), 1.0f);
    inputs->Param(1).SetValue(4.0f);
    timers.TickAll();
    EXPECT_EQ(p.count, 1);

    // No new change is made here: the tick after resuming delivers the one missed during the
    // pause, taking the count from 1 to 2.
    paused.SetValue(0.0f);
    timers.TickAll();
    EXPECT_EQ(p.count, 2);
}

TEST_F(PluginExposure, PausingAnOutputStopsItsRefreshUntilItResumes) {
    Expose(std::nullopt);
    CEventCounter refreshes(ReadOnlyParam("dsp.output0").GetValueChangedEvent());
    outputs->Param(0).SetValue(0.5f);
    timers.TickAll();
    EXPECT_EQ(refreshes.count, 1);

    Param("dsp.output0.paused").SetValue(1.0f);
    outputs->Param(0).SetValue(0.75f);
    // Two ticks are made, to show that the pause lasts and does not merely skip one refresh.
    timers.TickAll();
    timers.TickAll();
    EXPECT_EQ(refreshes.count, 1);

    Param("dsp.output0.paused").SetValue(0.0f);
    timers.TickAll();
    EXPECT_EQ(refreshes.count, 2);
    EXPECT_EQ(ReadOnlyParam("dsp.output0").GetValue(), 0.75f);
}

TEST_F(PluginExposure, AMIDISettingChangedOnAnotherThreadArrivesAtTheNextTick) {
    Expose(std::nullopt);
    SkinEngine::IParam& channel = Param("midi.input1.channel");
    CEventCounter changes(channel.GetValueChangedEvent());
    Audio::Plugin::IMIDICCSetting* setting = internals->GetMIDIController().GetInputCCSettings().GetAt(1);
    // The thread is joined at once, so the setting has changed for certain when the count is read.
    // The 0 after it thus means that the event waits for the tick, not that the write was late.
    std::thread([setting] { setting->SetChannel(5); }).join();
    EXPECT_EQ(changes.count, 0);
    timers.TickAll();
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(channel.GetValue(), 5.0f);

    // An edit through the model reaches the setting at once.
    Param("midi.input1.enabled").SetValue(1.0f);
    EXPECT_TRUE(setting->IsEnabled());
}

TEST_F(PluginExposure, ListenersFollowTheInputsAndTheMIDISettingsOfTheirSide) {
    Expose(std::nullopt);
    inputs->Param(1).SetValue(3.0f); // dsp.input1, a float param
    timers.TickAll();
    EXPECT_EQ((std::vector<int>{p.count, q.count, r.count, s.count}), (std::vector<int>{1, 1, 0, 0}));

    ResetListeners();
    inputs->Param(2).SetValue(1.0f); // dsp.input2, the trigger: not followed by q
    timers.TickAll();
    EXPECT_EQ((std::vector<int>{p.count, q.count, r.count, s.count}), (std::vector<int>{1, 0, 0, 0}));

    // A setting's change reaches the params of its four value fields (not the switch).
    ResetListeners();
    // Only the controller number changes, yet the count is 4 and not 1: channel, cc, min and max
    // each report it.
    internals->GetMIDIController().GetInputCCSettings().GetAt(2)->SetController(12);
    timers.TickAll();
    EXPECT_EQ((std::vector<int>{p.count, q.count, r.count, s.count}), (std::vector<int>{4, 4, 4, 0}));

    // A change of the switch is a change of the setting too: all five params of it.
    ResetListeners();
    // This is an output setting, so the third count stays at 0 and the fourth moves, the reverse
    // of the input setting above. The switch itself joins the four value fields, which makes five.
    internals->GetMIDIController().GetOutputCCSettings().GetAt(0)->SetEnabled(true);
    timers.TickAll();
    EXPECT_EQ((std::vector<int>{p.count, q.count, r.count, s.count}), (std::vector<int>{5, 5, 0, 5}));

    // The model takes every listener with it.
    ResetListeners();
    model.reset();
    // The input and the setting outlive the model and are still changed here. A listener left
    // behind on either would show up in the counts or reach a destroyed object.
    inputs->Param(1).SetValue(4.0f);
    internals->GetMIDIController().GetInputCCSettings().GetAt(2)->SetController(13);
    timers.TickAll();
    EXPECT_EQ((std::vector<int>{p.count, q.count, r.count, s.count}), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(PluginExposure, TheLastMessageIsRelayedOnTheModelsTimer) {
    Expose(std::vector<std::string>{"midi.last_message.cc"});
    SkinEngine::IConstParam& controller = ReadOnlyParam("midi.last_message.cc");
    CEventCounter changes(controller.GetValueChangedEvent());
    Audio::Plugin::CMIDICCMessage received;
    received.SetChannel(3);
    received.SetController(21);
    received.SetValue(100);
    // The write is made on the test thread and the event still waits for the tick, so the delay
    // does not depend on which thread wrote.
    internals->GetMIDIController().GetLastMessage().Set(received, true);
    EXPECT_EQ(controller.GetValue(), 21.0f); // read from the message itself
    EXPECT_EQ(changes.count, 0);
    timers.TickAll();
    EXPECT_EQ(changes.count, 1);
}

// Every listener of a fully exposed model is released while its event still exists, even while
// other threads keep changing the MIDI settings and the last message under it.
TEST_F(PluginExposure, AFullyExposedModelGoesWhileWritersChangeTheMIDIState) {
    Audio::Plugin::CMIDIController& controller = internals->GetMIDIController();
    for (int round = 0; round < 3; ++round) {
        Expose(std::nullopt);
        std::atomic<bool> stop{false};
        OrvikTest::CCountSignal changes;
        std::thread settingsWriter([&] {
            // The remainders keep each index and value in range: 4 input settings (bypass and 3
            // params), 2 output settings, channels 0 to 15. Input setting 0 gets channels 0, 4, 8
            // and 12 in turn, so its writes are real changes.
            for (int i = 0; !stop.load(); ++i) {
                controller.GetInputCCSettings().GetAt(i % 4)->SetChannel(i % 16);
                controller.GetOutputCCSettings().GetAt(i % 2)->SetEnabled(i % 2 == 0);
                changes.Notify();
            }
        });
        std::thread messageWriter([&] {
            Audio::Plugin::CMIDICCMessage received;
            for (int i = 0; !stop.load(); ++i) {
                received.SetController(i % 128);
                controller.GetLastMessage().Set(received, true);
            }
        });
        // Waits until the settings writer has shown progress, so the model is ticked and destroyed
        // while writing is under way rather than before it began.
        ASSERT_TRUE(changes.WaitFor(10));
        timers.TickAll();
        // The reset has to come before the stop: the point is that listeners are removed while the
        // writers may be notifying them.
        model.reset();
        // Both loops run until this flag is set, so it must precede the joins, and the joins must
        // precede the end of the round, when the captured flag and signal go.
        stop.store(true);
        settingsWriter.join();
        messageWriter.join();
    }
}

// ---- Model files

namespace {

class PluginModelFile : public PluginExposure {
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned. A
    // name used again overwrites the earlier file.
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = m_folder.File(name);
        std::ofstream(path) << text;
        return path;
    }
    // Reads `text` as the plug-in's model file into a new model, with the shared model when given.
    bool Read(const std::string& text, SkinEngine::ISkinModel* shared = nullptr) {
        model.reset();
        model = std::make_unique<CSkinModel>(&timers, &invoker, &log);
        return Audio::Plugin::ReadPluginModelFile(WriteFile("model.model", text).c_str(), *model, record, &log, &p, &q,
                                                  shared);
    }

    CoreUtilities::CMemMessageLog log;
};

} // namespace

TEST_F(PluginModelFile, IsReadInTwoPassesWithThePluginsAndTheSharedModelsObjectsBetween) {
    // This model is a local, so it goes before the fixture's destructor runs. That is why the test
    // resets the other model by hand at its end.
    CSkinModel shared(&timers, &invoker, &log);
    ASSERT_TRUE(SkinEngine::ReadModelFile(
        WriteFile("shared.model", "<MODEL id=\"shared\"><PARAM id=\"gain\" max=\"10\" default=\"2\" exposed=\"true\"/>"
                                  "<PARAM id=\"unused\" exposed=\"true\"/></MODEL>")
            .c_str(),
        shared, &log));

    // The file names dsp.input1 and shared.gain in its links only. The first pass collects such
    // names, the objects are added to the model, and the second pass can then resolve the links.
    ASSERT_TRUE(Read("<MODEL refresh_time_ms=\"100\">"
                     "<PARAM id=\"copy\" min=\"-1\" max=\"11\"/><PARAM id=\"gain\" max=\"10\"/>"
                     "<PARAM_LINK from=\"dsp.input1\" to=\"copy\"/><PARAM_LINK from=\"shared.gain\" to=\"gain\"/>"
                     "</MODEL>",
                     &shared));
    EXPECT_EQ(log.CountMessages(Core::IMessageLog::kError), 0);
    const std::vector<std::string> ids = Ids(*model);
    // The objects of the shared model appear under the prefix "shared.", so its gain and the
    // file's own gain do not clash.
    for (const char* id : {"copy", "gain", "dsp.input1", "midi.last_message", "shared.gain"})
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), id)) << id;
    // shared.unused is exposed by the shared model but not referred to by the file, and being
    // exposed there is not enough.
    for (const char* id : {"dsp.input0", "dsp.input2", "shared.unused", "midi.input1.cc"})
        EXPECT_FALSE(std::binary_search(ids.begin(), ids.end(), id)) << id;
    EXPECT_EQ(model->GetObjects()->GetObject("shared.gain"), shared.GetObjects()->GetObject("gain"));

    // The link over the plug-in's input follows it on the model's timer.
    inputs->Param(1).SetValue(7.0f);
    timers.TickAll();
    // The link passes the value as it is: 7 in the input's range 0 to 10 stays 7 in the range -1
    // to 11, where scaling between the ranges would give 7.4.
    EXPECT_EQ(ReadOnlyParam("copy").GetValue(), 7.0f);
    EXPECT_EQ(p.count, 1);

    // The model's refresh time reached the last message's proxy.
    auto* refresh = static_cast<Core::IRefreshTime*>(
        model->GetObjects()->GetObject("midi.last_message")->GetInterface(Core::IRefreshTime::InterfaceId));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->GetRefreshTime(), 100);
    model.reset(); // before the shared model whose objects it holds
}

TEST_F(PluginModelFile, AFailedFirstPassExposesNothingAndTheResultIsThatOfTheSecondPass) {
    // Text that is not a model fails in the first pass, before the plug-in's objects are made, so
    // even midi.last_message is missing.
    EXPECT_FALSE(Read("not a model file"));
    EXPECT_TRUE(Ids(*model).empty());

    // The first pass succeeds and the plug-in's objects are made; the second fails on the link.
    EXPECT_FALSE(Read("<MODEL><PARAM_LINK from=\"dsp.input1\" to=\"nothing\"/></MODEL>"));
    // A failed second pass does not take back what was added before it: dsp.input1 stays in the
    // model although the result is false.
    const std::vector<std::string> ids = Ids(*model);
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), "dsp.input1"));
}
