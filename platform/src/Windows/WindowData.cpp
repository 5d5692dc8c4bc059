// What a window holds besides its place: procedure, styles, ids and extra bytes, properties, text,
// scroll-bar data and layered attributes.
#include "WindowManager.h"

#include <algorithm>
#include <cstring>

using namespace Platform::Internal;

namespace {

// The bytes [index, index + size) of the window's extra bytes, or null when they are not all there.
BYTE* ExtraBytes(CWindowRecord& record, int index, std::size_t size) {
    // The sign is tested before the cast, so a negative index cannot turn into a huge offset. With
    // 8 extra bytes, an 8-byte value fits only at index 0, a 4-byte value at 0 to 4.
    if (index < 0 || static_cast<std::size_t>(index) + size > record.extraBytes.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return nullptr;
    }
    // The pointer leads into the record itself, so callers use it while they still hold the lock.
    return record.extraBytes.data() + index;
}

// Stores a style word; a frame that changes with it is applied at once (outside the lock).
LONG_PTR SetStyleWord(HWND window, int index, DWORD value) {
    DWORD previous;
    bool frameChanged;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return 0;
        // FrameOf works from the record, so the old frame has to be measured before the style word
        // is overwritten.
        const RECT before = FrameOf(*record);
        if (index == GWL_STYLE) {
            previous = record->style;
            record->style = value;
        } else {
            previous = record->exStyle;
            // The top-most band is changed only through SetWindowPos.
            record->exStyle = (value & ~WS_EX_TOPMOST) | (record->exStyle & WS_EX_TOPMOST);
            // Once the bit is cleared, GetLayeredWindowAttributes fails, and setting the bit again
            // does not change that: SetLayeredWindowAttributes has to be called anew.
            if ((record->exStyle & WS_EX_LAYERED) == 0)
                record->layered = false;
        }
        const RECT after = FrameOf(*record);
        frameChanged = before.left != after.left || before.top != after.top || before.right != after.right ||
                       before.bottom != after.bottom;
    }
    if (frameChanged)
        ApplyFrameChange(window);
    // The step through LONG extends the sign, so a style with the top bit set, such as WS_POPUP,
    // comes back as the same negative number that GetWindowLongPtrA gives.
    return static_cast<LONG_PTR>(static_cast<LONG>(previous));
}

// SB_HORZ is 0 and SB_VERT is 1, so the bar serves directly as the array index. Any other value,
// SB_CTL included, has no slot here and is refused.
SScrollBar* ScrollBarOf(CWindowRecord& record, int bar) {
    if (bar != SB_HORZ && bar != SB_VERT) {
        SetLastError(ERROR_NO_SCROLLBARS);
        return nullptr;
    }
    return &record.scroll[bar];
}

// A linear search that ignores case. SetPropA searches with it before adding, so a name stands at
// most once in the list. The iterator is good only while the lock is held and the list is
// unchanged.
std::vector<std::pair<std::string, HANDLE>>::iterator FindProperty(CWindowRecord& record, std::string_view key) {
    return std::find_if(record.properties.begin(), record.properties.end(),
                        [&](const auto& property) { return EqualNoCase(property.first, key); });
}

} // namespace

