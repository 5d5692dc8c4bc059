// The position pass-through of transform filters.
#include "Platform/Win32.h"

#include <new>

// The upstream filter is not looked up here but on each call, so the pass-through can be created
// before the input pin is connected.
CPosPassThru::CPosPassThru(const char* objectName, LPUNKNOWN outer, HRESULT* result, IPin* inputPin)
    : CUnknown(objectName, outer, result), m_inputPin(inputPin) {}

// Answers for the two interfaces that are forwarded and leaves the rest to CUnknown. IDispatch is
// served through IMediaPosition, which derives from it.
STDMETHODIMP CPosPassThru::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // The cast picks the base whose method table the caller will use. The class has several
    // interface bases, so handing out a plain `this` for each of them would give callers the wrong
    // table.
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    if (riid == IID_IMediaPosition || riid == IID_IDispatch)
        return GetInterface(static_cast<IMediaPosition*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
}

namespace {
// Finds the interface on the output pin that the input pin is connected to. The result is null
// without a pin, without a connection, or when the upstream pin does not offer the interface. A
// pointer that is not null carries a reference the caller must release, which Forward does.
template <typename Interface> Interface* PeerInterface(IPin* inputPin, REFIID riid) {
    IPin* upstream = nullptr;
    if (inputPin == nullptr || FAILED(inputPin->ConnectedTo(&upstream)) || upstream == nullptr)
        return nullptr;
    Interface* peer = nullptr;
    // The pointer is reset on failure, so that nothing the callee may have left in it is used or
    // released.
    if (FAILED(upstream->QueryInterface(riid, reinterpret_cast<void**>(&peer))))
        peer = nullptr;
    // Drops the reference that ConnectedTo added. The peer interface holds its own reference and
    // stays usable.
    upstream->Release();
    return peer;
}

// Calls `call` on the upstream interface; E_NOTIMPL without one.
template <typename Interface, typename Call> HRESULT Forward(Interface* peer, Call call) {
    if (peer == nullptr)
        return E_NOTIMPL;
    // The result is kept in a variable because the peer has to be released after the call, whether
    // that call succeeded or not.
    const HRESULT result = call(peer);
    peer->Release();
    return result;
}
} // namespace

// Nothing is cached between calls, so after the input pin is reconnected the next call already
// reaches the new upstream filter.
IMediaSeeking* CPosPassThru::PeerSeeking() { return PeerInterface<IMediaSeeking>(m_inputPin, IID_IMediaSeeking); }
IMediaPosition* CPosPassThru::PeerPosition() { return PeerInterface<IMediaPosition>(m_inputPin, IID_IMediaPosition); }

// Each macro is a whole method body, including its return. The lambda captures the method's
// arguments by reference, which works because Forward runs it before the method returns.
// GetRate(rate), for example, becomes a call of peer->GetRate(rate), and its result is returned
// unchanged.
#define FORWARD_SEEKING(call) return Forward(PeerSeeking(), [&](IMediaSeeking* peer) { return peer->call; })
#define FORWARD_POSITION(call) return Forward(PeerPosition(), [&](IMediaPosition* peer) { return peer->call; })

STDMETHODIMP CPosPassThru::GetCapabilities(DWORD* capabilities) { FORWARD_SEEKING(GetCapabilities(capabilities)); }
STDMETHODIMP CPosPassThru::CheckCapabilities(DWORD* capabilities) { FORWARD_SEEKING(CheckCapabilities(capabilities)); }
STDMETHODIMP CPosPassThru::IsFormatSupported(const GUID* format) { FORWARD_SEEKING(IsFormatSupported(format)); }
STDMETHODIMP CPosPassThru::QueryPreferredFormat(GUID* format) { FORWARD_SEEKING(QueryPreferredFormat(format)); }
STDMETHODIMP CPosPassThru::GetTimeFormat(GUID* format) { FORWARD_SEEKING(GetTimeFormat(format)); }
STDMETHODIMP CPosPassThru::IsUsingTimeFormat(const GUID* format) { FORWARD_SEEKING(IsUsingTimeFormat(format)); }
STDMETHODIMP CPosPassThru::SetTimeFormat(const GUID* format) { FORWARD_SEEKING(SetTimeFormat(format)); }
STDMETHODIMP CPosPassThru::GetDuration(LONGLONG* duration) { FORWARD_SEEKING(GetDuration(duration)); }
STDMETHODIMP CPosPassThru::GetStopPosition(LONGLONG* stop) { FORWARD_SEEKING(GetStopPosition(stop)); }
STDMETHODIMP CPosPassThru::GetCurrentPosition(LONGLONG* current) { FORWARD_SEEKING(GetCurrentPosition(current)); }
STDMETHODIMP CPosPassThru::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                             const GUID* sourceFormat) {
    FORWARD_SEEKING(ConvertTimeFormat(target, targetFormat, source, sourceFormat));
}
// The pointers go upstream as they are, so positions that the peer writes back land directly in
// the caller's variables.
STDMETHODIMP CPosPassThru::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
    FORWARD_SEEKING(SetPositions(current, currentFlags, stop, stopFlags));
}
STDMETHODIMP CPosPassThru::GetPositions(LONGLONG* current, LONGLONG* stop) {
    FORWARD_SEEKING(GetPositions(current, stop));
}
STDMETHODIMP CPosPassThru::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
    FORWARD_SEEKING(GetAvailable(earliest, latest));
}
STDMETHODIMP CPosPassThru::SetRate(double rate) { FORWARD_SEEKING(SetRate(rate)); }
STDMETHODIMP CPosPassThru::GetRate(double* rate) { FORWARD_SEEKING(GetRate(rate)); }
STDMETHODIMP CPosPassThru::GetPreroll(LONGLONG* preroll) { FORWARD_SEEKING(GetPreroll(preroll)); }

