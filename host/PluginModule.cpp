// A plug-in module loaded with dlopen.
#include "PluginModule.h"

#include "Orvik/Core/ClassicNumbers.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace SondrelHost {

CPluginModule::~CPluginModule() {
    // While the module reports living objects the library stays mapped, since their code lies in
    // it.
    if (m_library != nullptr && CanUnloadNow() == S_OK)
        dlclose(m_library);
}

bool CPluginModule::Load(const std::string& path, std::string& error) {
    // The absolute path, as the module finds its own file (and its data folder) from it.
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        error = "cannot find the plug-in module '" + path + "'";
        return false;
    }
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the module's symbols from serving libraries loaded later.
    m_library = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
    if (m_library == nullptr) {
        // Reading dlerror() clears the message, so it is called once and its result kept.
        const char* reason = dlerror();
        error = "cannot load the plug-in module '" + path + "': " + (reason != nullptr ? reason : "unknown error");
        return false;
    }
    m_path = resolved;
    m_getClassObject = reinterpret_cast<FGetClassObject>(dlsym(m_library, "DllGetClassObject"));
    m_canUnloadNow = reinterpret_cast<FNoArguments>(dlsym(m_library, "DllCanUnloadNow"));
    m_registerServer = reinterpret_cast<FNoArguments>(dlsym(m_library, "DllRegisterServer"));
    m_unregisterServer = reinterpret_cast<FNoArguments>(dlsym(m_library, "DllUnregisterServer"));
    if (m_getClassObject == nullptr || m_canUnloadNow == nullptr || m_registerServer == nullptr ||
        m_unregisterServer == nullptr) {
        error = "'" + path + "' is not a plug-in module: it lacks the COM entry points";
        dlclose(m_library);
        // Keeps the destructor from closing the handle a second time and makes IsLoaded() false.
        m_library = nullptr;
        return false;
    }
    return true;
}

HRESULT CPluginModule::Register() { return m_registerServer != nullptr ? m_registerServer() : E_UNEXPECTED; }

HRESULT CPluginModule::Unregister() { return m_unregisterServer != nullptr ? m_unregisterServer() : E_UNEXPECTED; }

// Without an entry point there is no module to hold objects, hence S_OK where the registration
// calls give E_UNEXPECTED.
HRESULT CPluginModule::CanUnloadNow() { return m_canUnloadNow != nullptr ? m_canUnloadNow() : S_OK; }

HRESULT CPluginModule::GetClassFactory(REFCLSID clsid, IClassFactory** factory) {
    if (factory == nullptr)
        return E_POINTER;
    *factory = nullptr;
    // The caller's pointer is already null here, so this failure leaves no stale factory behind.
    if (m_getClassObject == nullptr)
        return E_UNEXPECTED;
    return m_getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory));
}

std::string ClassIdText(REFCLSID clsid) {
    WCHAR wide[40] = {};
    const int written = StringFromGUID2(clsid, wide, 40);
    std::string text;
    // The returned count includes the terminating null: 39 for the 38 characters of an identifier,
    // so the loop stops one short. A count of 0 gives an empty text.
    for (int i = 0; i + 1 < written; ++i)
        text += static_cast<char>(wide[i]);
    return text;
}

std::string ResultText(HRESULT result) {
    char hex[16];
    Orvik::Core::FormatClassic(hex, sizeof hex, "0x%08X", static_cast<unsigned>(result));
    // A code outside the table keeps its value: 0x8ABCDEF0 would read "failure code 0x8ABCDEF0
    // (unknown to the host)", as FAILED tests the sign bit.
    if (const SResultCodeText* known = FindResultCodeText(result))
        return std::string(known->name) + " (" + known->meaning + ")";
    return std::string(FAILED(result) ? "failure code " : "success code ") + hex + " (unknown to the host)";
}

} // namespace SondrelHost
