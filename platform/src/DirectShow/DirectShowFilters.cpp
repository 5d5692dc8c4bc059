// The filter and pin base classes: filter state, the pin-connection protocol, allocator
// negotiation, delivery, and the enumerators.
#include "Platform/Win32.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

// Treats a null name as empty, so the result is a terminated string even then: null gives one
// WCHAR holding 0, and a two-character name gives three. The block comes from new[], so whoever
// keeps it must free it with delete[], as the filter and pin destructors do. Running out of memory
// throws, which matters to callers that answer through a COM method.
WCHAR* DuplicateName(LPCWSTR name) {
    const std::size_t length = name == nullptr ? 0 : std::char_traits<WCHAR>::length(name);
    auto* copy = new WCHAR[length + 1];
    if (length > 0)
        std::memcpy(copy, name, length * sizeof(WCHAR));
    copy[length] = 0;
    return copy;
}

// Copies a name into a fixed array, cut to fit with its NUL.
void CopyName(WCHAR* target, std::size_t capacity, LPCWSTR name) {
    std::size_t length = name == nullptr ? 0 : std::char_traits<WCHAR>::length(name);
    // One slot is kept for the NUL. With a capacity of 8, a 10-character name is cut to 7
    // characters and the NUL lands at index 7; a 7-character name fits whole. The capacity must be
    // at least 1, or the subtraction wraps.
    if (length >= capacity)
        length = capacity - 1;
    if (length > 0)
        std::memcpy(target, name, length * sizeof(WCHAR));
    target[length] = 0;
}

// The result a failed type check reports to the connecting pin.
HRESULT TypeRejection(HRESULT result) {
    // A type check accepts with S_OK alone, so any other success code, such as S_FALSE, has to
    // become a failure here or the caller would take the connection as made. The two generic
    // errors are folded into the same answer, while a specific one such as E_OUTOFMEMORY passes
    // through unchanged.
    return SUCCEEDED(result) || result == E_FAIL || result == E_INVALIDARG ? VFW_E_TYPE_NOT_ACCEPTED : result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CBaseFilter

CBaseFilter::CBaseFilter(const char* objectName, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT* result)
    : CUnknown(objectName, outer, result), m_clsid(clsid), m_pLock(lock) {}

// Only the name and the clock are owned. The graph pointer is left alone because JoinFilterGraph
// stores it without taking a reference.
CBaseFilter::~CBaseFilter() {
    delete[] m_pName;
    if (m_pClock != nullptr)
        m_pClock->Release();
}

STDMETHODIMP CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    if (riid == IID_IBaseFilter)
        return GetInterface(static_cast<IBaseFilter*>(this), object);
    if (riid == IID_IMediaFilter)
        return GetInterface(static_cast<IMediaFilter*>(this), object);
    if (riid == IID_IPersist)
        return GetInterface(static_cast<IPersist*>(this), object);
    if (riid == IID_IAMovieSetup)
        return GetInterface(static_cast<IAMovieSetup*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* clsid) {
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = m_clsid;
    return NOERROR;
}

// Each connected pin is told to go inactive even after one has failed, and the first failure is
// the one reported. The state becomes stopped either way, so a failing pin cannot keep the filter
// active. Stopping a stopped filter touches no pin.
STDMETHODIMP CBaseFilter::Stop() {
    CAutoLock lock(m_pLock);
    HRESULT result = NOERROR;
    if (m_State != State_Stopped) {
        const int count = GetPinCount();
        for (int i = 0; i < count; ++i) {
            CBasePin* pin = GetPin(i);
            if (pin != nullptr && pin->IsConnected()) {
                const HRESULT inactive = pin->Inactive();
                if (FAILED(inactive) && SUCCEEDED(result))
                    result = inactive;
            }
        }
    }
    m_State = State_Stopped;
    return result;
}

// Pins are activated only on the way up from stopped; coming down from running just changes the
// state, since the pins are active already. The state is written after the loop, so a pin's Active
// still sees the filter as stopped, and a failure returns with the state unchanged.
STDMETHODIMP CBaseFilter::Pause() {
    CAutoLock lock(m_pLock);
    if (m_State == State_Stopped) {
        const int count = GetPinCount();
        for (int i = 0; i < count; ++i) {
            CBasePin* pin = GetPin(i);
            if (pin != nullptr && pin->IsConnected()) {
                const HRESULT active = pin->Active();
                if (FAILED(active))
                    return active;
            }
        }
    }
    m_State = State_Paused;
    return S_OK;
}

// A stopped filter goes through Pause first, so pins see Active before Run. Pause takes the same
// lock again on this thread, which works because a Windows critical section can be re-entered by
// its owner.
STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME start) {
    CAutoLock lock(m_pLock);
    // Stored before any pin is called, so code reached from Pause or a pin's Run already finds the
    // new start time. A second Run while running updates this value but does not call the pins
    // again.
    m_tStart = start;
    if (m_State == State_Stopped) {
        const HRESULT paused = Pause();
        if (FAILED(paused))
            return paused;
    }
    if (m_State != State_Running) {
        const int count = GetPinCount();
        for (int i = 0; i < count; ++i) {
            CBasePin* pin = GetPin(i);
            if (pin != nullptr && pin->IsConnected()) {
                const HRESULT running = pin->Run(start);
                if (FAILED(running))
                    return running;
            }
        }
    }
    m_State = State_Running;
    return S_OK;
}

