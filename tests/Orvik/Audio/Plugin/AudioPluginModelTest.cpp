// Tests of the plug-in's models through real instances: the shared model held by two instances
// through the cache, model files that log errors (and a later instance that tries again), the
// model thread's life, the relayed persistent events, and the "model" object of the preset
// document.
#include "InternalsTestSupport.h"

#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Audio/Plugin/PluginTestSupport.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Orvik/SkinEngine/ModelExport.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/System/ThreadInvokerSerializer.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik;
using Orvik::Audio::Plugin::CAudioPluginInternalsBase;
using Orvik::Audio::Plugin::CAudioPluginModel;
using Orvik::Audio::Plugin::CModelThreadHolder;
using Orvik::Audio::Plugin::GetSharedModelCacheSize;
using Orvik::Audio::Plugin::GetSharedModelUseCount;
using OrvikTest::CTestCore;
using OrvikTest::SCoreShape;

namespace {

const char* const kSharedModel = "<MODEL id=\"shared\">"
                                 "<PARAM id=\"gain\" max=\"10\" default=\"2\" exposed=\"true\" persistent=\"true\"/>"
                                 "<PARAM id=\"private\" max=\"10\"/>"
                                 "</MODEL>";

// An instance model with a level of its own.
const char* const kInstanceModel = "<MODEL>"
                                   "<PARAM id=\"level\" min=\"-1\" max=\"11\" default=\"3\" persistent=\"true\"/>"
                                   "</MODEL>";

// An instance model that follows the shared gain (and fails without the shared model).
const char* const kInstanceModelOverShared = "<MODEL>"
                                             "<PARAM id=\"mirror\" max=\"10\"/>"
                                             "<PARAM_LINK from=\"shared.gain\" to=\"mirror\"/>"
                                             "</MODEL>";

// One plug-in instance over a test core, connected to host adapters of its own; the internals
// disconnect and go before the adapters they lend to the models.
struct SInstance {
    SInstance(OrvikTest::CTestConfig& config, Audio::Plugin::IPluginGUI* gui = nullptr,
              const SCoreShape& shape = SCoreShape()) {
        core = new CTestCore(shape);
        internals = std::make_unique<CAudioPluginInternalsBase>(core, 50.0, gui, nullptr, &config);
        inputs = std::make_unique<OrvikTest::CInputParamsAdapter>(internals->GetInputParamsInfo());
        outputs = std::make_unique<OrvikTest::COutputParamsAdapter>(core->GetOutputParamsInfo());
        internals->ConnectHost(inputs.get(), outputs.get());
    }
    ~SInstance() { internals.reset(); }
    SInstance(const SInstance&) = delete;
    SInstance& operator=(const SInstance&) = delete;

    CAudioPluginModel& Model() { return internals->GetPluginModel(); }
    SkinEngine::ISkinModel* Instance() { return Model().GetModel(); }
    SkinEngine::ISkinModel* Shared() { return Model().GetSharedModel(); }

    // A param of a model, read on the model thread.
    float Read(SkinEngine::ISkinModel& model, const char* id) {
        float value = -1000.0f;
        OnModelThread([&] {
            if (auto* param = model.GetObjects()->FindReadOnlyParam(id))
                value = param->GetValue();
        });
        return value;
    }
    void Write(SkinEngine::ISkinModel& model, const char* id, float value) {
        OnModelThread([&] { model.GetObjects()->FindParam(id)->SetValue(value); });
    }
    template <class Work> void OnModelThread(Work work) {
        ASSERT_TRUE(Model().GetModelThread()->InvokeSync(new OrvikTest::CFunctionCommand(work), true));
    }

    CTestCore* core;
    std::unique_ptr<CAudioPluginInternalsBase> internals;
    std::unique_ptr<OrvikTest::CInputParamsAdapter> inputs;
    std::unique_ptr<OrvikTest::COutputParamsAdapter> outputs;
};

class AudioPluginModel : public ::testing::Test {
protected:
    AudioPluginModel() : m_config(m_folder.Path()) { std::filesystem::create_directory(m_folder.File("Model")); }
    ~AudioPluginModel() override {
        // Every test leaves the process as it found it: no model thread, nothing cached.
        EXPECT_EQ(CModelThreadHolder::PeekInstance(), nullptr);
        EXPECT_EQ(GetSharedModelCacheSize(), 0);
    }

