// A plug-in module loaded as a music host loads one: the shared library opened with dlopen, its
// four COM entry points, its registration and the class factories of the classes it serves.
#pragma once

#include "Platform/Win32.h"

#include <string>

namespace SondrelHost {

class CPluginModule {
public:
    CPluginModule() = default;
    // Closes the library only when the module says it can be unloaded (no object of it lives).
    ~CPluginModule();
    CPluginModule(const CPluginModule&) = delete;
    CPluginModule& operator=(const CPluginModule&) = delete;

    // Opens the library and finds the four entry points; false with a one-line reason.
    bool Load(const std::string& path, std::string& error);
    bool IsLoaded() const { return m_library != nullptr; }
    const std::string& GetPath() const { return m_path; }

    HRESULT Register();
    HRESULT Unregister();
    HRESULT CanUnloadNow();
    // The class factory of a class the module serves (a reference for the caller).
    HRESULT GetClassFactory(REFCLSID clsid, IClassFactory** factory);

private:
    using FGetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    using FNoArguments = HRESULT (*)();

    void* m_library = nullptr;
    std::string m_path;
    FGetClassObject m_getClassObject = nullptr;
    FNoArguments m_canUnloadNow = nullptr;
    FNoArguments m_registerServer = nullptr;
    FNoArguments m_unregisterServer = nullptr;
};

// The registry's class-identifier text "{XXXXXXXX-...}" in 8-bit characters.
std::string ClassIdText(REFCLSID clsid);

// A result code as a person reads it: "NAME (meaning)" from the platform's table of result codes,
// or, for a code outside it, whether it reports a failure, with its value.
std::string ResultText(HRESULT result);

} // namespace SondrelHost
