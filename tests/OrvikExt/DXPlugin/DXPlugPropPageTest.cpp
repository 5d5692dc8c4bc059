// The property page as a host drives it: made through the class factory, given a site and the
// filter with a recording editor, measured, activated in a headless window, shown, moved, applied,
// ticked by the desktop clock and taken down again.
#include "OrvikExt/DXPlugin/DXPlugPropPage.h"

#include "OrvikExt/DXPlugin/DXPlugTestSupport.h"

#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/System/ModulePath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

using OrvikTest::COutputCore;
using OrvikTest::CRecordingPageSite;
using OrvikTest::NewPageThroughClassFactory;
using OrvikTest::THeld;

// The class of the host's window, and of the editor's own window in it.
constexpr const char* kPageTestHostClass = "DXPlugPropPageTestHost";

// What the editor was asked, and what it answers; owned by the test, so it outlives the editor,
// which the filter deletes.
struct SPageEditorRecord {
    // Each entry is a call in the order it arrived. OnIdle is counted apart in idleCalls, so timer
    // ticks never disturb a comparison of this list.
    std::vector<std::string> calls;
    // One entry for each "Open" in calls, null parents included, so a test can tell the measuring
    // in the dummy window from the opening in the host's window.
    std::vector<HWND> openParents;
    int idleCalls = 0;
    bool deleted = false;
    std::string title = "Sondrel";
    Orvik::Core::C2DSize size{640, 480};
    // When set, the editor makes a child window in its parent as a real editor does, and destroys
    // it on Close.
    bool makesWindow = false;
    // The child window made by the last Open, or null when there is none. It is kept here instead
    // of in the editor so that the test can still read it after the editor is gone.
    HWND window = nullptr;
};

class CPageTestEditor : public Orvik::Audio::Plugin::IPluginGUI {
public:
    explicit CPageTestEditor(SPageEditorRecord& record) : m_record(record) {}
    // The window goes before the flag is set, and both writes land in the record. The record
    // therefore has to be alive whenever the filter deletes the editor.
    ~CPageTestEditor() override {
        DestroyEditorWindow();
        m_record.deleted = true;
    }

    void SetConnections(const Orvik::Audio::Plugin::IPluginGUIConnections*) override {}
    // The call and its parent are recorded before the parent is looked at, so a refused Open
    // leaves a trace as well. A second Open first destroys the window of the one before, which
    // keeps the editor at one window at most even without a Close between.
    bool Open(HWND parent) override {
        m_record.calls.push_back("Open");
        m_record.openParents.push_back(parent);
        if (m_record.makesWindow && parent != nullptr) {
            DestroyEditorWindow();
            m_record.window = CreateWindowExA(0, kPageTestHostClass, "Editor", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                                              parent, nullptr, GetModuleHandleA(nullptr), nullptr);
        }
        return parent != nullptr;
    }
    void Close() override {
        m_record.calls.push_back("Close");
        DestroyEditorWindow();
    }
    void Show(bool show) override { m_record.calls.push_back(show ? "Show true" : "Show false"); }
    // The text carries the four edges, not a width and height: {10, 20, 410, 320} is recorded as
    // "SetRectangle 10 20 410 320". The tests compare this exact text, so a change of format has
    // to be made in their expected lists too.
    void SetRectangle(const RECT& r) override {
        char text[96];
        std::snprintf(text, sizeof text, "SetRectangle %d %d %d %d", r.left, r.top, r.right, r.bottom);
        m_record.calls.push_back(text);
    }
    void Redraw() override {}
    Orvik::Core::C2DSize& GetSize(Orvik::Core::C2DSize& size) const override {
        m_record.calls.push_back("GetSize");
        size = m_record.size;
        return size;
    }
    // The pointer is into the record's title and stays valid only until a test assigns a new one.
    const char* GetTitle() const override {
        m_record.calls.push_back("GetTitle");
        return m_record.title.c_str();
    }
    HWND GetWindowHandle() const override { return nullptr; }
    Orvik::Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged; }
    Orvik::Core::IEventProvider& GetStateChangedEvent() override { return stateChanged; }
    float GetOpacity() const override { return 1.0f; }
    Orvik::Core::IEventProvider& GetSkinWindowEvent() override { return m_skinWindowEvent; }
    void OnIdle() override { ++m_record.idleCalls; }
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return true; }

    // Public, so that a test can raise the editor's events itself with Notify. The page listens to
    // them through the two getters above.
    Orvik::Core::CEventProvider sizeChanged;
    Orvik::Core::CEventProvider stateChanged;

private:
    // May be called repeatedly: the handle is cleared after the window is destroyed, so Close
    // followed by the destructor destroys it once.
    void DestroyEditorWindow() {
        if (m_record.window != nullptr)
            DestroyWindow(m_record.window);
        m_record.window = nullptr;
    }

    SPageEditorRecord& m_record;
    Orvik::Core::CEventProvider m_skinWindowEvent;
};

// The host's UI callback, as set through IMediaParamsSetUICallback: what the filter reported.
class CPageTestHostCallback : public OrvikTest::TCountedHostObject<IMediaParamsUICallback> {
public:
    STDMETHODIMP ParamsBeginCapture(DWORD*, DWORD) override { return S_OK; }
    STDMETHODIMP ParamsEndCapture(DWORD*, DWORD) override { return S_OK; }
    // The two arrays run in parallel, one value for each index. A report of several parameters
    // becomes several entries, appended in the order given, so tests can check order as well as
    // content.
    STDMETHODIMP ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) override {
        for (DWORD i = 0; i < count; ++i)
            changes.emplace_back(indices[i], values[i]);
        return S_OK;
    }
    std::vector<std::pair<DWORD, float>> changes;

