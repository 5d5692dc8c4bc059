// The filter's pins: format negotiation on both sides, the input's stream calls handed to the
// filter, and the output's buffers, types and position pass-through.
#include "OrvikExt/DXPlugin/DXPlugPins.h"

#include "OrvikExt/DXPlugin/DXPlug.h"
#include "OrvikExt/DXPlugin/MediaFormat.h"

namespace OrvikExt::DXPlugin {

// ---------------------------------------------------------------------------------------------
// "Input"

CDXPlugInputPin::CDXPlugInputPin(CDXPlug* filter, HRESULT* result)
    : CBaseInputPin(nullptr, filter, static_cast<CCritSec*>(filter), result, u"Input"), m_plug(filter) {}

// The format must suit the input by itself and, once the output is connected, also convert to the
// type agreed there. While the output is unconnected any valid input format passes, and the output
// side is settled later.
HRESULT CDXPlugInputPin::CheckMediaType(const CMediaType* type) {
    const CReentryGuard guard(m_checking);
    // S_OK here only ends the recursion. The outer call, still running, makes the real decision.
    if (guard.IsNested())
        return S_OK;
    const HRESULT result = m_plug->ValidateFormat(type, 0);
    if (FAILED(result))
        return result;
    CDXPlugOutputPin& output = m_plug->GetOutputPin();
    if (output.IsConnected() && FAILED(m_plug->ValidateTransform(type, &output.CurrentMediaType())))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return result;
}

HRESULT CDXPlugInputPin::SetMediaType(const CMediaType* type) {
    // The base class stores the type in the pin first, and the filter takes over the format only
    // if that worked.
    const HRESULT result = CBasePin::SetMediaType(type);
    if (FAILED(result))
        return result;
    return m_plug->SetFormat(0, type);
}

HRESULT CDXPlugInputPin::CompleteConnect(IPin* receivePin) {
    const HRESULT result = CBaseInputPin::CompleteConnect(receivePin);
    if (FAILED(result))
        return result;
    CDXPlugOutputPin& output = m_plug->GetOutputPin();
    if (!output.IsConnected())
        return S_OK;
    // The output may have been connected while a different input type was in force, so the pair is
    // checked again now that this connection's type is settled.
    const HRESULT transform = m_plug->ValidateTransform(&CurrentMediaType(), &output.CurrentMediaType());
    if (SUCCEEDED(transform))
        return transform;
    // The input stays as agreed and the output is the side to be renegotiated, which only the
    // graph can do. Without a graph the error makes this connection fail.
    IFilterGraph* graph = m_plug->GetFilterGraph();
    return graph != nullptr ? graph->Reconnect(&output) : VFW_E_NOT_IN_GRAPH;
}

STDMETHODIMP CDXPlugInputPin::Receive(IMediaSample* sample) {
    if (sample == nullptr)
        return E_POINTER;
    const HRESULT state = CBaseInputPin::Receive(sample);
    // The test is for S_OK and not for FAILED, because the base class answers S_FALSE during a
    // flush. Such a sample must not be processed, and the upstream filter has to see that code.
    if (state != S_OK)
        return state;
    return CallAtComBoundary([&] { return m_plug->ReceiveSample(sample); });
}

STDMETHODIMP CDXPlugInputPin::EndOfStream() {
    // The base class is not called: RunTail first produces what the processor still holds and then
    // ends the stream downstream.
    return CallAtComBoundary([this] { return m_plug->RunTail(); });
}

namespace {

// Flushes and segments reach downstream first; this pin handles them only when that succeeded.
template <typename Deliver, typename Handle>
HRESULT DownstreamFirst(CCritSec* lock, CDXPlugOutputPin& output, Deliver deliver, Handle handle) {
    // The filter lock is held across both steps, so no other holder of it sees downstream and this
    // pin in different states. When `deliver` fails, `handle` is skipped and this pin's state does
    // not change. With no output connected only `handle` runs.
    CAutoLock held(lock);
    return CallAtComBoundary([&] {
        if (output.IsConnected()) {
            const HRESULT result = deliver(output);
            if (FAILED(result))
                return result;
        }
        return handle();
    });
}

} // namespace

STDMETHODIMP CDXPlugInputPin::BeginFlush() {
    return DownstreamFirst(
        m_pLock, m_plug->GetOutputPin(), [](CDXPlugOutputPin& output) { return output.DeliverBeginFlush(); },
        [this] { return CBaseInputPin::BeginFlush(); });
}

STDMETHODIMP CDXPlugInputPin::EndFlush() {
    return DownstreamFirst(
        m_pLock, m_plug->GetOutputPin(), [](CDXPlugOutputPin& output) { return output.DeliverEndFlush(); },
        [this] { return CBaseInputPin::EndFlush(); });
}

STDMETHODIMP CDXPlugInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    // Start, stop and rate go downstream unchanged, and the base class then records the same
    // values for this pin.
    return DownstreamFirst(
        m_pLock, m_plug->GetOutputPin(),
        [=](CDXPlugOutputPin& output) { return output.DeliverNewSegment(start, stop, rate); },
        [=, this] { return CBaseInputPin::NewSegment(start, stop, rate); });
}

