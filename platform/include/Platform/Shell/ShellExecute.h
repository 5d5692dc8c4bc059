// Opening a document or web address with the user's preferred application. No shell is ever
// involved: every request is recorded, and unless ORVIK_SHELL_EXECUTE is "record" (as in tests)
// an "open" request starts `xdg-open` with the target as its single argument.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

#include <string>
#include <vector>

// The show commands (SW_SHOWNORMAL and the others) are those of ShowWindow, in the windows header.

// Results up to 32 are errors, as on the platform.
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_OOM = 8;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

// `operation` may be null, "" or "open" (any case); other verbs give SE_ERR_NOASSOC. A null or
// empty `file` gives SE_ERR_FNF. `parameters` are recorded but not passed on: a document or
// address is opened, never a program run. `directory`, when given, is the folder a relative
// target is found from. Success returns a value above 32 as a handle.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);

namespace Platform {

// One ShellExecuteA call as it was asked, with its result.
struct SShellExecuteRequest {
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    INT showCommand = 0;
    INT_PTR result = 0;    // what the call returned
    bool launched = false; // whether xdg-open was started for it
};

// The calls of this process so far, oldest first.
std::vector<SShellExecuteRequest> GetShellExecuteRequests();
void ClearShellExecuteRequests();

} // namespace Platform
