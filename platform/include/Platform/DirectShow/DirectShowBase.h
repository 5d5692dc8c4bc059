// Foundations of the streaming-filter base classes: the short plain lock and the recursive lock,
// reference-counted objects that can be aggregated (CUnknown), and media types that own their
// format block.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/DirectShow/DirectShowInterfaces.h"

#include <atomic>
#include <mutex>

// A plain lock for the few instructions of bookkeeping that the streaming path does under it (an
// allocator's free list): taking it uncontended is one atomic exchange and leaving it a plain
// store, so a block pays one locked instruction per use instead of two. A thread that finds it
// taken spins a little, then yields, then sleeps briefly between tries, so that a holder of any
// priority gets to run and leave it. Not for locks held across real work (a sleeping waiter is
// not woken when it is left); not recursive, not copyable. Meets the standard's Lockable
// requirements, so it works with std::lock_guard and std::condition_variable_any.
class CLightLock {
public:
    CLightLock() = default;
    CLightLock(const CLightLock&) = delete;
    CLightLock& operator=(const CLightLock&) = delete;

    void lock() {
        if (m_taken.exchange(true, std::memory_order_acquire))
            LockContended();
    }
    bool try_lock() {
        return !m_taken.load(std::memory_order_relaxed) && !m_taken.exchange(true, std::memory_order_acquire);
    }
    void unlock() { m_taken.store(false, std::memory_order_release); }

private:
    void LockContended();

    std::atomic<bool> m_taken{false};
};

// A recursive lock: a thread that holds it may take it again (the filter's audio path re-takes
// the filter lock inside Receive). Not copyable.
class CCritSec {
public:
    CCritSec() = default;
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;
    virtual ~CCritSec() = default;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a CCritSec for the length of a scope.
class CAutoLock {
public:
    explicit CAutoLock(CCritSec* lock) : m_lock(lock) { m_lock->Lock(); }
    ~CAutoLock() { m_lock->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CCritSec* m_lock;
};

// The reference counting and interface lookup of an object itself, as opposed to the ones it
// forwards to its controlling object when it is aggregated.
struct INonDelegatingUnknown {
    STDMETHOD(NonDelegatingQueryInterface)(REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, NonDelegatingAddRef)() PURE;
    STDMETHOD_(ULONG, NonDelegatingRelease)() PURE;

protected:
    ~INonDelegatingUnknown() = default;
};

// Base of every COM object of the base classes. Its count starts at 0; the object deletes itself
// when NonDelegatingRelease brings it back to 0. Without an outer object the controlling
// IUnknown is the object's own non-delegating one; aggregated, it is the outer object.
class CUnknown : public INonDelegatingUnknown {
public:
    CUnknown(const char* objectName, LPUNKNOWN outer, HRESULT* result = nullptr);
    virtual ~CUnknown();
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    // The controlling IUnknown: the outer object when aggregated, else the object itself.
    LPUNKNOWN GetOwner() const { return m_owner; }
    // The object's own IUnknown, whose calls are the non-delegating ones: the identity an outer
    // object holds, and the answer to a non-delegating query for IID_IUnknown.
    LPUNKNOWN GetNonDelegatingUnknown() { return &m_inner; }

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

    // Objects of the base classes alive in the process, with those a CLiveObjectCount counts
    // (DllCanUnloadNow waits for 0).
    static LONG ObjectsActive();

protected:
    std::atomic<LONG> m_cRef{0};

private:
    class CNonDelegating final : public IUnknown {
    public:
        explicit CNonDelegating(CUnknown& object) : m_object(object) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
            return m_object.NonDelegatingQueryInterface(riid, object);
        }
        STDMETHODIMP_(ULONG) AddRef() override { return m_object.NonDelegatingAddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_object.NonDelegatingRelease(); }

    private:
        CUnknown& m_object;
    };