// ---------------------------------------------------------------------------------------------
// "Output"

CDXPlugOutputPin::CDXPlugOutputPin(CDXPlug* filter, HRESULT* result)
    : CBaseOutputPin(nullptr, filter, static_cast<CCritSec*>(filter), result, u"Output"), m_plug(filter) {}

CDXPlugOutputPin::~CDXPlugOutputPin() {
    if (m_position != nullptr)
        m_position->Release();
}

STDMETHODIMP CDXPlugOutputPin::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // Seeking requests are passed on to the upstream filter through the input pin. The
    // pass-through is aggregated with this pin's owner, so the interfaces it gives out share the
    // owner's identity and reference count, while m_position keeps the inner object. It is made
    // once and then kept until the destructor releases it.
    if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking) {
        *object = nullptr;
        if (m_position == nullptr) {
            const HRESULT result = CreatePosPassThru(GetOwner(), FALSE, &m_plug->GetInputPin(), &m_position);
            if (FAILED(result))
                return result;
        }
        return m_position->QueryInterface(riid, object);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, object);
}

HRESULT CDXPlugOutputPin::CheckMediaType(const CMediaType* type) {
    const CReentryGuard guard(m_checking);
    if (guard.IsNested())
        return S_OK;
    // The format is judged before the connection, so an unsuitable type gets its own error even
    // with no input connected. Unlike the input's check, this one cannot pass without the other
    // pin, because an output type is only meaningful against a known input type.
    const HRESULT result = m_plug->ValidateFormat(type, 1);
    if (FAILED(result))
        return result;
    CDXPlugInputPin& input = m_plug->GetInputPin();
    if (!input.IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (FAILED(m_plug->ValidateTransform(&input.CurrentMediaType(), type)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return result;
}

HRESULT CDXPlugOutputPin::SetMediaType(const CMediaType* type) {
    CAutoLock lock(m_pLock);
    // Tested before the base class call, so a refusal leaves the pin's stored type as it was.
    if (!m_plug->GetInputPin().IsConnected())
        return VFW_E_NOT_CONNECTED;
    const HRESULT result = CBasePin::SetMediaType(type);
    if (FAILED(result))
        return result;
    return m_plug->SetFormat(1, type);
}

HRESULT CDXPlugOutputPin::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    CDXPlugInputPin& input = m_plug->GetInputPin();
    // This test comes before the null check, so asking past the single entry ends the list
    // normally even with a null `type`.
    if (!input.IsConnected() || position > 0)
        return VFW_S_NO_MORE_ITEMS;
    if (type == nullptr)
        return E_POINTER;
    const CMediaType& inputType = input.CurrentMediaType();
    // A missing or short block cannot be read as a WAVEFORMATEX, so it is refused before the type
    // is copied and adjusted. The adjustment works on the caller's copy, not on the input pin's
    // type.
    if (inputType.Format() == nullptr || inputType.FormatLength() < sizeof(WAVEFORMATEX))
        return E_FAIL;
    *type = inputType;
    return m_plug->SuggestOutputMediaType(type);
}

HRESULT CDXPlugOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    if (allocator == nullptr || request == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    CDXPlugInputPin& input = m_plug->GetInputPin();
    if (input.IsConnected() && input.PeekAllocator() != nullptr) {
        // Buffer count, alignment and prefix are taken over from upstream, and only the size is
        // scaled. With 4-byte input frames and 8-byte output frames, 17 640 bytes hold 4410 frames
        // and become 35 280. Without an input allocator the caller's request stands as it came.
        ALLOCATOR_PROPERTIES upstream{};
        const HRESULT result = input.PeekAllocator()->GetProperties(&upstream);
        if (FAILED(result))
            return result;
        *request = upstream;
        // As many frames per buffer as the input's buffers hold, in the output's frame size.
        if (!ScaleBufferBytes(upstream.cbBuffer, m_plug->GetInputFormat().nBlockAlign,
                              m_plug->GetOutputFormat().nBlockAlign, request->cbBuffer))
            return VFW_E_BUFFER_OVERFLOW;
    }
    ALLOCATOR_PROPERTIES actual{};
    // The allocator may grant other values than it was asked for, so on success `request` is
    // overwritten with the actual ones. On failure it keeps what was asked.
    const HRESULT result = allocator->SetProperties(request, &actual);
    if (SUCCEEDED(result))
        *request = actual;
    return result;
}

STDMETHODIMP CDXPlugOutputPin::EnumMediaTypes(IEnumMediaTypes** types) {
    if (types == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *types = nullptr;
    // GetConnected lends its pointer without adding a reference, so nothing is released here. The
    // enumerator comes from the upstream pin and is not built on this pin's GetMediaType.
    IPin* upstream = m_plug->GetInputPin().GetConnected();
    if (upstream == nullptr)
        return VFW_E_NOT_CONNECTED;
    return upstream->EnumMediaTypes(types);
}

} // namespace OrvikExt::DXPlugin
