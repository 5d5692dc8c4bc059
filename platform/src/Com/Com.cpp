// Identifiers and their text, task memory, and the process-wide table of class objects through
// which CoCreateInstance finds the classes served in this process.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"
#include "PlatformInternal.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Identifier text.

namespace {

// Converts GUIDs to and from their braced text, hands out task memory and keeps a list of class
// objects by class identifier. Both text directions go through a 16-byte array in printed order,
// so formatting and parsing share one table of digit offsets. CoCreateInstance gets its factory
// from CoGetClassObject, which searches the registered list first and then asks a loaded server
// module. A registration lasts until CoRevokeClassObject is given its cookie.
constexpr int GuidTextLength = 38; // braces, 32 digits, 4 dashes

// Digit offsets of the 16 bytes in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", in field order.
constexpr int ByteTextOffsets[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};

// Shifts take the high byte of each field first, so Data1 0x12345678 gives 12 34 56 78 on any
// machine. Copying the struct's memory would reverse the bytes within the first three fields on a
// little-endian one.
void GuidBytes(const GUID& guid, BYTE (&bytes)[16]) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(guid.Data1 >> (24 - 8 * i));
    bytes[4] = static_cast<BYTE>(guid.Data2 >> 8);
    bytes[5] = static_cast<BYTE>(guid.Data2);
    bytes[6] = static_cast<BYTE>(guid.Data3 >> 8);
    bytes[7] = static_cast<BYTE>(guid.Data3);
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = guid.Data4[i];
}

// Taking char32_t lets one function serve both character types; a negative char becomes a huge
// value and ends at -1.
int HexValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return -1;
}

// Accepts just the braced 38-character form, with hex digits of either case. The guid is written
// after all digits have been checked, so a failure leaves it as it was.
template <typename Char> bool ParseGuid(const Char* text, GUID& guid) {
    if (text == nullptr)
        return false;
    // The length is established before any fixed position is read: a shorter text stops the loop
    // at its zero, so the tests below cannot index past its end.
    for (int i = 0; i < GuidTextLength; ++i) {
        if (text[i] == 0)
            return false;
    }
    if (text[GuidTextLength] != 0 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return false;
    BYTE bytes[16];
    for (int i = 0; i < 16; ++i) {
        const int high = HexValue(static_cast<char32_t>(text[ByteTextOffsets[i]]));
        const int low = HexValue(static_cast<char32_t>(text[ByteTextOffsets[i] + 1]));
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<BYTE>(high * 16 + low);
    }
    guid.Data1 = (DWORD{bytes[0]} << 24) | (DWORD{bytes[1]} << 16) | (DWORD{bytes[2]} << 8) | bytes[3];
    guid.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = bytes[8 + i];
    return true;
}

} // namespace

namespace Platform::Internal {

void FormatGuid(const GUID& guid, char (&text)[GuidTextSize]) {
    static constexpr char digits[] = "0123456789ABCDEF";
    BYTE bytes[16];
    GuidBytes(guid, bytes);
    // The dashes at 9, 14, 19 and 24 are what remains of this fill once braces and digits are
    // written over it.
    for (int i = 0; i < GuidTextLength; ++i)
        text[i] = '-';
    text[0] = '{';
    text[37] = '}';
    text[GuidTextLength] = '\0';
    for (int i = 0; i < 16; ++i) {
        text[ByteTextOffsets[i]] = digits[bytes[i] >> 4];
        text[ByteTextOffsets[i] + 1] = digits[bytes[i] & 0xF];
    }
}

bool ParseGuid(const char* text, GUID& guid) { return ::ParseGuid(text, guid); }

} // namespace Platform::Internal

// A buffer that is too small gets nothing written and 0 back; otherwise the returned count
// includes the terminating zero.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int maxChars) {
    if (text == nullptr || maxChars < Platform::Internal::GuidTextSize)
        return 0;
    char narrow[Platform::Internal::GuidTextSize];
    Platform::Internal::FormatGuid(guid, narrow);
    for (int i = 0; i < Platform::Internal::GuidTextSize; ++i)
        text[i] = static_cast<WCHAR>(narrow[i]);
    return Platform::Internal::GuidTextSize;
}

// The text comes from CoTaskMemAlloc, so the caller owns it and frees it with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
    if (text == nullptr)
        return E_INVALIDARG;
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc(Platform::Internal::GuidTextSize * sizeof(OLECHAR)));
    if (*text == nullptr)
        return E_OUTOFMEMORY;
    StringFromGUID2(clsid, *text, Platform::Internal::GuidTextSize);
    return S_OK;
}

