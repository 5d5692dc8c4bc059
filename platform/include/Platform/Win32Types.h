// Fixed-width platform types and the GUID record, with the sizes stored data and COM layouts rely on.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include <cstddef>
#include <cstdint>

typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD; // 32 bits, also on LP64 where unsigned long is 64
typedef std::int32_t LONG;   // 32 bits, also on LP64 where long is 64
typedef std::uint32_t ULONG;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef int INT;
typedef unsigned int UINT;
typedef int BOOL;
typedef void* HANDLE;
typedef std::int32_t HRESULT;
typedef char16_t WCHAR; // UTF-16 code unit wherever a byte layout holds wide text
typedef char CHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Class, interface and format identifiers: 16 bytes in the platform's field order.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;

static_assert(sizeof(WORD) == 2 && sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WCHAR) == 2);
static_assert(sizeof(GUID) == 16);
