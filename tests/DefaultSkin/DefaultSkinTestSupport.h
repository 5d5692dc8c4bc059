// What the default skin's tests share: an analyzer filter of the product, as a host makes it, with
// its editor open through the property page in a host window and showing the skin of the data
// folder beside the test program (the build links it to the module's own data folder), and a 1 kHz
// tone streamed through the filter.
#pragma once

#include "DefaultSkin/DefaultSkinGraphProbes.h"
#include "OrvikExt/DXPlugin/DXPlugTestSupport.h"

#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/SkinEngine/UISkinData.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Platform/Desktop.h"
#include "Platform/Desktop/Images.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DefaultSkinTest {

// The process shares one plug-in configuration (its user folder is found once), so the registry
// and the application data folder are the process's own temporary folder, set before the first
// filter is made and kept until the process ends.
inline void UseProcessFolders() {
    static const OrvikTest::CTemporaryFolder folder;
    setenv("ORVIK_REGISTRY_DIR", folder.Path().c_str(), 1);
    setenv("ORVIK_APPDATA_DIR", folder.Path().c_str(), 1);
}

// The tone's rate and frequency, and the 16-bit stereo format the host delivers it in.
constexpr int kRate = 32000;
constexpr double kTone = 1000.0;

// One filter of the product with its editor open in a host window of its own, whose left edge is
// at `left` on the desktop: injected input goes to the topmost window under the pointer, so the
// windows of two filters must not overlap.
class CEditedFilter {
public:
    explicit CEditedFilter(int left = 0) {
        UseProcessFolders();
        OrvikExt::DXPlugin::CDXPlug* filter = OrvikTest::NewFilter();
        if (filter == nullptr)
            return;
        m_graph = std::make_unique<OrvikTest::CFilterGraph>(
            filter, Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, kRate, 16), OrvikTest::CToneWriter::kBlockBytes);
        auto* gui = static_cast<Orvik::Audio::Plugin::IPluginGUI*>(m_graph->Filter().GetPluginGUI());
        m_editor = dynamic_cast<Orvik::Audio::Plugin::CAudioPluginSkinGUI*>(gui);
        RegisterHostClass();
        m_host = CreateWindowExA(0, kHostClass, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, 0, 900, 800, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        m_page = OrvikTest::NewPageThroughClassFactory();
        if (m_page == nullptr || m_host == nullptr)
            return;
        m_page->SetPageSite(&m_site);
        IUnknown* objects[] = {m_graph->Filter().GetOwner()};
        m_page->SetObjects(1, objects);
        const RECT rectangle = {0, 0, 900, 800};
        m_opened = SUCCEEDED(m_page->Activate(m_host, &rectangle, FALSE)) && SUCCEEDED(m_page->Show(SW_SHOW));
        Platform::Desktop::PumpUntilIdle();
    }
    ~CEditedFilter() {
        if (m_page != nullptr) {
            m_page->Deactivate();
            m_page->SetObjects(0, nullptr);
            m_page->SetPageSite(nullptr);
            m_page->Release();
        }
        if (m_graph != nullptr)
            m_graph->Graph().Stop();
        m_graph.reset();
        if (m_host != nullptr)
            DestroyWindow(m_host);
    }
    CEditedFilter(const CEditedFilter&) = delete;
    CEditedFilter& operator=(const CEditedFilter&) = delete;

    bool IsOpen() const { return m_opened && m_editor != nullptr; }
    Orvik::Audio::Plugin::CAudioPluginSkinGUI& Editor() { return *m_editor; }
    Orvik::SkinEngine::CGUISkinWindow& SkinWindow() { return m_editor->GetSkinWindow(); }
    OrvikExt::DXPlugin::CDXPlug& Filter() { return m_graph->Filter(); }
    HWND SkinHandle() { return SkinWindow().GetHandle(); }

    // Connects the graph and runs it; then `Stream` delivers blocks of the tone from the source.
    bool Start() {
        return SUCCEEDED(m_graph->Connect()) && SUCCEEDED(m_graph->Graph().Pause()) &&
               SUCCEEDED(m_graph->Graph().Run());
    }
    // `frames` frames of a sine at `level` of full scale on the left channel (and on the right one
    // unless `leftOnly`), continuing the tone's phase, in blocks of 1024 frames.
    bool Stream(int frames, double level = 0.5, bool leftOnly = false) {
        return m_tone.Deliver(m_graph->Source(), frames, level, leftOnly) == S_OK;
    }

