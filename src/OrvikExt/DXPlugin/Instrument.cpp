// The soft synth's instrument "Default" and its name lists.
#include "OrvikExt/DXPlugin/Instrument.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace OrvikExt::DXPlugin {

namespace {

// Answers a host's questions about the instrument and builds its name lists on demand. A list
// getter takes the lock, checks its arguments and calls a build method that creates the list only
// if it is missing, then hands the stored list out with a further reference. The maps and the
// three list pointers are the shared state; each stored list carries one reference of the
// instrument's own, given back in the destructor.
constexpr int kKeyRange = 128;
constexpr int kParameterNumberRange = 16383;
constexpr std::uint32_t kBanks = 16384;
constexpr std::uint32_t kPatches = 128;

// Banks −1 to 16383 and patches −1 to 127, counted as unsigned after adding 1.
bool IsBankInRange(int bank) { return static_cast<std::uint32_t>(bank) + 1u <= kBanks; }
// One comparison covers both ends: −1 becomes 0 and 127 becomes 128, which pass, while −2 wraps to
// 4294967295 and fails.
bool IsPatchInRange(int patch) { return static_cast<std::uint32_t>(patch) + 1u <= kPatches; }

// Bank 1, patch 5 gives 65541. The mask keeps a negative patch out of the bank's part: bank 0,
// patch −1 gives 65535. Patches equal in their low 16 bits share a key. The largest bank, 16383,
// still fits an int.
int NoteNamesKey(int bank, int patch) { return bank * 65536 + (patch & 0xFFFF); }

} // namespace

CInstrument::CInstrument() : m_name("Default") {}

// The single lists may never have been requested, so they are checked for null; the maps hold no
// null, because KeepList refuses one.
CInstrument::~CInstrument() {
    for (CStringMap* list : {m_controllerNames, m_rpnNames, m_nrpnNames}) {
        if (list != nullptr)
            list->Release();
    }
    for (auto& entry : m_patchNames)
        entry.second->Release();
    for (auto& entry : m_noteNames)
        entry.second->Release();
}

STDMETHODIMP CInstrument::GetName(char* buffer, int size) {
    const CAutoLock lock(&m_lock);
    const auto needed = static_cast<int>(std::strlen(m_name.GetText())) + 1;
    // "Default" needs 8 bytes with its NUL; a negative size fails here too.
    if (buffer == nullptr || size < needed)
        return E_POINTER;
    std::memcpy(buffer, m_name.GetText(), static_cast<std::size_t>(needed));
    return S_OK;
}

STDMETHODIMP CInstrument::GetBankList(int** banks, int* count) {
    const CAutoLock lock(&m_lock);
    if (banks == nullptr || count == nullptr)
        return E_POINTER;
    auto* list = static_cast<int*>(CoTaskMemAlloc(sizeof(int)));
    if (list == nullptr)
        return E_OUTOFMEMORY;
    // The outputs are written only after the allocation succeeded; the caller frees the array with
    // CoTaskMemFree.
    list[0] = 0;
    *banks = list;
    *count = 1;
    return S_OK;
}

STDMETHODIMP CInstrument::IsDrumPatch(int bank, int patch) {
    const CAutoLock lock(&m_lock);
    return IsBankInRange(bank) && IsPatchInRange(patch) ? S_FALSE : E_INVALIDARG;
}

STDMETHODIMP CInstrument::IsPatchValid(int bank, int patch) {
    const CAutoLock lock(&m_lock);
    return IsBankInRange(bank) && IsPatchInRange(patch) ? S_OK : E_INVALIDARG;
}

// Callers hold the lock and have already checked `result` for null.
HRESULT CInstrument::HandOut(CStringMap* list, IMfxNameList** result, HRESULT found) {
    if (list == nullptr)
        return E_FAIL;
    list->AddRef();
    *result = list;
    return found;
}

STDMETHODIMP CInstrument::GetPatchNames(int bank, IMfxNameList** list) {
    const CAutoLock lock(&m_lock);
    if (!IsBankInRange(bank))
        return E_INVALIDARG;
    if (list == nullptr)
        return E_POINTER;
    const HRESULT built = BuildPatchNames(bank);
    if (FAILED(built))
        return built;
    // The build method reports only a status, so the list is looked up again; an override that
    // succeeds without storing one leads to E_FAIL.
    const auto found = m_patchNames.find(bank);
    return HandOut(found != m_patchNames.end() ? found->second : nullptr, list, S_OK);
}

