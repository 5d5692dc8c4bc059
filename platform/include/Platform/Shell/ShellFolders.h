// The shell's special folders and folder creation. The application data folder is
// $ORVIK_APPDATA_DIR when set (tests point it at a temporary folder), else $XDG_CONFIG_HOME when
// it is an absolute path, else ~/.config. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Com/Com.h"

constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_MASK = 0xFF00;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// Writes the folder (no trailing separator) into `path`, a buffer of MAX_PATH characters, and
// returns S_OK. Only CSIDL_APPDATA is served (E_INVALIDARG otherwise). With CSIDL_FLAG_CREATE a
// missing folder is created; without it a missing folder is E_FAIL. On failure `path` holds the
// empty text.
HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, LPSTR path);

// Creates an absolute folder with its missing parents ('\\' and '/' both separate). Returns
// ERROR_SUCCESS, ERROR_ALREADY_EXISTS (a folder is there), ERROR_FILE_EXISTS (a file is there),
// ERROR_BAD_PATHNAME (null, empty or relative path), ERROR_FILENAME_EXCED_RANGE (MAX_PATH or
// longer), ERROR_ACCESS_DENIED or ERROR_PATH_NOT_FOUND.
int SHCreateDirectoryExA(HWND owner, LPCSTR path, const SECURITY_ATTRIBUTES* security);
