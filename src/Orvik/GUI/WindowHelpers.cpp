// Small helpers on window handles shared by the toolkit's widgets and windows.
#include "Orvik/GUI/WindowHelpers.h"

#include "Orvik/GUI/Events.h"

#include <cstring>
#include <vector>

namespace Orvik::GUI {

namespace {

// The block under an object-pointer property holds one address.
constexpr SIZE_T kPointerBlockSize = 8;
// The address is copied with sizeof(void*) bytes, so it must fit the block; a 32-bit build uses
// four of the eight and the rest stay zero.
static_assert(sizeof(void*) <= kPointerBlockSize);

DWORD GetStyle(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

void SetStyleBits(HWND window, int index, DWORD mask, bool on) {
    // Reads the current bits first so that those outside the mask survive: style 3 with mask 4
    // becomes 7 when on and 3 again when off.
    const auto style = static_cast<DWORD>(GetWindowLongA(window, index));
    const DWORD changed = on ? (style | mask) : (style & ~mask);
    SetWindowLongA(window, index, static_cast<LONG>(changed));
}

void FreePointerBlock(HANDLE block) {
    if (block != nullptr)
        GlobalFree(static_cast<HGLOBAL>(block));
}

} // namespace

bool IsTabStopWindow(HWND window) { return HasStyle(window, WS_TABSTOP); }

bool IsChildWindow(HWND window) { return HasStyle(window, WS_CHILD); }

bool HasStyle(HWND window, DWORD mask) { return (GetStyle(window) & mask) != 0; }

// A change to the frame styles shows only after SetWindowPos with SWP_FRAMECHANGED, which is left
// to the caller.
void SetStyle(HWND window, DWORD mask, bool on) { SetStyleBits(window, GWL_STYLE, mask, on); }

void SetLayeredStyle(HWND window, bool on) { SetStyleBits(window, GWL_EXSTYLE, WS_EX_LAYERED, on); }

// Searches a small table in order, so 0x21 gives kKeyPageUp. Control has no entry and gives
// kKeyOther, as letters do.
int KeyCodeFromVirtualKey(UINT virtualKey) {
    struct SKeyCode {
        UINT virtualKey;
        int keyCode;
    };
    static constexpr SKeyCode keyCodes[] = {
        {VirtualKeys::kReturn, kKeyReturn}, {VirtualKeys::kSpace, kKeySpace},   {VirtualKeys::kTab, kKeyTab},
        {VirtualKeys::kEscape, kKeyEscape}, {VirtualKeys::kShift, kKeyShift},   {VirtualKeys::kMenu, kKeyAlt},
        {VirtualKeys::kUp, kKeyUp},         {VirtualKeys::kDown, kKeyDown},     {VirtualKeys::kLeft, kKeyLeft},
        {VirtualKeys::kRight, kKeyRight},   {VirtualKeys::kPrior, kKeyPageUp},  {VirtualKeys::kNext, kKeyPageDown},
        {VirtualKeys::kDelete, kKeyDelete}, {VirtualKeys::kBack, kKeyBackspace}};
    for (const SKeyCode& entry : keyCodes) {
        if (entry.virtualKey == virtualKey)
            return entry.keyCode;
    }
    return kKeyOther;
}

int VirtualKeyFromModifier(int modifier) {
    switch (modifier) {
    case kModifierAlt:
        return VK_MENU;
    case kModifierShift:
        return VK_SHIFT;
    case kModifierControl:
        return VK_CONTROL;
    default:
        return 0;
    }
}

HWND GetCaptureWindow() { return GetCapture(); }

void SetWindowTextIfAny(HWND window, const char* text) {
    if (window != nullptr)
        SetWindowTextA(window, text);
}

void GetWindowTextString(HWND window, Core::CCharString& text) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) {
        text.Clear(false);
        return;
    }
    // One byte more than the reported length, for the terminating zero: a text of 5 characters
    // needs 6. The reported length can exceed the real one, and the assignment stops at the
    // terminator.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(window, buffer.data(), length + 1);
    text = buffer.data();
}

void* GetWindowPointerProperty(HWND window, const char* name) {
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    auto block = static_cast<HGLOBAL>(GetPropA(window, name));
    if (block == nullptr)
        return nullptr;
    // A moveable block's handle is not an address; the content may be read only between GlobalLock
    // and GlobalUnlock, so the object's address is copied out.
    const void* content = GlobalLock(block);
    if (content == nullptr)
        return nullptr;
    void* object = nullptr;
    std::memcpy(&object, content, sizeof object);
    GlobalUnlock(block);
    return object;
}

BOOL SetWindowPointerProperty(HWND window, const char* name, void* object) {
    if (object == nullptr) {
        // RemovePropA hands the block back without freeing it. This must happen before the window
        // is gone, as the property can no longer be reached afterwards.
        HANDLE removed = RemovePropA(window, name);
        if (removed == nullptr)
            return FALSE;
        FreePointerBlock(removed);
        return TRUE;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPointerBlockSize);
    if (block == nullptr)
        return FALSE;
    void* content = GlobalLock(block);
    if (content == nullptr) {
        GlobalFree(block);
        return FALSE;
    }
    std::memcpy(content, &object, sizeof object);
    GlobalUnlock(block);
    // The block a property held before would be lost once replaced; a block the window refused is
    // ours to free.
    HANDLE previous = GetPropA(window, name);
    const BOOL set = SetPropA(window, name, block);
    if (set == FALSE) {
        GlobalFree(block);
        return FALSE;
    }
    // Freed only after SetPropA has succeeded, so a refused replacement leaves the old property
    // with a valid block. The first time there is no previous block and nothing is freed.
    if (previous != block)
        FreePointerBlock(previous);
    return set;
}

} // namespace Orvik::GUI