HRESULT StringFromIID(REFIID iid, LPOLESTR* text) { return StringFromCLSID(iid, text); }

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    if (clsid == nullptr)
        return E_INVALIDARG;
    // Null or malformed text leaves the null identifier behind, not a stale one. A program
    // identifier fails here too, since no registry lookup is made.
    if (!ParseGuid(text, *clsid)) {
        *clsid = GUID_NULL;
        return CO_E_CLASSSTRING;
    }
    return S_OK;
}

HRESULT IIDFromString(LPCOLESTR text, LPGUID iid) {
    if (iid == nullptr)
        return E_INVALIDARG;
    if (!ParseGuid(text, *iid)) {
        *iid = GUID_NULL;
        return E_INVALIDARG;
    }
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Task memory.

namespace {
std::atomic<int> failingAllocations{0};

// Takes one failure from the counter per call. The exchange fails if another thread changed the
// counter meanwhile and then reloads remaining, so a count of 2 fails exactly two allocations even
// when threads compete.
bool AllocationMustFail() {
    int remaining = failingAllocations.load();
    while (remaining > 0) {
        if (failingAllocations.compare_exchange_weak(remaining, remaining - 1))
            return true;
    }
    return false;
}
} // namespace

void Platform::Testing::FailNextTaskMemoryAllocations(int count) { failingAllocations = count < 0 ? 0 : count; }

LPVOID CoTaskMemAlloc(std::size_t bytes) {
    if (AllocationMustFail())
        return nullptr;
    // malloc(0) may return null, which callers would take for lack of memory.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

// On failure the old block stays valid and still belongs to the caller.
LPVOID CoTaskMemRealloc(LPVOID block, std::size_t bytes) {
    if (AllocationMustFail())
        return nullptr;
    return std::realloc(block, bytes == 0 ? 1 : bytes);
}

void CoTaskMemFree(LPVOID block) { std::free(block); }

// ---------------------------------------------------------------------------------------------
// Class objects.

HRESULT CoInitialize(LPVOID) { return S_OK; }
HRESULT CoInitializeEx(LPVOID, DWORD) { return S_OK; }
void CoUninitialize() {}

namespace {

struct SClassObject {
    DWORD cookie;
    CLSID clsid;
    IUnknown* object;
};

struct SClassObjectTable {
    std::mutex lock;
    std::vector<SClassObject> entries;
    DWORD nextCookie = 1;
};

SClassObjectTable& ClassObjects() {
    static SClassObjectTable* table = new SClassObjectTable; // lives until the process ends
    return *table;
}

// The registered class object of a class, with one reference for the caller, or null.
IUnknown* FindRegisteredClassObject(REFCLSID clsid) {
    SClassObjectTable& table = ClassObjects();
    std::lock_guard<std::mutex> guard(table.lock);
    // Entries are searched in order of registration, so with two for the same class the older one
    // answers until it is revoked.
    for (const SClassObject& entry : table.entries) {
        if (entry.clsid == clsid) {
            // Taken under the lock, so that a revoke on another thread cannot drop the last
            // reference before the caller has its own.
            entry.object->AddRef();
            return entry.object;
        }
    }
    return nullptr;
}

} // namespace

// The list holds its own reference until the cookie is revoked. Cookies count up from 1, and the
// context and flags arguments have no effect.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD, DWORD, LPDWORD cookie) {
    if (classObject == nullptr || cookie == nullptr)
        return E_INVALIDARG;
    SClassObjectTable& table = ClassObjects();
    std::lock_guard<std::mutex> guard(table.lock);
    classObject->AddRef();
    *cookie = table.nextCookie++;
    table.entries.push_back({*cookie, clsid, classObject});
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    // Carries the list's reference out of the locked block. A destructor that called back into the
    // list would otherwise wait on a mutex its own thread holds.
    IUnknown* revoked = nullptr;
    {
        SClassObjectTable& table = ClassObjects();
        std::lock_guard<std::mutex> guard(table.lock);
        for (auto it = table.entries.begin(); it != table.entries.end(); ++it) {
            if (it->cookie == cookie) {
                revoked = it->object;
                table.entries.erase(it);
                break;
            }
        }
    }
    if (revoked == nullptr)
        return E_INVALIDARG;
    revoked->Release(); // outside the table's lock: the object may go away here
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID riid, LPVOID* object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if ((context & CLSCTX_INPROC) == 0)
        return REGDB_E_CLASSNOTREG;
    if (IUnknown* registered = FindRegisteredClassObject(clsid)) {
        const HRESULT result = registered->QueryInterface(riid, object);
        registered->Release();
        return result;
    }
    return Platform::Internal::GetClassObjectOfLoadedServer(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // An aggregated object must first be asked for its own IUnknown, which the outer object keeps
    // to control it.
    if (outer != nullptr && !(riid == IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    IClassFactory* factory = nullptr;
    HRESULT result = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(result))
        return result;
    result = factory->CreateInstance(outer, riid, object);
    factory->Release();
    return result;
}