// The IDispatch part is not forwarded. It reports zero type descriptions, and the three methods
// after it refuse, so callers have to use the typed IMediaPosition methods instead of calling by
// name.
STDMETHODIMP CPosPassThru::GetTypeInfoCount(UINT* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}
STDMETHODIMP CPosPassThru::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP CPosPassThru::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CPosPassThru::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// From here on the IMediaPosition half is forwarded. Its times are REFTIME values, seconds in a
// double, and they pass through without conversion to the units of IMediaSeeking.
STDMETHODIMP CPosPassThru::get_Duration(REFTIME* length) { FORWARD_POSITION(get_Duration(length)); }
STDMETHODIMP CPosPassThru::put_CurrentPosition(REFTIME time) { FORWARD_POSITION(put_CurrentPosition(time)); }
STDMETHODIMP CPosPassThru::get_CurrentPosition(REFTIME* time) { FORWARD_POSITION(get_CurrentPosition(time)); }
STDMETHODIMP CPosPassThru::get_StopTime(REFTIME* time) { FORWARD_POSITION(get_StopTime(time)); }
STDMETHODIMP CPosPassThru::put_StopTime(REFTIME time) { FORWARD_POSITION(put_StopTime(time)); }
STDMETHODIMP CPosPassThru::get_PrerollTime(REFTIME* time) { FORWARD_POSITION(get_PrerollTime(time)); }
STDMETHODIMP CPosPassThru::put_PrerollTime(REFTIME time) { FORWARD_POSITION(put_PrerollTime(time)); }
STDMETHODIMP CPosPassThru::put_Rate(double rate) { FORWARD_POSITION(put_Rate(rate)); }
STDMETHODIMP CPosPassThru::get_Rate(double* rate) { FORWARD_POSITION(get_Rate(rate)); }
STDMETHODIMP CPosPassThru::CanSeekForward(LONG* canSeek) { FORWARD_POSITION(CanSeekForward(canSeek)); }
STDMETHODIMP CPosPassThru::CanSeekBackward(LONG* canSeek) { FORWARD_POSITION(CanSeekBackward(canSeek)); }

// The forwarding macros end here: the library builds in unity batches (docs/building.md).
#undef FORWARD_SEEKING
#undef FORWARD_POSITION

// Creates the pass-through for a filter, optionally aggregated into `outer`. The output pointer is
// cleared first, so every later failure leaves it null. Renderers are refused with E_NOTIMPL.
HRESULT CreatePosPassThru(LPUNKNOWN outer, BOOL renderer, IPin* inputPin, IUnknown** passThru) {
    if (passThru == nullptr)
        return E_POINTER;
    *passThru = nullptr;
    if (renderer)
        return E_NOTIMPL;
    HRESULT result = S_OK;
    auto* created = new (std::nothrow) CPosPassThru("position pass-through", outer, &result, inputPin);
    if (created == nullptr)
        return E_OUTOFMEMORY;
    // The constructor reports failure through `result`, and the object exists all the same. No
    // reference has been handed out yet, so it is deleted directly.
    if (FAILED(result)) {
        delete created;
        return result;
    }
    *passThru = created->GetNonDelegatingUnknown();
    (*passThru)->AddRef();
    // The caller now owns one reference, to the non-delegating IUnknown. An aggregating outer
    // object needs that one, because the ordinary IUnknown would lead back to the outer object
    // itself.
    return S_OK;
}
