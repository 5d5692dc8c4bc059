// The filter's name and setup record, and the registry keys written and removed by registration,
// against a registry in a temporary folder.
#include "OrvikExt/DXPlugin/Registration.h"

#include "PluginsFilters/ProductDefinition.h"

#include "Platform/Desktop.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace OrvikExt::DXPlugin {
namespace {

// Checks the filter's name and setup record directly, and registration through the registry it
// leaves behind. The same two-entry template table goes to RegisterTemplates, UnregisterTemplates
// and AreTemplatesRegisteredAsSoftSynths, with one entry carrying a setup record and the other
// none, which decides who gets plug-in keys. The fixture gives the tests a registry in a temporary
// folder. A hook called before each registry commit lets some tests count commits or make one
// fail; it is global, so it has to be removed after use.
constexpr const char* kRegisteredFilterClassIdText = "{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}";
constexpr const char* kRegisteredPageClassIdText = "{6B19336F-6818-4EC0-A565-0854F0F255E0}";

// An open that fails for whatever reason counts as a missing key.
bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Returns a value only if it is properly stored text: of type REG_SZ and ending in a zero byte. An
// empty text gives "" and a missing one nullopt, so the tests can tell the two apart.
std::optional<std::string> TextValue(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char text[1024];
    DWORD bytes = sizeof text;
    DWORD type = 0;
    const LONG error = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(key);
    // The check for zero bytes must come before the look at the last one: bytes is unsigned, so
    // bytes - 1 would wrap round to a huge index.
    if (error != ERROR_SUCCESS || type != REG_SZ || bytes == 0 || text[bytes - 1] != '\0')
        return std::nullopt;
    return std::string(text);
}

// The templates are linked into the test program, so its own path is what registration must write
// as the server. Gives an empty string if the link cannot be read.
std::string ExecutablePath() {
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// Both classes of the module, without creation functions: these tests cover the keys only.
const CFactoryTemplate kTemplates[] = {
    {u"filter", &PluginsFilters::kPluginFilterClassId, nullptr, nullptr, &GetFilterSetupData()},
    {u"page", &PluginsFilters::kPluginPropertyPageClassId, nullptr, nullptr, nullptr},
};
// Must match the number of entries in kTemplates, since the registration functions receive a bare
// pointer and a count.
constexpr int kTemplateCount = 2;

class RegistrationTest : public testing::Test {
protected:
    void SetUp() override { setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1); }
    // Removes the hook here as well, because a test may leave it installed, either by design or by
    // stopping at a failed assertion.
    void TearDown() override {
        Platform::Testing::SetRegistryBeforeCommitHook(nullptr);
        unsetenv("ORVIK_REGISTRY_DIR");
    }

private:
    OrvikTest::CTemporaryFolder m_folder;
};

TEST(FilterName, IsTheProductNameWithoutTheApostrophe) {
    EXPECT_EQ(std::u16string(u"Quendra Sondrel Dodod"), std::u16string(GetFilterName()));
    EXPECT_STREQ("Quendra Sondrel Dodod", GetFilterNameAnsi());
    EXPECT_EQ(GetFilterName(), GetFilterName()) << "built once";
}

TEST(FilterSetupData, DescribesTheFilterAndItsTwoAudioPins) {
    const AMOVIESETUP_FILTER& setup = GetFilterSetupData();
    EXPECT_EQ(PluginsFilters::kPluginFilterClassId, *setup.clsID);
    EXPECT_EQ(std::u16string(u"Quendra Sondrel Dodod"), std::u16string(setup.strName));
    EXPECT_EQ(0x200000u, setup.dwMerit);
    // Fatal, because the loop indexes both pins.
    ASSERT_EQ(2u, setup.nPins);
    const char16_t* names[] = {u"Input", u"Output"};
    for (UINT i = 0; i < 2; ++i) {
        const AMOVIESETUP_PIN& pin = setup.lpPin[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::u16string(names[i]), std::u16string(pin.strName));
        // Each pin names the other as its partner: for i = 0, names[1] is "Output".
        EXPECT_EQ(std::u16string(names[1 - i]), std::u16string(pin.strConnectsToPin));
        EXPECT_EQ(i == 1 ? TRUE : FALSE, pin.bOutput);
        EXPECT_FALSE(pin.bRendered);
        EXPECT_FALSE(pin.bZero);
        EXPECT_FALSE(pin.bMany);
        // GUID_NULL names no particular filter here, and below it names no particular audio
        // subtype.
        EXPECT_EQ(GUID_NULL, *pin.clsConnectsToFilter);
        ASSERT_EQ(1u, pin.nMediaTypes);
        EXPECT_EQ(MEDIATYPE_Audio, *pin.lpMediaType[0].clsMajorType);
        EXPECT_EQ(GUID_NULL, *pin.lpMediaType[0].clsMinorType);
    }
}

// Both templates get COM server keys, but only the one with a setup record gets the effect and
// soft synth keys.
TEST_F(RegistrationTest, WritesThePluginKeysForTheFilterOnly) {
    ASSERT_EQ(S_OK, RegisterTemplates(kTemplates, kTemplateCount));
    for (const char* prefix : {kEffectPluginsKey, kSoftSynthsKey}) {
        SCOPED_TRACE(prefix);
        // The class id is appended directly, so the prefix constants must end in a backslash
        // themselves.
        const std::string key = std::string(prefix) + kRegisteredFilterClassIdText;
        EXPECT_EQ("Quendra Sondrel Dodod", TextValue(key, "Description"));
        // The value must exist and be empty; a missing one would give nullopt and fail.
        EXPECT_EQ("", TextValue(key, "HelpFilePath"));
        EXPECT_EQ("", TextValue(key, "HelpFileTopic"));
        EXPECT_FALSE(KeyExists(std::string(prefix) + kRegisteredPageClassIdText));
    }
    for (const char* clsid : {kRegisteredFilterClassIdText, kRegisteredPageClassIdText}) {
        SCOPED_TRACE(clsid);
        const std::string server = std::string("CLSID\\") + clsid + "\\InprocServer32";
        EXPECT_EQ(ExecutablePath(), TextValue(server, nullptr));
        EXPECT_EQ("Both", TextValue(server, "ThreadingModel"));
    }
    EXPECT_TRUE(KeyExists(std::string("Filter\\") + kRegisteredFilterClassIdText));
}

TEST_F(RegistrationTest, UnregisteringDeletesBothKeysWithWhateverIsBelowThem) {
    ASSERT_EQ(S_OK, RegisterTemplates(kTemplates, kTemplateCount));
    HKEY added = nullptr;
    // RegCreateKeyA creates the levels in between too, so this leaves two nested keys below the
    // filter's own. RegDeleteKeyA refuses a key that has subkeys, so unregistering has to clear
    // the whole tree.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyA(HKEY_CLASSES_ROOT,
                            (std::string(kSoftSynthsKey) + kRegisteredFilterClassIdText + "\\a\\b").c_str(), &added));
    RegCloseKey(added);
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyA(HKEY_CLASSES_ROOT,
                            (std::string(kEffectPluginsKey) + kRegisteredFilterClassIdText + "\\c").c_str(), &added));
    RegCloseKey(added);

    EXPECT_EQ(S_OK, UnregisterTemplates(kTemplates, kTemplateCount));
    EXPECT_FALSE(KeyExists(std::string(kSoftSynthsKey) + kRegisteredFilterClassIdText));
    EXPECT_FALSE(KeyExists(std::string(kEffectPluginsKey) + kRegisteredFilterClassIdText));
    EXPECT_FALSE(KeyExists(std::string("CLSID\\") + kRegisteredFilterClassIdText));
    EXPECT_FALSE(KeyExists(std::string("CLSID\\") + kRegisteredPageClassIdText));
    EXPECT_TRUE(KeyExists("MfxSoftSynths")) << "only the filter's own key goes";
}

