// Tests of the cursors: the system cursor table, the open-hand cursor and its temporary file,
// cursor copies sharing one handle, cursors read from (bad) files and the skin's cursor names.
#include "Orvik/GUI/Cursor.h"

#include "Platform/Desktop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Orvik::GUI;
namespace CursorDesktop = Platform::Desktop;
using OrvikTest::CTemporaryFolder;

namespace {

bool CursorIsAlive(HCURSOR cursor) { return cursor != nullptr && CursorDesktop::DescribeCursor(cursor).has_value(); }

// The iterator skips the dot entries, so an empty folder counts 0. A folder that cannot be opened
// throws, which fails the test.
std::size_t CountFolderEntries(const std::string& folder) {
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    return entries;
}

// Returns a copy, so a test can truncate or patch the bytes without touching the built-in ones.
std::vector<BYTE> OpenHandFileBytes() {
    const BYTE* bytes = Private::GetOpenHandCursorFile();
    return std::vector<BYTE>(bytes, bytes + Private::kOpenHandCursorFileSize);
}

// An existing file of that name is replaced, which lets a loop reuse one name. Empty bytes still
// create a file, of length 0. The path is returned even when the file could not be opened.
std::string WriteCursorTestFile(const CTemporaryFolder& folder, const std::string& name,
                                const std::vector<BYTE>& bytes) {
    const std::string path = folder.File(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

// The low byte comes first: 0x30 0x01 reads as 0x130, which is 304. The caller must leave room for
// two bytes at the offset, or four for the double word below.
unsigned CursorFileWord(const std::vector<BYTE>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }
unsigned CursorFileDword(const std::vector<BYTE>& bytes, std::size_t at) {
    return CursorFileWord(bytes, at) | (CursorFileWord(bytes, at + 2) << 16);
}
// The reverse of CursorFileDword: 300 is written as 2C 01 00 00. It overwrites four bytes, so
// patching a 16-bit field also replaces the field after it.
void PutCursorFileDword(std::vector<BYTE>& bytes, std::size_t at, unsigned value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes[at++] = static_cast<BYTE>(value >> shift);
}

// Points the stand-in's temporary folder at a folder of the test and back at the default after.
class CursorTemporaryFolder {
public:
    explicit CursorTemporaryFolder(const char* folder) { CursorDesktop::SetTemporaryFolder(folder); }
    // This goes back to the default folder and not to the one set before, so these objects are not
    // meant to be nested.
    ~CursorTemporaryFolder() { CursorDesktop::SetTemporaryFolder(nullptr); }
};

TEST(SystemCursors, IndexesZeroToTwelveAreThePlatformsCursorsInTableOrder) {
    const LPCSTR identifiers[] = {IDC_ARROW,   IDC_HAND,        IDC_CROSS,  IDC_WAIT,     IDC_UPARROW,
                                  IDC_SIZEALL, IDC_SIZEWE,      IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW,
                                  IDC_NO,      IDC_APPSTARTING, IDC_IBEAM};
    for (int index = 0; index < 13; ++index) {
        SCOPED_TRACE(index);
        const HCURSOR handle = CCursor::LoadSystemCursor(index);
        ASSERT_NE(handle, nullptr);
        // Loading a platform cursor by identifier gives a shared handle, so comparing handles is
        // enough to prove that the index maps to the right cursor.
        EXPECT_EQ(handle, LoadCursorA(nullptr, identifiers[index]));
        std::unique_ptr<CCursor> cursor(CCursor::CreateSystemCursor(index));
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetHandle(), handle);
    }
    // 13 is missing from this list because it is a valid index, that of the open hand; 14 is the
    // first one past the table.
    for (int index : {-1, 14, 1000}) {
        EXPECT_EQ(CCursor::LoadSystemCursor(index), nullptr) << index;
        EXPECT_EQ(CCursor::CreateSystemCursor(index), nullptr) << index;
    }
}

TEST(SystemCursors, TheOpenHandIsMadeOnceAndLaterRequestsLeaveTheFileSystemAlone) {
    CTemporaryFolder folder;
    HCURSOR first = nullptr;
    {
        // The folder is redirected for the first request only, so whatever that request leaves
        // behind would show up in the count below.
        CursorTemporaryFolder useFolder(folder.Path().c_str());
        first = CCursor::LoadSystemCursor(CCursor::kOpenHandCursorIndex);
    }
    ASSERT_NE(first, nullptr);
    const std::optional<CursorDesktop::SCursorInfo> info = CursorDesktop::DescribeCursor(first);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->systemIdentifier, 0) << "read from the module's own cursor file";
    EXPECT_EQ(info->width, 32);
    EXPECT_EQ(info->hotSpot.x, 15);
    EXPECT_EQ(info->hotSpot.y, 15);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix "CUR".
    EXPECT_EQ(std::filesystem::path(info->file).filename().string().rfind("CUR", 0), 0U) << info->file;
    EXPECT_FALSE(std::filesystem::exists(info->file)) << "the temporary file is removed";
    EXPECT_EQ(CountFolderEntries(folder.Path()), 0U);

    // A later request does not look at the temporary folder any more, even an unusable one.
    CursorTemporaryFolder unusable(folder.File("missing").c_str());
    // The unusable folder would make a second attempt fail, so getting the same handle shows that
    // it was kept from the first request.
    EXPECT_EQ(CCursor::LoadSystemCursor(CCursor::kOpenHandCursorIndex), first);
    // A cursor object on it never destroys the shared handle.
    delete CCursor::CreateSystemCursor(CCursor::kOpenHandCursorIndex);
    EXPECT_TRUE(CursorIsAlive(first));
    EXPECT_EQ(CCursor::LoadSystemCursor(CCursor::kOpenHandCursorIndex), first);
}

// Whichever thread comes first, both must see one handle; two separate creations would give two
// different ones.
TEST(SystemCursors, TwoThreadsAskingFirstGetTheSameOpenHand) {
    HCURSOR handles[2] = {};
    std::thread other([&handles] { handles[0] = CCursor::LoadSystemCursor(CCursor::kOpenHandCursorIndex); });
    handles[1] = CCursor::LoadSystemCursor(CCursor::kOpenHandCursorIndex);
    // The join has to come before the checks, since the other thread writes handles[0].
    other.join();
    EXPECT_NE(handles[0], nullptr);
    EXPECT_EQ(handles[0], handles[1]);
}

TEST(OpenHandCursorFile, HasTheCursorFileLayout) {
    const std::vector<BYTE> bytes = OpenHandFileBytes();
    // The offsets follow the cursor format: a 6-byte header, one 16-byte entry, then at 22 the
    // 40-byte info header and at 62 the two palette colours. The image size 304 is 40 + 8 + 128 +
    // 128, the last two being the masks. The height reads 64 because it counts both 32-row masks.
    struct SField {
        const char* what;
        std::size_t at;
        unsigned expected;
        bool dword;
    } const fields[] = {
        {"reserved", 0, 0, false},      {"type cursor", 2, 2, false},          {"one image", 4, 1, false},
        {"hot spot x", 10, 15, false},  {"hot spot y", 12, 15, false},         {"image size", 14, 304, true},
        {"image offset", 18, 22, true}, {"info header", 22, 40, true},         {"width", 26, 32, true},
        {"both masks", 30, 64, true},   {"one plane", 34, 1, false},           {"one bit", 36, 1, false},
        {"palette black", 62, 0, true}, {"palette white", 66, 0xFFFFFF, true},
    };
    for (const SField& field : fields)
        EXPECT_EQ(field.dword ? CursorFileDword(bytes, field.at) : CursorFileWord(bytes, field.at), field.expected)
            << field.what;
    // Width and height are single bytes in the entry, so they are checked apart from the word and
    // double word fields.
    EXPECT_EQ(bytes[6], 32);
    EXPECT_EQ(bytes[7], 32);
    EXPECT_EQ(bytes[8], 0) << "no colour count";
}

TEST(OpenHandCursorFile, ShowsAWhiteHandWithABlackOutlineInTheMiddle) {
    const std::vector<BYTE> bytes = OpenHandFileBytes();
    // 22 + 40 + 8 = 70 skips the entry, the info header and the palette. A mask is 32 rows of 4
    // bytes, 128 in total, so the second one starts at 198.
    constexpr std::size_t colourMask = 22 + 40 + 8;
    constexpr std::size_t transparencyMask = colourMask + 128;
    // 0 transparent, 1 black, 2 white; rows top first.
    auto pixel = [&bytes](int x, int y) {
        // Anything outside the image counts as transparent, so a white pixel on the very edge
        // would fail the outline check too.
        if (x < 0 || y < 0 || x >= 32 || y >= 32)
            return 0;
        // Rows are stored bottom first and the leftmost pixel is the highest bit. Pixel (15, 15)
        // lies at (31 - 15) * 4 + 1 = 65, bit 0x01.
        const std::size_t at = static_cast<std::size_t>((31 - y) * 4 + x / 8);
        const int bit = 0x80 >> (x % 8);
        // The transparency mask is looked at first: a set bit lets the background through whatever
        // the colour bit says.
        if ((bytes[transparencyMask + at] & bit) != 0)
            return 0;
        return (bytes[colourMask + at] & bit) != 0 ? 2 : 1;
    };
    // The bounds start inverted, so the first visible pixel sets both. An empty image would leave
    // a width of -32 and fail the lower limit below.
    int left = 32, right = -1, whites = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (pixel(x, y) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            if (pixel(x, y) == 2) {
                ++whites;
                // Only the four direct neighbours count; a white pixel may touch the background
                // diagonally.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    EXPECT_NE(pixel(x + dx, y + dy), 0) << "white at " << x << "," << y << " touches the background";
            }
        }
    EXPECT_GT(whites, 100);
    EXPECT_GE(right - left + 1, 14);
    EXPECT_LE(right - left + 1, 20);
    // The middle of the hand may be up to two pixels from the hot spot column: columns 8 to 23
    // would give 31 / 2 = 15, exactly on it.
    EXPECT_LE(std::abs((left + right) / 2 - 15), 2) << "centred";
    EXPECT_EQ(pixel(15, 15), 2) << "the hot spot is on the palm";
}

TEST(OpenHandTemporaryFile, AnUnusableTemporaryFolderGivesNoCursorAndLeavesNoFile) {
    CTemporaryFolder folder;
    const std::string regularFile = WriteCursorTestFile(folder, "not-a-folder", {1, 2, 3});
    for (const std::string& unusable : {folder.File("missing"), regularFile}) {
        SCOPED_TRACE(unusable);
        CursorTemporaryFolder useFolder(unusable.c_str());
        // The maker is called directly, because LoadSystemCursor would return the handle it has
        // kept and never look at the folder.
        EXPECT_EQ(Private::MakeOpenHandCursor(), nullptr);
    }
    // The one remaining entry is the regular file made above, so neither failed attempt left
    // anything behind.
    EXPECT_EQ(CountFolderEntries(folder.Path()), 1U);
    CursorTemporaryFolder useFolder(folder.Path().c_str());
    HCURSOR made = Private::MakeOpenHandCursor();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CountFolderEntries(folder.Path()), 1U) << "the cursor's file is gone";
    // This cursor is separate from the shared one, so the test has to destroy it.
    EXPECT_TRUE(DestroyCursor(made));
}

