// The in-process graph with its source and sink filters.
#include "Platform/Desktop.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Platform {

namespace {
// CLSIDs of the graph's own filters, for GetClassID.
constexpr CLSID SourceFilterClass = {0x5F0C2A11, 0x7B34, 0x4C6E, {0x9D, 0x01, 0x3E, 0x6A, 0x52, 0x8B, 0x10, 0x01}};
// GetClassID reports these, so the two values must differ; here only the last digit of the first
// field tells source from sink.
constexpr CLSID SinkFilterClass = {0x5F0C2A12, 0x7B34, 0x4C6E, {0x9D, 0x01, 0x3E, 0x6A, 0x52, 0x8B, 0x10, 0x01}};
} // namespace

// Builds a plain format header whose two derived fields follow from the others. With 2 channels,
// 16 bits and 48000 samples a second, nBlockAlign is 2 * 16 / 8 = 4 and nAvgBytesPerSec is 48000 *
// 4 = 192000.
WAVEFORMATEX MakeWaveFormat(WORD formatTag, WORD channels, DWORD samplesPerSecond, WORD bitsPerSample) {
    WAVEFORMATEX format{};
    format.wFormatTag = formatTag;
    format.nChannels = channels;
    format.nSamplesPerSec = samplesPerSecond;
    format.wBitsPerSample = bitsPerSample;
    format.nBlockAlign = static_cast<WORD>(channels * bitsPerSample / 8);
    format.nAvgBytesPerSec = samplesPerSecond * format.nBlockAlign;
    // No extra bytes follow the structure, so MakeAudioMediaType copies exactly
    // sizeof(WAVEFORMATEX) from it.
    format.cbSize = 0;
    return format;
}

// Wraps a wave format in a media type that owns a copy of it. When cbSize is not zero, that many
// bytes must really follow the header in memory, because the copy reads past the WAVEFORMATEX.
CMediaType MakeAudioMediaType(const WAVEFORMATEX& format) {
    CMediaType type(&MEDIATYPE_Audio);
    // PCM is the default that the branches below replace. An extensible format carries its own
    // subtype, readable only if its 22 extra bytes are present; any other tag becomes the first
    // field of the common wave subtype GUID, so tag 0x0055 gives
    // 00000055-0000-0010-8000-00AA00389B71.
    GUID subtype = MEDIASUBTYPE_PCM;
    if (format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT)
        subtype = MEDIASUBTYPE_IEEE_FLOAT;
    else if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE && format.cbSize >= 22)
        subtype = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format).SubFormat;
    else if (format.wFormatTag != WAVE_FORMAT_PCM)
        subtype = GUID{format.wFormatTag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    type.SetSubtype(&subtype);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(WAVEFORMATEX) + format.cbSize);
    // A block size other than zero also marks the samples as fixed in size.
    type.SetSampleSize(format.nBlockAlign);
    return type;
}

// Checks what a reader needs before it casts pbFormat to WAVEFORMATEX: the format type, a block
// that is long enough and a pointer that is not null. The subtype and the cbSize bytes behind the
// header are not examined.
HRESULT CheckWaveAudioType(const AM_MEDIA_TYPE* type) {
    if (type == nullptr)
        return E_POINTER;
    return IsEqualGUID(type->majortype, MEDIATYPE_Audio) && IsEqualGUID(type->formattype, FORMAT_WaveFormatEx) &&
                   type->cbFormat >= sizeof(WAVEFORMATEX) && type->pbFormat != nullptr
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

// ---------------------------------------------------------------------------------------------
// Source

CGraphSourcePin::CGraphSourcePin(CGraphSourceFilter* filter, CCritSec* lock, const CMediaType& offered,
                                 LONG bufferBytes, LONG bufferCount)
    : CBaseOutputPin("source output", filter, lock, nullptr, u"Output"), m_offered(offered), m_bufferBytes(bufferBytes),
      m_bufferCount(bufferCount) {}

// The offered type is the only one accepted, and the comparison includes the format block byte for
// byte, so another sample rate is enough for a refusal.
HRESULT CGraphSourcePin::CheckMediaType(const CMediaType* type) {
    return type != nullptr && *type == m_offered ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Position 0 holds the single offered type. VFW_S_NO_MORE_ITEMS is a success code, so a caller
// must compare against S_OK to notice the end of the list.
HRESULT CGraphSourcePin::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return type->Set(m_offered);
}

// Raises the request to the filter's own minimum and never lowers it: a request for 2 buffers with
// m_bufferCount 4 becomes 4, while a request for 8 stays 8.
HRESULT CGraphSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    request->cBuffers = std::max(request->cBuffers, m_bufferCount);
    request->cbBuffer = std::max(request->cbBuffer, m_bufferBytes);
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT result = allocator->SetProperties(request, &actual);
    if (FAILED(result))
        return result;
    // An allocator may succeed with other values than those asked for. Buffers that are too small
    // are refused, but fewer buffers are tolerated as long as there is one.
    return actual.cbBuffer < m_bufferBytes || actual.cBuffers < 1 ? E_FAIL : S_OK;
}

