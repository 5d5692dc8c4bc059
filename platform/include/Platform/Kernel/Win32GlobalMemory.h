// Global memory blocks (the values that window properties carry) and the global atom table.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

#include <cstddef>

typedef std::size_t SIZE_T;

// Every block is fixed: GMEM_MOVEABLE is accepted and the handle is the block's address.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null when the block cannot be had. Handles are checked: a stale or foreign handle makes
// GlobalLock answer null and GlobalFree return the handle (failure), never touch memory.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
// Null on success, the handle on failure.
HGLOBAL GlobalFree(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);

// Nothing is ever added to the global atom table here, so deleting fails: it returns the atom.
ATOM GlobalDeleteAtom(ATOM atom);
