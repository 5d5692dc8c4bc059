// The plug-in's data folder, user folder and the seven data file paths derived from them.
#include "Orvik/Audio/Plugin/AudioPluginDllFilePaths.h"

#include "Orvik/System/ModulePath.h"

#include "Platform/Win32.h"

#include <initializer_list>

namespace Orvik::Audio::Plugin {

namespace {

// The maker's folder inside the user's application data folder.
constexpr const char* kMakerFolderName = "Quendra Audio";

// The file title of the module (its file name without the extension).
Core::CCharString ModuleTitle(const char* modulePath) {
    Core::CCharString title;
    title.Attach(Core::CCharString(modulePath).GetFileTitle());
    return title;
}

// `base` with the elements appended one by one.
Core::CCharString JoinPath(const char* base, std::initializer_list<const char*> elements) {
    Core::CCharString path(base);
    for (const char* element : elements)
        path.AppendPathElement(element);
    return path;
}

} // namespace

void GetPluginDataFolder(const char* modulePath, char*& folder) {
    const Core::CCharString module(modulePath);
    Core::CCharString dataFolderName = ModuleTitle(module.GetText());
    dataFolderName.Append(" data", true);
    Core::CCharString path;
    path.Attach(module.GetFolder());
    path.AppendPathElement(dataFolderName.GetText());
    folder = path.Duplicate();
}

void GetPluginDataFolder(char*& folder) {
    const System::CModulePath module{System::CModulePath::SOwnModule()};
    GetPluginDataFolder(module.GetPath(), folder);
}

void GetPluginUserFolder(const char* modulePath, char*& folder) {
    const Core::CCharString title = ModuleTitle(modulePath);
    char applicationData[MAX_PATH] = "";
    if (FAILED(
            SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, applicationData)))
        applicationData[0] = '\0';
    // Each level is created on its own; whether it was created or was there already does not
    // matter, and a relative path (no application data folder) creates nothing.
    Core::CCharString path(applicationData);
    SHCreateDirectoryExA(nullptr, path.GetText(), nullptr);
    path.AppendPathElement(kMakerFolderName);
    SHCreateDirectoryExA(nullptr, path.GetText(), nullptr);
    path.AppendPathElement(title.GetText());
    SHCreateDirectoryExA(nullptr, path.GetText(), nullptr);
    folder = path.Duplicate();
}

void GetPluginUserFolder(char*& folder) {
    const System::CModulePath module{System::CModulePath::SOwnModule()};
    GetPluginUserFolder(module.GetPath(), folder);
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths() {
    const System::CModulePath module{System::CModulePath::SOwnModule()};
    Compute(module.GetPath());
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const char* modulePath) { Compute(modulePath); }

void CAudioPluginDllFilePaths::Compute(const char* modulePath) {
    char* dataFolderText = nullptr;
    GetPluginDataFolder(modulePath, dataFolderText);
    Core::CCharString dataFolder;
    dataFolder.Attach(dataFolderText);
    char* userFolderText = nullptr;
    GetPluginUserFolder(modulePath, userFolderText);
    Core::CCharString userFolder;
    userFolder.Attach(userFolderText);

    const char* data = dataFolder.GetText();
    m_modelFilePath = JoinPath(data, {"Model", "model.model"});
    m_sharedModelFilePath = JoinPath(data, {"Model", "shared.model"});
    m_manualFilePath = JoinPath(data, {"manual.pdf"});
    m_legalFolderPath = JoinPath(data, {"Legal"});
    m_defaultSkinFilePath = JoinPath(data, {"Skins", "default.xml"});
    m_factoryPresetsFilePath = JoinPath(data, {"Presets", "factory.presets"});
    m_globalPreferencesFilePath = JoinPath(userFolder.GetText(), {"global.pref"});
}

} // namespace Orvik::Audio::Plugin
