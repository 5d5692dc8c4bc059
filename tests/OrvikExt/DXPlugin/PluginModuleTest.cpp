// The built plug-in module as a host uses it: loaded with dlopen, registered into a temporary
// registry, its filter made through its class factory, connected in the in-process graph and
// streamed through, then released, unregistered and unloaded.
#include "OrvikExt/DXPlugin/DXPlugTestSupport.h"

#include "Platform/Desktop.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Drives the module through its exported entry points and the COM interfaces obtained from them.
// The fixture points the registry and application data at a temporary folder, loads the module and
// looks up the entry points; the tests then create the filter or its property page through a class
// factory. Each reference taken has to be given back, because DllCanUnloadNow is used to prove
// that nothing in the module is still alive. The streaming test depends on its order: register,
// connect, run, stop, release, then unregister.
constexpr CLSID kFilterClassId = {0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};
// The same id appears as text in the registry check of the streaming test, so the two must be
// changed together.
constexpr CLSID kPageClassId = {0x6B19336F, 0x6818, 0x4EC0, {0xA5, 0x65, 0x08, 0x54, 0xF0, 0xF2, 0x55, 0xE0}};

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using ModuleFunction = HRESULT (*)();

// Reads a text value below HKEY_CLASSES_ROOT. A null name reads the key's default value, and a
// missing key or value gives nullopt, which the tests use to check that unregistering removed it.
std::optional<std::string> TextValue(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char text[4096];
    DWORD bytes = sizeof text;
    const LONG error = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &bytes);
    // Closed before the result is looked at, so the key is released on failure as well.
    RegCloseKey(key);
    return error == ERROR_SUCCESS ? std::optional<std::string>(text) : std::nullopt;
}

// Returns the pin with the reference that IBaseFilter::FindPin added, so the caller must release
// it. Gives null when there is no pin of that name.
IPin* FindPin(IBaseFilter* filter, const WCHAR* name) {
    IPin* pin = nullptr;
    return SUCCEEDED(filter->FindPin(name, &pin)) ? pin : nullptr;
}

// Loads the module afresh for each test and unloads it afterwards. The folder is a member, so it
// outlives TearDown and still exists while the module is being unloaded.
class PluginModuleTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before dlopen, so that code running while the module loads already sees the
        // temporary folder.
        setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1);
        setenv("ORVIK_APPDATA_DIR", m_folder.Path().c_str(), 1);
        // RTLD_NOW makes an unresolved symbol fail here instead of at its first call. RTLD_LOCAL
        // keeps the module's symbols out of the global scope, so they are reached through the
        // handle.
        m_module = dlopen(ORVIK_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_module) << dlerror();
        m_getClassObject = reinterpret_cast<GetClassObjectFunction>(dlsym(m_module, "DllGetClassObject"));
        m_canUnloadNow = reinterpret_cast<ModuleFunction>(dlsym(m_module, "DllCanUnloadNow"));
        m_registerServer = reinterpret_cast<ModuleFunction>(dlsym(m_module, "DllRegisterServer"));
        m_unregisterServer = reinterpret_cast<ModuleFunction>(dlsym(m_module, "DllUnregisterServer"));
        // A fatal failure in SetUp skips the test body, so the tests can call the four pointers
        // without checking them.
        ASSERT_TRUE(m_getClassObject && m_canUnloadNow && m_registerServer && m_unregisterServer);
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, in which case there may be no module to close.
        if (m_module != nullptr)
            dlclose(m_module);
        unsetenv("ORVIK_REGISTRY_DIR");
        unsetenv("ORVIK_APPDATA_DIR");
    }

    OrvikTest::CTemporaryFolder m_folder;
    void* m_module = nullptr;
    GetClassObjectFunction m_getClassObject = nullptr;
    ModuleFunction m_canUnloadNow = nullptr;
    ModuleFunction m_registerServer = nullptr;
    ModuleFunction m_unregisterServer = nullptr;
};

// SetUp has already required the four entry points. This adds that two internal C++ functions are
// not visible from outside. The strings are mangled names that encode the parameter list, so they
// must follow any change to those signatures.
TEST_F(PluginModuleTest, ExportsExactlyTheFourEntryPoints) {
    EXPECT_EQ(nullptr, dlsym(m_module, "_ZN8OrvikExt8DXPlugin17GetClassTemplatesERi"));
    EXPECT_EQ(nullptr, dlsym(m_module, "_ZN8OrvikExt8DXPlugin16GetPluginProductEv"));
}

