// Module handles and files from the dynamic linker (dladdr) and /proc/self/exe.
#include "Platform/Win32.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The address at which the module that holds the address is mapped, or null.
void* ModuleBaseOf(const void* address) {
    Dl_info info;
    if (address == nullptr || dladdr(address, &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

// The executable's program headers lie inside its first mapped segment.
void* ExecutableBase() { return ModuleBaseOf(reinterpret_cast<const void*>(getauxval(AT_PHDR))); }

// The executable's file: the kernel keeps its absolute path, also when it was started through a
// relative path or a link.
std::string ExecutablePath() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path))
        return {};
    return std::string(path, static_cast<size_t>(length));
}

// The absolute path of a module's file, or empty when the handle is not a loaded module. The
// dynamic linker gives a library's file name as it was found, which may be relative.
std::string ModulePath(void* base) {
    if (base == nullptr || base == ExecutableBase())
        return ExecutablePath();
    Dl_info info;
    if (dladdr(base, &info) == 0 || info.dli_fbase != base || info.dli_fname == nullptr)
        return {};
    char* resolved = realpath(info.dli_fname, nullptr);
    if (resolved == nullptr)
        return {};
    std::string path(resolved);
    std::free(resolved);
    return path;
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    return moduleName == nullptr ? static_cast<HMODULE>(ExecutableBase()) : nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path = ModulePath(module);
    if (path.empty() || fileName == nullptr || size == 0)
        return 0;
    if (path.size() < size) {
        std::memcpy(fileName, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    return size;
}

SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length) {
    void* base = ModuleBaseOf(address);
    if (base == nullptr || buffer == nullptr || length < sizeof(MEMORY_BASIC_INFORMATION))
        return 0;
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto page = reinterpret_cast<std::uintptr_t>(address) & ~(pageSize - 1);
    *buffer = MEMORY_BASIC_INFORMATION{};
    buffer->BaseAddress = reinterpret_cast<PVOID>(page);
    buffer->AllocationBase = base;
    buffer->RegionSize = pageSize;
    buffer->State = MEM_COMMIT;
    buffer->Type = MEM_IMAGE;
    return sizeof(MEMORY_BASIC_INFORMATION);
}
