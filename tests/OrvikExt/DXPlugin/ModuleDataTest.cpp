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

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace Orvik;

namespace {

constexpr CLSID kFilterClassId = {0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);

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
