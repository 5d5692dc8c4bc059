// Loaded modules of the process (the executable and the shared libraries): their handles, their
// files, and the module that holds a given address. Here a module handle is the address at which
// the module is mapped, found with dladdr. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Kernel/Win32Threads.h"
#include "Platform/Win32Types.h"

// Repeated typedefs of the same type are allowed, so these stay valid beside other headers that
// declare the same names.
typedef void* PVOID;
typedef const void* LPCVOID;
typedef struct HINSTANCE_Handle* HINSTANCE;
typedef HINSTANCE HMODULE;

// Kinds of memory that VirtualQuery reports.
constexpr DWORD MEM_COMMIT = 0x00001000; // the region is backed by memory
constexpr DWORD MEM_IMAGE = 0x01000000;  // the region holds a module's image

// What VirtualQuery tells of the memory around an address.
struct MEMORY_BASIC_INFORMATION {
    PVOID BaseAddress;       // the start of the page that holds the address
    PVOID AllocationBase;    // the module that holds the address: its handle
    DWORD AllocationProtect; // not known here: 0
    SIZE_T RegionSize;       // one page
    DWORD State;             // MEM_COMMIT
    DWORD Protect;           // not known here: 0
    DWORD Type;              // MEM_IMAGE
};
typedef MEMORY_BASIC_INFORMATION* PMEMORY_BASIC_INFORMATION;

// With a null name, the executable's handle. Modules are not looked up by name here: any other
// name gives null.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// The absolute path of the module's file (a null module: the executable), as a NUL-terminated
// text of at most size - 1 characters. Returns the length copied; when the path does not fit it
// is cut, still terminated, and the result is size. 0 when the handle is not a loaded module.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Fills the record (when length allows it) for the page that holds the address and returns the
// number of bytes written. Only addresses inside a loaded module (code or static data) are known
// here; any other address gives 0.
SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length);
