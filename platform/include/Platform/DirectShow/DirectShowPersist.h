// Persistence of a filter into a host's stream: a 12-character UTF-16 version block (the version
// printed with "%011d " — eleven digits with leading zeros and a space, no terminator), followed
// by what the derived class writes. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/DirectShow/DirectShowBase.h"

// Writes `value` as the 12-character version block (24 bytes).
HRESULT WriteInt(IStream* stream, int value);
// Reads a 12-character version block; `result` is VFW_E_INVALID_FILE_FORMAT for a short or
// malformed block (0 is returned then), or the stream's read error.
int ReadInt(IStream* stream, HRESULT& result);

// The IPersistStream part of a filter. The IUnknown and GetClassID methods come from the filter
// that derives from it.
class CPersistStream : public IPersistStream {
public:
    CPersistStream(IUnknown* owner, HRESULT* result);
    virtual ~CPersistStream() = default;

    // S_OK while dirty, else S_FALSE.
    STDMETHODIMP IsDirty() override;
    // Reads the version block (kept as the loaded version), then ReadFromStream.
    STDMETHODIMP Load(IStream* stream) override;
    // Writes GetSoftwareVersion's block, then WriteToStream; clears the dirty flag when asked to
    // and the save succeeded, and leaves it as it was otherwise.
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    // SizeMax plus the 24 bytes of the version block.
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

    HRESULT SetDirty(BOOL dirty);

    virtual HRESULT WriteToStream(IStream* stream);
    virtual HRESULT ReadFromStream(IStream* stream);
    virtual int SizeMax();
    virtual DWORD GetSoftwareVersion();

    // The version read by the last successful Load.
    DWORD GetLoadedVersion() const { return mPS_dwFileVersion; }

protected:
    DWORD mPS_dwFileVersion = 0;
    BOOL mPS_fDirty = FALSE;
};

// Bytes of the version block.
constexpr int PersistVersionBytes = 12 * sizeof(WCHAR);
