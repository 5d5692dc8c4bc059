// Media samples and the memory allocator.
#include "Platform/Win32.h"

#include <algorithm>
#include <new>

// ---------------------------------------------------------------------------------------------
// CMediaSample

CMediaSample::CMediaSample(const char*, CMemAllocator* allocator, HRESULT*, BYTE* buffer, LONG length)
    : m_pBuffer(buffer), m_lActual(length), m_cbBuffer(length), m_pAllocator(allocator) {}

// The sample owns its media type but not its buffer, which belongs to the allocator's block.
CMediaSample::~CMediaSample() { DeleteMediaType(m_pMediaType); }

STDMETHODIMP CMediaSample::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    if (riid == IID_IMediaSample || riid == IID_IUnknown)
        return GetInterface(static_cast<IMediaSample*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMediaSample::AddRef() { return static_cast<ULONG>(++m_cRef); }

// The last release does not delete the sample but passes it to its allocator for reuse. That call
// may delete the sample if the allocator is decommitted, so the return value comes from the local
// copy and no member is read afterwards.
STDMETHODIMP_(ULONG) CMediaSample::Release() {
    const LONG remaining = --m_cRef;
    if (remaining == 0 && m_pAllocator != nullptr)
        m_pAllocator->ReleaseBuffer(this);
    return static_cast<ULONG>(remaining);
}

// GetBuffer calls this before handing a sample out, so that no time, flag or type is left from its
// last use. The data length returns to the full buffer size, not to 0.
void CMediaSample::ResetProperties() {
    m_dwFlags = 0;
    m_lActual = m_cbBuffer;
    m_Start = m_End = 0;
    m_MediaStart = m_MediaEnd = 0;
    if (m_pMediaType != nullptr) {
        DeleteMediaType(m_pMediaType);
        m_pMediaType = nullptr;
    }
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** buffer) {
    if (buffer == nullptr)
        return E_POINTER;
    *buffer = m_pBuffer;
    return NOERROR;
}

STDMETHODIMP_(LONG) CMediaSample::GetSize() { return m_cbBuffer; }

// Has three outcomes. Without a start time it fails and leaves both outputs alone; with start 100
// and stop 200 it gives those and S_OK; with only start 100 it gives 100 and 101 and
// VFW_S_NO_STOP_TIME.
STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
    if (start == nullptr || stop == nullptr)
        return E_POINTER;
    if ((m_dwFlags & Sample_TimeValid) == 0)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = m_Start;
    if ((m_dwFlags & Sample_StopValid) != 0) {
        *stop = m_End;
        return S_OK;
    }
    *stop = m_Start + 1;
    return VFW_S_NO_STOP_TIME;
}

// A null start clears both times, whatever stop is. The flags decide what is valid; the stored
// numbers may be left over.
STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
    if (start == nullptr) {
        m_dwFlags &= ~(Sample_TimeValid | Sample_StopValid);
        return NOERROR;
    }
    m_Start = *start;
    m_dwFlags |= Sample_TimeValid;
    if (stop != nullptr) {
        m_End = *stop;
        m_dwFlags |= Sample_StopValid;
    } else {
        // An earlier call may have set a stop time, which would otherwise be paired with the new
        // start.
        m_dwFlags &= ~Sample_StopValid;
    }
    return NOERROR;
}

// The answer "no" is S_FALSE, itself a success code, so callers must compare with S_OK. IsPreroll
// and IsDiscontinuity work the same way.
STDMETHODIMP CMediaSample::IsSyncPoint() { return (m_dwFlags & Sample_SyncPoint) != 0 ? S_OK : S_FALSE; }

STDMETHODIMP CMediaSample::SetSyncPoint(BOOL syncPoint) {
    m_dwFlags = syncPoint ? (m_dwFlags | Sample_SyncPoint) : (m_dwFlags & ~Sample_SyncPoint);
    return NOERROR;
}

STDMETHODIMP CMediaSample::IsPreroll() { return (m_dwFlags & Sample_Preroll) != 0 ? S_OK : S_FALSE; }

STDMETHODIMP CMediaSample::SetPreroll(BOOL preroll) {
    m_dwFlags = preroll ? (m_dwFlags | Sample_Preroll) : (m_dwFlags & ~Sample_Preroll);
    return NOERROR;
}

STDMETHODIMP_(LONG) CMediaSample::GetActualDataLength() { return m_lActual; }

// Accepts 0 up to and including the buffer size. A refused length leaves the former one in place.
STDMETHODIMP CMediaSample::SetActualDataLength(LONG length) {
    if (length < 0 || length > m_cbBuffer)
        return VFW_E_BUFFER_OVERFLOW;
    m_lActual = length;
    return NOERROR;
}