CGraphSourceFilter::CGraphSourceFilter(const CMediaType& offered, LONG bufferBytes, LONG bufferCount)
    : CBaseFilter("graph source", nullptr, &m_lock, SourceFilterClass),
      m_pin(this, &m_lock, offered, bufferBytes, bufferCount) {}

// Sends a block of bytes by way of a writer that copies it into the sample's buffer. The lambda
// keeps to the result rules that DeliverWith applies: a length within the buffer is sent, a larger
// one is an overflow.
HRESULT CGraphSourceFilter::DeliverBlock(const void* bytes, LONG length, const REFERENCE_TIME* start,
                                         const REFERENCE_TIME* stop, DWORD properties, const IMediaSample** identity) {
    return DeliverWritten(
        [bytes, length](BYTE* buffer, LONG size) {
            // A negative length is reported as too long instead of being returned, since a
            // negative result from a writer means that there is nothing to send.
            if (length < 0 || length > size)
                return std::numeric_limits<LONG>::max(); // too long for any buffer
            // An empty block skips the copy, so bytes may be null when length is 0.
            if (length > 0)
                std::memcpy(buffer, bytes, static_cast<std::size_t>(length));
            return length;
        },
        start, stop, properties, identity);
}

// Lets the writer fill the buffer in place, which saves a copy. The writer gets the buffer and its
// size and returns the bytes written, or a negative number to send nothing.
HRESULT CGraphSourceFilter::DeliverWith(LONG (*write)(void* context, BYTE* buffer, LONG size), void* context,
                                        const REFERENCE_TIME* start, const REFERENCE_TIME* stop, DWORD properties,
                                        const IMediaSample** identity) {
    IMediaSample* sample = nullptr;
    // With CMemAllocator, flags of 0 make this wait until a buffer is free or the allocator is
    // decommitted.
    HRESULT result = m_pin.GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(result))
        return result;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    const LONG size = sample->GetSize();
    const LONG length = write(context, buffer, size);
    // For a buffer of 4096 bytes, 4096 is sent, 4097 gives VFW_E_BUFFER_OVERFLOW and -1 gives
    // S_FALSE. The sample must be released on this path too, or its buffer would never return to
    // the allocator.
    if (length < 0 || length > size) {
        sample->Release();
        return length < 0 ? S_FALSE : VFW_E_BUFFER_OVERFLOW;
    }
    // A fresh CMediaSample reports its whole buffer as data, so the real length has to be set even
    // for a short block.
    sample->SetActualDataLength(length);
    // SetTime takes pointers to non-const values, hence the local copies.
    REFERENCE_TIME startTime = start != nullptr ? *start : 0;
    REFERENCE_TIME stopTime = stop != nullptr ? *stop : 0;
    // A stop time counts only together with a start time; without a start the sample goes out with
    // no time at all.
    sample->SetTime(start != nullptr ? &startTime : nullptr, start != nullptr && stop != nullptr ? &stopTime : nullptr);
    sample->SetSyncPoint((properties & SampleSyncPoint) != 0);
    sample->SetDiscontinuity((properties & SampleDiscontinuity) != 0);
    sample->SetPreroll((properties & SamplePreroll) != 0);
    // Written before the delivery, so it is set even if Deliver fails. It carries no reference and
    // serves for comparison only, as the sample may be back in the allocator when this method
    // returns.
    if (identity != nullptr)
        *identity = sample;
    result = m_pin.Deliver(sample);
    // Drops only this method's reference; a receiver that took its own keeps the buffer in use.
    sample->Release();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Sink