protected:
    const IID& InterfaceId() const override { return IID_IMediaParamsUICallback; }
};

// Edges again: the page area is 400 wide and 300 high, starting at 10, 20. The non-zero corner
// shows whether the position reaches the editor along with the size.
constexpr RECT kPageRect = {10, 20, 410, 320};
// "Bypass", "Gain", "Mode", then the outputs "Level" and "Peak".
constexpr DWORD kLevelIndex = 3;
// Indices count from zero over inputs and outputs together, which puts "Level" at 3 and "Peak" at
// 4. The list of output automation settings counts outputs only, so there the same two are 0 and
// 1.
constexpr DWORD kPeakIndex = 4;

// Returns the first listed child whose class name matches exactly, or null when the parent cannot
// be described or has no such child. Children that cannot be described are passed over.
HWND ChildOfClass(HWND parent, const std::string& className) {
    Platform::Desktop::SWindowInfo info;
    if (!Platform::Desktop::DescribeWindow(parent, info))
        return nullptr;
    for (HWND child : info.children) {
        Platform::Desktop::SWindowInfo childInfo;
        if (Platform::Desktop::DescribeWindow(child, childInfo) && childInfo.className == className)
            return child;
    }
    return nullptr;
}

// The instance the page registers its window classes under. Looking up, registering or
// unregistering one of those classes has to name this handle, not the one
// GetModuleHandleA(nullptr) gives for the host's class.
HINSTANCE PageModuleInstance() {
    return Orvik::System::CModulePath(Orvik::System::CModulePath::SOwnModule{}).GetModule();
}

// Each test gets a host window, a filter that owns the recording editor, and a fresh page that has
// neither site nor filter yet. A test hands those over itself, because the order in which they
// arrive is part of what is tested.
class DXPlugPropPageTest : public testing::Test {
protected:
    DXPlugPropPageTest() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kPageTestHostClass;
        // The result is not looked at: if the class is still registered from an earlier test, this
        // call fails and the window below is made from the existing class.
        RegisterClassA(&windowClass);
        m_hostWindow = CreateWindowExA(0, kPageTestHostClass, "Host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
        m_editor = new CPageTestEditor(m_record);
        HRESULT result = S_OK;
        m_filter = static_cast<CDXPlug*>(CreateDXPlugFilter(nullptr, &result, new COutputCore({"Level", "Peak"}),
                                                            m_editor, 50.0, GetPluginProduct().GetProductInfo()));
        // This is the fixture's own reference, given back in the destructor. It keeps the filter,
        // and with it the editor, alive after a test has released the page.
        m_filter->NonDelegatingAddRef();
        m_page = NewPageThroughClassFactory();
    }
    // The order matters. The page goes first, while the filter and windows it uses still exist;
    // then the filter, which deletes the editor and its window; the host's window goes last. The
    // record and the recording sites are members, so they outlive this body and can still be
    // written to during it.
    ~DXPlugPropPageTest() override {
        ReleasePage();
        m_filter->NonDelegatingRelease();
        DestroyWindow(m_hostWindow);
    }

    // Clearing the pointer lets a test release the page early and leaves nothing for the
    // destructor to release a second time.
    void ReleasePage() {
        if (m_page != nullptr)
            m_page->Release();
        m_page = nullptr;
    }
    IUnknown* FilterUnknown() { return m_filter->GetOwner(); }
    HRESULT GiveFilter() {
        IUnknown* objects[] = {FilterUnknown()};
        return m_page->SetObjects(1, objects);
    }
    // Reads the count without changing it: with 3 references held, the first call makes 4 and the
    // second returns 3. The number is only useful compared with another reading, as the tests do
    // with their "before" value.
    ULONG FilterReferences() {
        m_filter->NonDelegatingAddRef();
        return m_filter->NonDelegatingRelease();
    }
    // The part comes with a reference that the caller has to release. It stays null if the filter
    // does not answer the interface.
    template <class Interface> Interface* FilterPart(REFIID iid) {
        Interface* part = nullptr;
        m_filter->NonDelegatingQueryInterface(iid, reinterpret_cast<void**>(&part));
        return part;
    }
    void ConnectHostCallback() {
        auto* setter = FilterPart<IMediaParamsSetUICallback>(IID_IMediaParamsSetUICallback);
        ASSERT_NE(nullptr, setter);
        EXPECT_EQ(S_OK, setter->SetParamsUICallback(&m_hostCallback));
        setter->Release();
    }
    void SetOutput(DWORD index, float value) {
        auto* params = FilterPart<IMediaParams>(IID_IMediaParams);
        ASSERT_EQ(S_OK, params->SetParam(index, value));
        params->Release();
    }
    // The value starts at -1, which no test sets or expects, so a GetParam that writes nothing
    // shows up as a mismatch.
    float GetOutput(DWORD index) {
        auto* params = FilterPart<IMediaParams>(IID_IMediaParams);
        MP_DATA value = -1.0f;
        params->GetParam(index, &value);
        params->Release();
        return value;
    }
    // The filter has to be given first, since Activate fails on a page without an editor. No site
    // is set here. The method returns void because the ASSERT macros leave the function with a
    // plain return.
    void Activate() {
        ASSERT_EQ(S_OK, GiveFilter());
        ASSERT_EQ(S_OK, m_page->Activate(m_hostWindow, &kPageRect, FALSE));
    }
    std::vector<std::pair<DWORD, float>> ChangesAt(DWORD index) const {
        std::vector<std::pair<DWORD, float>> found;
        for (const auto& change : m_hostCallback.changes) {
            if (change.first == index)
                found.push_back(change);
        }
        return found;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    OrvikTest::CDXPlugEnvironment m_environment;
    SPageEditorRecord m_record;
    CRecordingPageSite m_site;
    CPageTestHostCallback m_hostCallback;
    HWND m_hostWindow = nullptr;
    CPageTestEditor* m_editor = nullptr; // the filter's
    CDXPlug* m_filter = nullptr;
    IPropertyPage* m_page = nullptr;
};

// Going from the page to its IUnknown and back has to end at the same pointer, as COM identity
// demands. Both queries add a reference, hence the two releases.
TEST_F(DXPlugPropPageTest, AnswersThePropertyPageAndItsIdentityOnly) {
    ASSERT_NE(nullptr, m_page);
    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, m_page->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    IPropertyPage* again = nullptr;
    ASSERT_EQ(S_OK, identity->QueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&again)));
    EXPECT_EQ(m_page, again);
    again->Release();
    identity->Release();
    for (const IID& iid : {IID_IPropertyPageSite, IID_IMediaParams, IID_IDXCustomData, IID_IClassFactory}) {
        // Starts as a non-null pointer so that the null check below proves the page cleared it on
        // refusal.
        void* none = this;
        EXPECT_EQ(E_NOINTERFACE, m_page->QueryInterface(iid, &none));
        EXPECT_EQ(nullptr, none);
    }
}

