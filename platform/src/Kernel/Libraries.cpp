// Libraries by name: the platform libraries whose functions the stand-in offers, each with a handle
// that is no mapped module.
#include "Platform/Win32.h"
#include "Windows/WindowManager.h"

#include <cstring>
#include <string>

namespace {

// Offers a fixed table of two libraries, searched by name in LoadLibraryA and by handle in
// GetProcAddress and FreeLibrary. The functions are linked into the program, so nothing is loaded
// or unloaded, and a handle is only a key into the table.
struct SFunction {
    const char* name;
    FARPROC function;
};

struct SLibrary {
    const char* name; // lower case, without the extension
    std::vector<SFunction> functions;
    HMODULE handle;
};

// The caller has to cast the pointer back to the function's real type before calling it.
template <class Function> FARPROC AsFarProc(Function* function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// A handle that GetModuleFileNameA and the other module calls refuse: an address in no module.
HMODULE FreshHandle() { return reinterpret_cast<HMODULE>(new char[16]); }

const std::vector<SLibrary>& Libraries() {
    // Built once at first use and never destroyed, so each library keeps one handle and the
    // pointers that LibraryOf returns stay valid.
    static const auto* libraries = new std::vector<SLibrary>{
        {"comdlg32",
         {{"GetOpenFileNameA", AsFarProc(&GetOpenFileNameA)},
          {"GetSaveFileNameA", AsFarProc(&GetSaveFileNameA)},
          {"CommDlgExtendedError", AsFarProc(&CommDlgExtendedError)}},
         FreshHandle()},
        {"comctl32",
         {{"InitCommonControls", AsFarProc(&InitCommonControls)},
          {"InitCommonControlsEx", AsFarProc(&InitCommonControlsEx)}},
         FreshHandle()},
    };
    return *libraries;
}

const SLibrary* LibraryOf(HMODULE module) {
    for (const SLibrary& library : Libraries()) {
        if (library.handle == module)
            return &library;
    }
    return nullptr;
}

} // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The folder, the case and the extension do not count: "C:\Lib\COMDLG32.DLL" is looked up as
    // "comdlg32".
    std::string name = fileName;
    const std::size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos)
        name.erase(0, separator + 1);
    name = Platform::Internal::LowerCase(name);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        name.erase(name.size() - 4);
    for (const SLibrary& library : Libraries()) {
        if (name == library.name)
            return library.handle;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    const SLibrary* library = LibraryOf(module);
    // A name value below 0x10000 is an ordinal, not a pointer, and must not be read as text.
    // Ordinals are refused; names are compared with case.
    if (library != nullptr && name != nullptr && reinterpret_cast<std::uintptr_t>(name) >= 0x10000) {
        for (const SFunction& function : library->functions) {
            if (std::strcmp(function.name, name) == 0)
                return function.function;
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

// No load count is kept, so the handle goes on working after it is freed.
BOOL FreeLibrary(HMODULE module) {
    if (LibraryOf(module) == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}
