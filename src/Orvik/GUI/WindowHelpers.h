// Small helpers on window handles that the toolkit's widgets and windows share: style bits, window
// text, the capture window, the framework key codes, and the window properties through which a
// toolkit object is found from its window handle.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Platform/Win32.h"

namespace Orvik::GUI {

// The window properties that link a window to its toolkit object. The value is a handle to an
// 8-byte zero-initialised global memory block holding the object's address.
inline constexpr const char* kWidgetPointerProperty = "_CWidgetBase::Ptr_";
inline constexpr const char* kWindowPointerProperty = "_CWindowBase::Ptr_";

// The virtual-key codes the framework key codes are read from.
namespace VirtualKeys {
inline constexpr UINT kBack = 0x08;
inline constexpr UINT kTab = 0x09;
inline constexpr UINT kReturn = 0x0D;
inline constexpr UINT kShift = 0x10;
inline constexpr UINT kControl = 0x11;
inline constexpr UINT kMenu = 0x12; // Alt
inline constexpr UINT kEscape = 0x1B;
inline constexpr UINT kSpace = 0x20;
inline constexpr UINT kPrior = 0x21; // Page Up
inline constexpr UINT kNext = 0x22;  // Page Down
inline constexpr UINT kLeft = 0x25;
inline constexpr UINT kUp = 0x26;
inline constexpr UINT kRight = 0x27;
inline constexpr UINT kDown = 0x28;
inline constexpr UINT kDelete = 0x2E;
} // namespace VirtualKeys

bool IsTabStopWindow(HWND window);
bool IsChildWindow(HWND window);
// True when any bit of the mask is set in the window style.
bool HasStyle(HWND window, DWORD mask);
void SetStyle(HWND window, DWORD mask, bool on);
// Sets or clears WS_EX_LAYERED in the extended style.
void SetLayeredStyle(HWND window, bool on);

// The EKeyCode of a virtual key (kKeyOther for any key without a code of its own); character
// messages get kKeyCharacter from the key event itself.
int KeyCodeFromVirtualKey(UINT virtualKey);
// The virtual key of an EModifierKey; 0 for any other index.
int VirtualKeyFromModifier(int modifier);

HWND GetCaptureWindow();
// Nothing for a null handle.
void SetWindowTextIfAny(HWND window, const char* text);
// The window's whole text, whatever its length; empty for a window without text or no window.
void GetWindowTextString(HWND window, Core::CCharString& text);

// The object address stored under `name`; null for a null handle, a destroyed window, a window
// without the property, or a block that cannot be read.
void* GetWindowPointerProperty(HWND window, const char* name);
// With an object: stores its address in a new block under `name` and returns SetPropA's result (0
// when no block could be had or the property could not be set, and then nothing is kept); a block
// that the property held before is freed. With null: removes the property and frees its block,
// returning 0 when there was none.
BOOL SetWindowPointerProperty(HWND window, const char* name, void* object);

} // namespace Orvik::GUI
