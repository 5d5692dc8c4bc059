// The short lock's contended path, CUnknown's reference counting and the media types that own their
// format blocks.
#include "Platform/Win32.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {
// Counts the living CUnknown and CLiveObjectCount objects together; ObjectsActive reports the sum.
std::atomic<LONG> activeObjects{0};
} // namespace

// ---------------------------------------------------------------------------------------------
// Locks

void CLightLock::LockContended() {
    // Waits in three stages: rounds 0 to 63 spin, rounds 64 to 127 yield the processor, and from
    // round 128 on each round sleeps for at least 20 microseconds. There is no time limit.
    constexpr int kSpins = 64;
    constexpr int kYields = 64;
    for (int round = 0;; ++round) {
        // The plain load comes first because an exchange claims the cache line for writing even
        // when it fails. Only the exchange decides who gets the lock; its acquire order keeps the
        // guarded accesses behind it.
        if (!m_taken.load(std::memory_order_relaxed) && !m_taken.exchange(true, std::memory_order_acquire))
            return;
        if (round < kSpins) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        } else if (round < kSpins + kYields) {
            std::this_thread::yield();
        } else {
            // A holder of lower priority on this processor runs only while this thread sleeps.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
}

// Without an outer object the owner is the object's own m_inner, so calls sent to the owner work
// the same whether the object is aggregated or not.
CUnknown::CUnknown(const char*, LPUNKNOWN outer, HRESULT*)
    : m_inner(*this), m_owner(outer != nullptr ? outer : &m_inner) {
    ++activeObjects;
}

CUnknown::~CUnknown() { --activeObjects; }

LONG CUnknown::ObjectsActive() { return activeObjects.load(); }

CLiveObjectCount::CLiveObjectCount() { ++activeObjects; }

// A copy is destroyed separately, so it must be counted separately; a default copy constructor
// would let the count fall too low.
CLiveObjectCount::CLiveObjectCount(const CLiveObjectCount&) { ++activeObjects; }

CLiveObjectCount::~CLiveObjectCount() { --activeObjects; }

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // Answers with the inner unknown rather than the owner, because an outer object needs a
    // pointer that controls this object's own lifetime.
    if (riid == IID_IUnknown)
        return GetInterface(&m_inner, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef() { return static_cast<ULONG>(++m_cRef); }

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease() {
    const LONG remaining = --m_cRef;
    if (remaining == 0) {
        // A count of 1 during destruction keeps balanced AddRef/Release pairs made by the
        // destructor (through interfaces of this very object) from deleting it a second time.
        m_cRef = 1;
        delete this;
        return 0;
    }
    return static_cast<ULONG>(remaining);
}

// Stores the pointer as given, so the caller must first cast to the interface that was asked for.
// The pointer must not be null, and the new reference belongs to the receiver.
HRESULT GetInterface(LPUNKNOWN unknown, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = unknown;
    unknown->AddRef();
    return NOERROR;
}

// ---------------------------------------------------------------------------------------------

void FreeMediaType(AM_MEDIA_TYPE& type) {
    // Frees what the type holds but not the structure. The fields are reset, so a second call does
    // nothing.
    if (type.cbFormat != 0 || type.pbFormat != nullptr) {
        CoTaskMemFree(type.pbFormat);
        type.cbFormat = 0;
        type.pbFormat = nullptr;
    }
    if (type.pUnk != nullptr) {
        type.pUnk->Release();
        type.pUnk = nullptr;
    }
}

// Only for types whose structure came from CoTaskMemAlloc, such as those from CreateMediaType; a
// CMediaType frees its contents itself.
void DeleteMediaType(AM_MEDIA_TYPE* type) {
    if (type == nullptr)
        return;
    FreeMediaType(*type);
    CoTaskMemFree(type);
}

// Overwrites the target without freeing what it held, so that must be done beforehand, as Set
// does. The target must not be the source, whose format block would be lost.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source) {
    if (target == nullptr || source == nullptr)
        return E_POINTER;
    *target = *source;
    // Until the target has a block of its own it must not point to the source's, or both would
    // free the same memory.
    target->pbFormat = nullptr;
    target->cbFormat = 0;
    if (source->cbFormat != 0 && source->pbFormat != nullptr) {
        target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
        if (target->pbFormat == nullptr) {
            // No reference has been added yet, so keeping the pointer would make a later
            // FreeMediaType release one too many.
            target->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
        target->cbFormat = source->cbFormat;
    }
    if (target->pUnk != nullptr)
        target->pUnk->AddRef();
    return S_OK;
}

// Returns null if either allocation fails or the source is null, and leaves nothing allocated in
// that case.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source) {
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (type == nullptr)
        return nullptr;
    if (FAILED(CopyMediaType(type, source))) {
        CoTaskMemFree(type);
        return nullptr;
    }
    return type;
}

CMediaType::CMediaType() : AM_MEDIA_TYPE() { InitMediaType(); }

CMediaType::CMediaType(const GUID* majorType) : CMediaType() { majortype = *majorType; }

CMediaType::CMediaType(const AM_MEDIA_TYPE& type, HRESULT* result) : AM_MEDIA_TYPE() {
    const HRESULT copied = CopyMediaType(this, &type);
    // Written only on failure, so the caller must set the result to a success value beforehand.
    if (result != nullptr && FAILED(copied))
        *result = copied;
}

CMediaType::CMediaType(const CMediaType& type, HRESULT* result)
    : CMediaType(static_cast<const AM_MEDIA_TYPE&>(type), result) {}

CMediaType::~CMediaType() { FreeMediaType(*this); }

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& type) {
    Set(type);
    return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& type) {
    Set(type);
    return *this;
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& type) {
    // Freeing first would destroy the source when a type is assigned to itself.
    if (&type == this)
        return S_OK;
    FreeMediaType(*this);
    // The old format is already gone here, so a failed copy leaves the type without a format
    // block.
    return CopyMediaType(this, &type);
}