TEST_F(DXPlugPropPageTest, MakesAHiddenTenByTenDummyWindowThatGoesWithThePage) {
    char expectedClass[128];
    // The class name begins with the module's instance handle, so the expected name has to be
    // built at run time in the same format.
    std::snprintf(expectedClass, sizeof expectedClass, "%p::_DummyDXPlugPropPageWindowClass64_",
                  static_cast<void*>(PageModuleInstance()));
    HWND dummy = nullptr;
    // The dummy window has no parent, so it is looked for among the top-level windows and not
    // under the host's window.
    for (HWND window : Platform::Desktop::GetTopLevelWindows()) {
        Platform::Desktop::SWindowInfo info;
        if (Platform::Desktop::DescribeWindow(window, info) && info.className == expectedClass)
            dummy = window;
    }
    ASSERT_NE(nullptr, dummy) << Platform::Desktop::DumpWindowTree();
    Platform::Desktop::SWindowInfo info;
    ASSERT_TRUE(Platform::Desktop::DescribeWindow(dummy, info));
    EXPECT_EQ("Dummy", info.text);
    EXPECT_EQ(0u, info.style);
    EXPECT_EQ(nullptr, info.parent);
    EXPECT_EQ(nullptr, info.owner);
    EXPECT_EQ(0, info.windowRect.left);
    EXPECT_EQ(0, info.windowRect.top);
    EXPECT_EQ(10, info.windowRect.right);
    EXPECT_EQ(10, info.windowRect.bottom);
    EXPECT_FALSE(IsWindowVisible(dummy));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(PageModuleInstance()), GetWindowLongPtrA(dummy, GWLP_HINSTANCE));

    // The dummy window is where the editor is measured.
    ASSERT_EQ(S_OK, GiveFilter());
    PROPPAGEINFO pageInfo{};
    ASSERT_EQ(S_OK, m_page->GetPageInfo(&pageInfo));
    // The title is allocated by the page with the COM task allocator and belongs to the caller,
    // who frees it after each successful GetPageInfo.
    CoTaskMemFree(pageInfo.pszTitle);
    ASSERT_EQ(1u, m_record.openParents.size());
    EXPECT_EQ(dummy, m_record.openParents[0]);

    ReleasePage();
    EXPECT_FALSE(IsWindow(dummy));
}

TEST_F(DXPlugPropPageTest, HoldsOneSiteUntilTheHostTakesItBack) {
    CRecordingPageSite other;
    EXPECT_EQ(S_OK, m_page->SetPageSite(&m_site));
    // The site counts one reference of its own, so 2 means that the page holds exactly one. The
    // refused site below stays at 1: a refusal takes no reference.
    EXPECT_EQ(2u, m_site.references);
    EXPECT_EQ(E_UNEXPECTED, m_page->SetPageSite(&other));
    EXPECT_EQ(1u, other.references);
    EXPECT_EQ(S_OK, m_page->SetPageSite(nullptr));
    EXPECT_EQ(1u, m_site.references);
    EXPECT_EQ(S_OK, m_page->SetPageSite(nullptr)) << "nothing held, nothing to release";
    EXPECT_EQ(S_OK, m_page->SetPageSite(&other));
    EXPECT_EQ(2u, other.references);
    // A host that releases the page without taking its site back does not lose a reference.
    ReleasePage();
    EXPECT_EQ(1u, other.references);
}