// The timeout is ignored: Stop, Pause and Run finish their change of state before they return, so
// there is no pending transition to wait for.
STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* state) {
    if (state == nullptr)
        return E_POINTER;
    *state = m_State;
    return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock) {
    CAutoLock lock(m_pLock);
    // The new clock is referenced before the old one is released. If the same clock is passed
    // again and this filter holds its last reference, the other order would destroy it before it
    // is stored. Null simply clears the clock.
    if (clock != nullptr)
        clock->AddRef();
    if (m_pClock != nullptr)
        m_pClock->Release();
    m_pClock = clock;
    return NOERROR;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock) {
    if (clock == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *clock = m_pClock;
    // The caller gets its own reference and must release it. With no clock set, the call still
    // succeeds and hands back null.
    if (m_pClock != nullptr)
        m_pClock->AddRef();
    return NOERROR;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** pins) {
    if (pins == nullptr)
        return E_POINTER;
    auto* enumerator = new (std::nothrow) CEnumPins(this);
    if (enumerator == nullptr)
        return E_OUTOFMEMORY;
    enumerator->AddRef();
    *pins = enumerator;
    return S_OK;
}

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
    if (pin == nullptr || id == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *pin = nullptr;
    // Building the string for the comparison can throw, so the search runs inside the boundary
    // helper, which turns an exception into a result code. The match is exact and case-sensitive,
    // the first pin with the name wins, and the caller owns the reference that GetInterface adds.
    return CallAtComBoundary([&] {
        const int count = GetPinCount();
        for (int i = 0; i < count; ++i) {
            CBasePin* candidate = GetPin(i);
            if (candidate != nullptr && std::u16string(candidate->Name()) == id)
                return GetInterface(static_cast<IPin*>(candidate), reinterpret_cast<void**>(pin));
        }
        return VFW_E_NOT_FOUND;
    });
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
    if (info == nullptr)
        return E_POINTER;
    CopyName(info->achName, MAX_FILTER_NAME, m_pName);
    info->pGraph = m_pGraph;
    // The reference belongs to the caller, who must release pGraph when it is not null. The filter
    // itself holds none.
    if (m_pGraph != nullptr)
        m_pGraph->AddRef();
    return NOERROR;
}

// The graph is kept as a plain pointer with no reference, since a graph owns its filters and a
// reference back would keep both alive forever. Leaving the graph is the same call with null. A
// null name is stored as null, not as an empty string; CopyName accepts that when the name is
// read.
STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
    CAutoLock lock(m_pLock);
    // The new name first: out of memory, the filter keeps its graph and name.
    return CallAtComBoundary([&] {
        WCHAR* copy = name == nullptr ? nullptr : DuplicateName(name);
        m_pGraph = graph;
        delete[] m_pName;
        m_pName = copy;
        return NOERROR;
    });
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

// S_FALSE reports that the filter supplies no setup data and nothing was registered. It is a
// success code, so a caller testing only for failure carries on.
STDMETHODIMP CBaseFilter::Register() {
    const AMOVIESETUP_FILTER* setup = GetSetupData();
    return setup == nullptr ? S_FALSE : AMovieSetupRegisterFilter(setup, TRUE);
}

STDMETHODIMP CBaseFilter::Unregister() {
    const AMOVIESETUP_FILTER* setup = GetSetupData();
    return setup == nullptr ? S_FALSE : AMovieSetupRegisterFilter(setup, FALSE);
}

BOOL CBaseFilter::IsActive() {
    CAutoLock lock(m_pLock);
    return m_State != State_Stopped ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// CBasePin

CBasePin::CBasePin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR name,
                   PIN_DIRECTION direction)
    : CUnknown(objectName, nullptr, result), m_pName(DuplicateName(name)), m_dir(direction), m_pLock(lock),
      m_pFilter(filter) {}

// The name is non-null from construction on, because DuplicateName turns null into an empty
// string; QueryId relies on that when it measures the name.
CBasePin::~CBasePin() {
    delete[] m_pName;
    if (m_Connected != nullptr)
        m_Connected->Release();
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    if (riid == IID_IPin)
        return GetInterface(static_cast<IPin*>(this), object);
    if (riid == IID_IQualityControl)
        return GetInterface(static_cast<IQualityControl*>(this), object);
    // IUnknown is answered with the IPin base rather than left to CUnknown, so a client comparing
    // identities gets the same pointer through either interface, as COM requires.
    if (riid == IID_IUnknown)
        return GetInterface(static_cast<IPin*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
}

// A pin has no lifetime of its own: its references are counted on the filter. Whoever holds a pin
// therefore keeps the whole filter alive, and releasing a pin can destroy the filter.
STDMETHODIMP_(ULONG) CBasePin::NonDelegatingAddRef() { return m_pFilter->AddRef(); }

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingRelease() { return m_pFilter->Release(); }

// The checks run under the lock, so the pin cannot become connected, by a call taking the same
// lock, between the test and the attempt. The given type is copied inside the boundary helper
// because copying a format block can fail by throwing.
STDMETHODIMP CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) {
    if (receivePin == nullptr)
        return E_POINTER;
    if (m_dir != PINDIR_OUTPUT)
        return VFW_E_INVALID_DIRECTION; // connections are made from the output side
    CAutoLock lock(m_pLock);
    if (m_Connected != nullptr)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    return CallAtComBoundary([&] {
        if (type == nullptr)
            return AgreeMediaType(receivePin, nullptr);
        const CMediaType partial(*type);
        return AgreeMediaType(receivePin, &partial);
    });
}

// A fully specified type is tried once, with no fallback to other types. A null or partial one
// leads to up to two rounds of enumeration, in which the partial type serves as a filter on the
// candidates.
HRESULT CBasePin::AgreeMediaType(IPin* receivePin, const CMediaType* partial) {
    if (partial != nullptr && !partial->IsPartiallySpecified())
        return AttemptConnection(receivePin, partial);
    HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (int round = 0; round < 2; ++round) {
        // With m_bTryMyTypesFirst false, round 0 gives true and uses the receiver's list, then
        // round 1 gives false and uses this pin's own. With the flag true, the order is reversed.
        const bool receiverFirst = (round == 0) != m_bTryMyTypesFirst;
        IEnumMediaTypes* types = nullptr;
        const HRESULT enumerated = receiverFirst ? receivePin->EnumMediaTypes(&types) : EnumMediaTypes(&types);
        // A side that cannot list its types is passed over, not treated as an error, so the other
        // side's list still gets its turn.
        if (FAILED(enumerated) || types == nullptr)
            continue;
        const HRESULT tried = TryMediaTypes(receivePin, partial, types);
        types->Release();
        if (SUCCEEDED(tried))
            return NOERROR;
        // Generic refusals say nothing useful, so they leave the recorded failure as it was. Any
        // other result replaces it, and one from the second round replaces one from the first.
        if (tried != E_FAIL && tried != E_INVALIDARG && tried != VFW_E_TYPE_NOT_ACCEPTED)
            failure = tried;
    }
    return failure;
}

// Tries the candidates in order and stops at the first that connects. Each failed attempt is
// undone by AttemptConnection itself, so the next candidate starts from an unconnected pin.
HRESULT CBasePin::TryMediaTypes(IPin* receivePin, const CMediaType* partial, IEnumMediaTypes* types) {
    if (FAILED(types->Reset()))
        return VFW_E_ENUM_OUT_OF_SYNC;
    HRESULT failure = S_OK;
    for (;;) {
        AM_MEDIA_TYPE* next = nullptr;
        ULONG fetched = 0;
        if (types->Next(1, &next, &fetched) != S_OK || fetched != 1 || next == nullptr) {
            DeleteMediaType(next);
            break;
        }
        // The candidate is copied so that the enumerator's block can be freed here, before the
        // attempt; the returns further down then have nothing to free.
        const CMediaType candidate(*next);
        DeleteMediaType(next);
        if (partial == nullptr || candidate.MatchesPartial(partial)) {
            const HRESULT attempted = AttemptConnection(receivePin, &candidate);
            if (SUCCEEDED(attempted))
                return attempted;
            // The first failure is recorded, and after that only something other than a plain type
            // rejection replaces it. If three candidates yield VFW_E_TYPE_NOT_ACCEPTED,
            // VFW_E_NO_ALLOCATOR and VFW_E_TYPE_NOT_ACCEPTED, the caller is told
            // VFW_E_NO_ALLOCATOR.
            if (failure == S_OK || attempted != VFW_E_TYPE_NOT_ACCEPTED)
                failure = attempted;
        }
    }
    // S_OK here means that no candidate was attempted: the list was empty or nothing matched the
    // partial type.
    return failure == S_OK ? VFW_E_NO_ACCEPTABLE_TYPES : failure;
}

// Runs the output side of the handshake: check the peer, check the type, record the peer, set the
// type, let the peer accept, then complete. CheckConnect has to come first because an output pin
// obtains the peer's IMemInputPin there, and CompleteConnect needs it to negotiate an allocator.
HRESULT CBasePin::AttemptConnection(IPin* receivePin, const CMediaType* type) {
    HRESULT result = CheckConnect(receivePin);
    if (FAILED(result)) {
        BreakConnect();
        return result;
    }
    // The derived pin's steps may throw: thrown or answered, a failure undoes the connection.
    result = CallAtComBoundary([&] { return CheckMediaType(type); });
    if (result == S_OK) {
        // The peer is recorded before it is called, so this pin already counts as connected during
        // ReceiveConnection and CompleteConnect. The failure path below takes it back.
        m_Connected = receivePin;
        m_Connected->AddRef();
        bool received = false;
        result = CallAtComBoundary([&] {
            HRESULT step = SetMediaType(type);
            if (SUCCEEDED(step))
                step = receivePin->ReceiveConnection(this, type);
            // Remembers whether the peer has accepted, because that decides who must be undone. If
            // ReceiveConnection failed, the peer is left to its own cleanup; if it succeeded and
            // CompleteConnect then failed or threw, the peer holds a connection and must be told
            // to disconnect.
            received = SUCCEEDED(step);
            return received ? CompleteConnect(receivePin) : step;
        });
        if (SUCCEEDED(result))
            return result;
        if (received)
            receivePin->Disconnect();
    } else {
        result = TypeRejection(result);
    }
    // Null when the type was refused, since the peer is not recorded until the type check has
    // passed. BreakConnect runs in both cases, to drop what CheckConnect acquired.
    if (m_Connected != nullptr) {
        m_Connected->Release();
        m_Connected = nullptr;
    }
    BreakConnect();
    return result;
}

// The input side of the handshake, called by the connecting pin from AttemptConnection. It follows
// the same order and cleans up after itself on failure, so the caller need not disconnect it.
STDMETHODIMP CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
    if (connector == nullptr || type == nullptr)
        return E_POINTER;
    if (m_dir != PINDIR_INPUT)
        return VFW_E_INVALID_DIRECTION;
    CAutoLock lock(m_pLock);
    if (m_Connected != nullptr)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    HRESULT result = CheckConnect(connector);
    if (FAILED(result)) {
        BreakConnect();
        return result;
    }
    // The derived pin's steps may throw: thrown or answered, a failure undoes the connection.
    std::optional<CMediaType> offered;
    // The copy is made inside the boundary helper because it may throw, yet held outside it
    // because SetMediaType needs the same copy in the next step. Only S_OK accepts; S_FALSE goes
    // to the rejection branch.
    result = CallAtComBoundary([&] { return CheckMediaType(&offered.emplace(*type)); });
    if (result != S_OK) {
        BreakConnect();
        return TypeRejection(result);
    }
    m_Connected = connector;
    m_Connected->AddRef();
    result = CallAtComBoundary([&] {
        const HRESULT set = SetMediaType(&*offered);
        return SUCCEEDED(set) ? CompleteConnect(connector) : set;
    });
    if (SUCCEEDED(result))
        return NOERROR;
    m_Connected->Release();
    m_Connected = nullptr;
    BreakConnect();
    return result;
}

