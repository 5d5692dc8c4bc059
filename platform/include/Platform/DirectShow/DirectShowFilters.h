// The filter and pin base classes: a filter with its state and pins, the pin-connection
// protocol, input pins that keep the upstream allocator, output pins that negotiate one and
// deliver samples, and the pin and media-type enumerators. Include "Platform/Win32.h" rather
// than this file.
#pragma once

#include "Platform/DirectShow/DirectShowBase.h"

#include <vector>

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
public:
    // `lock` guards the filter's state; the filter and its pins usually share it.
    CBaseFilter(const char* objectName, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT* result = nullptr);
    ~CBaseFilter() override;

    DECLARE_IUNKNOWN
    // IBaseFilter, IMediaFilter, IPersist, IAMovieSetup, IUnknown.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

    // IPersist
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    // IMediaFilter. Pause from Stopped activates every connected pin (an output pin commits its
    // allocator there) and Stop deactivates them; Run from Stopped pauses first.
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD milliseconds, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    // The graph is not counted: it owns the filter, not the other way round.
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* vendorInfo) override;
    // IAMovieSetup: registers or unregisters GetSetupData (S_FALSE when there is none).
    STDMETHODIMP Register() override;
    STDMETHODIMP Unregister() override;

    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int index) = 0;
    virtual const AMOVIESETUP_FILTER* GetSetupData() { return nullptr; }

    BOOL IsActive();
    // Inline: the input pins ask on every block (unlocked, as a streaming thread must not wait).
    BOOL IsStopped() const { return m_State == State_Stopped ? TRUE : FALSE; }
    IFilterGraph* GetFilterGraph() { return m_pGraph; }
    CCritSec* GetLock() { return m_pLock; }

protected:
    FILTER_STATE m_State = State_Stopped;
    IReferenceClock* m_pClock = nullptr;
    REFERENCE_TIME m_tStart = 0;
    CLSID m_clsid;
    CCritSec* m_pLock;
    WCHAR* m_pName = nullptr; // the name given when joining a graph
    IFilterGraph* m_pGraph = nullptr;
};

class CBasePin : public CUnknown, public IPin, public IQualityControl {
public:
    CBasePin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR name,
             PIN_DIRECTION direction);
    ~CBasePin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
    // A pin lives inside its filter: counting it counts the filter.
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

    // IPin. Connect agrees a type with the receiving pin (a complete type is tried as it is;
    // otherwise the receiving pin's enumerated types, then this pin's, each filtered by the
    // partial type) and completes the connection on both sides. Only output pins connect and
    // only input pins receive connections (VFW_E_INVALID_DIRECTION otherwise).
    STDMETHODIMP Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
    // The types of GetMediaType at positions 0, 1, ... until it answers other than S_OK.
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
    STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    // IQualityControl
    STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;
    STDMETHODIMP SetSink(IQualityControl* sink) override;

    // The connection steps a derived pin overrides.
    virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
    virtual HRESULT SetMediaType(const CMediaType* type);
    virtual HRESULT CheckConnect(IPin* pin);
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin* receivePin);
    virtual HRESULT GetMediaType(int position, CMediaType* type);
    // State changes of the filter, for connected pins.
    virtual HRESULT Active();
    virtual HRESULT Inactive();
    virtual HRESULT Run(REFERENCE_TIME start);

    BOOL IsConnected() const { return m_Connected != nullptr; }
    IPin* GetConnected() const { return m_Connected; } // not counted
    BOOL IsStopped() { return m_pFilter->IsStopped(); }
    LPWSTR Name() const { return m_pName; }
    CMediaType& CurrentMediaType() { return m_mt; }
    REFERENCE_TIME CurrentStartTime() const { return m_tStart; }
    REFERENCE_TIME CurrentStopTime() const { return m_tStop; }
    double CurrentRate() const { return m_dRate; }

