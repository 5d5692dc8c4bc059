// The version block of persisted filters and CPersistStream's framing around the derived
// class's own data.
#include "Platform/Win32.h"

#include <cstdio>

namespace {
// The version block is twelve UTF-16 characters: eleven for the zero-padded number with its sign,
// then one space. WriteInt and ReadInt both depend on this width, so changing it makes streams
// that were saved before unreadable.
constexpr int VersionChars = 12;
}

HRESULT WriteInt(IStream* stream, int value) {
    if (stream == nullptr)
        return E_POINTER;
    char text[VersionChars + 1];
    // The minus sign counts towards the padding: 5 gives "00000000005 " and -5 gives "-0000000005
    // ". The longest int, -2147483648, fills exactly eleven places, so nothing is cut off. The
    // terminator in text is not written to the stream.
    std::snprintf(text, sizeof text, "%011d ", value);
    WCHAR wide[VersionChars];
    for (int i = 0; i < VersionChars; ++i)
        wide[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
    ULONG written = 0;
    const HRESULT result = stream->Write(wide, sizeof wide, &written);
    if (FAILED(result))
        return result;
    // A stream may report success after taking fewer bytes, so the count is checked as well.
    return written == sizeof wide ? S_OK : STG_E_MEDIUMFULL;
}

int ReadInt(IStream* stream, HRESULT& result) {
    if (stream == nullptr) {
        result = E_POINTER;
        return 0;
    }
    WCHAR wide[VersionChars];
    ULONG read = 0;
    result = stream->Read(wide, sizeof wide, &read);
    if (FAILED(result))
        return 0;
    // Failure is assumed from here on, so each early return below reports a bad format with the
    // value 0. S_OK is set once every check has passed.
    result = VFW_E_INVALID_FILE_FORMAT;
    if (read != sizeof wide || wide[VersionChars - 1] != u' ')
        return 0;
    int index = 0;
    const bool negative = wide[0] == u'-';
    if (negative)
        index = 1;
    // Eleven digits can reach 99999999999, which does not fit an int, so the number is built in 64
    // bits and its range checked before it is narrowed.
    long long value = 0;
    for (; index < VersionChars - 1; ++index) {
        if (wide[index] < u'0' || wide[index] > u'9')
            return 0;
        value = value * 10 + (wide[index] - u'0');
    }
    if (negative)
        value = -value;
    if (value < -2147483648LL || value > 2147483647LL)
        return 0;
    result = S_OK;
    return static_cast<int>(value);
}

CPersistStream::CPersistStream(IUnknown*, HRESULT*) {}

STDMETHODIMP CPersistStream::IsDirty() { return mPS_fDirty ? S_OK : S_FALSE; }

STDMETHODIMP CPersistStream::Load(IStream* stream) {
    return CallAtComBoundary([&] {
        HRESULT result = S_OK;
        const int version = ReadInt(stream, result);
        if (FAILED(result))
            return result;
        // The version is stored before the derived class reads, so its ReadFromStream can choose
        // the layout by mPS_dwFileVersion.
        mPS_dwFileVersion = static_cast<DWORD>(version);
        return ReadFromStream(stream);
    });
}

STDMETHODIMP CPersistStream::Save(IStream* stream, BOOL clearDirty) {
    return CallAtComBoundary([&] {
        HRESULT result = WriteInt(stream, static_cast<int>(GetSoftwareVersion()));
        if (FAILED(result))
            return result;
        result = WriteToStream(stream);
        if (FAILED(result))
            return result;
        // The flag is cleared after both the version and the body are written; a failed save
        // leaves the object dirty.
        if (clearDirty)
            mPS_fDirty = FALSE;
        return result;
    });
}

STDMETHODIMP CPersistStream::GetSizeMax(ULARGE_INTEGER* size) {
    if (size == nullptr)
        return E_POINTER;
    // A negative size from the derived class counts as 0. The version block is added because Save
    // writes it ahead of the body.
    const int body = SizeMax();
    size->QuadPart = static_cast<ULONGLONG>(body < 0 ? 0 : body) + PersistVersionBytes;
    return S_OK;
}

HRESULT CPersistStream::SetDirty(BOOL dirty) {
    mPS_fDirty = dirty;
    return NOERROR;
}

// With these defaults a derived class that has no data of its own persists just the version block,
// holding 0.
HRESULT CPersistStream::WriteToStream(IStream*) { return NOERROR; }
HRESULT CPersistStream::ReadFromStream(IStream*) { return NOERROR; }
int CPersistStream::SizeMax() { return 0; }
DWORD CPersistStream::GetSoftwareVersion() { return 0; }
