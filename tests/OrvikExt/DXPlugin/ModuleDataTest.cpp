// The data folder beside the built plug-in module, read by the module's own filters: the instance
// and shared model files and the exchange of spectra between instances through the shared tracks.
#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Platform/Desktop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace Orvik;

namespace {

constexpr CLSID kFilterClassId = {0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};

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
        if (getClassObject(kFilterClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK)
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

class ModuleData : public testing::Test {
protected:
    void SetUp() override {
        setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1);
        setenv("ORVIK_APPDATA_DIR", m_folder.Path().c_str(), 1);
        m_module = dlopen(ORVIK_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_module) << dlerror();
        m_getClassObject = reinterpret_cast<GetClassObjectFunction>(dlsym(m_module, "DllGetClassObject"));
        ASSERT_NE(nullptr, m_getClassObject);
    }
    void TearDown() override {
        if (m_module != nullptr)
            dlclose(m_module);
        unsetenv("ORVIK_REGISTRY_DIR");
        unsetenv("ORVIK_APPDATA_DIR");
    }
    std::unique_ptr<CModuleFilter> Make() const { return std::make_unique<CModuleFilter>(m_getClassObject); }

    OrvikTest::CTemporaryFolder m_folder;
    void* m_module = nullptr;
    GetClassObjectFunction m_getClassObject = nullptr;
};

} // namespace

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
    using Values = std::array<float, 12>; // Precision ... Stereo Mode, in the parameters' own units
    const Values defaults = {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
    const auto with = [&](std::initializer_list<std::pair<int, float>> changes) {
        Values values = defaults;
        for (const auto& [index, value] : changes)
            values[static_cast<std::size_t>(index)] = value;
        return values;
    };
    const struct {
        const char16_t* name;
        Values values;
    } presets[] = {
        {u"Default", defaults},
        {u"Fast Response", with({{0, 4}, {1, 200}, {3, 100}, {4, 20}})},
        {u"High Resolution", with({{0, 8}, {1, 50}, {3, 1000}})},
        {u"Mix Reference", with({{0, 7}, {3, 2000}, {4, 6}, {7, 3}})},
        {u"Mid-Side", with({{11, 2}})},
        {u"Mono Sum", with({{11, 1}})},
    };
    const auto filter = Make();
    const auto list = filter->Query<IStaticFilterPreset>(IID_IStaticFilterPreset);
    const auto params = filter->Query<IMediaParams>(IID_IMediaParams);
    const auto infos = filter->Query<IMediaParamInfo>(IID_IMediaParamInfo);
    ASSERT_TRUE(list != nullptr && params != nullptr && infos != nullptr);
    int count = 0;
    ASSERT_EQ(S_OK, list->GetPresetCount(&count));
    ASSERT_EQ(static_cast<int>(std::size(presets)), count) << "Presets/factory.presets";
    for (int index = 0; index < count; ++index) {
        const auto& preset = presets[index];
        SCOPED_TRACE(index);
        WCHAR name[64] = {};
        ASSERT_EQ(S_OK, list->GetPresetName(index, name, 64));
        EXPECT_EQ(std::u16string(preset.name), std::u16string(name));

        // Bypass on and every parameter at an end of its range away from the preset's value.
        ASSERT_EQ(S_OK, params->SetParam(0, 1));
        for (DWORD param = 1; param <= 12; ++param) {
            MP_PARAMINFO info{};
            ASSERT_EQ(S_OK, infos->GetParamInfo(param, &info));
            const float target = preset.values[param - 1];
            ASSERT_TRUE(info.mpdMinValue <= target && target <= info.mpdMaxValue) << "param " << param;
            params->SetParam(param, target == info.mpdMaxValue ? info.mpdMinValue : info.mpdMaxValue);
        }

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