// The cases run one after another on the same page, so each SetObjects also has to drop what the
// one before it left. IsPageDirty tells the two states apart: E_FAIL without an editor, S_FALSE
// with a clean one.
TEST_F(DXPlugPropPageTest, WithoutAnEditorEveryCallThatNeedsOneFails) {
    // Objects that do not answer IMediaParams, and a filter that has no editor.
    THeld<CDXPlug> editorless(OrvikTest::NewFilter(new OrvikTest::CRecordingCore()));
    struct SCase {
        const char* name;
        std::vector<IUnknown*> objects;
    };
    const SCase cases[] = {
        {"no objects", {}},
        {"not a filter", {&m_site}},
        {"a null object", {nullptr}},
        {"a filter without an editor", {editorless->GetOwner()}},
        {"the editor's filter after the others", {&m_site, FilterUnknown()}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list is passed as a null array with a count of zero, which the page accepts. A
        // null array with a count of one is E_POINTER, as checked at the end.
        IUnknown** objects = c.objects.empty() ? nullptr : const_cast<IUnknown**>(c.objects.data());
        ASSERT_EQ(S_OK, m_page->SetObjects(static_cast<ULONG>(c.objects.size()), objects));
        const bool hasEditor = std::string(c.name) == "the editor's filter after the others";
        const HRESULT expected = hasEditor ? S_FALSE : E_FAIL;
        EXPECT_EQ(expected, m_page->IsPageDirty());
        if (hasEditor)
            continue;
        PROPPAGEINFO info{};
        EXPECT_EQ(E_FAIL, m_page->Activate(m_hostWindow, &kPageRect, FALSE));
        EXPECT_EQ(E_FAIL, m_page->Deactivate());
        EXPECT_EQ(E_FAIL, m_page->Show(SW_SHOW));
        EXPECT_EQ(E_FAIL, m_page->Move(&kPageRect));
        EXPECT_EQ(E_FAIL, m_page->GetPageInfo(&info));
        EXPECT_EQ(nullptr, info.pszTitle);
        EXPECT_EQ(nullptr, ChildOfClass(m_hostWindow, DXPlugin::CDXPlugPropPage::kTimerWindowClass));
    }
    // The last case did give the page an editor, so this also shows that taking the filter and
    // asking for the dirty state call none of the recorded editor methods.
    EXPECT_TRUE(m_record.calls.empty());
    EXPECT_EQ(E_FAIL, m_page->Help(nullptr));
    EXPECT_EQ(E_NOTIMPL, m_page->TranslateAccelerator(nullptr));
    EXPECT_EQ(E_POINTER, m_page->SetObjects(1, nullptr));
}

TEST_F(DXPlugPropPageTest, DrivesTheEditorThroughTheHostsSequenceAndGivesTheFilterBack) {
    // Read before the page gets the filter, so the check after SetObjects(0) can demand that every
    // reference taken in between was returned.
    const ULONG before = FilterReferences();
    ASSERT_EQ(S_OK, m_page->SetPageSite(&m_site));
    ASSERT_EQ(S_OK, GiveFilter());
    EXPECT_GT(FilterReferences(), before) << "the page holds the filter's interfaces";

    PROPPAGEINFO info{};
    ASSERT_EQ(S_OK, m_page->GetPageInfo(&info));
    EXPECT_EQ(std::u16string(u"Sondrel"), std::u16string(info.pszTitle));
    EXPECT_EQ(640, info.size.cx);
    EXPECT_EQ(480, info.size.cy);
    CoTaskMemFree(info.pszTitle);
    // Measuring opens the editor in the dummy window before asking its size and does not close it
    // afterwards. Activate then opens it again with the host's window as parent, which is why the
    // last parent is the one checked below.
    EXPECT_EQ((std::vector<std::string>{"GetTitle", "Open", "GetSize"}), m_record.calls);
    m_record.calls.clear();

    ASSERT_EQ(S_OK, m_page->Activate(m_hostWindow, &kPageRect, TRUE));
    EXPECT_EQ((std::vector<std::string>{"Open", "SetRectangle 10 20 410 320", "Show true"}), m_record.calls);
    EXPECT_EQ(m_hostWindow, m_record.openParents.back());
    const HWND timer = ChildOfClass(m_hostWindow, DXPlugin::CDXPlugPropPage::kTimerWindowClass);
    ASSERT_NE(nullptr, timer) << Platform::Desktop::DumpWindowTree(m_hostWindow);
    Platform::Desktop::SWindowInfo timerInfo;
    ASSERT_TRUE(Platform::Desktop::DescribeWindow(timer, timerInfo));
    EXPECT_EQ("", timerInfo.text);
    EXPECT_EQ(static_cast<DWORD>(WS_CHILD), timerInfo.style) << "hidden";
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(PageModuleInstance()), GetWindowLongPtrA(timer, GWLP_HINSTANCE));
    EXPECT_EQ(E_UNEXPECTED, m_page->Activate(m_hostWindow, &kPageRect, FALSE)) << "already active";
    m_record.calls.clear();

    const RECT moved = {0, 0, 300, 200};
    EXPECT_EQ(S_OK, m_page->Show(SW_SHOWNORMAL));
    EXPECT_EQ(S_OK, m_page->Move(&moved));
    EXPECT_EQ(E_POINTER, m_page->Move(nullptr));
    EXPECT_EQ(S_OK, m_page->Apply());
    EXPECT_EQ(S_OK, m_page->Deactivate());
    // Three entries from six calls: Move with a null rectangle is refused before it reaches the
    // editor, and the Apply after a Show does nothing to it. The second Show(SW_SHOWNORMAL) style
    // call is not needed, as Show here works on an already active page.
    EXPECT_EQ((std::vector<std::string>{"Show true", "SetRectangle 0 0 300 200", "Close"}), m_record.calls);
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ(S_OK, m_page->Activate(m_hostWindow, &kPageRect, FALSE)) << "active again after Deactivate";
    EXPECT_EQ(S_OK, m_page->Deactivate());

    EXPECT_EQ(S_OK, m_page->SetObjects(0, nullptr));
    EXPECT_EQ(before, FilterReferences());
    EXPECT_EQ(E_FAIL, m_page->IsPageDirty()) << "the editor is forgotten";
    EXPECT_EQ(S_OK, m_page->SetPageSite(nullptr));
    EXPECT_EQ(1u, m_site.references);
    ReleasePage();
    EXPECT_FALSE(m_record.deleted) << "the filter owns the editor";
}

