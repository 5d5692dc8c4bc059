// The editor's skin: which file it loads, the fallbacks with their messages when a skin does not
// load, one load with the exposure of the plug-in and the editor's actions between the two passes,
// and the menu's two commands that change the choice.
#include "Orvik/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/Audio/Plugin/PluginExposure.h"
#include "Orvik/GUI/Dialogs/FileDialog.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/SkinEngine/ModelExport.h"
#include "Orvik/SkinEngine/UIFileFunctions.h"

#include <array>

namespace Orvik::Audio::Plugin {

namespace {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kInformationCaption = "Information";
constexpr const char* kInvalidSkinText = "Could not load skin. Please choose a valid skin file.";
constexpr const char* kLoadingGlobalText = "Loading global skin.";
constexpr const char* kGlobalFailedText = "Could not load global skin. Loading factory default skin instead.";
constexpr const char* kDefaultFailedText = "Could not load factory default skin. Please reinstall the software.";

constexpr const char* kGlobalDialogTitle = "Choose global skin";
constexpr const char* kPresetDialogTitle = "Choose skin for current preset";
constexpr const char* kSkinFilterName = "Skin Files (*.xml)";
constexpr const char* kSkinFilterExtension = "xml";

// The skin model refers to the editor's actions; the editor keeps them.
constexpr int kNotOwnedByModel = 0;

// Takes over an array-new text handed out by the global settings.
Core::CCharString AdoptText(char* text) {
    Core::CCharString string;
    string.Attach(text);
    return string;
}

} // namespace

// ---- Reading and storing the choice

void CAudioPluginSkinGUI::ReadGlobalSkinFile() {
    if (const IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings())
        m_skinFile = GetGlobalSkinFile(*settings);
}

void CAudioPluginSkinGUI::ReadDefaultSkinFile() {
    if (const IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings()) {
        char* path = nullptr;
        settings->GetDefaultSkinFile(path);
        m_skinFile = AdoptText(path);
    }
}

void CAudioPluginSkinGUI::StoreGlobalSkin(const char* path) {
    if (IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings()) {
        settings->SetSkinFile(path);
        settings->SaveGlobalSettings();
    }
}

void CAudioPluginSkinGUI::StoreUndoStep() {
    if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager())
        history->StoreState();
}

void CAudioPluginSkinGUI::ShowMessage(const char* text, const char* caption, bool error) {
    if (error)
        GUI::ShowErrorMessage(m_outerWindow.GetHandle(), text, caption);
    else
        GUI::ShowInformationMessage(m_outerWindow.GetHandle(), text, caption);
}

// ---- One load

bool CAudioPluginSkinGUI::LoadSkin() {
    m_skinWindow.DestroyHandle();
    DefineSkinConstants(m_connections, m_skinWindow.GetLoader().GetReader().GetModelFactory().GetPredefinedVariables());
    SkinEngine::ISkinModelExposure* exposure = m_skinWindow.PreParseSkin(m_skinFile.GetText());
    if (exposure == nullptr)
        return false;

    std::array<SkinEngine::ISkinModel*, 2> models{};
    if (IAudioPluginModel* pluginModel = m_connections.GetPluginModel()) {
        models[0] = pluginModel->GetModel();
        models[1] = pluginModel->GetSharedModel();
    }

    // The actions a skin may refer to, in this order; "Legal Information" is the menu's only.
    const bool hasPresetDocument = m_connections.GetPresetSerializable() != nullptr;
    struct SExposedAction {
        const char* id;
        const DataModel::Objects::IConstAction* action;
        bool available;
    };
    const std::array<SExposedAction, 9> actions = {{
        {"OpenMenu", &m_menuAction, true},
        {"DisplayAbout", &m_aboutAction, true},
        {"OpenManual", &m_manualAction, true},
        {"OpenWebsite", &m_websiteAction, true},
        {"Undo", m_undoAction.get(), m_undoAction != nullptr},
        {"Redo", m_redoAction.get(), m_redoAction != nullptr},
        {"LoadPreset", &m_loadPresetAction, hasPresetDocument},
        {"SavePreset", &m_savePresetAction, hasPresetDocument},
        {"ResetPresetMIDISettings", &m_midiResetAction, true},
    }};

    SkinEngine::ISkinModel& skinModel = *m_skinWindow.GetSkinData()->GetModel();
    ExposePluginObjects(m_connections, skinModel, exposure, &m_skinWindow.GetPersistentChangeForwarder(),
                        &m_skinWindow.GetChangedMarkCommand(), &m_inputFlagCommand, &m_outputFlagCommand);
    for (const SExposedAction& entry : actions) {
        if (entry.available && exposure->GetObjectExposure(entry.id) != 0)
            skinModel.AddAction(entry.id, const_cast<DataModel::Objects::IConstAction*>(entry.action),
                                kNotOwnedByModel);
    }
    for (SkinEngine::ISkinModel* model : models) {
        if (model != nullptr)
            SkinEngine::ExportModelObjectsThroughProxies(skinModel, *model, exposure);
    }
    return m_skinWindow.LoadSkin(&m_outerWindow, m_skinFile.GetText());
}

void CAudioPluginSkinGUI::ReloadSkin() {
    if (!LoadSkin())
        ChooseAndLoadSkin();
}

// ---- The choice with its fallbacks

