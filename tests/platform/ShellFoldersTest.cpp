// Tests of the application data folder and of folder creation.
#include "Platform/Win32.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// Runs the Win32 folder calls against the real file system and checks both the code they return
// and, through this stat test, whether a folder is really there. The two lookup tests steer the
// search with environment variables, each replaced by a scoped object that restores it when the
// scope ends, even after a failed ASSERT. The environment belongs to the whole process, so without
// that a setting would reach later tests.
bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Sets or clears an environment variable for one test and puts the old value back.
class CScopedEnvironment {
public:
    CScopedEnvironment(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_hadValue = old != nullptr;
        // The value is copied because a later setenv or unsetenv may invalidate the pointer from
        // getenv.
        if (m_hadValue)
            m_oldValue = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~CScopedEnvironment() {
        if (m_hadValue)
            setenv(m_name, m_oldValue.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    // Tells an unset variable from one set to an empty string, which are restored differently.
    bool m_hadValue = false;
    std::string m_oldValue;
};

TEST(ShellFolders, ApplicationDataFolderFollowsTheOverrideAndIsCreatedOnRequest) {
    OrvikTest::CTemporaryFolder folder;
    const std::string appData = folder.File("roaming");
    CScopedEnvironment override("ORVIK_APPDATA_DIR", (appData + "/").c_str());
    // Starts non-empty so that the check below proves the failing call emptied the buffer.
    char path[MAX_PATH] = "x";
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), E_FAIL);
    EXPECT_STREQ(path, "");
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::string(path), appData);
    EXPECT_TRUE(IsFolder(appData));
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x0005, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
}

TEST(ShellFolders, WithoutOverrideTheXdgConfigFolderOrHomeConfigIsUsed) {
    OrvikTest::CTemporaryFolder folder;
    CScopedEnvironment noOverride("ORVIK_APPDATA_DIR", nullptr);
    CScopedEnvironment home("HOME", folder.Path().c_str());
    char path[MAX_PATH];
    {
        CScopedEnvironment xdg("XDG_CONFIG_HOME", folder.File("xdg").c_str());
        ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
        EXPECT_EQ(std::string(path), folder.File("xdg"));
    }
    {
        // A relative value is passed over, and the folder comes from HOME instead.
        CScopedEnvironment relativeXdg("XDG_CONFIG_HOME", "relative/config");
        ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
        EXPECT_EQ(std::string(path), folder.File(".config"));
    }
}

TEST(ShellFolders, CreateDirectoryReportsWhatItFound) {
    OrvikTest::CTemporaryFolder folder;
    { std::ofstream file(folder.File("file")); }
    struct Case {
        std::string path;
        int result;
    };
    // The rows run in order and share one folder: the first creates both levels, so the second
    // finds the same path existing. The last path has 301 characters, the slash included.
    const Case cases[] = {
        {folder.File("Quendra Audio/Analyzer"), ERROR_SUCCESS},
        {folder.File("Quendra Audio/Analyzer"), ERROR_ALREADY_EXISTS},
        {folder.File("Quendra Audio\\Other\\Deeper"), ERROR_SUCCESS},
        {folder.File("file"), ERROR_FILE_EXISTS},
        {folder.File("file/below"), ERROR_PATH_NOT_FOUND},
        {"Quendra Audio/Analyzer", ERROR_BAD_PATHNAME},
        {"", ERROR_BAD_PATHNAME},
        {"/" + std::string(300, 'a'), ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SHCreateDirectoryExA(nullptr, c.path.c_str(), nullptr), c.result);
    }
    EXPECT_TRUE(IsFolder(folder.File("Quendra Audio/Other/Deeper")));
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, nullptr, nullptr), ERROR_BAD_PATHNAME);
}

} // namespace
