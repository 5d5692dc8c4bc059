// Conversion between 8-bit text and UTF-16. The 8-bit "ANSI code page" of this build is UTF-8,
// so CP_ACP and CP_UTF8 behave alike. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;

// Both calls count NUL-terminated input when its length is -1 (the NUL is then converted and
// counted too). With an output size of 0 they return the size the output needs; otherwise they
// return the units written, or 0 with the last error set: ERROR_INSUFFICIENT_BUFFER when the
// output is too small, ERROR_INVALID_PARAMETER for a bad code page or argument, and
// ERROR_NO_UNICODE_TRANSLATION for malformed input when the *_ERR_INVALID_CHARS flag is given
// (without it, malformed input becomes U+FFFD).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textBytes, LPWSTR wide, int wideChars);
// `defaultChar` must be null; `usedDefaultChar`, when given, tells whether U+FFFD replaced
// malformed input (lone surrogates).
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideChars, LPSTR text, int textBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);