STDMETHODIMP CBasePin::Disconnect() {
    CAutoLock lock(m_pLock);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    return DisconnectInternal();
}

// BreakConnect runs while the peer is still recorded, and its failure leaves the pin connected.
// S_FALSE means there was nothing to disconnect. This version does not check for the stopped
// state; Disconnect does that first.
HRESULT CBasePin::DisconnectInternal() {
    if (m_Connected == nullptr)
        return S_FALSE;
    const HRESULT broken = BreakConnect();
    if (FAILED(broken))
        return broken;
    m_Connected->Release();
    m_Connected = nullptr;
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pin) {
    if (pin == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *pin = m_Connected;
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    m_Connected->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
    if (type == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // The caller's structure is cleared when there is no connection, so freeing it afterwards
    // finds no format block or stale pointer. When connected, the caller receives a copy that it
    // must free.
    if (m_Connected == nullptr) {
        *type = AM_MEDIA_TYPE{};
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(type, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* info) {
    if (info == nullptr)
        return E_POINTER;
    info->pFilter = m_pFilter;
    m_pFilter->AddRef();
    info->dir = m_dir;
    CopyName(info->achName, MAX_PIN_NAME, m_pName);
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* direction) {
    if (direction == nullptr)
        return E_POINTER;
    *direction = m_dir;
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* id) {
    if (id == nullptr)
        return E_POINTER;
    const std::size_t length = std::char_traits<WCHAR>::length(m_pName);
    *id = static_cast<LPWSTR>(CoTaskMemAlloc((length + 1) * sizeof(WCHAR)));
    if (*id == nullptr)
        return E_OUTOFMEMORY;
    // The extra character copies the terminating NUL. The block comes from the COM task allocator
    // because the caller frees it with CoTaskMemFree.
    std::memcpy(*id, m_pName, (length + 1) * sizeof(WCHAR));
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
    if (type == nullptr)
        return E_POINTER;
    const HRESULT result = CallAtComBoundary([&] {
        const CMediaType offered(*type);
        return CheckMediaType(&offered);
    });
    // The question is whether the type would be accepted, so a failed or throwing check becomes a
    // plain no. Success codes pass through, which keeps S_OK and S_FALSE apart.
    return FAILED(result) ? S_FALSE : result;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
    if (types == nullptr)
        return E_POINTER;
    auto* enumerator = new (std::nothrow) CEnumMediaTypes(this, m_pFilter);
    if (enumerator == nullptr)
        return E_OUTOFMEMORY;
    enumerator->AddRef();
    *types = enumerator;
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::EndOfStream() { return S_OK; }

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    m_tStart = start;
    m_tStop = stop;
    m_dRate = rate;
    return S_OK;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality) { return E_NOTIMPL; }

// The sink is stored without a reference, so whoever sets it must keep it alive or clear it with
// null.
STDMETHODIMP CBasePin::SetSink(IQualityControl* sink) {
    CAutoLock lock(m_pLock);
    m_pQSink = sink;
    return NOERROR;
}

// ConnectionMediaType reads m_mt, so an override that does not pass the type on here would leave
// that method reporting an old one.
HRESULT CBasePin::SetMediaType(const CMediaType* type) { return m_mt.Set(*type); }

// Two pins can connect only if their directions differ: an output pin offered another output pin
// gets VFW_E_INVALID_DIRECTION. Overrides should call this first, as the output pin does.
HRESULT CBasePin::CheckConnect(IPin* pin) {
    PIN_DIRECTION direction = PINDIR_INPUT;
    pin->QueryDirection(&direction);
    return direction == m_dir ? VFW_E_INVALID_DIRECTION : NOERROR;
}

// The hooks a derived pin overrides. BreakConnect is also called after a failed CheckConnect or a
// refused type, so an override must cope with a connection that was only partly set up or not at
// all.
HRESULT CBasePin::BreakConnect() { return NOERROR; }
HRESULT CBasePin::CompleteConnect(IPin*) { return NOERROR; }
// Anything but S_OK ends a type listing, so a pin that does not override this offers no types and
// depends on its peer's list.
HRESULT CBasePin::GetMediaType(int, CMediaType*) { return E_UNEXPECTED; }
HRESULT CBasePin::Active() { return NOERROR; }
HRESULT CBasePin::Run(REFERENCE_TIME) { return NOERROR; }

HRESULT CBasePin::Inactive() {
    m_bRunTimeError = false;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Enumerators

CEnumPins::CEnumPins(CBaseFilter* filter) : m_filter(filter) {
    // The filter reference keeps the pins alive too, as they live with their filter. The pin list
    // is taken once, here, leaving out null entries, so pins added later do not show up in this
    // enumerator.
    m_filter->AddRef();
    const int count = filter->GetPinCount();
    for (int i = 0; i < count; ++i) {
        if (CBasePin* pin = filter->GetPin(i))
            m_pins.push_back(pin);
    }
}

CEnumPins::~CEnumPins() { m_filter->Release(); }

STDMETHODIMP CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched) {
    // The fetched count may be left out only when asking for at most one pin, because then S_OK or
    // S_FALSE already tells how many came back.
    if (pins == nullptr || (count > 1 && fetched == nullptr))
        return E_POINTER;
    ULONG done = 0;
    while (done < count && m_position < m_pins.size()) {
        pins[done] = m_pins[m_position++];
        // Each pin handed out carries a reference that the caller must release.
        pins[done]->AddRef();
        ++done;
    }
    if (fetched != nullptr)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG count) {
    // Comparing with what remains avoids adding a huge count to the position. With 3 pins at
    // position 1, Skip(5) finds 2 left, moves to the end and returns S_FALSE; Skip(2) also reaches
    // the end but returns S_OK.
    if (m_pins.size() - m_position < count) {
        m_position = m_pins.size();
        return S_FALSE;
    }
    m_position += count;
    return S_OK;
}

STDMETHODIMP CEnumPins::Reset() {
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** clone) {
    if (clone == nullptr)
        return E_POINTER;
    // The copy lists the filter's pins afresh and takes over only the position, so it matches this
    // enumerator as long as the filter's pins have not changed.
    auto* copy = new CEnumPins(m_filter);
    copy->m_position = m_position;
    copy->AddRef();
    *clone = copy;
    return S_OK;
}

// Holding the filter is enough to keep the pin valid, because pins count their references on it.
CEnumMediaTypes::CEnumMediaTypes(CBasePin* pin, CBaseFilter* filter) : m_pin(pin), m_filter(filter) {
    m_filter->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes() { m_filter->Release(); }

STDMETHODIMP CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) {
    if (types == nullptr || (count > 1 && fetched == nullptr))
        return E_POINTER;
    ULONG done = 0;
    while (done < count) {
        CMediaType type;
        // Types are not gathered in advance: each one is asked of the pin by index, and the first
        // answer other than S_OK ends the list. A pin whose types change during a listing
        // therefore changes what follows.
        if (m_pin->GetMediaType(m_position, &type) != S_OK)
            break;
        ++m_position;
        types[done] = CreateMediaType(&type);
        if (types[done] == nullptr)
            break;
        ++done;
    }
    if (fetched != nullptr)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG count) {
    // The number of types is not known ahead, so skipping has to ask the pin for each one. On
    // reaching the end, the position stays just past the last type.
    while (count > 0) {
        CMediaType type;
        if (m_pin->GetMediaType(m_position, &type) != S_OK)
            return S_FALSE;
        ++m_position;
        --count;
    }
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Reset() {
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** clone) {
    if (clone == nullptr)
        return E_POINTER;
    auto* copy = new CEnumMediaTypes(m_pin, m_filter);
    copy->m_position = m_position;
    copy->AddRef();
    *clone = copy;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// CBaseInputPin

CBaseInputPin::CBaseInputPin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR name)
    : CBasePin(objectName, filter, lock, result, name, PINDIR_INPUT) {}

CBaseInputPin::~CBaseInputPin() {
    if (m_pAllocator != nullptr)
        m_pAllocator->Release();
}

STDMETHODIMP CBaseInputPin::NonDelegatingQueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    if (riid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
    if (allocator == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // The allocator is created on first request and kept, so later calls return the same one until
    // BreakConnect drops it or NotifyAllocator replaces it. The pin keeps one reference and the
    // caller gets another.
    if (m_pAllocator == nullptr) {
        HRESULT result = S_OK;
        auto* created = new CMemAllocator("allocator", nullptr, &result);
        // The reference is taken before the result is checked, so that on failure the matching
        // release destroys the object.
        created->NonDelegatingAddRef();
        if (FAILED(result)) {
            created->NonDelegatingRelease();
            *allocator = nullptr;
            return result;
        }
        m_pAllocator = created;
    }
    *allocator = m_pAllocator;
    m_pAllocator->AddRef();
    return NOERROR;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
    if (allocator == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // The allocator passed in is often the one GetAllocator handed out and this pin already holds.
    // Referencing it before releasing the old pointer keeps it alive when the two are the same.
    allocator->AddRef();
    if (m_pAllocator != nullptr)
        m_pAllocator->Release();
    m_pAllocator = allocator;
    m_bReadOnly = readOnly;
    return NOERROR;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }

// The order sets which answer wins: a stopped filter reports a wrong state even during a flush,
// and a flush hides a runtime error. S_FALSE is a success code meaning that samples are being
// refused, so callers must compare with S_OK instead of testing for success.
HRESULT CBaseInputPin::CheckStreaming() {
    if (IsStopped())
        return VFW_E_WRONG_STATE;
    if (m_bFlushing)
        return S_FALSE;
    if (m_bRunTimeError)
        return VFW_E_RUNTIME_ERROR;
    return S_OK;
}

// Only decides whether the sample may be taken. A derived pin should call this first and process
// the sample only on S_OK.
STDMETHODIMP CBaseInputPin::Receive(IMediaSample* sample) {
    if (sample == nullptr)
        return E_POINTER;
    return CheckStreaming();
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
    if (samples == nullptr || processed == nullptr)
        return E_POINTER;
    HRESULT result = S_OK;
    *processed = 0;
    while (count-- > 0) {
        // The running total doubles as the index of the next sample. If the second of three
        // samples gets S_FALSE, the loop stops with *processed at 1 and returns S_FALSE. A count
        // of zero or less returns S_OK with nothing processed.
        result = Receive(samples[*processed]);
        if (result != S_OK)
            break;
        ++*processed;
    }
    return result;
}

STDMETHODIMP CBaseInputPin::ReceiveCanBlock() { return S_OK; }

// From here until EndFlush or Inactive, CheckStreaming answers S_FALSE and samples are turned
// away. EndFlush also clears the runtime error, so streaming can start again after it.
STDMETHODIMP CBaseInputPin::BeginFlush() {
    CAutoLock lock(m_pLock);
    m_bFlushing = TRUE;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush() {
    CAutoLock lock(m_pLock);
    m_bFlushing = FALSE;
    m_bRunTimeError = false;
    return S_OK;
}

HRESULT CBaseInputPin::BreakConnect() {
    if (m_pAllocator != nullptr) {
        // Decommitted before the reference is dropped, since others may still hold the allocator
        // and it should stop giving out buffers. The result is ignored, so an input pin lets go of
        // its connection regardless.
        m_pAllocator->Decommit();
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    return S_OK;
}

// Clears flushing as well as the error, so a filter stopped in the middle of a flush does not
// refuse samples when it is started again.
HRESULT CBaseInputPin::Inactive() {
    m_bRunTimeError = false;
    m_bFlushing = FALSE;
    return m_pAllocator == nullptr ? S_OK : m_pAllocator->Decommit();
}

// ---------------------------------------------------------------------------------------------
// CBaseOutputPin

CBaseOutputPin::CBaseOutputPin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                               LPCWSTR name)
    : CBasePin(objectName, filter, lock, result, name, PINDIR_OUTPUT) {}

CBaseOutputPin::~CBaseOutputPin() {
    if (m_pAllocator != nullptr)
        m_pAllocator->Release();
    if (m_pInputPin != nullptr)
        m_pInputPin->Release();
}

// Besides the direction, the peer must offer IMemInputPin, the interface samples are delivered
// through. The reference from QueryInterface is kept in m_pInputPin and released by BreakConnect;
// a pointer left from an earlier check is released before it is replaced.
HRESULT CBaseOutputPin::CheckConnect(IPin* pin) {
    const HRESULT result = CBasePin::CheckConnect(pin);
    if (FAILED(result))
        return result;
    IMemInputPin* input = nullptr;
    if (FAILED(pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input))) || input == nullptr)
        return E_NOINTERFACE;
    if (m_pInputPin != nullptr)
        m_pInputPin->Release();
    m_pInputPin = input;
    return NOERROR;
}

HRESULT CBaseOutputPin::BreakConnect() {
    if (m_pAllocator != nullptr) {
        // A failed decommit returns before anything is released, so the allocator and input pin
        // both stay in place and DisconnectInternal keeps the connection.
        const HRESULT decommitted = m_pAllocator->Decommit();
        if (FAILED(decommitted))
            return decommitted;
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    if (m_pInputPin != nullptr) {
        m_pInputPin->Release();
        m_pInputPin = nullptr;
    }
    return NOERROR;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*) { return DecideAllocator(m_pInputPin, &m_pAllocator); }

// Tries the receiver's allocator first and one of its own second; either must pass
// DecideBufferSize and then be accepted by NotifyAllocator. On success the slot holds one
// reference, which the pin owns from then on. The slot must hold no reference on entry, because it
// is set to null without a release.
HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) {
    if (pin == nullptr || allocator == nullptr)
        return E_POINTER;
    *allocator = nullptr;
    ALLOCATOR_PROPERTIES request{};
    // The result is ignored because the requirements are optional: CBaseInputPin answers E_NOTIMPL
    // and leaves the request zeroed. The alignment is then raised from 0 to 1, meaning no
    // constraint.
    pin->GetAllocatorRequirements(&request);
    if (request.cbAlign == 0)
        request.cbAlign = 1;
    HRESULT result = pin->GetAllocator(allocator);
    if (SUCCEEDED(result)) {
        result = DecideBufferSize(*allocator, &request);
        if (SUCCEEDED(result)) {
            result = pin->NotifyAllocator(*allocator, FALSE);
            if (SUCCEEDED(result))
                return NOERROR;
        }
    }
    // The receiver's allocator did not work out, so its reference is dropped before the slot is
    // reused. Why it failed is not reported; the caller sees the result of the second try.
    if (*allocator != nullptr) {
        (*allocator)->Release();
        *allocator = nullptr;
    }
    result = InitAllocator(allocator);
    if (SUCCEEDED(result)) {
        result = DecideBufferSize(*allocator, &request);
        if (SUCCEEDED(result)) {
            result = pin->NotifyAllocator(*allocator, FALSE);
            if (SUCCEEDED(result))
                return NOERROR;
        }
    }
    if (*allocator != nullptr) {
        (*allocator)->Release();
        *allocator = nullptr;
    }
    return result;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** allocator) {
    HRESULT result = S_OK;
    auto* created = new CMemAllocator("allocator", nullptr, &result);
    created->NonDelegatingAddRef();
    if (FAILED(result)) {
        created->NonDelegatingRelease();
        *allocator = nullptr;
        return result;
    }
    *allocator = created;
    return S_OK;
}

// Called when the filter leaves the stopped state. The allocator hands out buffers only once
// committed, so GetDeliveryBuffer depends on this having run. Inactive reverses it, which also
// wakes a thread blocked waiting for a buffer.
HRESULT CBaseOutputPin::Active() {
    if (m_pAllocator == nullptr)
        return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->Commit();
}

HRESULT CBaseOutputPin::Inactive() {
    m_bRunTimeError = false;
    if (m_pAllocator == nullptr)
        return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->Decommit();
}

// The sample comes with a reference that the caller must release after delivering it. The call may
// block until a buffer is free, depending on the flags.
HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                          DWORD flags) {
    if (sample == nullptr)
        return E_POINTER;
    *sample = nullptr;
    if (m_pAllocator == nullptr)
        return E_NOINTERFACE;
    return m_pAllocator->GetBuffer(sample, start, stop, flags);
}

// Samples travel through the peer's IMemInputPin, while end of stream, flushes and new segments go
// through its IPin, m_Connected. The receiver's answer is returned as it is, so S_FALSE tells the
// caller to stop sending.
HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
    if (m_pInputPin == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_pInputPin->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->EndOfStream();
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->BeginFlush();
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->EndFlush();
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->NewSegment(start, stop, rate);
}

// These signals travel downstream, from an output pin to the connected input pin, so receiving one
// on an output pin is an error. To send them, use the Deliver methods above.
STDMETHODIMP CBaseOutputPin::EndOfStream() { return E_UNEXPECTED; }
STDMETHODIMP CBaseOutputPin::BeginFlush() { return E_UNEXPECTED; }
STDMETHODIMP CBaseOutputPin::EndFlush() { return E_UNEXPECTED; }