namespace {

// A media sample that also answers for IHostSampleFlag. Both bases bring their own IUnknown
// methods, so these are overridden here to give the object one identity and one count.
class CHostFlagSample final : public CMediaSample, public IHostSampleFlag {
public:
    CHostFlagSample(CMemAllocator* allocator, HRESULT* result, BYTE* buffer, LONG length)
        : CMediaSample("host flag sample", allocator, result, buffer, length) {}

    // Only the extra interface is handled here; a null object pointer falls through to
    // CMediaSample, which answers E_POINTER.
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (object != nullptr && riid == IID_IHostSampleFlag)
            return GetInterface(static_cast<IHostSampleFlag*>(this), object);
        return CMediaSample::QueryInterface(riid, object);
    }
    // Both interfaces must share the count of CMediaSample, because its Release is what hands the
    // buffer back when the last reference goes, through whichever interface that happens.
    STDMETHODIMP_(ULONG) AddRef() override { return CMediaSample::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CMediaSample::Release(); }
    STDMETHODIMP_(BOOL) GetFlag() override { return m_flag; }
    STDMETHODIMP SetFlag(BOOL flag) override {
        m_flag = flag;
        return S_OK;
    }

private:
    // ResetProperties does not touch this, so the value stays with the sample when its buffer is
    // used again.
    BOOL m_flag = FALSE;
};

} // namespace

// Called by CMemAllocator::Commit for each buffer it makes. A null result, when memory runs out,
// becomes E_OUTOFMEMORY there.
CMediaSample* CHostFlagAllocator::CreateSample(BYTE* buffer, LONG length, HRESULT* result) {
    return new (std::nothrow) CHostFlagSample(this, result, buffer, length);
}

CGraphSinkPin::CGraphSinkPin(CGraphSinkFilter* filter, CCritSec* lock)
    : CBaseInputPin("sink input", filter, lock, nullptr, u"Input"), m_sink(filter) {}

// Takes wave audio of whatever rate or subtype; the preferred types are suggestions and do not
// limit what can be connected.
HRESULT CGraphSinkPin::CheckMediaType(const CMediaType* type) { return CheckWaveAudioType(type); }

// Lists the preferred types in their given order. With an empty list, position 0 already ends the
// enumeration.
HRESULT CGraphSinkPin::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    if (static_cast<std::size_t>(position) >= m_sink->m_preferred.size())
        return VFW_S_NO_MORE_ITEMS;
    return type->Set(m_sink->m_preferred[static_cast<std::size_t>(position)]);
}

// Puts the host flag allocator in place before the base class looks for one, so the base class
// hands that out instead of making its own.
STDMETHODIMP CGraphSinkPin::GetAllocator(IMemAllocator** allocator) {
    if (allocator == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // An allocator that is already set is kept, so SetSamplesAnswerHostFlag has to be called
    // before the first request to have an effect.
    if (m_pAllocator == nullptr && m_sink->m_hostFlagSamples) {
        HRESULT result = S_OK;
        auto* created = new CHostFlagAllocator("host flag allocator", nullptr, &result);
        // This is the reference that m_pAllocator holds.
        created->NonDelegatingAddRef();
        m_pAllocator = created;
    }
    return CBaseInputPin::GetAllocator(allocator);
}

// Turns an accepted sample into an event that stands on its own, since the buffer can be refilled
// once the sample is released.
STDMETHODIMP CGraphSinkPin::Receive(IMediaSample* sample) {
    const HRESULT result = CBaseInputPin::Receive(sample);
    // The test is against S_OK, not FAILED, because S_FALSE is a success code by which the base
    // class turns a sample away, as during a flush.
    if (result != S_OK)
        return result;
    SSinkEvent event;
    event.kind = ESinkEvent::Sample;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    const LONG length = sample->GetActualDataLength();
    if (buffer != nullptr && length > 0)
        event.bytes.assign(buffer, buffer + length);
    // The result is kept beside the times because it tells how to read them: with
    // VFW_S_NO_STOP_TIME from CMediaSample, the stop is merely start + 1.
    event.timeResult = sample->GetTime(&event.start, &event.stop);
    // A "no" is S_FALSE, which SUCCEEDED would also accept, so the three flags are compared with
    // S_OK.
    event.syncPoint = sample->IsSyncPoint() == S_OK;
    event.discontinuity = sample->IsDiscontinuity() == S_OK;
    event.preroll = sample->IsPreroll() == S_OK;
    // Only the address is kept, without a reference. Samples are reused, so several events can
    // carry the same identity.
    event.identity = sample;
    m_sink->Record(std::move(event));
    return S_OK;
}

// Logged without asking the base class, so the event appears whatever state the pin is in.
STDMETHODIMP CGraphSinkPin::EndOfStream() {
    m_sink->Record(SSinkEvent{ESinkEvent::EndOfStream, {}, S_OK, 0, 0, false, false, false, nullptr, 0.0});
    return S_OK;
}

// The base class enters its flushing state first, so that samples arriving after the event is
// logged are refused by Receive.
STDMETHODIMP CGraphSinkPin::BeginFlush() {
    CBaseInputPin::BeginFlush();
    m_sink->Record(SSinkEvent{ESinkEvent::BeginFlush, {}, S_OK, 0, 0, false, false, false, nullptr, 0.0});
    return S_OK;
}

STDMETHODIMP CGraphSinkPin::EndFlush() {
    CBaseInputPin::EndFlush();
    m_sink->Record(SSinkEvent{ESinkEvent::EndFlush, {}, S_OK, 0, 0, false, false, false, nullptr, 0.0});
    return S_OK;
}

// Here the event's start and stop hold the segment's bounds rather than sample times, and the last
// field holds the rate, which the other events made in this way leave at 0.0.
STDMETHODIMP CGraphSinkPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    CBaseInputPin::NewSegment(start, stop, rate);
    m_sink->Record(SSinkEvent{ESinkEvent::NewSegment, {}, S_OK, start, stop, false, false, false, nullptr, rate});
    return S_OK;
}

