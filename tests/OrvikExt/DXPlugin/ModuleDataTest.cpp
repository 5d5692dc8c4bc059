// The data folder beside the built plug-in module, read by the module's own filters: its files,
// the instance and shared model files, the factory presets, and the exchange of spectra between
// instances through the shared model's tracks.
#include "OrvikExt/DXPlugin/DXPlugTestSupport.h"

#include "Orvik/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Audio/Plugin/PluginExposure.h"
#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/ModelFiles.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Platform/Desktop.h"
#include "PluginsFilters/ProductDefinition.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using namespace Orvik;

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);

// A COM interface released when it goes, so that a failed assertion leaves no filter alive when
// the module unloads.
struct SRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class I> using TReleased = std::unique_ptr<I, SRelease>;

// One filter made by the module's class factory, with the models its internals hold.
class CModuleFilter {
public:
    explicit CModuleFilter(GetClassObjectFunction getClassObject) {
        IClassFactory* factory = nullptr;
        if (getClassObject(PluginsFilters::kPluginFilterClassId, IID_IClassFactory,
                           reinterpret_cast<void**>(&factory)) != S_OK)
            return;
        factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&m_filter));
        factory->Release();
        if (m_filter != nullptr)
            m_filter->QueryInterface(IID_IDXCustomData, reinterpret_cast<void**>(&m_customData));
    }
    ~CModuleFilter() {
        if (m_customData != nullptr)
            m_customData->Release();
        if (m_filter != nullptr)
            m_filter->Release();
    }
    CModuleFilter(const CModuleFilter&) = delete;
    CModuleFilter& operator=(const CModuleFilter&) = delete;

    IBaseFilter* Filter() const { return m_filter; }
    // An interface of the filter; null when it has none.
    template <class I> TReleased<I> Query(REFIID id) const {
        I* found = nullptr;
        if (m_filter == nullptr || FAILED(m_filter->QueryInterface(id, reinterpret_cast<void**>(&found))))
            return nullptr;
        return TReleased<I>(found);
    }
    Audio::Plugin::IAudioPluginModel* Models() const {
        if (m_customData == nullptr)
            return nullptr;
        auto* connections = static_cast<Audio::Plugin::IPluginGUIConnections*>(m_customData->GetGUIConnections());
        return connections != nullptr ? connections->GetPluginModel() : nullptr;
    }
    SkinEngine::ISkinModel* Instance() const { return Models() != nullptr ? Models()->GetModel() : nullptr; }
    SkinEngine::ISkinModel* Shared() const { return Models() != nullptr ? Models()->GetSharedModel() : nullptr; }

    // Runs `work` on the model thread, which owns both models, and waits for it.
    void OnModelThread(const std::function<void()>& work) const {
        OrvikTest::CFunctionCommand command(work);
        ASSERT_NE(nullptr, Instance());
        ASSERT_TRUE(Instance()->GetThreadInvoker()->InvokeSync(&command, false));
    }

private:
    IBaseFilter* m_filter = nullptr;
    IDXCustomData* m_customData = nullptr;
};

// Streams a 1 kHz tone through one filter in the in-process graph, stereo at 44.1 kHz.
class CToneGraph {
public:
    explicit CToneGraph(IBaseFilter* filter) {
        const WAVEFORMATEX format = Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, kRate, 16);
        m_graph = new Platform::CInProcessGraph();
        m_graph->NonDelegatingAddRef();
        m_source =
            new Platform::CGraphSourceFilter(Platform::MakeAudioMediaType(format), OrvikTest::CToneWriter::kBlockBytes);
        auto* sink = new Platform::CGraphSinkFilter();
        m_graph->AddFilter(m_source, u"Source");
        m_graph->AddFilter(filter, u"Analyzer");
        m_graph->AddFilter(sink, u"Sink");
        filter->FindPin(u"Input", &m_input);
        filter->FindPin(u"Output", &m_output);
        m_running =
            m_input != nullptr && m_output != nullptr && m_graph->Connect(m_source->OutputPin(), m_input) == S_OK &&
            m_graph->Connect(m_output, sink->InputPin()) == S_OK && m_graph->Pause() == S_OK && m_graph->Run() == S_OK;
    }
    ~CToneGraph() {
        m_graph->Stop();
        if (m_input != nullptr)
            m_input->Release();
        if (m_output != nullptr)
            m_output->Release();
        m_graph->NonDelegatingRelease();
    }
    CToneGraph(const CToneGraph&) = delete;
    CToneGraph& operator=(const CToneGraph&) = delete;

    bool IsRunning() const { return m_running; }
    // A quarter of a second more of the tone, one block of 1024 frames at a time.
    bool Deliver() { return m_tone.Deliver(*m_source, 11 * OrvikTest::CToneWriter::kBlockFrames, 0.5) == S_OK; }

