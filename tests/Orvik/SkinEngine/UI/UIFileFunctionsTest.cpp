// Tests of the file and shell helpers: folder creation with its accepted shell answers, file and
// folder existence, the application data folder (pointed at a temporary one) including one whose
// path does not fit, and opening through the recording shell.
#include "Orvik/SkinEngine/UIFileFunctions.h"

#include "Platform/Win32.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik::SkinEngine;

// The application data folder points into a fresh temporary folder and the shell only records.
class UIFileFunctionsTest : public testing::Test {
protected:
    UIFileFunctionsTest() {
        setenv("ORVIK_APPDATA_DIR", folder.File("appdata").c_str(), 1);
        setenv("ORVIK_SHELL_EXECUTE", "record", 1);
        Platform::ClearShellExecuteRequests();
    }
    ~UIFileFunctionsTest() override {
        unsetenv("ORVIK_APPDATA_DIR");
        Platform::ClearShellExecuteRequests();
    }

    OrvikTest::CTemporaryFolder folder;
};

TEST_F(UIFileFunctionsTest, CreateFolderAcceptsCreatedAndAlreadyThereOnly) {
    const std::string nested = folder.File("a/b/c");
    std::ofstream(folder.File("file")) << "x";
    struct SCase {
        std::string path;
        bool expected;
    };
    const std::vector<SCase> cases = {
        {nested, true},                              // created with its missing parents
        {nested, true},                              // already there
        {folder.File("file"), true},                 // a file of that name: the shell's "exists"
        {"relative/folder", false},                  // refused by the shell
        {"", false},                                 // refused by the shell
        {folder.File(std::string(300, 'n')), false}, // longer than the shell takes
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CreateFolder(c.path.c_str()), c.expected) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_FALSE(CreateFolder(nullptr));
}

TEST_F(UIFileFunctionsTest, FileExistsForFilesAndFoldersOnly) {
    std::ofstream(folder.File("present.txt")) << "x";
    EXPECT_TRUE(FileExists(folder.File("present.txt").c_str()));
    EXPECT_TRUE(FileExists(folder.Path().c_str()));
    EXPECT_FALSE(FileExists(folder.File("absent.txt").c_str()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(nullptr));
}

TEST_F(UIFileFunctionsTest, AppDataFolderIsCreatedAndHandedOverWithoutTrailingSeparator) {
    setenv("ORVIK_APPDATA_DIR", (folder.File("appdata") + "/").c_str(), 1);
    char* raw = nullptr;
    const HRESULT result = GetUserAppDataFolder(&raw);
    const std::unique_ptr<char[]> path(raw);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(std::string(path.get()), folder.File("appdata"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("appdata")));
}

// A per-user folder whose path needs more than the array is a failure with the empty text, never
// a write past the array (ASan watches).
TEST_F(UIFileFunctionsTest, AppDataFolderTooLongForTheArrayIsAFailureWithTheEmptyText) {
    for (const std::size_t length : {static_cast<std::size_t>(MAX_PATH), static_cast<std::size_t>(4000)}) {
        const std::string tooLong = "/" + std::string(length, 'd');
        setenv("ORVIK_APPDATA_DIR", tooLong.c_str(), 1);
        char* raw = nullptr;
        const HRESULT result = GetUserAppDataFolder(&raw);
        const std::unique_ptr<char[]> path(raw);
        ASSERT_NE(path, nullptr);
        EXPECT_TRUE(FAILED(result)) << length;
        EXPECT_STREQ(path.get(), "") << length;
    }
}

TEST_F(UIFileFunctionsTest, ShellOpenAsksToOpenTheTargetAndFailsWithoutOne) {
    EXPECT_TRUE(ShellOpen("https://example.org/manual"));
    EXPECT_FALSE(ShellOpen(""));
    EXPECT_FALSE(ShellOpen(nullptr));

    const std::vector<Platform::SShellExecuteRequest> requests = Platform::GetShellExecuteRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].operation, "open");
    EXPECT_EQ(requests[0].file, "https://example.org/manual");
    EXPECT_EQ(requests[0].parameters, "");
    EXPECT_EQ(requests[0].directory, "");
    EXPECT_EQ(requests[0].showCommand, SW_SHOWNORMAL);
    EXPECT_FALSE(requests[0].launched);
}

} // namespace