// The name must refer to an existing regular file. Something else under it is refused and removed,
// and a name that has vanished is not created anew.
TEST(OpenHandTemporaryFile, ALinkOrAnotherFileUnderTheNameIsNeitherFollowedNorKept) {
    CTemporaryFolder folder;
    const std::vector<BYTE> victimContent = {'k', 'e', 'e', 'p'};
    const std::string victim = WriteCursorTestFile(folder, "victim", victimContent);
    const std::string link = folder.File("CUR1.tmp");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    // Opening the name in the ordinary way would follow the link and overwrite the victim; the
    // unchanged size below shows that this did not happen.
    EXPECT_EQ(Private::LoadCursorThroughTemporaryFile(link.c_str()), nullptr);
    EXPECT_FALSE(std::filesystem::is_symlink(link)) << "the planted link is removed";
    EXPECT_EQ(std::filesystem::file_size(victim), victimContent.size()) << "the link's target is untouched";

    const std::string fifo = folder.File("CUR2.tmp");
    // Opening a pipe for writing normally blocks until a reader appears, so a loader without a
    // guard against that would hang the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Private::LoadCursorThroughTemporaryFile(fifo.c_str()), nullptr) << "no wait for a reader";
    EXPECT_FALSE(std::filesystem::exists(fifo));

    const std::string removed = folder.File("CUR3.tmp");
    EXPECT_EQ(Private::LoadCursorThroughTemporaryFile(removed.c_str()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(removed)) << "a removed name is not created again";

    // An empty regular file is the accepted case. It is filled, read as a cursor and removed, so
    // success leaves no file either.
    const std::string made = WriteCursorTestFile(folder, "CUR4.tmp", {});
    HCURSOR cursor = Private::LoadCursorThroughTemporaryFile(made.c_str());
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_EQ(CountFolderEntries(folder.Path()), 1U) << "only the victim";
}

class CursorCopies : public testing::Test {
protected:
    // The folder must be declared before the path, since members are initialised in declaration
    // order and the path is written into the folder.
    CursorCopies() : m_path(WriteCursorTestFile(m_folder, "hand.cur", OpenHandFileBytes())) {}
    // Gives the caller a new cursor to delete, with a new handle on each call, or null when the
    // file cannot be read.
    CCursor* FromFile() { return CCursor::CreateCursorFromFile(m_path.c_str()); }

    CTemporaryFolder m_folder;
    std::string m_path;
};

TEST_F(CursorCopies, ShareOneHandleThatTheLastCopyOfAFileCursorDestroys) {
    std::unique_ptr<CCursor> first(FromFile());
    ASSERT_NE(first, nullptr);
    const HCURSOR handle = first->GetHandle();
    EXPECT_EQ(CursorDesktop::DescribeCursor(handle)->file, m_path);
    const CCursor& constFirst = *first;
    std::unique_ptr<ICursor> second(constFirst.CreateCopy());
    std::unique_ptr<ICursor> third(second->CreateCopy());
    EXPECT_EQ(second->GetHandle(), handle);
    // The const view selects the const overload of GetHandle, which must return the same handle.
    EXPECT_EQ(std::as_const(*third).GetHandle(), handle);
    // The original goes first, which shows that the handle belongs to the copies jointly and not
    // to the object that read the file.
    first.reset();
    EXPECT_TRUE(CursorIsAlive(second->GetHandle())) << "the copies keep the handle";
    second.reset();
    EXPECT_TRUE(CursorIsAlive(handle));
    third.reset();
    EXPECT_FALSE(CursorIsAlive(handle)) << "destroyed with its last copy";
}

TEST_F(CursorCopies, SetHandleOnASharedRecordLeavesTheCopyAlone) {
    std::unique_ptr<CCursor> cursor(FromFile());
    ASSERT_NE(cursor, nullptr);
    const HCURSOR fileHandle = cursor->GetHandle();
    std::unique_ptr<ICursor> copy(cursor->CreateCopy());
    const HCURSOR arrow = CCursor::LoadSystemCursor(0);
    // Only this cursor moves to the arrow. Changing the shared record in place would switch the
    // copy as well.
    cursor->SetHandle(arrow);
    EXPECT_EQ(cursor->GetHandle(), arrow);
    EXPECT_EQ(copy->GetHandle(), fileHandle);
    EXPECT_TRUE(CursorIsAlive(fileHandle));
    copy.reset();
    // The copy was the last user of the file's handle once the cursor had moved away, so the
    // handle goes with it.
    EXPECT_FALSE(CursorIsAlive(fileHandle));
    cursor->SetHandle(nullptr);
    EXPECT_EQ(cursor->GetHandle(), nullptr);
    // Copying a cursor without a handle still gives an object, one whose handle is null.
    std::unique_ptr<ICursor> nullCopy(cursor->CreateCopy());
    EXPECT_EQ(nullCopy->GetHandle(), nullptr);
}

TEST_F(CursorCopies, AHandleGivenToACursorIsSharedAndNeverDestroyedByIt) {
    std::unique_ptr<CCursor> owner(FromFile());
    ASSERT_NE(owner, nullptr);
    const HCURSOR handle = owner->GetHandle();
    // Covers the destructor of a borrowing cursor; the object below covers replacing a borrowed
    // handle.
    delete new CCursor(handle);
    CCursor borrower(nullptr);
    borrower.SetHandle(handle);
    borrower.SetHandle(nullptr);
    EXPECT_TRUE(CursorIsAlive(handle)) << "only a cursor read from a file owns its handle";
}

TEST_F(CursorCopies, ABadCursorFileGivesNoCursor) {
    EXPECT_EQ(CCursor::CreateCursorFromFile(nullptr), nullptr);
    const std::vector<BYTE> good = OpenHandFileBytes();
    // Each case keeps the first length bytes and then writes value as a double word at offset at,
    // where 0 means no patch. 0x00010001 at 2 sets the type to 1 and keeps the count at 1. An
    // image offset of 300 plus the size of 304 runs past the file's end. 0xFFFFFFC0 is -64 as a
    // signed height.
    struct SBadCursorFile {
        const char* what;
        std::size_t length;
        std::size_t at;
        unsigned value;
    } const cases[] = {
        {"empty", 0, 0, 0},
        {"header only", 6, 0, 0},
        {"truncated image", 200, 0, 0},
        {"an icon, not a cursor", 328, 2, 0x00010001},
        {"no entry", 328, 4, 0},
        {"image beyond the file", 328, 18, 300},
        {"image size beyond the file", 328, 14, 0xFFFFFF00},
        {"absurd width", 328, 26, 0x40000000},
        {"negative height", 328, 30, 0xFFFFFFC0},
        {"info header beyond the image", 328, 22, 0x10000},
    };
    for (const SBadCursorFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::vector<BYTE> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(bad.length));
        if (bad.at != 0)
            PutCursorFileDword(bytes, bad.at, bad.value);
        EXPECT_EQ(CCursor::CreateCursorFromFile(WriteCursorTestFile(m_folder, "bad.cur", bytes).c_str()), nullptr);
    }
    EXPECT_EQ(CCursor::CreateCursorFromFile(m_folder.File("missing.cur").c_str()), nullptr);
    EXPECT_EQ(CCursor::CreateCursorFromFile(m_folder.Path().c_str()), nullptr) << "a folder";
    // The unpatched bytes must still load, so the refusals above come from the damage and not from
    // the base file.
    std::unique_ptr<CCursor> good_(FromFile());
    EXPECT_NE(good_, nullptr) << "the unchanged file reads";
}

TEST(SystemCursorNames, MapExactlyToTheirIndexes) {
    // The position in this array is the expected index, so a new system cursor needs its name
    // added at the matching place; the loop below runs up to kSystemCursorCount.
    const char* names[] = {"normal", "hand",         "cross",         "wait", "up",      "size",  "size_h",
                           "size_v", "size_up_left", "size_up_right", "no",   "working", "Ibeam", "open_hand"};
    for (int index = 0; index < CCursor::kSystemCursorCount; ++index)
        EXPECT_EQ(CCursor::FindSystemCursorIndex(names[index]), index) << names[index];
    // The comparison is exact: case, a trailing blank, a prefix and extra characters each make a
    // name unknown.
    for (const char* unknown : {"Hand", "IBEAM", "ibeam", "", "hand ", "system::hand", "open hand", "normal2"})
        EXPECT_EQ(CCursor::FindSystemCursorIndex(unknown), -1) << unknown;
    EXPECT_EQ(CCursor::FindSystemCursorIndex(nullptr), -1);
}

} // namespace