TEST_F(PluginModuleTest, RegistersCreatesStreamsAndUnregisters) {
    ASSERT_EQ(S_OK, m_registerServer());
    char modulePath[4096];
    // The registered path is compared in resolved form, since the build's path may be relative or
    // lead through links.
    ASSERT_NE(nullptr, realpath(ORVIK_PLUGIN_MODULE, modulePath));
    const std::string clsid = "{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}";
    EXPECT_EQ(std::string(modulePath), TextValue("CLSID\\" + clsid + "\\InprocServer32", nullptr));
    EXPECT_EQ("Both", TextValue("CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"));
    EXPECT_EQ("Quendra Sondrel Dodod", TextValue("DXPlugins\\" + clsid, "Description"));
    EXPECT_EQ("Quendra Sondrel Dodod", TextValue("MfxSoftSynths\\" + clsid, "Description"));
    // The property page is registered as a COM server too, but the plug-in keys above are checked
    // for the filter only.
    EXPECT_TRUE(TextValue("CLSID\\{6B19336F-6818-4EC0-A565-0854F0F255E0}\\InprocServer32", nullptr).has_value());

    IClassFactory* factory = nullptr;
    ASSERT_EQ(S_OK, m_getClassObject(kFilterClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    IBaseFilter* filter = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)));
    // The created filter does not depend on the factory. A factory reference left open could keep
    // the module from reporting that it can unload.
    factory->Release();
    IUnknown* softSynth = nullptr;
    // Only the answer matters: the filter must offer this interface. The reference is given back
    // at once.
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IMfxSoftSynth, reinterpret_cast<void**>(&softSynth)));
    softSynth->Release();

    {
        // Two channels of 16 bits make 4 bytes per frame, so the 4096-byte blocks used below hold
        // 1024 frames.
        const WAVEFORMATEX format = Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, 32000, 16);
        auto* graph = new Platform::CInProcessGraph();
        auto* source = new Platform::CGraphSourceFilter(Platform::MakeAudioMediaType(format), 4096);
        auto* sink = new Platform::CGraphSinkFilter();
        // The test holds its own reference to the graph, and NonDelegatingRelease at the end of
        // this block gives it back.
        graph->NonDelegatingAddRef();
        ASSERT_EQ(S_OK, graph->AddFilter(source, u"Source"));
        ASSERT_EQ(S_OK, graph->AddFilter(filter, u"Analyzer"));
        ASSERT_EQ(S_OK, graph->AddFilter(sink, u"Sink"));
        IPin* input = FindPin(filter, u"Input");
        IPin* output = FindPin(filter, u"Output");
        ASSERT_TRUE(input != nullptr && output != nullptr);
        ASSERT_EQ(S_OK, graph->Connect(source->OutputPin(), input));
        ASSERT_EQ(S_OK, graph->Connect(output, sink->InputPin()));
        ASSERT_EQ(S_OK, graph->Pause());
        ASSERT_EQ(S_OK, graph->Run());

        // A 1 kHz tone, one block of 1024 frames at a time.
        std::vector<BYTE> all;
        for (int block = 0; block < 8; ++block) {
            std::vector<std::int16_t> values(2048);
            for (int i = 0; i < 1024; ++i) {
                // The phase counts frames from the start of the stream, not of the block, so the
                // tone runs on without a break. At 32000 Hz a period is 32 frames.
                const double phase = 2.0 * 3.14159265358979 * 1000.0 * (block * 1024 + i) / 32000.0;
                // Frame i fills positions 2i and 2i + 1, the left and right channel, with the same
                // value. The amplitude of 16000 stays well inside the 16-bit range.
                values[2 * i] = values[2 * i + 1] = static_cast<std::int16_t>(16000.0 * std::sin(phase));
            }
            std::vector<BYTE> bytes(4096);
            std::memcpy(bytes.data(), values.data(), bytes.size());
            all.insert(all.end(), bytes.begin(), bytes.end());
            ASSERT_EQ(S_OK, source->DeliverBlock(bytes.data(), 4096, nullptr, nullptr, 0));
        }
        // The end of the stream must be signalled before the sink is examined, because the tail
        // checked below follows the audio.
        ASSERT_EQ(S_OK, source->DeliverEndOfStream());
        std::vector<BYTE> delivered;
        for (const Platform::SSinkEvent& event : sink->ReceivedSamples())
            delivered.insert(delivered.end(), event.bytes.begin(), event.bytes.end());
        // Eight blocks make 32768 bytes, and the filter must deliver more than that. This has to
        // be fatal: the comparisons below walk through all.size() bytes of the delivered data and
        // beyond.
        ASSERT_GT(delivered.size(), all.size());
        EXPECT_TRUE(std::equal(all.begin(), all.end(), delivered.begin())) << "the audio passes bit for bit";
        EXPECT_TRUE(std::all_of(delivered.begin() + static_cast<std::ptrdiff_t>(all.size()), delivered.end(),
                                [](BYTE b) { return b == 0; }))
            << "the tail is silence";
        // The end of the stream must reach the sink last, behind the tail.
        EXPECT_EQ(Platform::ESinkEvent::EndOfStream, sink->Events().back().kind);

        ASSERT_EQ(S_OK, graph->Stop());
        input->Release();
        output->Release();
        // The graph's hold on the filter has to end here, or the release of the filter below would
        // not be the last one and the module would still refuse to unload.
        graph->NonDelegatingRelease();
    }
    EXPECT_EQ(S_FALSE, m_canUnloadNow()) << "the filter is alive";
    filter->Release();
    EXPECT_EQ(S_OK, m_canUnloadNow());

    ASSERT_EQ(S_OK, m_unregisterServer());
    EXPECT_FALSE(TextValue("DXPlugins\\" + clsid, "Description").has_value());
    EXPECT_FALSE(TextValue("MfxSoftSynths\\" + clsid, "Description").has_value());
    EXPECT_FALSE(TextValue("CLSID\\" + clsid + "\\InprocServer32", nullptr).has_value());
}

