// The editor through the filter's property page, driven in the order a music host drives it, and
// the host's modal responder.
#include "EditorPage.h"

#include "ComPointers.h"

#include "Orvik/Audio/Plugin/SkinLoadReport.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/Serialization/MemDataObject.h"

#include <mutex>

namespace SondrelHost {

namespace {

constexpr const char* kEditorWindowClass = "SondrelHostEditor";
// The editor's skin choice in a preset document.
constexpr const char* kUseGlobalSkinName = "useDefault";
constexpr const char* kSkinFileName = "skinFile";

// A failure of the page as the host reports it: what failed, and the page's result.
std::string PageFailure(const char* what, HRESULT result) {
    return std::string("the filter's property page ") + what + ": " + ResultText(result);
}

// Every type other than an error or a warning reads as information, including values this host
// does not know.
const char* MessageLevelName(int type) {
    switch (type) {
    case Orvik::Core::IMessageLog::kError:
        return "Error";
    case Orvik::Core::IMessageLog::kWarning:
        return "Warning";
    default:
        return "Information";
    }
}

} // namespace

// `custom` is released on return, so the result carries no reference of its own. The caller keeps
// the filter alive for as long as it uses the editor.
Orvik::Audio::Plugin::IPluginGUI* FilterEditor(IBaseFilter* filter) {
    TReleasing<IDXCustomData> custom;
    if (filter == nullptr || FAILED(filter->QueryInterface(IID_IDXCustomData, custom.OutVoid())))
        return nullptr;
    return static_cast<Orvik::Audio::Plugin::IPluginGUI*>(custom->GetPluginGUI());
}

// The editor's present choice is read before the new one is given, because Restore has nothing
// else to go by. The pointer is kept without a reference, so the filter has to outlive the call of
// Restore.
bool CSkinOfTheRun::Use(IBaseFilter* filter, const std::string& skinFile, std::string& error) {
    m_editor = FilterEditor(filter);
    if (m_editor == nullptr) {
        error = "the filter has no editor to show the skin '" + skinFile + "'";
        return false;
    }
    Orvik::Serialization::CMemDataObject previous;
    m_editor->Serialize(previous);
    // The result of ReadBool is not checked, so the flag gets a defined value first.
    m_usedGlobalSkin = true;
    previous.ReadBool(kUseGlobalSkinName, m_usedGlobalSkin);
    // ReadString hands over an array that is freed here, after the copy into the member. Deleting
    // a null pointer does nothing, so the case without a string needs no branch.
    char* text = nullptr;
    if (previous.ReadString(kSkinFileName, text))
        m_previousFile = text;
    delete[] text;
    GiveSkinChoice(false, skinFile);
    return true;
}

// Clearing the editor at the end makes a second call, or a call without a successful Use, do
// nothing.
void CSkinOfTheRun::Restore() {
    if (m_editor != nullptr)
        GiveSkinChoice(m_usedGlobalSkin, m_previousFile);
    m_editor = nullptr;
}

void CSkinOfTheRun::GiveSkinChoice(bool useGlobalSkin, const std::string& skinFile) {
    Orvik::Serialization::CMemDataObject state;
    state.WriteBool(kUseGlobalSkinName, useGlobalSkin);
    // A file name is written only together with a false global choice; with the global skin the
    // document holds the flag alone.
    if (!useGlobalSkin)
        state.WriteString(kSkinFileName, skinFile.c_str());
    m_editor->DeSerialize(state);
}

bool ReadSkinReport(IBaseFilter* filter, SSkinReport& report, std::string& error) {
    // A dynamic_cast of null yields null, so a filter without an editor and an editor without the
    // report interface end in the same error.
    const auto* source = dynamic_cast<const Orvik::Audio::Plugin::IConstSkinLoadReport*>(FilterEditor(filter));
    if (source == nullptr) {
        error = "the filter's editor gives no report of its skin";
        return false;
    }
    // A report the caller uses again starts empty, so no lines of an earlier read remain in it.
    report = SSkinReport();
    for (const Orvik::CoreUtilities::CMemMessageLog::CMessage& message : source->GetSkinMessages().GetMessages())
        report.lines.push_back(std::string(MessageLevelName(message.type)) + ": " + message.text.GetText());
    report.chosenFile = source->GetChosenSkinFile();
    report.shownFile = source->GetShownSkinFile();
    return true;
}

// The host's page site: it records what the page tells it. The page may tell it from any thread.
class CHostPageSite : public Platform::TComObject<IPropertyPageSite, IID_IPropertyPageSite> {
public:
    STDMETHODIMP OnStatusChange(DWORD flags) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_statuses.push_back(flags);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(tagMSG*) override { return E_NOTIMPL; }

