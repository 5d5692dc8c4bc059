// Fuzz target of the plug-in's own files read by its own readers, over the analyzer's core: the
// first byte picks the file the rest becomes.
// - 0: a preset file, read as the editor reads one (an XML data object whose first element is the
//   preset document) into the plug-in internals; what they then write must read back as itself.
// - 1: the factory presets file, which new internals read when they are made; every preset of the
//   list gives its name and loads.
// - 2: "global.pref", read by the global settings; what they then write must read back as itself.
//
// With ORVIK_FUZZ_WRITE_SEEDS set to a folder, the set-up writes there, each behind its selector
// byte, the files the plug-in writes (preset documents as made and changed, global settings as
// made and changed, and factory presets made of such documents) and ends the process: that is how
// the seed corpus is made.
#include "FuzzFolder.h"
#include "FuzzSupport.h"

#include "Orvik/Audio/Plugin/AudioPluginConfig.h"
#include "Orvik/Audio/Plugin/AudioPluginInternals.h"
#include "PluginsFilters/SondrelMulti.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace Orvik;
using Audio::Plugin::CAudioPluginInternalsBase;

// The data paths of the fuzz target's folder: only the global preferences and the factory
// presets are files the plug-in reads on its own.
class CPluginFilesFuzzPaths : public Audio::Plugin::CAudioPluginFilePathsBase {
public:
    explicit CPluginFilesFuzzPaths(const std::string& folder) {
        m_globalPreferencesFilePath.SetText((folder + "/global.pref").c_str(), true);
        m_factoryPresetsFilePath.SetText((folder + "/factory.presets").c_str(), true);
    }
};

using CPluginFilesFuzzConfig = Audio::Plugin::TAudioPluginConfig<CPluginFilesFuzzPaths>;

struct SPluginFilesFuzz {
    std::string folder;
    std::unique_ptr<CPluginFilesFuzzConfig> config;
    std::unique_ptr<CAudioPluginInternalsBase> internals; // made without a factory presets file
};

SPluginFilesFuzz& PluginFilesFuzz() {
    static SPluginFilesFuzz fuzz;
    return fuzz;
}

std::unique_ptr<CAudioPluginInternalsBase> MakePluginFilesInternals(SPluginFilesFuzz& fuzz) {
    return std::make_unique<CAudioPluginInternalsBase>(new PluginsFilters::CSondrelMulti(), 50.0, nullptr, nullptr,
                                                       fuzz.config.get());
}

std::string ReadPluginFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The preset document of the internals as a preset file holds it.
std::string PresetFileText(const CAudioPluginInternalsBase& internals) {
    Serialization::CXmlDataObject document("Preset");
    OrvikFuzz::Check(internals.Serialize(document), "the internals write their preset document");
    return OrvikFuzz::SavedXmlText(document);
}

// Reads a preset file as the editor does; false when it is no XML document.
bool ReadPresetFile(const std::string& path, CAudioPluginInternalsBase& internals) {
    Serialization::CXmlDataObject document("Preset");
    if (!document.LoadFile(path.c_str()))
        return false;
    internals.DeSerialize(document);
    return true;
}

void FuzzPresetFile(SPluginFilesFuzz& fuzz, const std::string& content) {
    CAudioPluginInternalsBase& internals = *fuzz.internals;
    const std::string path = fuzz.folder + "/file.preset";
    // Each input starts from the defaults: a document without values gives them.
    OrvikFuzz::WriteFuzzFile(path, "<Preset/>");
    OrvikFuzz::Check(ReadPresetFile(path, internals), "an empty preset document reads");
    OrvikFuzz::WriteFuzzFile(path, content);
    ReadPresetFile(path, internals);
    const std::string written = PresetFileText(internals);
    OrvikFuzz::WriteFuzzFile(path, written);
    OrvikFuzz::Check(ReadPresetFile(path, internals), "a written preset file reads");
    OrvikFuzz::Check(PresetFileText(internals) == written, "a written preset file reads as itself");
}

