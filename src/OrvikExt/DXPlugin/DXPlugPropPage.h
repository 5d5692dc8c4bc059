// The property page through which a host shows the plug-in's editor: it finds the editor through
// the filter's custom data, opens it in the host's window, reports edits as page status and, while
// active, sends the automation-enabled output values to the host every 50 ms and idles the editor.
#pragma once

#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Core/Command.h"

#include "Platform/Win32.h"

namespace OrvikExt::DXPlugin {

// Everything runs on the host's user-interface thread, the timer ticks included: the windows the
// page makes belong to the thread that made them. The editor is the filter's (its internals own
// it); the page holds the filter through its media parameters, so the editor outlives the page's
// use of it.
class CDXPlugPropPage : public CUnknown, public IPropertyPage {
public:
    // Makes the hidden dummy window in which the editor is measured.
    CDXPlugPropPage(LPUNKNOWN outer, HRESULT* result);
    // Destroys the timer window first, so that no tick reaches a page that is going.
    ~CDXPlugPropPage() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT rectangle, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT rectangle) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR helpFolder) override;
    STDMETHODIMP TranslateAccelerator(tagMSG* message) override;

    // The 50 ms work of the timer window: the automation values, then the editor's idle time.
    void OnTimer();

    // The page's window classes, registered with the module's instance handle.
    static constexpr const char* kTimerWindowClass = "_TimerWindowClass_";
    static constexpr const char* kDummyWindowClassSuffix = "::_DummyDXPlugPropPageWindowClass64_";
    static constexpr UINT kTickMilliseconds = 50;
    // What the page tells its site when the editor's size changed.
    static constexpr DWORD kStatusSizeChanged = 0x10000000;

protected:
    // The editor's idle processing, when there is an editor.
    virtual void OnIdle();

private:
    // Reports every output value whose automation is enabled to the host through the filter's own
    // UI callback, as the media parameter after the writable ones.
    void SendAutomationValues();
    // Forgets the editor after removing the listeners from its events; it is not closed here.
    void DropEditor();
    // Stops the ticks, forgets the editor and closes it, so that none of its windows stays behind.
    void CloseEditor();
    void ReleaseHeldInterfaces();
    void DestroyTimerWindow();
    // Copies the editor's title, cut to the page title's 255 characters, into `title` (256 units).
    void CopyTitle(LPOLESTR title) const;
    void OnEditorStateChanged();
    void OnEditorSizeChanged();
    void TellSite(DWORD status);

    IPropertyPageSite* m_site = nullptr;
    IMediaParams* m_mediaParams = nullptr;
    IMediaParamsUICallback* m_uiCallback = nullptr;
    IDXCustomData* m_customData = nullptr;
    Orvik::Audio::Plugin::IPluginGUI* m_editor = nullptr; // not counted: the filter owns it
    HWND m_timerWindow = nullptr;                         // exists while the page is active
    HWND m_dummyWindow = nullptr;
    bool m_dirty = false;
    bool m_skipApply = false;
    bool m_shown = false;
    Orvik::Core::TCommand<CDXPlugPropPage> m_stateListener{this, &CDXPlugPropPage::OnEditorStateChanged};
    Orvik::Core::TCommand<CDXPlugPropPage> m_sizeListener{this, &CDXPlugPropPage::OnEditorSizeChanged};
    Orvik::Core::ICommand* m_stateRegistration = nullptr;
    Orvik::Core::ICommand* m_sizeRegistration = nullptr;
};

} // namespace OrvikExt::DXPlugin