// Hands out a copy that the caller must free with DeleteMediaType. S_FALSE with a null pointer
// means that the sample carries no type change.
STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** type) {
    if (type == nullptr)
        return E_POINTER;
    *type = nullptr;
    if ((m_dwFlags & Sample_TypeChanged) == 0 || m_pMediaType == nullptr)
        return S_FALSE;
    *type = CreateMediaType(m_pMediaType);
    return *type == nullptr ? E_OUTOFMEMORY : NOERROR;
}

// Stores a copy of the type. The old one is freed first, so a failed allocation leaves the sample
// with no type rather than the former one, and the flag is cleared to match the pointer.
STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* type) {
    DeleteMediaType(m_pMediaType);
    m_pMediaType = nullptr;
    if (type == nullptr) {
        m_dwFlags &= ~Sample_TypeChanged;
        return NOERROR;
    }
    m_pMediaType = CreateMediaType(type);
    if (m_pMediaType == nullptr) {
        m_dwFlags &= ~Sample_TypeChanged;
        return E_OUTOFMEMORY;
    }
    m_dwFlags |= Sample_TypeChanged;
    return NOERROR;
}

STDMETHODIMP CMediaSample::IsDiscontinuity() { return (m_dwFlags & Sample_Discontinuity) != 0 ? S_OK : S_FALSE; }

STDMETHODIMP CMediaSample::SetDiscontinuity(BOOL discontinuity) {
    m_dwFlags = discontinuity ? (m_dwFlags | Sample_Discontinuity) : (m_dwFlags & ~Sample_Discontinuity);
    return NOERROR;
}

// Unlike GetTime there is no half-set state: start and stop are valid together or not at all.
STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* stop) {
    if (start == nullptr || stop == nullptr)
        return E_POINTER;
    if ((m_dwFlags & Sample_MediaTimeValid) == 0)
        return VFW_E_MEDIA_TIME_NOT_SET;
    *start = m_MediaStart;
    *stop = m_MediaEnd;
    return NOERROR;
}

STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* start, LONGLONG* stop) {
    if (start == nullptr) {
        m_dwFlags &= ~Sample_MediaTimeValid;
        return NOERROR;
    }
    // Checked before a field is written, so an incomplete call leaves the earlier media time
    // unchanged.
    if (stop == nullptr)
        return E_POINTER;
    m_MediaStart = *start;
    m_MediaEnd = *stop;
    m_dwFlags |= Sample_MediaTimeValid;
    return NOERROR;
}

// ---------------------------------------------------------------------------------------------
// CMemAllocator

CMemAllocator::CMemAllocator(const char* objectName, LPUNKNOWN outer, HRESULT* result)
    : CUnknown(objectName, outer, result) {}

// Deletes the samples only; their buffers go when m_blocks is destroyed after this body.
CMemAllocator::~CMemAllocator() {
    std::lock_guard<CLightLock> guard(m_lock);
    for (SBlock& block : m_blocks)
        delete block.sample;
}

STDMETHODIMP CMemAllocator::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    if (riid == IID_IMemAllocator)
        return GetInterface(static_cast<IMemAllocator*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
}

// m_cRef counts outside references only, while the returned number adds the samples that are out:
// going from 1 to 2 with 3 samples out returns 5.
STDMETHODIMP_(ULONG) CMemAllocator::NonDelegatingAddRef() {
    return static_cast<ULONG>(++m_cRef + m_outstanding.load(std::memory_order_relaxed));
}

// The last outside reference deletes the allocator only if no sample is out, because a sample
// still points to its allocator and its buffer. Otherwise m_released passes the deletion on to
// ReleaseBuffer.
STDMETHODIMP_(ULONG) CMemAllocator::NonDelegatingRelease() {
    const LONG remaining = --m_cRef;
    if (remaining != 0)
        return static_cast<ULONG>(remaining + m_outstanding.load(std::memory_order_relaxed));
    {
        // TakeBack lowers the outstanding count and reads m_released under this same lock, so
        // exactly one side finds that it is the last.
        std::lock_guard<CLightLock> guard(m_lock);
        const LONG outstanding = m_outstanding.load(std::memory_order_relaxed);
        if (outstanding != 0) {
            m_released = true; // the last sample to return deletes the allocator
            return static_cast<ULONG>(outstanding);
        }
    }
    // Runs after the guard's scope has closed, since deleting the allocator destroys the lock too.
    DeleteReleased();
    return 0;
}

