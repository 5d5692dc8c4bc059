// The editor's pop-up menu, built anew each time the skin opens it: the factory presets, the skin
// choice, undo and redo, the preset files, the settings dialogs, the manual, the maker's pages, the
// legal texts and the about box.
#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/AudioPluginPresets.h"
#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/Core/ScopedFlag.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/GUI/Menu.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/SkinEngine/UIFileFunctions.h"

namespace Orvik::Audio::Plugin {

namespace {

constexpr const char* kGetMoreSkinsName = "Get More Skins";
constexpr const char* kPresetSkinName = "Set Preset Skin...";
constexpr const char* kGlobalSkinName = "Use Global Skin";
constexpr const char* kPresetSettingsName = "Preset Settings...";
constexpr const char* kGlobalSettingsName = "Global Settings...";

// Where "Use Global Skin" sits: after "Set Preset Skin...", which follows the factory presets
// submenu and its separator when they are there.
constexpr int kGlobalSkinPosition = 1;
constexpr int kFactoryPresetsItems = 2;

// A factory preset's item: loads the preset of its index.
using CLoadFactoryPresetCommand = Core::TArgCommandWrapper<Core::TArgCommand<CAudioPluginSkinGUI, int>>;

bool PathExists(const IAudioPluginDataPath* paths, const char* (IAudioPluginDataPath::*getter)() const) {
    return paths != nullptr && SkinEngine::FileExists((paths->*getter)());
}

} // namespace

void CAudioPluginSkinGUI::ShowMenu() {
    // Queued twice (a double click on the button), the second run comes from inside the first
    // menu's modal loop: it must neither nest a menu nor wait for the first.
    if (m_menuOpen)
        return;
    const Core::CScopedFlag openMark(m_menuOpen);

    // The local actions outlive the menus that show them: they are declared first.
    CEditorAction getMoreSkins(this, &CAudioPluginSkinGUI::GetMoreSkins);
    getMoreSkins.GetWritableInfo().SetName(kGetMoreSkinsName);
    CEditorAction presetSkin(this, &CAudioPluginSkinGUI::SetPresetSkin);
    presetSkin.GetWritableInfo().SetName(kPresetSkinName);
    CEditorAction globalSkin(this, &CAudioPluginSkinGUI::UseGlobalSkin);
    globalSkin.GetWritableInfo().SetName(kGlobalSkinName);
    globalSkin.SetEnabled(!m_useGlobalSkin);
    CEditorAction presetSettings(this, &CAudioPluginSkinGUI::EditPresetSettings);
    presetSettings.GetWritableInfo().SetName(kPresetSettingsName);
    CEditorAction globalSettings(this, &CAudioPluginSkinGUI::EditGlobalSettings);
    globalSettings.GetWritableInfo().SetName(kGlobalSettingsName);

    // The submenu outlives the pop-up menu, which holds it without owning it.
    GUI::CMenu factoryPresets;
    GUI::CPopupMenu menu;
    const Core::C2DPoint cursor = GUI::GetCursorPosition();

    int globalSkinPosition = kGlobalSkinPosition;
    Containers::IVector<IPreset>* presets = m_connections.GetPresets();
    if (presets != nullptr && presets->GetCount() > 0) {
        menu.AddSubMenu(&factoryPresets, false);
        for (int index = 0; index < presets->GetCount(); ++index) {
            auto* action = new DataModel::Objects::CAction(
                new CLoadFactoryPresetCommand(this, &CAudioPluginSkinGUI::LoadFactoryPreset, index), true);
            action->GetWritableInfo().SetName(presets->GetAt(index)->GetName());
            factoryPresets.AddActionItem(action, true);
        }
        menu.AddSeparator();
        globalSkinPosition += kFactoryPresetsItems;
    }

    menu.AddActionItem(&presetSkin, false);
    menu.AddActionItem(&globalSkin, false);
    menu.AddSeparator();

    if (m_undoAction != nullptr)
        menu.AddActionItem(m_undoAction.get(), false);
    if (m_redoAction != nullptr)
        menu.AddActionItem(m_redoAction.get(), false);
    menu.AddSeparator();

    if (m_connections.GetPresetSerializable() != nullptr) {
        menu.AddActionItem(&m_loadPresetAction, false);
        menu.AddActionItem(&m_savePresetAction, false);
    }
    menu.AddActionItem(&presetSettings, false);
    menu.AddActionItem(&globalSettings, false);
    menu.AddSeparator();

    const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
    if (PathExists(paths, &IAudioPluginDataPath::GetManualFilePath))
        menu.AddActionItem(&m_manualAction, false);
    menu.AddActionItem(&m_websiteAction, false);
    menu.AddActionItem(&getMoreSkins, false);
    menu.AddSeparator();

    if (PathExists(paths, &IAudioPluginDataPath::GetLegalFolderPath))
        menu.AddActionItem(&m_legalAction, false);
    menu.AddActionItem(&m_aboutAction, false);

    menu.SetItemChecked(globalSkinPosition, m_useGlobalSkin);
    // A chosen synchronous action runs inside TrackPopup, while the menu still exists; the
    // asynchronous ones (load preset, undo, redo) only queue their work for later.
    menu.TrackPopup(m_skinWindow, cursor);
}

void CAudioPluginSkinGUI::LoadFactoryPreset(int index) {
    Containers::IVector<IPreset>* presets = m_connections.GetPresets();
    if (presets == nullptr || index < 0 || index >= presets->GetCount())
        return;
    presets->GetAt(index)->Load();
    StoreUndoStep();
}

} // namespace Orvik::Audio::Plugin
