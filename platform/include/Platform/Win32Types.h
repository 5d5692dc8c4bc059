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
typedef void* PVOID;
typedef const void* LPCVOID;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef BOOL* LPBOOL;
typedef LONG* LPLONG;
typedef std::uintptr_t UINT_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef std::intptr_t INT_PTR;
typedef std::intptr_t LONG_PTR;

// Opaque handles: distinct pointer types so that one kind cannot be passed for another.
typedef struct HWND_Handle* HWND;
typedef struct HINSTANCE_Handle* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HBRUSH_Handle* HBRUSH;
typedef struct HICON_Handle* HICON;
typedef HICON HCURSOR; // a cursor is an icon with a hot spot, as on the platform
typedef struct HMENU_Handle* HMENU;
// Global and local memory blocks are plain handles: window properties store them as HANDLE.
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;

// Message parameters and results: pointer-sized, so that they can carry addresses.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
// A 16-bit atom: a registered class or a string of the atom tables.
typedef WORD ATOM;
// A colour as red | green << 8 | blue << 16.
typedef DWORD COLORREF;

// The longest path, in characters with the terminating NUL, that fixed path buffers hold.
constexpr int MAX_PATH = 260;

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

// 64-bit integers split into halves, as stream positions and counters pass them.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};

// A time stamp in 100-ns units since 1601, as two 32-bit halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;

// Security settings of a created object; this build has none to apply, so they are ignored.
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef const RECT* LPCRECT;

static_assert(sizeof(WORD) == 2 && sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WCHAR) == 2);
static_assert(sizeof(GUID) == 16);
static_assert(sizeof(LARGE_INTEGER) == 8 && sizeof(ULARGE_INTEGER) == 8 && sizeof(FILETIME) == 8);
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8);
static_assert(sizeof(WPARAM) == 8 && sizeof(LPARAM) == 8 && sizeof(LRESULT) == 8 && sizeof(ATOM) == 2);