    // The caller gets a copy made under the lock, so it can walk the list while the page adds to
    // it from another thread.
    std::vector<DWORD> GetStatuses() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_statuses;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<DWORD> m_statuses;
};

// This reference is given back in the destructor. It keeps the site, and the statuses recorded in
// it, alive after the page has let go of it.
CEditorPage::CEditorPage() : m_site(new CHostPageSite) { m_site->AddRef(); }

// The page is closed first because it may still call the site while it shuts down.
CEditorPage::~CEditorPage() {
    Close();
    m_site->Release();
}

// Works in a fixed order: find the page's class, create the page, give it site and filter, measure
// it, make the window, activate. Once the page exists, every failure runs through Close, which
// copes with a window that was not made yet, so a failed Open can be tried again.
bool CEditorPage::Open(CPluginModule& module, IBaseFilter* filter, std::string& error) {
    if (m_page != nullptr || filter == nullptr) {
        error = "the editor cannot be opened twice or without a filter";
        return false;
    }
    // The page a host shows is the first the filter names.
    TReleasing<ISpecifyPropertyPages> pages;
    HRESULT result = filter->QueryInterface(IID_ISpecifyPropertyPages, pages.OutVoid());
    if (FAILED(result) || pages.Get() == nullptr) {
        error = "the filter names no property page: " + ResultText(result);
        return false;
    }
    CAUUID classes{};
    result = pages->GetPages(&classes);
    // The array of class ids is the caller's to free. The test and the copy of the first id come
    // before CoTaskMemFree, which accepts null, so one call serves both outcomes.
    const bool named = SUCCEEDED(result) && classes.cElems > 0 && classes.pElems != nullptr;
    const CLSID pageClass = named ? classes.pElems[0] : CLSID{};
    CoTaskMemFree(classes.pElems);
    if (!named) {
        error = "the filter names no property page: " + ResultText(result);
        return false;
    }
    TReleasing<IClassFactory> factory;
    result = module.GetClassFactory(pageClass, factory.Out());
    if (SUCCEEDED(result))
        result = factory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&m_page));
    // A success code with a null pointer counts as a failure too.
    if (FAILED(result) || m_page == nullptr) {
        m_page = nullptr;
        error = PageFailure("cannot be created", result);
        return false;
    }
    IUnknown* objects[] = {filter};
    PROPPAGEINFO info{};
    // The chain stops at the first call that fails and leaves that call's code in `result` for the
    // message. The page knows its site and the filter before it is asked for its size.
    if (FAILED(result = m_page->SetPageSite(m_site)) || FAILED(result = m_page->SetObjects(1, objects)) ||
        FAILED(result = m_page->GetPageInfo(&info))) {
        error = PageFailure("cannot be set up", result);
        Close();
        return false;
    }
    // The page allocates the title and the caller frees it; only the size is used here.
    CoTaskMemFree(info.pszTitle);
    m_width = info.size.cx;
    m_height = info.size.cy;
    if (m_width <= 0 || m_height <= 0) {
        error = "the editor has no size (" + std::to_string(m_width) + " x " + std::to_string(m_height) + ")";
        Close();
        return false;
    }

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kEditorWindowClass;
    RegisterClassA(&windowClass); // a second page of the process finds the class registered
    // A popup window without border or caption has a client area as large as the window, so the
    // editor's measured size can be passed on unchanged.
    m_window = CreateWindowExA(0, kEditorWindowClass, "Editor", WS_POPUP | WS_VISIBLE, 0, 0, m_width, m_height, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    if (m_window == nullptr) {
        error = "cannot make the editor's window of " + std::to_string(m_width) + " x " + std::to_string(m_height);
        Close();
        return false;
    }
    return Activate(error);
}