// Compares the three GUIDs and the format bytes. Sample size, the two flags and pUnk are left out,
// so types that differ only there are equal.
bool CMediaType::operator==(const CMediaType& other) const {
    return IsEqualGUID(majortype, other.majortype) && IsEqualGUID(subtype, other.subtype) &&
           IsEqualGUID(formattype, other.formattype) && cbFormat == other.cbFormat &&
           (cbFormat == 0 || std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0);
}

// A size of 0 stands for samples of varying size.
void CMediaType::SetSampleSize(ULONG size) {
    lSampleSize = size;
    bFixedSizeSamples = size != 0 ? TRUE : FALSE;
}

// The bytes must not lie in this type's own format block, which may be freed before they are
// copied.
BOOL CMediaType::SetFormat(const BYTE* bytes, ULONG length) {
    if (AllocFormatBuffer(length) == nullptr && length != 0)
        return FALSE;
    if (length != 0)
        std::memcpy(pbFormat, bytes, length);
    return TRUE;
}

void CMediaType::ResetFormatBuffer() {
    CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

// Returns a block of the given length without clearing it; if the length already fits, the same
// block comes back with its contents. On failure the old block is kept, because it is freed only
// after the new one exists.
BYTE* CMediaType::AllocFormatBuffer(ULONG length) {
    if (length == 0) {
        ResetFormatBuffer();
        return nullptr;
    }
    if (cbFormat == length && pbFormat != nullptr)
        return pbFormat;
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (block == nullptr)
        return nullptr;
    ResetFormatBuffer();
    pbFormat = block;
    cbFormat = length;
    return block;
}

// Keeps the beginning of the old format: growing from 18 to 40 bytes copies 18 and leaves 22 zero,
// while shrinking from 40 to 18 cuts the rest off.
BYTE* CMediaType::ReallocFormatBuffer(ULONG length) {
    if (length == 0) {
        ResetFormatBuffer();
        return nullptr;
    }
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, length);
    if (pbFormat != nullptr)
        std::memcpy(block, pbFormat, cbFormat < length ? cbFormat : length);
    CoTaskMemFree(pbFormat);
    pbFormat = block;
    cbFormat = length;
    return block;
}

void CMediaType::InitMediaType() {
    // Reads the old pointers, so the fields must hold valid values or zeros; the default
    // constructor zeroes them first.
    FreeMediaType(*this);
    majortype = GUID_NULL;
    subtype = GUID_NULL;
    formattype = GUID_NULL;
    bFixedSizeSamples = TRUE;
    bTemporalCompression = FALSE;
    lSampleSize = 1;
}

// The subtype does not count: a type that lacks only that is still regarded as fully specified.
BOOL CMediaType::IsPartiallySpecified() const {
    return IsEqualGUID(majortype, GUID_NULL) || IsEqualGUID(formattype, GUID_NULL) ? TRUE : FALSE;
}

// A GUID_NULL in partial matches anything. If it names only the major type audio, each audio type
// matches, whatever its subtype and format. The pointer must not be null.
BOOL CMediaType::MatchesPartial(const CMediaType* partial) const {
    if (!IsEqualGUID(partial->majortype, GUID_NULL) && !IsEqualGUID(majortype, partial->majortype))
        return FALSE;
    if (!IsEqualGUID(partial->subtype, GUID_NULL) && !IsEqualGUID(subtype, partial->subtype))
        return FALSE;
    // The format block is compared only when partial names a format type, and then it must agree
    // in length and in every byte.
    if (!IsEqualGUID(partial->formattype, GUID_NULL)) {
        if (!IsEqualGUID(formattype, partial->formattype) || cbFormat != partial->cbFormat)
            return FALSE;
        if (cbFormat != 0 && std::memcmp(pbFormat, partial->pbFormat, cbFormat) != 0)
            return FALSE;
    }
    return TRUE;
}
