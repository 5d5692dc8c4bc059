// Fault injection for tests of the code above the platform: lets them reach the failure paths of
// task memory, of device contexts, of OpenGL contexts and of the registry's file writes. Not for
// use in product code.
#pragma once

#include "Platform/Gdi/Win32Gdi.h"
#include "Platform/Input/Win32Cursors.h"
#include "Platform/Win32Types.h"

namespace Platform::Testing {

// The next `count` CoTaskMemAlloc / CoTaskMemRealloc calls of the process fail (return null);
// 0 ends an earlier request.
void FailNextTaskMemoryAllocations(int count);

// The next `count` CreateCompatibleDC calls of the process fail (return null), as when the GDI
// has no room left; 0 ends an earlier request.
void FailNextCompatibleDCs(int count);

// The next `count` wglCreateContext calls of the process fail (return null), as when the renderer
// refuses a context; 0 ends an earlier request.
void FailNextGlContexts(int count);

// Called by the registry after it has written and flushed the temporary file of a change and
// before it renames it over the store, with the temporary file's path; null removes the hook.
// A test child process that ends itself here shows what a crash at that moment leaves behind.
typedef void (*RegistryCommitHook)(const char* temporaryFilePath);
void SetRegistryBeforeCommitHook(RegistryCommitHook hook);

// The BMP reader behind LoadImageA, on bytes in memory (for its fuzz target): a DIB section as
// LoadImageA gives with LR_CREATEDIBSECTION, or null. The caller deletes it with DeleteObject.
HBITMAP ReadBitmapFile(const void* data, std::size_t size);

// The cursor-file reader behind LoadCursorFromFileA, on bytes in memory (for its fuzz target): a new
// cursor or null. The caller frees it with DestroyCursor.
HCURSOR ReadCursorFile(const void* data, std::size_t size);

} // namespace Platform::Testing
