// An in-process filter graph for hosts and tests: a source filter that offers one audio type and
// delivers blocks the caller hands it, a sink filter that records everything it receives, and a
// minimal graph that connects pins, changes the state of its filters and records reconnection
// requests. Delivery is synchronous on the caller's thread, which plays the streaming thread.
// Include "Platform/Desktop.h" rather than this file.
#pragma once

#include "Platform/DirectShow/DirectShowFilters.h"
#include "Platform/DirectShow/Mfx.h"

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

// A WAVEFORMATEX for interleaved PCM (WAVE_FORMAT_PCM) or float (WAVE_FORMAT_IEEE_FLOAT) audio.
WAVEFORMATEX MakeWaveFormat(WORD formatTag, WORD channels, DWORD samplesPerSecond, WORD bitsPerSample);
// An audio media type whose format block is `format` with its cbSize extra bytes; the sub-type
// follows the format tag (the extensible format's own sub-format).
CMediaType MakeAudioMediaType(const WAVEFORMATEX& format);
// Whether a type is audio with a WAVEFORMATEX block of at least 18 bytes (what a sink that takes
// any audio accepts): S_OK, VFW_E_TYPE_NOT_ACCEPTED, or E_POINTER for null.
HRESULT CheckWaveAudioType(const AM_MEDIA_TYPE* type);

// Stream properties of a delivered block.
constexpr DWORD SampleSyncPoint = 0x1;
constexpr DWORD SampleDiscontinuity = 0x2;
constexpr DWORD SamplePreroll = 0x4;

class CGraphSourceFilter;

class CGraphSourcePin final : public CBaseOutputPin {
public:
    CGraphSourcePin(CGraphSourceFilter* filter, CCritSec* lock, const CMediaType& offered, LONG bufferBytes,
                    LONG bufferCount);
    HRESULT CheckMediaType(const CMediaType* type) override; // the offered type only
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

private:
    CMediaType m_offered;
    LONG m_bufferBytes;
    LONG m_bufferCount;
};

// A source with one output pin "Output" that offers `offered` and asks for `bufferCount`
// buffers of at least `bufferBytes` bytes.
class CGraphSourceFilter final : public CBaseFilter {
public:
    CGraphSourceFilter(const CMediaType& offered, LONG bufferBytes, LONG bufferCount = 2);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }
    IPin* OutputPin() { return &m_pin; }

    // Copies `length` bytes into a delivery buffer with the given times (a null start leaves
    // the sample without times; a null stop gives it a start only) and properties, and delivers
    // it. `identity`, when given, receives the delivered sample's address for comparison only
    // (not counted). Fails with the allocator's error before Pause, VFW_E_BUFFER_OVERFLOW when
    // the block does not fit.
    HRESULT DeliverBlock(const void* bytes, LONG length, const REFERENCE_TIME* start, const REFERENCE_TIME* stop,
                         DWORD properties, const IMediaSample** identity = nullptr);
    // Like DeliverBlock, with the block written straight into the delivery buffer, so that a
    // reader fills it without a copy: `write(BYTE* buffer, LONG size)` returns how many bytes it
    // wrote. Up to `size` they are delivered; more fail with VFW_E_BUFFER_OVERFLOW; a negative
    // count delivers nothing and returns S_FALSE.
    template <class Write>
    HRESULT DeliverWritten(Write&& write, const REFERENCE_TIME* start, const REFERENCE_TIME* stop, DWORD properties,
                           const IMediaSample** identity = nullptr) {
        using CWrite = std::remove_reference_t<Write>;
        return DeliverWith(
            [](void* context, BYTE* buffer, LONG size) { return (*static_cast<CWrite*>(context))(buffer, size); },
            const_cast<void*>(static_cast<const void*>(&write)), start, stop, properties, identity);
    }
    HRESULT DeliverEndOfStream() { return m_pin.DeliverEndOfStream(); }
    HRESULT DeliverBeginFlush() { return m_pin.DeliverBeginFlush(); }
    HRESULT DeliverEndFlush() { return m_pin.DeliverEndFlush(); }
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
        return m_pin.DeliverNewSegment(start, stop, rate);
    }

