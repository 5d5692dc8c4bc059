// Media samples and the memory allocator that hands them out: a fixed set of buffers, committed
// while the filter streams, each sample returning to the allocator when its last reference goes.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/DirectShow/DirectShowBase.h"

#include <condition_variable>
#include <memory>
#include <vector>

class CMemAllocator;

// One buffer of an allocator with its times and stream properties. By default a sample answers
// only IMediaSample and IUnknown (no host sample-flag interface).
class CMediaSample : public IMediaSample {
public:
    CMediaSample(const char* objectName, CMemAllocator* allocator, HRESULT* result, BYTE* buffer, LONG length);
    virtual ~CMediaSample();
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    // The last release hands the sample back to its allocator through ReleaseBuffer, so that an
    // allocator derived from the memory allocator sees every return.
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetPointer(BYTE** buffer) override;
    STDMETHODIMP_(LONG) GetSize() override;
    STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    STDMETHODIMP IsSyncPoint() override;
    STDMETHODIMP SetSyncPoint(BOOL syncPoint) override;
    STDMETHODIMP IsPreroll() override;
    STDMETHODIMP SetPreroll(BOOL preroll) override;
    STDMETHODIMP_(LONG) GetActualDataLength() override;
    STDMETHODIMP SetActualDataLength(LONG length) override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP IsDiscontinuity() override;
    STDMETHODIMP SetDiscontinuity(BOOL discontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* stop) override;
    STDMETHODIMP SetMediaTime(LONGLONG* start, LONGLONG* stop) override;

    // Sample flags.
    static constexpr DWORD Sample_SyncPoint = 0x01;
    static constexpr DWORD Sample_Preroll = 0x02;
    static constexpr DWORD Sample_Discontinuity = 0x04;
    static constexpr DWORD Sample_TypeChanged = 0x08;
    static constexpr DWORD Sample_TimeValid = 0x10;
    static constexpr DWORD Sample_MediaTimeValid = 0x20;
    static constexpr DWORD Sample_StopValid = 0x100;

protected:
    friend class CMemAllocator;
    // Clears times, flags and media type before the sample is handed out again.
    void ResetProperties();

    DWORD m_dwFlags = 0;
    BYTE* m_pBuffer;
    LONG m_lActual;
    LONG m_cbBuffer;
    CMemAllocator* m_pAllocator;
    REFERENCE_TIME m_Start = 0;
    REFERENCE_TIME m_End = 0;
    LONGLONG m_MediaStart = 0;
    LONGLONG m_MediaEnd = 0;
    AM_MEDIA_TYPE* m_pMediaType = nullptr;
    std::atomic<LONG> m_cRef{0};

private:
    // The allocator's bookkeeping, written under its lock: the next free sample while this one is
    // free, and whether the sample is handed out (so that a second return is refused).
    CMediaSample* m_pNext = nullptr;
    bool m_bOut = false;
};

// The memory allocator: SetProperties sets the buffer count and size, Commit allocates them,
// GetBuffer hands out free samples (waiting for one to come back unless AM_GBF_NOWAIT) and fails
// with VFW_E_NOT_COMMITTED while decommitted. An outstanding sample counts as a reference on the
// allocator (the counts that AddRef and Release return include it), so the allocator outlives
// every sample it handed out: released while samples are out, it goes when the last one returns.
// The samples are counted under the allocator's lock rather than with a reference each, which
// spares every block two atomic operations. ReleaseBuffer refuses a sample that the allocator did
// not make (E_INVALIDARG) and one that is not out (E_INVALIDARG: returned twice); the sample's own
// mark tells the second, so only the owner is looked for among the buffers.
class CMemAllocator : public CUnknown, public IMemAllocator {
public:
    CMemAllocator(const char* objectName, LPUNKNOWN outer, HRESULT* result);
    ~CMemAllocator() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* properties) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override;

    BOOL IsCommitted();

protected:
    // Makes the sample object of one buffer; a derived allocator may hand out richer samples.
    virtual CMediaSample* CreateSample(BYTE* buffer, LONG length, HRESULT* result);

private:
    // With m_lock held: takes back a sample of this allocator unless it is not out (false);
    // `last` tells whether the allocator was released and this was its last sample out.
    bool TakeBack(CMediaSample* sample, bool& last);
    // Deletes the allocator once it is released and no sample is out.
    void DeleteReleased();
    void FreeIdleSamples();                  // called with m_lock held
    void DeleteSample(CMediaSample* sample); // called with m_lock held

    CLightLock m_lock; // taken twice per block: handing a sample out and taking it back
    std::condition_variable_any m_sampleReturned;
    int m_waiting = 0; // GetBuffer calls waiting for a sample: a returned one signals only to them
    // Samples handed out and not yet returned; written under m_lock only, read without it for the
    // counts that AddRef and Release return.
    std::atomic<LONG> m_outstanding{0};
    bool m_released = false; // the last reference went while samples were out
    ALLOCATOR_PROPERTIES m_properties{0, 0, 1, 0};
    bool m_committed = false;
    // Every sample in existence, free or outstanding, with the memory of its buffer.
    struct SBlock {
        CMediaSample* sample;
        std::unique_ptr<BYTE[]> memory;
    };
    std::vector<SBlock> m_blocks;
    CMediaSample* m_free = nullptr; // the free samples, linked through their m_pNext
};