// Sets what the next Commit will build and reports it back. Nothing is changed unless all the
// checks pass.
STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) {
    if (request == nullptr || actual == nullptr)
        return E_POINTER;
    std::lock_guard<CLightLock> guard(m_lock);
    if (m_committed)
        return VFW_E_ALREADY_COMMITTED;
    // After a Decommit, samples can still be out with buffers of the old size, and Commit would
    // count them as ready, so the size may not change until they are back.
    if (m_outstanding.load(std::memory_order_relaxed) != 0)
        return VFW_E_BUFFERS_OUTSTANDING;
    // An alignment of 0 means none and is treated as 1. The bit test passes only powers of two: 16
    // & 15 is 0, but 24 & 23 is 16 and gives VFW_E_BADALIGN. Negative values are caught first,
    // before the subtraction.
    const LONG align = request->cbAlign == 0 ? 1 : request->cbAlign;
    if (align < 0 || (align & (align - 1)) != 0)
        return VFW_E_BADALIGN;
    // Zero counts and sizes pass here; Commit is what refuses them, with VFW_E_SIZENOTSET.
    if (request->cBuffers < 0 || request->cbBuffer < 0 || request->cbPrefix < 0)
        return E_INVALIDARG;
    // Idle samples can exist here although nothing is committed, when an earlier Commit ran out of
    // memory halfway.
    FreeIdleSamples(); // the next Commit makes buffers of the new size
    m_properties = *request;
    m_properties.cbAlign = align;
    *actual = m_properties;
    return NOERROR;
}

STDMETHODIMP CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties) {
    if (properties == nullptr)
        return E_POINTER;
    std::lock_guard<CLightLock> guard(m_lock);
    *properties = m_properties;
    return NOERROR;
}

