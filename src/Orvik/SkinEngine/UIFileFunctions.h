// The framework's reusable forms of the shell and run-time calls a plug-in makes for its files:
// create a folder, test for a file, find the user's application data folder and open a document
// or web address with the program the user associated with it. None logs or shows anything; each
// reports only through its result.
#pragma once

#include "Platform/Win32.h"

namespace Orvik::SkinEngine {

// Creates the folder and its missing parents. True when it was created or is already there (a
// file of that name counts too, as the shell reports it), false on any other failure.
bool CreateFolder(const char* path);

// True for an existing file or folder.
bool FileExists(const char* path);

// Hands the caller, through `out` and in every case, a new array of MAX_PATH characters that it
// frees with delete[]. Returns the shell's result: S_OK with the folder's path (created when
// missing, no trailing separator), else a failure with the empty text, also for a path that
// does not fit the array.
HRESULT GetUserAppDataFolder(char** out);

// Opens a file or address with its associated program. False when the shell refuses (no target,
// no associated program).
bool ShellOpen(const char* target);

} // namespace Orvik::SkinEngine
