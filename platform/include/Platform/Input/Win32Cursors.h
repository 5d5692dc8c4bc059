// Mouse cursors: the shared system cursors, cursors read from cursor files, and the one current
// cursor (which the desktop reports to tests and the host). Nothing is shown.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

// The system cursors' identifiers for LoadCursorA with a null instance.
inline LPCSTR MAKEINTRESOURCEA(WORD identifier) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(identifier));
}
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCEA(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCEA(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCEA(32516);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCEA(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCEA(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline const LPCSTR IDC_NO = MAKEINTRESOURCEA(32648);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCEA(32649);
inline const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCEA(32650);

constexpr LONG ERROR_INVALID_CURSOR_HANDLE = 1402;
constexpr LONG ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// LoadImageA's image type for cursor files (IMAGE_BITMAP is in the GDI header).
constexpr UINT IMAGE_CURSOR = 2;

// A system cursor: one shared handle per identifier, the same on every call. Only the identifiers
// above with a null instance; anything else gives NULL.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// Reads a cursor file (the platform's .cur format: bitmap images of 1, 4, 8, 24 or 32 bits with
// their masks; PNG-compressed images are refused). Every call gives a new handle, freed by
// DestroyCursor. NULL with ERROR_FILE_NOT_FOUND or ERROR_INVALID_DATA. LoadImageA(NULL, path,
// IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE ...) reads the same way.
HCURSOR LoadCursorFromFileA(LPCSTR fileName);
// Frees a cursor read from a file; a shared system cursor stays alive (TRUE). FALSE for a handle
// that is no cursor.
BOOL DestroyCursor(HCURSOR cursor);
// Makes the cursor current and returns the previous one; NULL hides the pointer.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
