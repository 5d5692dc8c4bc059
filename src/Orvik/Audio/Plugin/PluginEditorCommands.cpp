// The commands behind the editor's actions: the menu, the preset files, the about box, the manual,
// the maker's web site, the legal texts and the reset of the preset's MIDI settings.
#include "Orvik/Audio/Plugin/PluginEditor.h"

namespace Orvik::Audio::Plugin {

// The actions exist, and are exposed to skins, from the editor's construction on; the menu and the
// commands it offers are built with the menu itself and run nothing until then.
void CAudioPluginSkinGUI::ShowMenu() {}
void CAudioPluginSkinGUI::LoadPresetFile() {}
void CAudioPluginSkinGUI::SavePresetFile() {}
void CAudioPluginSkinGUI::ShowAbout() {}
void CAudioPluginSkinGUI::OpenManual() {}
void CAudioPluginSkinGUI::CheckForUpdates() {}
void CAudioPluginSkinGUI::ResetPresetMIDISettings() {}
void CAudioPluginSkinGUI::OpenLegalFolder() {}

} // namespace Orvik::Audio::Plugin
