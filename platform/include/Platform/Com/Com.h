// The component object model as the plug-in and its hosts use it: result codes, identifiers and
// their text forms, IUnknown, class factories, task memory and in-process object creation.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Win32Types.h"

#include <atomic>
#include <new>
#include <utility>

// Interface methods use the platform's default calling convention on this target.
#define STDMETHODCALLTYPE
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define PURE = 0
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDAPI extern "C" HRESULT STDMETHODCALLTYPE
#define STDAPI_(type) extern "C" type STDMETHODCALLTYPE

// ---------------------------------------------------------------------------------------------
// Result codes: bit 31 marks a failure; success codes other than 0 carry extra information.

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }
constexpr HRESULT MAKE_HRESULT(unsigned severity, unsigned facility, unsigned code) {
    return static_cast<HRESULT>((severity << 31) | (facility << 16) | code);
}
// A system error code as a result code of the Win32 facility; 0 stays 0.
constexpr HRESULT HRESULT_FROM_WIN32(LONG error) {
    return error <= 0 ? static_cast<HRESULT>(error)
                      : static_cast<HRESULT>((static_cast<DWORD>(error) & 0xFFFFu) | 0x80070000u);
}
constexpr HRESULT ResultCode(DWORD value) { return static_cast<HRESULT>(value); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT NOERROR = 0;
constexpr HRESULT E_NOTIMPL = ResultCode(0x80004001);
constexpr HRESULT E_NOINTERFACE = ResultCode(0x80004002);
constexpr HRESULT E_POINTER = ResultCode(0x80004003);
constexpr HRESULT E_ABORT = ResultCode(0x80004004);
constexpr HRESULT E_FAIL = ResultCode(0x80004005);
constexpr HRESULT E_UNEXPECTED = ResultCode(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = ResultCode(0x80070005);
constexpr HRESULT E_HANDLE = ResultCode(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = ResultCode(0x8007000E);
constexpr HRESULT E_INVALIDARG = ResultCode(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = ResultCode(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = ResultCode(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = ResultCode(0x80040154);
constexpr HRESULT CO_E_CLASSSTRING = ResultCode(0x800401F3);
constexpr HRESULT SELFREG_E_CLASS = ResultCode(0x80040201);

// Runs `call` where a C++ exception must not pass, answering `outOfMemory` when it runs out of
// memory and `failure` for any other exception. The answers at each kind of boundary:
// - COM methods and exported entry points: E_OUTOFMEMORY, else E_FAIL (CallAtComBoundary); the
//   method leaves its object's state as it was before the failing step.
// - Thread start routines: the thread ends with the exit code E_OUTOFMEMORY, else E_FAIL (as a
//   DWORD), which GetExitCodeThread reports; the process goes on.
// - Window and timer procedures: the message answers 0, as a message nobody handled; the message
//   loop goes on.
template <typename TResult, typename TCall>
TResult CallAtBoundary(TCall&& call, TResult outOfMemory, TResult failure) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (...) {
        return failure;
    }
}

// Runs `call` (returning an HRESULT) at a COM method or an exported entry point.
template <typename TCall> HRESULT CallAtComBoundary(TCall&& call) noexcept {
    return CallAtBoundary<HRESULT>(std::forward<TCall>(call), E_OUTOFMEMORY, E_FAIL);
}

// ---------------------------------------------------------------------------------------------
// Identifiers.

typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef GUID* LPGUID;
typedef CLSID* LPCLSID;
typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return true;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
constexpr bool InlineIsEqualGUID(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
constexpr bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

// The registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal: 38
// characters, 39 with the NUL. Returns the characters written with the NUL, 0 when `maxChars`
// is too small (nothing written then).
int StringFromGUID2(REFGUID guid, LPOLESTR text, int maxChars);
// The same text in task memory that the caller frees with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);
// Parses the registry form (braces required, either case); CO_E_CLASSSTRING / E_INVALIDARG for
// any other text, the identifier then being GUID_NULL.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, LPGUID iid);

// ---------------------------------------------------------------------------------------------
// Base interfaces.

struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;

protected:
    ~IUnknown() = default; // objects go away through Release, never through delete
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : public IUnknown {
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** object) PURE;
    STDMETHOD(LockServer)(BOOL lock) PURE;

protected:
    ~IClassFactory() = default;
};

struct IPersist : public IUnknown {
    STDMETHOD(GetClassID)(CLSID* clsid) PURE;

protected:
    ~IPersist() = default;
};

// Late-bound automation: declared so that interfaces derived from it keep their method slots;
// the argument records are never built here.
struct ITypeInfo;
struct DISPPARAMS;
struct VARIANT;
struct EXCEPINFO;
typedef LONG DISPID;
typedef DWORD LCID;
struct IDispatch : public IUnknown {
    STDMETHOD(GetTypeInfoCount)(UINT* count) PURE;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** typeInfo) PURE;
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) PURE;
    STDMETHOD(Invoke)
    (DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
     UINT* argumentError) PURE;

protected:
    ~IDispatch() = default;
};

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// ---------------------------------------------------------------------------------------------
// Task memory: blocks handed across interfaces, freed by whoever receives them.

LPVOID CoTaskMemAlloc(std::size_t bytes); // null when out of memory; 0 bytes gives a valid block
LPVOID CoTaskMemRealloc(LPVOID block, std::size_t bytes);
void CoTaskMemFree(LPVOID block); // null is allowed

// ---------------------------------------------------------------------------------------------
// Objects of classes served in this process.

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
constexpr DWORD REGCLS_SINGLEUSE = 0;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;
constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// Nothing to set up per thread here; kept so that hosts written for the platform run unchanged.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
void CoUninitialize();

// Makes a class object known to this process until revoked (it is held with one reference).
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD flags, LPDWORD cookie);
HRESULT CoRevokeClassObject(DWORD cookie);

// Finds the class object of a class served in this process: first the class objects registered
// above, then the in-process server that HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names,
// when that module is already loaded (its DllGetClassObject is asked). No module is loaded
// here; anything else is REGDB_E_CLASSNOTREG.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID riid, LPVOID* object);
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* object);

namespace Platform {

// A reference-counted object with one interface besides IUnknown; it deletes itself when its
// count returns to 0. Its count starts at 0: the creator takes the first reference.
template <typename Interface, const IID& InterfaceId> class TComObject : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == InterfaceId) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG remaining = --m_references;
        if (remaining == 0)
            delete this;
        return remaining;
    }

protected:
    virtual ~TComObject() = default;

private:
    std::atomic<ULONG> m_references{0};
};

} // namespace Platform
