// The desktop queries and knobs of the window manager, for tests and the host.
#include "Platform/Desktop.h"

#include "WindowManager.h"

#include <cstdio>

using namespace Platform::Internal;

namespace Platform::Desktop {

namespace {

// Answers questions about windows from the shared window state, and sets two knobs that later
// window calls can consult. The public functions run under the window lock and copy their results
// out, so a caller holds a snapshot that may be stale once the lock is released. Helpers with
// Locked in their names take no lock and rely on the caller's. The per-thread queries share one
// lookup, to which each passes a pointer to the member it wants; a thread without an entry gives
// null.
HWND ThreadWindow(DWORD thread, HWND SThreadWindows::*which) {
    auto lock = LockWindows();
    auto& threads = WindowState().threads;
    auto found = threads.find(thread);
    return found == threads.end() ? nullptr : found->second.*which;
}

void DescribeLocked(const CWindowRecord& record, SWindowInfo& info) {
    const POINT origin = ParentOriginLocked(record);
    info.handle = record.handle;
    info.thread = record.thread;
    info.className = record.windowClass->name;
    info.text = record.text;
    info.style = record.style;
    info.exStyle = record.exStyle;
    info.parent = record.parent;
    info.owner = record.owner;
    info.windowRect = record.rect;
    info.clientRect = record.client;
    // Both rectangles move by the same parent origin: (10,20)-(50,60) under an origin of (100,200)
    // is reported as (110,220)-(150,260). Only the copies in info are shifted.
    OffsetRect(&info.windowRect, origin.x, origin.y);
    OffsetRect(&info.clientRect, origin.x, origin.y);
    info.children = record.children;
}

void DumpLocked(HWND window, int depth, std::string& text) {
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return;
    SWindowInfo info;
    DescribeLocked(*record, info);
    char line[512];
    std::snprintf(line, sizeof line,
                  "%*s%p \"%s\" class \"%s\" style %08X ex %08X window (%d,%d)-(%d,%d) client (%d,%d)-(%d,%d)%s\n",
                  depth * 2, "", static_cast<void*>(window), info.text.c_str(), info.className.c_str(), info.style,
                  info.exStyle, static_cast<int>(info.windowRect.left), static_cast<int>(info.windowRect.top),
                  static_cast<int>(info.windowRect.right), static_cast<int>(info.windowRect.bottom),
                  static_cast<int>(info.clientRect.left), static_cast<int>(info.clientRect.top),
                  static_cast<int>(info.clientRect.right), static_cast<int>(info.clientRect.bottom),
                  info.owner != nullptr ? " owned" : "");
    text += line;
    // Children follow their parent's line in list order, one level deeper, so a window at depth 2
    // is indented by four spaces.
    for (HWND child : record->children)
        DumpLocked(child, depth + 1, text);
}

} // namespace

std::vector<HWND> GetTopLevelWindows() {
    auto lock = LockWindows();
    return WindowState().topLevel;
}

bool DescribeWindow(HWND window, SWindowInfo& info) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return false;
    DescribeLocked(*record, info);
    return true;
}

HWND GetFocusWindow(DWORD thread) { return ThreadWindow(thread, &SThreadWindows::focus); }

HWND GetActiveWindowOf(DWORD thread) { return ThreadWindow(thread, &SThreadWindows::active); }

HWND GetCaptureWindowOf(DWORD thread) { return ThreadWindow(thread, &SThreadWindows::capture); }

std::optional<BYTE> GetLayeredAlpha(HWND window) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    // A layered window without LWA_ALPHA also gives no value, which keeps "no alpha set" apart
    // from an alpha of 0.
    if (record == nullptr || !record->layered || (record->layeredFlags & LWA_ALPHA) == 0)
        return std::nullopt;
    return record->layeredAlpha;
}

std::optional<SCROLLINFO> GetScrollState(HWND window, int bar) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    // SB_HORZ (0) and SB_VERT (1) index the scroll array directly, so other bar values must be
    // turned away here.
    if (record == nullptr || (bar != SB_HORZ && bar != SB_VERT))
        return std::nullopt;
    const SScrollBar& state = record->scroll[bar];
    return SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, state.min, state.max, state.page, state.pos, state.trackPos};
}

std::string DumpWindowTree(HWND root) {
    auto lock = LockWindows();
    std::string text;
    if (root != nullptr) {
        DumpLocked(root, 0, text);
        return text;
    }
    for (HWND window : WindowState().topLevel)
        DumpLocked(window, 0, text);
    return text;
}

void FailRegisterClass(const char* className) {
    auto lock = LockWindows();
    // Null empties the whole list. Names are stored in lower case, so a lookup has to lower its
    // name too.
    if (className == nullptr)
        WindowState().failingClassNames.clear();
    else
        WindowState().failingClassNames.insert(LowerCase(className));
}

bool ReuseHandleForNextWindow(HWND destroyedWindow) {
    auto lock = LockWindows();
    CWindowState& state = WindowState();
    const auto value = reinterpret_cast<std::uintptr_t>(destroyedWindow);
    // The handle must be recorded as destroyed and not belong to a live window again. A refusal
    // leaves an earlier reservation in place.
    if (!state.destroyedHandles.Contains(value) || state.windows.contains(value))
        return false;
    // There is one slot: a second accepted call replaces a reservation that is still pending.
    state.reuseForNextWindow = value;
    return true;
}

} // namespace Platform::Desktop
