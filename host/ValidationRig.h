// What the robustness cases stand on: the loaded plug-in module, a filter connected between a
// source and a sink of the in-process graph, audio in the three sample formats, the filter's
// published curves and its state stream, and the seeded random draws.
#pragma once

#include "ComPointers.h"
#include "PluginModule.h"

#include "Platform/Desktop.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace SondrelHost {

// Draws from the process-wide generator, seeded once per case; only the case's own thread draws
// from it, so a seed replays the same run. A thread beside the case's draws from a generator of its
// own, seeded from the case's draws.
class CRandom {
public:
    explicit CRandom(unsigned int seed);
    static CRandom OwnGenerator(std::uint32_t seed);
    std::uint32_t Next30();
    int Below(int count); // 0 .. count - 1
    double Unit();        // [0, 1)
    double Between(double low, double high);
    bool Chance(int percent);

private:
    CRandom() = default;
    std::optional<std::minstd_rand> m_own;
};

// A new filter through the module's class factory, with one reference on its IBaseFilter.
HRESULT CreateFilter(CPluginModule& module, IBaseFilter** filter);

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
    HRESULT Connect(); // input, then output with the type the filter proposes
    HRESULT Start();   // Pause, then Run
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
    IPin* FilterInput() const { return m_input; }
    IPin* FilterOutput() const { return m_output; }
    Platform::CGraphSinkFilter& Sink() { return *m_sink.Get(); }

private:
    WAVEFORMATEX m_format;
    THeldObject<Platform::CGraphSinkFilter> m_sink;
    THeldObject<Platform::CGraphSourceFilter> m_source;
    THeldObject<Platform::CInProcessGraph> m_graph; // released first: it stops and disconnects
    IPin* m_input = nullptr;
    IPin* m_output = nullptr;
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

} // namespace SondrelHost
