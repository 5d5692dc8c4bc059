// Tests of the process-wide configuration: the global settings sized and loaded once, by the
// first instance, and the module's own configuration.
#include "Orvik/Audio/Plugin/AudioPluginConfig.h"

#include "Orvik/Audio/Plugin/PluginTestSupport.h"
#include "Orvik/System/ModulePath.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace Orvik::Audio::Plugin;

namespace {

int InputCount(CAudioPluginDefaultSettings& settings, int capacity) {
    CMIDICCSettings copy(capacity);
    for (int i = 0; i < capacity; ++i)
        copy.GetAt(i)->SetChannel(-1);
    settings.GetInputCCSettings(copy);
    int count = 0;
    while (count < capacity && copy.GetAt(count)->GetChannel() != -1)
        ++count;
    return count;
}

// The module's configuration is built once per process, by its first use. This environment makes
// that first use, before any test, under a temporary application data folder that lives as long
// as the process: repeated and shuffled runs of the program all see that one configuration, and
// nothing lands in the user's own folder.
class CModuleConfigurationEnvironment : public ::testing::Environment {
public:
    static const std::string& AppDataFolder() {
        static const OrvikTest::CTemporaryFolder folder;
        return folder.Path();
    }
    void SetUp() override {
        const OrvikTest::CAppDataFolderOverride override(AppDataFolder());
        GetAudioPluginConfig();
    }
};

[[maybe_unused]] const ::testing::Environment* const moduleConfigurationEnvironment =
    ::testing::AddGlobalTestEnvironment(new CModuleConfigurationEnvironment);

} // namespace

TEST(AudioPluginConfig, OnlyTheFirstInitialisationSizesAndLoadsTheGlobalSettings) {
    OrvikTest::CTemporaryFolder folder;
    const std::string preferences = folder.File("global.pref");
    std::ofstream(preferences) << "<GlobalSettings><version>3</version><outputRefreshRate>25</outputRefreshRate>"
                                  "</GlobalSettings>";
    TAudioPluginConfig<OrvikTest::CTestDataPaths> config(preferences, std::string("/data/Skins/default.xml"));
    IStaticSettings& settings = config;
    EXPECT_STREQ(settings.GetDataPaths().GetGlobalPreferencesFilePath(), preferences.c_str());
    EXPECT_EQ(InputCount(settings.GetDefaultSettings(), 10), 0);

    const OrvikTest::CParamInfos fiveInputs = OrvikTest::MakeParamInfos(5);
    const OrvikTest::CParamInfos twoOutputs = OrvikTest::MakeParamInfos(2);
    settings.InitDefaults(fiveInputs, twoOutputs);
    EXPECT_EQ(InputCount(settings.GetDefaultSettings(), 10), 5);
    EXPECT_EQ(settings.GetDefaultSettings().GetOutputRefreshRate(), 25.0);

    // A later instance with other parameters changes nothing and does not read the file again.
    std::ofstream(preferences) << "<GlobalSettings><version>3</version><outputRefreshRate>10</outputRefreshRate>"
                                  "</GlobalSettings>";
    const OrvikTest::CParamInfos threeInputs = OrvikTest::MakeParamInfos(3);
    settings.InitDefaults(threeInputs, threeInputs);
    EXPECT_EQ(InputCount(settings.GetDefaultSettings(), 10), 5);
    EXPECT_EQ(settings.GetDefaultSettings().GetOutputRefreshRate(), 25.0);
}

TEST(AudioPluginConfig, InstancesBuiltTogetherInitialiseOnce) {
    OrvikTest::CTemporaryFolder folder;
    TAudioPluginConfig<OrvikTest::CTestDataPaths> config(folder.File("global.pref"), std::string("/skin.xml"));
    const OrvikTest::CParamInfos fiveInputs = OrvikTest::MakeParamInfos(5);
    const OrvikTest::CParamInfos threeInputs = OrvikTest::MakeParamInfos(3);
    std::thread other([&] { config.InitDefaults(threeInputs, threeInputs); });
    config.InitDefaults(fiveInputs, fiveInputs);
    other.join();
    // Whichever came first sized the lists; the other neither resized nor reassigned them.
    const int count = InputCount(config.GetDefaultSettings(), 10);
    EXPECT_TRUE(count == 5 || count == 3) << count;
}

TEST(AudioPluginConfig, ModuleConfigurationIsOneObjectOverTheModulesOwnPaths) {
    TAudioPluginConfig<CAudioPluginDllFilePaths>& config = GetAudioPluginConfig();
    EXPECT_EQ(&config, &GetAudioPluginConfig());
    const Orvik::System::CModulePath module{Orvik::System::CModulePath::SOwnModule()};
    const std::string title = std::filesystem::path(module.GetPath()).stem().string();
    // Built by the first call of the process, which the environment above makes in its folder.
    EXPECT_EQ(std::string(config.GetDataPaths().GetGlobalPreferencesFilePath()),
              CModuleConfigurationEnvironment::AppDataFolder() + "/Quendra Audio/" + title + "/global.pref");
    char* skin = nullptr;
    config.GetDefaultSettings().GetSkinFile(skin);
    EXPECT_EQ(std::string(skin), std::string(config.GetDataPaths().GetDefaultSkinFilePath()));
    delete[] skin;
}