    // The skin window as it shows now, after the timers of `milliseconds` ran.
    std::optional<Platform::Desktop::SImage> Capture(int milliseconds = 200, const char* pngName = nullptr) {
        Settle(milliseconds);
        std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(SkinHandle());
        if (image.has_value() && pngName != nullptr)
            if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
                Platform::Desktop::SavePng(*image, std::string(folder) + "/" + pngName);
        return image;
    }
    // Lets the refresh timers of the editor and the model thread run for `milliseconds`.
    static void Settle(int milliseconds) {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 20) {
            Platform::Desktop::AdvanceTime(20);
            Platform::Desktop::PumpUntilIdle();
        }
    }

    // The instance model of the filter, which lives on the model thread with the shared model.
    Orvik::SkinEngine::ISkinModel* InstanceModel() {
        const auto* connections =
            static_cast<const Orvik::Audio::Plugin::IPluginGUIConnections*>(Filter().GetGUIConnections());
        Orvik::Audio::Plugin::IAudioPluginModel* models =
            connections != nullptr ? connections->GetPluginModel() : nullptr;
        return models != nullptr ? models->GetModel() : nullptr;
    }
    // Runs `work` on the model thread and waits for it: what was posted there before has run.
    bool OnModelThread(const std::function<void()>& work) {
        OrvikTest::CFunctionCommand command(work);
        return InstanceModel() != nullptr && InstanceModel()->GetThreadInvoker()->InvokeSync(&command, false);
    }

    // The skin's objects, as its widgets and the test see them.
    Orvik::SkinEngine::ISkinDynamicObjectsDictionary& SkinObjects() {
        return *SkinWindow().GetSkinData()->GetModel()->GetObjects();
    }
    // The skin's widgets of class Widget, in the order the skin made them.
    template <class Widget> std::vector<Widget*> Widgets() {
        std::vector<Widget*> found;
        auto* skinData = dynamic_cast<Orvik::SkinEngine::CGUISkinData*>(SkinWindow().GetSkinData());
        if (skinData != nullptr)
            for (Orvik::GUI::ILightWidget* widget : skinData->GetLightWidgets())
                if (auto* each = dynamic_cast<Widget*>(widget))
                    found.push_back(each);
        return found;
    }
    // The skin's control of class Widget that edits the skin param `id`; null when there is none.
    template <class Widget> Widget* ControlOf(const char* id) {
        const auto* param = SkinObjects().FindParam(id);
        for (Widget* widget : Widgets<Widget>())
            if (param != nullptr && widget->GetParamControl().GetParam() == param)
                return widget;
        return nullptr;
    }
    // A click of the left button at `offset` inside the widget, as the user makes it, then the
    // work it queued.
    static void Click(Orvik::GUI::ILightWidget& widget, POINT offset = {6, 6}) {
        const auto corner = widget.GetPositionInWindow();
        Platform::Desktop::Click(widget.GetHostWidget()->GetHandle(), POINT{corner.x + offset.x, corner.y + offset.y});
        Platform::Desktop::PumpUntilIdle();
    }

    // A param of the filter through the host's interface.
    float GetParam(DWORD index) {
        IMediaParams* params = nullptr;
        MP_DATA value = -1.0f;
        if (SUCCEEDED(Filter().NonDelegatingQueryInterface(IID_IMediaParams, reinterpret_cast<void**>(&params)))) {
            params->GetParam(index, &value);
            params->Release();
        }
        return value;
    }

private:
    static constexpr const char* kHostClass = "DefaultSkinTestHost";
    static void RegisterHostClass() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kHostClass;
        RegisterClassA(&windowClass);
    }

    std::unique_ptr<OrvikTest::CFilterGraph> m_graph;
    Orvik::Audio::Plugin::CAudioPluginSkinGUI* m_editor = nullptr;
    OrvikTest::CRecordingPageSite m_site;
    HWND m_host = nullptr;
    IPropertyPage* m_page = nullptr;
    bool m_opened = false;
    OrvikTest::CToneWriter m_tone{kTone, kRate};
};

} // namespace DefaultSkinTest
