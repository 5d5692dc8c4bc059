// The module path.
#include "Orvik/System/ModulePath.h"

#include <cstring>

namespace Orvik::System {

namespace {

constexpr DWORD kPathBufferSize = 2048;

// An address inside this module's own image: its static data.
const char s_ownImageAnchor = 0;

HMODULE ModuleOf(const void* address) {
    MEMORY_BASIC_INFORMATION information{};
    if (VirtualQuery(address, &information, sizeof information) == 0)
        return nullptr;
    return static_cast<HMODULE>(information.AllocationBase);
}

} // namespace

CModulePath::CModulePath(HMODULE module) : m_module(module != nullptr ? module : GetModuleHandleA(nullptr)) {
    ReadPath();
}

CModulePath::CModulePath(SOwnModule) : m_module(ModuleOf(&s_ownImageAnchor)) { ReadPath(); }

CModulePath::~CModulePath() { delete[] m_path; }

const char* CModulePath::GetPath() const { return m_path != nullptr ? m_path : ""; }

const char* CModulePath::GetFileName() const { return FileNameOf(GetPath()); }

const char* CModulePath::FileNameOf(const char* path) {
    const char* fileName = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\')
            fileName = c + 1;
    }
    return fileName;
}

void CModulePath::ReadPath() {
    char buffer[kPathBufferSize];
    DWORD length = GetModuleFileNameA(m_module, buffer, kPathBufferSize);
    // A failed call leaves the buffer undefined; a path cut to the buffer is still terminated.
    if (length == 0)
        return;
    std::size_t size = std::strlen(buffer);
    m_path = new char[size + 1];
    std::memcpy(m_path, buffer, size + 1);
}

} // namespace Orvik::System
