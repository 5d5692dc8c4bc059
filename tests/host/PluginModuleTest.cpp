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
    // A file of its own rather than this source: the source's recorded path may be relative to
    // the build folder, not to where the test runs.
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("NotALibrary.so");
    std::ofstream(path) << "plain text, not a shared object";
    CPluginModule module;
    std::string error;
    EXPECT_FALSE(module.Load(path, error));
    EXPECT_NE(error.find("cannot load the plug-in module"), std::string::npos) << error;
}

TEST(PluginModuleTest, ClassIdsAndResultsReadAsTheRegistryAndHeadersWriteThem) {
    constexpr CLSID clsid = {0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};
    EXPECT_EQ(SondrelHost::ClassIdText(clsid), "{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}");
    EXPECT_EQ(SondrelHost::ResultText(VFW_E_TYPE_NOT_ACCEPTED),
              "VFW_E_TYPE_NOT_ACCEPTED (the media type is not accepted)");
    EXPECT_EQ(SondrelHost::ResultText(E_FAIL), "E_FAIL (unspecified failure)");
    EXPECT_EQ(SondrelHost::ResultText(static_cast<HRESULT>(0x80001234)),
              "failure code 0x80001234 (unknown to the host)");
}

} // namespace