// The named indices are negative and offsets into the extra bytes start at 0, so the two cannot
// clash. An index without a case goes to ExtraBytes, which refuses the remaining negative ones.
LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_HWNDPARENT:
        // One index serves both relations: a child answers with its parent, a top-level window
        // with its owner, or null when it has none.
        return reinterpret_cast<LONG_PTR>(record->parent != nullptr ? record->parent : record->owner);
    case GWLP_ID:
        return record->id;
    case GWL_STYLE:
        return static_cast<LONG>(record->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(record->exStyle);
    case GWLP_USERDATA:
        return record->userData;
    default:
        break;
    }
    LONG_PTR value = 0;
    // Copied bytewise because the offset need not be aligned for a LONG_PTR.
    if (const BYTE* bytes = ExtraBytes(*record, index, sizeof value))
        std::memcpy(&value, bytes, sizeof value);
    return value;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    // Leaves before the lock is taken, since SetStyleWord locks for itself and has to be free of
    // the lock when it applies a changed frame.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return SetStyleWord(window, index, static_cast<DWORD>(value));
    auto lock = LockWindows();
    CWindowRecord* record = FindOwnLocked(window);
    if (record == nullptr)
        return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(record->procedure);
        // Changes this window alone, as the class keeps its own procedure. A caller that
        // subclasses the window passes messages on to the returned one through CallWindowProcA.
        record->procedure = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWLP_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(record->instance);
        record->instance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    case GWLP_ID:
        previous = record->id;
        record->id = value;
        return previous;
    case GWLP_USERDATA:
        previous = record->userData;
        record->userData = value;
        return previous;
    case GWLP_HWNDPARENT: {
        // The owner of a top-level window; a child's parent changes only through SetParent.
        if (record->parent != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        HWND owner = reinterpret_cast<HWND>(value);
        CWindowRecord* ownerRecord = owner == nullptr ? nullptr : FindLocked(owner);
        // This window has no parent here, so a root inside it can only be the window itself. The
        // test thus keeps a window from owning itself, also when one of its own children is named
        // as the owner.
        if (owner != nullptr && (ownerRecord == nullptr || IsInsideLocked(window, RootLocked(ownerRecord)->handle)))
            return 0;
        previous = reinterpret_cast<LONG_PTR>(record->owner);
        // The owner is stored as a top-level window, as at creation: given a button inside a
        // dialog, the dialog becomes the owner. DestroyWindow finds owned windows by comparing
        // this handle.
        record->owner = ownerRecord == nullptr ? nullptr : RootLocked(ownerRecord)->handle;
        return previous;
    }
    default:
        break;
    }
    if (BYTE* bytes = ExtraBytes(*record, index, sizeof value)) {
        // The old bytes are copied out before the new value goes over them. When the range is
        // refused, previous stays 0 and the error is set.
        std::memcpy(&previous, bytes, sizeof previous);
        std::memcpy(bytes, &value, sizeof value);
    }
    return previous;
}

LONG GetWindowLongA(HWND window, int index) {
    // These three hold pointers or handles, which a 32-bit LONG cannot carry whole on a 64-bit
    // platform, so they are refused rather than cut.
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Reads four bytes here instead of passing the index on, because GetWindowLongPtrA asks for a
    // full LONG_PTR: with 8 extra bytes, the LONG at index 4 would be out of range there.
    if (index >= 0) {
        auto lock = LockWindows();
        CWindowRecord* record = FindLocked(window);
        LONG value = 0;
        if (record != nullptr) {
            if (const BYTE* bytes = ExtraBytes(*record, index, sizeof value))
                std::memcpy(&value, bytes, sizeof value);
        }
        return value;
    }
    // Only negative indices get this far. An id or user data wider than 32 bits loses its upper
    // half in the cast.
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(SetStyleWord(window, index, static_cast<DWORD>(value)));
    if (index >= 0) {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        LONG previous = 0;
        if (record != nullptr) {
            // Exchanges exactly four bytes, so a value stored at index + 4 is left alone.
            if (BYTE* bytes = ExtraBytes(*record, index, sizeof value)) {
                std::memcpy(&previous, bytes, sizeof previous);
                std::memcpy(bytes, &value, sizeof value);
            }
        }
        return previous;
    }
    // The value widens with its sign: user data set to -1 here reads back as -1 through
    // GetWindowLongPtrA as well.
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

BOOL SetPropA(HWND window, LPCSTR name, HANDLE value) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Text names and atoms both become a string key, so one list serves the two kinds and later
    // lookups by either form build the key in the same way.
    std::string key = NameOrAtom(name);
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return FALSE;
    auto found = FindProperty(*record, key);
    // Setting a name again replaces its value in place. Only a new name moves the key into the
    // list.
    if (found != record->properties.end())
        found->second = value;
    else
        record->properties.emplace_back(std::move(key), value);
    return TRUE;
}

HANDLE GetPropA(HWND window, LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    // Text keys are compared in place: the lookup runs for every message of a toolkit window.
    const std::string atomKey = reinterpret_cast<std::uintptr_t>(name) < 0x10000 ? NameOrAtom(name) : std::string();
    // The view borrows the caller's text or atomKey, so atomKey has to stay a named variable that
    // lives until the lookup is done.
    const std::string_view key = atomKey.empty() ? std::string_view(name) : std::string_view(atomKey);
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return nullptr;
    auto found = FindProperty(*record, key);
    return found == record->properties.end() ? nullptr : found->second;
}

HANDLE RemovePropA(HWND window, LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    const std::string key = NameOrAtom(name);
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return nullptr;
    auto found = FindProperty(*record, key);
    if (found == record->properties.end())
        return nullptr;
    // Read before the erase, which makes the iterator invalid. The handle goes back to the caller
    // and is not closed here.
    HANDLE value = found->second;
    record->properties.erase(found);
    return value;
}