// Missing keys are not an error, so unregistering can be repeated or run after a registration that
// failed.
TEST_F(RegistrationTest, UnregisteringWhatIsNotRegisteredSucceeds) {
    EXPECT_EQ(S_OK, UnregisterTemplates(kTemplates, kTemplateCount));
}

TEST_F(RegistrationTest, SoftSynthAnswerFollowsTheSoftSynthKey) {
    EXPECT_FALSE(AreTemplatesRegisteredAsSoftSynths(kTemplates, kTemplateCount));
    EXPECT_TRUE(AreTemplatesRegisteredAsSoftSynths(kTemplates, 0)) << "an empty table";
    // Skips the filter and passes the page alone. Templates without a setup record are not asked
    // for a key, so nothing is left to make the answer false, just as with the empty table above.
    EXPECT_TRUE(AreTemplatesRegisteredAsSoftSynths(kTemplates + 1, 1)) << "no template with a setup record";
    ASSERT_EQ(S_OK, RegisterTemplates(kTemplates, kTemplateCount));
    EXPECT_TRUE(AreTemplatesRegisteredAsSoftSynths(kTemplates, kTemplateCount));
    // Takes away the soft synth key alone. The effect key is still there at the end, which shows
    // that it has no influence on the answer.
    ASSERT_EQ(ERROR_SUCCESS,
              RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kSoftSynthsKey) + kRegisteredFilterClassIdText).c_str()));
    EXPECT_FALSE(AreTemplatesRegisteredAsSoftSynths(kTemplates, kTemplateCount));
    EXPECT_TRUE(KeyExists(std::string(kEffectPluginsKey) + kRegisteredFilterClassIdText));
}