private:
    static constexpr int kRate = 44100;

    Platform::CInProcessGraph* m_graph = nullptr;
    Platform::CGraphSourceFilter* m_source = nullptr; // held by the graph
    IPin* m_input = nullptr;
    IPin* m_output = nullptr;
    bool m_running = false;
    OrvikTest::CToneWriter m_tone{1000.0, kRate};
};

// Counts the changes of one model object, notified on the model thread, and lets the test wait for
// the next one.
class CChangeCounter : public virtual Core::ICommand {
public:
    void Execute() override {
        const std::lock_guard lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }
    int Count() {
        const std::lock_guard lock(m_mutex);
        return m_count;
    }
    // True once the count is above `seen`; false after ten seconds without such a change.
    bool WaitBeyond(int seen) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_count > seen; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

// The frequency where `curve` is highest between 20 Hz and 20 kHz, over log-spaced points, and
// its value there.
std::pair<float, float> PeakOf(const SkinEngine::IConstCurve& curve) {
    const Math::IFunction& function = curve.GetValue();
    std::pair<float, float> peak = {0.0f, -1000.0f};
    for (int i = 0; i <= 1000; ++i) {
        const float frequency = 20.0f * std::pow(1000.0f, static_cast<float>(i) / 1000.0f);
        const float value = function.GetValue(frequency);
        if (value > peak.second)
            peak = {frequency, value};
    }
    return peak;
}

class ModuleData : public testing::Test {
protected:
    void SetUp() override {
        m_module = dlopen(ORVIK_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_module) << dlerror();
        m_getClassObject = reinterpret_cast<GetClassObjectFunction>(dlsym(m_module, "DllGetClassObject"));
        ASSERT_NE(nullptr, m_getClassObject);
    }
    void TearDown() override {
        if (m_module != nullptr)
            dlclose(m_module);
    }
    std::unique_ptr<CModuleFilter> Make() const { return std::make_unique<CModuleFilter>(m_getClassObject); }

    OrvikTest::CDXPlugEnvironment m_environment;
    void* m_module = nullptr;
    GetClassObjectFunction m_getClassObject = nullptr;
};

// The ids a dictionary holds, sorted.
std::vector<std::string> Ids(const SkinEngine::ISkinDynamicObjectsDictionary& objects) {
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdsIterator());
    std::vector<std::string> sorted;
    for (ids->First(); !ids->IsDone(); ids->Next())
        sorted.emplace_back(ids->GetCurrent());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The path of a file of the data folder beside the module.
std::string DataFile(const char* name) {
    char* folder = nullptr;
    Audio::Plugin::GetPluginDataFolder(ORVIK_PLUGIN_MODULE, folder);
    const std::string path = std::string(folder) + "/" + name;
    delete[] folder;
    return path;
}

} // namespace

// What the editor's menu and the internals look for; the Legal folder holds the product's licence
// and the notices of the libraries the module uses.
TEST(ModuleDataFiles, AreBesideTheModule) {
    for (const char* name : {"Model/model.model", "Model/shared.model", "Presets/factory.presets", "Legal/License.txt",
                             "Legal/Third-Party Notices.txt"})
        EXPECT_EQ(0, access(DataFile(name).c_str(), R_OK)) << name;
}