    std::string ModelPath() const { return m_folder.File("Model/model.model"); }
    std::string SharedPath() const { return m_folder.File("Model/shared.model"); }
    static void Write(const std::string& path, const std::string& text) {
        std::filesystem::remove_all(path);
        std::ofstream(path) << text;
    }
    std::unique_ptr<SInstance> Make(Audio::Plugin::IPluginGUI* gui = nullptr) {
        return std::make_unique<SInstance>(m_config, gui);
    }

    OrvikTest::CTemporaryFolder m_folder;
    OrvikTest::CTestConfig m_config;
};

// What a "model" object of the preset document holds, as recorded.
std::vector<std::string> ModelObject(const CAudioPluginInternalsBase& internals) {
    OrvikTest::CRecordingStream stream;
    internals.Serialize(stream);
    const auto begin = std::find(stream.entries.begin(), stream.entries.end(), "model{");
    std::vector<std::string> object;
    int depth = 0;
    for (auto entry = begin; entry != stream.entries.end(); ++entry) {
        object.push_back(*entry);
        depth += entry->back() == '{' ? 1 : (*entry == "}" ? -1 : 0);
        if (depth == 0)
            break;
    }
    return object;
}

} // namespace

TEST_F(AudioPluginModel, TwoInstancesHoldOneSharedModelThroughTheCache) {
    Write(SharedPath(), kSharedModel);
    Write(ModelPath(), kInstanceModelOverShared);
    auto first = Make();
    ASSERT_NE(first->Shared(), nullptr);
    EXPECT_EQ(GetSharedModelUseCount(SharedPath().c_str()), 1);
    auto second = Make();
    EXPECT_EQ(second->Shared(), first->Shared());
    EXPECT_EQ(GetSharedModelUseCount(SharedPath().c_str()), 2);
    EXPECT_EQ(GetSharedModelCacheSize(), 1);

    // Each instance model holds the shared gain itself under the shared model's id.
    SkinEngine::ISkinModel& shared = *first->Shared();
    for (SInstance* instance : {first.get(), second.get()}) {
        ASSERT_NE(instance->Instance(), nullptr);
        EXPECT_EQ(instance->Instance()->GetObjects()->GetObject("shared.gain"), shared.GetObjects()->GetObject("gain"));
        EXPECT_EQ(instance->Instance()->GetObjects()->GetObject("shared.private"), nullptr); // not exposed
    }
    // What one instance writes into the shared model, the other one's model sees.
    first->Write(shared, "gain", 6.0f);
    EXPECT_EQ(second->Read(*second->Instance(), "mirror"), 6.0f);

    first.reset();
    EXPECT_EQ(GetSharedModelUseCount(SharedPath().c_str()), 1);
    EXPECT_EQ(second->Read(*second->Shared(), "gain"), 6.0f);
    second.reset();
    EXPECT_EQ(GetSharedModelCacheSize(), 0);
}

TEST_F(AudioPluginModel, TheModelThreadRunsTheModelsAndEndsWithItsLastHolder) {
    Write(SharedPath(), kSharedModel);
    auto first = Make();
    System::CMessageLoopThread* thread = CModelThreadHolder::PeekInstance();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(first->Model().GetModelThread(), thread);
    // The shared model's timers and invoker are the model thread's.
    EXPECT_EQ(first->Shared()->GetThreadInvoker(), thread);
    EXPECT_EQ(first->Shared()->GetTimerProvider(), &thread->GetTimerSerializer());

    std::filesystem::remove(SharedPath());
    auto withoutFiles = Make();
    first.reset();
    EXPECT_EQ(CModelThreadHolder::PeekInstance(), nullptr);
    withoutFiles.reset();

    Write(SharedPath(), kSharedModel);
    auto again = Make();
    EXPECT_NE(CModelThreadHolder::PeekInstance(), nullptr);
    EXPECT_TRUE(again->Model().HasModelThread());
}

