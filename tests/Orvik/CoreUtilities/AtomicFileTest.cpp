// Tests of the atomic file replacement and of the CR LF line ends of written text files.
#include "Orvik/CoreUtilities/AtomicFile.h"

#include "Support/FileSizeLimit.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Orvik::CoreUtilities;

namespace {

// Tests saves against real files, pipes, links and device nodes inside a CTemporaryFolder. Content
// reads a target back in binary, so embedded NULs and CR LF pairs reach the comparison unchanged.
// EntriesIn counts what the folder holds, which shows a leftover temporary as one entry too many.
// Most tests go through the one-call functions; the last drives CFileSave itself by Open, a write
// to its descriptor and Commit.
std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Counts the direct entries only: a subfolder is one entry whatever it holds, and "." and ".." are
// not listed.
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
    // 0640 differs from the 0644 a new file would get under the usual umask 022, so the later stat
    // can tell kept permissions from fresh ones.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // The leading NUL shows that the length rules, not the end of a C text: read as a C text these
    // four bytes would be empty.
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "\0two", 4));
    EXPECT_EQ(Content(path), std::string("\0two", 4));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // Null data is accepted when the length is 0 and empties the file; with length 1 the next test
    // expects a refusal.
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), nullptr, 0));
    EXPECT_EQ(Content(path), "");
    // Content gives "" for a missing file too, so this count is what shows that the emptied file
    // still exists, with nothing beside it.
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
    // The one entry is "taken" itself. The refused saves above made neither the folder "missing"
    // nor the file "a".
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFile, WritesTextWithCrLfLineEnds) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only an LF without a CR before it gains one: text that already has CR LF stays as it is, and
    // a lone CR is not taken for a line end.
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

TEST(AtomicFile, FollowsSymbolicLinksAndReplacesTheirTarget) {
    OrvikTest::CTemporaryFolder folder;
    std::filesystem::create_directory(folder.File("real"));
    const std::string target = folder.File("real/target.txt");
    std::ofstream(target) << "old";
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    // A relative link is resolved from the folder the link stands in, not from the working
    // directory. "chain" then points to this link by its full path, so a save through it has to
    // follow two links of different kinds.
    ASSERT_EQ(symlink("real/target.txt", folder.File("relative").c_str()), 0);
    ASSERT_EQ(symlink(folder.File("relative").c_str(), folder.File("chain").c_str()), 0);
    ASSERT_EQ(symlink("real/new.txt", folder.File("dangling").c_str()), 0);

    ASSERT_TRUE(WriteFileAtomically(folder.File("chain").c_str(), "new", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("chain")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("relative")));
    // Read by the real path, not through the link, so a file put in a link's place could not pass
    // for the target.
    EXPECT_EQ(Content(target), "new");
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // A link to a file not yet made makes the file.
    ASSERT_TRUE(WriteFileAtomically(folder.File("dangling").c_str(), "made", 4));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("dangling")));
    EXPECT_EQ(Content(folder.File("real/new.txt")), "made");
    EXPECT_EQ(EntriesIn(folder.File("real")), 2);
    // The folder "real" and the three links; a temporary left beside a link would make five.
    EXPECT_EQ(EntriesIn(folder.Path()), 4);
}

TEST(AtomicFile, NeverTakesAnExistingFileForItsTemporary) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("a.bin");
    // Names that a fixed suffix, or the process number with a counter, could give a temporary.
    // They are all taken beforehand, and two saves follow so that a counter moving on to its next
    // value is tried too.
    const std::string others[] = {path + ".partial", path + ".tmp", path + ".tmp-" + std::to_string(getpid()) + "-0",
                                  path + ".tmp-" + std::to_string(getpid()) + "-1"};
    for (const std::string& other : others)
        std::ofstream(other) << "user";
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "x", 1));
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "y", 1));
    EXPECT_EQ(Content(path), "y");
    for (const std::string& other : others)
        EXPECT_EQ(Content(other), "user") << other;
    // The four user files and a.bin.
    EXPECT_EQ(EntriesIn(folder.Path()), 5);
}

TEST(AtomicFile, WritesDirectlyToAFifo) {
    OrvikTest::CTemporaryFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO blocks until its other end is opened as well, so reading and writing on one
    // thread would hang. Content returns once the writer has closed its end.
    std::thread reader([&] { received = Content(fifo); });
    EXPECT_TRUE(WriteFileAtomically(fifo.c_str(), "through", 7));
    // `received` belongs to the reader thread until the join; reading it earlier would be a data
    // race.
    reader.join();
    EXPECT_EQ(received, "through");
    struct stat status {};
    // lstat looks at the entry itself. Had the save renamed a file over the pipe, the type would
    // now be a regular file.
    ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFile, WritesDirectlyToADeviceNode) {
    OrvikTest::CTemporaryFolder folder;
    // The null device's numbers, in a node of the test's own.
    const std::string device = folder.File("null");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "device nodes need root";
    const bool linked = symlink(device.c_str(), folder.File("link").c_str()) == 0;
    EXPECT_TRUE(WriteFileAtomically(device.c_str(), "gone", 4));
    // If the link could not be made, `linked` is false and the expectation fails without trying
    // the save.
    EXPECT_TRUE(linked && WriteTextFileAtomically(folder.File("link").c_str(), "gone\n"));
    struct stat status {};
    ASSERT_EQ(lstat(device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(major(status.st_rdev), 1u);
    EXPECT_EQ(EntriesIn(folder.Path()), 2);
}

TEST(AtomicFile, RemovesItsTemporaryWhenTheDiskIsFull) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("a.bin");
    std::ofstream(path) << "old";
    // Declared outside the block so that the result outlives the limit object and is checked after
    // that is destroyed.
    bool saved = true;
    {
        const OrvikTest::CFileSizeLimit fullDisk(4);
        ASSERT_TRUE(fullDisk.IsSet());
        // Eight bytes against a limit of four: the write cannot complete, and the old content has
        // to survive.
        saved = WriteFileAtomically(path.c_str(), "too long", 8);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFile, RemovesPendingTemporaryFilesOnRequest) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("a.bin");
    {
        CFileSave first;
        CFileSave second;
        ASSERT_TRUE(first.Open(path.c_str()));
        ASSERT_TRUE(second.Open(folder.File("b.bin").c_str()));
        // Open makes each temporary at once in its target's folder: two entries, though neither
        // target exists yet.
        EXPECT_EQ(EntriesIn(folder.Path()), 2);
        // What a signal handler does before the process exits.
        RemovePendingTemporaryFiles();
        EXPECT_EQ(EntriesIn(folder.Path()), 0);
    }
    // After Commit the bytes stand under the final name, and a later removal of pending files must
    // not reach them.
    CFileSave committed;
    ASSERT_TRUE(committed.Open(path.c_str()));
    ASSERT_TRUE(WriteAllBytes(committed.GetDescriptor(), "kept", 4));
    ASSERT_TRUE(committed.Commit());
    RemovePendingTemporaryFiles();
    EXPECT_EQ(Content(path), "kept");
}
