// The plug-in's settings dialog: a modal window with the tabs "General", "MIDI Input", "MIDI
// Output" and "Automation Output" over the objects the editor hands it, "Ok" and "Cancel" below,
// and the page last selected as its saved state.
#pragma once

#include "Orvik/Audio/Plugin/AutomationSetting.h"
#include "Orvik/Audio/Plugin/MIDICCMessage.h"
#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Audio/Plugin/SettingsDialogAutomationPane.h"
#include "Orvik/Audio/Plugin/SettingsDialogGeneralPane.h"
#include "Orvik/Audio/Plugin/SettingsDialogMIDICCPane.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/CaptureText.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/Widgets/Button.h"
#include "Orvik/GUI/Widgets/TabWidget.h"
#include "Orvik/GUI/Window.h"
#include "Orvik/Serialization/Serializable.h"

#include <memory>

namespace Orvik::Audio::Plugin {

// The dialog edits the objects it is given in place and at once, and undoes nothing on "Cancel":
// the caller hands it working copies and applies them only when RunModal answers true. It owns none
// of the objects; they must outlive it. A missing optional object removes its row from its page:
// the global settings give a refresh rate and no "Use global" values, a preset's settings the four
// values and no refresh rate.
//
// Each page builds its controls the first time its tab is selected. "Ok" and "Cancel" destroy the
// window from inside their own click; Escape and the close box destroy it too, leaving the result
// false. User-interface thread only.
class CPluginSettingsDialog : public GUI::CWindow,
                              public GUI::CWidgetEventsTarget,
                              public virtual Serialization::ISerializable {
public:
    using IConstParam = CMIDICCSettingsPane::IConstParam;
    using IConstParams = Containers::IConstVector<IConstParam>;

    CPluginSettingsDialog(IConstMIDICCMessage& lastMessage, DataModel::CCaptureText& skinFile,
                          IConstParams& inputParams, Containers::IVector<IMIDICCSetting>& inputCCSettings,
                          IConstParams& outputParams, Containers::IVector<IMIDICCSetting>& outputCCSettings,
                          Containers::IVector<IAutomationSetting>& automationSettings,
                          Core::TValue<double>* refreshRate, Core::TValue<bool>* useGlobalSkin,
                          Core::TValue<bool>* useGlobalInputCCs, Core::TValue<bool>* useGlobalOutputCCs,
                          Core::TValue<bool>* useGlobalAutomation);
    // Takes its click commands off the buttons, then the members go (buttons, pages, tab control)
    // before the window itself.
    ~CPluginSettingsDialog() override;
    CPluginSettingsDialog(const CPluginSettingsDialog&) = delete;
    CPluginSettingsDialog& operator=(const CPluginSettingsDialog&) = delete;

    // A window of the toolkit's dialog class, owned by `owner`.
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
    // The dialog handles its own window's create and destroy events.
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    // Builds the contents with the working cursor showing; false, with nothing built, when the
    // window has no content widget.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    // Takes the pages off the tab control; they stay members, their windows go with the dialog's.
    void OnDestroy(const GUI::IEvent& event) override;

    // The modal loop until the window is gone (its owner disabled meanwhile); the result.
    virtual bool RunModal();
    // True only once "Ok" closed the dialog.
    bool IsAccepted() const { return m_accepted; }

    // "v" (0) and "tab", the selected page (the control's selection while it has a window). True
    // only when both were written.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads "v" and "tab"; with both, selects that page (an index the control refuses keeps the
    // current one). True only when both were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The members, for the editor's tests.
    GUI::Widgets::CTabWidget& GetTabWidget() { return m_tabWidget; }
    CGeneralSettingsPane& GetGeneralPane() { return m_generalPane; }
    CMIDICCSettingsPane& GetInputPane() { return m_inputPane; }
    CMIDICCSettingsPane& GetOutputPane() { return m_outputPane; }
    CAutomationSettingsPane& GetAutomationPane() { return m_automationPane; }
    GUI::Widgets::CButton& GetOkButton() { return m_okButton; }
    GUI::Widgets::CButton& GetCancelButton() { return m_cancelButton; }

protected:
    void OnOkClicked();
    void OnCancelClicked();

private:
    using CClickCommand = Core::TCommand<CPluginSettingsDialog>;

    bool BuildContents(GUI::IWidget& content);
    void AddPages();
    void ListenToButtons();

    Containers::IConstCount& m_inputCCCount;
    Containers::IConstCount& m_outputCCCount;
    GUI::Widgets::CTabWidget m_tabWidget;
    CGeneralSettingsPane m_generalPane;
    CMIDICCSettingsPane m_inputPane;
    CMIDICCSettingsPane m_outputPane;
    CAutomationSettingsPane m_automationPane;
    GUI::Widgets::CButton m_okButton;
    GUI::Widgets::CButton m_cancelButton;
    std::unique_ptr<CClickCommand> m_okCommand;
    std::unique_ptr<CClickCommand> m_cancelCommand;
    bool m_accepted = false;
    mutable int m_selectedTab = 0;
};

} // namespace Orvik::Audio::Plugin