TEST_F(DXPlugPropPageTest, ActivateRefusesANullRectangleAndAMissingTimerWindow) {
    ASSERT_EQ(S_OK, GiveFilter());
    EXPECT_EQ(E_POINTER, m_page->Activate(m_hostWindow, nullptr, FALSE));
    EXPECT_TRUE(m_record.calls.empty());

    // Without its timer window the page reports the failure and leaves the editor closed.
    UnregisterClassA(DXPlugin::CDXPlugPropPage::kTimerWindowClass, PageModuleInstance());
    Platform::Desktop::FailRegisterClass(DXPlugin::CDXPlugPropPage::kTimerWindowClass);
    EXPECT_EQ(E_FAIL, m_page->Activate(m_hostWindow, &kPageRect, FALSE));
    Platform::Desktop::FailRegisterClass(nullptr);
    // The failure comes with the editor closed again, and the next Activate succeeds instead of
    // answering E_UNEXPECTED, so the failed attempt left no active state behind.
    EXPECT_EQ("Close", m_record.calls.back());
    EXPECT_EQ(S_OK, m_page->Activate(m_hostWindow, &kPageRect, FALSE)) << "not left active";
    EXPECT_EQ(S_OK, m_page->Deactivate());
}

TEST_F(DXPlugPropPageTest, GetPageInfoConvertsTheTitleIntoTwoHundredFiftyFiveCharacters) {
    ASSERT_EQ(S_OK, GiveFilter());
    const std::string grinning = "\xF0\x9F\x98\x80"; // one character, two UTF-16 units
    struct SCase {
        const char* name;
        std::string title;
        std::u16string expected;
    };
    // The limit is 255 UTF-16 units. 254 letters and a pair make 256 units; cutting at 255 would
    // leave half a pair, so the whole pair goes and 254 remain. With 253 letters the pair ends
    // exactly at 255 and only the "d" is lost. The accented title is split into two literals
    // because an "e" straight after \x9F would be read as another hex digit.
    const SCase cases[] = {
        {"empty", "", u""},
        {"plain", "Sondrel Dodod", u"Sondrel Dodod"},
        {"accented",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         u"Gr\u00F6\u00DFe"},
        {"exactly 255", std::string(255, 'a'), std::u16string(255, u'a')},
        {"300 cut to 255", std::string(300, 'x'), std::u16string(255, u'x')},
        {"a pair across the cut", std::string(254, 'b') + grinning, std::u16string(254, u'b')},
        {"a pair before the cut", std::string(253, 'c') + grinning + "d", std::u16string(253, u'c') + u"\U0001F600"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_record.title = c.title;
        PROPPAGEINFO info{};
        // These fields start out non-null and non-zero so that the checks below prove GetPageInfo
        // overwrites them.
        info.pszDocString = reinterpret_cast<LPOLESTR>(this);
        info.pszHelpFile = reinterpret_cast<LPOLESTR>(this);
        info.dwHelpContext = 7;
        ASSERT_EQ(S_OK, m_page->GetPageInfo(&info));
        ASSERT_NE(nullptr, info.pszTitle);
        EXPECT_EQ(c.expected, std::u16string(info.pszTitle));
        // This reads the last unit even for an empty title, so the page has to allocate the full
        // 256 units whatever the title's length, and not just enough for the text.
        EXPECT_EQ(u'\0', info.pszTitle[255]) << "256 units, the last one the terminator";
        EXPECT_EQ(nullptr, info.pszDocString);
        EXPECT_EQ(nullptr, info.pszHelpFile);
        EXPECT_EQ(0u, info.dwHelpContext);
        CoTaskMemFree(info.pszTitle);
    }

    // The page has already been measured at 640 by 480, so getting 123 by 45 below shows that the
    // size is asked for anew on each call.
    m_record.size = {123, 45};
    PROPPAGEINFO info{};
    // Only the next allocation fails. The same page succeeds two calls later, so running out of
    // memory leaves it usable.
    Platform::Testing::FailNextTaskMemoryAllocations(1);
    EXPECT_EQ(E_OUTOFMEMORY, m_page->GetPageInfo(&info));
    EXPECT_EQ(nullptr, info.pszTitle);
    EXPECT_EQ(E_POINTER, m_page->GetPageInfo(nullptr));
    ASSERT_EQ(S_OK, m_page->GetPageInfo(&info));
    EXPECT_EQ(123, info.size.cx);
    EXPECT_EQ(45, info.size.cy);
    CoTaskMemFree(info.pszTitle);
}

TEST_F(DXPlugPropPageTest, ShowHidesOrShowsTheEditorForItsThreeCommandsOnly) {
    ASSERT_EQ(S_OK, GiveFilter());
    struct SCase {
        UINT command;
        HRESULT expected;
        const char* call; // null: the editor is not asked
    };
    // The page is never activated here: Show reaches the editor as soon as the filter is given. A
    // refused command returns E_INVALIDARG without calling the editor.
    const SCase cases[] = {
        {SW_HIDE, S_OK, "Show false"},
        {SW_SHOWNORMAL, S_OK, "Show true"},
        {SW_SHOW, S_OK, "Show true"},
        {SW_SHOWMINIMIZED, E_INVALIDARG, nullptr},
        {SW_SHOWMAXIMIZED, E_INVALIDARG, nullptr},
        {SW_SHOWNOACTIVATE, E_INVALIDARG, nullptr},
        {SW_MINIMIZE, E_INVALIDARG, nullptr},
        {SW_SHOWNA, E_INVALIDARG, nullptr},
        {SW_RESTORE, E_INVALIDARG, nullptr},
        {SW_SHOWDEFAULT, E_INVALIDARG, nullptr},
        {0xFFFFFFFFu, E_INVALIDARG, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        m_record.calls.clear();
        EXPECT_EQ(c.expected, m_page->Show(c.command));
        if (c.call == nullptr)
            EXPECT_TRUE(m_record.calls.empty());
        else
            EXPECT_EQ(std::vector<std::string>{c.call}, m_record.calls);
        EXPECT_EQ(S_OK, m_page->Apply()) << "every Show, even a refused one, makes the next Apply a skip";
    }
}

TEST_F(DXPlugPropPageTest, EditorEventsMarkThePageDirtyAndReachTheSite) {
    ASSERT_EQ(S_OK, GiveFilter());
    m_editor->stateChanged.Notify(); // no site yet
    // The edit is remembered although there was no site to tell. It is not reported later either:
    // the list below starts with the size change that came after the site was set.
    EXPECT_EQ(S_OK, m_page->IsPageDirty());
    ASSERT_EQ(S_OK, m_page->SetPageSite(&m_site));
    m_editor->sizeChanged.Notify();
    m_editor->stateChanged.Notify();
    // The first status answers sizeChanged, the second stateChanged. The page was dirty already,
    // so a further edit is reported again and not swallowed.
    EXPECT_EQ((std::vector<DWORD>{0x10000000u, PROPPAGESTATUS_DIRTY}), m_site.statuses);

    // Given other objects, the page stops listening to the editor.
    EXPECT_EQ(S_OK, m_page->SetObjects(0, nullptr));
    m_editor->stateChanged.Notify();
    m_editor->sizeChanged.Notify();
    EXPECT_EQ(2u, m_site.statuses.size());
    m_page->SetPageSite(nullptr);
}

TEST_F(DXPlugPropPageTest, ApplySkipsOnceAfterShowAndCleansADirtyPage) {
    // Steps: 'S' Show, 'E' an edit in the editor, 'A' Apply (its answer in `applies`), 'N' the
    // page loses its editor.
    struct SCase {
        const char* steps;
        std::vector<HRESULT> applies;
        std::vector<DWORD> statuses;
        HRESULT dirtyAtEnd;
    };
    // Show arms a skip: the next Apply answers S_OK, does nothing and leaves a dirty page dirty.
    // In "SEAA" the first Apply is used up that way and the second reports clean. An Apply on a
    // clean page reports nothing. A failed Apply arms the skip too, so "NAAA" gives E_FAIL, S_OK,
    // E_FAIL, and a Show without an editor does the same in "NSAA".
    const SCase cases[] = {
        {"SA", {S_OK}, {}, S_FALSE},
        {"SEA", {S_OK}, {PROPPAGESTATUS_DIRTY}, S_OK},
        {"SEAA", {S_OK, S_OK}, {PROPPAGESTATUS_DIRTY, PROPPAGESTATUS_CLEAN}, S_FALSE},
        {"EA", {S_OK}, {PROPPAGESTATUS_DIRTY, PROPPAGESTATUS_CLEAN}, S_FALSE},
        {"EAA", {S_OK, S_OK}, {PROPPAGESTATUS_DIRTY, PROPPAGESTATUS_CLEAN}, S_FALSE},
        {"AA", {S_OK, S_OK}, {}, S_FALSE},
        {"ESSA", {S_OK}, {PROPPAGESTATUS_DIRTY}, S_OK},
        {"NAAA", {E_FAIL, S_OK, E_FAIL}, {}, E_FAIL},
        {"NSAA", {S_OK, E_FAIL}, {}, E_FAIL},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.steps);
        // The dirty state and the pending skip belong to the page, so each row starts with a new
        // one.
        ReleasePage();
        m_page = NewPageThroughClassFactory();
        CRecordingPageSite site;
        ASSERT_EQ(S_OK, m_page->SetPageSite(&site));
        ASSERT_EQ(S_OK, GiveFilter());
        std::vector<HRESULT> applies;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step == 'S')
                m_page->Show(SW_SHOW);
            else if (*step == 'E')
                m_editor->stateChanged.Notify();
            else if (*step == 'A')
                applies.push_back(m_page->Apply());
            else if (*step == 'N')
                m_page->SetObjects(0, nullptr);
        }
        EXPECT_EQ(c.applies, applies);
        EXPECT_EQ(c.statuses, site.statuses);
        EXPECT_EQ(c.dirtyAtEnd, m_page->IsPageDirty());
        // The page has to go before the local site leaves scope, because it still holds a
        // reference to it. The count of 1 confirms that it was returned.
        ReleasePage();
        EXPECT_EQ(1u, site.references);
    }
}

