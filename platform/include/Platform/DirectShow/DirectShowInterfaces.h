// The interfaces of the streaming-filter architecture: filters, pins, media-type and pin
// enumerators, samples and allocators, the filter graph, setup and seeking. Method orders are
// the binary contract with hosts. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/DirectShow/DirectShowTypes.h"

// Declares the abstract COM contracts through which a host, its filters and their pins call one
// another; no behaviour lives here. A graph gathers filters, an output pin connects to an input
// pin, and the two settle a media type and then, through the input pin's memory interface, an
// allocator. Samples taken from that allocator are pushed downstream with Receive, while
// end-of-stream, flush and segment calls follow the same direction through IPin and quality
// messages usually go back upstream. The forward declarations let interfaces name each other as
// parameters before they are defined, and the identifiers at the end are what QueryInterface
// compares.
struct IPin;
struct IEnumPins;
struct IEnumMediaTypes;
struct IEnumFilters;
struct IMemAllocator;
struct IMediaSample;

// Times are in units of 100 ns, so one second is 10,000,000. An advise request returns a cookie,
// which Unadvise takes to cancel it.
struct IReferenceClock : public IUnknown {
    STDMETHOD(GetTime)(REFERENCE_TIME* time) PURE;
    // One-shot: the event is signalled when the clock reaches baseTime + streamTime. With a base
    // of 50,000,000 and a stream time of 10,000,000 that is clock time 60,000,000.
    STDMETHOD(AdviseTime)(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, HANDLE event, DWORD_PTR* cookie) PURE;
    STDMETHOD(AdvisePeriodic)
    (REFERENCE_TIME startTime, REFERENCE_TIME period, HANDLE semaphore, DWORD_PTR* cookie) PURE;
    STDMETHOD(Unadvise)(DWORD_PTR cookie) PURE;

protected:
    // Protected and non-virtual: deleting through an interface pointer does not compile, so
    // lifetime stays with Release, and no destructor entry is added to the vtable, which would
    // shift the slots of derived interfaces. The other interfaces here repeat the pattern for the
    // same reason.
    ~IReferenceClock() = default;
};

struct IMediaFilter : public IPersist {
    STDMETHOD(Stop)() PURE;
    STDMETHOD(Pause)() PURE;
    // `start` is the reference time at which stream time is 0, so a sample stamped 10,000,000 is
    // due at start + 10,000,000.
    STDMETHOD(Run)(REFERENCE_TIME start) PURE;
    // The wait is bounded by `milliseconds` because a state change may finish asynchronously; the
    // state can be reported while the transition is still under way.
    STDMETHOD(GetState)(DWORD milliseconds, FILTER_STATE* state) PURE;
    STDMETHOD(SetSyncSource)(IReferenceClock* clock) PURE;
    STDMETHOD(GetSyncSource)(IReferenceClock** clock) PURE;

protected:
    ~IMediaFilter() = default;
};

// The vtable continues that of IMediaFilter. Counting from 0, IUnknown takes slots 0 to 2,
// GetClassID 3 and the IMediaFilter methods 4 to 9, so EnumPins is slot 10; a method added to a
// base would move everything after it.
struct IBaseFilter : public IMediaFilter {
    STDMETHOD(EnumPins)(IEnumPins** pins) PURE;
    STDMETHOD(FindPin)(LPCWSTR id, IPin** pin) PURE;
    STDMETHOD(QueryFilterInfo)(FILTER_INFO* info) PURE;
    // A null graph tells the filter that it is leaving its graph.
    STDMETHOD(JoinFilterGraph)(IFilterGraph* graph, LPCWSTR name) PURE;
    STDMETHOD(QueryVendorInfo)(LPWSTR* vendorInfo) PURE;

protected:
    ~IBaseFilter() = default;
};

