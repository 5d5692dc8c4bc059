// Cursor objects over a shared handle record, the system cursor table and the skin's cursor names.
#include "Orvik/GUI/Cursor.h"

#include <cstring>
#include <iterator>

namespace Orvik::GUI {

namespace {

// The skin's name of each system cursor index, in index order.
constexpr const char* kSystemCursorNames[CCursor::kSystemCursorCount] = {
    "normal", "hand",         "cross",         "wait", "up",      "size",  "size_h",
    "size_v", "size_up_left", "size_up_right", "no",   "working", "Ibeam", "open_hand"};

// The new record starts with one reference, which the cursor receiving it takes over. The owned
// flag decides whether the last release destroys the handle.
Private::CCursorRecord* NewRecord(HCURSOR handle, bool owned) {
    return Private::CCursorRecord::CreateRecord(Private::SCursorHandle{handle, owned});
}

} // namespace

CCursor::CCursor(HCURSOR handle) : m_record(NewRecord(handle, false)) {}

CCursor::~CCursor() { ReleaseRecord(); }

void CCursor::ReleaseRecord() {
    if (m_record != nullptr)
        m_record->Release();
    // A second release then finds nothing to drop, even if making the new record in SetHandle
    // throws.
    m_record = nullptr;
}

HCURSOR CCursor::GetHandle() const { return m_record != nullptr ? m_record->GetData().handle : nullptr; }

// as_const selects the const overload; a plain call would recurse without end.
HCURSOR CCursor::GetHandle() { return std::as_const(*this).GetHandle(); }

// The cast is sound because copying leaves this cursor's own members alone and changes only the
// count in the shared record.
ICursor* CCursor::CreateCopy() const { return const_cast<CCursor*>(this)->CreateCopy(); }

ICursor* CCursor::CreateCopy() {
    // The reference is added here because the SRecord constructor counts nothing; without it two
    // cursors would release one reference.
    if (m_record != nullptr)
        m_record->AddReference();
    return new CCursor(SRecord{m_record});
}

void CCursor::SetHandle(HCURSOR handle) {
    ReleaseRecord();
    m_record = NewRecord(handle, false);
}

HCURSOR CCursor::LoadSystemCursor(int index) {
    // The order must match kSystemCursorNames: "size_h" is index 6 there and IDC_SIZEWE is index 6
    // here.
    static const LPCSTR identifiers[] = {IDC_ARROW,   IDC_HAND,        IDC_CROSS,  IDC_WAIT,     IDC_UPARROW,
                                         IDC_SIZEALL, IDC_SIZEWE,      IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW,
                                         IDC_NO,      IDC_APPSTARTING, IDC_IBEAM};
    // Thirteen identifiers fill indexes 0 to 12, so 13 passes the range test below and reaches the
    // open hand.
    static_assert(std::size(identifiers) == kOpenHandCursorIndex);
    if (index >= 0 && index < kOpenHandCursorIndex)
        return LoadCursorA(nullptr, identifiers[index]);
    if (index != kOpenHandCursorIndex)
        return nullptr;
    // Made exactly once even when two threads ask first, not retried after a failure, and
    // destroyed when the module is unloaded.
    static const struct SOpenHandCursor {
        HCURSOR handle = Private::MakeOpenHandCursor();
        ~SOpenHandCursor() {
            if (handle != nullptr)
                DestroyCursor(handle);
        }
    } openHand;
    return openHand.handle;
}

CCursor* CCursor::CreateSystemCursor(int index) {
    HCURSOR handle = LoadSystemCursor(index);
    return handle != nullptr ? new CCursor(handle) : nullptr;
}

CCursor* CCursor::CreateCursorFromFile(const char* path) {
    if (path == nullptr)
        return nullptr;
    // Zero width and height with LR_DEFAULTSIZE give the system's cursor size. The handle is not a
    // shared one, so its record is marked as owned.
    HANDLE image = LoadImageA(nullptr, path, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE);
    if (image == nullptr)
        return nullptr;
    return new CCursor(SRecord{NewRecord(static_cast<HCURSOR>(image), true)});
}

void KeepCursorCopy(ICursor*& kept, const ICursor* cursor) {
    ICursor* copy = cursor != nullptr ? cursor->CreateCopy() : nullptr;
    delete kept;
    kept = copy;
}

// The comparison is case-sensitive: "Ibeam" gives 12, "ibeam" gives -1. LoadSystemCursor answers
// -1 with null, so an unknown name can be passed on unchecked.
int CCursor::FindSystemCursorIndex(const char* name) {
    if (name == nullptr)
        return -1;
    for (int index = 0; index < kSystemCursorCount; ++index)
        if (std::strcmp(name, kSystemCursorNames[index]) == 0)
            return index;
    return -1;
}

} // namespace Orvik::GUI