TEST_F(DXPlugPropPageTest, TicksSendAutomationEnabledOutputsToTheHostEveryFiftyMilliseconds) {
    ConnectHostCallback();
    auto& automation = m_filter->GetInternals().GetMIDIController().GetOutputAutomationSettings();
    // These positions count outputs only: 0 is "Level", parameter 3, and 1 is "Peak", parameter 4.
    automation.GetAt(0)->SetEnabled(true);
    automation.GetAt(1)->SetEnabled(false);
    SetOutput(kLevelIndex, 7.0f);
    SetOutput(kPeakIndex, 9.0f);
    Activate();
    // Drops whatever the setup above may have reported, so the list holds only what the ticks
    // send.
    m_hostCallback.changes.clear();

    // 100 ms at one tick every 50 ms is two ticks. The value is sent on each tick even though it
    // did not change, hence two equal entries for "Level" and two idle calls.
    Platform::Desktop::AdvanceTime(100);
    EXPECT_EQ((std::vector<std::pair<DWORD, float>>{{kLevelIndex, 7.0f}, {kLevelIndex, 7.0f}}), m_hostCallback.changes)
        << "two ticks; the output whose automation is off is not reported";
    EXPECT_EQ(2, m_record.idleCalls);
    EXPECT_FLOAT_EQ(7.0f, GetOutput(kLevelIndex));

    SetOutput(kLevelIndex, 2.5f);
    automation.GetAt(1)->SetEnabled(true);
    m_hostCallback.changes.clear();
    Platform::Desktop::AdvanceTime(50);
    EXPECT_EQ((std::vector<std::pair<DWORD, float>>{{kLevelIndex, 2.5f}, {kPeakIndex, 9.0f}}), m_hostCallback.changes);
    EXPECT_EQ(3, m_record.idleCalls);
    EXPECT_FLOAT_EQ(9.0f, GetOutput(kPeakIndex));

    ASSERT_EQ(S_OK, m_page->Deactivate());
    m_hostCallback.changes.clear();
    // Long enough for ten ticks if the timer were still running.
    Platform::Desktop::AdvanceTime(500);
    EXPECT_TRUE(m_hostCallback.changes.empty()) << "no tick after Deactivate";
    EXPECT_EQ(3, m_record.idleCalls);
    EXPECT_EQ(S_OK, m_page->SetObjects(0, nullptr));
}

