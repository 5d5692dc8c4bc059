// The commands behind the editor's actions: the preset files, the about box, the manual, the
// maker's web site, the legal texts and the reset of the preset's MIDI settings.
#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/GUI/Dialogs/FileDialog.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Orvik/SkinEngine/SkinModelFactory.h"
#include "Orvik/SkinEngine/UIFileFunctions.h"

#include <string>

namespace Orvik::Audio::Plugin {

namespace {

constexpr const char* kPresetRootName = "Preset";
constexpr const char* kPresetFilterName = "Presets Files (*.preset)";
constexpr const char* kPresetExtension = "preset";
constexpr const char* kLoadPresetTitle = "Load Preset";
constexpr const char* kSavePresetTitle = "Save Preset As";
constexpr const char* kLoadErrorText = "Could not load preset file. Invalid preset file.";
constexpr const char* kLoadErrorCaption = "Load Preset Error";
constexpr const char* kSaveErrorText = "Could not save preset file.";
constexpr const char* kSaveErrorCaption = "Save Preset Error";

// What the about box says of a product that does not describe itself.
constexpr const char* kUnnamedProduct = "This Plug-in";
constexpr const char* kMaker = "Quendra Audio";

// The maker's pages take this query, so that the site knows the visit comes from the plug-in.
constexpr const char* kPluginQuery = "?plugin";
constexpr const char* kUpdatesPath = "/";
constexpr const char* kSkinsPath = "/Skins/";

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The maker's web address is a setting of the product: its description's comment.
std::string WebAddress(const DataModel::Objects::IConstProductInfo* product) {
    return product != nullptr ? Text(product->GetComment()) : std::string();
}

// Both preset dialogs show the one filter and the caller's title.
void DescribePresetDialog(GUI::Dialogs::CFileDialog& dialog, const char* title) {
    dialog.SetTitle(title);
    dialog.SetUseTitle(true);
    dialog.AddFilter(kPresetFilterName, kPresetExtension);
}

// The path the user chose, or the empty text after a cancel.
std::string RunPresetDialog(GUI::Dialogs::CFileDialog& dialog, GUI::IWidget& owner) {
    char* chosen = nullptr;
    if (!dialog.Run(&owner, &chosen))
        return {};
    const std::string path(chosen);
    delete[] chosen;
    return path;
}

} // namespace

// ---- Preset files

void CAudioPluginSkinGUI::LoadPresetFile() {
    Serialization::ISerializable* document = m_connections.GetPresetSerializable();
    if (document == nullptr)
        return;
    GUI::Dialogs::CFileOpenDialog dialog;
    DescribePresetDialog(dialog, kLoadPresetTitle);
    const std::string path = RunPresetDialog(dialog, m_skinWindow);
    if (path.empty())
        return;
    // The document's first element is read whatever its tag: the preset document decides whether
    // its content is a preset. Reading it may replace the skin (the editor's own values).
    Serialization::CXmlDataObject data(kPresetRootName);
    if (!data.LoadFile(path.c_str()) || !document->DeSerialize(data))
        GUI::ShowErrorMessage(m_skinWindow.GetHandle(), kLoadErrorText, kLoadErrorCaption);
    // Also after a failure: whatever the document applied before it stopped is one step.
    StoreUndoStep();
}

void CAudioPluginSkinGUI::SavePresetFile() {
    const Serialization::ISerializable* document = m_connections.GetPresetSerializable();
    if (document == nullptr)
        return;
    GUI::Dialogs::CFileSaveDialog dialog;
    DescribePresetDialog(dialog, kSavePresetTitle);
    dialog.SetDefaultExtension(kPresetExtension);
    const std::string path = RunPresetDialog(dialog, m_skinWindow);
    if (path.empty())
        return;
    // The file is replaced in one step, so a failed write leaves the preset that was there.
    Serialization::CXmlDataObject data(kPresetRootName);
    if (!document->Serialize(data) || !data.SaveFile(path.c_str()))
        GUI::ShowErrorMessage(m_skinWindow.GetHandle(), kSaveErrorText, kSaveErrorCaption);
}

// ---- The about box

void CAudioPluginSkinGUI::ShowAbout() {
    const DataModel::Objects::IConstProductInfo* product = m_connections.GetProductInfo();
    const std::string productName = product != nullptr ? Text(product->GetName()) : kUnnamedProduct;
    const std::string title = "About " + productName;

    std::string text = productName;
    if (product != nullptr)
        text += " (v" + Text(product->GetVersion()) + ")";
    text += "\nby " + std::string(kMaker) + " (" + WebAddress(product) + ")\n";
    struct SSkinLine {
        const char* label;
        std::string value;
    };
    const SSkinLine skinLines[] = {{"\nSkin: ", Text(m_skinWindow.GetSkinName())},
                                   {"\nSkin design: ", Text(m_skinWindow.GetSkinAuthor())},
                                   {"\nSkin comment: ", Text(m_skinWindow.GetSkinComment())}};
    for (const SSkinLine& line : skinLines) {
        if (!line.value.empty())
            text += line.label + line.value;
    }
    text += "\nSkinning engine version: " + std::string(SkinEngine::CSkinModelFactory::GetLanguageVersion());
    if (product != nullptr)
        text += "\n\nCopyright " + Text(product->GetCopyright());
    GUI::ShowInformationMessage(m_skinWindow.GetHandle(), text.c_str(), title.c_str());
}

// ---- The shell's pages and folders

void CAudioPluginSkinGUI::OpenManual() {
    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    SkinEngine::ShellOpen(paths != nullptr ? paths->GetManualFilePath() : "");
}

void CAudioPluginSkinGUI::OpenLegalFolder() {
    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    SkinEngine::ShellOpen(paths != nullptr ? paths->GetLegalFolderPath() : "");
}

void CAudioPluginSkinGUI::OpenMakerPage(const char* path) {
    const std::string address = WebAddress(m_connections.GetProductInfo()) + path + kPluginQuery;
    SkinEngine::ShellOpen(address.c_str());
}

void CAudioPluginSkinGUI::CheckForUpdates() { OpenMakerPage(kUpdatesPath); }

void CAudioPluginSkinGUI::GetMoreSkins() { OpenMakerPage(kSkinsPath); }

// ---- MIDI settings

void CAudioPluginSkinGUI::ResetPresetMIDISettings() {
    const IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
    IMIDIController* controller = m_connections.GetMIDIController();
    if (settings == nullptr || controller == nullptr)
        return;
    settings->GetInputCCSettings(controller->GetInputCCSettings());
    settings->GetOutputCCSettings(controller->GetOutputCCSettings());
    // The automation settings stay the preset's own.
    for (Core::TIValue<bool>* flag : {m_connections.GetUseGlobalInputCCs(), m_connections.GetUseGlobalOutputCCs()}) {
        if (flag != nullptr)
            flag->SetValue(true);
    }
    StoreUndoStep();
}

} // namespace Orvik::Audio::Plugin