CGraphSinkFilter::CGraphSinkFilter()
    : CBaseFilter("graph sink", nullptr, &m_lock, SinkFilterClass), m_pin(this, &m_lock) {}

// Replaces the whole list without taking a lock, so it belongs before the pin's types are
// enumerated.
void CGraphSinkFilter::SetPreferredTypes(const std::vector<CMediaType>& types) { m_preferred = types; }

void CGraphSinkFilter::SetSamplesAnswerHostFlag(bool answer) { m_hostFlagSamples = answer; }

// Appends in order of arrival. The log has a mutex of its own, so the streaming thread can add
// events while another thread reads them.
void CGraphSinkFilter::Record(SSinkEvent event) {
    std::lock_guard<std::mutex> guard(m_recordLock);
    m_events.push_back(std::move(event));
}

// Returns a copy made under the lock, which the caller can walk while streaming goes on.
std::vector<SSinkEvent> CGraphSinkFilter::Events() const {
    std::lock_guard<std::mutex> guard(m_recordLock);
    return m_events;
}

// Filters the copy that Events returns. Moving out of it leaves the log itself intact, so repeated
// calls give the earlier samples again.
std::vector<SSinkEvent> CGraphSinkFilter::ReceivedSamples() const {
    std::vector<SSinkEvent> samples;
    for (SSinkEvent& event : Events()) {
        if (event.kind == ESinkEvent::Sample)
            samples.push_back(std::move(event));
    }
    return samples;
}

// ---------------------------------------------------------------------------------------------
// Graph

CInProcessGraph::CInProcessGraph() : CUnknown("in-process graph", nullptr) {}

// Takes the graph down in stages: stop the filters, disconnect them all, then let them go.
// Disconnecting reaches into neighbouring filters, so no reference may be dropped until the first
// loop is done.
CInProcessGraph::~CInProcessGraph() {
    Stop();
    for (SMember& member : m_filters)
        DisconnectPins(member.filter);
    for (SMember& member : m_filters) {
        // Filters hold no reference to their graph, so each must be told to forget it before it
        // disappears.
        member.filter->JoinFilterGraph(nullptr, nullptr);
        member.filter->Release();
    }
}

STDMETHODIMP CInProcessGraph::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    if (riid == IID_IFilterGraph)
        return GetInterface(static_cast<IFilterGraph*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
}

// The graph takes its reference only after the filter has agreed to join, so a refusal leaves
// nothing to undo. Adding the same filter twice gives E_INVALIDARG.
STDMETHODIMP CInProcessGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) {
    if (filter == nullptr)
        return E_POINTER;
    for (const SMember& member : m_filters) {
        if (member.filter == filter)
            return E_INVALIDARG;
    }
    // A null name is stored as an empty one; names are not checked for duplicates.
    const std::u16string filterName = name != nullptr ? name : u"";
    const HRESULT joined = filter->JoinFilterGraph(this, filterName.c_str());
    if (FAILED(joined))
        return joined;
    filter->AddRef();
    m_filters.push_back({filter, filterName});
    return S_OK;
}