    CNonDelegating m_inner;
    LPUNKNOWN m_owner;
};

// Counts an object that is not a CUnknown among the live objects of the process (the count
// DllCanUnloadNow waits on) from its construction to its destruction: a member of such an object.
class CLiveObjectCount {
public:
    CLiveObjectCount();
    CLiveObjectCount(const CLiveObjectCount&);
    CLiveObjectCount& operator=(const CLiveObjectCount&) { return *this; }
    ~CLiveObjectCount();
};

// The IUnknown methods of a class derived from CUnknown and from COM interfaces: all three go
// to the controlling IUnknown.
#define DECLARE_IUNKNOWN                                                                                               \
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {                                                 \
        return GetOwner()->QueryInterface(riid, object);                                                               \
    }                                                                                                                  \
    STDMETHODIMP_(ULONG) AddRef() override { return GetOwner()->AddRef(); }                                            \
    STDMETHODIMP_(ULONG) Release() override { return GetOwner()->Release(); }

// Hands out an interface pointer with a new reference.
HRESULT GetInterface(LPUNKNOWN unknown, void** object);

// ---------------------------------------------------------------------------------------------
// Media types.

// Frees the format block of a media type (and releases pUnk) and clears both fields.
void FreeMediaType(AM_MEDIA_TYPE& type);
// Frees a media type made by CreateMediaType, with its format block; null is allowed.
void DeleteMediaType(AM_MEDIA_TYPE* type);
// A copy in task memory, with its own format block; null when out of memory.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source);
// Copies `source` into `target` (which must hold no format block); E_OUTOFMEMORY leaves
// `target` without a format block.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source);

// A media type that owns its format block: copies are deep, destruction frees it.
class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const GUID* majorType);
    CMediaType(const AM_MEDIA_TYPE& type, HRESULT* result = nullptr);
    CMediaType(const CMediaType& type, HRESULT* result = nullptr);
    ~CMediaType();

    CMediaType& operator=(const AM_MEDIA_TYPE& type);
    CMediaType& operator=(const CMediaType& type);
    // Same major type, sub-type, format type and format bytes.
    bool operator==(const CMediaType& other) const;
    bool operator!=(const CMediaType& other) const { return !(*this == other); }

    HRESULT Set(const AM_MEDIA_TYPE& type);
    HRESULT Set(const CMediaType& type) { return Set(static_cast<const AM_MEDIA_TYPE&>(type)); }
    BOOL IsValid() const { return !IsEqualGUID(majortype, GUID_NULL); }

    const GUID* Type() const { return &majortype; }
    void SetType(const GUID* type) { majortype = *type; }
    const GUID* Subtype() const { return &subtype; }
    void SetSubtype(const GUID* type) { subtype = *type; }
    const GUID* FormatType() const { return &formattype; }
    void SetFormatType(const GUID* type) { formattype = *type; }
    BOOL IsFixedSize() const { return bFixedSizeSamples; }
    BOOL IsTemporalCompressed() const { return bTemporalCompression; }
    ULONG GetSampleSize() const { return IsFixedSize() ? lSampleSize : 0; }
    void SetSampleSize(ULONG size); // 0 means variable-size samples
    void SetVariableSize() { bFixedSizeSamples = FALSE; }
    void SetTemporalCompression(BOOL compressed) { bTemporalCompression = compressed; }

    BYTE* Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }
    // Replaces the format block with a copy of `bytes`; FALSE when out of memory.
    BOOL SetFormat(const BYTE* bytes, ULONG length);
    void ResetFormatBuffer();
    // A format block of `length` bytes (the old one kept when it is that long already).
    BYTE* AllocFormatBuffer(ULONG length);
    // Resizes the format block keeping its leading bytes.
    BYTE* ReallocFormatBuffer(ULONG length);
    void InitMediaType();

    // A type with no major type or no format type leaves something to be negotiated.
    BOOL IsPartiallySpecified() const;
    // Whether this type agrees with every field that `partial` specifies.
    BOOL MatchesPartial(const CMediaType* partial) const;
};