struct IPin : public IUnknown {
    // Called on the output pin, which proposes types to `receivePin` through that pin's
    // ReceiveConnection. A null or partial type leaves the pins to negotiate the rest.
    STDMETHOD(Connect)(IPin* receivePin, const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(ReceiveConnection)(IPin* connector, const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(Disconnect)() PURE;
    STDMETHOD(ConnectedTo)(IPin** pin) PURE;
    STDMETHOD(ConnectionMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(QueryPinInfo)(PIN_INFO* info) PURE;
    STDMETHOD(QueryDirection)(PIN_DIRECTION* direction) PURE;
    // The string is task memory that the caller frees; the same identifier can be given to
    // IBaseFilter::FindPin to get the pin back.
    STDMETHOD(QueryId)(LPWSTR* id) PURE;
    STDMETHOD(QueryAccept)(const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(EnumMediaTypes)(IEnumMediaTypes** types) PURE;
    STDMETHOD(QueryInternalConnections)(IPin** pins, ULONG* count) PURE;
    STDMETHOD(EndOfStream)() PURE;
    // BeginFlush must get through while a streaming thread is blocked in Receive, since it is what
    // makes that thread give up its data. EndFlush then lets streaming resume.
    STDMETHOD(BeginFlush)() PURE;
    STDMETHOD(EndFlush)() PURE;
    STDMETHOD(NewSegment)(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) PURE;

protected:
    ~IPin() = default;
};

struct IEnumPins : public IUnknown {
    // S_FALSE means that fewer than `count` were delivered: asking for 3 with 2 left yields 2 and
    // S_FALSE. SUCCEEDED is therefore not a test for the end. The returned pins carry references
    // that the caller releases.
    STDMETHOD(Next)(ULONG count, IPin** pins, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumPins** clone) PURE;

protected:
    ~IEnumPins() = default;
};

// Media types handed out by Next are task memory records the caller frees with DeleteMediaType.
struct IEnumMediaTypes : public IUnknown {
    STDMETHOD(Next)(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumMediaTypes** clone) PURE;

protected:
    ~IEnumMediaTypes() = default;
};

struct IEnumFilters : public IUnknown {
    STDMETHOD(Next)(ULONG count, IBaseFilter** filters, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumFilters** clone) PURE;

protected:
    ~IEnumFilters() = default;
};

struct IFilterGraph : public IUnknown {
    STDMETHOD(AddFilter)(IBaseFilter* filter, LPCWSTR name) PURE;
    STDMETHOD(RemoveFilter)(IBaseFilter* filter) PURE;
    STDMETHOD(EnumFilters)(IEnumFilters** filters) PURE;
    STDMETHOD(FindFilterByName)(LPCWSTR name, IBaseFilter** filter) PURE;
    STDMETHOD(ConnectDirect)(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(Reconnect)(IPin* pin) PURE;
    STDMETHOD(Disconnect)(IPin* pin) PURE;
    STDMETHOD(SetDefaultSyncSource)() PURE;

protected:
    ~IFilterGraph() = default;
};

struct IMediaSample : public IUnknown {
    STDMETHOD(GetPointer)(BYTE** buffer) PURE;
    // Capacity of the buffer, returned directly rather than as an HRESULT; GetActualDataLength
    // gives the part that holds valid data.
    STDMETHOD_(LONG, GetSize)() PURE;
    // S_OK with both times, VFW_S_NO_STOP_TIME when only the start is set (stop = start + 1),
    // VFW_E_SAMPLE_TIME_NOT_SET without times.
    STDMETHOD(GetTime)(REFERENCE_TIME* start, REFERENCE_TIME* stop) PURE;
    // Times are passed by pointer so that null can mean "no time"; null for both clears the time
    // stamp.
    STDMETHOD(SetTime)(REFERENCE_TIME* start, REFERENCE_TIME* stop) PURE;
    // The yes/no queries answer S_OK or S_FALSE. Both are success codes, so compare with S_OK
    // instead of using SUCCEEDED.
    STDMETHOD(IsSyncPoint)() PURE;
    STDMETHOD(SetSyncPoint)(BOOL syncPoint) PURE;
    STDMETHOD(IsPreroll)() PURE;
    STDMETHOD(SetPreroll)(BOOL preroll) PURE;
    STDMETHOD_(LONG, GetActualDataLength)() PURE;
    STDMETHOD(SetActualDataLength)(LONG length) PURE;
    // Reports a type only when it changes with this sample; otherwise the answer is S_FALSE and a
    // null type. A returned type is a task memory copy that the caller frees.
    STDMETHOD(GetMediaType)(AM_MEDIA_TYPE** type) PURE;
    STDMETHOD(SetMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(IsDiscontinuity)() PURE;
    STDMETHOD(SetDiscontinuity)(BOOL discontinuity) PURE;
    STDMETHOD(GetMediaTime)(LONGLONG* start, LONGLONG* stop) PURE;
    STDMETHOD(SetMediaTime)(LONGLONG* start, LONGLONG* stop) PURE;

protected:
    ~IMediaSample() = default;
};

// The order is SetProperties, Commit, GetBuffer, Decommit. Sizes cannot be changed while buffers
// are committed or outstanding.
struct IMemAllocator : public IUnknown {
    // `actual` may differ from `request`, so the caller has to check that the count and size
    // granted are enough.
    STDMETHOD(SetProperties)(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) PURE;
    STDMETHOD(GetProperties)(ALLOCATOR_PROPERTIES* properties) PURE;
    STDMETHOD(Commit)() PURE;
    STDMETHOD(Decommit)() PURE;
    // May block until a sample is returned to the pool, unless the flags ask not to wait. Decommit
    // releases such waiters with an error, which lets a stopping filter end its streaming thread.
    STDMETHOD(GetBuffer)(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) PURE;
    STDMETHOD(ReleaseBuffer)(IMediaSample* sample) PURE;

protected:
    ~IMemAllocator() = default;
};

// During connection the output pin may ask for an allocator, but the one announced by
// NotifyAllocator is the one used. Receive follows only after that.
struct IMemInputPin : public IUnknown {
    STDMETHOD(GetAllocator)(IMemAllocator** allocator) PURE;
    STDMETHOD(NotifyAllocator)(IMemAllocator* allocator, BOOL readOnly) PURE;
    STDMETHOD(GetAllocatorRequirements)(ALLOCATOR_PROPERTIES* properties) PURE;
    STDMETHOD(Receive)(IMediaSample* sample) PURE;
    STDMETHOD(ReceiveMultiple)(IMediaSample** samples, LONG count, LONG* processed) PURE;
    STDMETHOD(ReceiveCanBlock)() PURE;

protected:
    ~IMemInputPin() = default;
};

struct IQualityControl : public IUnknown {
    STDMETHOD(Notify)(IBaseFilter* self, Quality quality) PURE;
    STDMETHOD(SetSink)(IQualityControl* sink) PURE;

protected:
    ~IQualityControl() = default;
};

struct IAMovieSetup : public IUnknown {
    STDMETHOD(Register)() PURE;
    STDMETHOD(Unregister)() PURE;

protected:
    ~IAMovieSetup() = default;
};

// Positions are expressed in the current time format, so changing the format changes the meaning
// of the LONGLONG values.
struct IMediaSeeking : public IUnknown {
    STDMETHOD(GetCapabilities)(DWORD* capabilities) PURE;
    // In and out: the caller passes the flags it wants and gets back those that are supported,
    // with S_FALSE when only some of them are.
    STDMETHOD(CheckCapabilities)(DWORD* capabilities) PURE;
    STDMETHOD(IsFormatSupported)(const GUID* format) PURE;
    STDMETHOD(QueryPreferredFormat)(GUID* format) PURE;
    STDMETHOD(GetTimeFormat)(GUID* format) PURE;
    STDMETHOD(IsUsingTimeFormat)(const GUID* format) PURE;
    STDMETHOD(SetTimeFormat)(const GUID* format) PURE;
    STDMETHOD(GetDuration)(LONGLONG* duration) PURE;
    STDMETHOD(GetStopPosition)(LONGLONG* stop) PURE;
    STDMETHOD(GetCurrentPosition)(LONGLONG* current) PURE;
    STDMETHOD(ConvertTimeFormat)
    (LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat) PURE;
    // The flags say how each value is read, for example as absolute, relative or to be left alone.
    STDMETHOD(SetPositions)(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) PURE;
    STDMETHOD(GetPositions)(LONGLONG* current, LONGLONG* stop) PURE;
    STDMETHOD(GetAvailable)(LONGLONG* earliest, LONGLONG* latest) PURE;
    STDMETHOD(SetRate)(double rate) PURE;
    STDMETHOD(GetRate)(double* rate) PURE;
    STDMETHOD(GetPreroll)(LONGLONG* preroll) PURE;

protected:
    ~IMediaSeeking() = default;
};

// Uses REFTIME, a double in seconds, unlike the integer times elsewhere: 1.5 here is 15,000,000
// units of REFERENCE_TIME. Deriving from IDispatch puts get_Duration at slot 7, after three
// IUnknown and four IDispatch methods.
struct IMediaPosition : public IDispatch {
    STDMETHOD(get_Duration)(REFTIME* length) PURE;
    STDMETHOD(put_CurrentPosition)(REFTIME time) PURE;
    STDMETHOD(get_CurrentPosition)(REFTIME* time) PURE;
    STDMETHOD(get_StopTime)(REFTIME* time) PURE;
    STDMETHOD(put_StopTime)(REFTIME time) PURE;
    STDMETHOD(get_PrerollTime)(REFTIME* time) PURE;
    STDMETHOD(put_PrerollTime)(REFTIME time) PURE;
    STDMETHOD(put_Rate)(double rate) PURE;
    STDMETHOD(get_Rate)(double* rate) PURE;
    STDMETHOD(CanSeekForward)(LONG* canSeek) PURE;
    STDMETHOD(CanSeekBackward)(LONG* canSeek) PURE;

protected:
    ~IMediaPosition() = default;
};

// These values are fixed by the platform and must match what hosts pass to QueryInterface bit for
// bit. Many differ only in the first field, so take care when copying one. Being inline, each
// constant is a single object across the program although the header is included in many places.
inline constexpr IID IID_IReferenceClock = {
    0x56A86897, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaFilter = {0x56A86899, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IBaseFilter = {0x56A86895, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IPin = {0x56A86891, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IEnumPins = {0x56A86892, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IEnumFilters = {0x56A86893, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IEnumMediaTypes = {
    0x89C31040, 0x846B, 0x11CE, {0x97, 0xD3, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr IID IID_IFilterGraph = {0x56A8689F, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaSample = {0x56A8689A, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMemAllocator = {0x56A8689C, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMemInputPin = {0x56A8689D, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IQualityControl = {
    0x56A868A5, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IAMovieSetup = {0xA3D8CEC0, 0x7E5A, 0x11CF, {0xBB, 0xC5, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x20}};
inline constexpr IID IID_IMediaSeeking = {0x36B73880, 0xC2C8, 0x11CF, {0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60}};
inline constexpr IID IID_IMediaPosition = {
    0x56A868B2, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