TEST_F(DXPlugPropPageTest, ATimerWindowWithoutAPageAnswersOne) {
    Activate();
    const HWND timer = ChildOfClass(m_hostWindow, DXPlugin::CDXPlugPropPage::kTimerWindowClass);
    ASSERT_NE(nullptr, timer);
    // The class is registered under the module's instance, so a window made from it has to name
    // that same instance.
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(timer, GWLP_HINSTANCE));
    const HWND orphan = CreateWindowExA(0, DXPlugin::CDXPlugPropPage::kTimerWindowClass, nullptr, WS_CHILD, 0, 0, 0, 0,
                                        m_hostWindow, nullptr, instance, nullptr);
    ASSERT_NE(nullptr, orphan);
    // The orphan was created without a creation parameter and so has no page behind it. Its
    // procedure has to cope with that and answers 1, where a window with a page answers 0.
    EXPECT_EQ(1, SendMessageA(orphan, WM_TIMER, 0, 0));
    EXPECT_EQ(0, SendMessageA(timer, WM_TIMER, 0, 0));
    EXPECT_EQ(1, m_record.idleCalls) << "only the page's own window ticks";
    // Windows does not unregister a class that still has windows, so the orphan goes before
    // Deactivate lets go of the timer class.
    DestroyWindow(orphan);
    EXPECT_EQ(S_OK, m_page->Deactivate());
}

// What reached the procedure of a timer class that an earlier copy of the module left behind.
int s_foreignTimerMessages = 0;

// Counts every message, including those sent while a window is being created, so a single window
// made with this procedure is enough to raise the count.
LRESULT ForeignTimerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ++s_foreignTimerMessages;
    return DefWindowProcA(window, message, wParam, lParam);
}

// A module unloaded and loaded again at the same address has the same instance handle: a class it
// left registered carries a procedure that now points anywhere into the new image. The page makes
// its windows with its own procedure only.
TEST_F(DXPlugPropPageTest, ActivateNeverMakesItsTimerWindowWithAForeignProcedure) {
    WNDCLASSA stale{};
    stale.lpfnWndProc = &ForeignTimerProcedure;
    stale.hInstance = PageModuleInstance();
    stale.lpszClassName = DXPlugin::CDXPlugPropPage::kTimerWindowClass;
    // A class left from before would make the registration below fail, and the test needs its own
    // procedure to be the one registered.
    UnregisterClassA(stale.lpszClassName, stale.hInstance);
    ASSERT_NE(0, RegisterClassA(&stale));
    s_foreignTimerMessages = 0;

    Activate();
    Platform::Desktop::AdvanceTime(100);
    EXPECT_EQ(0, s_foreignTimerMessages) << "the page's timer window went to the left-over procedure";
    EXPECT_EQ(2, m_record.idleCalls) << "the page's own procedure ticks";
    EXPECT_EQ(S_OK, m_page->Deactivate());
    UnregisterClassA(stale.lpszClassName, stale.hInstance);
}

