// Tests of the temporary folder and temporary file names: exclusive creation that never opens or
// follows an existing name, and clean failure for unusable folders and unsafe prefixes.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Points the temporary folder at a test folder for one test.
class TemporaryFiles : public testing::Test {
protected:
    // Runs after a failed ASSERT too, and before the folder member is destroyed, so the setting
    // never outlasts the folder object it came from.
    ~TemporaryFiles() override { Platform::Desktop::SetTemporaryFolder(nullptr); }
    OrvikTest::CTemporaryFolder folder;
};

// Counts direct entries of any kind, folders included; the iterator leaves out the dot entries, so
// zero means an empty folder.
std::size_t FileCount(const std::string& path) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path))
        ++count;
    return count;
}

TEST_F(TemporaryFiles, TempPathAnswersTheLengthFirstThenTheFolder) {
    Platform::Desktop::SetTemporaryFolder(folder.Path().c_str());
    // A folder of 7 characters needs 9 bytes. This length counts the terminator, while the
    // successful call below returns one less, without it.
    const DWORD needed = GetTempPathA(0, nullptr);
    EXPECT_EQ(needed, folder.Path().size() + 2) << "the separator and the terminator";
    std::string buffer(needed, 'x');
    EXPECT_EQ(GetTempPathA(needed - 1, buffer.data()), needed) << "too small: nothing written";
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(GetTempPathA(needed, buffer.data()), needed - 1);
    // Going through c_str stops at the terminator, which is itself one of the string's characters
    // here.
    EXPECT_EQ(std::string(buffer.c_str()), folder.Path() + "/");
}

TEST_F(TemporaryFiles, TempPathFollowsTmpdirOnlyForAnAbsoluteFolder) {
    const char* saved = std::getenv("TMPDIR");
    // The text is copied before setenv can invalidate it; afterwards the saved pointer is only
    // compared with null, to tell unset from empty.
    const std::string restore = saved == nullptr ? "" : saved;
    struct SCase {
        std::string tmpdir;
        std::string expected;
    } cases[] = {{folder.Path(), folder.Path() + "/"}, {"relative/folder", "/tmp/"}, {folder.File("missing"), "/tmp/"}};
    // The loop uses EXPECT and no ASSERT, so a mismatch still reaches the lines that restore
    // TMPDIR.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tmpdir);
        setenv("TMPDIR", c.tmpdir.c_str(), 1);
        char buffer[MAX_PATH];
        GetTempPathA(MAX_PATH, buffer);
        EXPECT_EQ(std::string(buffer), c.expected);
    }
    if (saved == nullptr)
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", restore.c_str(), 1);
}

TEST_F(TemporaryFiles, TwoCallsCreateTwoPrivateFiles) {
    char first[MAX_PATH];
    char second[MAX_PATH];
    // Number 0 asks for a free name and creates the file. The longer prefix is cut to the same
    // three letters as the second call's, and the second folder ends in a slash, which must make
    // no difference.
    const UINT firstNumber = GetTempFileNameA(folder.Path().c_str(), "CURSOR", 0, first);
    const UINT secondNumber = GetTempFileNameA((folder.Path() + "/").c_str(), "CUR", 0, second);
    ASSERT_NE(firstNumber, 0U);
    ASSERT_NE(secondNumber, 0U);
    EXPECT_STRNE(first, second);
    for (const char* name : {first, second}) {
        SCOPED_TRACE(name);
        const std::string file = fs::path(name).filename();
        EXPECT_EQ(fs::path(name).parent_path(), fs::path(folder.Path()));
        EXPECT_EQ(file.substr(0, 3), "CUR");
        // Three prefix letters, four hexadecimal digits and the four characters of the extension,
        // as in CUR1A2B.tmp.
        EXPECT_EQ(file.size(), 3U + 4U + 4U);
        EXPECT_EQ(file.substr(7), ".tmp");
        struct stat status {};
        ASSERT_EQ(stat(name, &status), 0);
        EXPECT_EQ(status.st_size, 0);
        EXPECT_EQ(status.st_mode & 0777, 0600U);
        EXPECT_TRUE(DeleteFileA(name));
    }
    // With both files deleted, an empty folder shows that the calls left nothing else behind.
    EXPECT_EQ(FileCount(folder.Path()), 0U);
}

