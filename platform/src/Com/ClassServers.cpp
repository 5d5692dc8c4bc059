// Finding the class objects of in-process servers that are loaded in this process, and small
// text helpers of the stand-in.
#include "PlatformInternal.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>
#include <vector>

namespace Platform::Internal {

std::string ToUtf8(const WCHAR* text) {
    if (text == nullptr || text[0] == 0)
        return std::string();
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return std::string();
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(bytes - 1));
    return result;
}

namespace {

// The module file that InprocServer32 names for a class, or empty.
std::string RegisteredServerPath(REFCLSID clsid) {
    char clsidText[GuidTextSize];
    FormatGuid(clsid, clsidText);
    const std::string keyPath = std::string("CLSID\\") + clsidText + "\\InprocServer32";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::string();
    std::string path;
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ &&
        bytes > 0) {
        std::vector<BYTE> data(bytes);
        if (RegQueryValueExA(key, nullptr, nullptr, &type, data.data(), &bytes) == ERROR_SUCCESS)
            path.assign(reinterpret_cast<const char*>(data.data()),
                        strnlen(reinterpret_cast<const char*>(data.data()), bytes));
    }
    RegCloseKey(key);
    return path;
}

bool IsThisProgram(const std::string& path) {
    char program[PATH_MAX];
    char given[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0 || realpath(path.c_str(), given) == nullptr)
        return false;
    program[length] = '\0';
    return std::string(program) == given;
}

} // namespace

std::string ModulePathOfAddress(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    char resolved[PATH_MAX];
    // The program itself is reported by the name it was started with, which may be relative:
    // recognise it by the module that holds its entry point and ask the kernel for its file.
    Dl_info programInfo{};
    const auto entry = reinterpret_cast<const void*>(getauxval(AT_ENTRY));
    if (entry != nullptr && dladdr(entry, &programInfo) != 0 && programInfo.dli_fbase == info.dli_fbase) {
        const ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
        if (length <= 0)
            return std::string();
        resolved[length] = '\0';
        return resolved;
    }
    return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string();
}

HRESULT GetClassObjectOfLoadedServer(REFCLSID clsid, REFIID riid, void** object) {
    *object = nullptr;
    const std::string path = RegisteredServerPath(clsid);
    if (path.empty())
        return REGDB_E_CLASSNOTREG;
    // Only a module that is loaded already is asked: a registry entry never makes this process
    // load code.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr && IsThisProgram(path))
        module = dlopen(nullptr, RTLD_NOW);
    if (module == nullptr)
        return REGDB_E_CLASSNOTREG;
    typedef HRESULT (*GetClassObjectEntry)(REFCLSID, REFIID, void**);
    const auto entry = reinterpret_cast<GetClassObjectEntry>(dlsym(module, "DllGetClassObject"));
    const HRESULT result = entry == nullptr ? REGDB_E_CLASSNOTREG : entry(clsid, riid, object);
    dlclose(module);
    return result;
}

} // namespace Platform::Internal
