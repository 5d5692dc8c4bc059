// Tests of the host's module loading without the plug-in: refusals with their reasons, and the
// texts of class identifiers and result codes.
#include "PluginModule.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using SondrelHost::CPluginModule;

TEST(PluginModuleTest, AMissingFileIsReported) {
    CPluginModule module;
    std::string error;
    EXPECT_FALSE(module.Load("/nonexistent/SondrelDodod.so", error));
    EXPECT_EQ(error, "cannot find the plug-in module '/nonexistent/SondrelDodod.so'");
    EXPECT_FALSE(module.IsLoaded());
    IClassFactory* factory = reinterpret_cast<IClassFactory*>(1);
    EXPECT_EQ(module.GetClassFactory(CLSID_NULL, &factory), E_UNEXPECTED);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(module.Register(), E_UNEXPECTED);
}

TEST(PluginModuleTest, ALibraryWithoutTheEntryPointsIsNoModule) {
    CPluginModule module;
    std::string error;
    EXPECT_FALSE(module.Load(NOT_A_PLUGIN_MODULE, error));
    EXPECT_NE(error.find("lacks the COM entry points"), std::string::npos) << error;
    EXPECT_FALSE(module.IsLoaded());
}

TEST(PluginModuleTest, AFileThatIsNoLibraryIsReported) {
    const OrvikTest::CTemporaryFolder folder;
    const std::string text = folder.File("notes.so");
    std::ofstream(text) << "not a shared library\n";
    CPluginModule module;
    std::string error;
    EXPECT_FALSE(module.Load(text, error));
    EXPECT_NE(error.find("cannot load the plug-in module"), std::string::npos) << error;
}

TEST(PluginModuleTest, ClassIdsAndResultsReadAsTheRegistryAndHeadersWriteThem) {
    constexpr CLSID clsid = {0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};
    EXPECT_EQ(SondrelHost::ClassIdText(clsid), "{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}");
    EXPECT_EQ(SondrelHost::ResultText(VFW_E_TYPE_NOT_ACCEPTED), "VFW_E_TYPE_NOT_ACCEPTED (0x8004022A)");
    EXPECT_EQ(SondrelHost::ResultText(static_cast<HRESULT>(0x80001234)), "0x80001234");
}

} // namespace