TEST_F(AudioPluginModel, AnInstanceWithoutModelFilesNeverStartsTheModelThread) {
    auto instance = Make();
    EXPECT_EQ(instance->Instance(), nullptr);
    EXPECT_EQ(instance->Shared(), nullptr);
    EXPECT_FALSE(instance->Model().HasModelThread());
    EXPECT_EQ(CModelThreadHolder::PeekInstance(), nullptr);
    // Saving and restoring such an instance does not start it either.
    EXPECT_EQ(ModelObject(*instance->internals), (std::vector<std::string>{"model{", "}"}));
    Serialization::CMemDataObject empty;
    instance->internals->DeSerialize(empty);
    EXPECT_FALSE(instance->Model().HasModelThread());
}

// A model file that is damaged or refers to what does not exist gives no model; the errors go to
// the load's own log. A later instance reads the file again and takes the fixed one.
TEST_F(AudioPluginModel, AModelFileThatLogsAnErrorGivesNoModelAndALaterInstanceTriesAgain) {
    struct SBadFile {
        const char* what;
        std::string content; // empty with `directory`
        bool directory = false;
        bool instanceOnly = false;
    };
    std::string deep;
    for (int i = 0; i < 1100; ++i)
        deep += "<MODEL>";
    const std::vector<SBadFile> cases = {
        {"not XML", "this is not a model"},
        {"empty", ""},
        {"truncated", "<MODEL id=\"shared\"><PARAM id=\"gain\" exposed=\"true\"/"},
        {"another root", "<SKIN><PARAM id=\"gain\" exposed=\"true\"/></SKIN>"},
        {"an incomplete link", "<MODEL><PARAM id=\"gain\" exposed=\"true\"/><PARAM_LINK from=\"gain\"/></MODEL>"},
        {"duplicate ids", "<MODEL><PARAM id=\"gain\" exposed=\"true\"/><PARAM id=\"gain\" exposed=\"true\"/></MODEL>"},
        {"deep nesting", deep},
        {"a directory", "", true},
        {"a missing input", "<MODEL><PARAM id=\"x\"/><PARAM_LINK from=\"dsp.input99\" to=\"x\"/></MODEL>", false, true},
        {"a malformed MIDI name", "<MODEL><PARAM id=\"x\"/><PARAM_LINK from=\"midi.input-1.cc\" to=\"x\"/></MODEL>",
         false, true},
    };
    for (const bool shared : {true, false}) {
        for (const SBadFile& bad : cases) {
            if (shared && bad.instanceOnly)
                continue;
            SCOPED_TRACE(std::string(shared ? "shared.model: " : "model.model: ") + bad.what);
            const std::string path = shared ? SharedPath() : ModelPath();
            if (bad.directory) {
                std::filesystem::remove_all(path);
                std::filesystem::create_directory(path);
            } else {
                Write(path, bad.content);
            }
            {
                auto instance = Make();
                EXPECT_EQ(shared ? instance->Shared() : instance->Instance(), nullptr);
                EXPECT_EQ(GetSharedModelCacheSize(), 0);
                if (!bad.directory) {
                    std::ifstream file(path);
                    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bad.content); // nothing written
                }
            }
            EXPECT_EQ(CModelThreadHolder::PeekInstance(), nullptr);

            Write(path, shared ? kSharedModel : "<MODEL><PARAM id=\"level\" persistent=\"true\"/></MODEL>");
            auto fixed = Make();
            EXPECT_NE(shared ? fixed->Shared() : fixed->Instance(), nullptr);
            fixed.reset();
            std::filesystem::remove_all(path);
        }
    }
}

TEST_F(AudioPluginModel, LoadingTheModelAgainReplacesItAndRelaysOnlyTheNewOne) {
    Write(ModelPath(), kInstanceModel);
    auto instance = Make();
    ASSERT_NE(instance->Instance(), nullptr);
    OrvikTest::CEventCounter changes(instance->Model().GetPersistentChangedEvent());

    instance->Model().LoadModel();
    SkinEngine::ISkinModel* reloaded = instance->Instance();
    ASSERT_NE(reloaded, nullptr);
    instance->Write(*reloaded, "level", 5.0f);
    EXPECT_EQ(changes.count, 1);

    instance->Model().UnloadModel();
    EXPECT_EQ(instance->Instance(), nullptr);
}

