// Libraries loaded by name. Only the platform's own libraries that the stand-in offers load: their
// functions are the stand-ins themselves. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

// The library handles are no mapped module: GetModuleFileNameA refuses them.
typedef INT_PTR (*FARPROC)();
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_PROC_NOT_FOUND = 127;
// "comdlg32.dll" (any case, with or without the extension, with or without a folder); any other
// name gives NULL (ERROR_MOD_NOT_FOUND). Every load of a library gives the same handle.
HMODULE LoadLibraryA(LPCSTR fileName);
// The stand-in function of that name, or NULL (ERROR_PROC_NOT_FOUND).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