protected:
    HRESULT AgreeMediaType(IPin* receivePin, const CMediaType* partial);
    HRESULT TryMediaTypes(IPin* receivePin, const CMediaType* partial, IEnumMediaTypes* types);
    HRESULT AttemptConnection(IPin* receivePin, const CMediaType* type);
    HRESULT DisconnectInternal();

    WCHAR* m_pName;
    IPin* m_Connected = nullptr;
    PIN_DIRECTION m_dir;
    CCritSec* m_pLock;
    bool m_bRunTimeError = false;
    bool m_bTryMyTypesFirst = false;
    CBaseFilter* m_pFilter;
    IQualityControl* m_pQSink = nullptr;
    CMediaType m_mt;
    REFERENCE_TIME m_tStart = 0;
    REFERENCE_TIME m_tStop = 0x7FFFFFFFFFFFFFFFLL;
    double m_dRate = 1.0;
};

// Enumerates a filter's pins as they are when the enumerator is made; holds the filter.
class CEnumPins final : public Platform::TComObject<IEnumPins, IID_IEnumPins> {
public:
    explicit CEnumPins(CBaseFilter* filter);
    STDMETHODIMP Next(ULONG count, IPin** pins, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** clone) override;

private:
    ~CEnumPins() override;
    CBaseFilter* m_filter;
    std::vector<CBasePin*> m_pins;
    std::size_t m_position = 0;
};

// Enumerates the types of a pin's GetMediaType; holds the pin's filter.
class CEnumMediaTypes final : public Platform::TComObject<IEnumMediaTypes, IID_IEnumMediaTypes> {
public:
    CEnumMediaTypes(CBasePin* pin, CBaseFilter* filter);
    STDMETHODIMP Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** clone) override;

private:
    ~CEnumMediaTypes() override;
    CBasePin* m_pin;
    CBaseFilter* m_filter;
    int m_position = 0;
};

class CBaseInputPin : public CBasePin, public IMemInputPin {
public:
    CBaseInputPin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR name);
    ~CBaseInputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

    // IMemInputPin. GetAllocator offers the kept allocator, else a new memory allocator;
    // NotifyAllocator keeps the one the upstream pin chose (with the properties it set).
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    // Checks that streaming may go on (see CheckStreaming); a derived pin processes the sample.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override;
    // IPin
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    HRESULT BreakConnect() override;
    HRESULT Inactive() override;

    // S_OK while streaming may go on; S_FALSE while flushing; VFW_E_WRONG_STATE when stopped;
    // VFW_E_RUNTIME_ERROR after a run-time error.
    virtual HRESULT CheckStreaming();
    BOOL IsReadOnly() const { return m_bReadOnly; }
    BOOL IsFlushing() const { return m_bFlushing; }
    // The allocator handed in by NotifyAllocator (not counted), or null.
    IMemAllocator* PeekAllocator() const { return m_pAllocator; }

protected:
    IMemAllocator* m_pAllocator = nullptr;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bFlushing = FALSE;
};

class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR name);
    ~CBaseOutputPin() override;

    // The receiving pin must be an IMemInputPin.
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    // Negotiates the allocator (DecideAllocator).
    HRESULT CompleteConnect(IPin* receivePin) override;
    // Commits the allocator (VFW_E_NO_ALLOCATOR without one) / decommits it.
    HRESULT Active() override;
    HRESULT Inactive() override;

    // The receiving pin's allocator when it offers one, else InitAllocator's; either way sized by
    // DecideBufferSize and handed to the receiving pin with NotifyAllocator.
    virtual HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator);
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    virtual HRESULT InitAllocator(IMemAllocator** allocator);
    // A sample of the committed allocator (VFW_E_NOT_COMMITTED before Pause).
    virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags);
    virtual HRESULT Deliver(IMediaSample* sample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // An output pin receives no stream calls.
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

protected:
    IMemAllocator* m_pAllocator = nullptr;
    IMemInputPin* m_pInputPin = nullptr;
};
