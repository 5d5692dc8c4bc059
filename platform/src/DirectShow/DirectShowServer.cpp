// Class factories over a module's templates, unload accounting and the registration of servers
// and filters.
#include "PlatformInternal.h"

#include <new>
#include <string>
#include <vector>

namespace {
// Both counts are atomic because COM may call into the module from several threads. LockServer
// changes the first, the constructor and destructor of CClassFactory the second, and
// AMovieDllCanUnloadNow reads both.
std::atomic<LONG> serverLocks{0};
std::atomic<LONG> liveFactories{0};
} // namespace

// The factory keeps a pointer into the module's template table, so the table has to outlive every
// factory made from it.
CClassFactory::CClassFactory(const CFactoryTemplate* classTemplate) : m_template(classTemplate) { ++liveFactories; }

CClassFactory::~CClassFactory() { --liveFactories; }

STDMETHODIMP CClassFactory::CreateInstance(LPUNKNOWN outer, REFIID riid, void** object) {
    return CallAtComBoundary([&] { return CreateInstanceOf(outer, riid, object); });
}

// Creates the object through the template's function, holds it with a temporary reference while
// the interface is queried, and then lets go. What remains is the caller's reference, or nothing
// if the query failed.
HRESULT CClassFactory::CreateInstanceOf(LPUNKNOWN outer, REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // COM allows aggregation just with a request for IUnknown, because the outer object must
    // receive the inner object's own, non-delegating IUnknown.
    if (outer != nullptr && !(riid == IID_IUnknown))
        return E_NOINTERFACE;
    HRESULT result = S_OK;
    CUnknown* created = m_template->CreateInstance(outer, &result);
    // The creating function may return null without setting an error; that is reported as lack of
    // memory, so that a null object is never paired with a success code.
    if (created == nullptr)
        return FAILED(result) ? result : E_OUTOFMEMORY;
    // A new object starts without references. This one keeps it alive during the query and lets
    // the matching release delete it on either failure path.
    created->NonDelegatingAddRef();
    if (FAILED(result)) {
        created->NonDelegatingRelease(); // deletes it
        return result;
    }
    // The non-delegating query makes an aggregated object answer for itself; the ordinary one
    // would ask the outer object.
    result = created->NonDelegatingQueryInterface(riid, object);
    created->NonDelegatingRelease();
    return result;
}

// Locks are counted, not switched: after two calls with TRUE, two calls with FALSE are needed
// before IsLocked reports FALSE.
STDMETHODIMP CClassFactory::LockServer(BOOL lock) {
    if (lock)
        ++serverLocks;
    else
        --serverLocks;
    return NOERROR;
}

BOOL CClassFactory::IsLocked() { return serverLocks.load() > 0 ? TRUE : FALSE; }

