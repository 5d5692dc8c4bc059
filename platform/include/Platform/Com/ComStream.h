// Byte streams of the component object model, the persistence interface that writes an object
// into one, and a stream over memory. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Com/Com.h"

constexpr HRESULT STG_E_INVALIDFUNCTION = ResultCode(0x80030001);
constexpr HRESULT STG_E_ACCESSDENIED = ResultCode(0x80030005);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = ResultCode(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = ResultCode(0x80030009);
constexpr HRESULT STG_E_INVALIDPARAMETER = ResultCode(0x80030057);
constexpr HRESULT STG_E_MEDIUMFULL = ResultCode(0x80030070);

enum STREAM_SEEK : DWORD { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STGC_DEFAULT = 0;

struct STATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

struct ISequentialStream : public IUnknown {
    // Reads up to `bytes`; S_FALSE when fewer were available (`*read` says how many).
    STDMETHOD(Read)(void* buffer, ULONG bytes, ULONG* read) PURE;
    STDMETHOD(Write)(const void* buffer, ULONG bytes, ULONG* written) PURE;

protected:
    ~ISequentialStream() = default;
};

struct IStream : public ISequentialStream {
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER newSize) PURE;
    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read, ULARGE_INTEGER* written) PURE;
    STDMETHOD(Commit)(DWORD flags) PURE;
    STDMETHOD(Revert)() PURE;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) PURE;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) PURE;
    STDMETHOD(Stat)(STATSTG* statistics, DWORD flags) PURE;
    STDMETHOD(Clone)(IStream** clone) PURE;

protected:
    ~IStream() = default;
};
typedef IStream* LPSTREAM;

struct IPersistStream : public IPersist {
    STDMETHOD(IsDirty)() PURE; // S_OK when changed since the last save, else S_FALSE
    STDMETHOD(Load)(IStream* stream) PURE;
    STDMETHOD(Save)(IStream* stream, BOOL clearDirty) PURE;
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) PURE;

protected:
    ~IPersistStream() = default;
};

inline constexpr IID IID_ISequentialStream = {
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
inline constexpr IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistStream = {
    0x00000109, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A growable stream over memory, positioned at its start, holding a copy of `initial` (null for
// an empty stream); one reference is handed to the caller, null when out of memory.
IStream* SHCreateMemStream(const BYTE* initial, UINT bytes);

namespace Platform {
// The same with a capacity: writes past `capacityLimit` bytes stop there and fail with
// STG_E_MEDIUMFULL, as a full medium does. Lets callers exercise their write-failure paths.
IStream* CreateLimitedMemoryStream(const BYTE* initial, UINT bytes, ULONG capacityLimit);
} // namespace Platform