// The text is not stored here but sent to the window's procedure, which may keep it, change it or
// refuse it; a zero answer becomes FALSE. No lock is held during the send.
BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!IsWindow(window))
        return FALSE;
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int bufferSize) {
    if (buffer == nullptr || bufferSize <= 0)
        return 0;
    // Leaves the caller with a valid empty string even when the procedure writes nothing.
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) { return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)); }

// Takes over just the fields named in fMask, then fits page and position to the range again,
// whichever of them changed. The page comes first because the highest position depends on it. The
// result is the position after fitting, which may differ from the one asked for.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL) {
    auto lock = LockWindows();
    CWindowRecord* record = FindOwnLocked(window);
    if (record == nullptr)
        return 0;
    SScrollBar* state = ScrollBarOf(*record, bar);
    if (state == nullptr)
        return 0;
    // A bad struct changes nothing, yet the answer is still the current position.
    if (info == nullptr || info->cbSize != sizeof(SCROLLINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return state->pos;
    }
    if ((info->fMask & SIF_RANGE) != 0) {
        state->min = info->nMin;
        // A maximum below the minimum is raised to it, which leaves a range of one position and
        // keeps the limits of the clamp below in order.
        state->max = std::max(info->nMax, info->nMin);
    }
    if ((info->fMask & SIF_PAGE) != 0)
        state->page = info->nPage;
    if ((info->fMask & SIF_POS) != 0)
        state->pos = info->nPos;
    // 64-bit arithmetic: a range may span the whole int range.
    const long long span = static_cast<long long>(state->max) - state->min + 1;
    // The page may cover the range but not exceed it: for 0 to 99 a page of 200 becomes 100, and 0
    // is then the only position left.
    state->page = static_cast<UINT>(std::min<long long>(state->page, span));
    // The last page must end at the maximum: with 0 to 99 and a page of 10 the highest position is
    // 90, so 95 is set back to 90. The 1LL makes the subtraction signed, so a page of 0 gives -1,
    // raised to 0, instead of wrapping round.
    const long long highest = std::max<long long>(state->max - std::max<long long>(state->page - 1LL, 0LL), state->min);
    state->pos = static_cast<int>(std::clamp<long long>(state->pos, state->min, highest));
    state->trackPos = state->pos;
    // From now on GetScrollInfo answers for this bar even when the window lacks the scroll style.
    state->set = true;
    return state->pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return FALSE;
    SScrollBar* state = ScrollBarOf(*record, bar);
    if (state == nullptr)
        return FALSE;
    if (info == nullptr || info->cbSize != sizeof(SCROLLINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD barStyle = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // A bar exists for the caller once SetScrollInfo has filled it or when the style asks for it.
    // With neither, the struct is left untouched.
    if (!state->set && (record->style & barStyle) == 0) {
        SetLastError(ERROR_NO_SCROLLBARS);
        return FALSE;
    }
    if ((info->fMask & SIF_RANGE) != 0) {
        info->nMin = state->min;
        info->nMax = state->max;
    }
    if ((info->fMask & SIF_PAGE) != 0)
        info->nPage = state->page;
    if ((info->fMask & SIF_POS) != 0)
        info->nPos = state->pos;
    if ((info->fMask & SIF_TRACKPOS) != 0)
        info->nTrackPos = state->trackPos;
    return TRUE;
}

int GetScrollPos(HWND window, int bar) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    // Only a missing window or a bad bar gives 0 by force; a bar that was never set up answers
    // with its stored position and no error, unlike in GetScrollInfo.
    SScrollBar* state = record == nullptr ? nullptr : ScrollBarOf(*record, bar);
    return state == nullptr ? 0 : state->pos;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
    auto lock = LockWindows();
    CWindowRecord* record = FindOwnLocked(window);
    if (record == nullptr)
        return FALSE;
    // The style bit has to be set before the attributes, and child windows are refused even when
    // they carry it.
    if ((record->exStyle & WS_EX_LAYERED) == 0 || (record->style & WS_CHILD) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    record->layered = true;
    if ((flags & LWA_ALPHA) != 0)
        record->layeredAlpha = alpha;
    if ((flags & LWA_COLORKEY) != 0)
        record->layeredKey = key;
    // The flags are replaced as a whole while alpha and key keep earlier values: a call with
    // LWA_COLORKEY followed by one with LWA_ALPHA leaves the key stored but its flag off.
    record->layeredFlags = flags;
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    // A window without attributes gets the same error as an unknown one, so a caller cannot tell
    // the two apart by the error code.
    if (record == nullptr || !record->layered) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (key != nullptr)
        *key = record->layeredKey;
    if (alpha != nullptr)
        *alpha = record->layeredAlpha;
    if (flags != nullptr)
        *flags = record->layeredFlags;
    return TRUE;
}