void FuzzFactoryPresets(SPluginFilesFuzz& fuzz, const std::string& content) {
    const std::string path = fuzz.folder + "/factory.presets";
    OrvikFuzz::WriteFuzzFile(path, content);
    std::unique_ptr<CAudioPluginInternalsBase> internals = MakePluginFilesInternals(fuzz);
    std::filesystem::remove(path);
    Containers::IVector<Audio::Plugin::IPreset>& presets = internals->GetPresets();
    for (int index = 0; index < presets.GetCount(); ++index) {
        OrvikFuzz::Check(presets.GetAt(index)->GetName() != nullptr, "a preset has a name");
        presets.GetAt(index)->Load();
    }
}

void FuzzGlobalSettings(SPluginFilesFuzz& fuzz, const std::string& content) {
    Audio::Plugin::CAudioPluginDefaultSettings& settings = fuzz.config->GetDefaultSettings();
    const std::string path = fuzz.folder + "/global.pref";
    OrvikFuzz::WriteFuzzFile(path, content);
    settings.LoadGlobalSettings();
    settings.SaveGlobalSettings();
    const std::string written = ReadPluginFile(path);
    settings.LoadGlobalSettings();
    settings.SaveGlobalSettings();
    OrvikFuzz::Check(ReadPluginFile(path) == written, "written global settings read as themselves");
    std::filesystem::remove(path);
}

void WritePluginFilesSeed(const std::string& folder, const std::string& name, char kind, const std::string& text) {
    OrvikFuzz::WriteFuzzFile(folder + "/" + name, std::string(1, kind) + text);
}

// The files the plug-in writes: its preset document as made and with changed settings, global
// settings as made and changed, and a factory presets file of such documents.
void WritePluginFilesSeeds(SPluginFilesFuzz& fuzz, const std::string& folder) {
    std::filesystem::create_directories(folder);
    CAudioPluginInternalsBase& internals = *fuzz.internals;
    const std::string asMade = PresetFileText(internals);
    WritePluginFilesSeed(folder, "seed-preset-as-made", '\0', asMade);
    internals.SetProgramName("Bright");
    internals.GetMIDIInputDefault().SetValue(false);
    internals.GetAutomationOutputDefault().SetValue(false);
    const std::string changed = PresetFileText(internals);
    WritePluginFilesSeed(folder, "seed-preset-changed", '\0', changed);

    // A factory presets file holds documents under "Preset0", "Preset1"... beside "PresetCount".
    Serialization::CXmlDataObject factory("Presets");
    factory.WriteInt("PresetCount", 3);
    internals.SetProgramName("Warm");
    factory.WriteObject("Preset0", internals);
    internals.SetProgramName("Bright");
    factory.WriteObject("Preset1", internals);
    WritePluginFilesSeed(folder, "seed-factory-presets", '\1', OrvikFuzz::SavedXmlText(factory));

    Audio::Plugin::CAudioPluginDefaultSettings& settings = fuzz.config->GetDefaultSettings();
    const std::string path = fuzz.folder + "/global.pref";
    settings.SaveGlobalSettings();
    WritePluginFilesSeed(folder, "seed-global-as-made", '\2', ReadPluginFile(path));
    settings.SetSkinFile("skins/other.xml");
    settings.SetOutputRefreshRate(12.5);
    settings.SaveGlobalSettings();
    WritePluginFilesSeed(folder, "seed-global-changed", '\2', ReadPluginFile(path));
    std::filesystem::remove(path);
}

} // namespace

// Once per process: the folder, the configuration sized to the analyzer's parameters and the
// internals that read the preset files.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    SPluginFilesFuzz& fuzz = PluginFilesFuzz();
    fuzz.folder = OrvikFuzz::MakeFuzzFolder("orvik-plugin-files-fuzz");
    fuzz.config = std::make_unique<CPluginFilesFuzzConfig>(fuzz.folder);
    fuzz.internals = MakePluginFilesInternals(fuzz);
    if (const char* seeds = std::getenv("ORVIK_FUZZ_WRITE_SEEDS"); seeds != nullptr && *seeds != '\0') {
        WritePluginFilesSeeds(fuzz, seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    SPluginFilesFuzz& fuzz = PluginFilesFuzz();
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        FuzzPresetFile(fuzz, content);
        break;
    case 1:
        FuzzFactoryPresets(fuzz, content);
        break;
    default:
        FuzzGlobalSettings(fuzz, content);
        break;
    }
    return 0;
}