// Class objects come straight from the module's entry point, so this test needs no registration.
// It follows a host's path: ask the filter for its pages, create the page, show it in a window,
// then take everything down again.
TEST_F(PluginModuleTest, ServesThePropertyPageOfItsFilterWhichOpensItsEditor) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(S_OK, m_getClassObject(kFilterClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    IUnknown* filter = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&filter)));
    factory->Release();
    ISpecifyPropertyPages* pages = nullptr;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages)));
    CAUUID ids{};
    ASSERT_EQ(S_OK, pages->GetPages(&ids));
    pages->Release();
    ASSERT_EQ(1u, ids.cElems);
    EXPECT_EQ(kPageClassId, ids.pElems[0]);

    IClassFactory* pageFactory = nullptr;
    ASSERT_EQ(S_OK, m_getClassObject(ids.pElems[0], IID_IClassFactory, reinterpret_cast<void**>(&pageFactory)));
    // GetPages allocates the array and the caller frees it. It must stay until the id has been
    // used to get the page's class object.
    CoTaskMemFree(ids.pElems);
    IPropertyPage* page = nullptr;
    ASSERT_EQ(S_OK, pageFactory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&page)));
    pageFactory->Release();

    // The page opens the filter's editor in the host's window, measured first in the page's own.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PluginModuleTestHost";
    RegisterClassA(&windowClass);
    HWND host = CreateWindowExA(0, "PluginModuleTestHost", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, host);
    // Lives on the stack and counts its references, so the test can tell whether the page has let
    // go of it.
    OrvikTest::CRecordingPageSite site;
    EXPECT_EQ(S_OK, page->SetPageSite(&site));
    EXPECT_EQ(S_OK, page->SetObjects(1, &filter));
    PROPPAGEINFO info{};
    const RECT rectangle = {0, 0, 400, 300};
    ASSERT_EQ(S_OK, page->GetPageInfo(&info));
    EXPECT_EQ(std::u16string(u""), std::u16string(info.pszTitle)) << "the editor has no title";
    // The title is allocated by the page and belongs to the caller, even when it is empty.
    CoTaskMemFree(info.pszTitle);
    EXPECT_EQ(S_OK, page->Activate(host, &rectangle, FALSE));
    Platform::Desktop::SWindowInfo hostInfo;
    ASSERT_TRUE(Platform::Desktop::DescribeWindow(host, hostInfo));
    // Activate must have created a child of the host window. After Deactivate the same query has
    // to find none.
    EXPECT_FALSE(hostInfo.children.empty()) << "the editor's window";
    EXPECT_EQ(S_OK, page->Show(SW_SHOW));
    EXPECT_EQ(S_OK, page->Move(&rectangle));
    // S_FALSE means that the page has no changes waiting to be applied.
    EXPECT_EQ(S_FALSE, page->IsPageDirty());
    EXPECT_EQ(S_OK, page->Deactivate());
    ASSERT_TRUE(Platform::Desktop::DescribeWindow(host, hostInfo));
    EXPECT_TRUE(hostInfo.children.empty());
    DestroyWindow(host);

    // The host's release sequence.
    EXPECT_EQ(S_OK, page->SetObjects(0, nullptr));
    EXPECT_EQ(S_OK, page->SetPageSite(nullptr));
    // One reference is left, the site's own, so the page has returned what it took.
    EXPECT_EQ(1u, site.references);
    // Reaches zero only because SetObjects with no objects made the page drop its hold on the
    // filter. From here the page alone keeps the module in use.
    EXPECT_EQ(0u, filter->Release());
    EXPECT_EQ(S_FALSE, m_canUnloadNow()) << "the page is alive";
    page->Release();
    EXPECT_EQ(S_OK, m_canUnloadNow());
}

TEST_F(PluginModuleTest, HasItsDataFolderBesideIt) {
    std::string folder(ORVIK_PLUGIN_MODULE);
    // Cuts the path at its last dot and adds " data", so a module "x/Name.so" needs "x/Name data"
    // beside it.
    folder = folder.substr(0, folder.rfind('.')) + " data";
    EXPECT_EQ(0, access(folder.c_str(), F_OK)) << folder;
}

} // namespace
