// The one instrument the plug-in shows a soft-synth host: "Default", with one bank and minimal
// name lists of patches, notes, controllers, RPNs and NRPNs, each built on first request.
#pragma once

#include "OrvikExt/DXPlugin/StringMap.h"

#include "Orvik/Core/CharString.h"

#include "Platform/Win32.h"

#include <initializer_list>
#include <map>
#include <utility>

namespace OrvikExt::DXPlugin {

// Every method takes the instrument's lock. The reference count is atomic and a live instrument
// keeps the module loaded (it counts among the process's live objects). Lists handed out stay
// valid as long as their holder keeps its reference.
class CInstrument : public Platform::TComObject<IMfxInstrument, IID_IMfxInstrument> {
public:
    // Reference count 0: the filter takes the first reference.
    CInstrument();
    CInstrument(const CInstrument&) = delete;
    CInstrument& operator=(const CInstrument&) = delete;

    // IMfxInstrument. Banks −1 to 16383 and patches −1 to 127 are in range.
    // E_POINTER for a null buffer or one too small for the name and its NUL.
    STDMETHODIMP GetName(char* buffer, int size) override;
    // Bank 0 alone, in task memory.
    STDMETHODIMP GetBankList(int** banks, int* count) override;
    // S_FALSE: no drum patches.
    STDMETHODIMP IsDrumPatch(int bank, int patch) override;
    STDMETHODIMP IsPatchValid(int bank, int patch) override;
    STDMETHODIMP GetPatchNames(int bank, IMfxNameList** list) override;
    // Only the bank is range-checked; the (empty) list comes with S_FALSE.
    STDMETHODIMP GetNoteNames(int bank, int patch, IMfxNameList** list) override;
    STDMETHODIMP GetControllerNames(IMfxNameList** list) override;
    STDMETHODIMP GetRpnNames(IMfxNameList** list) override;
    STDMETHODIMP GetNrpnNames(IMfxNameList** list) override;

protected:
    ~CInstrument() override;

    // Each creates its list once and keeps one reference to it; E_OUTOFMEMORY when it cannot.
    // Called with the lock held.
    virtual HRESULT BuildPatchNames(int bank);
    virtual HRESULT BuildNoteNames(int bank, int patch);
    // Writes its two names again when the list exists.
    virtual HRESULT BuildControllerNames();
    virtual HRESULT BuildRpnNames();
    virtual HRESULT BuildNrpnNames();

private:
    // The list titled with the instrument's name and `suffix`, or null when out of memory.
    CStringMap* NewList(const char* suffix, int keyRange) const;
    // Names `list` (null: out of memory) and keeps it under `key`; released again when that fails.
    static HRESULT KeepList(std::map<int, CStringMap*>& lists, int key, CStringMap* list,
                            std::initializer_list<std::pair<int, const char*>> names);
    // Builds one of the three single lists under the lock and hands it out.
    HRESULT GetSingleList(HRESULT (CInstrument::*build)(), CStringMap* CInstrument::*list, IMfxNameList** result);
    // Hands `list` out with a new reference: `found` when it exists, else E_FAIL.
    static HRESULT HandOut(CStringMap* list, IMfxNameList** result, HRESULT found);

    CCritSec m_lock;
    Orvik::Core::CCharString m_name;
    CStringMap* m_controllerNames = nullptr; // one reference each
    CStringMap* m_rpnNames = nullptr;
    CStringMap* m_nrpnNames = nullptr;
    std::map<int, CStringMap*> m_patchNames; // by bank
    std::map<int, CStringMap*> m_noteNames;  // by bank × 65536 + (patch & 0xFFFF)
    CLiveObjectCount m_liveObject;
};

} // namespace OrvikExt::DXPlugin
