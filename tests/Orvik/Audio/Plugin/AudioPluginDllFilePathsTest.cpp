// Tests of the plug-in's data paths: the seven paths of a module, the user folder that their
// construction creates, the fallback without an application data folder, and the own module.
#include "Orvik/Audio/Plugin/AudioPluginDllFilePaths.h"

#include "Orvik/Audio/Plugin/PluginTestSupport.h"
#include "Orvik/System/ModulePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace Orvik::Audio::Plugin;

namespace {

// A missing path and a regular file both give false, so the tests can ask about a folder that does
// not exist yet.
bool IsFolder(const std::string& path) { return std::filesystem::is_directory(path); }

} // namespace

TEST(AudioPluginDllFilePaths, SevenPathsOfAModule) {
    OrvikTest::CTemporaryFolder appData;
    // The override has to stand before the paths are built, because building them creates the user
    // folder under whatever application data folder is in force at that moment.
    const OrvikTest::CAppDataFolderOverride override(appData.Path());
    const CAudioPluginDllFilePaths paths("/hosts/Effects/Analyzer.so");
    const std::string data = "/hosts/Effects/Analyzer data";
    const std::string user = appData.Path() + "/Quendra Audio/Analyzer";
    // Reading through the interface checks what a caller that holds just an IAudioPluginDataPath
    // gets.
    const IAudioPluginDataPath& view = paths;
    EXPECT_EQ(std::string(view.GetModelFilePath()), data + "/Model/model.model");
    EXPECT_EQ(std::string(view.GetSharedModelFilePath()), data + "/Model/shared.model");
    EXPECT_EQ(std::string(view.GetManualFilePath()), data + "/manual.pdf");
    // Of the seven paths this is the one in the user folder; the other six lie in the data folder
    // beside the module.
    EXPECT_EQ(std::string(view.GetGlobalPreferencesFilePath()), user + "/global.pref");
    EXPECT_EQ(std::string(view.GetDefaultSkinFilePath()), data + "/Skins/default.xml");
    EXPECT_EQ(std::string(view.GetFactoryPresetsFilePath()), data + "/Presets/factory.presets");
    EXPECT_EQ(std::string(view.GetLegalFolderPath()), data + "/Legal");
}

// Just the last extension is dropped from the module name: "Analyzer.1.91.so" keeps its inner dots
// and gives "Analyzer.1.91 data", while a name without an extension is used whole.
TEST(AudioPluginDllFilePaths, DataFolderIsTheModuleTitleAndDataBesideIt) {
    struct SCase {
        const char* module;
        const char* folder;
    };
    const SCase cases[] = {
        {"/hosts/Effects/Analyzer.so", "/hosts/Effects/Analyzer data"},
        {"/hosts/Effects/Analyzer.1.91.so", "/hosts/Effects/Analyzer.1.91 data"},
        {"/hosts/Effects/Analyzer", "/hosts/Effects/Analyzer data"},
        {"/Analyzer.so", "/Analyzer data"},
        {"", " data"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.module);
        char* folder = nullptr;
        GetPluginDataFolder(c.module, folder);
        EXPECT_EQ(OrvikTest::Take(folder), c.folder);
    }
}

TEST(AudioPluginDllFilePaths, BuildingThePathsCreatesTheUserFolderAndItsParents) {
    OrvikTest::CTemporaryFolder root;
    // Not even the application data folder exists yet.
    const std::string appData = root.File("config/deeper");
    const OrvikTest::CAppDataFolderOverride override(appData);
    // Without this check the test could pass on a folder that was already there and prove nothing
    // about its creation.
    ASSERT_FALSE(IsFolder(appData));
    const CAudioPluginDllFilePaths paths("/hosts/Analyzer.so");
    EXPECT_TRUE(IsFolder(appData + "/Quendra Audio"));
    EXPECT_TRUE(IsFolder(appData + "/Quendra Audio/Analyzer"));
    // Construction makes folders but no preferences file, so whoever reads the preferences must
    // expect the file to be absent on a first run.
    EXPECT_FALSE(std::filesystem::exists(paths.GetGlobalPreferencesFilePath()));

    // Existing folders and their content are left as they are.
    std::ofstream(appData + "/Quendra Audio/Analyzer/global.pref") << "kept";
    // The temporary stream above is closed at the end of its own statement, so the text is on disk
    // before this second construction meets the existing folder.
    const CAudioPluginDllFilePaths again("/hosts/Analyzer.so");
    std::ifstream file(again.GetGlobalPreferencesFilePath());
    std::string content;
    // If the file had been removed or emptied, the read would fail, the text would stay empty and
    // the comparison below would report it.
    file >> content;
    EXPECT_EQ(content, "kept");
}

