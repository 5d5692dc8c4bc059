// The property page: its COM identity, its two windows (the dummy window that measures the editor
// and the timer window that ticks while the page is active), the host's calls and the tick.
#include "OrvikExt/DXPlugin/DXPlugPropPage.h"

#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/System/ModulePath.h"

#include <cstdio>
#include <string>
#include <vector>

namespace OrvikExt::DXPlugin {

namespace {

// The page title's size in UTF-16 units, its terminating NUL included.
constexpr int kTitleUnits = 256;
constexpr int kDummyWindowSize = 10;

// Classes are registered with the instance of the module that holds this code (found from an
// address inside it), so that two loaded modules keep their classes apart.
HINSTANCE ModuleInstance() {
    static const HINSTANCE instance = Orvik::System::CModulePath(Orvik::System::CModulePath::SOwnModule{}).GetModule();
    return instance;
}

// A class already registered under this name and instance is the same class when it has the same
// procedure (an earlier page of this module). With another procedure it was left by an earlier copy
// of the module loaded at the same address, and its procedure points anywhere into this image: it is
// replaced, or, while windows still use it, the page makes no window of it.
bool RegisterWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ModuleInstance();
    windowClass.lpszClassName = name;
    if (RegisterClassA(&windowClass) != 0)
        return true;
    WNDCLASSA existing{};
    if (GetClassInfoA(windowClass.hInstance, name, &existing) == FALSE)
        return false;
    if (existing.lpfnWndProc == procedure)
        return true;
    return UnregisterClassA(name, windowClass.hInstance) != FALSE && RegisterClassA(&windowClass) != 0;
}

// The module may be unloaded once its pages are gone, and the platform keeps a class until it is
// unregistered: the last window of a class takes the class with it. While another page's window
// still uses it, the call fails and that page's last window does it.
void UnregisterWindowClass(const char* name) { UnregisterClassA(name, ModuleInstance()); }

// The dummy window class's name carries the module's instance, so that two loaded modules keep
// their dummy windows apart.
const char* DummyWindowClass() {
    static const std::string name = [] {
        char text[128];
        std::snprintf(text, sizeof text, "%p%s", static_cast<void*>(ModuleInstance()),
                      CDXPlugPropPage::kDummyWindowClassSuffix);
        return std::string(text);
    }();
    return name.c_str();
}

LRESULT TimerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        SetTimer(window, 0, CDXPlugPropPage::kTickMilliseconds, nullptr);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(window, 0);
        return 0;
    case WM_TIMER: {
        auto* page = reinterpret_cast<CDXPlugPropPage*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (page == nullptr)
            return 1;
        return CallAtBoundary<LRESULT>(
            [page] {
                page->OnTimer();
                return LRESULT{0};
            },
            0, 0);
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

CDXPlugPropPage::CDXPlugPropPage(LPUNKNOWN outer, HRESULT* result) : CUnknown("PlugInPropPage", outer, result) {
    if (RegisterWindowClass(DummyWindowClass(), &DefWindowProcA))
        m_dummyWindow = CreateWindowExA(0, DummyWindowClass(), "Dummy", 0, 0, 0, kDummyWindowSize, kDummyWindowSize,
                                        nullptr, nullptr, ModuleInstance(), nullptr);
}

CDXPlugPropPage::~CDXPlugPropPage() {
    // A host that releases an active page without deactivating it must not leave a ticking window
    // that points at the freed page.
    CloseEditor();
    ReleaseHeldInterfaces();
    // The site's reference goes with the page, even when the host did not take it back first.
    if (m_site != nullptr)
        m_site->Release();
    m_site = nullptr;
    if (m_dummyWindow != nullptr) {
        DestroyWindow(m_dummyWindow);
        UnregisterWindowClass(DummyWindowClass());
    }
    m_dummyWindow = nullptr;
}

STDMETHODIMP CDXPlugPropPage::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (riid == IID_IPropertyPage || riid == IID_IUnknown)
        return GetInterface(static_cast<IPropertyPage*>(this), object);
    return E_NOINTERFACE;
}

STDMETHODIMP CDXPlugPropPage::SetPageSite(IPropertyPageSite* site) {
    if (site == nullptr) {
        if (m_site != nullptr)
            m_site->Release();
        m_site = nullptr;
        return S_OK;
    }
    if (m_site != nullptr)
        return E_UNEXPECTED;
    m_site = site;
    m_site->AddRef();
    return S_OK;
}

STDMETHODIMP CDXPlugPropPage::Activate(HWND parent, LPCRECT rectangle, BOOL /*modal*/) {
    if (m_editor == nullptr)
        return E_FAIL;
    if (rectangle == nullptr)
        return E_POINTER;
    if (m_timerWindow != nullptr)
        return E_UNEXPECTED;
    return CallAtComBoundary([&] {
        m_editor->Open(parent);
        m_editor->SetRectangle(*rectangle);
        m_editor->Show(true);
        if (RegisterWindowClass(kTimerWindowClass, &TimerWindowProcedure))
            m_timerWindow = CreateWindowExA(0, kTimerWindowClass, nullptr, WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT,
                                            CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, ModuleInstance(), this);
        if (m_timerWindow == nullptr) {
            // Without its timer the page would be shown but never active: the host sees the failure
            // and the editor does not stay open in its window.
            m_editor->Close();
            return E_FAIL;
        }
        m_shown = false;
        return S_OK;
    });
}

STDMETHODIMP CDXPlugPropPage::Deactivate() {
    if (m_editor == nullptr)
        return E_FAIL;
    return CallAtComBoundary([&] {
        m_editor->Close();
        DestroyTimerWindow();
        return S_OK;
    });
}

STDMETHODIMP CDXPlugPropPage::GetPageInfo(PROPPAGEINFO* info) {
    if (m_editor == nullptr)
        return E_FAIL;
    if (info == nullptr)
        return E_POINTER;
    auto* title = static_cast<LPOLESTR>(CoTaskMemAlloc(kTitleUnits * sizeof(OLECHAR)));
    if (title == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT result = CallAtComBoundary([&] {
        CopyTitle(title);
        if (m_dummyWindow != nullptr)
            m_editor->Open(m_dummyWindow);
        Orvik::Core::C2DSize size;
        m_editor->GetSize(size);
        info->cb = sizeof(PROPPAGEINFO);
        info->pszTitle = title;
        info->size = {size.width, size.height};
        info->pszDocString = nullptr;
        info->pszHelpFile = nullptr;
        info->dwHelpContext = 0;
        return S_OK;
    });
    if (FAILED(result))
        CoTaskMemFree(title);
    return result;
}

void CDXPlugPropPage::CopyTitle(LPOLESTR title) const {
    for (int i = 0; i < kTitleUnits; ++i)
        title[i] = 0;
    const char* text = m_editor->GetTitle();
    if (text == nullptr || *text == '\0')
        return;
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (needed <= 0)
        return;
    std::vector<OLECHAR> converted(static_cast<std::size_t>(needed));
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, converted.data(), needed) == 0)
        return;
    int length = needed - 1 < kTitleUnits - 1 ? needed - 1 : kTitleUnits - 1;
    // A cut never leaves half of a surrogate pair behind.
    if (length < needed - 1 && length > 0 && converted[static_cast<std::size_t>(length - 1)] >= 0xD800 &&
        converted[static_cast<std::size_t>(length - 1)] < 0xDC00)
        --length;
    for (int i = 0; i < length; ++i)
        title[i] = converted[static_cast<std::size_t>(i)];
}