bool CEditorPage::Activate(std::string& error) {
    if (m_page == nullptr || m_active) {
        error = "the editor's page is not open or already active";
        return false;
    }
    const RECT rectangle = {0, 0, m_width, m_height};
    HRESULT result = m_page->Activate(m_window, &rectangle, FALSE);
    // The flag is set before Show, so that when Show fails, Close still deactivates the page that
    // has just been activated.
    m_active = SUCCEEDED(result);
    if (m_active)
        result = m_page->Show(SW_SHOW);
    if (FAILED(result)) {
        error = PageFailure("cannot be activated", result);
        Close();
        return false;
    }
    return true;
}

// Can be called on a page that is inactive or not open; it then only clears the flag.
void CEditorPage::Deactivate() {
    if (m_page != nullptr && m_active)
        m_page->Deactivate();
    m_active = false;
}

bool CEditorPage::Resize(int width, int height) {
    if (m_page == nullptr || !m_active || width <= 0 || height <= 0)
        return false;
    // SWP_NOMOVE makes the call ignore the two zeros given as position, so only the size changes.
    SetWindowPos(m_window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT rectangle = {0, 0, width, height};
    if (FAILED(m_page->Move(&rectangle)))
        return false;
    // The size is recorded only once the page has accepted it. A later Activate builds its
    // rectangle from these two values.
    m_width = width;
    m_height = height;
    return true;
}

// Twenty frames move the desktop clock on by one second (20 x 50 ms).
void CEditorPage::RunFrame() { Platform::Desktop::AdvanceTime(kEditorFrameMilliseconds); }

std::optional<Platform::Desktop::SImage> CEditorPage::Capture(std::string& error) const {
    return Platform::Desktop::CaptureWindow(m_window, Platform::Desktop::ECapture::Client, &error);
}

// Each condition names the orders that include its step; Release and the destruction of the window
// belong to all four. Both parts check for null, so closing twice or after a failed Open does no
// harm. Windows lets only the thread that created a window destroy it, so this has to run on the
// thread that called Open.
void CEditorPage::Close(EPageClosing order) {
    if (m_page != nullptr) {
        if (order == EPageClosing::DeactivateFirst || order == EPageClosing::ReleasedWithSite)
            Deactivate();
        if (order != EPageClosing::ReleasedWhileActive)
            m_page->SetObjects(0, nullptr);
        if (order == EPageClosing::DeactivateFirst || order == EPageClosing::ObjectsWhileActive)
            m_page->SetPageSite(nullptr);
        m_page->Release();
        m_page = nullptr;
        // Needed for the two orders that skip Deactivate; a flag left true would make the next
        // Activate refuse.
        m_active = false;
    }
    // The window goes last because it is the parent the page was activated in.
    if (m_window != nullptr)
        DestroyWindow(m_window);
    m_window = nullptr;
}

std::vector<DWORD> CEditorPage::GetStatuses() const { return m_site->GetStatuses(); }

std::optional<int> CHostModalResponder::AnswerMessageBox(const Platform::Desktop::SMessageBoxRequest& request) {
    // The icon is a number within the type, not a single bit. MB_ICONERROR is 0x10 and
    // MB_ICONWARNING is 0x30, so a test of the bit 0x10 without the mask would count warnings as
    // errors.
    const bool isError = (request.type & MB_ICONMASK) == MB_ICONERROR;
    if (isError)
        ++m_errorBoxes;
    std::fprintf(m_err, "%s: %s: %s\n", m_programName, request.caption.empty() ? "message" : request.caption.c_str(),
                 request.text.c_str());
    return std::nullopt;
}

std::optional<Platform::Desktop::SFileAnswer>
CHostModalResponder::AnswerFileDialog(const Platform::Desktop::SFileDialogRequest& request) {
    std::fprintf(m_err, "%s: file dialog \"%s\" cancelled\n", m_programName, request.title.c_str());
    return std::nullopt;
}

std::optional<Platform::Desktop::MenuAnswer>
CHostModalResponder::AnswerMenu(const Platform::Desktop::SMenuRequest& request) {
    std::fprintf(m_err, "%s: menu of %zu items dismissed\n", m_programName, request.items.size());
    return std::nullopt;
}

} // namespace SondrelHost