TEST(AudioPluginDllFilePaths, WithoutAnApplicationDataFolderTheUserFolderIsRelative) {
    OrvikTest::CTemporaryFolder root;
    // A file where the folder should be: the shell cannot give the folder.
    const std::string blocked = root.File("not-a-folder");
    std::ofstream(blocked) << "x";
    const OrvikTest::CAppDataFolderOverride override(blocked);
    // The tests run in a current folder they do not control, so the state is recorded here and
    // compared at the end instead of demanding that the folder be absent.
    const bool existedBefore = std::filesystem::exists("Quendra Audio/Analyzer");
    char* folder = nullptr;
    GetPluginUserFolder("/hosts/Analyzer.so", folder);
    EXPECT_EQ(OrvikTest::Take(folder), "Quendra Audio/Analyzer");
    const CAudioPluginDllFilePaths paths("/hosts/Analyzer.so");
    EXPECT_STREQ(paths.GetGlobalPreferencesFilePath(), "Quendra Audio/Analyzer/global.pref");
    // The data folder depends on the module path alone, so it stays absolute even when the user
    // folder falls back to a relative one.
    EXPECT_STREQ(paths.GetModelFilePath(), "/hosts/Analyzer data/Model/model.model");
    // A relative folder is looked for in the current folder, never created there.
    EXPECT_EQ(std::filesystem::exists("Quendra Audio/Analyzer"), existedBefore);
}

TEST(AudioPluginDllFilePaths, OwnModuleIsTheProgramThatHoldsTheFramework) {
    OrvikTest::CTemporaryFolder appData;
    const OrvikTest::CAppDataFolderOverride override(appData.Path());
    const Orvik::System::CModulePath module{Orvik::System::CModulePath::SOwnModule()};
    const std::filesystem::path modulePath(module.GetPath());
    // The name and place of the test program are not fixed, so the expected folders are derived
    // from its path: a program "/build/tests" would give "/build/tests data" and a user folder
    // that ends in "/tests".
    const std::string data = (modulePath.parent_path() / (modulePath.stem().string() + " data")).string();
    const std::string user = appData.Path() + "/Quendra Audio/" + modulePath.stem().string();

    char* folder = nullptr;
    GetPluginDataFolder(folder);
    EXPECT_EQ(OrvikTest::Take(folder), data);
    GetPluginUserFolder(folder);
    EXPECT_EQ(OrvikTest::Take(folder), user);
    // Checked before any paths object exists in this test, so it shows that GetPluginUserFolder
    // itself creates the folder and does not just compose its name.
    EXPECT_TRUE(IsFolder(user));
    const CAudioPluginDllFilePaths paths;
    EXPECT_EQ(std::string(paths.GetDefaultSkinFilePath()), data + "/Skins/default.xml");
    EXPECT_EQ(std::string(paths.GetGlobalPreferencesFilePath()), user + "/global.pref");
}

// EXPECT_STREQ tells a null pointer from a text, so the getters must return a real string here,
// which callers can read without a null check.
TEST(AudioPluginDllFilePaths, UnfilledPathsAreEmptyTexts) {
    const OrvikTest::CTestDataPaths paths("", "");
    EXPECT_STREQ(paths.GetModelFilePath(), "");
    EXPECT_STREQ(paths.GetLegalFolderPath(), "");
    EXPECT_STREQ(paths.GetGlobalPreferencesFilePath(), "");
}