STDMETHODIMP CInstrument::GetNoteNames(int bank, int patch, IMfxNameList** list) {
    const CAutoLock lock(&m_lock);
    if (!IsBankInRange(bank))
        return E_INVALIDARG;
    if (list == nullptr)
        return E_POINTER;
    const HRESULT built = BuildNoteNames(bank, patch);
    if (FAILED(built))
        return built;
    const auto found = m_noteNames.find(NoteNamesKey(bank, patch));
    return HandOut(found != m_noteNames.end() ? found->second : nullptr, list, S_FALSE);
}

HRESULT CInstrument::GetSingleList(HRESULT (CInstrument::*build)(), CStringMap* CInstrument::*list,
                                   IMfxNameList** result) {
    const CAutoLock lock(&m_lock);
    if (result == nullptr)
        return E_POINTER;
    // The call through the member pointer is still virtual, so an override of the build method
    // runs.
    const HRESULT built = (this->*build)();
    return FAILED(built) ? built : HandOut(this->*list, result, S_OK);
}

STDMETHODIMP CInstrument::GetControllerNames(IMfxNameList** list) {
    return GetSingleList(&CInstrument::BuildControllerNames, &CInstrument::m_controllerNames, list);
}

STDMETHODIMP CInstrument::GetRpnNames(IMfxNameList** list) {
    return GetSingleList(&CInstrument::BuildRpnNames, &CInstrument::m_rpnNames, list);
}

STDMETHODIMP CInstrument::GetNrpnNames(IMfxNameList** list) {
    return GetSingleList(&CInstrument::BuildNrpnNames, &CInstrument::m_nrpnNames, list);
}

CStringMap* CInstrument::NewList(const char* suffix, int keyRange) const {
    try {
        const std::string title = std::string(m_name.GetText()) + suffix;
        auto* list = new CStringMap(title.c_str(), keyRange);
        // This is the reference the instrument keeps; HandOut adds another for the host.
        list->AddRef();
        return list;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// `key` must be new to `lists`, which both callers check first: emplace would leave an existing
// entry in place, and nobody would then release the new list.
HRESULT CInstrument::KeepList(std::map<int, CStringMap*>& lists, int key, CStringMap* list,
                              std::initializer_list<std::pair<int, const char*>> names) {
    if (list == nullptr)
        return E_OUTOFMEMORY;
    try {
        for (const auto& [nameKey, name] : names)
            list->AddName(nameKey, name);
        // Storing comes last, so a list released in the handler below is never one the map still
        // points to.
        lists.emplace(key, list);
        return S_OK;
    } catch (const std::bad_alloc&) {
        list->Release();
        return E_OUTOFMEMORY;
    }
}

HRESULT CInstrument::BuildPatchNames(int bank) {
    if (m_patchNames.count(bank) != 0)
        return S_OK;
    return KeepList(m_patchNames, bank, NewList(" Patches", kKeyRange), {{0, "Sine"}, {1, "Square"}, {2, "Saw-Tooth"}});
}

HRESULT CInstrument::BuildNoteNames(int bank, int patch) {
    const int key = NoteNamesKey(bank, patch);
    if (m_noteNames.count(key) != 0)
        return S_OK;
    return KeepList(m_noteNames, key, NewList(" Notes", kKeyRange), {});
}

HRESULT CInstrument::BuildControllerNames() {
    if (m_controllerNames == nullptr) {
        m_controllerNames = NewList(" Controllers", kKeyRange);
        if (m_controllerNames == nullptr)
            return E_OUTOFMEMORY;
    }
    // The list is stored before it is named, so running out of memory here can leave it
    // incomplete; naming it on each request lets a later one finish the job.
    try {
        m_controllerNames->AddName(7, "Volume");
        m_controllerNames->AddName(10, "Pan");
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CInstrument::BuildRpnNames() {
    if (m_rpnNames == nullptr)
        m_rpnNames = NewList(" RPNs", kParameterNumberRange);
    // No names are added, so the host gets an empty list with S_OK, whereas the empty note list
    // comes with S_FALSE.
    return m_rpnNames != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CInstrument::BuildNrpnNames() {
    if (m_nrpnNames == nullptr)
        m_nrpnNames = NewList(" NRPNs", kParameterNumberRange);
    return m_nrpnNames != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace OrvikExt::DXPlugin