namespace {

// Where the skin choice stands; each step either ends it with a skin on screen or passes on.
enum class ESkinStep { kChosenSkin, kSkinDialog, kGlobalSkin, kDefaultSkin, kLoaded, kNoSkin };

struct SSkinStep {
    ESkinStep step;
    bool (CAudioPluginSkinGUI::*run)();
    ESkinStep onFailure;
};

} // namespace

bool CAudioPluginSkinGUI::ChooseAndLoadSkin() {
    // Each row: the step, what it does, where the choice goes when it leaves no skin; a step that
    // loads a skin ends the choice.
    static constexpr std::array<SSkinStep, 4> kSteps = {{
        {ESkinStep::kChosenSkin, &CAudioPluginSkinGUI::LoadChosenSkin, ESkinStep::kSkinDialog},
        {ESkinStep::kSkinDialog, &CAudioPluginSkinGUI::ChooseAfterFailure, ESkinStep::kGlobalSkin},
        {ESkinStep::kGlobalSkin, &CAudioPluginSkinGUI::FallBackToGlobalSkin, ESkinStep::kDefaultSkin},
        {ESkinStep::kDefaultSkin, &CAudioPluginSkinGUI::FallBackToDefaultSkin, ESkinStep::kNoSkin},
    }};
    ESkinStep step = ESkinStep::kChosenSkin;
    for (const SSkinStep& row : kSteps) {
        if (row.step != step)
            continue;
        step = (this->*row.run)() ? ESkinStep::kLoaded : row.onFailure;
        if (step == ESkinStep::kLoaded)
            break;
    }
    if (step != ESkinStep::kLoaded)
        return false;
    // The global settings always name the skin that global mode shows.
    if (m_useGlobalSkin)
        StoreGlobalSkin(m_skinFile.GetText());
    return true;
}

bool CAudioPluginSkinGUI::LoadChosenSkin() {
    if (m_skinFile.GetLength() == 0 || m_useGlobalSkin) {
        ReadGlobalSkinFile();
        m_useGlobalSkin = true;
    }
    return LoadSkin();
}

bool CAudioPluginSkinGUI::ChooseAfterFailure() {
    ShowMessage(kInvalidSkinText, kErrorCaption, true);
    return ChooseSkinFile();
}

bool CAudioPluginSkinGUI::FallBackToGlobalSkin() {
    // The dialog was cancelled on the global skin: straight to the factory default.
    if (m_useGlobalSkin)
        return false;
    m_useGlobalSkin = true;
    ShowMessage(kLoadingGlobalText, kInformationCaption, false);
    ReadGlobalSkinFile();
    if (LoadSkin())
        return true;
    ShowMessage(kGlobalFailedText, kErrorCaption, true);
    return false;
}

bool CAudioPluginSkinGUI::FallBackToDefaultSkin() {
    ReadDefaultSkinFile();
    Core::CCharString globalSkin;
    if (const IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings())
        globalSkin = GetGlobalSkinFile(*settings);
    // Global mode names the default skin in the global settings from now on; when they name it
    // already, the preset keeps it as its own.
    m_useGlobalSkin = !(globalSkin == m_skinFile);
    if (LoadSkin())
        return true;
    ShowMessage(kDefaultFailedText, kErrorCaption, true);
    return false;
}

bool CAudioPluginSkinGUI::ChooseSkinFile() {
    const Core::CCharString initialFile(m_skinFile);
    const bool startOnInitial = initialFile.GetLength() > 0 && SkinEngine::FileExists(initialFile.GetText());
    for (;;) {
        GUI::Dialogs::CFileOpenDialog dialog;
        dialog.SetTitle(m_useGlobalSkin ? kGlobalDialogTitle : kPresetDialogTitle);
        dialog.SetUseTitle(true);
        dialog.AddFilter(kSkinFilterName, kSkinFilterExtension);
        if (startOnInitial)
            dialog.SetFileName(initialFile.GetText());
        char* chosen = nullptr;
        if (!dialog.Run(&m_outerWindow, &chosen))
            return false;
        m_skinFile = AdoptText(chosen);
        if (LoadSkin())
            return true;
        ShowMessage(kInvalidSkinText, kErrorCaption, true);
    }
}

// ---- The menu's commands

void CAudioPluginSkinGUI::UseGlobalSkin() {
    if (m_useGlobalSkin)
        return;
    m_useGlobalSkin = true;
    const Core::CCharString previousFile(m_skinFile);
    ReadGlobalSkinFile();
    if (m_skinFile == previousFile)
        return;
    ReloadSkin();
    StoreUndoStep();
}

void CAudioPluginSkinGUI::SetPresetSkin() {
    const Core::CCharString previousFile(m_skinFile);
    const bool previousUseGlobal = m_useGlobalSkin;
    const Core::C2DPoint position = m_skinWindow.GetPositionInParentWindow();
    m_useGlobalSkin = false;
    bool loaded = ChooseSkinFile();
    if (!loaded) {
        m_useGlobalSkin = previousUseGlobal;
        // A file was tried and failed: the remembered skin comes back.
        if (!(m_skinFile == previousFile)) {
            m_skinFile = previousFile;
            loaded = LoadSkin();
        }
    }
    if (!loaded)
        return;
    m_skinWindow.SetPosition(position);
    StoreUndoStep();
}

} // namespace Orvik::Audio::Plugin
