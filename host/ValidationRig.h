// What the robustness cases stand on: the loaded plug-in module, a filter connected between a
// source and a sink of the in-process graph, audio in the three sample formats, the filter's
// published curves and its state stream, and the seeded random draws.
#pragma once

#include "Platform/Win32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SondrelHost {

// Draws from the process-wide generator, seeded once per case; only the case's own thread draws,
// so a seed replays the same run.
class CRandom {
public:
    explicit CRandom(unsigned int seed);
    std::uint32_t Next30();
    int Below(int count); // 0 .. count - 1
    double Unit();        // [0, 1)
    double Between(double low, double high);
    bool Chance(int percent);
};

// One counted reference on a COM interface.
template <class I> class TComPointer {
public:
    TComPointer() = default;
    explicit TComPointer(I* pointer) : m_pointer(pointer) {}
    ~TComPointer() { Reset(); }
    TComPointer(const TComPointer&) = delete;
    TComPointer& operator=(const TComPointer&) = delete;
    void Reset() {
        if (m_pointer != nullptr)
            m_pointer->Release();
        m_pointer = nullptr;
    }
    I** Out() {
        Reset();
        return &m_pointer;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    I* Get() const { return m_pointer; }
    I* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

private:
    I* m_pointer = nullptr;
};

// The plug-in module loaded as a host loads it, through its four entry points.
class CModuleUnderTest {
public:
    CModuleUnderTest() = default;
    ~CModuleUnderTest();
    CModuleUnderTest(const CModuleUnderTest&) = delete;
    CModuleUnderTest& operator=(const CModuleUnderTest&) = delete;

    // False with `error` set when the module cannot be loaded or lacks an entry point.
    bool Open(const std::string& path, std::string& error);
    HRESULT Register() const;
    HRESULT Unregister() const;
    HRESULT CanUnloadNow() const;
    // A new filter through its class factory, with one reference on its IBaseFilter.
    HRESULT CreateFilter(IBaseFilter** filter) const;

private:
    void* m_handle = nullptr;
    HRESULT (*m_getClassObject)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT (*m_canUnloadNow)() = nullptr;
    HRESULT (*m_registerServer)() = nullptr;
    HRESULT (*m_unregisterServer)() = nullptr;
};

// The three sample formats a host streams in.
struct SSampleFormat {
    const char* name;
    WORD formatTag;
    WORD bits;
};
const std::vector<SSampleFormat>& GetSampleFormats();
WAVEFORMATEX MakeFormat(const SSampleFormat& format, DWORD rate, WORD channels = 2);

// Interleaved stereo audio: a tone of `amplitude` on both channels plus low seeded noise,
// quantised to the format. `frame0` is the first frame's index in the stream.
std::vector<BYTE> MakeAudio(const WAVEFORMATEX& format, std::int64_t frame0, int frames, double toneHz,
                            double amplitude, CRandom& random);
// The value of sample `index` (interleaved) of `bytes` as the filter reads it, in [-1, 1].
double DecodeSample(const WAVEFORMATEX& format, const BYTE* bytes, std::size_t index);

// Source -> filter -> sink. Delivery runs on the caller's thread, which plays the streaming
// thread. The sink's record is kept until the rig goes.
class CStreamRig {
public:
    CStreamRig(IBaseFilter* filter, const WAVEFORMATEX& format, LONG maxBlockBytes);
    ~CStreamRig();
    CStreamRig(const CStreamRig&) = delete;
    CStreamRig& operator=(const CStreamRig&) = delete;

    // With a type, the connection is attempted with exactly that type.
    HRESULT ConnectInput(const AM_MEDIA_TYPE* type = nullptr);
    HRESULT Connect();    // input, then output with the type the filter proposes
    HRESULT Start();      // Pause, then Run
    HRESULT Stop();
    // Delivers `bytes` stamped with the time of `frame0`; adds them to the input record.
    HRESULT Deliver(const std::vector<BYTE>& bytes, std::int64_t frame0, DWORD properties = 0);
    HRESULT DeliverRaw(const void* bytes, LONG length);
    HRESULT EndOfStream();

    // Compares what the sink received with what was delivered: the input's bytes bit for bit,
    // then silence up to the end of the stream. Empty when it holds, else the discrepancy.
    std::string CheckDelivered() const;
    std::int64_t DeliveredBlocks() const { return m_blocks; }
    const WAVEFORMATEX& Format() const { return m_format; }
    IPin* FilterInput() const { return m_input.Get(); }
    IPin* FilterOutput() const { return m_output.Get(); }
    Platform::CGraphSinkFilter& Sink() { return *m_sink; }

private:
    WAVEFORMATEX m_format;
    Platform::CInProcessGraph* m_graph;
    Platform::CGraphSourceFilter* m_source;
    Platform::CGraphSinkFilter* m_sink;
    TComPointer<IPin> m_input;
    TComPointer<IPin> m_output;
    std::vector<BYTE> m_delivered;
    std::int64_t m_blocks = 0;
};

// The filter's media parameters and their ranges.
struct SParamRange {
    float min;
    float max;
    float neutral;
    int type; // 0 integer, 1 float, 2 boolean
    int caps; // the curve shapes it takes
};
std::vector<SParamRange> GetParamRanges(IMediaParamInfo* info);

// Inspects every published curve at the bins of the analyzer's frame size: no NaN, Inf or
// subnormal value; and, when `toneHz` is positive, the instant spectra of both channels peak
// within one bin of it. Empty when it holds, else the discrepancy. `published` tells whether
// any curve had a value.
std::string InspectCurves(IBaseFilter* filter, double rate, int fftSize, double toneHz, bool& published);

// The filter's state stream: saved into memory, loaded from bytes.
HRESULT SaveState(IBaseFilter* filter, std::vector<BYTE>& bytes);
HRESULT LoadState(IBaseFilter* filter, const std::vector<BYTE>& bytes);

// "0x8004022A" for result codes in messages.
std::string ResultText(HRESULT result);

} // namespace SondrelHost