// Both files of the module's data folder read through the plug-in's own path, over a filter of
// the product made in this process, with no error and no warning: an error would fail every skin
// that names their objects. Only the send slot is exported to skins, and the shared tracks
// once, by the shared model.
TEST(ModuleModelFiles, ReadWithoutAnyMessage) {
    OrvikTest::CDXPlugEnvironment environment;
    OrvikTest::THeld<OrvikExt::DXPlugin::CDXPlug> filter(OrvikTest::NewFilter());
    ASSERT_NE(nullptr, filter.Get());
    OrvikTest::CManualTimerProvider timers;
    OrvikTest::CQueueInvoker invoker;
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinModel shared(&timers, &invoker, &log);
    EXPECT_TRUE(SkinEngine::ReadModelFile(DataFile("Model/shared.model").c_str(), shared, &log));
    SkinEngine::CSkinModel model(&timers, &invoker, &log);
    EXPECT_TRUE(Audio::Plugin::ReadPluginModelFile(DataFile("Model/model.model").c_str(), model,
                                                   filter->GetInternals().GetConnections(), &log, nullptr, nullptr,
                                                   &shared));
    // Progress notes only; the one tag skipped is the root, which the first pass has no handler for.
    for (const auto& message : log.GetMessages()) {
        const std::string text = message.text.GetText();
        EXPECT_EQ(Core::IMessageLog::kInformation, message.type) << text;
        if (text.find("unknown tag") != std::string::npos) {
            EXPECT_EQ("Skipping 'MODEL': unknown tag", text);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"track1", "track2", "track3", "track4"}), Ids(*shared.GetExposedObjects()));
    EXPECT_EQ(std::vector<std::string>{"send_slot"}, Ids(*model.GetExposedObjects()));
    EXPECT_EQ(std::vector<std::string>{"send_slot"}, Ids(*model.GetPersistentObjects()));
    EXPECT_STREQ("track", model.GetId());
}

// A model file whose reading logs an error leaves the instance without that model.
TEST_F(ModuleData, BothModelFilesLoadWithTheirObjects) {
    const auto filter = Make();
    ASSERT_NE(nullptr, filter->Filter());
    ASSERT_NE(nullptr, filter->Instance()) << "Model/model.model";
    ASSERT_NE(nullptr, filter->Shared()) << "Model/shared.model";
    EXPECT_STREQ("track", filter->Instance()->GetId());
    EXPECT_STREQ("shared", filter->Shared()->GetId());
    filter->OnModelThread([&] {
        SkinEngine::ISkinDynamicObjectsDictionary& objects = *filter->Instance()->GetObjects();
        const SkinEngine::IConstParam* slot = objects.FindReadOnlyParam("send_slot");
        ASSERT_NE(nullptr, slot);
        EXPECT_EQ(0.0f, slot->GetValue());
        EXPECT_NE(nullptr, objects.FindReadOnlyParam("send1.enabled"));
        EXPECT_NE(nullptr, objects.FindCurve("shared.track4"));
        EXPECT_NE(nullptr, filter->Instance()->GetExposedObjects()->GetObject("send_slot"));
        for (const char* track : {"track1", "track2", "track3", "track4"})
            EXPECT_NE(nullptr, filter->Shared()->GetExposedObjects()->GetObject(track)) << track;
    });
}

// The factory presets file, read by the module's filters: every preset's name in order and every
// parameter as it reads back after the preset is chosen. The values start elsewhere, so that each
// one is seen to come from the preset; a file that does not load lists no preset at all.
TEST_F(ModuleData, FactoryPresetsSetEveryParameter) {
    const auto& presets = OrvikTest::kFactoryPresets;
    const auto filter = Make();
    const auto list = filter->Query<IStaticFilterPreset>(IID_IStaticFilterPreset);
    const auto params = filter->Query<IMediaParams>(IID_IMediaParams);
    ASSERT_TRUE(list != nullptr && params != nullptr);
    int count = 0;
    ASSERT_EQ(S_OK, list->GetPresetCount(&count));
    ASSERT_EQ(static_cast<int>(std::size(presets)), count) << "Presets/factory.presets";
    for (int index = 0; index < count; ++index) {
        const auto& preset = presets[index];
        SCOPED_TRACE(index);
        WCHAR name[64] = {};
        ASSERT_EQ(S_OK, list->GetPresetName(index, name, 64));
        const std::string expected = preset.name; // plain ASCII
        EXPECT_EQ(std::u16string(expected.begin(), expected.end()), std::u16string(name));

        // Bypass on and every parameter at an end of its range away from the preset's value.
        ASSERT_EQ(S_OK, params->SetParam(0, 1));
        ASSERT_TRUE(OrvikTest::SetParamsAwayFrom(*filter->Filter(), preset.values));

        ASSERT_EQ(S_OK, list->SelectPreset(index));
        MP_DATA value = -1;
        ASSERT_EQ(S_OK, params->GetParam(0, &value));
        EXPECT_EQ(0.0f, value) << "Bypass";
        for (DWORD param = 1; param <= 12; ++param) {
            ASSERT_EQ(S_OK, params->GetParam(param, &value));
            EXPECT_EQ(preset.values[param - 1], value) << "param " << param;
        }
    }
}

