// The editor's two settings commands: the global settings shared by every instance and the current
// preset's settings, each edited in the settings dialog on working copies that are applied only
// when the user accepts, with the page of the last time remembered per command.
#include "Orvik/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvik/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/Audio/Plugin/SettingsDialog.h"
#include "Orvik/DataModel/VectorAdapter.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WindowFunctions.h"

#include <utility>

namespace Orvik::Audio::Plugin {

namespace {

using IConstParam = CPluginSettingsDialog::IConstParam;
using IInputParam = DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>;
// The host's parameters as the dialog's pages read them, without a copy; a missing vector is an
// empty one.
using CInputParamsView = DataModel::TVectorAdapter<IInputParam, IConstParam>;
using COutputParamsView = DataModel::TVectorAdapter<IConstParam, IConstParam>;

constexpr const char* kGlobalSettingsTitle = "Global Settings";
constexpr const char* kPresetSettingsTitle = "Current Preset Settings";

// The objects both dialogs show besides the settings: the parameters and the last control change,
// which the skin window's timer refreshes so that Learn sees new messages while the dialog's modal
// loop runs.
struct SDialogSources {
    SDialogSources(const IPluginGUIConnections& connections, IConstMIDICCMessage& lastMessage,
                   System::ITimerProvider& timers)
        : inputParams(connections.GetInputParams()), outputParams(connections.GetOutputParams()),
          lastMessage(lastMessage, &timers) {}

