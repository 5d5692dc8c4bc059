// Tests of the registry store: keys and values, rights and handles, deletion rules, and the
// file shared between processes (concurrent writers, a crash before the rename, a damaged file).
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs the registry API against a store file in a temporary folder, which SetUp names to the
// platform through ORVIK_REGISTRY_DIR. Tests write through Create and SetText and read back
// through ReadText and SubKeys, which open a handle of their own, so a result does not depend on
// the handle that wrote it. Where a test must show that the store was left alone, it compares the
// raw bytes from FileContent. The environment variable and the commit hook belong to the whole
// process, and a forked child starts with both as they stand in its parent.
class RegistryTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each gets a folder of its own. Tests that list
    // the root with SubKeys("") rely on starting from an empty store.
    void SetUp() override { setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1); }
    void TearDown() override {
        // A hook left set would go on running at the commits of later tests in this process.
        Platform::Testing::SetRegistryBeforeCommitHook(nullptr);
        unsetenv("ORVIK_REGISTRY_DIR");
    }

    std::string StoreFile() const { return m_folder.File("classes-root.reg"); }

    // Opens the key if it exists, else creates it along with missing parents, as
    // "Tree\\Branch\\Leaf" shows. The caller owns the handle and must close it. A failure is
    // recorded but does not stop the test, because gtest's ASSERT macros need a function that
    // returns void.
    static HKEY Create(const char* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    static LONG SetText(HKEY key, const char* name, const std::string& text) {
        // The size includes the terminating NUL, so "old" is stored as four bytes and an empty
        // text as one.
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }

    // The REG_SZ value of a key path, or "<error N>".
    static std::string ReadText(const char* path, const char* name) {
        HKEY key = nullptr;
        // A missing key and a missing value both give "<error 2>" (ERROR_FILE_NOT_FOUND), so that
        // text alone does not tell which of them is absent.
        LONG error = RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key);
        if (error != ERROR_SUCCESS)
            return "<error " + std::to_string(error) + ">";
        // Zeroed, so that a value shorter than the buffer is terminated even if it was stored
        // without a NUL.
        char buffer[256] = {};
        DWORD bytes = sizeof buffer;
        DWORD type = 0;
        error = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
        // Closed before the result is examined, so the handle is released on the failure path too.
        RegCloseKey(key);
        if (error != ERROR_SUCCESS)
            return "<error " + std::to_string(error) + ">";
        return type == REG_SZ ? std::string(buffer) : "<type " + std::to_string(type) + ">";
    }

    static std::vector<std::string> SubKeys(const char* path) {
        std::vector<std::string> names;
        HKEY key = nullptr;
        // A key that cannot be opened gives an empty list, just like a key without sub keys.
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return names;
        for (DWORD index = 0;; ++index) {
            char name[256];
            // In and out: the capacity goes in and the length without the NUL comes back, so it is
            // set again for each index.
            DWORD chars = sizeof name;
            if (RegEnumKeyExA(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, chars);
        }
        RegCloseKey(key);
        return names;
    }

    std::string FileContent() const {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream in(StoreFile(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    OrvikTest::CTemporaryFolder m_folder;
};

TEST_F(RegistryTest, CreatedKeysAndValuesReadBackFromTheStore) {
    DWORD disposition = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "DXPlugins\\{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(SetText(key, "Description", "Quendra Sondrel Dodod"), ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, "HelpFilePath", ""), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    EXPECT_EQ(ReadText("DXPlugins\\{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}", "Description"), "Quendra Sondrel Dodod");
    // Paths and value names match regardless of case.
    EXPECT_EQ(ReadText("dxplugins\\{fadf709b-8d70-4709-a3da-a2ecbf88bf03}", "DESCRIPTION"), "Quendra Sondrel Dodod");
    // An empty text is still a value, unlike the missing one on the next line, which gives an
    // error.
    EXPECT_EQ(ReadText("DXPlugins\\{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}", "HelpFilePath"), "");
    EXPECT_EQ(ReadText("DXPlugins\\{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}", "Missing"), "<error 2>");
    EXPECT_EQ(ReadText("MfxSoftSynths\\{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}", "Description"), "<error 2>");

    // "DXPlugins" was made only as the parent of the first key, yet it counts as an existing key,
    // also when spelled in capitals.
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CLASSES_ROOT, "DXPLUGINS", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
}

TEST_F(RegistryTest, SubKeysEnumerateInCaseInsensitiveOrder) {
    // "Order\\Beta\\Inner" goes into the existing "beta", which keeps its first spelling, so three
    // names are listed and not four.
    for (const char* path : {"Order\\beta", "Order\\Alpha", "Order\\gamma", "Order\\Beta\\Inner"})
        RegCloseKey(Create(path));
    EXPECT_EQ(SubKeys("Order"), (std::vector<std::string>{"Alpha", "beta", "gamma"}));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Order", 0, KEY_READ, &key), ERROR_SUCCESS);
    // "gamma" needs six characters with its NUL, one more than fits here.
    char name[5];
    DWORD chars = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(key, 2, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    chars = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(key, 3, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, QueriesReportSizesAndShortBuffers) {
    HKEY key = Create("Sizes");
    // Holds zero, tab, line feed, carriage return and percent, characters that have a meaning in
    // the text of the store file or could cut a string short.
    const BYTE binary[] = {0, 9, 10, 13, 0x25, 0xFF};
    // A null name and an empty name both stand for the key's default value; the queries below use
    // one or the other.
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD bytes = 0;
    // Without a data buffer the call only reports type and size.
    ASSERT_EQ(RegQueryValueExA(key, "", nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(bytes, sizeof binary);
    BYTE small[2];
    bytes = sizeof small;
    // Two bytes are too few for six: the call fails but still reports the full size, so that a
    // caller can allocate and ask again.
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, small, &bytes), ERROR_MORE_DATA);
    EXPECT_EQ(bytes, sizeof binary);
    BYTE exact[sizeof binary];
    bytes = sizeof exact;
    ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, exact, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(exact, exact + 6), std::vector<BYTE>(binary, binary + 6));
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, exact, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, NamesWithSeparatorsAndControlCharactersSurviveTheFile) {
    // The literal "%41" must come back as three characters. If the percent sign were not itself
    // escaped in the file, it would be read as an escape for "A".
    HKEY key = Create("Odd name\t%41 \xC3\xA9");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(SetText(key, "line\nbreak\r%", "value\twith\ttabs"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadText("Odd name\t%41 \xC3\xA9", "line\nbreak\r%"), "value\twith\ttabs");
    EXPECT_EQ(SubKeys(""), (std::vector<std::string>{"Odd name\t%41 \xC3\xA9"}));
}

TEST_F(RegistryTest, DeletingAKeyWithSubKeysIsRefusedSoTreesGoLeafFirst) {
    RegCloseKey(Create("Tree\\Branch\\Leaf"));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Tree\\Branch"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Tree\\Branch\\Leaf"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Tree\\Branch"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Tree"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Tree"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(SubKeys("").empty());
    // The empty path names the root itself, which cannot be deleted even though it has no sub keys
    // left by now.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, HandlesCarryTheirRightsAndNoticeDeletedKeys) {
    RegCloseKey(Create("Rights"));
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Rights", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(SetText(readOnly, "x", "y"), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExA(readOnly, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);

    // The key goes while readOnly is still open. The handle stays valid but reports
    // ERROR_KEY_DELETED, and it must still be closed, once.
    ASSERT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Rights"), ERROR_SUCCESS);
    DWORD bytes = 0;
    EXPECT_EQ(RegQueryValueExA(readOnly, "x", nullptr, nullptr, nullptr, &bytes), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(reinterpret_cast<HKEY>(0x1234), "x", 0, KEY_READ, &child), ERROR_INVALID_HANDLE);
    // An empty component, at the start or between two separators, makes a path invalid. A path
    // that is empty as a whole is allowed and names the key itself.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "\\Leading", 0, KEY_READ, &child), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Double\\\\Separator", 0, KEY_READ, &child), ERROR_BAD_PATHNAME);
}

TEST_F(RegistryTest, ValuesCanBeEnumeratedAndDeleted) {
    HKEY key = Create("Values");
    SetText(key, "b", "2");
    SetText(key, "A", "1");
    char name[16];
    DWORD chars = sizeof name;
    char data[16];
    DWORD bytes = sizeof data;
    DWORD type = 0;
    // "A" was set last but comes first: values are listed by name, not in the order they were set.
    ASSERT_EQ(RegEnumValueA(key, 0, name, &chars, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "A");
    EXPECT_EQ(chars, 1u);
    EXPECT_STREQ(data, "1");
    EXPECT_EQ(RegDeleteValueA(key, "a"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "a"), ERROR_FILE_NOT_FOUND);
    chars = sizeof name;
    // One value is left after the deletion, at index 0, so index 1 is past the end.
    EXPECT_EQ(RegEnumValueA(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
template <typename Body> int RunInChild(Body body) {
    // gtest failures recorded in the child do not reach the parent, so a body reports through its
    // return value, which must lie in 0 to 255 to survive as an exit status.
    const pid_t child = fork();
    // _exit ends the child here. It must not run on into the rest of the test or destroy its copy
    // of the fixture, whose folder the parent still uses.
    if (child == 0)
        _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(RegistryTest, ChangesOfAnotherProcessAreSeenAtOnce) {
    // This handle stays open while the child writes. The query below goes through it and must
    // return the child's text, not one remembered from before.
    HKEY key = Create("Shared");
    ASSERT_EQ(SetText(key, "Owner", "parent"), ERROR_SUCCESS);
    const int status = RunInChild([] {
        HKEY childKey = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "Shared", 0, KEY_ALL_ACCESS, &childKey) != ERROR_SUCCESS)
            return 1;
        if (ReadText("Shared", "Owner") != "parent")
            return 2;
        return SetText(childKey, "Owner", "child") == ERROR_SUCCESS ? 0 : 3;
    });
    ASSERT_EQ(status, 0);
    char buffer[16];
    DWORD bytes = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key, "Owner", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "child");
    RegCloseKey(key);
}

TEST_F(RegistryTest, ConcurrentWritersOfTwoProcessesLoseNoChange) {
    constexpr int KeysPerProcess = 40;
    // Run by both processes at once on the same store. A writer that saved a state read before the
    // other's last change would drop that change, and the count below would fall short of 80.
    auto writeKeys = [](const char* prefix) {
        for (int i = 0; i < KeysPerProcess; ++i) {
            const std::string path = std::string("Concurrent\\") + prefix + std::to_string(i);
            HKEY key = nullptr;
            if (RegCreateKeyA(HKEY_CLASSES_ROOT, path.c_str(), &key) != ERROR_SUCCESS)
                return 1;
            const LONG error = SetText(key, "n", std::to_string(i));
            RegCloseKey(key);
            if (error != ERROR_SUCCESS)
                return 2;
        }
        return 0;
    };
    // RunInChild would wait for the child before the parent starts, and the two writers would not
    // overlap.
    const pid_t child = fork();
    if (child == 0)
        _exit(writeKeys("child"));
    ASSERT_GT(child, 0);
    const int parentResult = writeKeys("parent");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(parentResult, 0);
    EXPECT_EQ(SubKeys("Concurrent").size(), static_cast<std::size_t>(2 * KeysPerProcess));
    EXPECT_EQ(ReadText("Concurrent\\child39", "n"), "39");
    EXPECT_EQ(ReadText("Concurrent\\parent0", "n"), "0");
}

TEST_F(RegistryTest, CrashBetweenWriteAndRenameKeepsTheOldStore) {
    HKEY key = Create("Crash");
    ASSERT_EQ(SetText(key, "Value", "old"), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string before = FileContent();

    const int status = RunInChild([] {
        // Set in the child, so the parent's later write is not affected. Status 7 proves that the
        // commit got as far as the hook; 0 would mean that it was not called.
        Platform::Testing::SetRegistryBeforeCommitHook([](const char*) { _exit(7); });
        HKEY childKey = nullptr;
        RegOpenKeyExA(HKEY_CLASSES_ROOT, "Crash", 0, KEY_ALL_ACCESS, &childKey);
        SetText(childKey, "Value", "new");
        return 0; // not reached: the hook ends the process first
    });
    ASSERT_EQ(status, 7);

    EXPECT_EQ(FileContent(), before);
    EXPECT_EQ(ReadText("Crash", "Value"), "old");
    struct stat leftOver {};
    EXPECT_EQ(stat((StoreFile() + ".tmp").c_str(), &leftOver), 0); // the unfinished write

    // The crashed writer's lock went with it: the next change goes through.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Crash", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, "Value", "newer"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadText("Crash", "Value"), "newer");
}

TEST_F(RegistryTest, DamagedStoreIsReportedAndNeverOverwritten) {
    // In order: a wrong header, a value before any key, half a hex pair, a type that is no number,
    // an empty path component and an escape cut short. Version 1 has no end line, so the parser
    // has to notice each of these by itself.
    const char* damaged[] = {
        "not a registry\r\n",
        "Orvik registry 1\r\nvalue\tx\t1\t00\r\n",
        "Orvik registry 1\r\nkey\tA\r\nvalue\tx\t1\t0\r\n",
        "Orvik registry 1\r\nkey\tA\r\nvalue\tx\tone\t00\r\n",
        "Orvik registry 1\r\nkey\tA\\\\B\r\n",
        "Orvik registry 1\r\nkey\tA%4\r\n",
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        {
            // The inner block closes the stream, so the content is on disk before the API reads
            // it.
            std::ofstream out(StoreFile(), std::ios::binary | std::ios::trunc);
            out << content;
        }
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "A", 0, KEY_READ, &key), ERROR_BADDB);
        EXPECT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "B", &key), ERROR_BADDB);
        EXPECT_EQ(FileContent(), content);
    }
}

TEST_F(RegistryTest, EveryTruncationAndFlippedByteOfAStoreIsReportedAndNeverOverwritten) {
    HKEY key = Create("Damage\\Inner");
    ASSERT_EQ(SetText(key, "Name", "value"), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string whole = FileContent();
    ASSERT_EQ(ReadText("Damage\\Inner", "Name"), "value");

    std::vector<std::string> damaged;
    // Starts at length 0: an empty file counts as damaged, whereas a missing one is a new store.
    for (std::size_t length = 0; length < whole.size(); ++length)
        damaged.push_back(whole.substr(0, length));
    for (std::size_t position = 0; position < whole.size(); ++position) {
        // 0x20 switches the case of a letter, so "Damage" becomes "damage", which names the same
        // key. Such a change still parses and has to be noticed all the same.
        for (const int bit : {0x01, 0x20}) {
            std::string flipped = whole;
            flipped[position] = static_cast<char>(flipped[position] ^ bit);
            damaged.push_back(flipped);
        }
    }
    // Nothing may follow the end line, not even a well-formed key.
    damaged.push_back(whole + "key\tLater\r\n");
    for (const std::string& content : damaged) {
        {
            std::ofstream out(StoreFile(), std::ios::binary | std::ios::trunc);
            out << content;
        }
        HKEY opened = nullptr;
        const LONG readResult = RegOpenKeyExA(HKEY_CLASSES_ROOT, "Damage\\Inner", 0, KEY_READ, &opened);
        if (readResult == ERROR_SUCCESS)
            RegCloseKey(opened);
        const LONG writeResult = RegCreateKeyA(HKEY_CLASSES_ROOT, "B", &opened);
        if (writeResult == ERROR_SUCCESS)
            RegCloseKey(opened);
        // One check and a break, since a fault here could otherwise report a failure for every
        // byte of the store.
        if (readResult != ERROR_BADDB || writeResult != ERROR_BADDB || FileContent() != content) {
            ADD_FAILURE() << "accepted or rewritten: " << content;
            break;
        }
    }
}

TEST_F(RegistryTest, StoresOfTheFirstVersionStillReadAndAreRewrittenInTheCurrentOne) {
    {
        std::ofstream out(StoreFile(), std::ios::binary | std::ios::trunc);
        // A version 1 store has no end line and is still complete. Its data is in hex, here "old"
        // with its NUL.
        out << "Orvik registry 1\r\nkey\tOld\r\nvalue\tName\t1\t6F6C6400\r\n";
    }
    EXPECT_EQ(ReadText("Old", "Name"), "old");
    HKEY key = Create("Old");
    EXPECT_EQ(SetText(key, "Name", "new"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadText("Old", "Name"), "new");
    const std::string content = FileContent();
    // rfind from position 0 can match only at the start, so this tests the header.
    EXPECT_EQ(content.rfind("Orvik registry 2\r\n", 0), 0u) << content;
    EXPECT_NE(content.find("\r\nend\t"), std::string::npos) << content;
}

// The other tests write damaged stores straight to StoreFile(), which only works if the platform
// uses that same path.
TEST_F(RegistryTest, TheStoreFileIsNamedForReports) { EXPECT_EQ(Platform::GetRegistryFilePath(), StoreFile()); }

// Counts the commits that reach the hook. It outlives a test, so the test that uses it sets it to
// zero first.
int g_commits = 0;
void CountCommit(const char*) { ++g_commits; }

TEST_F(RegistryTest, ATransactionIsOneCommitAndSeesItsOwnChanges) {
    Platform::Testing::SetRegistryBeforeCommitHook(&CountCommit);
    g_commits = 0;
    Platform::BeginRegistryTransaction();
    for (const char* path : {"Batch\\a", "Batch\\b\\c"}) {
        HKEY key = Create(path);
        EXPECT_EQ(SetText(key, "Name", path), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Batch\\a"), ERROR_SUCCESS);
    EXPECT_EQ(ReadText("Batch\\b\\c", "Name"), "Batch\\b\\c");
    // Two creations, two values and a deletion so far, and none of them has been committed.
    EXPECT_EQ(g_commits, 0);
    // Other threads (and processes) still read the store as it was.
    std::string seenElsewhere;
    // A transaction belongs to the thread that began it, so this thread does not see the new key.
    // The join makes seenElsewhere ready to read.
    std::thread([&] { seenElsewhere = ReadText("Batch\\b\\c", "Name"); }).join();
    EXPECT_EQ(seenElsewhere, "<error 2>");
    EXPECT_EQ(Platform::EndRegistryTransaction(true), ERROR_SUCCESS);
    EXPECT_EQ(g_commits, 1);
    // "a" was created and deleted within the transaction and leaves no trace.
    EXPECT_EQ(SubKeys("Batch"), std::vector<std::string>{"b"});
    EXPECT_EQ(ReadText("Batch\\b\\c", "Name"), "Batch\\b\\c");

    // The same changes again leave the store as it is: nothing is written.
    {
        Platform::CRegistryTransaction transaction;
        HKEY key = Create("Batch\\b\\c");
        EXPECT_EQ(SetText(key, "Name", "Batch\\b\\c"), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(transaction.Commit(), ERROR_SUCCESS);
    }
    EXPECT_EQ(g_commits, 1);
    // No transaction is open any more, so there is nothing to end.
    EXPECT_EQ(Platform::EndRegistryTransaction(true), ERROR_INVALID_FUNCTION);
}

TEST_F(RegistryTest, ADroppedOrFailedTransactionChangesNothing) {
    HKEY key = Create("Kept");
    ASSERT_EQ(SetText(key, "Value", "old"), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string before = FileContent();
    {
        Platform::CRegistryTransaction transaction;
        key = Create("Kept");
        EXPECT_EQ(SetText(key, "Value", "new"), ERROR_SUCCESS);
        RegCloseKey(key);
        // A failed result drops the changes and is handed back unchanged, so a caller can return
        // it directly.
        EXPECT_EQ(transaction.Complete(E_FAIL), E_FAIL);
    }
    EXPECT_EQ(FileContent(), before);
    // A process that dies inside a transaction leaves the store as it was, and its lock goes with it.
    const int status = RunInChild([] {
        // The body returns with the transaction still open, and _exit then ends the process
        // without committing it.
        Platform::BeginRegistryTransaction();
        HKEY childKey = Create("Kept");
        SetText(childKey, "Value", "half");
        HKEY other = Create("Other");
        RegCloseKey(other);
        return 9;
    });
    EXPECT_EQ(status, 9);
    EXPECT_EQ(FileContent(), before);
    key = Create("Kept");
    EXPECT_EQ(SetText(key, "Value", "newer"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadText("Kept", "Value"), "newer");
}

TEST_F(RegistryTest, ATransactionReportsADamagedStoreAndLeavesIt) {
    // A version 2 store without its end line counts as cut short.
    const std::string content = "Orvik registry 2\r\nkey\tA\r\n";
    {
        std::ofstream out(StoreFile(), std::ios::binary | std::ios::trunc);
        out << content;
    }
    Platform::CRegistryTransaction transaction;
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "B", &key), ERROR_BADDB);
    // The refused creation left nothing to write, so the commit itself succeeds. Callers have to
    // check the result of each change and not just that of the commit.
    EXPECT_EQ(transaction.Commit(), ERROR_SUCCESS);
    EXPECT_EQ(FileContent(), content);
}

} // namespace