namespace {

const char* const kTracks[] = {"track1", "track2", "track3", "track4"};

// Follows the changes of one curve of a filter's models, from its construction to its destruction,
// which must come before the filter's.
class CCurveWatch : public CChangeCounter {
public:
    // Track `index` (0 to 3) of the shared model, or the filter's own average spectrum for -1.
    CCurveWatch(const CModuleFilter& filter, int index) : m_filter(filter) {
        m_filter.OnModelThread([&] {
            SkinEngine::ISkinModel& model = index < 0 ? *filter.Instance() : *filter.Shared();
            m_curve = model.GetObjects()->FindReadOnlyCurve(index < 0 ? "dsp.output_curve8" : kTracks[index]);
            if (m_curve != nullptr)
                m_curve->GetValueChangedEvent().AddListener(this);
        });
    }
    ~CCurveWatch() override {
        if (m_curve != nullptr)
            m_filter.OnModelThread([&] { m_curve->GetValueChangedEvent().RemoveListener(this); });
    }
    CCurveWatch(const CCurveWatch&) = delete;
    CCurveWatch& operator=(const CCurveWatch&) = delete;

    // The peak of the curve, read on the model thread.
    std::pair<float, float> Peak() const {
        std::pair<float, float> peak;
        m_filter.OnModelThread([&] { peak = PeakOf(*m_curve); });
        return peak;
    }

private:
    const CModuleFilter& m_filter;
    SkinEngine::IConstCurve* m_curve = nullptr;
};

void SetSlot(const CModuleFilter& filter, float slot) {
    filter.OnModelThread([&] { filter.Instance()->GetObjects()->FindParam("send_slot")->SetValue(slot); });
}

float Read(const CModuleFilter& filter, const char* id) {
    float value = -1.0f;
    filter.OnModelThread([&] { value = filter.Instance()->GetObjects()->FindReadOnlyParam(id)->GetValue(); });
    return value;
}

// Streams the tone until `track` shows its peak at 1 kHz; the peak's frequency.
float StreamUntilPeak(CToneGraph& graph, CCurveWatch& track) {
    std::pair<float, float> peak;
    for (int round = 0; round < 40; ++round) {
        const int seen = track.Count();
        EXPECT_TRUE(graph.Deliver());
        if (!track.WaitBeyond(seen))
            break;
        peak = track.Peak();
        if (std::abs(peak.first - 1000.0f) < 100.0f && peak.second > -60.0f)
            break;
    }
    return peak.first;
}

// Streams more of the tone and waits until the filter's model has received the spectrum and the
// model thread has run whatever that set off.
void StreamOnce(CToneGraph& graph, CCurveWatch& spectrum, const CModuleFilter& filter) {
    const int seen = spectrum.Count();
    ASSERT_TRUE(graph.Deliver());
    ASSERT_TRUE(spectrum.WaitBeyond(seen));
    filter.OnModelThread([] {});
}

} // namespace

// Each choice of the slot enables the link to its own track and no other; Off enables none.
TEST_F(ModuleData, EachSlotEnablesOnlyItsOwnLink) {
    const auto filter = Make();
    ASSERT_NE(nullptr, filter->Instance());
    const char* const links[] = {"send1.enabled", "send2.enabled", "send3.enabled", "send4.enabled"};
    for (int slot : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(slot);
        SetSlot(*filter, static_cast<float>(slot));
        EXPECT_EQ(static_cast<float>(slot), Read(*filter, "send_slot"));
        for (int link = 1; link <= 4; ++link)
            EXPECT_EQ(link == slot ? 1.0f : 0.0f, Read(*filter, links[link - 1])) << links[link - 1];
    }
}