TEST_F(TemporaryFiles, TakenNamesAreNeverOpenedOrFollowed) {
    // Occupy every name of the prefix but a few with files and links; the call must take a free one.
    const std::string target = folder.File("target");
    std::ofstream(target) << "keep";
    // The names get a folder of their own, so the link target is not among them.
    const std::string names = folder.Path() + "/names";
    fs::create_directory(names);
    std::set<std::string> taken;
    for (UINT number = 1; number <= 0xFFFF; ++number) {
        // Leaves 16 numbers free: 7, 4103 and so on up to 61447.
        if (number % 4096 == 7)
            continue; // free
        char name[MAX_PATH];
        // A number other than 0 is only formatted into the name and returned; no file is made, so
        // the test can put its own there.
        ASSERT_EQ(GetTempFileNameA(names.c_str(), "L", number, name), number) << "only the name is made";
        if (number % 2 == 0)
            ASSERT_EQ(symlink(target.c_str(), name), 0);
        else
            std::ofstream(name) << "existing";
    }
    char made[MAX_PATH];
    const UINT number = GetTempFileNameA(names.c_str(), "L", 0, made);
    ASSERT_NE(number, 0U);
    EXPECT_EQ(number % 4096, 7U);
    std::ifstream kept(target);
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");
    // A taken name would show a size of 8 for a file or 4 through a link, so zero means a new
    // file.
    EXPECT_EQ(fs::file_size(made), 0U);
}

TEST_F(TemporaryFiles, UnusableFoldersAndUnsafePrefixesGiveZeroAndNoFile) {
    const std::string regularFile = folder.File("plain");
    std::ofstream(regularFile) << "x";
    struct SCase {
        const char* name;
        std::string folder;
        const char* prefix;
    } cases[] = {
        {"missing folder", folder.File("missing"), "CUR"},
        {"a regular file as folder", regularFile, "CUR"},
        {"prefix leaving the folder", folder.Path(), "../x"},
        {"name longer than MAX_PATH", folder.Path() + "/" + std::string(300, 'd'), "CUR"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        char name[MAX_PATH] = "unchanged";
        EXPECT_EQ(GetTempFileNameA(c.folder.c_str(), c.prefix, 0, name), 0U);
        EXPECT_STREQ(name, "unchanged");
    }
    // The one entry is the regular file written above.
    EXPECT_EQ(FileCount(folder.Path()), 1U);
    EXPECT_EQ(GetTempFileNameA(nullptr, "CUR", 0, nullptr), 0U);
}

TEST_F(TemporaryFiles, PrefixKeepsThreeCharactersNotBytes) {
    char name[MAX_PATH];
    // The prefix is é, t, é, s in UTF-8. Its first three characters take five bytes; a cut at
    // three bytes would lose the second é.
    ASSERT_NE(GetTempFileNameA(folder.Path().c_str(), "\xC3\xA9t\xC3\xA9s", 0x1A2B, name), 0U);
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, so
    // 1A2B would become part of the last byte.
    EXPECT_EQ(fs::path(name).filename(), "\xC3\xA9t\xC3\xA9"
                                         "1A2B.tmp");
}

TEST_F(TemporaryFiles, DeleteFileRemovesFilesOnly) {
    const std::string file = folder.File("a.tmp");
    std::ofstream(file) << "x";
    EXPECT_TRUE(DeleteFileA(file.c_str()));
    EXPECT_FALSE(DeleteFileA(file.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The folder is empty by now, so it is refused for being a folder and not for its contents.
    EXPECT_FALSE(DeleteFileA(folder.Path().c_str()));
    EXPECT_TRUE(fs::is_directory(folder.Path()));
    EXPECT_FALSE(DeleteFileA(nullptr));
}

} // namespace