// The module may be unloaded once its last page is gone: no class of the page stays registered
// with a procedure inside it.
TEST_F(DXPlugPropPageTest, ThePagesClassesGoWithTheirLastWindow) {
    char dummyClass[128];
    std::snprintf(dummyClass, sizeof dummyClass, "%p::_DummyDXPlugPropPageWindowClass64_",
                  static_cast<void*>(PageModuleInstance()));
    // Asks for the class under the page module's instance, the one its classes are registered
    // with.
    const auto registered = [](const char* name) {
        WNDCLASSA found{};
        return GetClassInfoA(PageModuleInstance(), name, &found) != FALSE;
    };
    // A second page on the same filter and editor, so both pages share the two window classes and
    // each has its own windows.
    IPropertyPage* second = NewPageThroughClassFactory();
    ASSERT_NE(nullptr, second);
    IUnknown* objects[] = {FilterUnknown()};
    ASSERT_EQ(S_OK, second->SetObjects(1, objects));
    Activate();
    ASSERT_EQ(S_OK, second->Activate(m_hostWindow, &kPageRect, FALSE));
    EXPECT_EQ(S_OK, m_page->Deactivate());
    EXPECT_TRUE(registered(DXPlugin::CDXPlugPropPage::kTimerWindowClass)) << "the second page's window needs it";
    Platform::Desktop::AdvanceTime(50);
    // No time passed while both pages were active, so this one tick can only come from the second
    // page.
    EXPECT_EQ(1, m_record.idleCalls) << "the second page still ticks";
    EXPECT_EQ(S_OK, second->Deactivate());
    EXPECT_FALSE(registered(DXPlugin::CDXPlugPropPage::kTimerWindowClass));

    EXPECT_EQ(S_OK, second->SetObjects(0, nullptr));
    second->Release();
    EXPECT_TRUE(registered(dummyClass)) << "the first page's dummy window needs it";
    ReleasePage();
    EXPECT_FALSE(registered(dummyClass));
}

TEST_F(DXPlugPropPageTest, APageReleasedWhileActiveLeavesNothingTicking) {
    ConnectHostCallback();
    // Read after the callback is connected, so a reference taken by that step does not blur the
    // comparison at the end.
    const ULONG before = FilterReferences();
    Activate();
    const HWND timer = ChildOfClass(m_hostWindow, DXPlugin::CDXPlugPropPage::kTimerWindowClass);
    ASSERT_NE(nullptr, timer);
    m_hostCallback.changes.clear();
    ReleasePage(); // no Deactivate, no SetObjects(0)
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ("Close", m_record.calls.back());
    Platform::Desktop::AdvanceTime(200);
    EXPECT_TRUE(m_hostCallback.changes.empty());
    EXPECT_EQ(0, m_record.idleCalls);
    EXPECT_EQ(before, FilterReferences()) << "the page's references to the filter went with it";
    // Nothing is checked after this call: a listener left behind would be called on freed memory
    // here.
    m_editor->stateChanged.Notify(); // no listener of the freed page is left
}

// A host closes the page either by deactivating it before taking the filter away, or by taking the
// filter away while the page is still active: neither leaves the editor's window or the page's
// timer window in the host's window.
TEST_F(DXPlugPropPageTest, EveryOrderOfClosingLeavesNoWindowInTheHostsWindow) {
    // Uses EXPECT and not ASSERT because an ASSERT cannot return from a function that has a value
    // to give back.
    const auto childCount = [this] {
        Platform::Desktop::SWindowInfo info;
        EXPECT_TRUE(Platform::Desktop::DescribeWindow(m_hostWindow, info));
        return info.children.size();
    };
    m_record.makesWindow = true;
    // The third round repeats the first after the page lost its filter while active, which shows
    // that this way of closing leaves the page able to be activated again.
    for (const bool deactivateFirst : {true, false, true}) {
        SCOPED_TRACE(deactivateFirst ? "Deactivate, then SetObjects(0)" : "SetObjects(0) while active");
        Activate();
        ASSERT_EQ(2u, childCount()) << "the editor's window and the timer window"
                                    << Platform::Desktop::DumpWindowTree(m_hostWindow);
        if (deactivateFirst) {
            EXPECT_EQ(S_OK, m_page->Deactivate());
        }
        // When the page is still active this call alone has to close the editor and remove the
        // timer window. After a Deactivate both are already gone.
        EXPECT_EQ(S_OK, m_page->SetObjects(0, nullptr));
        EXPECT_EQ(0u, childCount()) << Platform::Desktop::DumpWindowTree(m_hostWindow);
        EXPECT_EQ("Close", m_record.calls.back());
        EXPECT_EQ(E_FAIL, m_page->Deactivate()) << "nothing is left to deactivate";
    }
    // The clock stood still during the rounds, so a timer left over from one of them would show up
    // as an idle call here.
    Platform::Desktop::AdvanceTime(200);
    EXPECT_EQ(0, m_record.idleCalls) << "no tick reaches a page without its filter";
}

} // namespace
} // namespace OrvikExt::DXPlugin