// Two instances show each other's spectra: the instance whose slot is 1 sends its average spectrum
// to track 1, which the other sees; back at Off, or in a third instance that never chose a slot,
// nothing more reaches any track.
TEST_F(ModuleData, AnInstanceSendsToTheTrackOfItsSlotOnly) {
    const auto a = Make();
    const auto b = Make();
    ASSERT_TRUE(a->Instance() != nullptr && b->Instance() != nullptr);
    ASSERT_EQ(a->Shared(), b->Shared()) << "one shared model for the process";
    CCurveWatch track1(*b, 0), track2(*b, 1), track3(*b, 2), track4(*b, 3);
    CCurveWatch* const others[] = {&track2, &track3, &track4};
    CCurveWatch spectrumOfA(*a, -1);

    SetSlot(*a, 1);
    EXPECT_EQ(1.0f, Read(*a, "send1.enabled"));
    EXPECT_EQ(0.0f, Read(*a, "send2.enabled"));
    EXPECT_GE(track1.Count(), 1) << "a link enabled transfers at once";
    CToneGraph graphOfA(a->Filter());
    ASSERT_TRUE(graphOfA.IsRunning());
    EXPECT_NEAR(1000.0f, StreamUntilPeak(graphOfA, track1), 100.0f);
    b->OnModelThread([&] {
        // B's own model holds the same curve under the exported name.
        SkinEngine::IConstCurve* exported = b->Instance()->GetObjects()->FindReadOnlyCurve("shared.track1");
        ASSERT_NE(nullptr, exported);
        EXPECT_EQ(b->Shared()->GetObjects()->FindReadOnlyCurve("track1"), exported);
    });
    for (CCurveWatch* other : others)
        EXPECT_EQ(0, other->Count());

    // Off: A's spectrum still changes, track 1 no more.
    SetSlot(*a, 0);
    EXPECT_EQ(0.0f, Read(*a, "send1.enabled"));
    const int sentToTrack1 = track1.Count();
    StreamOnce(graphOfA, spectrumOfA, *a);
    EXPECT_EQ(sentToTrack1, track1.Count());

    // A third instance at Off, loaded and streamed meanwhile, writes into no track.
    const auto c = Make();
    ASSERT_NE(nullptr, c->Instance());
    EXPECT_EQ(a->Shared(), c->Shared());
    CCurveWatch spectrumOfC(*c, -1);
    CToneGraph graphOfC(c->Filter());
    ASSERT_TRUE(graphOfC.IsRunning());
    StreamOnce(graphOfC, spectrumOfC, *c);
    EXPECT_EQ(sentToTrack1, track1.Count());
    for (CCurveWatch* other : others)
        EXPECT_EQ(0, other->Count());
}

// The slot is part of the instance's state: the host's state saved with slot 2 and restored sends
// to track 2 at once, and a factory preset, which has no model state, puts the slot back to Off.
TEST_F(ModuleData, TheSlotFollowsTheHostStateAndFactoryPresetsResetIt) {
    const auto a = Make();
    ASSERT_NE(nullptr, a->Instance());
    CCurveWatch track2(*a, 1);
    SetSlot(*a, 2);
    std::vector<BYTE> state;
    ASSERT_EQ(S_OK, OrvikTest::SaveState(*a->Filter(), state));

    SetSlot(*a, 3);
    EXPECT_EQ(0.0f, Read(*a, "send2.enabled"));
    const int sent = track2.Count();
    EXPECT_EQ(S_OK, OrvikTest::LoadState(*a->Filter(), state));
    EXPECT_EQ(2.0f, Read(*a, "send_slot"));
    EXPECT_EQ(1.0f, Read(*a, "send2.enabled"));
    EXPECT_EQ(0.0f, Read(*a, "send3.enabled"));
    EXPECT_GT(track2.Count(), sent) << "the restored slot sends without a further change";

    const auto presets = a->Query<IStaticFilterPreset>(IID_IStaticFilterPreset);
    ASSERT_NE(nullptr, presets);
    ASSERT_EQ(S_OK, presets->SelectPreset(1));
    EXPECT_EQ(0.0f, Read(*a, "send_slot"));
    for (const char* link : {"send1.enabled", "send2.enabled", "send3.enabled", "send4.enabled"})
        EXPECT_EQ(0.0f, Read(*a, link)) << link;
}

// The shared model lives while an instance holds it: the tracks keep what was sent while any
// instance remains, and once the last one has gone the next instance reads the model afresh.
TEST_F(ModuleData, TheSharedModelLivesAsLongAsItsInstances) {
    auto a = Make();
    auto b = Make();
    ASSERT_TRUE(a->Shared() != nullptr && a->Shared() == b->Shared());
    {
        CCurveWatch track1(*b, 0);
        SetSlot(*a, 1);
        CToneGraph graph(a->Filter());
        ASSERT_TRUE(graph.IsRunning());
        ASSERT_NEAR(1000.0f, StreamUntilPeak(graph, track1), 100.0f);
    }
    a.reset();
    {
        CCurveWatch track1(*b, 0);
        EXPECT_NEAR(1000.0f, track1.Peak().first, 100.0f) << "kept while B holds the model";
    }
    b.reset();
    const auto fresh = Make();
    ASSERT_NE(nullptr, fresh->Shared());
    CCurveWatch track1(*fresh, 0);
    const std::pair<float, float> peak = track1.Peak();
    EXPECT_EQ(-120.0f, peak.second) << "read again: the constant curve at the Y default";
}