    CInputParamsView inputParams;
    COutputParamsView outputParams;
    CConstMIDICCMessageTimerProxy lastMessage;
};

// The common steps of both commands between building the dialog and applying its result: the
// window for its owner, the title, the place, the page of the last time, the modal loop, and the
// page remembered again whatever the answer. True when the user accepted.
//
// The loop runs the thread's messages, among them a host's request to take the connections away or
// to close the editor, which destroys the editor's window (`editorWindowDestroyed`): the dialog,
// whose pages show the connections' objects, then closes unaccepted.
bool RunSettingsDialog(CPluginSettingsDialog& dialog, HWND owner, const DataModel::Objects::IConstProductInfo* product,
                       const char* title, Serialization::CMemDataObject& memory,
                       Core::IEventProvider& editorWindowDestroyed) {
    if (!dialog.Create(owner))
        return false;
    Core::CCharString fullTitle;
    if (product != nullptr) {
        fullTitle = product->GetName();
        fullTitle.Append(" ", false);
    }
    fullTitle.Append(title, false);
    dialog.SetTitle(fullTitle.GetText());
    GUI::CenterWindow(dialog);
    dialog.DeSerialize(memory);
    dialog.Show(true);
    Core::TCommand<GUI::CWindowRoot> close(&dialog, &GUI::CWindowRoot::DestroyHandle);
    editorWindowDestroyed.AddListener(&close);
    const bool accepted = dialog.RunModal();
    editorWindowDestroyed.RemoveListener(&close);
    memory.RemoveAllValues();
    dialog.Serialize(memory);
    return accepted;
}

} // namespace

void CAudioPluginSkinGUI::EditGlobalSettings() {
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    if (settings == nullptr)
        return;
    CMIDICCMessage silence; // the last message without a MIDI controller: never changes
    IMIDIController* controller = m_connections.GetMIDIController();
    SDialogSources sources(m_connections, controller != nullptr ? controller->GetLastMessage() : silence,
                           m_skinWindow.GetTimerProvider());

    CMIDICCSettings inputCCSettings(sources.inputParams.GetCount());
    CMIDICCSettings outputCCSettings(sources.outputParams.GetCount());
    CAutomationSettings automationSettings(sources.outputParams.GetCount());
    settings->GetInputCCSettings(inputCCSettings);
    settings->GetOutputCCSettings(outputCCSettings);
    settings->GetOutputAutomationSettings(automationSettings);
    Core::TValue<double> refreshRate(settings->GetOutputRefreshRate());
    DataModel::CCaptureText skinFile(GetGlobalSkinFile(*settings).GetText());

    bool accepted = false;
    {
        CPluginSettingsDialog dialog(sources.lastMessage, skinFile, sources.inputParams, inputCCSettings,
                                     sources.outputParams, outputCCSettings, automationSettings, &refreshRate, nullptr,
                                     nullptr, nullptr, nullptr);
        accepted = RunSettingsDialog(dialog, GUI::GetTopLevelHandle(m_skinWindow), m_connections.GetProductInfo(),
                                     kGlobalSettingsTitle, m_globalDialogState, m_outerWindow.GetDestroyedEvent());
    }
    if (!accepted)
        return;

    // All five always go, changed or not: the instances that follow the global lists take them
    // from the lists' events.
    settings->SetInputCCSettings(inputCCSettings);
    settings->SetOutputCCSettings(outputCCSettings);
    settings->SetOutputAutomationSettings(automationSettings);
    settings->SetSkinFile(skinFile.GetValue());
    settings->SetOutputRefreshRate(refreshRate.GetValue());
    settings->SaveGlobalSettings();

    // Only an editor that shows the global skin follows a new global skin file.
    if (m_useGlobalSkin && m_skinFile.DiffersFromText(skinFile.GetValue()) && m_skinWindow.HasHandle()) {
        m_skinFile = skinFile.GetValue();
        ChooseAndLoadSkin();
        StoreUndoStep();
    }
}

void CAudioPluginSkinGUI::EditPresetSettings() {
    IMIDIController* controller = m_connections.GetMIDIController();
    if (controller == nullptr)
        return;
    IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    SDialogSources sources(m_connections, controller->GetLastMessage(), m_skinWindow.GetTimerProvider());

    // Copies of the controller's lists, as long as they are; the controller is only read until the
    // user accepts.
    const IMIDIController& current = *controller;
    CMIDICCSettings inputCCSettings(current.GetInputCCSettings().GetCount());
    CMIDICCSettings outputCCSettings(current.GetOutputCCSettings().GetCount());
    CAutomationSettings automationSettings(current.GetOutputAutomationSettings().GetCount());
    CopyMIDICCSettingsList(current.GetInputCCSettings(), inputCCSettings);
    CopyMIDICCSettingsList(current.GetOutputCCSettings(), outputCCSettings);
    CopyAutomationSettingsList(current.GetOutputAutomationSettings(), automationSettings);
    // A flag the preset does not have reads as off and is left alone on acceptance.
    const auto flagValue = [](const Core::TIValue<bool>* flag) { return flag != nullptr && flag->GetValue(); };
    Core::TValue<bool> useGlobalSkin(m_useGlobalSkin);
    Core::TValue<bool> useGlobalInputCCs(flagValue(m_connections.GetUseGlobalInputCCs()));
    Core::TValue<bool> useGlobalOutputCCs(flagValue(m_connections.GetUseGlobalOutputCCs()));
    Core::TValue<bool> useGlobalAutomation(flagValue(m_connections.GetUseGlobalAutomation()));
    DataModel::CCaptureText skinFile(m_skinFile.GetText());

    bool accepted = false;
    {
        CPluginSettingsDialog dialog(sources.lastMessage, skinFile, sources.inputParams, inputCCSettings,
                                     sources.outputParams, outputCCSettings, automationSettings, nullptr,
                                     &useGlobalSkin, &useGlobalInputCCs, &useGlobalOutputCCs, &useGlobalAutomation);
        accepted = RunSettingsDialog(dialog, m_skinWindow.GetHandle(), m_connections.GetProductInfo(),
                                     kPresetSettingsTitle, m_presetDialogState, m_outerWindow.GetDestroyedEvent());
    }
    if (!accepted)
        return;

    // A list that follows the global settings takes their list, whatever was edited on its page.
    if (useGlobalInputCCs.GetValue()) {
        if (settings != nullptr)
            settings->GetInputCCSettings(controller->GetInputCCSettings());
    } else {
        CopyMIDICCSettingsList(inputCCSettings, controller->GetInputCCSettings());
    }
    if (useGlobalOutputCCs.GetValue()) {
        if (settings != nullptr)
            settings->GetOutputCCSettings(controller->GetOutputCCSettings());
    } else {
        CopyMIDICCSettingsList(outputCCSettings, controller->GetOutputCCSettings());
    }
    if (useGlobalAutomation.GetValue()) {
        if (settings != nullptr)
            settings->GetOutputAutomationSettings(controller->GetOutputAutomationSettings());
    } else {
        CopyAutomationSettingsList(automationSettings, controller->GetOutputAutomationSettings());
    }
    const std::pair<Core::TIValue<bool>*, bool> flags[] = {
        {m_connections.GetUseGlobalInputCCs(), useGlobalInputCCs.GetValue()},
        {m_connections.GetUseGlobalOutputCCs(), useGlobalOutputCCs.GetValue()},
        {m_connections.GetUseGlobalAutomation(), useGlobalAutomation.GetValue()},
    };
    for (const auto& [flag, value] : flags) {
        if (flag != nullptr)
            flag->SetValue(value);
    }

    m_useGlobalSkin = useGlobalSkin.GetValue();
    Core::CCharString wantedSkinFile;
    if (m_useGlobalSkin) {
        if (settings != nullptr)
            wantedSkinFile = GetGlobalSkinFile(*settings);
    } else {
        wantedSkinFile = skinFile.GetValue();
    }
    if (!(wantedSkinFile == m_skinFile) && m_skinWindow.HasHandle()) {
        m_skinFile = wantedSkinFile;
        ChooseAndLoadSkin();
    }
    // Even an unchanged preset is stored and announced: the history drops a step that changed nothing.
    StoreUndoStep();
    NotifyStateChanged();
}

} // namespace Orvik::Audio::Plugin
