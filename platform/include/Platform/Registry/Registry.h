// The registry: HKEY_CLASSES_ROOT as a persistent key/value store shared by every process of the
// user. It lives in one file, "classes-root.reg", in the folder that ORVIK_REGISTRY_DIR names, or
// else in "orvik-platform" under the application data folder (see ShellFolders.h). Every change
// is a read-modify-write of that file under an exclusive lock and is written atomically (a
// temporary file renamed over it), and every read reads the file as it is now. A store file that
// cannot be read as one (not a store, cut short, or not matching its checksum) makes reads fail
// with ERROR_BADDB and is never overwritten; `Platform::GetRegistryFilePath` names it for the report.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

#include <string>

typedef struct RegistryKeyHandle* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;
typedef LONG LSTATUS;

// The predefined root; other predefined roots are not served (ERROR_INVALID_HANDLE).
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000000))))

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Access rights of a key handle.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM DELETE = 0x00010000;
constexpr REGSAM READ_CONTROL = 0x00020000;
constexpr REGSAM KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
constexpr REGSAM KEY_WRITE = READ_CONTROL | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;
constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Key paths are sub-key names separated by backslashes; names compare without regard to ASCII
// case. A null or empty value name is the key's default value. Results are system error codes:
// ERROR_FILE_NOT_FOUND for a missing key or value, ERROR_KEY_DELETED for a handle whose key was
// deleted meanwhile, ERROR_ACCESS_DENIED for an operation the handle's rights do not cover.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                        const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
// Stores `dataBytes` bytes as given (a REG_SZ value should count its terminating NUL).
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataBytes);
// With null `data` only the size is reported; a short buffer gives ERROR_MORE_DATA and the size.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes);
// Sub-keys and values are enumerated in case-insensitive name order; past the last,
// ERROR_NO_MORE_ITEMS. `nameChars` is the buffer size in characters on entry and the length of
// the name without its NUL on return.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved, LPSTR keyClass,
                      LPDWORD keyClassChars, FILETIME* lastWriteTime);
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataBytes);
// Refuses (ERROR_ACCESS_DENIED) a key that still has sub-keys: callers delete trees leaf first.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);

// Extensions of the stand-in, which keeps the registry in a file of its own (on Windows the system
// applies each change itself, and these have no counterpart).
namespace Platform {

// A registry transaction of the calling thread: from Begin to the matching End, the thread's
// registry calls work on one copy of the store read under its exclusive lock, which is held until
// the End (other processes' writes wait; their reads see the store as it was). End with `commit`
// writes every change in one atomic replacement of the file, nothing when the tree is unchanged,
// and returns that write's result; End without it drops the changes. Pairs nest: only the
// outermost End reads `commit`. A process that dies inside leaves the store as it was.
void BeginRegistryTransaction();
LSTATUS EndRegistryTransaction(bool commit);

// A transaction for one scope: dropped unless Commit was called.
class CRegistryTransaction {
public:
    CRegistryTransaction() { BeginRegistryTransaction(); }
    ~CRegistryTransaction();
    CRegistryTransaction(const CRegistryTransaction&) = delete;
    CRegistryTransaction& operator=(const CRegistryTransaction&) = delete;
    LSTATUS Commit();
    // Ends it after steps that gave `result`: committed when that is a success, else dropped.
    // `result`, or the failure of the commit.
    HRESULT Complete(HRESULT result);

private:
    bool m_ended = false;
};

// The store file that registry calls of this process use now; empty when there is no folder for it.
std::string GetRegistryFilePath();

} // namespace Platform