HRESULT AMovieDllGetClassObject(const CFactoryTemplate* templates, int count, REFCLSID clsid, REFIID riid,
                                void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (!(riid == IID_IUnknown) && !(riid == IID_IClassFactory))
        return E_NOINTERFACE;
    // The first template with a matching class ID wins, so a later duplicate in the table is never
    // reached.
    for (int i = 0; i < count; ++i) {
        if (!templates[i].IsClassID(clsid))
            continue;
        auto* factory = new (std::nothrow) CClassFactory(&templates[i]);
        if (factory == nullptr)
            return E_OUTOFMEMORY;
        // The check of riid above lets one pointer serve both permitted requests, since
        // IClassFactory derives from IUnknown.
        return GetInterface(factory, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// A single remaining lock, object or factory is enough to keep the module loaded, because its code
// could still be called.
HRESULT AMovieDllCanUnloadNow() {
    return CClassFactory::IsLocked() || CUnknown::ObjectsActive() > 0 || liveFactories.load() > 0 ? S_FALSE : S_OK;
}

// The same optional function of a template runs on loading and on unloading; it tells the two
// apart by the `loading` argument.
void AMovieDllEntryPoint(const CFactoryTemplate* templates, int count, BOOL loading) {
    for (int i = 0; i < count; ++i) {
        if (templates[i].m_lpfnInit != nullptr)
            templates[i].m_lpfnInit(loading, templates[i].m_ClsID);
    }
}

// ---------------------------------------------------------------------------------------------
// Registration.

namespace {

std::string ClsidText(const CLSID& clsid) {
    char text[Platform::Internal::GuidTextSize];
    Platform::Internal::FormatGuid(clsid, text);
    return text;
}

// A key's values and sub-keys are written through one open handle.
class CKeyWriter {
public:
    // Creates the key with any missing parents, or opens it if it exists. An error here or in a
    // later write is kept, and the setters then do nothing, so callers can write several values
    // and check Error() once at the end.
    explicit CKeyWriter(const std::string& path) {
        m_error = RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &m_key, nullptr);
    }
    ~CKeyWriter() {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    CKeyWriter(const CKeyWriter&) = delete;
    CKeyWriter& operator=(const CKeyWriter&) = delete;

    // A null name sets the key's default value. The size includes the terminating zero, as REG_SZ
    // data requires: "Both" is stored as 5 bytes.
    void SetText(const char* name, const std::string& text) {
        if (m_error == ERROR_SUCCESS)
            m_error = RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>(text.size() + 1));
    }
    void SetNumber(const char* name, DWORD number) {
        if (m_error == ERROR_SUCCESS)
            m_error = RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    LONG Error() const { return m_error; }

private:
    HKEY m_key = nullptr;
    // The first error that occurred, or ERROR_SUCCESS. Once it holds an error, no later write
    // replaces it.
    LONG m_error;
};

// A key that is not there, or went while it was being worked on (another process deleted it).
bool IsGone(LONG error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_KEY_DELETED; }

// Deletes a key with everything below it, leaf first; a key that is missing, or that goes
// meanwhile, is no error.
LONG DeleteKeyTree(const std::string& path) {
    HKEY key = nullptr;
    LONG error = RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (IsGone(error))
        return ERROR_SUCCESS;
    if (error != ERROR_SUCCESS)
        return error;
    // Index 0 is asked for on every pass, because each pass deletes that sub-key and the next one
    // moves into its place. A rising index would skip keys.
    for (;;) {
        char name[256];
        DWORD chars = sizeof name;
        error = RegEnumKeyExA(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (error != ERROR_SUCCESS)
            break;
        // Sub-keys must go first, since RegDeleteKeyA refuses a key that still has some. For a
        // class key with Pins\Out the order is Out, then Pins, then the class key.
        error = DeleteKeyTree(path + "\\" + name);
        if (error != ERROR_SUCCESS) {
            RegCloseKey(key);
            return error;
        }
    }
    // The handle is closed before the deletion, because a key that is still open is merely marked
    // as deleted.
    RegCloseKey(key);
    // Running out of sub-keys is the normal end of the loop, and a key that vanished meanwhile is
    // accepted too. Other errors stop here and leave the key in place.
    if (error != ERROR_NO_MORE_ITEMS && !IsGone(error))
        return error;
    error = RegDeleteKeyA(HKEY_CLASSES_ROOT, path.c_str());
    return IsGone(error) ? ERROR_SUCCESS : error;
}

HRESULT ResultOf(LONG error) { return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error); }

HRESULT RegisterServer(const CFactoryTemplate& classTemplate, const std::string& modulePath) {
    const std::string classKey = "CLSID\\" + ClsidText(*classTemplate.m_ClsID);
    {
        // The inner scope closes this key before the InprocServer32 key below it is written.
        CKeyWriter key(classKey);
        key.SetText(nullptr, Platform::Internal::ToUtf8(classTemplate.m_Name));
        if (key.Error() != ERROR_SUCCESS)
            return ResultOf(key.Error());
    }
    CKeyWriter server(classKey + "\\InprocServer32");
    server.SetText(nullptr, modulePath);
    // "Both" tells COM that the objects may be created directly in single-threaded as well as
    // multithreaded apartments.
    server.SetText("ThreadingModel", "Both");
    return ResultOf(server.Error());
}

// The filter's keys, from its setup record, written or removed.
HRESULT SetupFilter(const AMOVIESETUP_FILTER* setup, BOOL registerFilter) {
    const std::string clsid = ClsidText(*setup->clsID);
    const std::string classKey = "CLSID\\" + clsid;
    // Removal takes the Filter entry, the pins and the Merit value, but leaves the class key,
    // which also holds the server's entries. RegisterServers deletes that one afterwards.
    if (!registerFilter) {
        LONG error = DeleteKeyTree("Filter\\" + clsid);
        if (error == ERROR_SUCCESS)
            error = DeleteKeyTree(classKey + "\\Pins");
        if (error == ERROR_SUCCESS) {
            HKEY key = nullptr;
            // A class key or Merit value that is already absent does not turn the removal into a
            // failure.
            if (RegOpenKeyExA(HKEY_CLASSES_ROOT, classKey.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
                RegDeleteValueA(key, "Merit");
                RegCloseKey(key);
            }
        }
        return ResultOf(error);
    }
    {
        CKeyWriter filter("Filter\\" + clsid);
        filter.SetText(nullptr, Platform::Internal::ToUtf8(setup->strName));
        if (filter.Error() != ERROR_SUCCESS)
            return ResultOf(filter.Error());
    }
    {
        CKeyWriter classEntry(classKey);
        classEntry.SetNumber("Merit", setup->dwMerit);
        if (classEntry.Error() != ERROR_SUCCESS)
            return ResultOf(classEntry.Error());
    }
    // Without this, a pin renamed from "In" to "Input" would be listed under both names.
    const LONG cleared = DeleteKeyTree(classKey + "\\Pins"); // pins of an older registration
    if (cleared != ERROR_SUCCESS)
        return ResultOf(cleared);
    for (UINT p = 0; p < setup->nPins; ++p) {
        const AMOVIESETUP_PIN& pin = setup->lpPin[p];
        // Pins are told apart by name alone. Two pins with the same name would share one key, and
        // the later one's values would replace the earlier one's.
        const std::string pinKey = classKey + "\\Pins\\" + Platform::Internal::ToUtf8(pin.strName);
        {
            CKeyWriter entry(pinKey);
            entry.SetNumber("Direction", pin.bOutput ? 1 : 0);
            entry.SetNumber("IsRendered", pin.bRendered ? 1 : 0);
            entry.SetNumber("AllowedZero", pin.bZero ? 1 : 0);
            entry.SetNumber("AllowedMany", pin.bMany ? 1 : 0);
            entry.SetText("ConnectsToFilter",
                          ClsidText(pin.clsConnectsToFilter != nullptr ? *pin.clsConnectsToFilter : GUID_NULL));
            entry.SetText("ConnectsToPin", Platform::Internal::ToUtf8(pin.strConnectsToPin));
            if (entry.Error() != ERROR_SUCCESS)
                return ResultOf(entry.Error());
        }
        for (UINT t = 0; t < pin.nMediaTypes; ++t) {
            const AMOVIESETUP_MEDIATYPE& type = pin.lpMediaType[t];
            const std::string typeKey = pinKey + "\\Types\\" +
                                        ClsidText(type.clsMajorType != nullptr ? *type.clsMajorType : GUID_NULL) +
                                        "\\" + ClsidText(type.clsMinorType != nullptr ? *type.clsMinorType : GUID_NULL);
            // The media type is held entirely in the path, as Types\major\minor, with GUID_NULL
            // for a part that is not given. Creating the key is therefore all that is needed.
            CKeyWriter entry(typeKey);
            if (entry.Error() != ERROR_SUCCESS)
                return ResultOf(entry.Error());
        }
    }
    return S_OK;
}

HRESULT RegisterServers(const CFactoryTemplate* templates, int count, BOOL registerServer) {
    // The template table lies inside the module being registered, so its address leads to that
    // module's path. An empty table has no address to ask about and needs no path.
    const std::string modulePath = count > 0 ? Platform::Internal::ModulePathOfAddress(templates) : std::string();
    if (registerServer && count > 0 && modulePath.empty())
        return E_FAIL;
    for (int i = 0; i < count; ++i) {
        const CFactoryTemplate& classTemplate = templates[i];
        if (classTemplate.m_ClsID == nullptr)
            continue;
        HRESULT result = S_OK;
        // Registering writes the server's keys first and then the filter's. Removing goes the
        // other way round, because the Filter entry lies outside the class key and would survive
        // the deletion of that tree.
        if (registerServer) {
            result = RegisterServer(classTemplate, modulePath);
            // This opens a second CRegistryTransaction while the one from AMovieDllRegisterServer2
            // is still open, so that class has to support nesting.
            if (SUCCEEDED(result) && classTemplate.m_pAMovieSetup_Filter != nullptr)
                result = AMovieSetupRegisterFilter(classTemplate.m_pAMovieSetup_Filter, TRUE);
        } else {
            if (classTemplate.m_pAMovieSetup_Filter != nullptr)
                result = AMovieSetupRegisterFilter(classTemplate.m_pAMovieSetup_Filter, FALSE);
            if (SUCCEEDED(result))
                result = ResultOf(DeleteKeyTree("CLSID\\" + ClsidText(*classTemplate.m_ClsID)));
        }
        if (FAILED(result))
            return result == HRESULT_FROM_WIN32(ERROR_SUCCESS) ? SELFREG_E_CLASS : result;
    }
    return S_OK;
}

} // namespace

// Each of these is one registry transaction, so that processes registering the same filter at
// once never see (or delete) each other's half-written keys, and a failed one changes nothing.
HRESULT AMovieSetupRegisterFilter(const AMOVIESETUP_FILTER* setup, BOOL registerFilter) {
    // SetupFilter dereferences both pointers without a check of its own.
    if (setup == nullptr || setup->clsID == nullptr)
        return E_INVALIDARG;
    Platform::CRegistryTransaction transaction;
    return transaction.Complete(SetupFilter(setup, registerFilter));
}

HRESULT AMovieDllRegisterServer2(const CFactoryTemplate* templates, int count, BOOL registerServer) {
    // A null table is accepted together with a count of zero; nothing is registered then and the
    // result is S_OK.
    if (templates == nullptr && count > 0)
        return E_POINTER;
    Platform::CRegistryTransaction transaction;
    return transaction.Complete(RegisterServers(templates, count, registerServer));
}