STDMETHODIMP CDXPlugPropPage::SetObjects(ULONG count, IUnknown** objects) {
    if (count != 0 && objects == nullptr)
        return E_POINTER;
    // A host may take the objects away while the page is still active: the editor's windows and
    // the ticking timer window would stay behind in the host's window with nothing to close them.
    if (m_timerWindow != nullptr)
        (void)CallAtComBoundary([&] {
            CloseEditor();
            return S_OK;
        });
    DropEditor();
    ReleaseHeldInterfaces();
    for (ULONG i = 0; i < count; ++i) {
        IUnknown* object = objects[i];
        if (object == nullptr ||
            FAILED(object->QueryInterface(IID_IMediaParams, reinterpret_cast<void**>(&m_mediaParams)))) {
            m_mediaParams = nullptr;
            continue;
        }
        if (FAILED(object->QueryInterface(IID_IMediaParamsUICallback, reinterpret_cast<void**>(&m_uiCallback))))
            m_uiCallback = nullptr;
        if (FAILED(object->QueryInterface(IID_IDXCustomData, reinterpret_cast<void**>(&m_customData))))
            m_customData = nullptr;
        break;
    }
    if (m_customData == nullptr)
        return S_OK;
    m_editor = static_cast<Orvik::Audio::Plugin::IPluginGUI*>(m_customData->GetPluginGUI());
    if (m_editor != nullptr) {
        m_stateRegistration = m_editor->GetStateChangedEvent().AddListener(&m_stateListener);
        m_sizeRegistration = m_editor->GetSizeChangedEvent().AddListener(&m_sizeListener);
    }
    return S_OK;
}

STDMETHODIMP CDXPlugPropPage::Show(UINT command) {
    m_skipApply = true;
    if (m_editor == nullptr)
        return E_FAIL;
    bool show = false;
    switch (command) {
    case SW_HIDE:
        show = false;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOW:
        show = true;
        break;
    default:
        return E_INVALIDARG;
    }
    return CallAtComBoundary([&] {
        m_editor->Show(show);
        m_shown = show;
        return S_OK;
    });
}

