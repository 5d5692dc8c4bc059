// Cursor handles: the shared system cursors, cursors read from files, and the one current cursor.
#include "CursorFiles.h"
#include "Platform/Desktop.h"
#include "PlatformInternal.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <vector>

using namespace Platform::Internal;

namespace {

// Cursor handles are numbers that lead to records in one process-wide table, guarded by one mutex.
// System cursors are created on first request and then shared, while each successful read of a
// file adds a new record. Loading from a file reads and parses the bytes first and takes the lock
// only to add the result. The current cursor is just a handle in the same table, so setting,
// destroying and describing cursors all check against the live records.
struct SCursor {
    int systemIdentifier = 0; // 0 for a cursor read from a file
    std::string file;
    SCursorImage image;
};

// The mutex guards all other members. current is either null or a key of live, and a handle in
// system stays live because DestroyCursor does not erase system cursors.
struct SCursors {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, SCursor> live;
    std::unordered_map<int, HCURSOR> system; // identifier -> its shared handle
    std::uintptr_t next = 0x00C50000;
    HCURSOR current = nullptr;
};

SCursors& Cursors() {
    static auto* cursors = new SCursors; // never destroyed: windows may set cursors while the process exits
    return *cursors;
}

constexpr int SystemIdentifiers[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                     32644, 32645, 32646, 32648, 32649, 32650};
constexpr int SystemCursorSide = 32;

// The caller holds the mutex. Values start above zero and step by 4 without reusing those of
// destroyed cursors, so null is not a live handle and a stale one does not come to name a newer
// cursor.
HCURSOR AddLocked(SCursors& cursors, SCursor cursor) {
    const std::uintptr_t value = cursors.next;
    cursors.next += 4;
    cursors.live.emplace(value, std::move(cursor));
    return reinterpret_cast<HCURSOR>(value);
}

// The largest cursor file read: far beyond any real one.
constexpr std::size_t MaxCursorFileSize = 1 << 20;

HCURSOR ReadCursorFromFile(LPCSTR fileName) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(fileName, MaxCursorFileSize, bytes))
        return nullptr;
    const std::optional<SCursorImage> image = ReadCursorImage(bytes.data(), bytes.size());
    if (!image) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    SCursors& cursors = Cursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    return AddLocked(cursors, SCursor{0, fileName, *image});
}

} // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    const auto value = reinterpret_cast<std::uintptr_t>(name);
    const int identifier = static_cast<int>(value);
    // The name is an integer identifier, not a string to read. The range test matters because the
    // cast to int can drop high bits: a 64-bit value of 0x100007F00 would become 32512 and pass
    // the search.
    if (instance != nullptr || value >= 0x10000 ||
        std::find(std::begin(SystemIdentifiers), std::end(SystemIdentifiers), identifier) ==
            std::end(SystemIdentifiers)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    SCursors& cursors = Cursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    // Creates a null slot on first use, which AddLocked then fills; later calls return the same
    // handle. The reference stays valid because AddLocked does not touch this map.
    HCURSOR& shared = cursors.system[identifier];
    if (shared == nullptr)
        shared = AddLocked(cursors, SCursor{identifier, {}, {SystemCursorSide, SystemCursorSide, {0, 0}}});
    return shared;
}

HCURSOR LoadCursorFromFileA(LPCSTR fileName) { return ReadCursorFromFile(fileName); }

BOOL DestroyCursor(HCURSOR cursor) {
    SCursors& cursors = Cursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    auto found = cursors.live.find(reinterpret_cast<std::uintptr_t>(cursor));
    if (found == cursors.live.end()) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if (found->second.systemIdentifier != 0)
        return TRUE; // shared: it lives as long as the process
    cursors.live.erase(found);
    // Without this, GetCursor would go on returning a handle that no longer has a record.
    if (cursors.current == cursor)
        cursors.current = nullptr;
    return TRUE;
}

// Null is accepted and leaves no current cursor. An unknown handle changes nothing and returns
// null, which is also the result when there was no previous cursor.
HCURSOR SetCursor(HCURSOR cursor) {
    SCursors& cursors = Cursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    if (cursor != nullptr && !cursors.live.contains(reinterpret_cast<std::uintptr_t>(cursor))) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    HCURSOR previous = cursors.current;
    cursors.current = cursor;
    return previous;
}

HCURSOR GetCursor() {
    SCursors& cursors = Cursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    return cursors.current;
}

HCURSOR Platform::Internal::LoadCursorImage(LPCSTR fileName) { return ReadCursorFromFile(fileName); }

// Takes the same path as a cursor file but from memory: the record has no file name, and bytes
// that are refused give null without setting the last error.
HCURSOR Platform::Testing::ReadCursorFile(const void* data, std::size_t size) {
    const std::optional<SCursorImage> image = ReadCursorImage(static_cast<const BYTE*>(data), size);
    if (!image)
        return nullptr;
    SCursors& cursors = Cursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    return AddLocked(cursors, SCursor{0, {}, *image});
}

namespace Platform::Desktop {

std::optional<SCursorInfo> DescribeCursor(HCURSOR cursor) {
    SCursors& cursors = Cursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    // Null asks for the current cursor. If there is none either, the lookup of 0 finds no record
    // and the result is empty.
    if (cursor == nullptr)
        cursor = cursors.current;
    auto found = cursors.live.find(reinterpret_cast<std::uintptr_t>(cursor));
    if (found == cursors.live.end())
        return std::nullopt;
    const SCursor& record = found->second;
    return SCursorInfo{
        cursor, record.systemIdentifier, record.file, record.image.width, record.image.height, record.image.hotSpot};
}

} // namespace Platform::Desktop