STDMETHODIMP CInProcessGraph::RemoveFilter(IBaseFilter* filter) {
    const auto found = std::find_if(m_filters.begin(), m_filters.end(),
                                    [filter](const SMember& member) { return member.filter == filter; });
    if (found == m_filters.end())
        return VFW_E_NOT_FOUND;
    // The filter is disconnected while the graph's reference still keeps it alive, and its entry
    // is erased before the Release that may delete it.
    DisconnectPins(filter);
    filter->JoinFilterGraph(nullptr, nullptr);
    m_filters.erase(found);
    filter->Release();
    return S_OK;
}

// Enumeration is not supported; the out pointer is cleared so that the caller is not left with a
// stale one.
STDMETHODIMP CInProcessGraph::EnumFilters(IEnumFilters** filters) {
    if (filters != nullptr)
        *filters = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CInProcessGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter) {
    if (name == nullptr || filter == nullptr)
        return E_POINTER;
    *filter = nullptr;
    for (const SMember& member : m_filters) {
        // Compares the text exactly and returns the first match in the order of adding. The caller
        // receives a reference of its own to release.
        if (member.name == name)
            return GetInterface(member.filter, reinterpret_cast<void**>(filter));
    }
    return VFW_E_NOT_FOUND;
}

// Joins exactly these two pins, starting from the output side, and inserts no filter between them.
STDMETHODIMP CInProcessGraph::ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) {
    if (output == nullptr || input == nullptr)
        return E_POINTER;
    return output->Connect(input, type);
}

STDMETHODIMP CInProcessGraph::Reconnect(IPin* pin) {
    if (pin == nullptr)
        return E_POINTER;
    // The request is only noted for Reconnects to report; the connection stays as it is, and no
    // reference to the pin is taken.
    m_reconnects.push_back(pin);
    return S_OK;
}

// Undoes one side only. The other pin needs its own call, as DisconnectPins does it.
STDMETHODIMP CInProcessGraph::Disconnect(IPin* pin) {
    if (pin == nullptr)
        return E_POINTER;
    return pin->Disconnect();
}

STDMETHODIMP CInProcessGraph::SetDefaultSyncSource() { return S_OK; }

HRESULT CInProcessGraph::Connect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) {
    return ConnectDirect(output, input, type);
}

// Goes from the last filter added to the first. With the source added before the sink, the sink is
// ready by the time the source can deliver. A failure ends the loop, and the filters already
// paused stay paused.
HRESULT CInProcessGraph::Pause() {
    for (auto it = m_filters.rbegin(); it != m_filters.rend(); ++it) {
        const HRESULT result = it->filter->Pause();
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT CInProcessGraph::Run(REFERENCE_TIME start) {
    for (auto it = m_filters.rbegin(); it != m_filters.rend(); ++it) {
        const HRESULT result = it->filter->Run(start);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

// Unlike Pause and Run, this carries on after a failure so that every filter is asked to stop, and
// it returns the first failure.
HRESULT CInProcessGraph::Stop() {
    HRESULT result = S_OK;
    for (auto it = m_filters.rbegin(); it != m_filters.rend(); ++it) {
        const HRESULT stopped = it->filter->Stop();
        if (FAILED(stopped) && SUCCEEDED(result))
            result = stopped;
    }
    return result;
}

std::vector<IPin*> CInProcessGraph::Reconnects() const { return m_reconnects; }

void CInProcessGraph::DisconnectPins(IBaseFilter* filter) {
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)) || pins == nullptr)
        return;
    IPin* pin = nullptr;
    // Next returns S_OK only when it has delivered the one pin asked for, so the loop ends at the
    // end of the list or on an error.
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        IPin* other = nullptr;
        if (SUCCEEDED(pin->ConnectedTo(&other)) && other != nullptr) {
            // Both ends have to be disconnected, as each pin keeps its own record of the
            // connection. ConnectedTo gave a reference, which keeps the other pin alive until the
            // Release below.
            other->Disconnect();
            other->Release();
        }
        pin->Disconnect();
        pin->Release();
    }
    pins->Release();
}

} // namespace Platform