TEST_F(AudioPluginModel, PersistentChangesOfEitherModelReachTheInstanceEvents) {
    Write(SharedPath(), kSharedModel);
    Write(ModelPath(), kInstanceModel);
    auto instance = Make();
    ASSERT_NE(instance->Instance(), nullptr);
    ASSERT_NE(instance->Shared(), nullptr);
    OrvikTest::CEventCounter changes(instance->Model().GetPersistentChangedEvent());
    OrvikTest::CEventCounter notifying(instance->Model().GetNotifyingPersistentChangedEvent());

    instance->Write(*instance->Instance(), "level", 5.0f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(notifying.count, 1);
    instance->Write(*instance->Shared(), "gain", 4.0f);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(notifying.count, 2);
}

TEST_F(AudioPluginModel, TheModelStateIsKeptUnderTheModelsIdInThePresetDocument) {
    for (const auto& [attributes, key] : {std::pair<std::string, std::string>{"", "model"},
                                          std::pair<std::string, std::string>{" id=\"mine\"", "mine"}}) {
        Write(ModelPath(), "<MODEL" + attributes + "><PARAM id=\"level\" max=\"10\" persistent=\"true\"/></MODEL>");
        auto instance = Make();
        const std::vector<std::string> object = ModelObject(*instance->internals);
        ASSERT_GE(object.size(), 3u);
        EXPECT_EQ(object[1], key + "{");
        EXPECT_EQ(object[2], "state{");
    }
}

TEST_F(AudioPluginModel, APersistentValueTravelsThroughThePresetDocumentToAFreshInstance) {
    Write(ModelPath(), kInstanceModel);
    Serialization::CXmlDataObject document("Preset");
    {
        auto saved = Make();
        saved->Write(*saved->Instance(), "level", 8.0f);
        ASSERT_TRUE(saved->internals->Serialize(document));
    }
    auto restored = Make();
    EXPECT_EQ(restored->Read(*restored->Instance(), "level"), 3.0f);
    restored->internals->DeSerialize(document);
    EXPECT_EQ(restored->Read(*restored->Instance(), "level"), 8.0f);

    // A document without the model's state resets it; one whose state is damaged restores nothing.
    Serialization::CXmlDataObject damaged("Preset");
    struct CDamagedModel : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream& stream) const override {
            struct CDamagedState : Serialization::ISerialize {
                bool Serialize(Serialization::IWriteDataStream& inner) const override {
                    return inner.WriteString("state", "not a state");
                }
            };
            return stream.WriteObject("model", CDamagedState());
        }
    };
    damaged.WriteObject("model", CDamagedModel());
    restored->internals->DeSerialize(damaged);
    EXPECT_EQ(restored->Read(*restored->Instance(), "level"), 8.0f);

    Serialization::CMemDataObject empty;
    restored->internals->DeSerialize(empty);
    EXPECT_EQ(restored->Read(*restored->Instance(), "level"), 3.0f);
}

// An element the model language does not know is skipped with an information message, as in skins
// (a file written for a later engine still loads); only errors reject a model file.
TEST_F(AudioPluginModel, AnUnknownElementIsSkippedAndTheModelLoads) {
    Write(ModelPath(),
          "<MODEL><KNOB id=\"k\"/><PARAM id=\"level\" max=\"10\" default=\"2\" persistent=\"true\"/></MODEL>");
    auto instance = Make();
    ASSERT_NE(instance->Instance(), nullptr);
    EXPECT_EQ(instance->Read(*instance->Instance(), "level"), 2.0f);
    EXPECT_EQ(instance->Instance()->GetObjects()->GetObject("k"), nullptr);
}

