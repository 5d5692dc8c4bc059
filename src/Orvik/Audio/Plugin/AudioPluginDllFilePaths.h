// Where the plug-in's files are, derived from its own module's file: the installation data folder
// beside the module ("<base name> data", read only) and the user folder under the user's
// application data folder ("Quendra Audio/<base name>", holding the global preferences).
#pragma once

#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"

namespace Orvik::Audio::Plugin {

// The installation data folder of the module that holds this code, as an array-new text that the
// caller deletes. A module at /hosts/effects/Analyzer.so gives /hosts/effects/Analyzer data.
void GetPluginDataFolder(char*& folder);
// The same for the module file at `modulePath`; an empty or null path counts as the empty text.
void GetPluginDataFolder(const char* modulePath, char*& folder);

// The user folder of the module that holds this code, as an array-new text that the caller
// deletes; the folder and its parents are created when missing (an existing one is fine).
// Without an application data folder it is the relative path "Quendra Audio/<base name>",
// which is then looked for in the current folder and not created.
void GetPluginUserFolder(char*& folder);
// The same for the module file at `modulePath`.
void GetPluginUserFolder(const char* modulePath, char*& folder);

// The seven paths, computed once at construction: models, skins, factory presets, manual and
// legal texts in the installation data folder; "global.pref" in the user folder, which the
// construction creates.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase {
public:
    // For the module that holds this code.
    CAudioPluginDllFilePaths();
    // For the module file at `modulePath`.
    explicit CAudioPluginDllFilePaths(const char* modulePath);

private:
    void Compute(const char* modulePath);
};

} // namespace Orvik::Audio::Plugin