// Makes only the buffers that are missing. If one of 4 samples was still out during Decommit, 3
// are made now and the fourth joins them when it returns. After a failure the finished blocks
// stay, and the next call carries on from there.
STDMETHODIMP CMemAllocator::Commit() {
    std::lock_guard<CLightLock> guard(m_lock);
    if (m_committed)
        return NOERROR;
    if (m_properties.cBuffers <= 0 || m_properties.cbBuffer <= 0)
        return VFW_E_SIZENOTSET;
    const LONG align = m_properties.cbAlign;
    while (static_cast<LONG>(m_blocks.size()) < m_properties.cBuffers) {
        // Room for the prefix and the data, plus align bytes to cover the shift of up to align - 1
        // below.
        const std::size_t bytes = static_cast<std::size_t>(m_properties.cbPrefix) +
                                  static_cast<std::size_t>(m_properties.cbBuffer) + static_cast<std::size_t>(align);
        std::unique_ptr<BYTE[]> memory(new (std::nothrow) BYTE[bytes]());
        if (memory == nullptr)
            return E_OUTOFMEMORY;
        const auto base =
            reinterpret_cast<std::uintptr_t>(memory.get()) + static_cast<std::uintptr_t>(m_properties.cbPrefix);
        // Rounds up to the next multiple of align: with align 16, an address of 0x1004 becomes
        // 0x1010. Since the prefix was added first, the data itself is aligned and at least
        // cbPrefix bytes lie in front of it.
        const std::uintptr_t aligned =
            (base + static_cast<std::uintptr_t>(align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
        HRESULT result = S_OK;
        CMediaSample* sample = CreateSample(reinterpret_cast<BYTE*>(aligned), m_properties.cbBuffer, &result);
        if (sample == nullptr || FAILED(result)) {
            delete sample;
            return sample == nullptr ? E_OUTOFMEMORY : result;
        }
        // The block owns both the sample and its memory, while the free list merely links samples
        // through m_pNext. The list works as a stack, so the buffer returned last is handed out
        // first.
        m_blocks.push_back({sample, std::move(memory)});
        sample->m_pNext = m_free;
        m_free = sample;
    }
    m_committed = true;
    return NOERROR;
}

// Frees the idle samples at once. Those still out stay usable, and TakeBack deletes each one when
// it returns.
STDMETHODIMP CMemAllocator::Decommit() {
    std::lock_guard<CLightLock> guard(m_lock);
    m_committed = false;
    FreeIdleSamples();
    m_sampleReturned.notify_all(); // waiting GetBuffer calls fail now
    return NOERROR;
}

// Takes a sample from the free list, waiting for one unless AM_GBF_NOWAIT is given. The two time
// arguments are ignored.
STDMETHODIMP CMemAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD flags) {
    if (sample == nullptr)
        return E_POINTER;
    *sample = nullptr;
    CMediaSample* taken = nullptr;
    {
        std::unique_lock<CLightLock> guard(m_lock);
        for (;;) {
            // Looked at again after each wake-up, because the allocator may have been decommitted
            // meanwhile, or another caller may have taken the returned sample.
            if (!m_committed)
                return VFW_E_NOT_COMMITTED;
            if (m_free != nullptr)
                break;
            if ((flags & AM_GBF_NOWAIT) != 0)
                return VFW_E_TIMEOUT;
            // Changed only under the lock; TakeBack reads it to skip the notification when nobody
            // waits.
            ++m_waiting;
            m_sampleReturned.wait(guard);
            --m_waiting;
        }
        taken = m_free;
        m_free = taken->m_pNext;
        taken->m_bOut = true;
        // A separate load and store are enough, as every change to the count is made under m_lock.
        // The atomic type is there for NonDelegatingAddRef and NonDelegatingRelease, which read it
        // without the lock.
        m_outstanding.store(m_outstanding.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    // The sample is this call's alone until it is handed out, so it is prepared outside the lock,
    // and its count set with a plain store (a sequentially consistent one is a full barrier).
    taken->ResetProperties();
    taken->m_cRef.store(1, std::memory_order_relaxed);
    *sample = taken;
    return NOERROR;
}

// Reached from CMediaSample::Release when the count hits zero. A sample that is unknown or already
// back gives E_INVALIDARG and changes nothing.
STDMETHODIMP CMemAllocator::ReleaseBuffer(IMediaSample* sample) {
    if (sample == nullptr)
        return E_POINTER;
    bool last = false;
    {
        std::lock_guard<CLightLock> guard(m_lock);
        // Only a sample of this allocator may be looked at as one: anything else is refused unread.
        // (A few buffers: the search is short.)
        const auto owned = std::find_if(m_blocks.begin(), m_blocks.end(),
                                        [sample](const SBlock& block) { return block.sample == sample; });
        if (owned == m_blocks.end() || !TakeBack(owned->sample, last))
            return E_INVALIDARG;
    }
    // The guard's scope has ended by now, as it must, because the lock dies with the allocator.
    if (last)
        DeleteReleased();
    return NOERROR;
}

// Must be called with m_lock held. It sets last only when it returns true, so the caller has to
// initialise it.
bool CMemAllocator::TakeBack(CMediaSample* sample, bool& last) {
    // Without this check, a second return would link the sample into the free list twice, and two
    // callers could get the same buffer.
    if (!sample->m_bOut)
        return false; // already returned
    sample->m_bOut = false;
    if (m_committed) {
        sample->m_pNext = m_free;
        m_free = sample;
        if (m_waiting > 0)
            m_sampleReturned.notify_one();
    } else {
        // The sample and its memory are gone after this, so it must not be touched further down.
        DeleteSample(sample);
    }
    const LONG outstanding = m_outstanding.load(std::memory_order_relaxed) - 1;
    m_outstanding.store(outstanding, std::memory_order_relaxed);
    // If the allocator was released with 2 samples out, the first return leaves 1 and gives false,
    // and the second leaves 0 and gives true.
    last = outstanding == 0 && m_released;
    return true;
}

void CMemAllocator::DeleteReleased() {
    // Nothing touches the allocator after this.
    m_cRef = 1; // as CUnknown does: balanced pairs in the destructor delete nothing twice
    delete this;
}

BOOL CMemAllocator::IsCommitted() {
    std::lock_guard<CLightLock> guard(m_lock);
    return m_committed ? TRUE : FALSE;
}

// Derived allocators override this to supply their own kind of sample, as CHostFlagAllocator does.
CMediaSample* CMemAllocator::CreateSample(BYTE* buffer, LONG length, HRESULT* result) {
    return new (std::nothrow) CMediaSample("sample", this, result, buffer, length);
}

// Needs m_lock held, like DeleteSample. The link is read before the sample is deleted, since it is
// stored inside the sample.
void CMemAllocator::FreeIdleSamples() {
    while (m_free != nullptr) {
        CMediaSample* const sample = m_free;
        m_free = sample->m_pNext;
        DeleteSample(sample);
    }
}

void CMemAllocator::DeleteSample(CMediaSample* sample) {
    // The block is looked up while the pointer is still valid; erasing it afterwards frees the
    // buffer as well.
    const auto owned = std::find_if(m_blocks.begin(), m_blocks.end(),
                                    [sample](const SBlock& block) { return block.sample == sample; });
    delete sample;
    if (owned != m_blocks.end())
        m_blocks.erase(owned);
}