private:
    HRESULT DeliverWith(LONG (*write)(void* context, BYTE* buffer, LONG size), void* context,
                        const REFERENCE_TIME* start, const REFERENCE_TIME* stop, DWORD properties,
                        const IMediaSample** identity);

    CCritSec m_lock;
    CGraphSourcePin m_pin;
};

// What the sink received, in arrival order.
enum class ESinkEvent { Sample, EndOfStream, BeginFlush, EndFlush, NewSegment };
struct SSinkEvent {
    ESinkEvent kind;
    // Samples: the bytes up to the actual data length, the GetTime result with both times, the
    // three properties and the sample's address (for comparison only).
    std::vector<BYTE> bytes;
    HRESULT timeResult = S_OK;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool syncPoint = false;
    bool discontinuity = false;
    bool preroll = false;
    const IMediaSample* identity = nullptr;
    // New segments: start, stop (above) and rate.
    double rate = 0.0;
};

class CGraphSinkFilter;

class CGraphSinkPin final : public CBaseInputPin {
public:
    CGraphSinkPin(CGraphSinkFilter* filter, CCritSec* lock);
    // Any audio type with a WAVEFORMATEX block of at least 18 bytes.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CGraphSinkFilter* m_sink;
};

// A sink with one input pin "Input" that records what it receives. It offers no types of its
// own unless given preferred ones; its allocator's samples may answer the host sample-flag
// interface (they do not by default).
class CGraphSinkFilter final : public CBaseFilter {
public:
    CGraphSinkFilter();

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }
    IPin* InputPin() { return &m_pin; }

    void SetPreferredTypes(const std::vector<CMediaType>& types); // before connecting
    void SetSamplesAnswerHostFlag(bool answer);                   // before connecting
    std::vector<SSinkEvent> Events() const;
    std::vector<SSinkEvent> ReceivedSamples() const; // the Sample events only

private:
    friend class CGraphSinkPin;
    void Record(SSinkEvent event);

    CCritSec m_lock;
    CGraphSinkPin m_pin;
    std::vector<CMediaType> m_preferred;
    bool m_hostFlagSamples = false;
    mutable std::mutex m_recordLock;
    std::vector<SSinkEvent> m_events;
};

// A memory allocator whose samples also answer IHostSampleFlag (flag initially FALSE).
class CHostFlagAllocator final : public CMemAllocator {
public:
    CHostFlagAllocator(const char* objectName, LPUNKNOWN outer, HRESULT* result)
        : CMemAllocator(objectName, outer, result) {}

protected:
    CMediaSample* CreateSample(BYTE* buffer, LONG length, HRESULT* result) override;
};

// The graph holds a reference on each filter it contains; on destruction it stops them,
// disconnects every pin and releases them.
class CInProcessGraph final : public CUnknown, public IFilterGraph {
public:
    CInProcessGraph();
    ~CInProcessGraph() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

    STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) override;
    STDMETHODIMP RemoveFilter(IBaseFilter* filter) override;
    STDMETHODIMP EnumFilters(IEnumFilters** filters) override; // E_NOTIMPL
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;
    STDMETHODIMP ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) override;
    // Recorded only (S_OK); nothing is reconnected.
    STDMETHODIMP Reconnect(IPin* pin) override;
    STDMETHODIMP Disconnect(IPin* pin) override;
    STDMETHODIMP SetDefaultSyncSource() override;

    // Connects an output pin to an input pin through the pin-connection protocol.
    HRESULT Connect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type = nullptr);
    // State changes of every filter, the last added first (downstream before upstream).
    HRESULT Pause();
    HRESULT Run(REFERENCE_TIME start = 0);
    HRESULT Stop();
    // The pins passed to Reconnect, oldest first (not counted).
    std::vector<IPin*> Reconnects() const;

private:
    struct SMember {
        IBaseFilter* filter;
        std::u16string name;
    };
    void DisconnectPins(IBaseFilter* filter);

    std::vector<SMember> m_filters;
    std::vector<IPin*> m_reconnects;
};

} // namespace Platform