namespace {

// An editor whose skin model, on the test thread, holds multi-thread proxies of the instance's
// and the shared model's exposed objects, as the real editor's skin does. Letting go of the
// connections destroys the skin model, whose proxies leave their sources on the model thread.
class CSkinEditor : public OrvikTest::CTestGUI {
public:
    CSkinEditor() { invoker.Start(); }

    void SetConnections(const Audio::Plugin::IPluginGUIConnections* connections) override {
        CTestGUI::SetConnections(connections);
        if (connections == nullptr)
            skin.reset();
    }
    void OpenSkin() {
        Audio::Plugin::IAudioPluginModel* plugin = copied.GetPluginModel();
        skin = std::make_unique<SkinEngine::CSkinModel>(&timers, &invoker, nullptr);
        EXPECT_TRUE(SkinEngine::ExportModelObjectsThroughProxies(*skin, *plugin->GetModel(), nullptr));
        EXPECT_TRUE(SkinEngine::ExportModelObjectsThroughProxies(*skin, *plugin->GetSharedModel(), nullptr));
    }

    OrvikTest::CManualTimerProvider timers;
    OrvikTest::CQueueInvoker direct; // synchronous calls on the editor's own thread
    System::CThreadInvokerSerializer invoker{&direct, &timers};
    std::unique_ptr<SkinEngine::CSkinModel> skin;
};

} // namespace

TEST_F(AudioPluginModel, TheEditorsSkinLetsGoOfTheModelsBeforeTheyAreUnloadedWhileAWriterChangesThem) {
    Write(SharedPath(), kSharedModel);
    Write(ModelPath(), "<MODEL id=\"inst\"><PARAM id=\"level\" max=\"10\" exposed=\"true\"/></MODEL>");
    auto* editor = new CSkinEditor();
    auto instance = std::make_unique<SInstance>(m_config, editor);
    ASSERT_NE(instance->Instance(), nullptr);
    ASSERT_NE(instance->Shared(), nullptr);
    editor->OpenSkin();
    SkinEngine::IConstParam* seenGain = editor->skin->GetObjects()->FindReadOnlyParam("shared.gain");
    ASSERT_NE(seenGain, nullptr);
    OrvikTest::SCallCounter gainChanges; // never taken off: the skin goes first
    seenGain->GetValueChangedEvent().AddListener(&gainChanges);
    ASSERT_NE(editor->skin->GetObjects()->FindReadOnlyParam("inst.level"), nullptr);

    // A writer of its own holds the model thread and keeps changing both models' objects on it,
    // finding them anew each time: after the unload there is nothing left to change.
    CAudioPluginModel* plugin = &instance->Model();
    CModelThreadHolder writerHolder;
    System::CMessageLoopThread* thread = writerHolder.GetInstance();
    std::atomic<bool> stop{false};
    OrvikTest::CCountSignal writes;
    std::thread writer([&] {
        for (int round = 1; !stop.load(); ++round) {
            const float value = static_cast<float>(round % 10);
            thread->InvokeSync(new OrvikTest::CFunctionCommand([plugin, value] {
                                   if (SkinEngine::ISkinModel* own = plugin->GetModel())
                                       own->GetObjects()->FindParam("level")->SetValue(value);
                                   if (SkinEngine::ISkinModel* shared = plugin->GetSharedModel())
                                       shared->GetObjects()->FindParam("gain")->SetValue(value);
                               }),
                               true);
            writes.Notify();
        }
    });
    // The changes reach the skin in the editor's batches once the model thread's proxies have
    // ticked, every 50 ms of real time: a few writes may all fall before the first tick.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gainChanges.count == 0 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(writes.WaitFor(writes.Count() + 1));
        editor->invoker.Execute();
    }
    EXPECT_GT(gainChanges.count, 0);

    const int before = writes.Count();
    instance->internals->DisconnectHost();
    EXPECT_EQ(editor->skin, nullptr);
    EXPECT_EQ(instance->Instance(), nullptr);
    EXPECT_EQ(instance->Shared(), nullptr);
    ASSERT_TRUE(writes.WaitFor(before + 3)); // the writer goes on over the unloaded models
    stop.store(true);
    writer.join();
    instance.reset();
}
