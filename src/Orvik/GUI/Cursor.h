// Pointer shapes: copyable cursor objects that share one handle through a counted record, the
// fixed table of system cursors by index (with the module's own open-hand cursor) and the skin's
// names of those indexes.
#pragma once

#include "Orvik/Core/SharedDataRecord.h"
#include "Platform/Win32.h"

namespace Orvik::GUI {

class ICursor {
public:
    virtual HCURSOR GetHandle() const = 0;
    virtual HCURSOR GetHandle() = 0;
    // A new cursor on the same handle, owned by the caller.
    virtual ICursor* CreateCopy() const = 0;
    virtual ICursor* CreateCopy() = 0;
    virtual ~ICursor() = default;
};

namespace Private {

// A cursor handle and whether it is the record's own: a cursor read from a file is destroyed with
// its last copy; the shared system cursors and the open-hand cursor never are.
struct SCursorHandle {
    HCURSOR handle = nullptr;
    bool owned = false;
};

struct CReleaseCursorHandle {
    void operator()(SCursorHandle& cursor) const {
        if (cursor.owned && cursor.handle != nullptr)
            DestroyCursor(cursor.handle);
    }
};

using CCursorRecord = Core::TSharedDataRecord<SCursorHandle, CReleaseCursorHandle>;

} // namespace Private

// User-interface thread only: the record's count is not atomic.
class CCursor : public ICursor {
public:
    // The number of system cursors: indexes 0 to 12 are the platform's, 13 the open hand.
    static constexpr int kSystemCursorCount = 14;
    static constexpr int kOpenHandCursorIndex = 13;

    // A new record (count 1) for a shared handle, which is never destroyed here; a null handle
    // gives a cursor whose handle is null.
    explicit CCursor(HCURSOR handle = nullptr);
    ~CCursor() override;
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    HCURSOR GetHandle() const override;
    HCURSOR GetHandle() override;
    ICursor* CreateCopy() const override;
    ICursor* CreateCopy() override;
    // Releases the current record and makes a new one for the shared handle; copies keep theirs.
    void SetHandle(HCURSOR handle);

    // The shared handle of a system cursor index, or null outside 0-13 or when the open hand
    // cannot be made. Callers never destroy it.
    static HCURSOR LoadSystemCursor(int index);
    // A new cursor of a system cursor index, or null outside 0-13 or without a handle.
    static CCursor* CreateSystemCursor(int index);
    // A new cursor read from a cursor file, destroyed with its last copy; null for a null path or
    // a file that gives no cursor (missing, truncated, malformed).
    static CCursor* CreateCursorFromFile(const char* path);
    // The index of a skin's system-cursor name ("normal" ... "open_hand", compared exactly), or -1.
    static int FindSystemCursorIndex(const char* name);

private:
    // A cursor on a record whose reference it takes over.
    struct SRecord {
        Private::CCursorRecord* record;
    };
    explicit CCursor(SRecord record) : m_record(record.record) {}
    void ReleaseRecord();

    Private::CCursorRecord* m_record; // may be null
};

// Replaces a kept cursor by a copy of the given one (null: none). The copy is made before the kept
// one goes, so a widget given back its own cursor keeps it.
void KeepCursorCopy(ICursor*& kept, const ICursor* cursor);

namespace Private {

// The open-hand cursor file the module carries: 328 bytes.
const BYTE* GetOpenHandCursorFile();
constexpr std::size_t kOpenHandCursorFileSize = 328;
// Writes the open-hand cursor file into the empty file that GetTempFileNameA has just made, reads
// the cursor from it and removes the name. The file is opened without creating it and without
// following a link; a name that is no longer a regular file gives null and is removed all the same.
HCURSOR LoadCursorThroughTemporaryFile(const char* temporaryFileName);
// Writes the open-hand cursor file to a new temporary file, reads the cursor from it and removes
// the file: a new handle, or null with no file left behind. LoadSystemCursor does this once per
// process.
HCURSOR MakeOpenHandCursor();

} // namespace Private

} // namespace Orvik::GUI
