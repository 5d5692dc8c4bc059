// Tests of the atomic file replacement and of the CR LF line ends of written text files.
#include "Orvik/CoreUtilities/AtomicFile.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

using namespace Orvik::CoreUtilities;

namespace {

std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int EntriesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

TEST(AtomicFile, CreatesAndReplacesFilesKeepingTheirPermissions) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("a.bin");
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "one", 3));
    EXPECT_EQ(Content(path), "one");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "\0two", 4));
    EXPECT_EQ(Content(path), std::string("\0two", 4));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), nullptr, 0));
    EXPECT_EQ(Content(path), "");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFile, FailsWithoutLeavingATemporaryFile) {
    OrvikTest::CTemporaryFolder folder;
    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/a.bin").c_str(), "x", 1));
    EXPECT_FALSE(WriteFileAtomically(nullptr, "x", 1));
    EXPECT_FALSE(WriteFileAtomically("", "x", 1));
    EXPECT_FALSE(WriteFileAtomically(folder.File("a").c_str(), nullptr, 1));
    // A folder in the target's place is not replaced.
    const std::string target = folder.File("taken");
    std::filesystem::create_directory(target);
    std::ofstream(target + "/inside") << "old";
    EXPECT_FALSE(WriteFileAtomically(target.c_str(), "x", 1));
    EXPECT_EQ(Content(target + "/inside"), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFile, WritesTextWithCrLfLineEnds) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n"}, {"a\r\nb", "a\r\nb"}, {"\n\n", "\r\n\r\n"}, {"", ""}, {"\r", "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToCrLfLineEnds(c.text), c.expected);
    }
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("t.txt");
    ASSERT_TRUE(WriteTextFileAtomically(path.c_str(), "x\ny\n"));
    EXPECT_EQ(Content(path), "x\r\ny\r\n");
}
