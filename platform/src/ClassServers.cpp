// Finding the class objects of in-process servers that are loaded in this process.
#include "PlatformInternal.h"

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

HRESULT GetClassObjectOfLoadedServer(REFCLSID, REFIID, void** object) {
    *object = nullptr;
    return REGDB_E_CLASSNOTREG;
}

} // namespace Platform::Internal