STDMETHODIMP CDXPlugPropPage::Move(LPCRECT rectangle) {
    if (m_editor == nullptr)
        return E_FAIL;
    if (rectangle == nullptr)
        return E_POINTER;
    return CallAtComBoundary([&] {
        m_editor->SetRectangle(*rectangle);
        return S_OK;
    });
}

STDMETHODIMP CDXPlugPropPage::IsPageDirty() {
    if (m_editor == nullptr)
        return E_FAIL;
    return m_dirty ? S_OK : S_FALSE;
}

STDMETHODIMP CDXPlugPropPage::Apply() {
    // The host applies right after showing the page; that first call is not an edit to confirm.
    if (m_skipApply) {
        m_skipApply = false;
        return S_OK;
    }
    m_skipApply = true;
    if (m_editor == nullptr)
        return E_FAIL;
    if (m_site != nullptr && m_dirty)
        m_site->OnStatusChange(PROPPAGESTATUS_CLEAN);
    m_dirty = false;
    m_skipApply = false;
    return S_OK;
}

STDMETHODIMP CDXPlugPropPage::Help(LPCOLESTR /*helpFolder*/) { return E_FAIL; }

STDMETHODIMP CDXPlugPropPage::TranslateAccelerator(tagMSG* /*message*/) { return E_NOTIMPL; }

void CDXPlugPropPage::OnTimer() {
    SendAutomationValues();
    OnIdle();
}

void CDXPlugPropPage::OnIdle() {
    if (m_editor != nullptr)
        m_editor->OnIdle();
}

void CDXPlugPropPage::SendAutomationValues() {
    if (m_customData == nullptr || m_uiCallback == nullptr)
        return;
    const auto* connections =
        static_cast<const Orvik::Audio::Plugin::IPluginGUIConnections*>(m_customData->GetGUIConnections());
    if (connections == nullptr)
        return;
    Orvik::Audio::Plugin::IOutputParams* outputs = connections->GetOutputParams();
    const Orvik::Audio::Plugin::IInputParams* writable = connections->GetInputParams();
    if (outputs == nullptr || writable == nullptr)
        return;
    const Orvik::Audio::Plugin::IMIDIController* midi = connections->GetMIDIController();
    const Orvik::Containers::IVector<Orvik::Audio::Plugin::IAutomationSetting>* automation =
        midi != nullptr ? &midi->GetOutputAutomationSettings() : nullptr;
    const bool everyOutput = automation == nullptr || automation->GetCount() == 0;
    const DWORD first = static_cast<DWORD>(writable->GetCount());
    for (int j = 0; j < outputs->GetCount(); ++j) {
        const auto* output = outputs->GetAt(j);
        if (output == nullptr)
            continue;
        if (!everyOutput) {
            const Orvik::Audio::Plugin::IAutomationSetting* setting =
                j < automation->GetCount() ? automation->GetAt(j) : nullptr;
            if (setting == nullptr || !setting->IsEnabled())
                continue;
        }
        DWORD index = first + static_cast<DWORD>(j);
        MP_DATA value = output->GetValue();
        m_uiCallback->ParamsChanged(&index, 1, &value);
    }
}

void CDXPlugPropPage::DropEditor() {
    if (m_editor == nullptr)
        return;
    m_editor->GetStateChangedEvent().ReleaseListener(m_stateRegistration, false);
    m_editor->GetSizeChangedEvent().ReleaseListener(m_sizeRegistration, false);
    m_stateRegistration = nullptr;
    m_sizeRegistration = nullptr;
    m_editor = nullptr;
}

void CDXPlugPropPage::CloseEditor() {
    DestroyTimerWindow();
    if (m_editor == nullptr)
        return;
    Orvik::Audio::Plugin::IPluginGUI* editor = m_editor;
    DropEditor();
    editor->Close();
}

void CDXPlugPropPage::ReleaseHeldInterfaces() {
    if (m_mediaParams != nullptr)
        m_mediaParams->Release();
    if (m_uiCallback != nullptr)
        m_uiCallback->Release();
    if (m_customData != nullptr)
        m_customData->Release();
    m_mediaParams = nullptr;
    m_uiCallback = nullptr;
    m_customData = nullptr;
}

void CDXPlugPropPage::DestroyTimerWindow() {
    if (m_timerWindow == nullptr)
        return;
    DestroyWindow(m_timerWindow);
    m_timerWindow = nullptr;
    UnregisterWindowClass(kTimerWindowClass);
}

void CDXPlugPropPage::OnEditorStateChanged() {
    m_dirty = true;
    TellSite(PROPPAGESTATUS_DIRTY);
}

void CDXPlugPropPage::OnEditorSizeChanged() { TellSite(kStatusSizeChanged); }

void CDXPlugPropPage::TellSite(DWORD status) {
    if (m_site != nullptr)
        m_site->OnStatusChange(status);
}

} // namespace OrvikExt::DXPlugin
