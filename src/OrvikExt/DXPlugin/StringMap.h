// A name list handed to a soft-synth host: a title, a key range and names by key (patches, notes,
// controllers, RPNs, NRPNs), read by key or in key order.
#pragma once

#include "Orvik/Core/CharString.h"

#include "Platform/Win32.h"

#include <map>

namespace OrvikExt::DXPlugin {

// Filled by its instrument before it is handed out, then only read. The reference count is atomic
// and a live list keeps the module loaded (it counts among the process's live objects).
class CStringMap final : public Platform::TComObject<IMfxNameList2, IID_IMfxNameList2> {
public:
    // Reference count 0: the first owner takes a reference.
    CStringMap(const char* title, int keyRange);
    CStringMap(const CStringMap&) = delete;
    CStringMap& operator=(const CStringMap&) = delete;

    // IUnknown: IMfxNameList as well.
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;

    // IMfxNameList. Texts are copied as far as `size` allows (at most size − 1 characters) and
    // always end with NUL; nothing is copied for a size of 0 or less.
    STDMETHODIMP GetTitle(char* buffer, int size) override;
    STDMETHODIMP GetKeyRange(int* range) override;
    // E_INVALIDARG outside [0, key range); a key without a name gives the empty text.
    STDMETHODIMP GetName(int key, char* buffer, int size) override;
    STDMETHODIMP GetNamesCount(int* count) override;

    // IMfxNameList2. A position stands for the next key in order; null is the end.
    STDMETHODIMP GetFirstPosition(MFX_POSITION* position) override;
    // S_FALSE at the end; otherwise the key (when asked) and name (when a buffer is given), and
    // the position moves on.
    STDMETHODIMP GetNext(MFX_POSITION* position, int* key, char* buffer, int size) override;
    // S_FALSE when the key has no name.
    STDMETHODIMP FindName(int key, char* buffer, int size) override;

    // Sets the key's name; null stores the empty text.
    void AddName(int key, const char* name);

private:
    ~CStringMap() override;

    std::map<int, Orvik::Core::CCharString> m_names;
    Orvik::Core::CCharString m_title;
    int m_keyRange;
    CLiveObjectCount m_liveObject;
};

} // namespace OrvikExt::DXPlugin