// Makes the registry's next commit that would create the given key fail, by taking its
// temporary file away before it is renamed over the store.
const char* g_failingKey = nullptr;
// The hook receives only a path, so the key to look for comes from g_failingKey, which must be set
// before the hook is installed. The search covers the whole temporary file, not just what the
// commit changes.
void FailCommitsThatAddTheKey(const char* temporaryFilePath) {
    std::ifstream file(temporaryFilePath);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (content.find(g_failingKey) != std::string::npos)
        std::remove(temporaryFilePath);
}

TEST_F(RegistrationTest, AKeyThatCannotBeWrittenFailsTheRegistration) {
    for (const char* failing : {"DXPlugins", "MfxSoftSynths"}) {
        SCOPED_TRACE(failing);
        g_failingKey = failing;
        Platform::Testing::SetRegistryBeforeCommitHook(&FailCommitsThatAddTheKey);
        const HRESULT result = RegisterTemplates(kTemplates, kTemplateCount);
        // Removed before the checks, so that the clean-up at the end of the loop can commit
        // normally.
        Platform::Testing::SetRegistryBeforeCommitHook(nullptr);
        EXPECT_TRUE(FAILED(result)) << std::hex << result;
        EXPECT_FALSE(KeyExists(std::string(failing) + "\\" + kRegisteredFilterClassIdText));
        // Gives the second round the same start as the first, whatever the failed registration
        // left behind.
        ASSERT_EQ(S_OK, UnregisterTemplates(kTemplates, kTemplateCount));
    }
}

// The paths build a tree with branches of different depth: x holds y with z below it, and w, while
// v stands beside x. A key can be deleted only once its subkeys are gone, so z has to go before y,
// and both y and w before x.
TEST_F(RegistrationTest, DeleteRegistryKeyTreeRemovesNestedKeysLeafFirst) {
    HKEY key = nullptr;
    for (const char* path : {"Tree\\x\\y\\z", "Tree\\x\\w", "Tree\\v"}) {
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CLASSES_ROOT, path, &key));
        RegCloseKey(key);
    }
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, "Tree", 0, KEY_ALL_ACCESS, &key));
    EXPECT_EQ(ERROR_SUCCESS, DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, "Tree", key));
    EXPECT_FALSE(KeyExists("Tree"));
}

int g_commits = 0;
// Counts and leaves the temporary file alone, so the commit itself goes through.
void CountCommit(const char*) { ++g_commits; }

// The steps build on one another and must stay in this order: each repeat meets the state its
// predecessor left and so has nothing to change. One commit per registration means that all keys
// of both templates are written together.
TEST_F(RegistrationTest, EachRegistrationIsOneCommitAndARepeatedOneWritesNothing) {
    Platform::Testing::SetRegistryBeforeCommitHook(&CountCommit);
    const struct {
        const char* what;
        HRESULT (*step)(const CFactoryTemplate*, int);
        int commits;
    } steps[] = {
        {"registering", &RegisterTemplates, 1},
        {"registering again", &RegisterTemplates, 0},
        {"unregistering", &UnregisterTemplates, 1},
        {"unregistering again", &UnregisterTemplates, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Reset for each step, so the count covers that step's commits alone.
        g_commits = 0;
        EXPECT_EQ(step.step(kTemplates, kTemplateCount), S_OK);
        EXPECT_EQ(g_commits, step.commits);
    }
}

TEST_F(RegistrationTest, DeleteRegistryKeyTreeCarriesOnWhenTheTreeIsAlreadyGone) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CLASSES_ROOT, "Gone\\x\\y", &key));
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, "Gone", 0, KEY_ALL_ACCESS, &key));
    // Another registration deletes the same tree meanwhile.
    HKEY other = nullptr;
    // A second handle to the same key. Deleting through it leaves the first handle open on a tree
    // that no longer exists, and the call with that handle must treat the missing keys as already
    // done and report success.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, "Gone", 0, KEY_ALL_ACCESS, &other));
    ASSERT_EQ(ERROR_SUCCESS, DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, "Gone", other));
    EXPECT_EQ(ERROR_SUCCESS, DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, "Gone", key));
    EXPECT_FALSE(KeyExists("Gone"));
}

} // namespace
} // namespace OrvikExt::DXPlugin
