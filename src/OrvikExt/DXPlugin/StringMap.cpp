// A name list handed to a soft-synth host.
#include "OrvikExt/DXPlugin/StringMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace OrvikExt::DXPlugin {

namespace {

// At most size − 1 characters and a NUL; nothing for a size of 0 or less.
void CopyCut(const char* text, char* buffer, int size) {
    if (size <= 0)
        return;
    // One byte is kept for the NUL: "Piano" into a buffer of 5 becomes "Pian".
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// Adding 1 to a 32-bit key can need a 33rd bit; in a 32-bit position, key -1 would wrap to null
// and read as the end.
static_assert(sizeof(std::uintptr_t) > sizeof(std::uint32_t), "a position holds any key and null");

// Positions carry the next key, so a stale or foreign position can never point outside the list.
MFX_POSITION ToPosition(int key) {
    // Key 0 becomes position 1, and key -1 becomes 0x100000000, so neither is null.
    return reinterpret_cast<MFX_POSITION>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(key)) + 1u);
}

int FromPosition(MFX_POSITION position) {
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(position) - 1u));
}

} // namespace

CStringMap::CStringMap(const char* title, int keyRange) : m_title(title), m_keyRange(keyRange) {}

CStringMap::~CStringMap() = default;

STDMETHODIMP CStringMap::QueryInterface(REFIID riid, void** object) {
    // The base template is given just the IMfxNameList2 id, so a request for IMfxNameList is
    // answered under that id.
    return TComObject::QueryInterface(riid == IID_IMfxNameList ? IID_IMfxNameList2 : riid, object);
}

STDMETHODIMP CStringMap::GetTitle(char* buffer, int size) {
    if (buffer == nullptr)
        return E_POINTER;
    CopyCut(m_title.GetText(), buffer, size);
    return S_OK;
}

STDMETHODIMP CStringMap::GetKeyRange(int* range) {
    if (range == nullptr)
        return E_POINTER;
    *range = m_keyRange;
    return S_OK;
}

STDMETHODIMP CStringMap::GetName(int key, char* buffer, int size) {
    if (buffer == nullptr && size > 0)
        return E_POINTER;
    if (key < 0 || key >= m_keyRange)
        return E_INVALIDARG;
    if (buffer != nullptr) {
        const auto found = m_names.find(key);
        // A gap inside the range succeeds with an empty text, where FindName returns S_FALSE.
        CopyCut(found != m_names.end() ? found->second.GetText() : "", buffer, size);
    }
    return S_OK;
}

STDMETHODIMP CStringMap::GetNamesCount(int* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = static_cast<int>(m_names.size());
    return S_OK;
}

STDMETHODIMP CStringMap::GetFirstPosition(MFX_POSITION* position) {
    if (position == nullptr)
        return E_POINTER;
    *position = m_names.empty() ? nullptr : ToPosition(m_names.begin()->first);
    return S_OK;
}

STDMETHODIMP CStringMap::GetNext(MFX_POSITION* position, int* key, char* buffer, int size) {
    if (position == nullptr || (buffer == nullptr && size > 0))
        return E_POINTER;
    if (*position == nullptr)
        return S_FALSE;
    // lower_bound accepts a position whose key has no entry and goes on with the next larger one:
    // with keys 3 and 7, a position for 5 yields 7.
    auto current = m_names.lower_bound(FromPosition(*position));
    if (current == m_names.end()) {
        *position = nullptr;
        return S_FALSE;
    }
    if (key != nullptr)
        *key = current->first;
    if (buffer != nullptr)
        CopyCut(current->second.GetText(), buffer, size);
    // After the last entry the position becomes null while this call still returns S_OK; the
    // following call reports S_FALSE.
    const auto next = std::next(current);
    *position = next != m_names.end() ? ToPosition(next->first) : nullptr;
    return S_OK;
}

STDMETHODIMP CStringMap::FindName(int key, char* buffer, int size) {
    if (buffer == nullptr && size > 0)
        return E_POINTER;
    // The key range is not checked here, so a name stored outside it is found, although GetName
    // refuses that key.
    const auto found = m_names.find(key);
    if (found == m_names.end())
        return S_FALSE;
    if (buffer != nullptr)
        CopyCut(found->second.GetText(), buffer, size);
    return S_OK;
}

// A repeated key replaces the earlier name. An empty text still makes an entry, which
// GetNamesCount counts and GetNext visits.
void CStringMap::AddName(int key, const char* name) { m_names[key].AssignText(name != nullptr ? name : ""); }

} // namespace OrvikExt::DXPlugin
