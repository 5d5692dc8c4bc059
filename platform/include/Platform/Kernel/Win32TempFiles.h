// The temporary folder, uniquely named temporary files and file deletion, as the GUI code writes
// its short-lived files (a cursor file, for one). Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

// The temporary folder with its trailing separator: $TMPDIR when it names an absolute folder that
// exists, else "/tmp/". Returns the length written without the terminator, or, when the buffer is
// too small (also 0), the size needed with the terminator and nothing written.
DWORD GetTempPathA(DWORD bufferSize, LPSTR buffer);

// Writes "<folder><up to 3 characters of prefix><4 hex digits>.tmp" into `name` (MAX_PATH bytes)
// and returns the number. With `unique` 0 the file is created empty, exclusively (never opening or
// following an existing file or link of that name), readable and writable by the owner only; the
// number starts at a random value and further numbers are tried while names are taken. A folder
// that cannot hold the file, a prefix with a path separator or a name longer than MAX_PATH gives 0
// and leaves no file. With `unique` not 0 only the name is made, with that number.
UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR name);

// Removes a file (never a folder).
BOOL DeleteFileA(LPCSTR path);
